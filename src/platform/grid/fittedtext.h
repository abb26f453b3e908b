#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace grid {

/// The smallest share of the font size an amount is drawn at before it is cut.
inline constexpr double SmallestAmountScale = 0.7;

/// Draws an amount on one line in `rect`. An amount wider than the cell is drawn in a smaller
/// font, down to `SmallestAmountScale` of the painter's font; beyond that it is cut at the right
/// with an ellipsis. It is never clipped at the left, where "3.500,88" would read as "500,88".
void drawAmount(QPainter *painter, const QRect &rect, int alignment, const QString &text);

} // namespace grid
