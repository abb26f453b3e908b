#pragma once

#include "marquee.h"

#include <functional>

namespace widgets {

/// A scrolling line with one item that its owner draws: the owner gives the item's width and a
/// function that paints the item into the rectangle it occupies at the moment. Without a
/// drawing function or with width 0 it shows nothing and its timer does not run.
class PictureMarquee final : public Marquee
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureMarquee)

public:
    using DrawItem = std::function<void(QPainter *painter, const QRect &itemRect)>;

    explicit PictureMarquee(QWidget *parent = nullptr);

    /// The function that paints the item; the line starts again from the right edge.
    void setDrawItem(DrawItem draw);
    /// Width of the item in pixels.
    void setItemWidth(int pixels);
    int itemWidth() const { return m_itemWidth; }

    int contentWidth() const override;

protected:
    void paintContent(QPainter &painter, qreal x) override;

private:
    DrawItem m_draw;
    int m_itemWidth = 0;
};

} // namespace widgets
