#include "daycount.h"

#include <cmath>

namespace dataset {
namespace {

constexpr qint64 msPerDay = 86'400'000;
constexpr qint64 zeroDay = 2'415'019; // the Julian day of 1899-12-30
// Far beyond any real date; keeps the conversions below free of integer overflow.
constexpr double maxDays = 1e8;

bool usable(double days)
{
    return std::isfinite(days) && std::fabs(days) < maxDays;
}

struct Parts
{
    qint64 days;
    qint64 ms;
};

// Splits toward zero and carries a time that rounds up to 24:00 into the next day.
Parts split(double days)
{
    double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * msPerDay);
    if (ms >= msPerDay) {
        ms -= msPerDay;
        whole += days < 0 ? -1 : 1;
    }
    return {static_cast<qint64>(whole), ms};
}

} // namespace

double dayCount(const QDate &date, const QTime &time)
{
    const double days = static_cast<double>(date.toJulianDay() - zeroDay);
    const double fraction = dayCount(time);
    return days < 0 ? days - fraction : days + fraction;
}

double dayCount(const QTime &time)
{
    return time.isValid() ? time.msecsSinceStartOfDay() / double(msPerDay) : 0.0;
}

double dayCount(const QDateTime &dateTime)
{
    return dayCount(dateTime.date(), dateTime.time());
}

QDate dateOfDayCount(double days)
{
    if (!usable(days))
        return QDate();
    return QDate::fromJulianDay(zeroDay + split(days).days);
}

QTime timeOfDayCount(double days)
{
    if (!usable(days))
        return QTime();
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(split(days).ms));
}

QDateTime dateTimeOfDayCount(double days)
{
    if (!usable(days))
        return QDateTime();
    const Parts p = split(days);
    return QDateTime(QDate::fromJulianDay(zeroDay + p.days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(p.ms)));
}

} // namespace dataset
