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

int Table::findColumn(const QString &name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].def().name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void Table::setRowCount(int rows)
{
    if (rows < 0)
        throw std::out_of_range("negative row count");
    for (Column &c : m_columns)
        c.resize(rows);
    m_rowCount = rows;
}

QVariant Table::value(int row, int column) const
{
    checkRow(row);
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

int Table::findRow(int column, const QVariant &value, int from) const
{
    return col(column).find(value, std::max(from, 0));
}

qsizetype Table::memoryBytes() const
{
    qsizetype bytes = static_cast<qsizetype>(sizeof(Table));
    for (const Column &c : m_columns)
        bytes += c.memoryBytes();
    return bytes;
}

void Table::finishAppending()
{
    const int rows = m_columns.empty() ? 0 : m_columns.front().size();
    for (Column &c : m_columns) {
        if (c.size() != rows)
            throw std::logic_error("columns of different length");
        if (!c.consistent())
            throw std::logic_error("cells appended to the wrong storage");
        c.squeeze();
    }
    m_rowCount = rows;
}

void Table::checkRow(int row) const
{
    if (row < 0 || row >= m_rowCount)
        throw std::out_of_range("row out of range");
}

} // namespace dataset
