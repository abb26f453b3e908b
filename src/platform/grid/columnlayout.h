#pragma once

#include <QList>

namespace grid {

/// The pixels the weighted arrangement leaves for the indicator, the borders and the vertical
/// scroll bar.
inline constexpr int ArrangementReserve = 30;

/// The unit of the weighted column arrangement: (grid width − 30) ÷ the sum of the visible
/// columns' weights, cut to whole pixels; 0 when nothing has weight or the grid is too narrow.
int weightedUnit(int gridWidth, int weightSum);

/// The widths of the visible columns in the weighted arrangement: weight × unit each.
QList<int> weightedWidths(int gridWidth, const QList<int> &visibleWeights);

} // namespace grid
