#pragma once

#include "fieldtype.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <variant>
#include <vector>

namespace dataset {

/// The definition of one column: its name, kind and, for texts, the declared size.
struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
};

/// A table stored column by column: each column one typed vector plus a null mark per row.
/// Decoders fill it column by column through `cells<T>()`; a data set takes it over whole
/// (`ClientDataSet::LoadTable`) without copying. Movable and copyable.
///
/// Storage per kind: String/Memo QString; Integer/LargeInt/Boolean qint64; Float/Currency/Bcd
/// double; Date/Time/DateTime QDateTime (a time alone on 1899-12-30); Blob QByteArray.
class Table
{
public:
    Table() = default;
    explicit Table(const QList<FieldDef> &fields);

    int columnCount() const { return static_cast<int>(m_columns.size()); }
    int rowCount() const { return m_rowCount; }
    const FieldDef &field(int column) const { return col(column).def; }
    /// The column of that name, compared without regard to case; -1 when there is none.
    int findColumn(const QString &name) const;

    /// Grows or shrinks every column to `rows` rows; new rows are null.
    void setRowCount(int rows);
    /// Appends one row with every value null.
    void appendRow() { setRowCount(m_rowCount + 1); }

    QVariant value(int row, int column) const;
    void setValue(int row, int column, const QVariant &value);
    bool isNull(int row, int column) const { return col(column).nulls[static_cast<std::size_t>(row)]; }

    QString displayFormat(int column) const { return col(column).displayFormat; }
    void setDisplayFormat(int column, const QString &format) { col(column).displayFormat = format; }

    /// Direct access to a column's typed cells for decoders; T must match the column's storage.
    template <typename T> std::vector<T> &cells(int column) { return std::get<std::vector<T>>(col(column).cells); }
    template <typename T> const std::vector<T> &cells(int column) const
    {
        return std::get<std::vector<T>>(col(column).cells);
    }
    std::vector<bool> &nulls(int column) { return col(column).nulls; }

private:
    using Cells = std::variant<std::vector<QString>, std::vector<qint64>, std::vector<double>, std::vector<QDateTime>,
                               std::vector<QByteArray>>;
    struct Column
    {
        FieldDef def;
        QString displayFormat;
        Cells cells;
        std::vector<bool> nulls;
    };
    Column &col(int c) { return m_columns.at(static_cast<std::size_t>(c)); }
    const Column &col(int c) const { return m_columns.at(static_cast<std::size_t>(c)); }

    std::vector<Column> m_columns;
    int m_rowCount = 0;
};

} // namespace dataset
