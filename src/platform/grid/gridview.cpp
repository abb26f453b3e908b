/*
 * Makes a QTableView a read-only grid that selects one whole row at a time. It catches keys and
 * clicks on the group header rows of a GroupingModel to expand or collapse them, and passes
 * everything else to QTableView. Group handling acts only when the grouping given to setGrouping
 * is also the view's model; otherwise groupHeaderAt gives -1 and the base class handles the event.
 * Every key press is reported through keyPressed before any handling.
 */
#include "gridview.h"

#include "gridroles.h"
#include "groupingmodel.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace grid {

GridView::GridView(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false); // the delegate draws the lines in the grid's colour
    setWordWrap(true);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

GridView::~GridView() = default;

void GridView::keyboardSearch(const QString &search)
{
    // When the search is off, the base search is skipped entirely, so typing never moves the
    // current row.
    if (m_incrementalSearch)
        QTableView::keyboardSearch(search);
}

int GridView::groupHeaderAt(int row) const
{
    // Row numbers mean grouping rows only while the grouping is the view's model.
    if (!m_grouping || model() != m_grouping || row < 0 || row >= m_grouping->rowCount())
        return -1;
    return m_grouping->rowKind(row) == RowKind::GroupHeader ? m_grouping->groupOfRow(row) : -1;
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // Emitted before the group keys are consumed, so listeners also see +, −, ← and → when those
    // keys toggle a group.
    emit keyPressed(event->key());
    const int group = groupHeaderAt(currentIndex().row());
    if (group >= 0) {
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Right:
            m_grouping->setExpanded(group, true);
            return;
        case Qt::Key_Minus:
        case Qt::Key_Left:
            m_grouping->setExpanded(group, false);
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const int group = groupHeaderAt(index.row());
    // The arrow sits at the left end of the row, whatever column is there.
    if (group >= 0 && event->button() == Qt::LeftButton && event->position().x() < 22 - horizontalHeader()->offset()) {
        m_grouping->setExpanded(group, !m_grouping->isExpanded(group));
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int group = groupHeaderAt(indexAt(event->position().toPoint()).row());
    // A double click toggles the group from anywhere on its header row.
    if (group >= 0 && event->button() == Qt::LeftButton) {
        m_grouping->setExpanded(group, !m_grouping->isExpanded(group));
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

} // namespace grid
