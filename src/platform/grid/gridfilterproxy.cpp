/*
 * Filters and sorts a grid's rows by raw value. Each column's filter is a set of the keys valueKey
 * gives, and a row passes only when its key in every filtered column is in that column's set.
 * Sorting a text column compares ranks built once over all source rows; other columns use rawLess.
 * setSourceModel hooks the source's change signals so that stale ranks are dropped before the base
 * class re-sorts.
 */
#include "gridfilterproxy.h"

#include "gridroles.h"
#include "valuekey.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <numeric>

namespace grid {

GridFilterProxy::GridFilterProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(RawValueRole);
}

GridFilterProxy::~GridFilterProxy() = default;

// Values are turned into keys first, so an equal set of values given twice changes nothing and
// invalidates nothing.
void GridFilterProxy::setValueFilter(int column, const QVariantList &values)
{
    QSet<QString> keys;
    keys.reserve(values.size());
    for (const QVariant &value : values)
        keys.insert(valueKey(value));
    const auto it = m_filters.constFind(column);
    if (it != m_filters.cend() && *it == keys)
        return;
    m_filters.insert(column, keys);
    refilter();
}

void GridFilterProxy::clearValueFilter(int column)
{
    // remove() returns how many entries it dropped, so the rows are refiltered only when the
    // column really had a filter.
    if (m_filters.remove(column) > 0)
        refilter();
}

void GridFilterProxy::clearFilters()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    refilter();
}

void GridFilterProxy::refilter()
{
    // Not invalidateFilter(): it reports every run of rows that went or came back on its own,
    // and views pay for each report; a filter over 100,000 mixed rows takes seconds that way.
    // One layout change rebuilds the rows at once and keeps the focused row when it stays.
    invalidate();
}

bool GridFilterProxy::accepts(int column, const QVariant &raw) const
{
    const auto it = m_filters.constFind(column);
    return it == m_filters.cend() || it->contains(valueKey(raw));
}

// Walks every source row, not only the rows that pass the filter. The first row with a given key
// supplies the display text; later rows with the same key are skipped even if their text differs.
QList<FilterValue> GridFilterProxy::distinctValues(int column) const
{
    QList<FilterValue> values;
    const QAbstractItemModel *source = sourceModel();
    if (!source || column < 0 || column >= source->columnCount())
        return values;
    QSet<QString> seen;
    const int rows = source->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex cell = source->index(row, column);
        const QVariant raw = cell.data(RawValueRole);
        const QString key = valueKey(raw);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        values.append({raw, cell.data(Qt::DisplayRole).toString()});
    }
    std::sort(values.begin(), values.end(),
              [](const FilterValue &a, const FilterValue &b) { return rawLess(a.raw, b.raw); });
    return values;
}

void GridFilterProxy::setSourceModel(QAbstractItemModel *source)
{
    // The old source's connections must go first, or its later changes would still drop this
    // proxy's ranks.
    for (const auto &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    dropTextRanks();
    // Connected before the base class connects its own handlers, so stale ranks are gone
    // before it re-sorts changed rows.
    if (source) {
        m_sourceConnections = {
            connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &GridFilterProxy::dropTextRanks),
            connect(source, &QAbstractItemModel::dataChanged, this, &GridFilterProxy::dropTextRanks),
            connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, &GridFilterProxy::dropTextRanks),
            connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &GridFilterProxy::dropTextRanks),
            connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &GridFilterProxy::dropTextRanks),
        };
    }
    QSortFilterProxyModel::setSourceModel(source);
}

bool GridFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // With no filter, the raw values are never read.
    if (m_filters.isEmpty())
        return true;
    const QAbstractItemModel *source = sourceModel();
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        const QVariant raw = source->index(sourceRow, it.key(), sourceParent).data(RawValueRole);
        if (!it->contains(valueKey(raw)))
            return false;
    }
    return true;
}

bool GridFilterProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Ranks are rebuilt only when the sorted column changes. buildTextRanks stores the column even
    // when it leaves the ranks empty, so a column that is not text is not checked again on each
    // comparison.
    if (left.column() != m_rankedColumn)
        buildTextRanks(left.column());
    if (!m_textRank.empty()) {
        const auto l = static_cast<std::size_t>(left.row());
        const auto r = static_cast<std::size_t>(right.row());
        // A row beyond the ranks falls back to rawLess.
        if (l < m_textRank.size() && r < m_textRank.size())
            return m_textRank[l] < m_textRank[r];
    }
    return rawLess(left.data(RawValueRole), right.data(RawValueRole));
}

void GridFilterProxy::dropTextRanks()
{
    m_rankedColumn = -1;
    m_textRank.clear();
}

void GridFilterProxy::buildTextRanks(int column) const
{
    // The column is stored before any early return, so a failed build counts as tried.
    m_rankedColumn = column;
    m_textRank.clear();
    const QAbstractItemModel *source = sourceModel();
    if (!source || column >= source->columnCount())
        return;
    const int rows = source->rowCount();
    QVariant first;
    // The column's type is taken from its first valid raw value. A column whose values are all
    // invalid is treated as not text.
    for (int row = 0; row < rows && !first.isValid(); ++row)
        first = source->index(row, column).data(RawValueRole);
    if (first.typeId() != QMetaType::QString)
        return;
    // Null texts sort first, like in rawLess; all others by their collation keys.
    std::vector<QCollatorSortKey> keys;
    std::vector<bool> isNull(static_cast<std::size_t>(rows));
    keys.reserve(static_cast<std::size_t>(rows));
    const QCollator &collator = textCollator();
    for (int row = 0; row < rows; ++row) {
        const QVariant raw = source->index(row, column).data(RawValueRole);
        isNull[static_cast<std::size_t>(row)] = !raw.isValid();
        keys.push_back(collator.sortKey(raw.toString()));
    }
    std::vector<int> order(static_cast<std::size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps equal texts in source-row order. A null row comes before any text, and two
    // nulls compare equal.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
        if (isNull[ua] || isNull[ub])
            return isNull[ua] && !isNull[ub];
        return keys[ua].compare(keys[ub]) < 0;
    });
    // Equal neighbours in the sorted order share a rank, so a tie stays a tie. For source rows
    // "b", null, "a", "b", the order is row 1, row 2, row 0, row 3, and the ranks are row 1: 0,
    // row 2: 1, rows 0 and 3: 2.
    m_textRank.assign(static_cast<std::size_t>(rows), 0);
    int rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0) {
            const auto prev = static_cast<std::size_t>(order[i - 1]), cur = static_cast<std::size_t>(order[i]);
            const bool same = isNull[prev] == isNull[cur] && (isNull[cur] || keys[prev].compare(keys[cur]) == 0);
            if (!same)
                ++rank;
        }
        m_textRank[static_cast<std::size_t>(order[i])] = rank;
    }
}

} // namespace grid
