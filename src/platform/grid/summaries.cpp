/*
 * Accumulates summaries over data set rows. The constructor resolves each summary to a data set
 * field and its display format, add counts the row and adds its non-null raw values into each sum,
 * and results pairs each value with its text.
 */
#include "summaries.h"

#include "gridcolumnsmodel.h"
#include "platform/dataset/numberformat.h"

namespace grid {

SummaryCalculator::SummaryCalculator(const GridColumnsModel &model, const QList<GridSummary> &summaries)
    : m_model(model)
{
    m_items.reserve(summaries.size());
    for (const GridSummary &summary : summaries) {
        // An explicit field name wins; otherwise the field behind the summary's grid column is
        // used. With neither, the field stays -1 and the sum stays 0.
        int field = -1;
        if (!summary.field.isEmpty())
            field = model.fieldIndex(summary.field);
        else if (const int column = model.columnOf(summary.columnId); column >= 0)
            field = model.fieldIndex(column);
        m_items.append({summary.kind, field, model.fieldFormat(field)});
    }
}

void SummaryCalculator::add(int sourceRow)
{
    // One row count serves every Count summary and counts rows whether their values are null or
    // not.
    ++m_count;
    for (Item &item : m_items) {
        if (item.kind != GridSummary::Sum || item.field < 0)
            continue;
        const QVariant raw = m_model.fieldValue(sourceRow, item.field);
        if (raw.isValid())
            item.sum += raw.toDouble();
    }
}

QList<SummaryValue> SummaryCalculator::results() const
{
    QList<SummaryValue> out;
    out.reserve(m_items.size());
    for (const Item &item : m_items) {
        // Rows with values 2, null and 4.5 give a count of 3 and a sum of 6.5.
        const QVariant value = item.kind == GridSummary::Count ? QVariant(m_count) : QVariant(item.sum);
        out.append({value, summaryText(item.kind, value, item.format)});
    }
    return out;
}

QString summaryText(GridSummary::Kind kind, const QVariant &value, const QString &displayFormat)
{
    if (kind == GridSummary::Count)
        return QString::number(value.toLongLong());
    return dataset::formatFloat(displayFormat, value.toDouble());
}

} // namespace grid
