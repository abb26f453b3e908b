#pragma once

#include "gridcolumn.h"

#include <QList>
#include <QVariant>

namespace grid {

class GridColumnsModel;

/// The value of one summary and the text shown for it.
struct SummaryValue
{
    QVariant value; ///< a row count (qlonglong) or a sum (double)
    QString text;   ///< sums in the summed field's display format
};

/// Computes a list of summaries over a set of data set rows in one pass: `add` each row,
/// then read `results`. Sums read raw values (never display texts) and skip nulls; a count
/// counts rows.
class SummaryCalculator
{
public:
    SummaryCalculator(const GridColumnsModel &model, const QList<GridSummary> &summaries);

    void add(int sourceRow);
    /// One value per summary, in the order given.
    QList<SummaryValue> results() const;

private:
    struct Item
    {
        GridSummary::Kind kind;
        int field;      // data set column summed; -1 none
        QString format; // display format of that field
        double sum = 0;
    };
    const GridColumnsModel &m_model;
    QList<Item> m_items;
    qlonglong m_count = 0;
};

/// The text of a summary value: a count as a whole number, a sum with the display format
/// (plain when there is none).
QString summaryText(GridSummary::Kind kind, const QVariant &value, const QString &displayFormat);

} // namespace grid
