#include "fittedtext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace grid {

void drawAmount(QPainter *painter, const QRect &rect, int alignment, const QString &text)
{
    const int flags = alignment | Qt::TextSingleLine;
    const QFont original = painter->font();
    const qreal needed = QFontMetricsF(original).horizontalAdvance(text);
    if (needed <= rect.width() || rect.width() <= 0) {
        painter->drawText(rect, flags, text);
        return;
    }
    const qreal scale = rect.width() / needed;
    if (scale >= SmallestAmountScale) {
        // Steps of half a point (or one pixel for a font sized in pixels) downwards, until the
        // text fits; rounding in the metrics may need a step more than the ratio says.
        const bool points = original.pointSizeF() > 0;
        const qreal step = points ? 0.5 : 1;
        const qreal full = points ? original.pointSizeF() : original.pixelSize();
        QFont smaller = original;
        for (qreal size = std::floor(full * scale / step) * step; size >= full * SmallestAmountScale; size -= step) {
            if (points)
                smaller.setPointSizeF(size);
            else
                smaller.setPixelSize(int(size));
            if (QFontMetricsF(smaller).horizontalAdvance(text) <= rect.width()) {
                painter->setFont(smaller);
                painter->drawText(rect, flags, text);
                painter->setFont(original);
                return;
            }
        }
    }
    painter->drawText(rect, flags, QFontMetrics(original).elidedText(text, Qt::ElideRight, rect.width()));
}

} // namespace grid
