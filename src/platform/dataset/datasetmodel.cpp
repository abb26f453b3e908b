/*
 * Presents a ClientDataSet to Qt views as a flat table. Row and column counts come straight from
 * RecordCount and FieldCount, and each cell is fetched from the data set per role when a view
 * asks. The data set's contentReset and valueChanged signals turn into model resets and
 * dataChanged notifications. The data set is held through a QPointer, so every method checks it
 * and answers as an empty model once it is gone. Edits are only forwarded to the data set, and
 * views hear of them through its valueChanged signal.
 */
#include "datasetmodel.h"

#include "clientdataset.h"

namespace dataset {

DataSetModel::DataSetModel(ClientDataSet *dataSet, QObject *parent) : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    // With a null data set no signal is connected and the model stays empty for its whole life.
    if (!dataSet)
        return;
    connect(dataSet, &ClientDataSet::contentReset, this, &DataSetModel::reset);
    connect(dataSet, &ClientDataSet::valueChanged, this, &DataSetModel::cellChanged);
    // The QPointer is already null when this runs; the views still need to hear of it.
    connect(dataSet, &QObject::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

DataSetModel::~DataSetModel() = default;

int DataSetModel::columnOf(const QString &fieldName) const
{
    // Without a data set this gives -1, the same answer as for an unknown field.
    return m_dataSet ? m_dataSet->FindField(fieldName) : -1;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent asks for children, and a flat table has none, so only the invisible root
    // reports rows.
    return parent.isValid() || !m_dataSet ? 0 : m_dataSet->RecordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataSet ? 0 : m_dataSet->FieldCount();
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    // IndexIsValid also makes checkIndex reject indexes of another model and rows or columns
    // outside rowCount and columnCount.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_dataSet)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_dataSet->displayText(index.row(), index.column());
    case Qt::EditRole:
    // EditRole falls through so an editor starts from the raw value, not from the formatted
    // display text.
    case RawValueRole:
        return m_dataSet->value(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        // The field type decides the alignment, e.g. a Currency column gives AlignRight |
        // AlignVCenter and a String column gives AlignLeft | AlignVCenter.
        const Qt::Alignment horizontal =
            isNumeric(m_dataSet->fieldDef(index.column()).type) ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Views may ask for any section, so the bounds are checked here; vertical headers and other
    // roles use the base class answer.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_dataSet && section >= 0 &&
        section < m_dataSet->FieldCount())
        return m_dataSet->fieldDef(section).name;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The flag is read on every call, so setEditable changes the answer for later calls without a
    // reset.
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || role != Qt::EditRole || !m_dataSet ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // The data set's valueChanged signal reports the change back as dataChanged.
    m_dataSet->setValue(index.row(), index.column(), value);
    // No dataChanged is emitted here, so the same cell is not reported twice.
    return true;
}

QHash<int, QByteArray> DataSetModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractTableModel::roleNames();
    // Registers the raw value under the name "rawValue", next to the names the base class
    // provides.
    names.insert(RawValueRole, QByteArrayLiteral("rawValue"));
    return names;
}

void DataSetModel::reset()
{
    beginResetModel();
    endResetModel();
}

void DataSetModel::cellChanged(int row, int column)
{
    // A queued signal from a loading thread may name a row a later reset removed.
    if (row >= rowCount() || column >= columnCount())
        return;
    const QModelIndex cell = index(row, column);
    // All three value roles are named because a new value changes the display text and the raw
    // value together.
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole, RawValueRole});
}

} // namespace dataset
