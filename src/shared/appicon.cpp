/*
 * Draws the application icon with QPainter at one requested size: a vertically graded rounded
 * tile, then a gear outline from gear() with a round bore cut out, then a filled hub circle inside
 * the bore. appIcon draws it at seven sizes and puts them in one QIcon. Sizes up to 24 pixels get
 * a half-pixel margin and six teeth instead of nine.
 */
#include "appicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace shared {
namespace {

QPainterPath gear(QPointF centre, qreal outer, qreal inner, int teeth)
{
    QPainterPath path;
    // Each tooth: up the flank, across the top, down the flank, along the root.
    const qreal step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step;
        const auto at = [&](qreal angle, qreal r) {
            return QPointF(centre.x() + r * qCos(angle), centre.y() + r * qSin(angle));
        };
        const QPointF points[] = {at(a - step * 0.30, inner), at(a - step * 0.18, outer), at(a + step * 0.18, outer),
                                  at(a + step * 0.30, inner)};
        if (i == 0)
            path.moveTo(points[0]);
        else
            path.lineTo(points[0]);
        for (int p = 1; p < 4; ++p)
            path.lineTo(points[p]);
        // Arc along the root circle to the next tooth. Angles are negated because qCos/qSin points
        // turn clockwise on screen as the angle grows, while arcTo counts counterclockwise. With
        // nine teeth it starts at 12° and sweeps 16°, ending at 28°, where the next tooth's root
        // starts (40° − 12°).
        path.arcTo(QRectF(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner),
                   -qRadiansToDegrees(a + step * 0.30), -qRadiansToDegrees(step * 0.40));
    }
    path.closeSubpath();
    return path;
}

} // namespace

QImage appIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // At 16 pixels the margin is 0.5; at 256 it is 10.24.
    const qreal margin = size <= 24 ? 0.5 : s * 0.04;
    const QRectF tile(margin, margin, s - 2 * margin, s - 2 * margin);

    QLinearGradient shade(tile.topLeft(), tile.bottomLeft());
    shade.setColorAt(0, QColor(0x55, 0x5A, 0x66));
    shade.setColorAt(1, QColor(0x3D, 0x41, 0x4A));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRoundedRect(tile, s * 0.18, s * 0.18);

    const QPointF centre = tile.center();
    const int teeth = size <= 24 ? 6 : 9;
    // At 16 pixels the tips reach 6.08 and the root 4.64 from the centre.
    QPainterPath wheel = gear(centre, s * 0.38, s * 0.29, teeth);
    const qreal hole = s * 0.13;
    QPainterPath bore;
    bore.addEllipse(centre, hole, hole);
    p.setBrush(QColor(0xD2, 0xF0, 0xF9));
    // Subtracting the bore leaves a ring, so the tile shows through the centre. The hub below is
    // 0.62 of the bore's radius, leaving a gap of tile around it.
    p.drawPath(wheel.subtracted(bore));

    p.setBrush(QColor(0xF0, 0x8A, 0x24));
    p.drawEllipse(centre, hole * 0.62, hole * 0.62);
    return image;
}

QIcon appIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(appIconImage(size)));
    return icon;
}

} // namespace shared
