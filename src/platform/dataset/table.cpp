#include "table.h"

namespace dataset {
namespace {

using Cells = std::variant<std::vector<QString>, std::vector<qint64>, std::vector<double>, std::vector<QDateTime>,
                           std::vector<QByteArray>>;

Cells cellsFor(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return std::vector<QString>();
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        return std::vector<qint64>();
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return std::vector<double>();
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return std::vector<QDateTime>();
    case FieldType::Blob:
        return std::vector<QByteArray>();
    }
    return std::vector<QString>();
}

} // namespace

Table::Table(const QList<FieldDef> &fields)
{
    m_columns.reserve(static_cast<std::size_t>(fields.size()));
    for (const FieldDef &def : fields)
        m_columns.push_back(Column{def, QString(), cellsFor(def.type), {}});
}

int Table::findColumn(const QString &name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].def.name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void Table::setRowCount(int rows)
{
    const auto n = static_cast<std::size_t>(rows);
    for (Column &c : m_columns) {
        std::visit([n](auto &v) { v.resize(n); }, c.cells);
        c.nulls.resize(n, true);
    }
    m_rowCount = rows;
}

QVariant Table::value(int row, int column) const
{
    const Column &c = col(column);
    const auto r = static_cast<std::size_t>(row);
    if (c.nulls.at(r))
        return QVariant();
    const FieldType type = c.def.type;
    return std::visit(
        [&](const auto &v) -> QVariant {
            using T = typename std::decay_t<decltype(v)>::value_type;
            if constexpr (std::is_same_v<T, qint64>) {
                if (type == FieldType::Boolean)
                    return v[r] != 0;
                if (type == FieldType::Integer)
                    return static_cast<int>(v[r]);
            } else if constexpr (std::is_same_v<T, QDateTime>) {
                if (type == FieldType::Date)
                    return v[r].date();
                if (type == FieldType::Time)
                    return v[r].time();
            }
            return QVariant::fromValue(v[r]);
        },
        c.cells);
}

void Table::setValue(int row, int column, const QVariant &value)
{
    Column &c = col(column);
    const auto r = static_cast<std::size_t>(row);
    const bool null = !value.isValid() || value.isNull();
    c.nulls.at(r) = null;
    if (null)
        return;
    std::visit(
        [&](auto &v) {
            using T = typename std::decay_t<decltype(v)>::value_type;
            if constexpr (std::is_same_v<T, QString>)
                v[r] = value.toString();
            else if constexpr (std::is_same_v<T, qint64>)
                v[r] = value.typeId() == QMetaType::Bool ? qint64(value.toBool()) : value.toLongLong();
            else if constexpr (std::is_same_v<T, double>)
                v[r] = value.toDouble();
            else if constexpr (std::is_same_v<T, QDateTime>)
                v[r] = value.typeId() == QMetaType::QTime ? QDateTime(QDate(1899, 12, 30), value.toTime())
                                                          : value.toDateTime();
            else
                v[r] = value.toByteArray();
        },
        c.cells);
}

} // namespace dataset
