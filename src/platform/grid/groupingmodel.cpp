/*
 * Builds a flat, grouped row list over a GridFilterProxy. computeGroups buckets proxy rows by the
 * valueKey of the group field, sorts the groups by raw value and runs a SummaryCalculator per
 * group. rowsOf then flattens the groups into entries: a header, the data rows while expanded, and
 * a footer when summaries exist. data sends data entries to the proxy and answers header and
 * footer cells itself. Structural proxy signals become one model reset, dataChanged avoids a reset
 * when the row shape holds, and expansion is remembered per group key across rebuilds.
 */
#include "groupingmodel.h"

#include "gridcolumnsmodel.h"
#include "gridfilterproxy.h"
#include "valuekey.h"

#include <algorithm>

namespace grid {

GroupingModel::GroupingModel(GridFilterProxy *proxy, GridColumnsModel *columns, QObject *parent)
    : QAbstractTableModel(parent), m_proxy(proxy), m_columns(columns)
{
    using M = QAbstractItemModel;
    // Each about-to signal opens a reset and its after signal closes it with a rebuild, so views
    // never read old rows against the changed proxy.
    connect(proxy, &M::modelAboutToBeReset, this, &GroupingModel::beginSourceChange);
    connect(proxy, &M::modelReset, this, &GroupingModel::endSourceChange);
    connect(proxy, &M::layoutAboutToBeChanged, this, &GroupingModel::beginSourceChange);
    connect(proxy, &M::layoutChanged, this, &GroupingModel::endSourceChange);
    connect(proxy, &M::rowsAboutToBeInserted, this, &GroupingModel::beginSourceChange);
    connect(proxy, &M::rowsInserted, this, &GroupingModel::endSourceChange);
    connect(proxy, &M::rowsAboutToBeRemoved, this, &GroupingModel::beginSourceChange);
    connect(proxy, &M::rowsRemoved, this, &GroupingModel::endSourceChange);
    connect(proxy, &M::rowsAboutToBeMoved, this, &GroupingModel::beginSourceChange);
    connect(proxy, &M::rowsMoved, this, &GroupingModel::endSourceChange);
    connect(proxy, &M::columnsAboutToBeInserted, this, &GroupingModel::beginSourceChange);
    connect(proxy, &M::columnsInserted, this, &GroupingModel::endSourceChange);
    connect(proxy, &M::columnsAboutToBeRemoved, this, &GroupingModel::beginSourceChange);
    connect(proxy, &M::columnsRemoved, this, &GroupingModel::endSourceChange);
    connect(proxy, &M::dataChanged, this, &GroupingModel::sourceDataChanged);
    // Forwarded directly, since headerData reads the proxy.
    connect(proxy, &M::headerDataChanged, this, &M::headerDataChanged);
}

GroupingModel::~GroupingModel() = default;

void GroupingModel::setGroupField(const QString &fieldName)
{
    if (fieldName == m_groupField)
        return;
    beginResetModel();
    m_groupField = fieldName;
    // Keys of another field mean nothing here, so the remembered expansion is dropped.
    m_expanded.clear();
    rebuildGroups();
    endResetModel();
}

void GroupingModel::setGroupSummaries(const QList<GridSummary> &summaries)
{
    // There is no equality check: setting the same summaries again still resets and recomputes.
    beginResetModel();
    m_summaries = summaries;
    rebuildGroups();
    endResetModel();
}

void GroupingModel::setExpanded(int group, bool expanded)
{
    // Out-of-range groups and no-op calls return before any signal, so begin and end calls stay
    // paired.
    if (group < 0 || group >= groupCount() || m_groups.at(group).expanded == expanded)
        return;
    Group &g = m_groups[static_cast<std::size_t>(group)];
    m_expanded.insert(g.key, expanded);
    // A group's data rows follow its header. A header at row 4 with 3 rows inserts or removes rows
    // 5 to 7. The range is read from the current rows, and a group always has at least one row.
    const int first = headerRow(group) + 1;
    const int last = first + static_cast<int>(g.proxyRows.size()) - 1;
    if (expanded)
        beginInsertRows(QModelIndex(), first, last);
    else
        beginRemoveRows(QModelIndex(), first, last);
    // The state flips between begin and end, so the view sees the old rows at begin and the new
    // ones at end.
    g.expanded = expanded;
    m_rows = rowsOf(m_groups);
    if (expanded)
        endInsertRows();
    else
        endRemoveRows();
}

void GroupingModel::setAllExpanded(bool expanded)
{
    // Any number of groups may change, so one reset replaces per-group inserts.
    beginResetModel();
    for (Group &g : m_groups) {
        g.expanded = expanded;
        m_expanded.insert(g.key, expanded);
    }
    m_rows = rowsOf(m_groups);
    endResetModel();
}

int GroupingModel::headerRow(int group) const
{
    // A linear scan, because header positions shift as groups above them open and close.
    const auto it = std::find_if(m_rows.cbegin(), m_rows.cend(), [group](const Entry &e) {
        return e.group == group && e.kind == RowKind::GroupHeader;
    });
    return it == m_rows.cend() ? -1 : static_cast<int>(it - m_rows.cbegin());
}

int GroupingModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int GroupingModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_proxy->columnCount();
}

QVariant GroupingModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const Entry &entry = m_rows.at(static_cast<std::size_t>(index.row()));
    // Every role of a data row, the grid roles included, is answered by the proxy cell.
    if (entry.kind == RowKind::Data)
        return m_proxy->index(entry.proxyRow, index.column()).data(role);
    const Group &group = m_groups.at(static_cast<std::size_t>(entry.group));
    switch (role) {
    case RowKindRole:
        return QVariant::fromValue(entry.kind);
    case SourceRowRole:
        return -1;
    case GroupExpandedRole:
        return entry.kind == RowKind::GroupHeader && group.expanded;
    default:
        break;
    }
    // Every column of a header row answers the same caption.
    if (entry.kind == RowKind::GroupHeader)
        return role == Qt::DisplayRole ? QVariant(group.caption) : QVariant();
    // A footer cell shows the summaries standing under its column.
    QStringList texts;
    // Several summaries can stand under one column. Their texts are joined by spaces, and the raw
    // value is the first one's: a count of 12 followed by a sum gives raw 12.
    QVariant raw;
    for (int s = 0; s < m_summaryColumn.size(); ++s) {
        if (m_summaryColumn.at(s) != index.column())
            continue;
        texts.append(group.summaries.at(s).text);
        if (!raw.isValid())
            raw = group.summaries.at(s).value;
    }
    switch (role) {
    case Qt::DisplayRole:
        return texts.join(u' ');
    case RawValueRole:
        return raw;
    case Qt::TextAlignmentRole:
        // Aligned like the column's values (every group has at least one row).
        return m_proxy->index(group.proxyRows.front(), index.column()).data(Qt::TextAlignmentRole);
    default:
        return QVariant();
    }
}

QVariant GroupingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return orientation == Qt::Horizontal ? m_proxy->headerData(section, orientation, role) : QVariant();
}

Qt::ItemFlags GroupingModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A footer row cannot take the focus; a group header can, so the keyboard can open it.
    if (m_rows.at(static_cast<std::size_t>(index.row())).kind == RowKind::GroupFooter)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void GroupingModel::beginSourceChange()
{
    // A second about-to signal before its end would otherwise open a nested reset.
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void GroupingModel::endSourceChange()
{
    // An end with no open reset is ignored, keeping begin and end calls of the view paired.
    if (!m_resetting)
        return;
    rebuildGroups();
    m_resetting = false;
    endResetModel();
}

void GroupingModel::sourceDataChanged()
{
    // The rebuild at the end of the open reset covers this change.
    if (m_resetting)
        return;
    // A changed value may move a row to another group or change the sums.
    std::vector<Group> groups = computeGroups();
    std::vector<Entry> rows = rowsOf(groups);
    // The same shape means equal length and the same kind, group and proxy row in each entry. Then
    // only captions, values and sums can differ, and one dataChanged over the whole table is
    // enough.
    const bool sameShape =
        std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(), m_rows.cend(), [](const Entry &a, const Entry &b) {
            return a.kind == b.kind && a.group == b.group && a.proxyRow == b.proxyRow;
        });
    if (sameShape) {
        // Only texts and sums changed: the view keeps its focus.
        m_groups = std::move(groups);
        // An empty model has no index(0, 0) to report.
        if (!m_rows.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    m_groups = std::move(groups);
    m_rows = std::move(rows);
    endResetModel();
}

void GroupingModel::rebuildGroups()
{
    // Summary columns are resolved again on each rebuild, which also runs after proxy column
    // changes.
    m_summaryColumn.clear();
    for (const GridSummary &summary : std::as_const(m_summaries))
        m_summaryColumn.append(m_columns->columnOf(summary.columnId));
    m_groups = computeGroups();
    m_rows = rowsOf(m_groups);
}

std::vector<GroupingModel::Group> GroupingModel::computeGroups() const
{
    std::vector<Group> groups;
    // With no group field there are no groups, and so no rows.
    if (m_groupField.isEmpty())
        return groups;
    const int field = m_columns->fieldIndex(m_groupField);
    // The caption and value texts come from the grid column showing the field, if any.
    int shownColumn = -1;
    // The match ignores case, and the first matching grid column wins.
    for (int c = 0; c < m_columns->columnCount(); ++c) {
        if (m_columns->column(c).field.compare(m_groupField, Qt::CaseInsensitive) == 0) {
            shownColumn = c;
            break;
        }
    }
    QString label = shownColumn >= 0 ? m_columns->column(shownColumn).headerText() : QString();
    if (label.isEmpty())
        label = m_groupField;

    // Rows are bucketed in one pass, and a group's caption text comes from its first row. A null
    // and an empty text share the empty key, and an int 5 and a double 5.0 both key as "5", so
    // each pair forms one group.
    QHash<QString, std::size_t> byKey;
    const int rows = m_proxy->rowCount();
    for (int row = 0; row < rows; ++row) {
        const int sourceRow = m_proxy->sourceRow(row);
        const QVariant value = m_columns->fieldValue(sourceRow, field);
        const QString key = valueKey(value);
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            const QString text = shownColumn >= 0
                                     ? m_columns->index(sourceRow, shownColumn).data(Qt::DisplayRole).toString()
                                     : m_columns->fieldText(sourceRow, field);
            Group group;
            group.value = value;
            group.key = key;
            group.caption = label + QStringLiteral(" : ") + text;
            // Keys never seen before start expanded.
            group.expanded = m_expanded.value(key, true);
            groups.push_back(std::move(group));
            it = byKey.insert(key, groups.size() - 1);
        }
        groups[*it].proxyRows.push_back(row);
    }
    // Nulls sort first. The stable sort keeps groups that rawLess ranks equal in order of first
    // appearance.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group &a, const Group &b) { return rawLess(a.value, b.value); });
    for (Group &group : groups) {
        // Each group gets a fresh calculator. It reads data set rows, so each proxy row is mapped
        // back first.
        SummaryCalculator calculator(*m_columns, m_summaries);
        for (int row : group.proxyRows)
            calculator.add(m_proxy->sourceRow(row));
        group.summaries = calculator.results();
    }
    return groups;
}

std::vector<GroupingModel::Entry> GroupingModel::rowsOf(const std::vector<Group> &groups) const
{
    std::vector<Entry> rows;
    // Footers are added for every group, collapsed or not, whenever summaries exist.
    const bool footers = !m_summaries.isEmpty();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const int group = static_cast<int>(g);
        // Header and footer entries carry proxy row -1.
        rows.push_back({RowKind::GroupHeader, group, -1});
        if (groups[g].expanded) {
            for (int row : groups[g].proxyRows)
                rows.push_back({RowKind::Data, group, row});
        }
        if (footers)
            rows.push_back({RowKind::GroupFooter, group, -1});
    }
    return rows;
}

} // namespace grid
