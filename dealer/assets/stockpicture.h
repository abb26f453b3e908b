#pragma once

#include <QByteArray>
#include <QString>

namespace assets {

/// The product picture of a stock item: the part its description names (or one chosen by the
/// stock number) drawn on a studio background, the brand's logo and the description, 480 × 360
/// JPEG of at most about 40 KB. The same arguments give the same bytes; callable from any thread.
QByteArray stockPictureJpeg(int stockNo, const QString &brand, const QString &description);

} // namespace assets
