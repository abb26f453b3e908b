#pragma once

#include "gridcolumn.h"
#include "gridstyle.h"
#include "platform/dataset/clientdataset.h"
#include "summaries.h"

#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class QAbstractItemModel;

namespace dataset {
class DataSetModel;
} // namespace dataset

namespace grid {

class FilterPopup;
class GridColumnsModel;
class GridDelegate;
class GridFilterProxy;
class GridFooter;
class GridHeader;
class GridView;
class GroupingModel;

/// A data grid over a client data set: a table view with the grid's look, header filters,
/// column customisation, a footer with summaries, optional grouping, and the focused row's
/// values by field name. Columns are set up and addressed by id (the field name unless given).
///
/// Rows flow from the data set through a data set model, the grid's columns, one filter and
/// sort proxy and, when grouped, a grouping model. While detached the grid holds no model of
/// the data set at all: it shows no rows and reads nothing, so a worker may fill the data set.
class Grid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Grid)

public:
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    // ---- Data

    /// Shows a data set (attached at once); null shows nothing. The grid does not own it.
    void setDataSet(dataset::ClientDataSet *dataSet);
    dataset::ClientDataSet *dataSet() const { return m_dataSet; }
    /// Lets go of the data set: no rows, no reads, until `attach`.
    void detach();
    /// Shows the data set again, as it is now (one reset).
    void attach();
    bool isAttached() const { return m_dataModel != nullptr; }

    // ---- Columns, by id

    /// Replaces the columns; each starts with its own visibility and width.
    void setColumns(const QList<GridColumn> &columns);
    /// The column set-up as given (visibility and width as they were given, not as they are now).
    const QList<GridColumn> &columns() const;
    bool hasColumn(const QString &id) const;
    bool isColumnVisible(const QString &id) const;
    void setColumnVisible(const QString &id, bool visible);
    /// Whether the column menu lists the column.
    bool isColumnOffered(const QString &id) const;
    void setColumnOffered(const QString &id, bool offered);
    /// The width in pixels (0 while hidden).
    int columnWidth(const QString &id) const;
    /// Sets the width; a hidden column gets it when shown again.
    void setColumnWidth(const QString &id, int width);
    void setColumnCaption(const QString &id, const QString &caption);
    /// The visible columns' ids in view order.
    QStringList visibleColumns() const;
    /// Gives each visible column weight × unit pixels (see `weightedUnit`), from the grid's width.
    void arrangeByWeight();
    /// After some widths were fixed over `arrangeByWeight`: when the visible columns need more
    /// than the room the arrangement fills, the columns not in `fixed` give up the excess in
    /// proportion to their widths, so no row runs past the view.
    void fitArrangement(const QStringList &fixed);
    /// Sizes every visible column to its content and caption.
    void bestFit();
    /// Keeps the visible columns filling the view's width, in proportion to their widths.
    void setColumnAutoWidth(bool on);

    // ---- Look and behaviour

    void setGridStyle(const GridStyle &style);
    const GridStyle &gridStyle() const { return m_style; }
    /// The height of every data row.
    void setRowHeight(int pixels);
    int rowHeight() const { return m_style.rowHeight; }
    /// Clicking a header sorts by that column (on by default); off keeps the data set's order.
    void setSortingEnabled(bool on);
    void setIncrementalSearch(bool on);
    /// Filter buttons in the headers (on by default).
    void setFilterButtons(bool on);
    /// The header's context menu that shows and hides columns (on by default).
    void setColumnCustomisation(bool on);
    /// Whether the user may move and resize columns (both on by default).
    void setColumnsMovable(bool on);
    void setColumnsResizable(bool on);
    /// Scroll by pixel instead of by row.
    void setPixelScrolling(bool on);

    // ---- Filters

    /// Lets through only the rows whose raw value in the column is one of `values`.
    void setColumnFilter(const QString &id, const QVariantList &values);
    void clearColumnFilter(const QString &id);
    /// Removes every filter the user set.
    void clearFilters();
    bool hasFilters() const;
    /// Opens the column's filter list under its header (as the filter button does).
    FilterPopup *openFilterPopup(const QString &id);

    // ---- Footer and groups

    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    /// The footer's summaries, over the filtered rows.
    void setFooterSummaries(const QList<GridSummary> &summaries);
    /// The footer text under a column.
    QString footerText(const QString &columnId) const;
    /// Groups the rows by a field (empty: no grouping).
    void setGroupBy(const QString &fieldName);
    QString groupBy() const;
    /// The summaries of every group footer.
    void setGroupSummaries(const QList<GridSummary> &summaries);
    void expandAll();
    /// Collapses every group, whatever depth.
    void collapseAll();
    /// Opens or closes the group of rows whose grouping field holds `value`.
    void setGroupExpanded(const QVariant &value, bool expanded);

    // ---- Rows

    /// The number of data rows that pass the filters.
    int rowCount() const;
    /// True when a data row (not a group row) has the focus.
    bool hasFocusedRow() const;
    /// A field of the focused row, read from the data set row the view shows there (not from
    /// the data set's cursor); invalid when no data row is focused or the field is unknown.
    QVariant focusedValue(const QString &fieldName) const;
    /// The display text of a field of the focused row.
    QString focusedText(const QString &fieldName) const;
    /// The id of the focused cell's column (see GridColumn::key); empty when no cell is focused.
    QString focusedColumn() const;
    /// Focuses the data row at that position among the data rows in view order.
    void focusRow(int position);

    /// Freezes painting until the matching `endUpdate` (calls nest).
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateDepth > 0; }

    /// The menu a right click on a row opens (not owned); null: none.
    void setContextMenu(QMenu *menu);
    QMenu *contextMenu() const { return m_contextMenu; }
    /// The column menu of the header: the offered columns with check boxes; the last visible
    /// column cannot be unchecked. The caller owns the menu.
    QMenu *createColumnMenu(QWidget *parent = nullptr);

    // ---- Parts, for windows, exports and tests

    GridView *view() const { return m_view; }
    GridFooter *footer() const { return m_footer; }
    const GridColumnsModel &columnsModel() const { return *m_columns; }
    GridFilterProxy &filterProxy() const { return *m_proxy; }
    const GroupingModel &groupingModel() const { return *m_grouping; }

signals:
    /// A double click on a data row.
    void doubleClicked();
    /// A key pressed in the view.
    void keyPressed(int key);
    /// The focused row changed (or the rows were replaced).
    void focusedRowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int column(const QString &id) const;
    void applyStyle();
    void setViewModel(QAbstractItemModel *model);
    void viewRowsChanged();
    void showContextMenu(const QPoint &position);
    void showColumnMenu(const QPoint &position);
    void fitColumnsToWidth();

    GridStyle m_style;
    QPointer<dataset::ClientDataSet> m_dataSet;
    dataset::DataSetModel *m_dataModel = nullptr;
    GridColumnsModel *m_columns;
    GridFilterProxy *m_proxy;
    GroupingModel *m_grouping;
    GridView *m_view;
    GridHeader *m_header;
    GridDelegate *m_delegate;
    GridFooter *m_footer;
    QPointer<QMenu> m_contextMenu;
    int m_updateDepth = 0;
    bool m_filterButtons = true;
    bool m_customisation = true;
    bool m_autoWidth = false;
    bool m_fitting = false;
    QHash<int, int> m_naturalWidths; ///< widths given by best fit, set-up or the user; autoWidth fits from them
    QHash<int, int> m_wrappedWidths; ///< text columns that may wrap: the least width keeping their words whole
};

} // namespace grid
