/*
 * Turns a data set model into the grid's table: rows are the data set's records, and columns are
 * the configured grid columns. Each cell is read straight from the data set through a per-column
 * map of field indexes. That map is rebuilt on every column change and every source reset, because
 * field positions depend on the data set's current fields. A reset of the source becomes a reset
 * here, and a changed range of cells becomes a change of whole rows. The field helpers let
 * painters and summaries read any field by data set row.
 */
#include "gridcolumnsmodel.h"

#include "gridroles.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasetmodel.h"

namespace grid {

GridColumnsModel::GridColumnsModel(QObject *parent) : QAbstractTableModel(parent) {}

GridColumnsModel::~GridColumnsModel() = default;

void GridColumnsModel::setColumns(const QList<GridColumn> &columns)
{
    // The field map is rebuilt inside the reset, so no view can read it between the column change
    // and the new lookups; each column's field name is looked up again.
    beginResetModel();
    m_columns = columns;
    rebuildFieldMap();
    endResetModel();
}

// Ids compare without regard to case, so "adi" finds a column keyed "ADI"; when two keys differ
// only in case, the first one wins.
int GridColumnsModel::columnOf(const QString &id) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c).key().compare(id, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

void GridColumnsModel::setCaption(int column, const QString &caption)
{
    m_columns[column].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void GridColumnsModel::setSourceModel(dataset::DataSetModel *source)
{
    // The whole switch is one reset. The old source's connections are dropped before the new ones
    // are made, so only one source drives this model at a time.
    beginResetModel();
    for (const auto &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    m_source = source;
    if (source) {
        // The data set model only ever resets or changes single cells.
        m_sourceConnections = {
            connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &GridColumnsModel::beginResetModel),
            connect(source, &QAbstractItemModel::modelReset, this,
                    [this] {
                        // A reset may bring other fields, so columns are mapped to field indexes
                        // again before views re-read them.
                        rebuildFieldMap();
                        endResetModel();
                    }),
            connect(source, &QAbstractItemModel::dataChanged, this, &GridColumnsModel::sourceDataChanged),
            connect(source, &QObject::destroyed, this, [this] { setSourceModel(nullptr); }),
        };
    }
    // This runs even when detaching: with no data set, every entry of the map becomes -1.
    rebuildFieldMap();
    endResetModel();
}

dataset::ClientDataSet *GridColumnsModel::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

int GridColumnsModel::fieldIndex(int column) const
{
    return column >= 0 && column < m_fieldOfColumn.size() ? m_fieldOfColumn.at(column) : -1;
}

int GridColumnsModel::fieldIndex(const QString &fieldName) const
{
    // An empty name (an unbound, drawn column) or a detached model gives -1 without asking the
    // data set.
    const dataset::ClientDataSet *set = dataSet();
    return set && !fieldName.isEmpty() ? set->FindField(fieldName) : -1;
}

QVariant GridColumnsModel::fieldValue(int sourceRow, int fieldColumn) const
{
    const dataset::ClientDataSet *set = dataSet();
    // Bounds are checked here rather than trusted: a data set changed behind the grid's back
    // (notifications off while attached) must show stale nothing, not throw.
    if (!set || fieldColumn < 0 || fieldColumn >= set->FieldCount() || sourceRow < 0 || sourceRow >= set->RecordCount())
        return QVariant();
    return set->value(sourceRow, fieldColumn);
}

QString GridColumnsModel::fieldText(int sourceRow, int fieldColumn) const
{
    const dataset::ClientDataSet *set = dataSet();
    if (!set || fieldColumn < 0 || fieldColumn >= set->FieldCount() || sourceRow < 0 || sourceRow >= set->RecordCount())
        return QString();
    return set->displayText(sourceRow, fieldColumn);
}

QString GridColumnsModel::fieldFormat(int fieldColumn) const
{
    const dataset::ClientDataSet *set = dataSet();
    return set && fieldColumn >= 0 && fieldColumn < set->FieldCount() ? set->displayFormat(fieldColumn) : QString();
}

bool GridColumnsModel::fieldIsNumeric(int fieldColumn) const
{
    const dataset::ClientDataSet *set = dataSet();
    return set && fieldColumn >= 0 && fieldColumn < set->FieldCount() &&
           dataset::isNumeric(set->fieldDef(fieldColumn).type);
}

int GridColumnsModel::rowCount(const QModelIndex &parent) const
{
    const dataset::ClientDataSet *set = dataSet();
    // A flat table: only the invisible root has children, and a detached model reports no rows.
    return parent.isValid() || !set ? 0 : set->RecordCount();
}

int GridColumnsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant GridColumnsModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes and child indexes are turned away before `m_columns` and the field map are
    // indexed by column.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const GridColumn &col = m_columns.at(index.column());
    const int field = m_fieldOfColumn.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        switch (col.kind) {
        // Picture cells have no text, so the tooltip check finds nothing to show for them.
        case CellKind::Picture:
            return QString();
        case CellKind::Icon:
            // With an entry {2, icon, "Closed"}, the value 2 shows "Closed". A value with no
            // entry, or an entry with an empty description, falls through to the field's own
            // display text.
            if (const IconItem *item = col.iconFor(fieldValue(index.row(), field));
                item && !item->description.isEmpty())
                return item->description;
            break;
        default:
            break;
        }
        return fieldText(index.row(), field);
    case Qt::EditRole:
    case RawValueRole:
        return fieldValue(index.row(), field);
    case Qt::TextAlignmentRole: {
        // Check box, icon and picture cells are centred both ways. Text kinds keep only the
        // horizontal part of the column's alignment, or, when it is unset, right for numeric
        // fields and left otherwise. Memos add top alignment and the rest add vertical centring.
        if (col.kind == CellKind::CheckBox || col.kind == CellKind::Icon || col.kind == CellKind::Picture)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        const Qt::Alignment horizontal =
            col.alignment.value_or(fieldIsNumeric(field) ? Qt::AlignRight : Qt::AlignLeft) & Qt::AlignHorizontal_Mask;
        return QVariant::fromValue(horizontal | (col.kind == CellKind::Memo ? Qt::AlignTop : Qt::AlignVCenter));
    }
    case RowKindRole:
        return QVariant::fromValue(RowKind::Data);
    // The record number. Proxies and grouping move the view row, so painters use this value to
    // read the data set.
    case SourceRowRole:
        return index.row();
    default:
        return QVariant();
    }
}

QVariant GridColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_columns.at(section).headerText();
    return QVariant();
}

Qt::ItemFlags GridColumnsModel::flags(const QModelIndex &index) const
{
    // Read-only: selectable and enabled, never editable.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void GridColumnsModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (m_columns.isEmpty() || !topLeft.isValid() || !bottomRight.isValid())
        return;
    // Any grid column may show the changed fields (drawn columns read several), so the rows
    // are reported whole.
    const int last = rowCount() - 1;
    // Rows are clamped to the current record count. With 10 records, a change to rows 5..12
    // reports 5..9, and a change starting at row 12 gives top 9 and bottom 9 below top, so nothing
    // is reported.
    const int top = qMin(topLeft.row(), last);
    const int bottom = qMin(bottomRight.row(), last);
    if (top < 0 || bottom < top)
        return;
    emit dataChanged(index(top, 0), index(bottom, columnCount() - 1));
}

void GridColumnsModel::rebuildFieldMap()
{
    // One entry per grid column, in column order, so `data()` can index it by column number.
    m_fieldOfColumn.clear();
    m_fieldOfColumn.reserve(m_columns.size());
    for (const GridColumn &col : std::as_const(m_columns))
        m_fieldOfColumn.append(fieldIndex(col.field));
}

} // namespace grid
