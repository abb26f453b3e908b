/*
 * Folds Turkish text into plain upper case for comparison, derives search keys from codes, escapes
 * text for LIKE patterns, and rounds and formats money. codeKey builds on foldTurkish, and
 * turkishAmount builds on round2.
 */
#include "text.h"

#include <QLocale>
#include <cmath>

namespace dealer {

QString foldTurkish(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'ğ':
        case u'Ğ':
            out += u'G';
            break;
        case u'ü':
        case u'Ü':
            out += u'U';
            break;
        case u'ş':
        case u'Ş':
            out += u'S';
            break;
        case u'ı':
        case u'İ':
        case u'i':
        case u'I':
            out += u'I';
            break;
        case u'ö':
        case u'Ö':
            out += u'O';
            break;
        case u'ç':
        case u'Ç':
            out += u'C';
            break;
        default:
            // Other characters only go through QChar::toUpper, so a letter like é becomes É and is
            // then dropped by codeKey's A–Z filter.
            out += c.toUpper();
        }
    }
    return out;
}

QString codeKey(const QString &text)
{
    QString out;
    for (const QChar c : foldTurkish(text))
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            out += c;
    return out;
}

QString likeContaining(QString text)
{
    // The backslash has to be escaped first; done later, it would double the backslashes just
    // added before % and _.
    text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + text + u'%';
}

double round2(double value)
{
    // Decimal amounts like 0.285 sit just below the half in binary; the nudge keeps them on the
    // side a person rounding on paper would choose.
    const double scaled = value * 100.0;
    // For example, 0.285 scales to slightly under 28.5; the nudge lifts it past the half,
    // std::round gives 29, and the result is 0.29.
    return std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

QString turkishAmount(double value)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(round2(value), 'f', 2);
}

} // namespace dealer
