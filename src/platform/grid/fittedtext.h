#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace grid {

/// The smallest share of the font size a cell's text is drawn at before it is cut.
inline constexpr double SmallestTextScale = 0.7;

/// Draws a cell's text in `rect`: on one line for an amount (`wrap` false; several amounts may
/// stand on lines of their own), wrapped at blanks otherwise. When the amount, or a word of the text, is wider than the
/// cell, the whole text is drawn in a smaller font, down to `SmallestTextScale` of the painter's font; beyond that the
/// amount (each line of amounts), or each word too wide, is cut at the right with an ellipsis. A right-aligned amount
/// is never clipped at the left, where "3.500,88" would read as "500,88", nor a date cut silently to "12.12.20".
void drawCellText(QPainter *painter, const QRect &rect, int alignment, const QString &text, bool wrap);

} // namespace grid
