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
    if (scale >= SmallestAmountScale && original.pointSizeF() > 0) {
        QFont smaller = original;
        // Half points downwards, until the text fits (rounding in the metrics may need one more).
        qreal size = std::floor(original.pointSizeF() * scale * 2) / 2;
        smaller.setPointSizeF(size);
        while (size > 1 && QFontMetricsF(smaller).horizontalAdvance(text) > rect.width()) {
            size -= 0.5;
            smaller.setPointSizeF(size);
        }
        painter->setFont(smaller);
        painter->drawText(rect, flags, text);
        painter->setFont(original);
        return;
    }
    painter->drawText(rect, flags, QFontMetrics(original).elidedText(text, Qt::ElideRight, rect.width()));
}

} // namespace grid
