#pragma once

#include "server/baglantiu.h"

#include <QDate>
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

/// A failure of the database (or anything else the caller cannot act on): its text goes to the
/// server's log with the request, the caller gets only "Sunucu hatası, işlem yapılmadı".
class ServerFault : public std::runtime_error
{
public:
    explicit ServerFault(const QString &detail) : std::runtime_error(detail.toStdString()) {}
    QString detail() const { return QString::fromUtf8(what()); }
};

/// Who is calling: the login the call's session was issued to, as the server's own records of
/// it say (the machines table), never what the client sends in a record. A session of an
/// unknown or inactive machine has no login (type -1): it may call only what needs none.
struct Caller
{
    int sirano = 0;
    int type = -1; ///< 1, 2 sales representatives (2 sees all and may change prices); 3..5 customers
    int carino = 0;
    int saticino = 0;
    QString machineId;
    bool isRepresentative() const { return type == 1 || type == 2; }
};

/// The inputs of one remote call in wire order: URL path segments (percent-decoded texts) and,
/// from the first complex input on, JSON values of the body. Typed reads convert and check
/// each input and throw CallError naming the parameter.
class MethodCall
{
public:
    MethodCall(QString method, std::vector<QString> segments, std::vector<QJsonValue> bodyValues);

    const QString &method() const { return m_method; }
    const Caller &caller() const { return m_caller; }
    void setCaller(Caller caller) { m_caller = std::move(caller); }
    int inputCount() const { return static_cast<int>(m_segments.size() + m_body.size()); }

    /// A text; one holding a NUL character is refused.
    QString text(int index) const;
    qint32 integer(int index) const;
    /// A finite number within [min, max].
    double number(int index, double min = -1e15, double max = 1e15) const;
    /// A day as a Delphi day count (0 = 1899-12-30; the fraction, the time of day, is dropped),
    /// from 0001-01-01 to 9999-12-31.
    QDate date(int index) const;
    bool boolean(int index) const;
    /// A session record argument; JSON null gives nothing.
    std::optional<TSonucBilgisi> session(int index) const;

private:
    bool inPath(int index) const { return index < static_cast<int>(m_segments.size()); }
    const QJsonValue &json(int index) const;
    [[noreturn]] void bad(int index, const char *expected) const;

    QString m_method;
    Caller m_caller;
    std::vector<QString> m_segments;
    std::vector<QJsonValue> m_body;
};

} // namespace dealer
