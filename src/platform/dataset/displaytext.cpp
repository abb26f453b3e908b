/*
 * Builds the default grid texts for numbers, dates and times from the given locale; dateTimeText
 * combines dateText and timeText.
 */
#include "displaytext.h"

namespace dataset {

QString plainNumberText(double value, const QLocale &locale)
{
    QLocale plain = locale;
    // Grouping is switched off, so 12345.5 prints as "12345.5" rather than "12,345.5" in an
    // English locale.
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    // Adding zero turns -0 into 0, which the user would otherwise see as "-0".
    return plain.toString(value + 0.0, 'g', 15);
}

QString dateText(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, QLocale::ShortFormat);
}

QString timeText(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm:ss"));
}

QString dateTimeText(const QDateTime &dateTime, const QLocale &locale)
{
    const QString date = dateText(dateTime.date(), locale);
    // A time of exactly 00:00:00.000 prints as the date alone.
    if (dateTime.time().msecsSinceStartOfDay() == 0)
        return date;
    return date + QLatin1Char(' ') + timeText(dateTime.time());
}

} // namespace dataset
