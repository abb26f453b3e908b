/*
 * Copies a byte array through a read-only buffer in 1024-byte blocks and accepts the copy only
 * when its length equals the expected size.
 */
#include "streamcopy.h"

#include <QBuffer>

namespace datasnap {

std::optional<QByteArray> CopyStream(const QByteArray &stream, qint64 size)
{
    if (size <= 0)
        return std::nullopt;
    QBuffer source;
    source.setData(stream);
    source.open(QIODevice::ReadOnly);
    QByteArray copy;
    copy.reserve(static_cast<qsizetype>(qMin<qint64>(size, stream.size())));
    constexpr qint64 BlockSize = 1024;
    char block[BlockSize];
    for (;;) {
        const qint64 read = source.read(block, BlockSize);
        if (read > 0)
            copy.append(block, static_cast<qsizetype>(read));
        // A short read ends the loop: 3000 bytes are read as 1024, 1024 and 952.
        if (read < BlockSize)
            break;
    }
    if (copy.size() != size)
        return std::nullopt;
    return copy;
}

} // namespace datasnap
