#pragma once

#include "clientdataset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace dataset {

/// A table model over a client data set: one row per record, one column per field, the
/// field name as the column header. Grids, filters, footers and exports read it by role:
///
/// | role | value |
/// |---|---|
/// | `Qt::DisplayRole` | the display text (`ClientDataSet::displayText`: display format, user's locale; empty for null)
/// | | `Qt::EditRole` | the raw value, like `RawValueRole` | | `RawValueRole` | the raw value as a QVariant of the
/// field's natural type; invalid for null. Sort, filter, sum and export by this role | | `Qt::TextAlignmentRole` |
/// right and vertically centred for numbers, left and centred otherwise |
///
/// The model follows the data set's signals: `contentReset` resets the model (a load inside
/// DisableControls/EnableControls gives exactly one reset), `valueChanged` reports one cell.
/// Read-only unless `setEditable(true)`, which writes through `ClientDataSet::setValue`.
class DataSetModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataSetModel)

public:
    enum Role {
        RawValueRole = Qt::UserRole + 1,
    };

    /// A model over `dataSet` (which may be null: an empty model); does not own it.
    explicit DataSetModel(ClientDataSet *dataSet, QObject *parent = nullptr);
    ~DataSetModel() override;

    /// The data set shown; null when none or after it was destroyed.
    ClientDataSet *dataSet() const { return m_dataSet; }

    /// Whether views may edit cells; off by default.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    /// The model column of a field, compared without regard to case; -1 when there is none.
    int columnOf(const QString &fieldName) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void reset();
    void cellChanged(int row, int column);

    QPointer<ClientDataSet> m_dataSet;
    bool m_editable = false;
};

} // namespace dataset
