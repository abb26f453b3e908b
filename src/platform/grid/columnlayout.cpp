#include "columnlayout.h"

#include <numeric>

namespace grid {

int weightedUnit(int gridWidth, int weightSum)
{
    // The 30 pixels leave room for the indicator, the borders and the vertical scroll bar.
    if (weightSum <= 0 || gridWidth <= 30)
        return 0;
    return (gridWidth - 30) / weightSum;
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
