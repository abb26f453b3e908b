/*
 * Turns hexadecimal text back into bytes, two characters per byte. digitValue maps one character
 * to 0–15, or to −1 for anything else. An odd length or any −1 gives nothing.
 */
#include "hexpicture.h"

namespace {

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<QByteArray> HexResimCoz(QStringView text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    QByteArray bytes(text.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = digitValue(text[2 * i]);
        const int low = digitValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "4F": high 4, low 15, so 4 × 16 + 15 = 79.
        bytes[i] = static_cast<char>(high * 16 + low);
    }
    return bytes;
}
