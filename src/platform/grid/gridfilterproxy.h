#pragma once

#include <QHash>
#include <QSet>
#include <QSortFilterProxyModel>
#include <vector>

namespace grid {

/// One value of a column's filter list: the raw value and the text the list shows.
struct FilterValue
{
    QVariant raw;
    QString text;
};

/// The one filter and sort proxy of a grid. Header filters keep, per column, the raw values
/// the user lets through; sorting orders by raw value (texts by the user's locale). Every
/// setter invalidates only when the filter really changed, so setting the same filter twice
/// costs nothing on a large list.
class GridFilterProxy final : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridFilterProxy)

public:
    explicit GridFilterProxy(QObject *parent = nullptr);
    ~GridFilterProxy() override;

    /// Lets through only rows whose raw value in `column` is one of `values` (an empty list
    /// lets nothing through).
    void setValueFilter(int column, const QVariantList &values);
    /// Removes the filter of one column.
    void clearValueFilter(int column);
    /// Removes every filter.
    void clearFilters();
    /// True when the column has a filter.
    bool hasValueFilter(int column) const { return m_filters.contains(column); }
    /// True when any column has a filter.
    bool hasFilters() const { return !m_filters.isEmpty(); }
    /// True when the filter of `column` lets `raw` through (always without a filter).
    bool accepts(int column, const QVariant &raw) const;

    /// The distinct values of a column over all source rows, in sort order, each with the
    /// text the user sees (the description of an icon). One pass over the raw values.
    QList<FilterValue> distinctValues(int column) const;

    /// The source row behind a proxy row.
    int sourceRow(int proxyRow) const { return mapToSource(index(proxyRow, 0)).row(); }

    void setSourceModel(QAbstractItemModel *source) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void refilter();
    void dropTextRanks();
    void buildTextRanks(int column) const;

    QHash<int, QSet<QString>> m_filters; // column → keys of the values let through
    // Sorting a text column compares collation ranks, computed once for all source rows when
    // a sort first needs them, instead of texts: comparing 100,000 texts pair by pair in the
    // user's locale would take seconds.
    mutable int m_rankedColumn = -1;     // the column m_textRank belongs to; -1: none tried
    mutable std::vector<int> m_textRank; // by source row; empty for a column that is not text
    QList<QMetaObject::Connection> m_sourceConnections;
};

} // namespace grid
