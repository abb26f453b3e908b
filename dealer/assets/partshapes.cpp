/*
 * Picks which spare part a description names and draws that part with QPainter. partKindFor
 * upper-cases the description under Turkish case rules and scans an ordered keyword table; if
 * nothing matches, the seed chooses the kind. drawPart centres and scales the painter so that each
 * shape function draws in fixed coordinates, then dispatches on the kind. The shape functions
 * share helpers for metal gradients, rings and shaded holes. They leave the pen, brush and font
 * changed, so each one sets what it needs before drawing, and drawPart wraps the whole call in
 * save and restore.
 */
#include "dealer/assets/partshapes.h"

#include "dealer/assets/drawingkit.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace assets {
namespace {

// Every shape is drawn in a 200 × 200 square around the origin; drawPart maps it into the box.

QLinearGradient metalAcross(qreal x1, qreal x2, qreal y = 0)
{
    // The gradient runs horizontally from x1 to x2. A part drawn between those x positions gets
    // light and dark bands across its width, and past either end the end colours continue.
    QLinearGradient g(x1, y, x2, y);
    g.setColorAt(0.00, QColor(0x6D, 0x73, 0x79));
    g.setColorAt(0.22, QColor(0xE6, 0xE9, 0xEC));
    g.setColorAt(0.45, QColor(0x9A, 0xA1, 0xA8));
    g.setColorAt(0.70, QColor(0xD4, 0xD8, 0xDC));
    g.setColorAt(1.00, QColor(0x6A, 0x70, 0x76));
    return g;
}

// Brushed metal seen face-on: light and dark sectors around the centre.
QConicalGradient metalTurned(qreal angle = 30)
{
    QConicalGradient g(0, 0, angle);
    static constexpr std::array<QRgb, 8> shades = {0x8C9399, 0xE4E7EA, 0x9AA1A7, 0xD5D9DC,
                                                   0x858C92, 0xE8EBED, 0x99A0A6, 0xD0D4D8};
    // Places the eight stops at i/8, that is 0, 0.125, …, 0.875, around the circle starting at
    // `angle` degrees.
    for (size_t i = 0; i < shades.size(); ++i)
        g.setColorAt(qreal(i) / shades.size(), QColor::fromRgb(shades[i]));
    // Repeats the first shade at 1.0 so the end of the sweep meets its start without a hard edge.
    g.setColorAt(1.0, QColor::fromRgb(shades[0]));
    return g;
}

// Fills an annulus. The path's default odd-even fill rule leaves the inner disc unfilled, so
// whatever was drawn beneath still shows through the middle.
void ring(QPainter &p, qreal outer, qreal inner, const QBrush &brush)
{
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), outer, outer);
    path.addEllipse(QPointF(0, 0), inner, inner);
    p.fillPath(path, brush);
}

// Draws a shaded hole of radius r at `at`, with the gradient centre moved 0.3 r down and right. It
// leaves its brush and pen set on the painter, so callers must set their own before drawing
// anything else.
void hole(QPainter &p, QPointF at, qreal r)
{
    QRadialGradient g(at + QPointF(r * 0.3, r * 0.3), r * 1.2);
    g.setColorAt(0, QColor(0x15, 0x17, 0x19));
    g.setColorAt(1, QColor(0x3A, 0x3E, 0x42));
    p.setBrush(g);
    p.setPen(QPen(QColor(255, 255, 255, 90), 0.8));
    p.drawEllipse(at, r, r);
}

void brakeDisc(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4E, 0x53, 0x58)); // the rim seen from the side gives the disc its thickness
    p.drawEllipse(QPointF(7, 8), 92, 92);
    // The face is drawn after the dark ellipse offset by (7, 8), so only a crescent of that
    // ellipse stays visible at the lower right.
    p.setBrush(metalTurned());
    p.drawEllipse(QPointF(0, 0), 92, 92);

    p.setBrush(Qt::NoBrush);
    for (int r = 60; r <= 90; r += 3) { // fine turning marks of the friction ring
        // Radii run 60, 63, …, 90; odd radii (63, 69, …) get alpha 18 and even radii get 10, so
        // the turning marks alternate in strength.
        p.setPen(QPen(QColor(0, 0, 0, r % 2 ? 18 : 10), 0.8));
        p.drawEllipse(QPointF(0, 0), r, r);
    }
    for (int i = 0; i < 30; ++i) { // drilled holes on three radii
        // i * 12° spreads the 30 holes around the disc. i % 3 picks radius 66, 74 or 82 and adds
        // 0, 4 or 8 degrees, so successive holes step outward in a staggered pattern. For example,
        // i = 4 gives 52° at radius 74.
        const qreal a = qDegreesToRadians(i * 12.0 + (i % 3) * 4.0);
        const qreal r = 66 + (i % 3) * 8;
        hole(p, QPointF(r * qCos(a), r * qSin(a)), 2.8);
    }

    QRadialGradient hat(QPointF(-12, -12), 60);
    hat.setColorAt(0, QColor(0x7A, 0x80, 0x86));
    hat.setColorAt(1, QColor(0x3F, 0x44, 0x49));
    p.setPen(QPen(QColor(0x2E, 0x32, 0x36), 1.5));
    p.setBrush(hat);
    p.drawEllipse(QPointF(0, 0), 54, 54);
    p.setBrush(QColor(0x6B, 0x71, 0x77));
    p.drawEllipse(QPointF(0, 0), 40, 40);
    for (int i = 0; i < 5; ++i) {
        // Five bolt holes sit 72° apart on radius 28. The first is at -90°, which is straight up
        // because y points down.
        const qreal a = qDegreesToRadians(-90 + i * 72.0);
        hole(p, QPointF(28 * qCos(a), 28 * qSin(a)), 5.2);
    }
    hole(p, QPointF(0, 0), 16);

    p.setPen(QPen(QColor(255, 255, 255, 110), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock, so this
    // highlight spans 100° to 150° on the upper left of the friction ring.
    p.drawArc(QRectF(-84, -84, 168, 168), 100 * 16, 50 * 16);
}

// Builds one pad's backing-plate outline: a curved top and bottom edge plus two rounded ears. The
// ears overlap the body (for example x -78 to -70 on the left), and simplified() merges the parts
// into a single outline so the pen draws no seams inside.
QPainterPath padOutline()
{
    QPainterPath path;
    path.moveTo(-78, -22);
    path.quadTo(0, -52, 78, -22);
    path.lineTo(80, 22);
    path.quadTo(0, 0, -80, 22);
    path.closeSubpath();
    path.addRoundedRect(QRectF(-92, -20, 22, 24), 6, 6); // mounting ears
    path.addRoundedRect(QRectF(70, -20, 22, 24), 6, 6);
    return path.simplified();
}

void brakePad(QPainter &p, QPointF offset)
{
    // Saving and restoring around the translate keeps this pad's offset from shifting the second
    // pad that drawPart draws.
    p.save();
    p.translate(offset);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    // Draws the same outline, moved by (4, 6) and in translucent black, before the plate so that
    // it shows as a drop shadow.
    p.drawPath(padOutline().translated(4, 6));

    QLinearGradient plate(0, -50, 0, 25);
    plate.setColorAt(0, QColor(0xBF, 0xC5, 0xCA));
    plate.setColorAt(1, QColor(0x72, 0x79, 0x7F));
    p.setPen(QPen(QColor(0x45, 0x4A, 0x4F), 1.2));
    p.setBrush(plate);
    p.drawPath(padOutline());
    hole(p, QPointF(-82, -8), 4);
    hole(p, QPointF(82, -8), 4);

    QPainterPath lining;
    lining.moveTo(-66, -14);
    lining.quadTo(0, -40, 66, -14);
    lining.lineTo(68, 16);
    lining.quadTo(0, -2, -68, 16);
    lining.closeSubpath();
    QLinearGradient mat(0, -40, 0, 16);
    mat.setColorAt(0, QColor(0x4A, 0x4C, 0x4F));
    mat.setColorAt(1, QColor(0x1E, 0x1F, 0x21));
    p.setPen(Qt::NoPen);
    p.setBrush(mat);
    p.drawPath(lining);
    p.setPen(QPen(QColor(0x0C, 0x0C, 0x0D), 3));
    p.drawLine(QPointF(0, -26), QPointF(0, 5)); // the slot in the lining
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawLine(QPointF(-60, -12), QPointF(-52, 10));
    p.drawLine(QPointF(60, -12), QPointF(52, 10));

    p.setPen(QPen(QColor(0xA8, 0xAE, 0xB3), 2.2)); // wear warning clip
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(48, 8, 20, 18), 180 * 16, 180 * 16);
    p.restore();
}

void oilFilter(QPainter &p, const QColor &accent, const QString &label)
{
    // rx and ry are the half-axes of the ellipse used for the can's round ends; top and bottom are
    // the y positions of the top and bottom ellipse centres.
    constexpr qreal rx = 56, ry = 15, top = -58, bottom = 74;
    p.setPen(Qt::NoPen);

    QLinearGradient can(-rx, 0, rx, 0);
    can.setColorAt(0.00, accent.darker(190));
    can.setColorAt(0.28, accent.lighter(135));
    can.setColorAt(0.42, accent);
    can.setColorAt(0.85, accent.darker(160));
    can.setColorAt(1.00, accent.darker(220));
    QPainterPath body;
    body.moveTo(-rx, top);
    body.lineTo(-rx, bottom);
    // Starting at 180° and sweeping 180° traces the lower half of the bottom ellipse from left to
    // right, which gives the can a rounded bottom.
    body.arcTo(QRectF(-rx, bottom - ry, 2 * rx, 2 * ry), 180, 180);
    body.lineTo(rx, top);
    body.closeSubpath();
    p.setBrush(can);
    p.drawPath(body);

    for (int i = 1; i < 24; ++i) { // pressed grip ribs; denser towards the edges of the can
        // x = -rx·cos(πi/24) for i = 1…23 spaces the ribs by equal angles over a half turn, so
        // they bunch towards ±rx like lines on a cylinder seen from the side; i = 12 gives x = 0.
        // The ry·sin term makes both rib ends follow the curve of the bottom ellipse.
        const qreal x = -rx * qCos(M_PI * i / 24);
        p.setPen(QPen(QColor(0, 0, 0, 60), 1.2));
        p.drawLine(QPointF(x, bottom - 24 + ry * qSin(M_PI * i / 24)),
                   QPointF(x, bottom - 6 + ry * qSin(M_PI * i / 24)));
    }

    QPainterPath band;
    band.moveTo(-rx, -14);
    // The top edge follows the lower half of the ellipse at y = -14. The sweep of -180° from 0°
    // then runs right to left along the lower half of the ellipse at y = 30, so the band wraps
    // around the can instead of having flat edges.
    band.arcTo(QRectF(-rx, -14 - ry, 2 * rx, 2 * ry), 180, 180);
    band.lineTo(rx, 30);
    band.arcTo(QRectF(-rx, 30 - ry, 2 * rx, 2 * ry), 0, -180);
    band.closeSubpath();
    QLinearGradient paper(-rx, 0, rx, 0);
    paper.setColorAt(0, QColor(0xB9, 0xBD, 0xC2));
    paper.setColorAt(0.3, QColor(0xFA, 0xFA, 0xFA));
    paper.setColorAt(1, QColor(0x9C, 0xA1, 0xA6));
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawPath(band);
    if (!label.isEmpty()) {
        const QRectF area(-44, -4, 84, 26);
        const QFont font = kit::fittedFont(label, area.size(), 20, 8, Qt::AlignCenter);
        p.setPen(accent.darker(150));
        p.setFont(font);
        // The label is also elided to the area's width, so a label that the chosen font still
        // cannot fit ends in an ellipsis instead of running past the band.
        p.drawText(area, Qt::AlignCenter, QFontMetricsF(font).elidedText(label, Qt::ElideRight, area.width()));
    }

    // Base plate with the rubber gasket and the threaded centre, seen from above.
    p.setBrush(metalAcross(-rx, rx));
    p.setPen(QPen(QColor(0x4A, 0x4F, 0x54), 1));
    p.drawEllipse(QPointF(0, top), rx, ry);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x1A, 0x1A, 0x1A), 5));
    p.drawEllipse(QPointF(0, top), 42, 10.5);
    // Eight openings sit 45° apart on an ellipse 26 wide by 6.5 high, squashed vertically like the
    // plate they lie on.
    for (int i = 0; i < 8; ++i) {
        const qreal a = 2 * M_PI * i / 8;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x25, 0x28, 0x2B));
        p.drawEllipse(QPointF(26 * qCos(a), top + 6.5 * qSin(a)), 3.5, 1.6);
    }
    p.setBrush(QColor(0x2C, 0x2F, 0x32));
    p.setPen(QPen(QColor(0xC8, 0xCC, 0xD0), 1.2));
    p.drawEllipse(QPointF(0, top), 13, 3.5);
}

void bulb(QPainter &p, const QColor &accent)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x22, 0x22)); // plug with its two pins
    p.drawRoundedRect(QRectF(-17, 58, 34, 26), 3, 3);
    p.setBrush(metalAcross(-4, 4));
    p.drawRect(QRectF(-11, 84, 5, 16));
    p.drawRect(QRectF(6, 84, 5, 16));

    p.setBrush(metalAcross(-24, 24));
    p.drawRect(QRectF(-22, 18, 44, 42));
    p.setBrush(metalAcross(-48, 48));
    p.setPen(QPen(QColor(0x55, 0x5A, 0x5F), 1));
    p.drawRoundedRect(QRectF(-48, 10, 96, 12), 3, 3);

    p.setPen(QPen(QColor(0x9E, 0xA4, 0xAA), 1.6)); // filament supports
    p.drawLine(QPointF(-8, 10), QPointF(-8, -40));
    p.drawLine(QPointF(8, 10), QPointF(8, -22));
    QPainterPath coil;
    coil.moveTo(-8, -40);
    for (int i = 0; i <= 12; ++i)
        coil.lineTo(-8 + 16.0 * i / 12, -40 + 18.0 * i / 12 + ((i % 2) ? -3 : 3));
    p.setPen(QPen(QColor(0xB0, 0x7A, 0x2A), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(coil);

    QLinearGradient glass(-22, 0, 22, 0);
    glass.setColorAt(0, QColor(200, 220, 235, 150));
    glass.setColorAt(0.3, QColor(255, 255, 255, 70));
    glass.setColorAt(1, QColor(170, 195, 215, 150));
    // The translucent glass is drawn after the filament and supports so they show through it.
    p.setBrush(glass);
    p.setPen(QPen(QColor(120, 140, 160, 160), 1.2));
    p.drawRoundedRect(QRectF(-22, -84, 44, 96), 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(accent.darker(120)); // coloured cap of the "white light" bulbs
    // The chord covers the top half of a 44 × 40 ellipse, matching the rounded top of the glass,
    // which has the same width and corner radius 20.
    p.drawChord(QRectF(-22, -84, 44, 40), 0, 180 * 16);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawRoundedRect(QRectF(-15, -60, 5, 56), 2.5, 2.5);
}

void bearing(QPainter &p)
{
    // Draws in layers from the outside in: shadow, outer ring, dark groove, balls, cage, inner
    // ring and bore. The outlines at 372 are stroked last so every edge stays crisp over the
    // fills.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4A, 0x4F, 0x54));
    p.drawEllipse(QPointF(6, 9), 92, 92);
    ring(p, 92, 70, metalTurned(10));
    ring(p, 70, 46, QColor(0x26, 0x29, 0x2C));
    for (int i = 0; i < 13; ++i) {
        const qreal a = 2 * M_PI * i / 13;
        const QPointF c(58 * qCos(a), 58 * qSin(a));
        // Moving the gradient centre by (-3.5, -3.5) puts each ball's highlight at its upper left.
        // Balls of radius 10 on radius 58 fill the groove between 48 and 68.
        QRadialGradient ball(c + QPointF(-3.5, -3.5), 12);
        ball.setColorAt(0, Qt::white);
        ball.setColorAt(0.35, QColor(0xC4, 0xC9, 0xCE));
        ball.setColorAt(1, QColor(0x4E, 0x54, 0x5A));
        p.setBrush(ball);
        p.drawEllipse(c, 10, 10);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xB8, 0x8A, 0x3C), 2.5)); // brass cage
    p.drawEllipse(QPointF(0, 0), 58, 58);
    p.setPen(Qt::NoPen);
    // Starting the inner ring's sweep at 200° instead of the outer ring's 10° keeps its light
    // sectors out of line with the outer ring's.
    ring(p, 46, 28, metalTurned(200));
    QRadialGradient bore(QPointF(6, 6), 30);
    bore.setColorAt(0, QColor(0x10, 0x11, 0x12));
    bore.setColorAt(1, QColor(0x3C, 0x40, 0x44));
    p.setBrush(bore);
    p.drawEllipse(QPointF(0, 0), 28, 28);
    p.setPen(QPen(QColor(0, 0, 0, 70), 1));
    p.setBrush(Qt::NoBrush);
    for (const qreal r : {92.0, 70.0, 46.0, 28.0})
        p.drawEllipse(QPointF(0, 0), r, r);
}

void sparkPlug(QPainter &p)
{
    p.save();
    // The whole plug is drawn rotated by 32° about the origin; the restore at the end undoes the
    // rotation for the caller.
    p.rotate(32);
    p.setPen(Qt::NoPen);
    p.setBrush(metalAcross(-8, 8));
    p.drawRoundedRect(QRectF(-8, -100, 16, 16), 3, 3); // terminal nut

    QPainterPath insulator; // white ceramic with its ribs
    insulator.moveTo(-10, -84);
    // The left edge walks down in five 12-unit steps from y -84, bulging out to x -13 in each step
    // for a rib. The loop at 395 retraces the same steps on the right from bottom to top, so the
    // closed outline is mirror-symmetric.
    for (int i = 0; i < 5; ++i) {
        const qreal y = -84 + i * 12;
        insulator.lineTo(-13, y + 3);
        insulator.lineTo(-13, y + 9);
        insulator.lineTo(-10, y + 12);
    }
    insulator.lineTo(-16, -16);
    insulator.lineTo(16, -16);
    insulator.lineTo(10, -24);
    for (int i = 4; i >= 0; --i) {
        const qreal y = -84 + i * 12;
        insulator.lineTo(13, y + 9);
        insulator.lineTo(13, y + 3);
        insulator.lineTo(10, y);
    }
    insulator.closeSubpath();
    QLinearGradient ceramic(-16, 0, 16, 0);
    ceramic.setColorAt(0, QColor(0xC9, 0xCB, 0xCE));
    ceramic.setColorAt(0.35, QColor(0xFF, 0xFF, 0xFF));
    ceramic.setColorAt(1, QColor(0xB3, 0xB6, 0xBA));
    p.setBrush(ceramic);
    p.setPen(QPen(QColor(0x9A, 0x9E, 0xA3), 0.8));
    p.drawPath(insulator);

    p.setPen(Qt::NoPen); // hexagon: three faces in three shades
    p.setBrush(QColor(0x8D, 0x94, 0x9A));
    p.drawRect(QRectF(-28, -16, 14, 32));
    p.setBrush(QColor(0xDD, 0xE1, 0xE4));
    p.drawRect(QRectF(-14, -16, 28, 32));
    p.setBrush(QColor(0x76, 0x7C, 0x82));
    p.drawRect(QRectF(14, -16, 14, 32));
    p.setBrush(metalAcross(-22, 22));
    p.drawRect(QRectF(-22, 16, 44, 8));

    p.setBrush(metalAcross(-15, 15));
    p.drawRect(QRectF(-15, 24, 30, 56));
    p.setPen(QPen(QColor(0x55, 0x5B, 0x61), 1.4));
    // Each line rises 3 units from left to right to slant the thread; y = 27, 32, …, 77 gives
    // eleven lines.
    for (qreal y = 27; y < 80; y += 5)
        p.drawLine(QPointF(-15, y), QPointF(15, y + 3)); // thread
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xEF, 0xEF, 0xEF));
    p.drawRect(QRectF(-4, 80, 8, 6));
    p.setBrush(QColor(0x6E, 0x74, 0x7A));
    p.drawRect(QRectF(-3, 86, 6, 6));
    p.drawRect(QRectF(10, 80, 4, 18));
    p.drawRect(QRectF(-2, 95, 16, 4)); // ground electrode
    p.restore();
}

void wiperBlade(QPainter &p)
{
    p.save();
    p.rotate(-18);
    QPainterPath spine;
    spine.moveTo(-100, 4);
    spine.quadTo(0, -14, 100, 4);
    spine.lineTo(100, 12);
    spine.quadTo(0, -4, -100, 12);
    spine.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // Draws the spine moved by (3, 10) in translucent black first, as its shadow.
    p.drawPath(spine.translated(3, 10));
    QLinearGradient black(0, -14, 0, 14);
    black.setColorAt(0, QColor(0x55, 0x58, 0x5C));
    black.setColorAt(0.5, QColor(0x22, 0x23, 0x25));
    black.setColorAt(1, QColor(0x0E, 0x0E, 0x0F));
    p.setBrush(black);
    p.drawPath(spine);

    QPainterPath spoiler; // the aerofoil on top of a flat blade
    spoiler.moveTo(-96, 4);
    spoiler.quadTo(0, -26, 96, 4);
    // Both curves end at x ±96, y 4, so the path is a closed crescent that the brush fills. The
    // pen is still NoPen from the shadow.
    spoiler.quadTo(0, -12, -96, 4);
    p.setBrush(QColor(0x2B, 0x2D, 0x30));
    p.drawPath(spoiler);
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 2)); // rubber lip
    p.setBrush(Qt::NoBrush);
    QPainterPath lip;
    lip.moveTo(-99, 14);
    lip.quadTo(0, -2, 99, 14);
    // The lip is an open path drawn with no brush, so only its 2-unit stroke shows.
    p.drawPath(lip);

    p.setPen(Qt::NoPen);
    p.setBrush(metalAcross(-16, 16, -10));
    p.drawRoundedRect(QRectF(-16, -16, 32, 16), 3, 3); // adapter
    p.setBrush(QColor(0x18, 0x19, 0x1B));
    p.drawRoundedRect(QRectF(-10, -13, 20, 10), 2, 2);
    p.setBrush(QColor(0x3A, 0x3C, 0x40));
    p.drawRoundedRect(QRectF(-104, 0, 10, 14), 3, 3); // end caps
    p.drawRoundedRect(QRectF(94, 0, 10, 14), 3, 3);
    p.restore();
}

void ribbedBelt(QPainter &p)
{
    // A belt as it comes in its box: a loose loop seen at an angle, ribs on the inside.
    const QRectF loop(-92, -56, 184, 112);
    p.setBrush(Qt::NoBrush);
    // The belt is a stroke only. Each ellipse is an 18-wide pen with no brush, and the shadow copy
    // is moved by (4, 8).
    p.setPen(QPen(QColor(0, 0, 0, 45), 18));
    p.drawEllipse(loop.translated(4, 8));
    p.setPen(QPen(QColor(0x1C, 0x1D, 0x1F), 18));
    p.drawEllipse(loop);
    for (int i = -2; i <= 2; ++i) {
        p.setPen(QPen(QColor(0x4C, 0x4F, 0x53), 1.2));
        // i from -2 to 2 insets the ellipse by -6, -3, 0, 3 and 6 on every side, putting five thin
        // rib lines inside the 18-wide band, which reaches 9 either side of the loop.
        p.drawEllipse(loop.adjusted(i * 3, i * 3, -i * 3, -i * 3));
    }
    p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    // A highlight just outside the loop, from 60° to 120°, along the top of the belt.
    p.drawArc(loop.adjusted(-7, -7, 7, 7), 60 * 16, 60 * 16);
}

} // namespace

PartKind partKindFor(const QString &description, quint32 seed)
{
    // "DİSK BALATA" names a pad, so pads are looked for before discs.
    static const std::pair<QStringList, PartKind> keywords[] = {
        {{u"BALATA"_s}, PartKind::BrakePad},
        {{u"DİSK"_s, u"DISK"_s}, PartKind::BrakeDisc},
        {{u"FİLTRE"_s, u"FILTRE"_s, u"FILTER"_s}, PartKind::OilFilter},
        {{u"AMPUL"_s, u"LAMBA"_s}, PartKind::Bulb},
        {{u"RULMAN"_s}, PartKind::Bearing},
        {{u"BUJİ"_s, u"BUJI"_s}, PartKind::SparkPlug},
        {{u"SİLECEK"_s, u"SILECEK"_s}, PartKind::WiperBlade},
        {{u"KAYIŞ"_s, u"KAYIS"_s}, PartKind::RibbedBelt},
    };
    // Under Turkish case rules a lower-case i upper-cases to İ. Typed text can therefore reach the
    // table as DİSK or as DISK, which is why each word is listed both ways. The first match in
    // table order wins.
    const QString upper = QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(description);
    for (const auto &[words, kind] : keywords) {
        for (const QString &word : words) {
            if (upper.contains(word))
                return kind;
        }
    }
    // seed % 8 maps any seed onto an enumerator in declaration order; seed 10 gives 2, OilFilter.
    // PartKindCount must equal the number of enumerators, or this cast yields a kind that the
    // switch in drawPart does not handle.
    return PartKind(seed % PartKindCount);
}

void drawPart(QPainter &painter, PartKind kind, const QRectF &box, const QColor &accent, const QString &label)
{
    // The restore at the end returns the caller's transform, pen, brush and font, which the shape
    // functions change.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center());
    // Fits the 200-unit square into the box's shorter side. A 300 × 150 box gives 0.75, so the
    // shape spans 150 × 150 in the centre and the rest of the wider side stays empty.
    const qreal scale = std::min(box.width(), box.height()) / 200.0;
    painter.scale(scale, scale);
    switch (kind) {
    case PartKind::BrakeDisc:
        brakeDisc(painter);
        break;
    case PartKind::BrakePad:
        // Two pads offset in opposite directions form an overlapping pair, with the second drawn
        // over the first.
        brakePad(painter, QPointF(-10, -22));
        brakePad(painter, QPointF(10, 26));
        break;
    case PartKind::OilFilter:
        oilFilter(painter, accent, label);
        break;
    case PartKind::Bulb:
        bulb(painter, accent);
        break;
    case PartKind::Bearing:
        bearing(painter);
        break;
    case PartKind::SparkPlug:
        sparkPlug(painter);
        break;
    case PartKind::WiperBlade:
        wiperBlade(painter);
        break;
    case PartKind::RibbedBelt:
        ribbedBelt(painter);
        break;
    }
    painter.restore();
}

} // namespace assets
