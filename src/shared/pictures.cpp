/*
 * Paints the program's pictures at run time with QPainter on transparent pixmaps: tab pictures as
 * white lines on 32 × 32, stock status discs, grid markers and glyphs on 24 × 24, and a logo
 * scaled from its height. The canvas and magnifier helpers are shared by the public painters.
 * stockStatus feeds stockStatusItems, so both depend on the same codes 0 to 5. The marker lists
 * pair a value with an icon and a caption.
 */
#include "pictures.h"

#include "style.h"

#include <QPainter>
#include <QPainterPath>

namespace pictures {
namespace {

const QColor Dark(0x3D, 0x41, 0x4A);
const QColor Accent(0xE0, 0x3A, 0x2F);
const QColor Light(0xD2, 0xF0, 0xF9);

// A new QPixmap has undefined contents, so it is filled transparent first and only the drawn
// shapes show.
QPixmap canvas(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

// Draws a lens over the upper-left half of r, inset 12 %, and a handle from near the lens rim to
// 12 % in from r's bottom-right corner, with a pen a ninth of r's width. For the search glyph r is
// 22 wide, so the pen is about 2.4 and the lens is 11 × 11 at (3.64, 3.64).
void magnifier(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(QPen(c, r.width() / 9, Qt::SolidLine, Qt::RoundCap));
    const QRectF lens(r.left() + r.width() * 0.12, r.top() + r.height() * 0.12, r.width() * 0.5, r.height() * 0.5);
    p.drawEllipse(lens);
    p.drawLine(lens.center() + QPointF(lens.width() * 0.36, lens.height() * 0.36),
               QPointF(r.right() - r.width() * 0.12, r.bottom() - r.height() * 0.12));
}

} // namespace

QIcon tab(int index)
{
    QPixmap pm = canvas(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = Qt::white;
    p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Indices without a case, such as 2, 4, 9 or 11, fall to the default plain circle.
    switch (index) {
    case 0: // stock list: magnifier over a box
        p.drawRect(QRectF(4, 14, 16, 14));
        magnifier(p, QRectF(12, 2, 18, 18), c);
        break;
    case 1: // statement: a ledger page
    case 3: // previous orders: a clipboard
        p.drawRoundedRect(QRectF(6, 4, 20, 25), 2, 2);
        for (int y : {11, 16, 21})
            p.drawLine(10, y, 22, y);
        // Only index 3 adds the clip on top; without it the clipboard looks the same as the ledger
        // page.
        if (index == 3)
            p.drawRect(QRectF(12, 2, 8, 4));
        break;
    case 5: { // announcements: a megaphone
        QPainterPath path;
        path.moveTo(5, 12);
        path.lineTo(20, 5);
        path.lineTo(20, 27);
        path.lineTo(5, 20);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(24, 11, 28, 9);
        p.drawLine(24, 16, 29, 16);
        p.drawLine(24, 21, 28, 23);
        break;
    }
    case 6: // campaign: a percent sign in a tag
        p.drawEllipse(QRectF(7, 7, 6, 6));
        p.drawEllipse(QRectF(19, 19, 6, 6));
        p.drawLine(24, 7, 8, 25);
        break;
    case 7: // balances: a scale
        p.drawLine(16, 4, 16, 28);
        p.drawLine(6, 9, 26, 9);
        // Arc angles are in sixteenths of a degree, counter-clockwise from three o'clock, so
        // starting at 180° and sweeping 180° draws the lower half of each ellipse.
        p.drawArc(QRectF(3, 12, 8, 6), 180 * 16, 180 * 16);
        p.drawArc(QRectF(21, 12, 8, 6), 180 * 16, 180 * 16);
        p.drawLine(10, 28, 22, 28);
        break;
    case 8: // cart
        p.drawPolyline(
            QPolygonF({QPointF(2, 5), QPointF(7, 5), QPointF(11, 21), QPointF(26, 21), QPointF(29, 9), QPointF(9, 9)}));
        p.drawEllipse(QRectF(10, 24, 4, 4));
        p.drawEllipse(QRectF(22, 24, 4, 4));
        break;
    case 10: // new items: a star
    {
        QPolygonF star;
        // Ten points alternate between radius 13 for even i and 6 for odd i, 36° apart, starting
        // straight up from (16, 17). i = 0 gives (16, 4) and i = 1 gives about (19.5, 12.1).
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 6 : 13;
            const double a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(16 + r * std::cos(a), 17 + r * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    case 12: // virtual POS: a card
        p.drawRoundedRect(QRectF(3, 8, 26, 17), 3, 3);
        p.fillRect(QRectF(3, 12, 26, 4), c);
        break;
    default:
        p.drawEllipse(QRectF(6, 6, 20, 20));
    }
    return QIcon(pm);
}

QPixmap stockStatus(int code)
{
    // The range check also guards the colours array, which is indexed by code. Any other code
    // returns a null pixmap.
    if (code < 0 || code > 5)
        return QPixmap();
    static const QColor colours[] = {QColor(0xC6, 0x28, 0x28), QColor(0x2E, 0x7D, 0x32), QColor(0xF5, 0x7C, 0x00),
                                     QColor(0x15, 0x65, 0xC0), QColor(0x6A, 0x1B, 0x9A), QColor(0x00, 0x83, 0x8F)};
    QPixmap pm = canvas(24, 24);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colours[code]);
    p.drawEllipse(QRectF(2, 2, 20, 20));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (code) {
    case 0: // none: a cross
        p.drawLine(8, 8, 16, 16);
        p.drawLine(16, 8, 8, 16);
        break;
    case 1: // available: a tick
        p.drawPolyline(QPolygonF({QPointF(7, 12.5), QPointF(10.5, 16), QPointF(17, 8)}));
        break;
    case 2: // ask by telephone: a handset
        // The arc runs from 200° to 340° through six o'clock, so the handset's curve bows
        // downward.
        p.drawArc(QRectF(7, 6, 10, 12), 200 * 16, 140 * 16);
        p.drawLine(8, 9, 10, 7);
        p.drawLine(14, 17, 16, 15);
        break;
    case 3: // on the way: an arrow
        p.drawLine(6, 12, 17, 12);
        p.drawPolyline(QPolygonF({QPointF(13, 8), QPointF(17, 12), QPointF(13, 16)}));
        break;
    case 4: // special order: a star point
        p.drawLine(12, 6, 12, 18);
        p.drawLine(6, 12, 18, 12);
        break;
    case 5: // being procured: a clock
        p.drawEllipse(QRectF(6.5, 6.5, 11, 11));
        p.drawPolyline(QPolygonF({QPointF(12, 9), QPointF(12, 12), QPointF(14.5, 13.5)}));
        break;
    }
    return pm;
}

QList<grid::IconItem> stockStatusItems()
{
    // names is indexed by code, so its order must follow the status codes. The literals are UTF-8,
    // so they go through fromUtf8.
    const char *const names[] = {"Yok", "Var", "Telefon Açınız", "Yolda", "Özel Sipariş", "Tedarik Sürecinde"};
    QList<grid::IconItem> items;
    for (int code = 0; code <= 5; ++code)
        items << grid::IconItem{code, QIcon(stockStatus(code)), QString::fromUtf8(names[code])};
    return items;
}

QPixmap logo(int height)
{
    // Uses integer division, so height 60 gives width 101. The shapes below scale with the height,
    // except for the fixed 8 px corner radius.
    const int width = height * 169 / 100;
    QPixmap pm = canvas(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Accent);
    p.drawRoundedRect(QRectF(height * 0.08, height * 0.15, height * 0.7, height * 0.7), 8, 8);
    p.setPen(QPen(Qt::white, height * 0.07));
    p.drawLine(QPointF(height * 0.22, height * 0.32), QPointF(height * 0.64, height * 0.32));
    p.drawLine(QPointF(height * 0.43, height * 0.32), QPointF(height * 0.43, height * 0.72));
    p.setFont(tahoma(height * 19 / 100, true));
    p.setPen(Dark);
    p.drawText(QRectF(height * 0.86, height * 0.12, width, height * 0.4), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("TARVEL"));
    p.setFont(tahoma(height * 12 / 100));
    p.setPen(Accent);
    p.drawText(QRectF(height * 0.86, height * 0.5, width, height * 0.3), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("OTOMOTİV"));
    return pm;
}

QList<grid::IconItem> pictureMarkers()
{
    // Value 0 gets a null icon, so it shows blank rather than the dash.
    return {{1, marker("picture"), QStringLiteral("Var")}, {0, QIcon(), QStringLiteral("Yok")}};
}

QList<grid::IconItem> newItemMarkers()
{
    return {{1, marker("new"), QStringLiteral("Evet")}, {0, marker("none"), QStringLiteral("Hayır")}};
}

QList<grid::IconItem> campaignMarkers(bool blankForNo)
{
    // blankForNo chooses between a null icon and the dash for value 0.
    return {{1, marker("campaign"), QStringLiteral("Evet")},
            {0, blankForNo ? QIcon() : marker("none"), QStringLiteral("Hayır")}};
}

QIcon marker(const char *name)
{
    QPixmap pm = canvas(24, 24);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QByteArray n(name);
    // Names are compared as bytes. Any other name, "none" included, gets the grey dash.
    if (n == "picture") {
        p.setPen(QPen(Dark, 1.6));
        p.setBrush(Light);
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.setBrush(Dark);
        p.drawPolygon(QPolygonF({QPointF(5, 17), QPointF(10, 11), QPointF(13, 14), QPointF(15, 12), QPointF(19, 17)}));
        p.drawEllipse(QRectF(14, 7, 3, 3));
    } else if (n == "new") {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x7D, 0x32));
        p.drawRoundedRect(QRectF(1, 6, 22, 12), 3, 3);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(1, 6, 22, 12), Qt::AlignCenter, QStringLiteral("YENİ"));
    } else if (n == "campaign") {
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        p.drawEllipse(QRectF(2, 2, 20, 20));
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(QRectF(7, 7, 3, 3));
        p.drawEllipse(QRectF(14, 14, 3, 3));
        p.drawLine(16, 7, 8, 17);
    } else {
        p.setPen(QPen(QColor(0xB0, 0xB4, 0xBC), 1.5));
        p.drawLine(8, 12, 16, 12);
    }
    return QIcon(pm);
}

QIcon glyph(const char *name)
{
    QPixmap pm = canvas(24, 24);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QByteArray n(name);
    // Any name other than "search" or "clear", "menu" included, gets the three bars.
    if (n == "search") {
        magnifier(p, QRectF(1, 1, 22, 22), Dark);
    } else if (n == "clear") {
        p.setPen(QPen(Accent, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(6, 6, 18, 18);
        p.drawLine(18, 6, 6, 18);
    } else {
        p.setPen(QPen(Dark, 2.5, Qt::SolidLine, Qt::RoundCap));
        for (int y : {7, 12, 17})
            p.drawLine(5, y, 19, y);
    }
    return QIcon(pm);
}

} // namespace pictures
