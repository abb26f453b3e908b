#pragma once

#include <QList>

namespace grid {

/// The unit of the weighted column arrangement: (grid width − 30) ÷ the sum of the visible
/// columns' weights, cut to whole pixels; 0 when nothing has weight or the grid is too narrow.
int weightedUnit(int gridWidth, int weightSum);

/// The widths of the visible columns in the weighted arrangement: weight × unit each.
QList<int> weightedWidths(int gridWidth, const QList<int> &visibleWeights);

} // namespace grid
