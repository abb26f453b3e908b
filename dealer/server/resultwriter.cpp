/*
 * Builds the JSON answer of one call as {"result":[...]}. The constructor opens the object and its
 * array. Each value method appends one element through a RapidJSON writer into an in-memory
 * buffer. finish closes both and returns the text, so it comes after every value.
 */
#include "resultwriter.h"

#include "platform/datasnap/tablecodec.h"

#include <cmath>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace dealer {

struct ResultWriter::Impl
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer{buffer};
};

ResultWriter::ResultWriter() : d(std::make_unique<Impl>())
{
    d->writer.StartObject();
    d->writer.Key("result");
    d->writer.StartArray();
}

ResultWriter::~ResultWriter() = default;

void ResultWriter::text(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    d->writer.String(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()));
}

void ResultWriter::integer(qint64 value)
{
    d->writer.Int64(value);
}

void ResultWriter::number(double value)
{
    // JSON has no NaN or infinity, so such a number is written as null.
    if (std::isfinite(value))
        d->writer.Double(value);
    else
        d->writer.Null();
}

void ResultWriter::boolean(bool value)
{
    d->writer.Bool(value);
}

void ResultWriter::null()
{
    d->writer.Null();
}

void ResultWriter::rawJson(const QByteArray &json)
{
    d->writer.RawValue(json.constData(), static_cast<size_t>(json.size()), rapidjson::kObjectType);
}

void ResultWriter::table(const dataset::Table &table)
{
    datasnap::writeTable(d->writer, table);
}

void ResultWriter::streamWithSize(const QByteArray &bytes)
{
    d->writer.Int64(bytes.size());
    // An empty stream keeps its size 0 but has null in place of a byte array; "AB" gives 2 then
    // [65,66].
    if (bytes.isEmpty()) {
        d->writer.Null();
        return;
    }
    d->writer.StartArray();
    for (const char c : bytes)
        d->writer.Uint(static_cast<unsigned char>(c));
    d->writer.EndArray();
}

std::string ResultWriter::finish()
{
    d->writer.EndArray();
    d->writer.EndObject();
    return std::string(d->buffer.GetString(), d->buffer.GetSize());
}

} // namespace dealer
