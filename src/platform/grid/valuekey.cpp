/*
 * Provides the grouping key and the ordering of raw values. valueKey writes a value as text, so
 * equal values of related types get equal keys. rawLess puts nulls first, compares texts by the
 * user's locale collation, compares dates and times in time order, and compares everything else as
 * numbers. The collator is kept per thread.
 */
#include "valuekey.h"

#include <QCollator>
#include <QDateTime>

namespace grid {

QCollator &textCollator()
{
    // Setting a collator's locale rebuilds it: do it only when the user's locale changed.
    static thread_local QCollator collator;
    // Each thread keeps its own collator and the locale it was built for.
    static thread_local QLocale locale = collator.locale();
    if (!(QLocale() == locale)) {
        locale = QLocale();
        collator.setLocale(locale);
    }
    return collator;
}

QString valueKey(const QVariant &raw)
{
    switch (raw.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Every integer type shares one form, so 5 as int and as qlonglong give the same key.
        return QString::number(raw.toLongLong());
    case QMetaType::Bool:
        return raw.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits keep distinct doubles apart, while 5.0 still prints as "5".
        return QString::number(raw.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return raw.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return raw.toTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDateTime:
        return raw.toDateTime().toString(Qt::ISODateWithMs);
    default:
        return raw.toString();
    }
}

bool rawLess(const QVariant &left, const QVariant &right)
{
    // Nulls come before every value and equal each other: (null, 1) is true, while (1, null) and
    // (null, null) are false.
    if (!left.isValid() || !right.isValid())
        return !left.isValid() && right.isValid();
    const int type = left.typeId();
    // When either side is a string, both sides compare as text, so 10 and "9" are ordered by
    // collation.
    if (type == QMetaType::QString || right.typeId() == QMetaType::QString) {
        return textCollator().compare(left.toString(), right.toString()) < 0;
    }
    if (type == QMetaType::QDate)
        return left.toDate() < right.toDate();
    if (type == QMetaType::QTime)
        return left.toTime() < right.toTime();
    if (type == QMetaType::QDateTime)
        return left.toDateTime() < right.toDateTime();
    return left.toDouble() < right.toDouble();
}

} // namespace grid
