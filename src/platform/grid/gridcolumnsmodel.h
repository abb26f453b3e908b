#pragma once

#include "gridcolumn.h"
#include "platform/dataset/datasetmodel.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace dataset {
class ClientDataSet;
} // namespace dataset

namespace grid {

/// The grid's columns over a data set model: one row per record, one column per grid column
/// (a field may have two columns, a drawn column none). Answers the roles of `gridroles.h`;
/// the display text of an icon column is the description of the value's icon.
///
/// Without a source (a detached grid) it has no rows and reads nothing.
class GridColumnsModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridColumnsModel)

public:
    explicit GridColumnsModel(QObject *parent = nullptr);
    ~GridColumnsModel() override;

    /// Replaces the columns (a reset).
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int column) const { return m_columns.at(column); }
    /// The column with that id, or -1.
    int columnOf(const QString &id) const;
    /// Changes whether a column is listed in the column menu.
    void setOffered(int column, bool offered) { m_columns[column].offered = offered; }
    void setCaption(int column, const QString &caption);

    /// Shows the rows of `source` (a reset); null detaches.
    void setSourceModel(dataset::DataSetModel *source);
    /// The data set read; null while detached.
    dataset::ClientDataSet *dataSet() const;

    /// The data set column of a grid column; -1 when unbound or detached.
    int fieldIndex(int column) const;
    /// The data set column of a field name; -1 when there is none or detached.
    int fieldIndex(const QString &fieldName) const;
    /// A raw value by data set row and data set column; invalid for null or detached.
    QVariant fieldValue(int sourceRow, int fieldColumn) const;
    /// The display text by data set row and data set column.
    QString fieldText(int sourceRow, int fieldColumn) const;
    /// The display format of a data set column ("" when plain).
    QString fieldFormat(int fieldColumn) const;
    /// True when the data set column holds numbers.
    bool fieldIsNumeric(int fieldColumn) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void rebuildFieldMap();

    QList<GridColumn> m_columns;
    QList<int> m_fieldOfColumn; // data set column of each grid column, -1 unbound
    QPointer<dataset::DataSetModel> m_source;
    QList<QMetaObject::Connection> m_sourceConnections;
};

} // namespace grid
