/*
 * Builds the grid's fonts from a family, a size in pixels and a weight.
 */
#include "gridstyle.h"

namespace grid {

QFont GridStyle::defaultFont(bool bold)
{
    return makeFont(QStringLiteral("Arial"), 13, bold);
}

QFont GridStyle::makeFont(const QString &family, int pixelSize, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace grid
