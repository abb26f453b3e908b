#pragma once

#include "arena.h"
#include "bytebuffer.h"
#include "fieldtype.h"

#include <QByteArray>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace dataset {

/// How a column keeps its cells in memory.
enum class Storage {
    Text,   ///< String, Memo: one UTF-8 buffer with n+1 offsets, edits in an overlay
    Int32,  ///< Integer
    Bool,   ///< Boolean, one byte per cell
    Int64,  ///< LargeInt
    Double, ///< Float, Currency, Bcd; Date, Time, DateTime as day counts (see daycount.h)
    Blob,   ///< Blob, one QByteArray per cell
};

/// The storage of a field type.
Storage storageOf(FieldType type);

/// The cells of one column, kept compact: a server answer of tens of megabytes must not turn
/// into hundreds of megabytes of QStrings and QVariants. Texts stay UTF-8 in one buffer and
/// become QStrings only when a cell is read; a null bitmap is allocated only once a null
/// appears.
///
/// Decoders fill a column by appending cells in row order (`append…`); the `Table` owning it
/// then takes the common length as its row count. Reads and writes address cells by row.
class Column
{
public:
    explicit Column(const FieldDef &def);

    const FieldDef &def() const { return m_def; }
    FieldType type() const { return m_def.type; }
    Storage storage() const { return m_storage; }
    /// The number of cells.
    int size() const { return m_size; }

    /// The display format of the column's numbers ("#,###,##0.00"); empty means plain.
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

    // ---- Appending (decoders). Each call adds one cell at the end; the call must match
    // ---- the storage, except appendNull which fits every storage.

    /// Takes the storage for cells from `arena` from now on; only while the column is empty.
    void setArena(const std::shared_ptr<Arena> &arena);
    /// Makes room for `rows` cells without reallocating while they are appended.
    void reserve(int rows);
    /// Appends a null cell.
    void appendNull();
    /// Appends a text cell given as UTF-8 (Text storage).
    void appendText(std::string_view utf8)
    {
        if (m_text.size() + utf8.size() > maxTextBytes)
            throw std::length_error("text column too large");
        m_text.append(utf8.data(), utf8.size());
        m_offsets.push_back(static_cast<quint32>(m_text.size()));
        ++m_size;
    }
    /// Appends an Integer cell.
    void appendInt32(qint32 value)
    {
        m_int32.push_back(value);
        ++m_size;
    }
    /// Appends a Boolean cell.
    void appendBool(bool value)
    {
        m_bool.push_back(value ? 1 : 0);
        ++m_size;
    }
    /// Appends a LargeInt cell.
    void appendInt64(qint64 value)
    {
        m_int64.push_back(value);
        ++m_size;
    }
    /// Appends a floating-point cell, or a date/time cell as a day count.
    void appendDouble(double value)
    {
        m_double.push_back(value);
        ++m_size;
    }
    /// Appends a Blob cell.
    void appendBlob(const QByteArray &bytes);
    /// Gives spare capacity back once appending is over; a decoder calls it as each column
    /// is complete, so that the next column's storage follows in the arena.
    void squeeze();
    /// True when every cell went to the column's own storage (an append of the wrong kind
    /// would leave the cell count and the storage apart).
    bool consistent() const;

    // ---- Reading

    /// True when the cell holds no value.
    bool isNull(int row) const
    {
        const auto word = static_cast<std::size_t>(row) >> 6;
        return word < m_nullBits.size() && (m_nullBits[word] >> (row & 63) & 1u);
    }
    /// The cell as a QVariant of the column's natural type (int, qlonglong, double, bool,
    /// QString, QDate, QTime, QDateTime, QByteArray); an invalid QVariant when null.
    QVariant value(int row) const;
    /// The text a grid shows: numbers with the display format (plain when none) and the
    /// locale's separators, dates in the locale's short format, "True"/"False", "(BLOB)";
    /// empty for null.
    QString displayText(int row, const QLocale &locale = QLocale()) const;

    /// An edited text cell, or null when the cell still holds its loaded text (Text storage).
    const QString *editedText(int row) const
    {
        if (m_edits.isEmpty())
            return nullptr;
        const auto it = m_edits.constFind(row);
        return it == m_edits.cend() ? nullptr : &*it;
    }
    /// The loaded UTF-8 of a text cell, not counting edits (Text storage).
    std::string_view utf8(int row) const
    {
        const auto r = static_cast<std::size_t>(row);
        return std::string_view(m_text.data() + m_offsets[r], m_offsets[r + 1] - m_offsets[r]);
    }
    /// The text of a cell, edits included (Text storage).
    QString text(int row) const;
    qint32 int32At(int row) const { return m_int32[static_cast<std::size_t>(row)]; }
    bool boolAt(int row) const { return m_bool[static_cast<std::size_t>(row)] != 0; }
    qint64 int64At(int row) const { return m_int64[static_cast<std::size_t>(row)]; }
    double doubleAt(int row) const { return m_double[static_cast<std::size_t>(row)]; }
    const QByteArray &blobAt(int row) const { return m_blob[static_cast<std::size_t>(row)]; }

    /// The first row at or after `from` whose non-null value equals `value`; -1 when none.
    int find(const QVariant &value, int from = 0) const;

    // ---- Changing

    /// Stores a value, converted to the column's kind; an invalid or null QVariant makes the
    /// cell null.
    void setValue(int row, const QVariant &value);
    /// Grows (with null cells) or shrinks the column to `rows` cells.
    void resize(int rows);

    /// Approximate heap bytes the column keeps.
    qsizetype memoryBytes() const;

private:
    // Offsets are 32-bit to keep them small; one column's text cannot reach 4 GiB.
    static constexpr std::size_t maxTextBytes = 0xFFFF'FFFFu;

    void setNull(int row, bool null);
    void setText(int row, const QString &text);

    FieldDef m_def;
    Storage m_storage;
    QString m_displayFormat;
    int m_size = 0;

    ByteBuffer m_text; // the text of all cells, in row order

    CellVector<quint32> m_offsets{0};
    QHash<int, QString> m_edits;
    CellVector<qint32> m_int32;
    CellVector<quint8> m_bool;
    CellVector<qint64> m_int64;
    CellVector<double> m_double;
    CellVector<QByteArray> m_blob;
    CellVector<quint64> m_nullBits; // bit r set: row r is null; empty while no row is null
};

} // namespace dataset
