/*
 * Splits the grid width, less the reserve, into whole-pixel units and gives each visible column
 * its weight in units.
 */
#include "columnlayout.h"

#include <numeric>

namespace grid {

int weightedUnit(int gridWidth, int weightSum)
{
    if (weightSum <= 0 || gridWidth <= ArrangementReserve)
        return 0;
    // For example, width 330 and weights 1 and 2 give a unit of (330 − 30) / 3 = 100, so widths
    // 100 and 200.
    return (gridWidth - ArrangementReserve) / weightSum;
}

QList<int> weightedWidths(int gridWidth, const QList<int> &visibleWeights)
{
    const int unit = weightedUnit(gridWidth, std::accumulate(visibleWeights.cbegin(), visibleWeights.cend(), 0));
    QList<int> widths;
    widths.reserve(visibleWeights.size());
    for (int weight : visibleWeights)
        widths.append(weight * unit);
    return widths;
}

} // namespace grid
