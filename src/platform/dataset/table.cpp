/*
 * Stores a table as a vector of Columns that all hold m_rowCount cells. Cell access checks the row
 * here, checks the column through vector::at, then hands the work to the Column. Decoders may give
 * every column one shared Arena and append cells directly. finishAppending then seals that arena
 * and takes the row count from the columns.
 */
#include "table.h"

#include <QLocale>
#include <algorithm>
#include <stdexcept>

namespace dataset {

Table::Table(const QList<FieldDef> &fields)
{
    m_columns.reserve(static_cast<std::size_t>(fields.size()));
    for (const FieldDef &def : fields)
        m_columns.emplace_back(def);
}

// m_arena is not copied, so a copy never seals the original's arena and never counts its pages.
Table::Table(const Table &other) : m_columns(other.m_columns), m_rowCount(other.m_rowCount) {}

Table &Table::operator=(const Table &other)
{
    if (this != &other) {
        *this = Table(other);
    }
    return *this;
}

void Table::useArena(std::shared_ptr<Arena> arena)
{
    // A null arena is ignored, and any arena set earlier stays.
    if (!arena)
        return;
    for (Column &c : m_columns)
        c.setArena(arena);
    m_arena = std::move(arena);
}

int Table::findColumn(const QString &name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].def().name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void Table::setRowCount(int rows)
{
    // The check comes before any resize, so a rejected count leaves every column at the same
    // length.
    if (rows < 0)
        throw std::out_of_range("negative row count");
    for (Column &c : m_columns)
        c.resize(rows);
    m_rowCount = rows;
}

QVariant Table::value(int row, int column) const
{
    checkRow(row);
    // Bad columns are caught by vector::at in col, which also throws std::out_of_range.
    return col(column).value(row);
}

void Table::setValue(int row, int column, const QVariant &value)
{
    checkRow(row);
    col(column).setValue(row, value);
}

bool Table::isNull(int row, int column) const
{
    checkRow(row);
    return col(column).isNull(row);
}

QString Table::displayText(int row, int column) const
{
    checkRow(row);
    return col(column).displayText(row, QLocale());
}

void Table::replaceColumn(int column, Column cells)
{
    Column &old = col(column);
    // The new column must match the rows, the field name, the type, and pass its own consistency
    // check, or nothing is replaced.
    if (cells.size() != m_rowCount || cells.def().name != old.def().name || cells.type() != old.type() ||
        !cells.consistent())
        throw std::invalid_argument("replacement column does not fit");
    // The old display format is carried onto the new cells before the move replaces them.
    cells.setDisplayFormat(old.displayFormat());
    old = std::move(cells);
}

int Table::findRow(int column, const QVariant &value, int from) const
{
    // A negative start is treated as 0.
    return col(column).find(value, std::max(from, 0));
}

qsizetype Table::memoryBytes() const
{
    qsizetype bytes = static_cast<qsizetype>(sizeof(Table));
    for (const Column &c : m_columns)
        bytes += c.memoryBytes();
    if (m_arena) // what the columns use is counted above; add the arena's rounding to whole pages
        bytes += m_arena->memoryBytes() - m_arena->usedBytes();
    return bytes;
}

void Table::finishAppending()
{
    // Sealed first: what the columns give back or grow later comes from the heap.
    if (m_arena)
        m_arena->seal();
    // The first column's length is the reference; a table without columns gets 0 rows.
    const int rows = m_columns.empty() ? 0 : m_columns.front().size();
    for (Column &c : m_columns) {
        if (c.size() != rows)
            throw std::logic_error("columns of different length");
        if (!c.consistent())
            throw std::logic_error("cells appended to the wrong storage");
        // squeeze runs only after the column's checks pass; a throw leaves m_rowCount unchanged.
        c.squeeze();
    }
    m_rowCount = rows;
}

void Table::checkRow(int row) const
{
    // Rows range from 0 to m_rowCount - 1; an empty table rejects every row.
    if (row < 0 || row >= m_rowCount)
        throw std::out_of_range("row out of range");
}

} // namespace dataset
