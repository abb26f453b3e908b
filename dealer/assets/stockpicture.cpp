#include "dealer/assets/stockpicture.h"

#include "dealer/assets/drawingkit.h"
#include "dealer/assets/partshapes.h"

#include <QFontMetricsF>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace assets {

namespace {
constexpr int Width = 480;
constexpr int Height = 360;
constexpr int JpegQuality = 80;
} // namespace

QByteArray stockPictureJpeg(int stockNo, const QString &brand, const QString &description)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    QLinearGradient studio(0, 0, 0, Height);
    studio.setColorAt(0, Qt::white);
    studio.setColorAt(0.75, QColor(0xF1, 0xF3, 0xF5));
    studio.setColorAt(1, QColor(0xE2, 0xE6, 0xEA));
    p.fillRect(image.rect(), studio);

    const quint32 seed = kit::stableHash(QString::number(stockNo));
    const QString brandName = brand.trimmed().toUpper();
    const QColor accent = brandName.isEmpty() ? kit::Slate : kit::brandColour(brandName);
    const QRectF partBox(90, 44, 300, 236);

    QRadialGradient shadow(QPointF(Width / 2.0, partBox.bottom() + 4), 150);
    shadow.setColorAt(0, QColor(0, 0, 0, 70));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    p.translate(Width / 2.0, partBox.bottom() + 4);
    p.scale(1, 0.12);
    p.translate(-Width / 2.0, -(partBox.bottom() + 4));
    p.fillRect(QRectF(Width / 2.0 - 160, partBox.bottom() - 150, 320, 310), shadow);
    p.restore();

    drawPart(p, partKindFor(description, seed), partBox, accent, brandName);

    if (!brandName.isEmpty()) { // the maker's logo in the corner, as on the box
        const QFont logoFont = kit::fittedFont(brandName, QSizeF(150, 24), 20, 9, Qt::AlignCenter);
        p.setFont(logoFont);
        const qreal textWidth = std::min(150.0, QFontMetricsF(logoFont).horizontalAdvance(brandName));
        const QRectF logo(14, 14, textWidth + 24, 34);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(logo, 5, 5);
        p.setPen(Qt::white);
        p.drawText(logo, Qt::AlignCenter, QFontMetricsF(logoFont).elidedText(brandName, Qt::ElideRight, 150));
    }

    p.setPen(QColor(0x9A, 0xA0, 0xA6));
    p.setFont(kit::sansFont(11, true));
    p.drawText(QRectF(Width - 174, 14, 160, 16), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromUtf16(kit::DealerName));
    p.setFont(kit::sansFont(11));
    p.drawText(QRectF(Width - 174, 30, 160, 16), Qt::AlignRight | Qt::AlignVCenter,
               u"Stok No: "_s + QString::number(stockNo));

    const QString text = description.simplified();
    if (!text.isEmpty()) {
        const QRectF caption(16, Height - 62, Width - 32, 48);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 215));
        p.drawRoundedRect(caption.adjusted(-6, -4, 6, 4), 6, 6);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        const QFont captionFont = kit::fittedFont(text, caption.size(), 19, 11, flags);
        const QFontMetricsF metrics(captionFont);
        p.setFont(captionFont);
        p.setPen(kit::Ink);
        // A description too long even for the smallest size is cut to about two lines.
        const bool fits = metrics.boundingRect(caption, flags, text).height() <= caption.height();
        p.setClipRect(caption);
        p.drawText(
            caption, flags,
            fits ? text
                 : metrics.elidedText(text, Qt::ElideRight, 2 * caption.width() - 6 * metrics.averageCharWidth()));
    }
    p.end();

    return kit::encodeImage(image, "jpeg", JpegQuality);
}

} // namespace assets
