#pragma once

#include <QByteArray>
#include <QString>

namespace assets {

/// An opening advertisement, 640 × 420 JPEG: `title` in large letters over one of a few colour
/// themes chosen by `index` (any integer, negatives too), with a drawn part, a badge and the
/// dealer's name. The same arguments give the same bytes; callable from any thread.
QByteArray advertisementJpeg(int index, const QString &title);

} // namespace assets
