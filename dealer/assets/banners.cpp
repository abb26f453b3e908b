#include "dealer/assets/banners.h"

#include "dealer/assets/drawingkit.h"
#include "dealer/assets/gifencoder.h"
#include "dealer/assets/partshapes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

qreal easeOut(qreal t)
{
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

// One picture of the header banner. slide: 0 (word outside, right) … 1 (in place);
// reveal: opacity of the offer; sweep: where the light crosses the word, 0 … 1, or < 0 for none.
QImage headerFrame(qreal slide, qreal reveal, qreal sweep)
{
    constexpr int W = 409, H = 100;
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    QLinearGradient ground(0, 0, W, H);
    ground.setColorAt(0, kit::SlateDark);
    ground.setColorAt(1, kit::Slate);
    p.fillRect(image.rect(), ground);
    p.setPen(QPen(QColor(255, 255, 255, 14), 10));
    for (int x = 250; x < W + 100; x += 26)
        p.drawLine(QPointF(x, H), QPointF(x + 60, 0));
    p.fillRect(QRectF(0, 0, 7, H), kit::Red);
    p.fillRect(QRectF(7, 0, 3, H), kit::Orange);

    drawPart(p, PartKind::BrakeDisc, QRectF(318, 8, 84, 84), kit::Red);
    p.setPen(Qt::NoPen);
    p.setBrush(kit::Red);
    p.drawEllipse(QPointF(326, 24), 20, 20); // a sticker on the disc
    p.setPen(Qt::white);
    p.setFont(kit::sansFont(14, true));
    p.drawText(QRectF(306, 4, 40, 40), Qt::AlignCenter, u"%20"_s);

    const QString word = u"KAMPANYA"_s;
    const QFont wordFont = kit::sansFont(38, true);
    const qreal wordWidth = QFontMetricsF(wordFont).horizontalAdvance(word);
    QLinearGradient fill(0, 0, wordWidth, 0);
    fill.setColorAt(0, kit::Orange);
    fill.setColorAt(1, kit::Orange);
    if (sweep >= 0) {
        const qreal at = -0.2 + sweep * 1.4; // the light enters and leaves the word completely
        for (const auto &[offset, colour] :
             {std::pair{-0.12, kit::Orange}, std::pair{0.0, QColor(0xFF, 0xF4, 0xC2)}, std::pair{0.12, kit::Orange}}) {
            const qreal stop = at + offset;
            if (stop > 0 && stop < 1)
                fill.setColorAt(stop, colour);
        }
    }
    // Drawn as text, not as a QPainterPath::addText outline: Qt's outlines of a face depend on
    // the other sizes of it that the thread used before, and the banner must not.
    p.save();
    p.translate(30 + (1 - easeOut(slide)) * (W - 22), 46);
    p.shear(-0.2, 0); // slanted
    p.setFont(wordFont);
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(QPointF(2, 2), word);
    p.setPen(QPen(QBrush(fill), 0));
    p.drawText(QPointF(0, 0), word);
    p.restore();

    if (reveal > 0) {
        p.setOpacity(std::min<qreal>(reveal, 1));
        p.setPen(Qt::white);
        p.setFont(kit::sansFont(14));
        p.drawText(QRectF(24, 52, 260, 20), Qt::AlignLeft | Qt::AlignVCenter, u"Fren ve filtre ürünlerinde"_s);
        p.setFont(kit::sansFont(17, true));
        p.drawText(QRectF(24, 71, 270, 24), Qt::AlignLeft | Qt::AlignVCenter, u"%20'ye varan indirim!"_s);
    }
    return image;
}

constexpr int StripHeight = 50;
constexpr int StripLabelWidth = 118;

QStringList stripMessages()
{
    return {
        u"Saat 15:00'e kadar verilen siparişler aynı gün kargoya teslim edilir"_s,
        u"Yeni sezon fren balatası ve disk stokları depomuzda"_s,
        u"Yağ, hava ve polen filtrelerinde kampanya ay sonuna kadar sürüyor"_s,
        u"Cari hesap ekstrenizi ve açık siparişlerinizi programdan izleyebilirsiniz"_s,
    };
}

// The part of the strip that never moves: ground, edges and the "DUYURU" label.
QImage stripGround(int width)
{
    QImage image(width, StripHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QLinearGradient ground(0, 0, 0, StripHeight);
    ground.setColorAt(0, QColor(0xFA, 0xFB, 0xFC));
    ground.setColorAt(1, QColor(0xE3, 0xE8, 0xED));
    p.fillRect(image.rect(), ground);
    p.fillRect(QRectF(0, 0, width, 2), kit::Orange);
    p.fillRect(QRectF(0, StripHeight - 2, width, 2), kit::Slate);

    QPainterPath label; // a tab pointing into the text
    label.moveTo(0, 2);
    label.lineTo(StripLabelWidth - 14, 2);
    label.lineTo(StripLabelWidth, StripHeight / 2.0);
    label.lineTo(StripLabelWidth - 14, StripHeight - 2);
    label.lineTo(0, StripHeight - 2);
    label.closeSubpath();
    p.fillPath(label, kit::Slate);
    p.setPen(Qt::white);
    p.setFont(kit::sansFont(17, true));
    p.drawText(QRectF(0, 2, StripLabelWidth - 10, StripHeight - 4), Qt::AlignCenter, u"DUYURU"_s);
    return image;
}

// One picture of the strip: message `current` moved left by `progress` (0 … 1) of the text
// area while `next` follows it in from the right.
QImage stripFrame(const QImage &ground, const QFont &font, const QString &current, const QString &next, qreal progress)
{
    QImage image = ground;
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF area(StripLabelWidth + 14, 2, image.width() - StripLabelWidth - 24, StripHeight - 4);
    p.setClipRect(area.adjusted(-12, 0, 10, 0));
    p.setFont(font);
    p.setPen(kit::Ink);
    const qreal shift = (area.width() + 24) * progress;
    p.drawText(area.translated(-shift, 0), Qt::AlignLeft | Qt::AlignVCenter, current);
    if (progress > 0)
        p.drawText(area.translated(area.width() + 24 - shift, 0), Qt::AlignLeft | Qt::AlignVCenter, next);
    return image;
}

} // namespace

QByteArray headerBannerGif()
{
    QList<GifFrame> frames;
    constexpr int slideSteps = 10, revealSteps = 4, sweepSteps = 12;
    for (int i = 1; i <= slideSteps; ++i)
        frames.append({headerFrame(qreal(i) / slideSteps, 0, -1), 5});
    for (int i = 1; i <= revealSteps; ++i)
        frames.append({headerFrame(1, qreal(i) / revealSteps, -1), 6});
    frames.last().delayCs = 120;
    for (int i = 0; i <= sweepSteps; ++i)
        frames.append({headerFrame(1, 1, qreal(i) / sweepSteps), 5});
    frames.append({headerFrame(1, 1, -1), 250});
    return encodeAnimatedGif(frames);
}

QByteArray stripBannerGif(int width)
{
    width = std::clamp(width, 200, 3840);
    const QStringList messages = stripMessages();
    // Each message stands still long enough to be read, then the next pushes it out to the left.
    // A ticker that moves all the time would need a picture for every few pixels of text and
    // make the file many times larger.
    const QFontMetricsF reference(kit::sansFont(19));
    const QString widest =
        *std::max_element(messages.cbegin(), messages.cend(), [&](const QString &a, const QString &b) {
            return reference.horizontalAdvance(a) < reference.horizontalAdvance(b);
        });
    const QFont font = kit::fittedFont(widest, QSizeF(width - StripLabelWidth - 24, StripHeight - 4), 19, 11,
                                       Qt::AlignLeft | Qt::AlignVCenter, false);
    const QImage ground = stripGround(width);
    constexpr int pushSteps = 9;
    QList<GifFrame> frames;
    for (qsizetype m = 0; m < messages.size(); ++m) {
        const QString &current = messages.at(m);
        const QString &next = messages.at((m + 1) % messages.size());
        frames.append({stripFrame(ground, font, current, next, 0), 300});
        for (int i = 1; i < pushSteps; ++i) {
            const qreal t = qreal(i) / pushSteps;
            const qreal eased = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
            frames.append({stripFrame(ground, font, current, next, eased), 5});
        }
    }
    return encodeAnimatedGif(frames, 64);
}

QByteArray bottomBannerBmp()
{
    constexpr int W = 1600, H = 40;
    // Ordered so that no two neighbours share a logo colour.
    static const QStringList brands = {u"FRENSA"_s,  u"ROTAKS"_s,    u"IŞIKPRO"_s,      u"OTOFİL"_s,
                                       u"MEGAPAR"_s, u"KAYA DİSK"_s, u"ASLAN RULMAN"_s, u"TERMOKS"_s};
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QLinearGradient ground(0, 0, 0, H);
    ground.setColorAt(0, Qt::white);
    ground.setColorAt(1, QColor(0xEC, 0xEF, 0xF2));
    p.fillRect(image.rect(), ground);

    const qreal slot = qreal(W) / brands.size();
    const QFont font = kit::sansFont(18, true);
    const QFontMetricsF metrics(font);
    for (int i = 0; i < brands.size(); ++i) {
        const QString &brand = brands.at(i);
        const qreal boxWidth = metrics.horizontalAdvance(brand) + 28;
        const QRectF box(i * slot + (slot - boxWidth) / 2, 6, boxWidth, H - 12);
        p.setPen(Qt::NoPen);
        p.setBrush(kit::brandColour(brand));
        p.drawRoundedRect(box, 4, 4);
        p.setPen(Qt::white);
        p.setFont(font);
        p.drawText(box, Qt::AlignCenter, brand);
        p.setPen(QPen(QColor(0xC5, 0xCB, 0xD1), 1)); // separator at the slot's end, also where the picture joins itself
        p.drawLine(QPointF((i + 1) * slot - 0.5, 8), QPointF((i + 1) * slot - 0.5, H - 8));
    }
    p.end();
    return kit::encodeImage(image, "bmp");
}

} // namespace assets
