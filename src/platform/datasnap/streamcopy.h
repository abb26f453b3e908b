#pragma once

#include <QByteArray>
#include <optional>

namespace datasnap {

/// Takes over a stream result (a picture, a banner, a PDF) the way every caller treats it: the
/// announced size is read first and 0 means "nothing"; otherwise the stream is copied in blocks
/// of 1024 bytes until a block comes back shorter, and the copy is used only when its length
/// equals the size. A stream shorter or longer than announced gives nothing.
std::optional<QByteArray> CopyStream(const QByteArray &stream, qint64 size);

} // namespace datasnap
