/*
 * Shared drawing helpers: a hash that gives the same value in every process, the picture font, a
 * search for the largest font size that fits a box, and encoding of an image into bytes.
 */
#include "dealer/assets/drawingkit.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageWriter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace assets::kit {

quint32 stableHash(QStringView text, quint32 seed)
{
    quint32 hash = seed;
    for (const QChar c : text) {
        hash ^= c.unicode();
        // XOR before multiply is the FNV-1a order; each UTF-16 unit is one step, so a character
        // outside the basic plane takes two.
        hash *= 0x01000193u;
    }
    return hash;
}

QFont sansFont(int pixelSize, bool bold)
{
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont fittedFont(const QString &text, const QSizeF &box, int maxPixelSize, int minPixelSize, int flags, bool bold)
{
    QFont font = sansFont(maxPixelSize, bold);
    // Sizes are tried from the largest down while above minPixelSize, and if none fits the minimum
    // is returned unmeasured, so callers must clip; with 44 and 16, only 44 … 17 are tested.
    for (int size = maxPixelSize; size > minPixelSize; --size) {
        font.setPixelSize(size);
        const QRectF needed = QFontMetricsF(font).boundingRect(QRectF(QPointF(0, 0), box), flags, text);
        if (needed.width() <= box.width() && needed.height() <= box.height())
            return font;
    }
    font.setPixelSize(minPixelSize);
    return font;
}

QColor brandColour(const QString &brand)
{
    // Colours of the kind parts makers use on their boxes; white text reads well on each.
    static constexpr QRgb palette[] = {0xC8102E, 0x003B7A, 0x0B6E4F, 0xD35400, 0x5B2C83,
                                       0x1F5FA8, 0x8E1B1B, 0x00798C, 0x2E3A87, 0xB8860B};
    constexpr auto count = sizeof(palette) / sizeof(palette[0]);
    // Trimming and upper-casing give " frensa" and "FRENSA" the same colour.
    return QColor::fromRgb(palette[stableHash(brand.trimmed().toUpper()) % count]);
}

QByteArray encodeImage(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace assets::kit
