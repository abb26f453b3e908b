/*
 * Converts between bytes and a text of two hexadecimal digits per byte. Encoding upper-cases Qt's
 * hex output. Decoding reads the text in pairs with a local digit helper, so one bad character
 * rejects the whole text.
 */
#include "dealer/assets/hexpicturetext.h"

namespace assets {

namespace {
// Returns the value 0–15 of one hexadecimal digit in either case, or -1 for any other character,
// which makes the caller reject the text.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}
} // namespace

QString hexPictureText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray fromHexPictureText(const QString &text)
{
    if (text.size() % 2 != 0)
        return {};
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        // QByteArray::fromHex would skip a bad character and shift every later byte.
        const int high = hexDigit(text.at(i));
        const int low = hexDigit(text.at(i + 1));
        if (high < 0 || low < 0)
            return {};
        // The first digit of the pair goes into the upper four bits: "A0" gives 10 << 4 | 0 =
        // 0xA0.
        bytes.append(char(high << 4 | low));
    }
    return bytes;
}

} // namespace assets
