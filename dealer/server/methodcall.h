#pragma once

#include "server/baglantiu.h"

#include <QJsonValue>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace dealer {

/// An error that goes back to the caller as {"error":text} (status 500): bad input, unknown
/// customer or stock, a failed rule. Never a crash.
class CallError : public std::runtime_error
{
public:
    explicit CallError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

/// The inputs of one remote call in wire order: URL path segments (percent-decoded texts) and,
/// from the first complex input on, JSON values of the body. Typed reads convert and check
/// each input and throw CallError naming the parameter.
class MethodCall
{
public:
    MethodCall(QString method, std::vector<QString> segments, std::vector<QJsonValue> bodyValues);

    const QString &method() const { return m_method; }
    int inputCount() const { return static_cast<int>(m_segments.size() + m_body.size()); }

    QString text(int index) const;
    qint32 integer(int index) const;
    double number(int index) const;
    bool boolean(int index) const;
    /// A session record argument; JSON null gives nothing.
    std::optional<TSonucBilgisi> session(int index) const;

private:
    bool inPath(int index) const { return index < static_cast<int>(m_segments.size()); }
    const QJsonValue &json(int index) const;
    [[noreturn]] void bad(int index, const char *expected) const;

    QString m_method;
    std::vector<QString> m_segments;
    std::vector<QJsonValue> m_body;
};

} // namespace dealer
