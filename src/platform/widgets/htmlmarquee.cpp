/*
 * Parses each item's HTML into styled runs, measures them once, and paints them left to right at
 * the x position the Marquee base supplies. Widths are cached at addItem and rebuilt on a font
 * change, since the widget font is the base font of the parse.
 */
#include "htmlmarquee.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace widgets {

HtmlMarquee::HtmlMarquee(QWidget *parent) : Marquee(parent) {}

// The HTML is parsed again on each call, so the layout follows the current widget font.
void HtmlMarquee::layOut(Item &item) const
{
    item.runs.clear();
    item.width = 0;
    for (const MarqueeRun &run : parseMarqueeHtml(item.html, font())) {
        const qreal w = QFontMetricsF(run.font).horizontalAdvance(run.text);
        item.runs.append({run, w});
        item.width += w;
    }
}

void HtmlMarquee::addItem(const QString &html)
{
    Item item{html, {}, 0};
    layOut(item);
    m_items.append(item);
    contentChanged();
}

void HtmlMarquee::clearItems()
{
    m_items.clear();
    contentChanged();
}

QList<MarqueeRun> HtmlMarquee::itemRuns(int index) const
{
    QList<MarqueeRun> runs;
    if (index >= 0 && index < m_items.size())
        for (const LaidOutRun &r : m_items[index].runs)
            runs.append(r.run);
    return runs;
}

void HtmlMarquee::setItemSpacing(int pixels)
{
    m_spacing = qMax(0, pixels);
    update();
}

int HtmlMarquee::contentWidth() const
{
    if (m_items.isEmpty())
        return 0;
    // Spacing counts only between items: items of 40.2 and 30.5 pixels with spacing 5 total 75.7,
    // rounded up to 76.
    qreal total = m_spacing * (m_items.size() - 1);
    for (const Item &item : m_items)
        total += item.width;
    return int(std::ceil(total));
}

void HtmlMarquee::paintContent(QPainter &painter, qreal x)
{
    // One baseline for all runs, centred on the tallest font.
    qreal ascent = 0, descent = 0;
    for (const Item &item : std::as_const(m_items)) {
        for (const LaidOutRun &r : item.runs) {
            const QFontMetricsF metrics(r.run.font);
            ascent = qMax(ascent, metrics.ascent());
            descent = qMax(descent, metrics.descent());
        }
    }
    // For example, height 20, ascent 12 and descent 4 put the baseline at 14.
    const qreal baseline = (height() - ascent - descent) / 2 + ascent;
    const QColor text = palette().color(foregroundRole());

    for (const Item &item : std::as_const(m_items)) {
        // An item wholly right of the widget ends the loop; items and runs wholly left of it are
        // skipped but still advance x.
        if (x > width())
            break;
        if (x + item.width >= 0) {
            qreal runX = x;
            for (const LaidOutRun &r : item.runs) {
                if (runX <= width() && runX + r.width >= 0) {
                    painter.setFont(r.run.font);
                    painter.setPen(r.run.color.isValid() ? r.run.color : text);
                    painter.drawText(QPointF(runX, baseline), r.run.text);
                }
                runX += r.width;
            }
        }
        x += item.width + m_spacing;
    }
}

void HtmlMarquee::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // This only re-measures the items; unlike addItem, it leaves the scroll offset where it
        // is.
        for (Item &item : m_items)
            layOut(item);
        update();
    }
    Marquee::changeEvent(event);
}

} // namespace widgets
