#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace dataset {

// The texts a grid shows for values that carry no display format of their own.

/// A number in its shortest form with up to 15 significant digits, the locale's decimal
/// point and no grouping ("1234,5" in Turkish).
QString plainNumberText(double value, const QLocale &locale = QLocale());
/// A date in the locale's short format.
QString dateText(const QDate &date, const QLocale &locale = QLocale());
/// A time of day as "hh:mm:ss".
QString timeText(const QTime &time);
/// The short date, followed by " hh:mm:ss" only when the time of day is not midnight.
QString dateTimeText(const QDateTime &dateTime, const QLocale &locale = QLocale());

} // namespace dataset
