/*
 * Paints a scrolling line's one item through an owner-supplied function: both setters store their
 * input and call contentChanged, and paintContent clips to the item's rectangle at offset x before
 * calling that function.
 */
#include "picturemarquee.h"

#include <QPainter>

namespace widgets {

PictureMarquee::PictureMarquee(QWidget *parent) : Marquee(parent) {}

void PictureMarquee::setDrawItem(DrawItem draw)
{
    m_draw = std::move(draw);
    contentChanged();
}

void PictureMarquee::setItemWidth(int pixels)
{
    m_itemWidth = qMax(0, pixels);
    contentChanged();
}

int PictureMarquee::contentWidth() const
{
    return m_draw ? m_itemWidth : 0;
}

void PictureMarquee::paintContent(QPainter &painter, qreal x)
{
    // The rectangle is the item's full width and the widget's height; the clip is also cut to the
    // widget, so the owner's function cannot paint outside either.
    const QRect item(qRound(x), 0, m_itemWidth, height());
    painter.save();
    painter.setClipRect(item.intersected(rect()));
    m_draw(&painter, item);
    painter.restore();
}

} // namespace widgets
