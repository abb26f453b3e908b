#include "fittedtext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <cmath>

namespace grid {
namespace {

// The lines of a text, without their line breaks ("\r\n" or "\n").
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

// The width the text needs on its widest line: when it may break only at blanks, the widest
// word; otherwise the widest of its lines.
qreal widestPart(const QFontMetricsF &metrics, const QString &text, bool wrap)
{
    qreal widest = 0;
    if (!wrap) {
        for (const QString &line : linesOf(text))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest;
    }
    for (const QStringView word : QStringView(text).split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word.toString()));
    return widest;
}

} // namespace

void drawCellText(QPainter *painter, const QRect &rect, int alignment, const QString &text, bool wrap)
{
    // Amounts stay on their lines: one, or one per line break (a list of prices).
    const bool severalLines = !wrap && text.contains(u'\n');
    const int flags = alignment | (wrap ? Qt::TextWordWrap : severalLines ? 0 : Qt::TextSingleLine);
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
        QStringList lines = linesOf(text);
        for (QString &line : lines)
            line = metrics.elidedText(line, Qt::ElideRight, rect.width());
        painter->drawText(rect, flags, lines.join(u'\n'));
        return;
    }
    QStringList words = text.split(u' ');
    for (QString &word : words)
        word = metrics.elidedText(word, Qt::ElideRight, rect.width());
    painter->drawText(rect, flags, words.join(u' '));
}

} // namespace grid
