/*
 * Draws a footer strip under a grid with each summary's value lined up under its column. Header
 * resizes, moves and scrolling only repaint. Proxy row changes mark the values dirty, and values()
 * then recomputes them on its next call by feeding every filtered row's source row to a
 * SummaryCalculator. Box positions come from the header's live geometry on every call, and text()
 * joins all summaries of one column.
 */
#include "gridfooter.h"

#include "fittedtext.h"
#include "gridcolumnsmodel.h"
#include "gridfilterproxy.h"
#include "gridstyle.h"
#include "gridview.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace grid {

GridFooter::GridFooter(const GridColumnsModel &columns, const GridFilterProxy &proxy, GridView &view,
                       const GridStyle &style, QWidget *parent)
    : QWidget(parent), m_columns(columns), m_proxy(proxy), m_view(view), m_style(style)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto repaint = [this] { update(); };
    QHeaderView *header = view.horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(header, &QHeaderView::sectionCountChanged, this, repaint);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    using M = QAbstractItemModel;
    // Unlike the geometry signals above, row changes also mark the values stale.
    const auto rowsChanged = [this] { invalidate(); };
    connect(&proxy, &M::modelReset, this, rowsChanged);
    connect(&proxy, &M::layoutChanged, this, rowsChanged);
    connect(&proxy, &M::rowsInserted, this, rowsChanged);
    connect(&proxy, &M::rowsRemoved, this, rowsChanged);
    connect(&proxy, &M::dataChanged, this, rowsChanged);
}

GridFooter::~GridFooter() = default;

void GridFooter::setSummaries(const QList<GridSummary> &summaries)
{
    m_summaries = summaries;
    invalidate();
}

void GridFooter::invalidate()
{
    m_dirty = true;
    update();
}

QList<SummaryValue> GridFooter::values() const
{
    // Computed at most once per change, however many boxes read text() during one paint.
    if (m_dirty) {
        SummaryCalculator calculator(m_columns, m_summaries);
        const int rows = m_proxy.rowCount();
        for (int row = 0; row < rows; ++row)
            calculator.add(m_proxy.sourceRow(row));
        m_values = calculator.results();
        m_dirty = false;
    }
    return m_values;
}

QString GridFooter::text(const QString &columnId) const
{
    const QList<SummaryValue> all = values();
    QStringList texts;
    // values() returns one result per summary in the same order, so index s matches the summary's
    // result. Column ids match without regard to case.
    for (int s = 0; s < m_summaries.size(); ++s) {
        if (m_summaries.at(s).columnId.compare(columnId, Qt::CaseInsensitive) == 0)
            texts.append(all.at(s).text);
    }
    return texts.join(u' ');
}

QSize GridFooter::sizeHint() const
{
    // The 12 pixels leave room for the 3-pixel top and bottom insets of the boxes.
    return QSize(100, QFontMetrics(m_style.font).height() + 12);
}

QList<GridFooter::Box> GridFooter::boxes() const
{
    const QHeaderView *header = m_view.horizontalHeader();
    // Columns start where the view's rows start (after its frame and row indicator).
    const int origin = m_view.viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    QList<Box> result;
    for (const GridSummary &summary : m_summaries) {
        const int column = m_columns.columnOf(summary.columnId);
        // Only the first summary of a column gets a box; text() still shows all of them in it.
        const bool seen = std::any_of(result.cbegin(), result.cend(), [&](const Box &b) { return b.column == column; });
        if (column < 0 || header->isSectionHidden(column) || seen)
            continue;
        // Aligned like the column's values.
        const GridColumn &col = m_columns.column(column);
        const Qt::Alignment alignment = col.alignment.value_or(
            m_columns.fieldIsNumeric(m_columns.fieldIndex(column)) ? Qt::AlignRight : Qt::AlignLeft);
        // sectionViewportPosition already includes the horizontal scroll, so boxes move with their
        // columns.
        const QRect cell(origin + header->sectionViewportPosition(column), 3, header->sectionSize(column),
                         height() - 6);
        result.append({column, summary.columnId, alignment & Qt::AlignHorizontal_Mask, cell.adjusted(2, 0, -2, 0)});
    }
    // A right-aligned value that does not fit grows to the left over columns without a summary:
    // up to the box before it, or the start of the rows.
    const QFontMetrics metrics(m_style.font);
    for (Box &box : result) {
        if (box.alignment != Qt::AlignRight)
            continue;
        // The extra 8 matches the 4-pixel text padding on each side used in paintEvent.
        const int needed = metrics.horizontalAdvance(text(box.columnId)) + 8;
        if (needed <= box.rect.width())
            continue;
        int limit = origin;
        for (const Box &other : std::as_const(result))
            if (other.rect.right() < box.rect.left())
                limit = std::max(limit, other.rect.right() + 1 + 4);
        // min() only ever widens the box. For a box from 200 to 259 that needs 100, with an
        // earlier box ending at 150, the limit is 155 and the box starts at 160. If it needs 150,
        // it stops at 155.
        box.rect.setLeft(std::min(box.rect.left(), std::max(limit, box.rect.right() + 1 - needed)));
    }
    return result;
}

QRect GridFooter::boxOf(const QString &columnId) const
{
    for (const Box &box : boxes())
        if (box.columnId.compare(columnId, Qt::CaseInsensitive) == 0)
            return box.rect;
    return {};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_style.footerBackground);
    painter.setPen(m_style.footerBackground.darker(120));
    painter.drawLine(rect().topLeft(), rect().topRight());

    const int origin = m_view.viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    // Clipping to the viewport's width keeps boxes scrolled past the edges from painting outside
    // the rows.
    painter.setClipRect(QRect(origin, 0, m_view.viewport()->width(), height()));
    painter.setFont(m_style.font);
    for (const Box &box : boxes()) {
        painter.fillRect(box.rect, m_style.oddRow);
        painter.setPen(m_style.footerBackground.darker(130));
        painter.drawRect(box.rect.adjusted(0, 0, -1, -1));
        painter.setPen(m_style.text);
        drawCellText(&painter, box.rect.adjusted(4, 0, -4, 0), int(box.alignment) | Qt::AlignVCenter,
                     text(box.columnId), false);
    }
}

} // namespace grid
