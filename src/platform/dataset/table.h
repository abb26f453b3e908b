#pragma once

#include "column.h"
#include "fieldtype.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace dataset {

/// A table stored column by column (see `Column` for how each kind is kept). Decoders fill
/// it column by column through `column(i).append…` and then call `finishAppending()`; a data
/// set takes it over whole (`ClientDataSet::LoadTable`) without copying. Movable and copyable.
class Table
{
public:
    Table() = default;
    explicit Table(const QList<FieldDef> &fields);
    /// A copy lives on the heap, whatever the original's storage.
    Table(const Table &other);
    Table &operator=(const Table &other);
    Table(Table &&) noexcept = default;
    Table &operator=(Table &&) noexcept = default;
    ~Table() = default;

    int columnCount() const { return static_cast<int>(m_columns.size()); }
    int rowCount() const { return m_rowCount; }
    const FieldDef &field(int column) const { return col(column).def(); }
    /// The column of that name, compared without regard to case; -1 when there is none.
    int findColumn(const QString &name) const;

    /// Grows or shrinks every column to `rows` rows; new rows are null.
    void setRowCount(int rows);
    /// Appends one row with every value null.
    void appendRow() { setRowCount(m_rowCount + 1); }

    /// The value of a cell in its natural type (see `Column::value`); invalid when null.
    /// Throws std::out_of_range for a row or column that does not exist.
    QVariant value(int row, int column) const;
    /// Stores a value converted to the column's kind; an invalid QVariant stores null.
    void setValue(int row, int column, const QVariant &value);
    /// True when the cell holds no value.
    bool isNull(int row, int column) const;
    /// The text a grid shows for the cell, in the user's locale (see `Column::displayText`).
    QString displayText(int row, int column) const;

    QString displayFormat(int column) const { return col(column).displayFormat(); }
    void setDisplayFormat(int column, const QString &format) { col(column).setDisplayFormat(format); }

    /// The first row at or after `from` whose value in `column` equals `value`; -1 when none.
    int findRow(int column, const QVariant &value, int from = 0) const;
    /// Replaces every cell of a column at once with `cells`, filled for the same field and as
    /// many rows (a pass that rewrites a whole text column, which cell by cell would land every
    /// text in the edit overlay). The display format stays.
    void replaceColumn(int column, Column cells);

    /// Approximate heap bytes the table keeps, for measurements.
    qsizetype memoryBytes() const;

    /// One column's storage, for decoders and encoders.
    Column &column(int column) { return col(column); }
    const Column &column(int column) const { return col(column); }
    /// Lets a decoder keep a large table's cells in an arena (see `Arena`); only before any
    /// cell is appended. Null keeps the heap.
    void useArena(std::shared_ptr<Arena> arena);
    /// Ends a decoder's appending: every column must hold the same number of cells, which
    /// becomes the row count; spare capacity is given back. Throws std::logic_error when the
    /// columns differ in length or a cell was appended in the wrong kind.
    void finishAppending();

private:
    Column &col(int c) { return m_columns.at(static_cast<std::size_t>(c)); }
    const Column &col(int c) const { return m_columns.at(static_cast<std::size_t>(c)); }
    void checkRow(int row) const;

    std::vector<Column> m_columns;
    int m_rowCount = 0;
    std::shared_ptr<Arena> m_arena; // sealed by finishAppending; counted by memoryBytes
};

} // namespace dataset
