#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>

// Small shared tools of the picture makers: the house colours, fonts, a hash that is the same in
// every process, and image encoding to bytes.
namespace assets::kit {

/// The dealer's house colours (headers, zebra rows, text, accents).
inline const QColor Slate{0x3D, 0x41, 0x4A};
inline const QColor SlateDark{0x2A, 0x2D, 0x33};
inline const QColor RowGrey{0xEF, 0xEF, 0xEF};
inline const QColor Orange{0xF2, 0x8C, 0x28};
inline const QColor Red{0xC8, 0x1E, 0x2D};
inline const QColor Ink{0x43, 0x4C, 0x58};

/// Name of the dealer printed on every picture and document (a fictional dealer).
inline constexpr char16_t DealerName[] = u"TARVEL OTO";

/// FNV-1a over the UTF-16 text. Unlike qHash it does not depend on a per-process seed or on the
/// processor, so a picture made from the same arguments is the same everywhere.
quint32 stableHash(QStringView text, quint32 seed = 0x811C9DC5u);

/// DejaVu Sans at a pixel size (pictures) with anti-aliasing preferred.
QFont sansFont(int pixelSize, bool bold = false);

/// The largest pixel size, from `maxPixelSize` down to `minPixelSize`, at which `text` fits
/// `box` with the given alignment and wrap flags.
QFont fittedFont(const QString &text, const QSizeF &box, int maxPixelSize, int minPixelSize, int flags,
                 bool bold = true);

/// A strong colour for a brand's logo box, the same for the same brand name.
QColor brandColour(const QString &brand);

/// `image` encoded in `format` ("jpeg", "bmp", "png"); quality -1 leaves the writer's default.
/// Empty when the encoder fails.
QByteArray encodeImage(const QImage &image, const char *format, int quality = -1);

} // namespace assets::kit
