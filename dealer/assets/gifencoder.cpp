/*
 * Turns same-sized frames into one looping GIF held in memory. The pixels of all frames are split
 * into red, green and blue planes and quantised together into one shared palette. Each frame is
 * then compared with the one before it by palette index, so only the changed rectangle is written,
 * and a frame with no change only lengthens its predecessor's delay. giflib writes through a
 * callback that appends to the result, and any failure gives empty bytes.
 */
#include "dealer/assets/gifencoder.h"

#include <QMutex>
#include <QRect>
#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <gif_lib.h>
#include <vector>

namespace assets {

namespace {

// giflib's write callback: UserData is the byte array given to EGifOpen, and returning the full
// length tells giflib every byte was taken.
int appendToByteArray(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// Smallest rectangle holding every pixel that differs between two frames; empty when none does.
QRect changedRect(const GifByteType *before, const GifByteType *after, int width, int height)
{
    // The starting values lie outside the picture, so if no row differs, bottom stays -1 and the
    // result is empty.
    int top = height, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const GifByteType *a = before + qsizetype(y) * width;
        const GifByteType *b = after + qsizetype(y) * width;
        if (std::memcmp(a, b, size_t(width)) == 0)
            continue;
        top = std::min(top, y);
        bottom = y;
        // These scans need no bounds check, because memcmp has just found a difference in this
        // row, so both loops stop on it.
        int x = 0;
        while (a[x] == b[x])
            ++x;
        left = std::min(left, x);
        x = width - 1;
        while (a[x] == b[x])
            --x;
        right = std::max(right, x);
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

struct PlannedFrame
{
    qsizetype frame;
    QRect area;
    int delayCs;
};

} // namespace

QByteArray encodeAnimatedGif(const QList<GifFrame> &frames, int colours)
{
    if (frames.isEmpty())
        return {};
    const int width = frames.first().image.width();
    const int height = frames.first().image.height();
    const qsizetype framePixels = qsizetype(width) * height;
    // giflib counts the quantiser's pixels in an int and a GIF's sides in 16 bits.
    if (framePixels == 0 || width > 0xFFFF || height > 0xFFFF || framePixels * frames.size() > INT_MAX)
        return {};
    // Every frame must match the first, since all frames share one pixel layout in the planes.
    for (const GifFrame &f : frames) {
        if (f.image.width() != width || f.image.height() != height)
            return {};
    }

    const auto total = static_cast<size_t>(framePixels * frames.size());
    std::vector<GifByteType> red(total), green(total), blue(total), index(total);
    for (qsizetype k = 0; k < frames.size(); ++k) {
        const QImage rgb = frames.at(k).image.convertToFormat(QImage::Format_RGB32);
        qsizetype i = k * framePixels;
        for (int y = 0; y < height; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            for (int x = 0; x < width; ++x, ++i) {
                red[size_t(i)] = GifByteType(qRed(line[x]));
                green[size_t(i)] = GifByteType(qGreen(line[x]));
                blue[size_t(i)] = GifByteType(qBlue(line[x]));
            }
        }
    }

    // One map for all frames: the frames are quantised as one tall picture. giflib's quantiser
    // sorts through a global variable, so only one thread may run it at a time.
    const int bits = GifBitSize(std::clamp(colours, 2, 256));
    // Passed by address to the quantiser; 64 colours give 6 bits and a map of 64 entries.
    int mapSize = 1 << bits;
    std::array<GifColorType, 256> map{};
    {
        static QMutex quantiserLock;
        const QMutexLocker locker(&quantiserLock);
        if (GifQuantizeBuffer(unsigned(width), unsigned(height * frames.size()), &mapSize, red.data(), green.data(),
                              blue.data(), index.data(), map.data()) != GIF_OK)
            return {};
    }

    QList<PlannedFrame> plan;
    for (qsizetype k = 0; k < frames.size(); ++k) {
        const int delay = std::clamp(frames.at(k).delayCs, 2, 0xFFFF);
        if (k == 0) {
            plan.append({0, QRect(0, 0, width, height), delay});
            continue;
        }
        const QRect area =
            changedRect(index.data() + (k - 1) * framePixels, index.data() + k * framePixels, width, height);
        // An unchanged frame adds its delay to the last planned one: a 300 cs frame followed by an
        // identical 5 cs one is written once, with 305.
        if (area.isEmpty())
            plan.last().delayCs = std::min(plan.last().delayCs + delay, 0xFFFF);
        else
            plan.append({k, area, delay});
    }

    QByteArray bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, appendToByteArray, &error);
    if (!gif)
        return {};
    // Closes the file on every early return; it is dismissed before the final close so the close
    // runs once and its result can be checked.
    auto closeGif = qScopeGuard([&] { EGifCloseFile(gif, &error); });
    ColorMapObject *colourMap = GifMakeMapObject(1 << bits, map.data());
    if (!colourMap)
        return {};
    auto freeMap = qScopeGuard([&] { GifFreeMapObject(colourMap); });

    // True selects GIF89, which the extension blocks need.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, width, height, bits, 0, colourMap) != GIF_OK)
        return {};
    static constexpr char netscape[] = "NETSCAPE2.0";
    static constexpr GifByteType loopForever[] = {1, 0, 0};
    // The NETSCAPE2.0 application block with sub-block 1 and a loop count of 0 makes viewers
    // repeat the animation endlessly.
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif, 11, netscape) != GIF_OK || EGifPutExtensionBlock(gif, 3, loopForever) != GIF_OK ||
        EGifPutExtensionTrailer(gif) != GIF_OK)
        return {};

    for (const PlannedFrame &f : plan) {
        // DISPOSE_DO_NOT keeps the previous picture on screen, so the rectangle of changes lands
        // on it and the rest still shows.
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, f.delayCs, NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        const auto length = int(EGifGCBToExtension(&control, extension));
        // The image descriptor is not interlaced and has no local map, so the global palette
        // applies.
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, extension) != GIF_OK ||
            EGifPutImageDesc(gif, f.area.x(), f.area.y(), f.area.width(), f.area.height(), false, nullptr) != GIF_OK)
            return {};
        GifByteType *first = index.data() + f.frame * framePixels;
        for (int y = f.area.top(); y <= f.area.bottom(); ++y) {
            // Each row of the rectangle is read from the full-frame index plane, offset by the
            // rectangle's left edge.
            if (EGifPutLine(gif, first + qsizetype(y) * width + f.area.x(), f.area.width()) != GIF_OK)
                return {};
        }
    }

    closeGif.dismiss();
    if (EGifCloseFile(gif, &error) != GIF_OK)
        return {};
    return bytes;
}

} // namespace assets
