#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace assets {

struct GifFrame
{
    QImage image;     // every frame the size of the first
    int delayCs = 10; // how long it stays, in hundredths of a second
};

/// An endlessly looping animated GIF (GIF89a, NETSCAPE2.0 loop) written with giflib. All frames
/// share one colour map of at most `colours` entries (2 … 256), quantised over every frame at once
/// so a colour does not flicker from frame to frame; a frame stores only the rectangle that
/// changed since the one before, and a frame that changes nothing lengthens the previous one.
/// Empty when the frames are empty or of different sizes, or when giflib fails.
QByteArray encodeAnimatedGif(const QList<GifFrame> &frames, int colours = 256);

} // namespace assets
