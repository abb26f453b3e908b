/*
 * Formats doubles with picture formats. The format is split into sections, and each section is
 * parsed into a Picture: literal prefix and suffix, digit counts and grouping. The parsed format
 * is cached per thread. The value's magnitude is rounded on its 15-digit decimal form and rendered
 * with the locale's separators. formatFloat picks the section from the sign and from whether the
 * value rounds to zero under the positive section.
 */
#include "numberformat.h"

#include "displaytext.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace dataset {

QStringList formatSections(const QString &format)
{
    // Starting with one empty section makes parts[0] exist for any input; "a;" gives ["a", ""].
    QStringList parts{QString()};
    QChar quote;
    for (const QChar c : format) {
        // Inside quotes a ';' is ordinary text; the quote characters themselves are kept in the
        // section.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            parts.append(QString());
            // The ';' is skipped so it appears in neither section.
            continue;
        }
        parts.last().append(c);
    }
    return parts;
}

namespace {

bool isPlaceholder(QChar c)
{
    // '.' and ',' count as placeholders so that "#,##0.00" forms one unbroken numeric run.
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// Copies literal text, dropping the quotes around quoted parts.
QString literal(QStringView text)
{
    QString out;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out.append(c);
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else {
            out.append(c);
        }
    }
    return out;
}

struct Picture
{
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

Picture parsePicture(const QString &section)
{
    Picture p;
    // The numeric part is the first run of placeholders outside quotes.
    int begin = -1, end = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // A quote ends the numeric run, so placeholders inside or after quoted text go to the
            // suffix.
            if (begin >= 0 && end < 0)
                end = i;
            quote = c;
            continue;
        }
        if (isPlaceholder(c)) {
            if (begin < 0)
                begin = i;
        } else if (begin >= 0 && end < 0) {
            end = i;
        }
    }
    if (begin < 0) {
        // With no placeholders the whole section becomes the prefix, and the picture keeps zero
        // digits, zero decimals and no grouping.
        p.prefix = literal(section);
        return p;
    }
    if (end < 0)
        end = section.size();
    p.prefix = literal(QStringView(section).left(begin));
    p.suffix = literal(QStringView(section).mid(end));

    bool afterPoint = false;
    int decimals = 0;
    for (int i = begin; i < end; ++i) {
        const QChar c = section[i];
        // Only the first '.' is the decimal point; a later '.' is neither a digit nor a separator.
        if (c == u'.' && !afterPoint) {
            afterPoint = true;
        } else if (!afterPoint) {
            // A ',' anywhere before the point turns grouping on, and '#' adds nothing: "#,##0"
            // gives grouping with minIntegerDigits 1.
            if (c == u',')
                p.grouping = true;
            else if (c == u'0')
                ++p.minIntegerDigits;
        } else if (c == u'0' || c == u'#') {
            ++decimals;
            // minDecimals is the position of the last forced '0': "0.0#" gives minDecimals 1 and
            // maxDecimals 2.
            if (c == u'0')
                p.minDecimals = decimals;
        }
    }
    p.maxDecimals = decimals;
    return p;
}

// |value| as decimal digits rounded to `decimals` places, halves away from zero, taken from the
// 15-significant-digit form so that binary noise (0.285 = 0.28499999…) does not decide.
void roundedDigits(double magnitude, int decimals, QString &integerDigits, QString &fraction)
{
    // Fourteen exponent-form decimals give 15 significant digits, e.g. 0.285 becomes
    // "2.85000000000000e-01".
    const QString e = QString::number(magnitude, 'e', 14); // d.dddddddddddddde±XX
    const int ePos = e.indexOf(u'e');
    QString digits = e.left(ePos);
    // Removes the point after the first digit, so the example leaves digits "285000000000000" and
    // exponent -1.
    digits.remove(1, 1);
    const int exponent = e.mid(ePos + 1).toInt();
    // digits represents 0.d1d2… × 10^(exponent+1)
    int pointPos = exponent + 1; // digits before the decimal point
    if (pointPos < 0) {
        // For 0.0012 the exponent is -3 and pointPos is -2, so two zeros are prepended and the
        // point sits before "0012…".
        digits.prepend(QString(-pointPos, u'0'));
        pointPos = 0;
    }
    // Pads so the index pointPos + decimals exists; 1e19 with 0 decimals has pointPos 20 but only
    // 15 digits.
    if (digits.size() < pointPos + decimals + 1)
        digits.append(QString(pointPos + decimals + 1 - digits.size(), u'0'));
    const bool roundUp = digits[pointPos + decimals] >= u'5';
    digits.truncate(pointPos + decimals);
    if (roundUp) {
        int i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // A carry out of every digit grows the number: 9.996 at 2 decimals rounds "999" to "000",
        // then becomes "1000" with pointPos 2, i.e. "10" and "00".
        if (i < 0) {
            digits.prepend(u'1');
            ++pointPos;
        }
    }
    integerDigits = digits.left(pointPos);
    fraction = digits.mid(pointPos);
    while (integerDigits.size() > 1 && integerDigits.startsWith(u'0'))
        integerDigits.remove(0, 1);
    // An all-zero integer part is left empty, so minIntegerDigits decides what shows: "#.00" on
    // 0.5 gives ".50" and "0.00" gives "0.50".
    if (integerDigits == u"0")
        integerDigits.clear();
}

QString render(const Picture &p, double magnitude, const QLocale &locale)
{
    QString integerDigits, fraction;
    // For infinity or NaN the digits stay empty and only the forced zeros of the picture are
    // printed.
    if (std::isfinite(magnitude))
        roundedDigits(magnitude, p.maxDecimals, integerDigits, fraction);
    // Trailing zeros are trimmed down to minDecimals: "0.0#" on 1.5 rounds to "1" and "50", then
    // prints "1.5".
    while (fraction.size() > p.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (integerDigits.size() < p.minIntegerDigits)
        integerDigits.prepend(QString(p.minIntegerDigits - integerDigits.size(), u'0'));

    QString out;
    const QString group = locale.groupSeparator();
    for (int i = 0; i < integerDigits.size(); ++i) {
        // A separator goes before digit i when the digits left are a multiple of three: "1234567"
        // becomes "1,234,567" with a ',' group separator.
        if (p.grouping && i > 0 && (integerDigits.size() - i) % 3 == 0)
            out += group;
        out += integerDigits[i];
    }
    if (!fraction.isEmpty())
        out += locale.decimalPoint() + fraction;
    return p.prefix + out + p.suffix;
}

bool roundsToZero(const Picture &p, double magnitude)
{
    QString integerDigits, fraction;
    roundedDigits(magnitude, p.maxDecimals, integerDigits, fraction);
    const QString all = integerDigits + fraction;
    // This is also true for exact zero, whose digits are both empty, because all_of over nothing
    // holds.
    return std::all_of(all.cbegin(), all.cend(), [](QChar c) { return c == u'0'; });
}

} // namespace

namespace {

// A format split into its sections and parsed once: a grid formats thousands of cells with the
// same few formats.
struct ParsedFormat
{
    QString format;
    Picture positive;
    std::optional<Picture> negative; ///< a non-empty second section
    std::optional<Picture> zero;     ///< a non-empty third section
};

const ParsedFormat &parsed(const QString &format)
{
    // Only the last format is kept per thread: alternating two formats reparses on each call, and
    // the returned reference changes on the next call in the same thread.
    thread_local ParsedFormat last;
    thread_local bool filled = false;
    if (!filled || last.format != format) {
        const QStringList parts = formatSections(format);
        last.format = format;
        last.positive = parsePicture(parts[0]);
        last.negative.reset();
        last.zero.reset();
        // An empty section counts as absent, so ",0.00;;Sıfır" has no negative section and
        // negatives get a minus before the positive picture.
        if (parts.size() > 1 && !parts[1].isEmpty())
            last.negative = parsePicture(parts[1]);
        if (parts.size() > 2 && !parts[2].isEmpty())
            last.zero = parsePicture(parts[2]);
        filled = true;
    }
    return last;
}

} // namespace

QString formatFloat(const QString &format, double value, const QLocale &locale)
{
    if (format.isEmpty())
        return plainNumberText(value, locale);
    const ParsedFormat &f = parsed(format);
    const double magnitude = std::fabs(value);

    // The zero section also covers values that round to zero under the positive section, e.g.
    // 0.004 with two decimals, and it is rendered from an exact 0.
    if (f.zero && (value == 0 || roundsToZero(f.positive, magnitude)))
        return render(*f.zero, 0, locale);
    // A negative that rounds to zero takes the positive path, so -0.001 under "0.00" shows "0.00"
    // and not "-0.00".
    if (value < 0 && !roundsToZero(f.positive, magnitude)) {
        if (f.negative)
            return render(*f.negative, magnitude, locale);
        // The locale's minus goes before the picture's prefix as well as before the digits.
        return locale.negativeSign() + render(f.positive, magnitude, locale);
    }
    return render(f.positive, magnitude, locale);
}

} // namespace dataset
