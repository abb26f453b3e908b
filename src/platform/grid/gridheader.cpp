#include "gridheader.h"

#include "gridstyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace grid {
namespace {

constexpr int buttonWidth = 14;

} // namespace

GridHeader::GridHeader(const GridStyle &style, QWidget *parent) : QHeaderView(Qt::Horizontal, parent), m_style(style)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    setMinimumSectionSize(8);
    setDefaultAlignment(Qt::AlignCenter);
}

GridHeader::~GridHeader() = default;

void GridHeader::setFilterState(std::function<FilterState(int)> state)
{
    m_filterState = std::move(state);
    viewport()->update();
}

QRect GridHeader::buttonRect(const QRect &section) const
{
    const int size = qMin(buttonWidth, section.height() - 4);
    return QRect(section.right() - buttonWidth - 1, section.top() + (section.height() - size) / 2, buttonWidth, size);
}

QRect GridHeader::filterButtonRect(int logicalIndex) const
{
    if (!m_filterState || logicalIndex < 0 || isSectionHidden(logicalIndex) || !m_filterState(logicalIndex).button)
        return QRect();
    const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    return buttonRect(section);
}

QSize GridHeader::sizeHint() const
{
    return QSize(length(), m_style.headerHeight);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    painter->fillRect(rect, m_style.headerBackground);
    painter->setPen(m_style.headerBackground.lighter(150));
    painter->drawLine(rect.topRight(), rect.bottomRight());

    const FilterState filter = m_filterState ? m_filterState(logicalIndex) : FilterState{};
    QRect textRect = rect.adjusted(3, 1, -3, -1);
    if (filter.button) {
        const QRect button = buttonRect(rect);
        textRect.setRight(button.left() - 2);
        // A funnel: lit while the column is filtered.
        const QColor ink = filter.active ? QColor(0xFF, 0xC1, 0x07) : m_style.headerText;
        const QRectF b = QRectF(button).adjusted(2, button.height() / 2.0 - 5, -2, -(button.height() / 2.0 - 5));
        QPainterPath funnel;
        funnel.moveTo(b.left(), b.top());
        funnel.lineTo(b.right(), b.top());
        funnel.lineTo(b.center().x() + 1.5, b.top() + b.height() * 0.55);
        funnel.lineTo(b.center().x() + 1.5, b.bottom());
        funnel.lineTo(b.center().x() - 1.5, b.bottom() - 1.5);
        funnel.lineTo(b.center().x() - 1.5, b.top() + b.height() * 0.55);
        funnel.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing, true);
        if (filter.active)
            painter->fillPath(funnel, ink);
        else
            painter->strokePath(funnel, QPen(ink, 1));
        painter->setRenderHint(QPainter::Antialiasing, false);
    }
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        // A small arrow under the caption: up for ascending, down for descending.
        const QPointF c(textRect.center().x(), rect.bottom() - 5);
        QPainterPath arrow;
        const bool up = sortIndicatorOrder() == Qt::AscendingOrder;
        arrow.moveTo(c.x() - 4, up ? c.y() + 2 : c.y() - 2);
        arrow.lineTo(c.x() + 4, up ? c.y() + 2 : c.y() - 2);
        arrow.lineTo(c.x(), up ? c.y() - 2 : c.y() + 2);
        arrow.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->fillPath(arrow, m_style.headerText);
        painter->setRenderHint(QPainter::Antialiasing, false);
        textRect.setBottom(textRect.bottom() - 6);
    }
    painter->setFont(m_style.headerFont);
    painter->setPen(m_style.headerText);
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    // Captions wrap at blanks; a word wider than the column is cut with an ellipsis rather than
    // clipped at both ends of a centred line.
    const QFontMetrics metrics(m_style.headerFont);
    const int flags = int(defaultAlignment()) | Qt::TextWordWrap;
    if (metrics.boundingRect(textRect, flags, text).width() > textRect.width())
        painter->drawText(textRect, int(defaultAlignment()) | Qt::TextSingleLine,
                          metrics.elidedText(text, Qt::ElideRight, textRect.width()));
    else
        painter->drawText(textRect, flags, text);
    painter->restore();
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    // Best fit: the caption on one line, plus the filter button.
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    const int button = m_filterState && m_filterState(logicalIndex).button ? buttonWidth + 4 : 0;
    return QSize(QFontMetrics(m_style.headerFont).horizontalAdvance(text) + 8 + button, m_style.headerHeight);
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    const int logical = logicalIndexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && logical >= 0 &&
        filterButtonRect(logical).contains(event->position().toPoint())) {
        m_swallowRelease = true;
        event->accept();
        emit filterButtonClicked(logical);
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_swallowRelease) {
        m_swallowRelease = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on the filter button is two clicks on it, not a best fit of the column.
    const int logical = logicalIndexAt(event->position().toPoint());
    if (logical >= 0 && filterButtonRect(logical).contains(event->position().toPoint())) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

// ---- IndicatorHeader ----

IndicatorHeader::IndicatorHeader(const GridStyle &style, QWidget *parent)
    : QHeaderView(Qt::Vertical, parent), m_style(style)
{
    // Fixed sections: the rows all have the grid's row height and are never measured one by one.
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(1);
    setSectionsClickable(false);
    setHighlightSections(false);
}

IndicatorHeader::~IndicatorHeader() = default;

QSize IndicatorHeader::sizeHint() const
{
    // Not the base class's hint: it asks the model for the header text of many rows.
    return QSize(m_style.indicatorWidth, 0);
}

void IndicatorHeader::paintEvent(QPaintEvent *)
{
    // One colour from top to bottom, below the last row too: no section is painted by itself.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), m_style.indicator);
}

} // namespace grid
