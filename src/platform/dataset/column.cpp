/*
 * Implements Column's typed cell storage and the conversions between its cells and QVariant,
 * display text and search. Only the vector of the column's Storage kind, chosen by storageOf from
 * the field type, is meant to hold cells, which consistent checks. Text cells live as UTF-8 in
 * m_text, delimited by m_offsets. Text written to any row but an unedited last row is held in
 * m_edits, which reads consult first. Nulls are a row-indexed bitmap that grows only when a null
 * is set, so a missing word reads as not null.
 */
#include "column.h"

#include "daycount.h"
#include "displaytext.h"
#include "numberformat.h"

#include <algorithm>

namespace dataset {
namespace {

template <typename T, typename A> qsizetype bytesOf(const std::vector<T, A> &v)
{
    // Counts capacity, not size, since reserved room is memory held too.
    return static_cast<qsizetype>(v.capacity() * sizeof(T));
}

// Releases capacity only when it is worth the copy.
template <typename V> void trim(V &v)
{
    // Slack must exceed size/16 + 64 elements: size 1600 with capacity 1800 leaves 200 > 164 and
    // is shrunk, while capacity 1700 leaves 100 and is kept.
    if (v.capacity() - v.size() > v.size() / 16 + 64)
        v.shrink_to_fit();
}

double dayCountOf(FieldType type, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return dayCount(value.toDate());
    case QMetaType::QTime:
        return dayCount(value.toTime());
    case QMetaType::QDateTime: {
        // A date-time is taken in local time before a Date or Time field keeps only its date or
        // its time part.
        const QDateTime dt = value.toDateTime().toLocalTime();
        if (type == FieldType::Date)
            return dayCount(dt.date());
        if (type == FieldType::Time)
            return dayCount(dt.time());
        return dayCount(dt);
    }
    case QMetaType::QString:
        return dayCount(QDateTime::fromString(value.toString(), Qt::ISODateWithMs));
    default:
        return value.toDouble(); // a day count already
    }
}

} // namespace

Storage storageOf(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return Storage::Text;
    case FieldType::Integer:
        return Storage::Int32;
    case FieldType::Boolean:
        return Storage::Bool;
    case FieldType::LargeInt:
        return Storage::Int64;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return Storage::Double;
    case FieldType::Blob:
        return Storage::Blob;
    }
    // Reached only for a value outside the listed enumerators.
    return Storage::Text;
}

Column::Column(const FieldDef &def) : m_def(def), m_storage(storageOf(def.type)) {}

void Column::setArena(const std::shared_ptr<Arena> &arena)
{
    // Cells already in heap vectors would be dropped by the reassignments below, so the arena can
    // only be set on an empty column.
    if (m_size != 0)
        throw std::logic_error("setArena on a column with cells");
    m_text = ByteBuffer(arena);
    m_offsets = CellVector<quint32>(ArenaAllocator<quint32>(arena));
    // Text storage keeps n+1 offsets, so the leading 0 must be restored after the vector is
    // replaced.
    m_offsets.push_back(0);
    m_int32 = CellVector<qint32>(ArenaAllocator<qint32>(arena));
    m_bool = CellVector<quint8>(ArenaAllocator<quint8>(arena));
    m_int64 = CellVector<qint64>(ArenaAllocator<qint64>(arena));
    m_double = CellVector<double>(ArenaAllocator<double>(arena));
    m_blob = CellVector<QByteArray>(ArenaAllocator<QByteArray>(arena));
    // The null bitmap stays on the heap: it grows while a text column fills the rest of the
    // arena's block, and would otherwise open a new block for a few bytes.
}

void Column::reserve(int rows)
{
    const auto n = static_cast<std::size_t>(rows);
    switch (m_storage) {
    case Storage::Text:
        // Only the offsets are reserved for text; the byte buffer grows as text arrives.
        m_offsets.reserve(n + 1);
        break;
    case Storage::Int32:
        m_int32.reserve(n);
        break;
    case Storage::Bool:
        m_bool.reserve(n);
        break;
    case Storage::Int64:
        m_int64.reserve(n);
        break;
    case Storage::Double:
        m_double.reserve(n);
        break;
    case Storage::Blob:
        m_blob.reserve(n);
        break;
    }
}

void Column::appendNull()
{
    switch (m_storage) {
    case Storage::Text:
        // Repeating the last offset gives the cell zero bytes; other storages get a zero
        // placeholder that the null bit hides.
        m_offsets.push_back(m_offsets.back());
        break;
    case Storage::Int32:
        m_int32.push_back(0);
        break;
    case Storage::Bool:
        m_bool.push_back(0);
        break;
    case Storage::Int64:
        m_int64.push_back(0);
        break;
    case Storage::Double:
        m_double.push_back(0);
        break;
    case Storage::Blob:
        m_blob.emplace_back();
        break;
    }
    ++m_size;
    // Setting the bit may grow the bitmap to row/64 + 1 words; it is first allocated at the first
    // null.
    setNull(m_size - 1, true);
}

void Column::appendBlob(const QByteArray &bytes)
{
    m_blob.push_back(bytes);
    ++m_size;
}

void Column::squeeze()
{
    m_text.squeeze();
    trim(m_offsets);
    trim(m_int32);
    trim(m_bool);
    trim(m_int64);
    trim(m_double);
    trim(m_blob);
    trim(m_nullBits);
}

bool Column::consistent() const
{
    const auto n = static_cast<std::size_t>(m_size);
    // The entries follow the order of Storage, so an index equals that storage's value; offsets
    // count one less because they start with a 0. An Int32 column with 3 cells must yield {0, 3,
    // 0, 0, 0, 0}.
    const std::size_t used[] = {m_offsets.size() - 1, m_int32.size(),  m_bool.size(),
                                m_int64.size(),       m_double.size(), m_blob.size()};
    for (std::size_t kind = 0; kind < std::size(used); ++kind)
        if (used[kind] != (kind == std::size_t(m_storage) ? n : 0))
            return false;
    return true;
}

QString Column::text(int row) const
{
    // An edit overrides the loaded UTF-8, which stays unchanged in the buffer.
    if (const QString *edited = editedText(row))
        return *edited;
    const std::string_view bytes = utf8(row);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QVariant Column::value(int row) const
{
    if (isNull(row))
        return QVariant();
    switch (m_def.type) {
    case FieldType::String:
    case FieldType::Memo:
        return text(row);
    case FieldType::Integer:
        return int32At(row);
    case FieldType::Boolean:
        return boolAt(row);
    case FieldType::LargeInt:
        return int64At(row);
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return doubleAt(row);
    case FieldType::Date:
        // Date and time types are rebuilt from their stored day counts.
        return dateOfDayCount(doubleAt(row));
    case FieldType::Time:
        return timeOfDayCount(doubleAt(row));
    case FieldType::DateTime:
        return dateTimeOfDayCount(doubleAt(row));
    case FieldType::Blob:
        return blobAt(row);
    }
    return QVariant();
}

QString Column::displayText(int row, const QLocale &locale) const
{
    if (isNull(row))
        return QString();
    switch (m_def.type) {
    case FieldType::String:
    case FieldType::Memo:
        return text(row);
    case FieldType::Integer:
        return QString::number(int32At(row));
    case FieldType::LargeInt:
        return QString::number(int64At(row));
    case FieldType::Boolean:
        return boolAt(row) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return formatFloat(m_displayFormat, doubleAt(row), locale);
    case FieldType::Date:
        return dateText(dateOfDayCount(doubleAt(row)), locale);
    case FieldType::Time:
        return timeText(timeOfDayCount(doubleAt(row)));
    case FieldType::DateTime:
        return dateTimeText(dateTimeOfDayCount(doubleAt(row)), locale);
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    }
    return QString();
}

int Column::find(const QVariant &value, int from) const
{
    // A null search value never matches, since null cells are skipped.
    if (!value.isValid() || value.isNull())
        return -1;
    if (m_storage == Storage::Text && value.typeId() == QMetaType::QString) {
        // Compares the stored UTF-8 directly: no QString per row.
        const QByteArray wanted = value.toString().toUtf8();
        const std::string_view needle(wanted.constData(), static_cast<std::size_t>(wanted.size()));
        const QString text = value.toString();
        for (int row = from; row < m_size; ++row) {
            if (isNull(row))
                continue;
            const QString *edited = editedText(row);
            // Edited cells are compared as QString, the others by their loaded bytes.
            if (edited ? *edited == text : utf8(row) == needle)
                return row;
        }
        return -1;
    }
    for (int row = from; row < m_size; ++row)
        if (!isNull(row) && this->value(row) == value)
            return row;
    return -1;
}

void Column::setValue(int row, const QVariant &value)
{
    const bool null = !value.isValid() || value.isNull();
    if (null) {
        // Removing the edit frees it and lets a later write to the last row go straight into the
        // buffer; the stored value stays behind the null bit.
        if (m_storage == Storage::Text)
            m_edits.remove(row);
        setNull(row, true);
        return;
    }
    const auto r = static_cast<std::size_t>(row);
    switch (m_storage) {
    case Storage::Text:
        setText(row, value.toString());
        break;
    case Storage::Int32:
        m_int32[r] = value.toInt();
        break;
    case Storage::Bool:
        m_bool[r] = value.toBool() ? 1 : 0;
        break;
    case Storage::Int64:
        m_int64[r] = value.toLongLong();
        break;
    case Storage::Double:
        // Types that isNumeric accepts take the number directly; the rest go through dayCountOf.
        m_double[r] = isNumeric(m_def.type) ? value.toDouble() : dayCountOf(m_def.type, value);
        break;
    case Storage::Blob:
        m_blob[r] = value.toByteArray();
        break;
    }
    setNull(row, false);
}

void Column::setText(int row, const QString &text)
{
    // A data set built row by row (Append, then SetValue) writes its last row: that text can
    // go straight into the buffer and keep the column compact. Any other row goes to the
    // overlay, which reads consult only when it is not empty.
    if (row == m_size - 1 && !m_edits.contains(row)) {
        const QByteArray bytes = text.toUtf8();
        // Removes the last cell and appends it again: with offsets {0, 4, 9, 12}, row 2 pops 12,
        // cuts the text back to 9 bytes and re-appends the new bytes.
        m_offsets.pop_back();
        m_text.truncate(m_offsets.back());
        --m_size;
        appendText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return;
    }
    m_edits.insert(row, text);
}

void Column::resize(int rows)
{
    const auto n = static_cast<std::size_t>(rows);
    if (rows < m_size) {
        switch (m_storage) {
        case Storage::Text:
            // Keeping n+1 offsets leaves the end of row n-1 last, which is where the text is cut.
            m_offsets.resize(n + 1);
            m_text.truncate(m_offsets.back());
            for (auto it = m_edits.begin(); it != m_edits.end();)
                it = it.key() >= rows ? m_edits.erase(it) : std::next(it);
            break;
        case Storage::Int32:
            m_int32.resize(n);
            break;
        case Storage::Bool:
            m_bool.resize(n);
            break;
        case Storage::Int64:
            m_int64.resize(n);
            break;
        case Storage::Double:
            m_double.resize(n);
            break;
        case Storage::Blob:
            m_blob.resize(n);
            break;
        }
        // Clears the bits past the end so that rows added later start from a clean state.
        m_nullBits.resize(std::min(m_nullBits.size(), (n + 63) / 64));
        if (!m_nullBits.empty() && rows % 64 != 0)
            m_nullBits.back() &= (quint64(1) << (rows % 64)) - 1;
        m_size = rows;
        return;
    }
    // Growing appends null cells one at a time, each setting its null bit.
    while (m_size < rows)
        appendNull();
}

qsizetype Column::memoryBytes() const
{
    qsizetype bytes = static_cast<qsizetype>(sizeof(Column) + m_text.memoryBytes()) + bytesOf(m_offsets) +
                      bytesOf(m_int32) + bytesOf(m_bool) + bytesOf(m_int64) + bytesOf(m_double) + bytesOf(m_blob) +
                      bytesOf(m_nullBits);
    for (const QByteArray &blob : m_blob)
        bytes += blob.capacity();
    for (const QString &text : m_edits)
        bytes += 32 + text.capacity() * 2; // hash node and string data
    return bytes;
}

void Column::setNull(int row, bool null)
{
    // Row 130 lands in word 2, bit 2.
    const auto word = static_cast<std::size_t>(row) >> 6;
    const quint64 bit = quint64(1) << (row & 63);
    if (null) {
        if (word >= m_nullBits.size())
            m_nullBits.resize(word + 1, 0);
        m_nullBits[word] |= bit;
    } else if (word < m_nullBits.size()) {
        m_nullBits[word] &= ~bit;
    }
}

} // namespace dataset
