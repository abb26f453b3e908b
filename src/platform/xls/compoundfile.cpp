#include "compoundfile.h"

#include "littleendian_p.h"

#include <algorithm>

namespace xls {
namespace {

constexpr int SectorSize = 512;
constexpr int IdsPerSector = SectorSize / 4;
constexpr int HeaderDifatSlots = 109;
constexpr int MiniStreamCutoff = 4096;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 DifatSector = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;

qsizetype sectorsFor(qsizetype bytes)
{
    return (bytes + SectorSize - 1) / SectorSize;
}

// One 128-byte directory entry; an empty name gives an unused entry.
void putDirectoryEntry(QByteArray &out, const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    const qsizetype begin = out.size();
    const QString n = name.left(31);
    for (const QChar c : n)
        le::put16(out, c.unicode());
    out.append(64 - n.size() * 2, '\0');
    le::put16(out, n.isEmpty() ? 0 : quint16((n.size() + 1) * 2));
    le::put8(out, type);
    le::put8(out, n.isEmpty() ? 0 : 1); // black: a one-node tree needs no red nodes
    le::put32(out, NoStream);           // left sibling
    le::put32(out, NoStream);           // right sibling
    le::put32(out, child);
    out.append(16 + 4 + 8 + 8, '\0'); // class id, state bits, creation and modification times
    le::put32(out, start);
    le::put32(out, size);
    le::put32(out, 0); // high half of the size, zero in version 3
    Q_ASSERT(out.size() - begin == 128);
}

} // namespace

QByteArray compoundFile(const QString &streamName, QByteArray stream)
{
    if (stream.size() < MiniStreamCutoff)
        stream.append(MiniStreamCutoff - stream.size(), '\0');
    const qsizetype streamSectors = sectorsFor(stream.size());
    const qsizetype directorySectors = 1;

    // The FAT also maps its own sectors and the DIFAT sectors, so grow both until they cover
    // everything.
    qsizetype fatSectors = 0, difatSectors = 0;
    for (;;) {
        const qsizetype total = streamSectors + directorySectors + fatSectors + difatSectors;
        const qsizetype needFat = (total + IdsPerSector - 1) / IdsPerSector;
        const qsizetype needDifat =
            needFat > HeaderDifatSlots ? (needFat - HeaderDifatSlots + IdsPerSector - 2) / (IdsPerSector - 1) : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }

    // Sector order: stream, FAT, DIFAT, directory.
    const quint32 firstFat = quint32(streamSectors);
    const quint32 firstDifat = quint32(firstFat + fatSectors);
    const quint32 directory = quint32(firstDifat + difatSectors);

    QByteArray out;
    out.reserve((1 + streamSectors + fatSectors + difatSectors + directorySectors) * SectorSize);

    // Header.
    out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(16, '\0');   // class id
    le::put16(out, 0x003E); // minor version
    le::put16(out, 0x0003); // major version 3: 512-byte sectors
    le::put16(out, 0xFFFE); // little-endian
    le::put16(out, 9);      // sector size 2^9
    le::put16(out, 6);      // mini sector size 2^6
    out.append(6, '\0');    // reserved
    le::put32(out, 0);      // directory sector count (must be 0 in version 3)
    le::put32(out, quint32(fatSectors));
    le::put32(out, directory);
    le::put32(out, 0); // transaction signature
    le::put32(out, MiniStreamCutoff);
    le::put32(out, EndOfChain); // no mini FAT
    le::put32(out, 0);
    le::put32(out, difatSectors ? firstDifat : EndOfChain);
    le::put32(out, quint32(difatSectors));
    for (int i = 0; i < HeaderDifatSlots; ++i)
        le::put32(out, i < fatSectors ? firstFat + quint32(i) : FreeSector);

    // Stream.
    out.append(stream);
    out.append(streamSectors * SectorSize - stream.size(), '\0');

    // FAT.
    const qsizetype fatBegin = out.size();
    for (qsizetype i = 0; i < streamSectors; ++i)
        le::put32(out, i + 1 < streamSectors ? quint32(i + 1) : EndOfChain);
    for (qsizetype i = 0; i < fatSectors; ++i)
        le::put32(out, FatSector);
    for (qsizetype i = 0; i < difatSectors; ++i)
        le::put32(out, DifatSector);
    le::put32(out, EndOfChain); // the directory's single sector
    while (out.size() < fatBegin + fatSectors * SectorSize)
        le::put32(out, FreeSector);

    // DIFAT: the FAT sectors beyond the header's 109, 127 per sector plus the next link.
    for (qsizetype d = 0; d < difatSectors; ++d) {
        for (qsizetype slot = 0; slot < IdsPerSector - 1; ++slot) {
            const qsizetype fat = HeaderDifatSlots + d * (IdsPerSector - 1) + slot;
            le::put32(out, fat < fatSectors ? firstFat + quint32(fat) : FreeSector);
        }
        le::put32(out, d + 1 < difatSectors ? firstDifat + quint32(d + 1) : EndOfChain);
    }

    // Directory: the root (no mini stream) with the one stream as its child.
    putDirectoryEntry(out, QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    putDirectoryEntry(out, streamName, 2, NoStream, 0, quint32(stream.size()));
    putDirectoryEntry(out, {}, 0, NoStream, 0, 0);
    putDirectoryEntry(out, {}, 0, NoStream, 0, 0);
    return out;
}

} // namespace xls
