#pragma once

#include <QByteArray>
#include <QStringView>
#include <optional>

/// A picture sent as hexadecimal text: the file's bytes, each as two hexadecimal digits (either
/// case), with nothing between them (announcements and opening advertisements).
///
/// HexResimCoz turns such a text back into bytes. An empty text gives no bytes. A text of odd
/// length or with a character that is not a hexadecimal digit is not a picture: it gives
/// nothing at all, so the caller shows the row or advertisement without one instead of a
/// picture made of half-read bytes.
std::optional<QByteArray> HexResimCoz(QStringView text);
