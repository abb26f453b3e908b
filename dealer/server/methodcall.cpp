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
    return m_body.at(static_cast<std::size_t>(index) - m_segments.size());
}

void MethodCall::bad(int index, const char *expected) const
{
    throw CallError(
        QStringLiteral("%1: %2. parametre %3 olmalı").arg(m_method).arg(index + 1).arg(QString::fromUtf8(expected)));
}

QString MethodCall::text(int index) const
{
    if (inPath(index))
        return m_segments[static_cast<std::size_t>(index)];
    const QJsonValue &v = json(index);
    if (v.isNull())
        return QString();
    if (!v.isString())
        bad(index, "metin");
    return v.toString();
}

qint32 MethodCall::integer(int index) const
{
    double value = 0;
    if (inPath(index)) {
        bool ok = false;
        value = m_segments[static_cast<std::size_t>(index)].toDouble(&ok);
        if (!ok)
            bad(index, "tam sayı");
    } else {
        const QJsonValue &v = json(index);
        if (!v.isDouble())
            bad(index, "tam sayı");
        value = v.toDouble();
    }
    if (value != std::floor(value) || value < std::numeric_limits<qint32>::min() ||
        value > std::numeric_limits<qint32>::max())
        bad(index, "tam sayı");
    return static_cast<qint32>(value);
}

double MethodCall::number(int index) const
{
    if (inPath(index)) {
        bool ok = false;
        const double value = m_segments[static_cast<std::size_t>(index)].toDouble(&ok);
        if (!ok || !std::isfinite(value))
            bad(index, "sayı");
        return value;
    }
    const QJsonValue &v = json(index);
    if (!v.isDouble())
        bad(index, "sayı");
    return v.toDouble();
}

bool MethodCall::boolean(int index) const
{
    if (inPath(index)) {
        const QString &s = m_segments[static_cast<std::size_t>(index)];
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
        if (m_segments[static_cast<std::size_t>(index)] == u"null")
            return std::nullopt;
        bad(index, "TSonucBilgisi nesnesi");
    }
    try {
        return TSonucBilgisi::fromJson(json(index));
    } catch (const datasnap::DataSnapError &e) {
        throw CallError(m_method + QStringLiteral(": ") + e.text());
    }
}

} // namespace dealer
