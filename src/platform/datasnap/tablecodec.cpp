#include "tablecodec.h"

#include "datasnaperror.h"
#include "platform/dataset/daycount.h"
#include "tablecodec_p.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace datasnap {
namespace {

using dataset::Column;
using dataset::FieldDef;
using dataset::FieldType;
using dataset::Table;
namespace od = simdjson::ondemand;
using simdjson::error_code;

// DBX data type and sub type codes.
enum Code : int {
    AnsiString = 1,
    Date = 2,
    Blob = 3,
    Boolean = 4,
    Int16 = 5,
    Int32 = 6,
    Double = 7,
    Bcd = 8,
    Time = 10,
    DateTime = 11,
    UInt16 = 12,
    UInt32 = 13,
    Int64 = 18,
    UInt64 = 19,
    TimeStamp = 24,
    Currency = 25,
    WideString = 26,
    Single = 27,
    Int8 = 28,
    UInt8 = 29,
    BinaryBlob = 33,
};
enum SubCode : int { Memo = 22, WideMemo = 32, HMemo = 33 };

// From this many cells on, a table's storage comes from an arena: large enough that
// rounding to whole huge pages costs little.
constexpr std::size_t arenaCells = std::size_t(1) << 19;

constexpr qint64 msPerDay = 86'400'000;
constexpr qint64 zeroDay = 2'415'019; // the Julian day of 1899-12-30, day count 0

// ---- Errors

[[noreturn]] void fail(const QString &why)
{
    throw DataSnapError(QStringLiteral("Tablo okunamadı: ") + why);
}

[[noreturn]] void failJson(error_code e)
{
    fail(QStringLiteral("bozuk JSON (%1)").arg(QString::fromUtf8(simdjson::error_message(e))));
}

void check(error_code e)
{
    if (e)
        failJson(e);
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

[[noreturn]] void badCell(od::value &cell, const Column &column, int row, const QString &why)
{
    // A document cut off inside a column shows up as a cell that is nothing at all.
    const char *location = nullptr;
    if (cell.current_location().get(location) != simdjson::SUCCESS)
        failJson(simdjson::INCOMPLETE_ARRAY_OR_OBJECT);
    fail(QStringLiteral("%1 sütununun %2. satırı: %3").arg(quoted(column.def().name), QString::number(row + 1), why));
}

// ---- Type codes

std::optional<FieldType> fieldTypeOf(int64_t code, int64_t subType)
{
    switch (code) {
    case AnsiString:
    case WideString:
        return FieldType::String;
    case Int16:
    case Int32:
    case UInt16:
    case Int8:
    case UInt8:
        return FieldType::Integer;
    case UInt32: // may exceed 2^31: kept as 64-bit so no value is lost
    case Int64:
    case UInt64:
        return FieldType::LargeInt;
    case Boolean:
        return FieldType::Boolean;
    case Double:
    case Single:
        return FieldType::Float;
    case Bcd:
        return FieldType::Bcd;
    case Currency:
        return FieldType::Currency;
    case Date:
        return FieldType::Date;
    case Time:
        return FieldType::Time;
    case DateTime:
    case TimeStamp:
        return FieldType::DateTime;
    case Blob:
        return subType == Memo || subType == WideMemo || subType == HMemo ? FieldType::Memo : FieldType::Blob;
    case BinaryBlob:
        return FieldType::Blob;
    default:
        return std::nullopt;
    }
}

struct WireType
{
    int code;
    int subType;
    int dataSize; // informational, like the server's "size in bytes"
};

WireType wireTypeOf(const FieldDef &def)
{
    switch (def.type) {
    case FieldType::String:
        return {WideString, 0, (def.size + 1) * 2};
    case FieldType::Memo:
        return {Blob, WideMemo, 0};
    case FieldType::Integer:
        return {Int32, 0, 4};
    case FieldType::LargeInt:
        return {Int64, 0, 8};
    case FieldType::Boolean:
        return {Boolean, 0, 2};
    case FieldType::Float:
        return {Double, 0, 8};
    case FieldType::Currency:
        return {Currency, 0, 8};
    case FieldType::Bcd:
        return {Bcd, 0, 8};
    case FieldType::Date:
        return {Date, 0, 4};
    case FieldType::Time:
        return {Time, 0, 4};
    case FieldType::DateTime:
        return {DateTime, 0, 8};
    case FieldType::Blob:
        return {Blob, 0, 0};
    }
    return {WideString, 0, 0};
}

// ---- Date texts

bool digits(std::string_view s, std::size_t pos, std::size_t count, int &out)
{
    if (pos + count > s.size())
        return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Reads the forms DataSnap writes: "YYYY-MM-DD", "hh:nn:ss", "YYYY-MM-DD hh:nn:ss.<ms>"
// (the fraction an unpadded count of milliseconds: ".5" is 5 ms), "YYYY-MM-DD.0" at exactly
// midnight, and also "YYYY-MM-DD hh:nn" and "hh:nn". Gives the day count.
bool parseDateText(std::string_view s, double &days)
{
    std::size_t pos = 0;
    qint64 day = 0;
    bool hasDate = false;
    int y, m, d;
    if (s.size() >= 10 && s[4] == '-' && s[7] == '-' && digits(s, 0, 4, y) && digits(s, 5, 2, m) &&
        digits(s, 8, 2, d)) {
        if (!QDate::isValid(y, m, d))
            return false;
        day = QDate(y, m, d).toJulianDay() - zeroDay;
        hasDate = true;
        pos = 10;
        if (pos == s.size()) {
            days = static_cast<double>(day);
            return true;
        }
        if (s[pos] == '.') { // the midnight form: only a millisecond count follows
            int ms;
            const std::size_t n = s.size() - pos - 1;
            if (n < 1 || n > 3 || !digits(s, pos + 1, n, ms))
                return false;
            days = static_cast<double>(day) + (day < 0 ? -1 : 1) * (ms / double(msPerDay));
            return true;
        }
        if (s[pos] != ' ' && s[pos] != 'T')
            return false;
        ++pos;
    }
    int h, n, sec = 0, ms = 0;
    const std::size_t hourDigits = pos + 1 < s.size() && s[pos + 1] == ':' ? 1 : 2;
    if (!digits(s, pos, hourDigits, h) || pos + hourDigits >= s.size() || s[pos + hourDigits] != ':' ||
        !digits(s, pos + hourDigits + 1, 2, n))
        return false;
    pos += hourDigits + 3;
    if (pos < s.size()) {
        if (s[pos] != ':' || !digits(s, pos + 1, 2, sec))
            return false;
        pos += 3;
        if (pos < s.size()) {
            const std::size_t count = s.size() - pos - 1;
            if (s[pos] != '.' || count < 1 || count > 3 || !digits(s, pos + 1, count, ms))
                return false;
        }
    }
    if (h > 23 || n > 59 || sec > 59)
        return false;
    const double fraction = ((h * 60 + n) * 60 + sec) * 1000 + ms;
    days = static_cast<double>(day) + (hasDate && day < 0 ? -1 : 1) * (fraction / double(msPerDay));
    return true;
}

// ---- Cells

// After a failed read of the expected kind: true for a JSON null (consumed), false for any
// other value; malformed JSON throws.
bool takeNull(od::value &v, error_code readError)
{
    if (readError != simdjson::INCORRECT_TYPE && readError != simdjson::NUMBER_ERROR &&
        readError != simdjson::NUMBER_OUT_OF_RANGE)
        failJson(readError);
    bool null = false;
    return v.is_null().get(null) == simdjson::SUCCESS && null;
}

// Visits the cells of a column array in order; `cell(value, row)` appends one cell.
template <typename F> int forEachCell(od::array &cells, F &&cell)
{
    int row = 0;
    for (auto item : cells) {
        od::value v;
        check(std::move(item).get(v));
        cell(v, row);
        ++row;
    }
    return row;
}

// Whether a short text holds a backslash, eight bytes at a time: a call to memchr per cell
// costs more than the test itself.
bool hasBackslash(std::string_view s)
{
    constexpr quint64 ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    constexpr quint64 backslashes = ones * '\\';
    const auto anyBackslash = [](const char *p) {
        quint64 w;
        std::memcpy(&w, p, 8);
        w ^= backslashes; // a backslash becomes a zero byte
        return ((w - ones) & ~w & highs) != 0;
    };
    const std::size_t n = s.size();
    if (n < 8) {
        for (const char c : s)
            if (c == '\\')
                return true;
        return false;
    }
    for (std::size_t i = 0; i + 8 < n; i += 8)
        if (anyBackslash(s.data() + i))
            return true;
    return anyBackslash(s.data() + n - 8); // the last eight bytes, overlapping the loop's
}

// The text of a string token that holds no escape, taken straight from the JSON: most
// cells are plain codes and names, and copying them from the input saves unescaping them
// into the parser's buffer first. Empty (and false) when the token needs unescaping.
bool plainString(od::value &v, std::string_view &text)
{
    std::string_view token = v.raw_json_token();
    if (token.empty() || token.front() != '"')
        return false;
    // The token runs to the next structural character, so it may end in white space.
    while (token.size() > 1 &&
           (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' || token.back() == '\t'))
        token.remove_suffix(1);
    if (token.size() < 2 || token.back() != '"')
        return false;
    token = token.substr(1, token.size() - 2);
    if (hasBackslash(token))
        return false;
    text = token;
    return true; // the value itself is left unread; the array walk skips it
}

void readText(od::array &cells, Column &column)
{
    forEachCell(cells, [&](od::value &v, int row) {
        std::string_view s;
        if (plainString(v, s)) {
            column.appendText(s);
            return;
        }
        const error_code e = v.get_string().get(s);
        if (e == simdjson::SUCCESS)
            column.appendText(s);
        else if (takeNull(v, e))
            column.appendNull();
        else
            badCell(v, column, row, QStringLiteral("metin bekleniyordu"));
    });
}

// An integer cell; a whole number written with a fraction or exponent ("20.0") is accepted,
// a real fraction is not.
template <typename Append> void readIntegers(od::array &cells, Column &column, qint64 min, qint64 max, Append &&append)
{
    forEachCell(cells, [&](od::value &v, int row) {
        int64_t i;
        const error_code e = v.get_int64().get(i);
        if (e != simdjson::SUCCESS) {
            if (takeNull(v, e)) {
                column.appendNull();
                return;
            }
            double d;
            const error_code de = v.get_double().get(d);
            if (de != simdjson::SUCCESS)
                badCell(v, column, row, QStringLiteral("tam sayı bekleniyordu"));
            if (d != std::trunc(d))
                badCell(v, column, row, QStringLiteral("kesirli sayı, tam sayı bekleniyordu"));
            if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
                badCell(v, column, row, QStringLiteral("sayı sınırların dışında"));
            i = static_cast<int64_t>(d);
        }
        if (i < min || i > max)
            badCell(v, column, row, QStringLiteral("sayı sınırların dışında"));
        append(i);
    });
}

void readBooleans(od::array &cells, Column &column)
{
    forEachCell(cells, [&](od::value &v, int row) {
        bool b;
        const error_code e = v.get_bool().get(b);
        if (e == simdjson::SUCCESS)
            column.appendBool(b);
        else if (takeNull(v, e))
            column.appendNull();
        else
            badCell(v, column, row, QStringLiteral("true ya da false bekleniyordu"));
    });
}

void readDoubles(od::array &cells, Column &column)
{
    forEachCell(cells, [&](od::value &v, int row) {
        double d;
        const error_code e = v.get_double().get(d);
        if (e == simdjson::SUCCESS)
            column.appendDouble(d);
        else if (takeNull(v, e))
            column.appendNull();
        else
            badCell(v, column, row, QStringLiteral("sayı bekleniyordu"));
    });
}

// Date cells are texts; a number is taken as a day count, an empty text as null.
void readDates(od::array &cells, Column &column)
{
    forEachCell(cells, [&](od::value &v, int row) {
        std::string_view s;
        error_code e = v.get_string().get(s);
        if (e == simdjson::SUCCESS) {
            double days;
            if (s.empty())
                column.appendNull();
            else if (parseDateText(s, days))
                column.appendDouble(days);
            else
                badCell(
                    v, column, row,
                    QStringLiteral("geçersiz tarih/saat \"%1\"").arg(QString::fromUtf8(s.data(), qsizetype(s.size()))));
            return;
        }
        if (takeNull(v, e)) {
            column.appendNull();
            return;
        }
        double days;
        e = v.get_double().get(days);
        if (e != simdjson::SUCCESS)
            badCell(v, column, row, QStringLiteral("tarih/saat bekleniyordu"));
        column.appendDouble(days);
    });
}

// Blobs are arrays of byte values; memo blobs hold UTF-8 text. A plain string is accepted too.
void readBlobs(od::array &cells, Column &column)
{
    const bool memo = column.type() == FieldType::Memo;
    std::string bytes;
    forEachCell(cells, [&](od::value &v, int row) {
        bytes.clear();
        od::array values;
        std::string_view s;
        error_code e = v.get_array().get(values);
        if (e == simdjson::SUCCESS) {
            for (auto item : values) {
                uint64_t b;
                if (std::move(item).get_uint64().get(b) != simdjson::SUCCESS || b > 255)
                    badCell(v, column, row, QStringLiteral("bayt değeri (0-255) bekleniyordu"));
                bytes.push_back(static_cast<char>(b));
            }
        } else if ((e = v.get_string().get(s)) == simdjson::SUCCESS) {
            bytes.assign(s);
        } else if (takeNull(v, e)) {
            column.appendNull();
            return;
        } else {
            badCell(v, column, row, QStringLiteral("bayt dizisi bekleniyordu"));
        }
        if (memo)
            column.appendText(bytes);
        else
            column.appendBlob(QByteArray(bytes.data(), qsizetype(bytes.size())));
    });
}

// Reads the cells of one column.
void readColumn(od::array &cells, Column &column)
{
    switch (column.type()) {
    case FieldType::String:
        readText(cells, column);
        break;
    case FieldType::Memo:
    case FieldType::Blob:
        readBlobs(cells, column);
        break;
    case FieldType::Integer:
        readIntegers(cells, column, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
                     [&](qint64 i) { column.appendInt32(static_cast<qint32>(i)); });
        break;
    case FieldType::LargeInt:
        readIntegers(cells, column, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                     [&](qint64 i) { column.appendInt64(i); });
        break;
    case FieldType::Boolean:
        readBooleans(cells, column);
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        readDoubles(cells, column);
        break;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        readDates(cells, column);
        break;
    }
}

// ---- Metadata

struct Metadata
{
    QList<FieldDef> fields;
    std::vector<std::string> keys; // the names as UTF-8, to match object keys
};

Metadata readMetadata(od::value value)
{
    od::array rows;
    error_code e = value.get_array().get(rows);
    if (e == simdjson::INCORRECT_TYPE)
        fail(QStringLiteral("\"table\" üyesi bir dizi değil"));
    check(e);
    Metadata meta;
    for (auto rowResult : rows) {
        const int index = int(meta.fields.size()) + 1;
        od::array row;
        e = std::move(rowResult).get_array().get(row);
        if (e == simdjson::INCORRECT_TYPE)
            fail(QStringLiteral("%1. sütunun tanımı bir dizi değil").arg(index));
        check(e);
        std::string_view name;
        int64_t code = -1, subType = 0, scale = 0;
        int position = 0;
        for (auto item : row) {
            od::value v;
            check(std::move(item).get(v));
            e = simdjson::SUCCESS;
            if (position == 0)
                e = v.get_string().get(name);
            else if (position == 1)
                e = v.get_int64().get(code);
            else if (position == 3 || position == 4) {
                // Informational: a missing or odd value leaves the default.
                int64_t number;
                if (v.get_int64().get(number) == simdjson::SUCCESS)
                    (position == 3 ? subType : scale) = number;
            }
            if (e)
                fail(QStringLiteral("%1. sütunun tanımında ad ya da tür kodu geçersiz").arg(index));
            ++position;
        }
        if (position < 2)
            fail(QStringLiteral("%1. sütunun tanımı eksik: ad ve tür kodu gerekir").arg(index));
        const QString fieldName = QString::fromUtf8(name.data(), qsizetype(name.size()));
        const std::optional<FieldType> type = fieldTypeOf(code, subType);
        if (!type)
            fail(QStringLiteral("%1 sütununun tür kodu %2 bilinmiyor").arg(quoted(fieldName), QString::number(code)));
        for (const std::string &key : meta.keys)
            if (key == name)
                fail(QStringLiteral("%1 sütunu iki kez tanımlı").arg(quoted(fieldName)));
        // Like the server's TDataSet tables, the scale carries the declared field size.
        meta.fields.append(FieldDef{fieldName, *type, int(std::clamp<int64_t>(scale, 0, 1 << 30))});
        meta.keys.emplace_back(name);
    }
    return meta;
}

// ---- The table object

class TableReader
{
public:
    Table read(od::value value)
    {
        od::object object;
        error_code e = value.get_object().get(object);
        if (e == simdjson::INCORRECT_TYPE)
            fail(QStringLiteral("değer bir JSON nesnesi değil"));
        check(e);

        // One pass in the usual case, where "table" comes first. Columns met before it cannot
        // be typed yet; they are skipped and read in a second pass.
        bool skipped = readFields(object);
        if (!m_haveMetadata)
            fail(QStringLiteral("\"table\" üyesi yok"));
        if (skipped && m_read < m_done.size()) {
            bool notEmpty;
            check(object.reset().get(notEmpty));
            // The second pass unescapes the keys once more; they are few and short, far
            // within the parser's string buffer.
            readFields(object);
        }
        for (std::size_t c = 0; c < m_done.size(); ++c)
            if (!m_done[c])
                fail(QStringLiteral("%1 sütununun değerleri yok").arg(quoted(m_table.field(int(c)).name)));
        m_table.finishAppending();
        return std::move(m_table);
    }

private:
    // Reads the members of the object; returns true when a member came before "table".
    bool readFields(od::object &object)
    {
        bool skipped = false;
        for (auto fieldResult : object) {
            od::field field;
            check(std::move(fieldResult).get(field));
            const std::string_view key = keyOf(field);
            if (key == "table") {
                if (m_haveMetadata) {
                    if (m_secondPass)
                        continue;
                    fail(QStringLiteral("\"table\" üyesi iki kez var"));
                }
                Metadata meta = readMetadata(field.value());
                m_keys = std::move(meta.keys);
                m_done.assign(m_keys.size(), false);
                m_table = Table(meta.fields);
                m_haveMetadata = true;
                continue;
            }
            if (!m_haveMetadata) {
                skipped = true;
                continue;
            }
            const int c = columnOf(key);
            if (c < 0)
                continue; // a member that is not a column: ignored
            if (m_done[std::size_t(c)]) {
                if (m_secondPass)
                    continue;
                fail(QStringLiteral("%1 sütununun değerleri iki kez var").arg(quoted(m_table.field(c).name)));
            }
            readValues(field.value(), c);
        }
        m_secondPass = true;
        return skipped;
    }

    // The first pass unescapes a member's key in the parser's string buffer. The second must
    // not: simdjson sizes that buffer for one unescaping of each string of the document, and a
    // second pass over long keys would write past its end. There a key is taken straight from
    // the JSON text, and one with an escape is unescaped by a parser of its own.
    std::string_view keyOf(od::field &field)
    {
        std::string_view key;
        if (!m_secondPass) {
            check(field.unescaped_key().get(key));
            return key;
        }
        // The first pass has read this key already: its closing quote is there.
        const char *raw = field.key().raw();
        std::size_t n = 0;
        bool escaped = false;
        while (raw[n] != '"') {
            if (raw[n] == '\\') {
                escaped = true;
                ++n;
            }
            ++n;
        }
        if (!escaped)
            return std::string_view(raw, n);
        const simdjson::padded_string quoted('"' + std::string(raw, n) + '"');
        od::parser parser;
        od::document document;
        check(parser.iterate(quoted).get(document));
        check(document.get_string().get(key));
        m_escapedKey.assign(key);
        return m_escapedKey;
    }

    void readValues(od::value value, int c)
    {
        Column &column = m_table.column(c);
        od::array cells;
        const error_code e = value.get_array().get(cells);
        if (e == simdjson::INCORRECT_TYPE)
            fail(QStringLiteral("%1 sütununun değerleri bir dizi değil").arg(quoted(column.def().name)));
        check(e);
        if (m_rows < 0) {
            // The first column is counted before it is read: every column can then be
            // allocated once, in an arena when the table is large.
            std::size_t count = 0;
            check(cells.count_elements().get(count));
            if (count * std::size_t(m_table.columnCount()) >= arenaCells)
                m_table.useArena(dataset::Arena::create());
            column.reserve(int(std::min<std::size_t>(count, std::numeric_limits<int>::max())));
        } else {
            column.reserve(m_rows);
        }
        readColumn(cells, column);
        column.squeeze();
        if (m_rows < 0)
            m_rows = column.size();
        else if (column.size() != m_rows)
            fail(QStringLiteral("%1 sütununda %2 değer var, öteki sütunlarda %3")
                     .arg(quoted(column.def().name), QString::number(column.size()), QString::number(m_rows)));
        m_done[std::size_t(c)] = true;
        ++m_read;
    }

    // Columns normally follow in order, so the next one is tried first.
    int columnOf(std::string_view key)
    {
        if (m_next < m_keys.size() && m_keys[m_next] == key)
            return int(m_next++);
        for (std::size_t c = 0; c < m_keys.size(); ++c) {
            if (m_keys[c] == key) {
                m_next = c + 1;
                return int(c);
            }
        }
        return -1;
    }

    Table m_table;
    std::vector<std::string> m_keys;
    std::vector<bool> m_done;
    std::size_t m_read = 0;
    std::size_t m_next = 0;
    int m_rows = -1;
    bool m_haveMetadata = false;
    bool m_secondPass = false;
    std::string m_escapedKey; // an unescaped key of the second pass
};

// ---- Encoding

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeUtf8(Writer &w, std::string_view s)
{
    w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
}

void writeQString(Writer &w, const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    w.String(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()));
}

void writeBytes(Writer &w, std::string_view bytes)
{
    w.StartArray();
    for (const char b : bytes)
        w.Uint(static_cast<unsigned char>(b));
    w.EndArray();
}

// Amounts are mostly whole cents. Such a value is written from its integer form, which is
// several times faster than the shortest-digits search and gives the same text: when v equals
// the correctly rounded quotient r / 100, the decimal r / 100 reads back as exactly v.
void writeDouble(Writer &w, double v)
{
    const double scaled = std::nearbyint(v * 100.0);
    if (std::abs(v) < 1e13 && scaled / 100.0 == v && !(v == 0 && std::signbit(v))) {
        auto cents = static_cast<long long>(scaled);
        char text[24];
        char *end = text + sizeof text;
        char *p = end;
        const bool negative = cents < 0;
        if (negative)
            cents = -cents;
        const int fraction = int(cents % 100);
        long long whole = cents / 100;
        if (fraction % 10 != 0)
            *--p = char('0' + fraction % 10);
        *--p = char('0' + fraction / 10);
        *--p = '.';
        do {
            *--p = char('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        if (negative)
            *--p = '-';
        w.RawValue(p, std::size_t(end - p), rapidjson::kNumberType);
        return;
    }
    w.Double(v);
}

void writeDate(Writer &w, FieldType type, double days)
{
    const QDateTime dt = dataset::dateTimeOfDayCount(days);
    const QDate d = dt.date();
    const QTime t = dt.time();
    char text[48];
    int n = 0;
    if (!dt.isValid()) {
        w.Null();
        return;
    }
    if (type == FieldType::Date)
        n = std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    else if (type == FieldType::Time)
        n = std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    else
        n = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%d", d.year(), d.month(), d.day(), t.hour(),
                          t.minute(), t.second(), t.msec());
    w.String(text, static_cast<rapidjson::SizeType>(n));
}

void writeCell(Writer &w, const Column &column, int row)
{
    if (column.isNull(row)) {
        w.Null();
        return;
    }
    switch (column.type()) {
    case FieldType::String:
        if (const QString *edited = column.editedText(row))
            writeQString(w, *edited);
        else
            writeUtf8(w, column.utf8(row));
        break;
    case FieldType::Memo:
        if (const QString *edited = column.editedText(row)) {
            const QByteArray utf8 = edited->toUtf8();
            writeBytes(w, std::string_view(utf8.constData(), std::size_t(utf8.size())));
        } else {
            writeBytes(w, column.utf8(row));
        }
        break;
    case FieldType::Integer:
        w.Int(column.int32At(row));
        break;
    case FieldType::LargeInt:
        w.Int64(column.int64At(row));
        break;
    case FieldType::Boolean:
        w.Bool(column.boolAt(row));
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        if (std::isfinite(column.doubleAt(row)))
            writeDouble(w, column.doubleAt(row));
        else
            w.Null();
        break;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        writeDate(w, column.type(), column.doubleAt(row));
        break;
    case FieldType::Blob: {
        const QByteArray &blob = column.blobAt(row);
        writeBytes(w, std::string_view(blob.constData(), std::size_t(blob.size())));
        break;
    }
    }
}

void writeMetadata(Writer &w, const FieldDef &def, int ordinal)
{
    const WireType wire = wireTypeOf(def);
    w.StartArray();
    writeQString(w, def.name);
    w.Int(wire.code);
    w.Int(ordinal);
    w.Int(wire.subType);
    w.Int(def.size); // the server puts the declared size in the scale
    w.Int(wire.dataSize);
    w.Int(def.type == FieldType::String ? wire.dataSize : 0);
    w.Int(0);
    w.Bool(true);
    w.Bool(false);
    w.Int(0);
    w.Bool(false);
    w.Bool(false);
    w.EndArray();
}

} // namespace

dataset::Table decodeTable(simdjson::ondemand::value value)
{
    return TableReader().read(value);
}

dataset::Table decodeTable(simdjson::simdjson_result<simdjson::ondemand::value> value)
{
    od::value v;
    check(std::move(value).get(v));
    return decodeTable(v);
}

dataset::Table decodeTable(QByteArrayView json)
{
    const simdjson::padded_string padded(json.data(), static_cast<std::size_t>(json.size()));
    od::parser parser;
    od::document document;
    check(parser.iterate(padded).get(document));
    od::value root;
    const error_code e = document.get_value().get(root);
    if (e == simdjson::SCALAR_DOCUMENT_AS_VALUE || e == simdjson::INCORRECT_TYPE)
        fail(QStringLiteral("değer bir JSON nesnesi değil"));
    check(e);
    Table table = decodeTable(root);
    // Past the end there is no location; anything else is text after the table.
    const char *rest = nullptr;
    if (document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
        fail(QStringLiteral("bozuk JSON (tablodan sonra fazladan veri var)"));
    return table;
}

void writeTable(Writer &w, const dataset::Table &table)
{
    w.StartObject();
    w.Key("table");
    w.StartArray();
    for (int c = 0; c < table.columnCount(); ++c)
        writeMetadata(w, table.field(c), c);
    w.EndArray();
    for (int c = 0; c < table.columnCount(); ++c) {
        const Column &column = table.column(c);
        writeQString(w, column.def().name);
        w.StartArray();
        for (int row = 0; row < table.rowCount(); ++row)
            writeCell(w, column, row);
        w.EndArray();
    }
    w.EndObject();
}

QByteArray encodeTable(const dataset::Table &table)
{
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    writeTable(w, table);
    return QByteArray(buffer.GetString(), static_cast<qsizetype>(buffer.GetSize()));
}

} // namespace datasnap
