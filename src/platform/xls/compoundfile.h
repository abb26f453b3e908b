#pragma once

#include <QByteArray>
#include <QString>

namespace xls {

/// Wraps one stream into a compound document (version 3, 512-byte sectors) holding the Root
/// Entry and the stream under `streamName`. A stream shorter than the 4096-byte mini-stream
/// cut-off is padded with zero bytes up to it, so it always lives in ordinary sectors; readers
/// stop at the last end-of-file record and ignore the padding. Streams beyond the 109 FAT
/// sectors the header can list get DIFAT sectors.
QByteArray compoundFile(const QString &streamName, QByteArray stream);

} // namespace xls
