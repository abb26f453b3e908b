#pragma once

#include <QByteArray>
#include <QString>

namespace assets {

/// The picture text of announcements and opening advertisements: every byte as two upper-case
/// hexadecimal digits, nothing between them ({0x0F, 0xA0} gives "0FA0").
QString hexPictureText(const QByteArray &bytes);

/// The bytes of a picture text (digits in either case). A text of odd length or with a character
/// that is not a hexadecimal digit gives an empty array rather than a half-read picture.
QByteArray fromHexPictureText(const QString &text);

} // namespace assets
