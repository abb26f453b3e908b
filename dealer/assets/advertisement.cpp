/*
 * Paints one advertisement picture with QPainter in fixed layers and returns it as JPEG bytes. The
 * theme taken from the table by index supplies the gradient colours, the accent, the drawn part,
 * the badge word and the tagline. The dealer name, the title and the footer are drawn over that,
 * and each later layer covers the earlier ones, so the order of the steps is the order in which
 * things show.
 */
#include "dealer/assets/advertisement.h"

#include "dealer/assets/drawingkit.h"
#include "dealer/assets/partshapes.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

constexpr int Width = 640;
constexpr int Height = 420;
constexpr int JpegQuality = 82;

// from and to are the gradient's corner colours, and accent fills the badge, the part and the
// short underline; badge and tagline are UTF-16 texts turned into QString only when drawn.
struct Theme
{
    QRgb from, to, accent;
    PartKind part;
    const char16_t *badge;
    const char16_t *tagline;
};

// Text on the pictures is the dealer's own sales talk.
constexpr Theme themes[] = {
    {0x8E1B1B, 0xC8102E, 0xFFC845, PartKind::BrakeDisc, u"KAMPANYA", u"Fren sistemlerinde bayilere özel fiyatlar"},
    {0x0B2545, 0x1F5FA8, 0xF28C28, PartKind::OilFilter, u"YENİ", u"Yeni sezon ürünleri depomuzda, hemen sipariş verin"},
    {0x0B3D2E, 0x0B6E4F, 0xF2E94E, PartKind::Bearing, u"FIRSAT", u"Sınırlı stok: kaçırmadan sepetinize ekleyin"},
    {0x2A2D33, 0x3D414A, 0xF28C28, PartKind::Bulb, u"%15", u"Aydınlatma ürünlerinde net %15 indirim"},
};

} // namespace

QByteArray advertisementJpeg(int index, const QString &title)
{
    constexpr int themeCount = int(sizeof(themes) / sizeof(themes[0]));
    // The double modulo maps any index, negatives too, onto the table: with four themes, -1 gives
    // (-1 % 4 + 4) % 4 = 3 and 9 gives 1.
    const Theme &theme = themes[((index % themeCount) + themeCount) % themeCount];
    const QColor accent = QColor::fromRgb(theme.accent);

    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QLinearGradient ground(0, 0, Width, Height);
    ground.setColorAt(0, QColor::fromRgb(theme.from));
    ground.setColorAt(1, QColor::fromRgb(theme.to));
    p.fillRect(image.rect(), ground);

    QPainterPath stripes; // diagonal light bands behind the part
    // Bands start at x = 300 along the bottom and lean 260 pixels right toward the top, so the
    // title side left of 300 is never crossed; x runs 300, 370 … 790, eight bands.
    for (int x = 300; x < Width + 200; x += 70) {
        stripes.moveTo(x, Height);
        stripes.lineTo(x + 34, Height);
        stripes.lineTo(x + 34 + 260, 0);
        stripes.lineTo(x + 260, 0);
        stripes.closeSubpath();
    }
    p.fillPath(stripes, QColor(255, 255, 255, 18));

    QRadialGradient spot(QPointF(478, 210), 190);
    spot.setColorAt(0, QColor(255, 255, 255, 70));
    spot.setColorAt(1, QColor(255, 255, 255, 0));
    // The rectangle spans about the spot's radius around its centre, and past 190 pixels the
    // gradient ends fully transparent, so the rectangle's corners leave the ground unchanged.
    p.fillRect(QRectF(290, 20, 380, 380), spot);
    drawPart(p, theme.part, QRectF(350, 92, 256, 236), accent, QString::fromUtf16(kit::DealerName));

    const QString badge = QString::fromUtf16(theme.badge);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QPointF(560, 70), 52, 52);
    p.setPen(QColor::fromRgb(theme.from));
    p.setFont(kit::fittedFont(badge, QSizeF(84, 40), 26, 10, Qt::AlignCenter));
    p.drawText(QRectF(518, 50, 84, 40), Qt::AlignCenter, badge);

    p.setPen(Qt::white);
    p.setFont(kit::sansFont(18, true));
    p.drawText(QRectF(36, 28, 300, 28), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf16(kit::DealerName));
    p.fillRect(QRectF(36, 60, 64, 5), accent);

    const QRectF titleBox(36, 88, 300, 190);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    const QString text = title.simplified().isEmpty() ? u"Yedek parçada doğru adres"_s : title.simplified();
    p.setFont(kit::fittedFont(text, titleBox.size(), 44, 16, flags));
    p.setClipRect(titleBox); // a title too long for the smallest size stays inside its box
    p.drawText(titleBox, flags, text);
    // Clipping goes off again so the tagline and footer below are not cut to the title box.
    p.setClipping(false);

    p.setPen(QColor(255, 255, 255, 225));
    p.setFont(kit::sansFont(16));
    p.drawText(QRectF(36, 290, 290, 50), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QString::fromUtf16(theme.tagline));

    p.fillRect(QRectF(0, Height - 44, Width, 44), QColor(0, 0, 0, 90));
    p.setPen(Qt::white);
    p.setFont(kit::sansFont(14, true));
    p.drawText(QRectF(36, Height - 44, Width - 72, 44), Qt::AlignLeft | Qt::AlignVCenter,
               u"B2B programından 7/24 sipariş verin  •  Aynı gün kargo"_s);
    p.end();
    return kit::encodeImage(image, "jpeg", JpegQuality);
}

} // namespace assets
