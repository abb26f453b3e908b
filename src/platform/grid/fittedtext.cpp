#include "fittedtext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <cmath>

namespace grid {
namespace {

// The width the text needs on its widest line when it may break only at blanks.
qreal widestPart(const QFontMetricsF &metrics, const QString &text, bool wrap)
{
    if (!wrap)
        return metrics.horizontalAdvance(text);
    qreal widest = 0;
    for (const QStringView word : QStringView(text).split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word.toString()));
    return widest;
}

} // namespace

void drawCellText(QPainter *painter, const QRect &rect, int alignment, const QString &text, bool wrap)
{
    const int flags = alignment | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    const QFont original = painter->font();
    const qreal needed = widestPart(QFontMetricsF(original), text, wrap);
    if (needed <= rect.width() || rect.width() <= 0) {
        painter->drawText(rect, flags, text);
        return;
    }
    const qreal scale = rect.width() / needed;
    if (scale >= SmallestTextScale) {
        // Steps of half a point (or one pixel for a font sized in pixels) downwards, until the
        // text fits; rounding in the metrics may need a step more than the ratio says.
        const bool points = original.pointSizeF() > 0;
        const qreal step = points ? 0.5 : 1;
        const qreal full = points ? original.pointSizeF() : original.pixelSize();
        QFont smaller = original;
        for (qreal size = std::floor(full * scale / step) * step; size >= full * SmallestTextScale; size -= step) {
            if (points)
                smaller.setPointSizeF(size);
            else
                smaller.setPixelSize(int(size));
            if (widestPart(QFontMetricsF(smaller), text, wrap) <= rect.width()) {
                painter->setFont(smaller);
                painter->drawText(rect, flags, text);
                painter->setFont(original);
                return;
            }
        }
    }
    // Still too wide: what does not fit ends in an ellipsis, so a cut value shows that it is cut.
    const QFontMetrics metrics(original);
    if (!wrap) {
        painter->drawText(rect, flags, metrics.elidedText(text, Qt::ElideRight, rect.width()));
        return;
    }
    QStringList words = text.split(u' ');
    for (QString &word : words)
        word = metrics.elidedText(word, Qt::ElideRight, rect.width());
    painter->drawText(rect, flags, words.join(u' '));
}

} // namespace grid
