#pragma once

#include <QDateTime>

namespace dataset {

// Dates and times are kept as day counts, the server's own representation: whole days since
// 1899-12-30, the fraction is the time of day. Before that day the count is negative and the
// fraction still adds time (-1.25 is 1899-12-29 06:00), so the two parts are taken apart
// toward zero rather than with floor().

/// The day count of a date and a time of day (the time rounded to milliseconds).
double dayCount(const QDate &date, const QTime &time = QTime(0, 0));
/// The day count of a time of day alone (a fraction of one day).
double dayCount(const QTime &time);
/// The day count of a local date-time.
double dayCount(const QDateTime &dateTime);

/// The date part of a day count.
QDate dateOfDayCount(double days);
/// The time part of a day count, to the millisecond.
QTime timeOfDayCount(double days);
/// The local date-time of a day count.
QDateTime dateTimeOfDayCount(double days);

} // namespace dataset
