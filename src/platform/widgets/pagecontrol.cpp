#include "pagecontrol.h"

#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>

namespace widgets {

WrappingTabBar::WrappingTabBar(QWidget *parent) : QTabBar(parent)
{
    // The rows replace scrolling; the base class's own one-row layout is never shown.
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setExpanding(false);
    setDrawBase(false);
}

int WrappingTabBar::availableWidth() const
{
    // The holding tab widget lays the bar out from its size hint, so the rows are planned for
    // the holder's width before the bar has its own.
    const QWidget *holder = parentWidget();
    return std::max(1, holder ? holder->width() : width());
}

WrappingTabBar::Layout WrappingTabBar::layoutFor(int width) const
{
    Layout layout;
    layout.rects.resize(count());
    // First pass: which tabs go in which row, with their own sizes.
    struct Row
    {
        QVector<int> tabs;
        int width = 0;
        int height = 0;
    };
    QVector<Row> rows;
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        const QSize size = tabSizeHint(i);
        if (rows.isEmpty() || (!rows.last().tabs.isEmpty() && rows.last().width + size.width() > width))
            rows.append(Row{});
        Row &row = rows.last();
        row.tabs.append(i);
        row.width += size.width();
        row.height = std::max(row.height, size.height());
    }
    // Second pass: positions, each row from the left edge.
    int y = 0;
    for (const Row &row : rows) {
        int x = 0;
        for (const int i : row.tabs) {
            const int w = tabSizeHint(i).width();
            layout.rects[i] = QRect(x, y, w, row.height);
            x += w;
        }
        y += row.height;
    }
    layout.rows = static_cast<int>(rows.size());
    layout.height = y;
    return layout;
}

QSize WrappingTabBar::sizeHint() const
{
    const int available = availableWidth();
    const Layout layout = layoutFor(available);
    int widest = 0;
    for (const QRect &r : layout.rects)
        widest = std::max(widest, r.right() + 1);
    return {layout.rows > 1 ? available : widest, layout.height};
}

QSize WrappingTabBar::minimumSizeHint() const
{
    // Any width down to that of the widest tab works: the rows simply grow.
    QSize widest(0, 0);
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i))
            widest = widest.expandedTo(tabSizeHint(i));
    return widest;
}

QRect WrappingTabBar::wrappedTabRect(int index) const
{
    const Layout layout = layoutFor(width());
    return index >= 0 && index < layout.rects.size() ? layout.rects[index] : QRect();
}

int WrappingTabBar::wrappedTabAt(QPoint pos) const
{
    const Layout layout = layoutFor(width());
    for (int i = 0; i < layout.rects.size(); ++i)
        if (layout.rects[i].contains(pos))
            return i;
    return -1;
}

int WrappingTabBar::rowCount() const
{
    return layoutFor(width()).rows;
}

namespace {
constexpr int Padding = 8;     // left of the picture and right of the caption
constexpr int IconSpacing = 6; // between the picture and the caption
} // namespace

void WrappingTabBar::setMinimumTabSize(QSize size)
{
    m_minimumTabSize = size;
    updateGeometry();
    update();
}

QSize WrappingTabBar::tabSizeHint(int index) const
{
    const QIcon icon = tabIcon(index);
    const int iconWidth = icon.isNull() ? 0 : iconSize().width() + IconSpacing;
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, tabText(index));
    const QSize content(Padding + iconWidth + text.width() + Padding,
                        std::max(icon.isNull() ? 0 : iconSize().height(), text.height()) + 2 * Padding);
    return content.expandedTo(m_minimumTabSize);
}

void WrappingTabBar::paintEvent(QPaintEvent *)
{
    const Layout layout = layoutFor(width());
    QStylePainter painter(this);
    const QPalette &colours = palette();
    for (int i = 0; i < count(); ++i) {
        const QRect tab = layout.rects[i];
        if (tab.isEmpty())
            continue;
        const bool current = i == currentIndex();
        painter.fillRect(tab, colours.color(current ? QPalette::Mid : QPalette::Dark));
        QRect content = tab.adjusted(Padding, 0, -Padding, 0);
        const QIcon icon = tabIcon(i);
        if (!icon.isNull()) {
            const QRect iconRect(QPoint(content.left(), tab.center().y() - iconSize().height() / 2), iconSize());
            icon.paint(&painter, iconRect, Qt::AlignCenter, isTabEnabled(i) ? QIcon::Normal : QIcon::Disabled);
            content.setLeft(iconRect.right() + 1 + IconSpacing);
        }
        painter.setPen(colours.color(isTabEnabled(i) ? QPalette::Active : QPalette::Disabled, QPalette::BrightText));
        painter.drawText(content, Qt::AlignCenter | Qt::TextShowMnemonic, tabText(i));
        if (current && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = tab.adjusted(2, 2, -2, -2);
            focus.backgroundColor = colours.color(QPalette::Mid);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
}

void WrappingTabBar::mousePressEvent(QMouseEvent *event)
{
    // The base class would look the point up in its own one-row layout.
    const int index = wrappedTabAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0) {
        setCurrentIndex(index);
        emit tabBarClicked(index);
    }
    event->accept();
}

void WrappingTabBar::mouseMoveEvent(QMouseEvent *event)
{
    event->accept(); // no dragging of tabs
}

void WrappingTabBar::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void WrappingTabBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int index = wrappedTabAt(event->position().toPoint());
    if (index >= 0)
        emit tabBarDoubleClicked(index);
    event->accept();
}

void WrappingTabBar::tabLayoutChange()
{
    // A caption, a picture or a tab's visibility changed: the rows may change too.
    updateGeometry();
    update();
}

PageControl::PageControl(QWidget *parent) : QTabWidget(parent), m_bar(new WrappingTabBar(this))
{
    setTabBar(m_bar);
}

} // namespace widgets
