#pragma once

#include "gridcolumn.h"
#include "gridroles.h"
#include "summaries.h"

#include <QAbstractTableModel>
#include <QHash>
#include <vector>

namespace grid {

class GridColumnsModel;
class GridFilterProxy;

/// Groups the filtered, sorted rows of a grid by one field, as a flat list the same table
/// view shows: per group a header row ("Caption : value", expandable), its data rows while
/// expanded, and a footer row with the group summaries (always shown, also when collapsed).
/// Groups follow the order of their values; rows keep the proxy's order inside a group.
///
/// Changes of the rows below rebuild the groups with a model reset: grouped grids are
/// reports of a few thousand rows. Expanding and collapsing one group insert and remove rows.
class GroupingModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupingModel)

public:
    GroupingModel(GridFilterProxy *proxy, GridColumnsModel *columns, QObject *parent = nullptr);
    ~GroupingModel() override;

    /// Groups by that field; empty ungroups (no rows then: the grid shows the proxy itself).
    void setGroupField(const QString &fieldName);
    QString groupField() const { return m_groupField; }
    /// The summaries of every group footer; none: no footer rows.
    void setGroupSummaries(const QList<GridSummary> &summaries);

    int groupCount() const { return static_cast<int>(m_groups.size()); }
    /// The header text of a group ("SATICIADI : AHMET").
    QString groupCaption(int group) const { return m_groups.at(group).caption; }
    /// The raw value the group's rows share.
    QVariant groupValue(int group) const { return m_groups.at(group).value; }
    /// The proxy rows of a group, in order.
    const std::vector<int> &groupRows(int group) const { return m_groups.at(group).proxyRows; }
    /// The group summaries, one per summary of `setGroupSummaries`.
    QList<SummaryValue> groupSummaries(int group) const { return m_groups.at(group).summaries; }
    const QList<GridSummary> &summaryDefinitions() const { return m_summaries; }

    bool isExpanded(int group) const { return m_groups.at(group).expanded; }
    void setExpanded(int group, bool expanded);
    void expandAll() { setAllExpanded(true); }
    /// Collapses every group (groups have one level, so this is the whole tree).
    void collapseAll() { setAllExpanded(false); }

    RowKind rowKind(int row) const { return m_rows.at(static_cast<std::size_t>(row)).kind; }
    /// The group a row belongs to.
    int groupOfRow(int row) const { return m_rows.at(static_cast<std::size_t>(row)).group; }
    /// The proxy row of a data row; -1 for group rows.
    int proxyRow(int row) const { return m_rows.at(static_cast<std::size_t>(row)).proxyRow; }
    /// The row of a group's header.
    int headerRow(int group) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Group
    {
        QVariant value;
        QString key;
        QString caption;
        std::vector<int> proxyRows;
        QList<SummaryValue> summaries;
        bool expanded = true;
    };
    struct Entry
    {
        RowKind kind;
        int group;
        int proxyRow;
    };

    void beginSourceChange();
    void endSourceChange();
    void sourceDataChanged();
    void rebuildGroups();
    std::vector<Group> computeGroups() const;
    std::vector<Entry> rowsOf(const std::vector<Group> &groups) const;
    void setAllExpanded(bool expanded);

    GridFilterProxy *m_proxy;
    GridColumnsModel *m_columns;
    QString m_groupField;
    QList<GridSummary> m_summaries;
    QList<int> m_summaryColumn; // grid column each summary stands under
    std::vector<Group> m_groups;
    std::vector<Entry> m_rows;
    QHash<QString, bool> m_expanded; // by group key, kept across rebuilds
    bool m_resetting = false;
};

} // namespace grid
