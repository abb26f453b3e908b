/*
 * Reads the typed inputs of one remote call, whose leading inputs come from URL path segments and
 * the rest from JSON body values. Each reader uses inPath to decide where input `index` lives,
 * converts the text or JSON value, and checks its type and range. On any mismatch it throws a
 * CallError naming the method and the 1-based parameter number. date builds on number, and json
 * maps an index past the path segments onto the body vector.
 */
#include "methodcall.h"

#include "platform/datasnap/datasnaperror.h"

#include <cmath>
#include <limits>

namespace dealer {

MethodCall::MethodCall(QString method, std::vector<QString> segments, std::vector<QJsonValue> bodyValues)
    : m_method(std::move(method)), m_segments(std::move(segments)), m_body(std::move(bodyValues))
{}

const QJsonValue &MethodCall::json(int index) const
{
    // Body values hold the inputs from m_segments.size() on, so with two segments index 3 reads
    // body element 1. An index past both vectors makes at() throw std::out_of_range rather than a
    // CallError.
    return m_body.at(static_cast<std::size_t>(index) - m_segments.size());
}

void MethodCall::bad(int index, const char *expected) const
{
    // The message counts parameters from 1, so index 0 is reported as parameter 1; this never
    // returns.
    throw CallError(
        QStringLiteral("%1: %2. parametre %3 olmalı").arg(m_method).arg(index + 1).arg(QString::fromUtf8(expected)));
}

QString MethodCall::text(int index) const
{
    QString value;
    if (inPath(index)) {
        value = m_segments[static_cast<std::size_t>(index)];
    } else {
        const QJsonValue &v = json(index);
        // In the body, JSON null reads as a null QString rather than an error; a path segment is
        // always a text.
        if (v.isNull())
            return QString();
        if (!v.isString())
            bad(index, "metin");
        value = v.toString();
    }
    // A NUL would end the text early in SQLite's functions (a search would match everything).
    if (value.contains(QChar(0)))
        bad(index, "NUL karakteri içermeyen bir metin");
    return value;
}

qint32 MethodCall::integer(int index) const
{
    double value = 0;
    if (inPath(index)) {
        bool ok = false;
        // Path text is parsed as a double so that the same whole-number and range check below
        // covers both sources: "12" passes, while "12.5" fails there.
        value = m_segments[static_cast<std::size_t>(index)].toDouble(&ok);
        if (!ok)
            bad(index, "tam sayı");
    } else {
        const QJsonValue &v = json(index);
        if (!v.isDouble())
            bad(index, "tam sayı");
        value = v.toDouble();
    }
    // NaN fails the floor comparison and infinities fail the range test; 3000000000 exceeds
    // 2147483647 and is refused rather than wrapped.
    if (value != std::floor(value) || value < std::numeric_limits<qint32>::min() ||
        value > std::numeric_limits<qint32>::max())
        bad(index, "tam sayı");
    return static_cast<qint32>(value);
}

double MethodCall::number(int index, double min, double max) const
{
    double value = 0;
    if (inPath(index)) {
        bool ok = false;
        value = m_segments[static_cast<std::size_t>(index)].toDouble(&ok);
        if (!ok)
            bad(index, "sayı");
    } else {
        const QJsonValue &v = json(index);
        if (!v.isDouble())
            bad(index, "sayı");
        value = v.toDouble();
    }
    if (!std::isfinite(value) || value < min || value > max)
        throw CallError(QStringLiteral("%1: %2. parametre %3 ile %4 arasında bir sayı olmalı")
                            .arg(m_method)
                            .arg(index + 1)
                            .arg(min, 0, 'g', 15)
                            .arg(max, 0, 'g', 15));
    return value;
}

QDate MethodCall::date(int index) const
{
    // TDateTime's own range: 0001-01-01 is day -693593, 9999-12-31 day 2958465.
    const double days = number(index, -693593, 2958465.99999);
    // Day 0 is 1899-12-30, so 1.0 gives 1899-12-31, and -1.5 floors to -2, giving 1899-12-28.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(days)));
}

bool MethodCall::boolean(int index) const
{
    if (inPath(index)) {
        const QString &s = m_segments[static_cast<std::size_t>(index)];
        // In the path, "TRUE" and "False" pass; in the body only a real JSON bool does, not the
        // text "true".
        if (s.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        bad(index, "true ya da false");
    }
    const QJsonValue &v = json(index);
    if (!v.isBool())
        bad(index, "true ya da false");
    return v.toBool();
}

std::optional<TSonucBilgisi> MethodCall::session(int index) const
{
    if (inPath(index)) {
        // In the path, only the literal segment "null" is accepted, meaning no session; a record
        // itself can come only from the body.
        if (m_segments[static_cast<std::size_t>(index)] == u"null")
            return std::nullopt;
        bad(index, "TSonucBilgisi nesnesi");
    }
    try {
        return TSonucBilgisi::fromJson(json(index));
    } catch (const datasnap::DataSnapError &e) {
        // A parse failure becomes a CallError prefixed with the method name, so it goes back to
        // the caller.
        throw CallError(m_method + QStringLiteral(": ") + e.text());
    }
}

} // namespace dealer
