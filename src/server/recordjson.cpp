/*
 * Implements the non-template half of the record codec. A RapidJSON writer streams each record as
 * {"type","id","fields"}, and Qt's JSON classes read such text back. Writer calls must nest like
 * the JSON they produce: beginRecord/endRecord and beginList/endList in pairs, values only inside
 * an open fields object, and take after the outermost record is closed. Reading goes parse, then
 * openRecord (checks the type tag, gives the fields), then one read or readList per member. Every
 * failure throws datasnap::DataSnapError naming the record by its short name.
 */
#include "server/recordjson.h"

#include "platform/datasnap/datasnaperror.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <limits>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace recordjson {

namespace {

/// "baglantiu.TSonucBilgisi" → "TSonucBilgisi": messages name the class the user's support knows.
QString recordName(const char *typeName)
{
    const QString name = QString::fromLatin1(typeName);
    // The name after the last dot: for "baglantiu.TSonucBilgisi" lastIndexOf gives 9 and mid(10)
    // gives "TSonucBilgisi"; a name without a dot gives -1, so mid(0) keeps it whole.
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

// Shared by every reader for a member of the wrong kind or out of range, and by openRecord for a
// bad "fields"; the message names record and member as "Record.Member".
[[noreturn]] void failMember(const char *typeName, const char *member)
{
    throw datasnap::DataSnapError(
        QStringLiteral("%1.%2: beklenmeyen değer").arg(recordName(typeName), QString::fromLatin1(member)));
}

/// The member's value, or nothing when the sender left it out or sent null: both keep the default.
std::optional<QJsonValue> present(const QJsonObject &fields, const char *name)
{
    QJsonValue value = fields.value(QLatin1StringView(name));
    // QJsonObject::value gives Undefined for a key that is absent, so both cases leave the
    // caller's default untouched.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

} // namespace

struct Writer::Impl
{
    rapidjson::StringBuffer buffer;
    // buffer is declared before json, so it is constructed first and exists when the writer binds
    // to it.
    rapidjson::Writer<rapidjson::StringBuffer> json{buffer};
    int nextId = 1;
};

Writer::Writer() : d(std::make_unique<Impl>()) {}

Writer::~Writer() = default;

void Writer::beginRecord(const char *typeName)
{
    d->json.StartObject();
    d->json.Key("type");
    d->json.String(typeName);
    d->json.Key("id");
    // Post-increment: a lone record gets id 1; an outer record holding a list of two gets 1, then
    // 2 and 3 for the list's records.
    d->json.Int(d->nextId++);
    d->json.Key("fields");
    d->json.StartObject();
}

void Writer::endRecord()
{
    d->json.EndObject();
    d->json.EndObject();
}

void Writer::value(const char *name, const QString &value)
{
    // Written with an explicit byte length, so the string does not end early at an embedded NUL
    // character.
    const QByteArray utf8 = value.toUtf8();
    d->json.Key(name);
    d->json.String(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()));
}

void Writer::value(const char *name, qint32 value)
{
    d->json.Key(name);
    d->json.Int(value);
}

void Writer::value(const char *name, double value)
{
    d->json.Key(name);
    // RapidJSON refuses NaN and infinities and would leave the member without a value.
    if (std::isfinite(value))
        d->json.Double(value);
    else
        d->json.Null();
}

void Writer::value(const char *name, bool value)
{
    d->json.Key(name);
    d->json.Bool(value);
}

void Writer::beginList(const char *name)
{
    d->json.Key(name);
    d->json.StartArray();
}

void Writer::endList()
{
    d->json.EndArray();
}

QByteArray Writer::take()
{
    // Copies the buffer's text; the buffer itself is left unchanged.
    return QByteArray(d->buffer.GetString(), static_cast<qsizetype>(d->buffer.GetSize()));
}

QJsonValue parse(QByteArrayView json, const char *typeName)
{
    // QJsonDocument only takes an object or an array at the top, but a record may arrive as a
    // bare null; wrapping the text in an array lets one parser handle both.
    QByteArray wrapped;
    wrapped.reserve(json.size() + 2);
    // "null" becomes "[null]" and "{...}" becomes "[{...}]", both arrays of one element.
    wrapped.append('[').append(json).append(']');
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    // The size check rejects empty text ("[]" has no elements) and text holding several values
    // ("1,2" becomes two elements).
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        throw datasnap::DataSnapError(QStringLiteral("%1: JSON metni okunamadı (konum %2)")
                                          .arg(recordName(typeName))
                                          .arg(qMax(0, error.offset - 1)));
    return document.array().first();
}

std::optional<QJsonObject> openRecord(const QJsonValue &value, const char *typeName)
{
    // Null is an absent record, not an error: decode then returns nothing.
    if (value.isNull())
        return std::nullopt;
    if (!value.isObject())
        throw datasnap::DataSnapError(QStringLiteral("%1: nesne bekleniyordu").arg(recordName(typeName)));
    const QJsonObject object = value.toObject();
    const QJsonValue type = object.value(QLatin1StringView("type"));
    // A missing or non-string "type" reads as an empty string and fails the comparison; the
    // comparison uses the full typeName while the message uses the short one.
    if (type.toString() != QLatin1StringView(typeName))
        throw datasnap::DataSnapError(
            QStringLiteral("%1: beklenmeyen tür \"%2\"").arg(recordName(typeName), type.toString()));
    const QJsonValue fields = object.value(QLatin1StringView("fields"));
    if (!fields.isObject())
        failMember(typeName, "fields");
    return fields.toObject();
}

void read(const QJsonObject &fields, const char *typeName, const char *name, QString &target)
{
    if (const auto value = present(fields, name)) {
        if (!value->isString())
            failMember(typeName, name);
        target = value->toString();
    }
}

void read(const QJsonObject &fields, const char *typeName, const char *name, qint32 &target)
{
    if (const auto value = present(fields, name)) {
        // A whole number in range, whatever its spelling (3, 3.0, 3e0); a fraction would be cut.
        const double number = value->toDouble();
        // 3.0 passes; 2.5 fails the trunc test; 3e9 is above 2147483647; a string "3" fails
        // isDouble before the number is used.
        if (!value->isDouble() || std::trunc(number) != number || number < double(std::numeric_limits<qint32>::min()) ||
            number > double(std::numeric_limits<qint32>::max()))
            failMember(typeName, name);
        // The range check above guarantees the value fits in qint32.
        target = static_cast<qint32>(number);
    }
}

void read(const QJsonObject &fields, const char *typeName, const char *name, double &target)
{
    if (const auto value = present(fields, name)) {
        if (!value->isDouble())
            failMember(typeName, name);
        target = value->toDouble();
    }
}

void read(const QJsonObject &fields, const char *typeName, const char *name, bool &target)
{
    if (const auto value = present(fields, name)) {
        if (!value->isBool())
            failMember(typeName, name);
        // Only JSON true or false count; a number such as 0 or 1 fails.
        target = value->toBool();
    }
}

QJsonArray readList(const QJsonObject &fields, const char *typeName, const char *name)
{
    const auto value = present(fields, name);
    // A missing or null list reads the same as an empty one.
    if (!value)
        return {};
    if (!value->isArray())
        failMember(typeName, name);
    return value->toArray();
}

} // namespace recordjson
