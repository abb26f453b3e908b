#pragma once

#include "datasnaperror.h"
#include "platform/dataset/table.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <string>

namespace datasnap {

class DataSnapConnection;

/// The server's answer that the session a call named is missing, unknown or expired (403 with
/// SessionExpired). Carries the session id the call sent, so that a caller can tell whether
/// another call has already started a new session meanwhile.
class SessionExpired : public DataSnapError
{
public:
    SessionExpired(const QString &text, QByteArray sentSession)
        : DataSnapError(text), m_sentSession(std::move(sentSession))
    {}
    const QByteArray &sentSession() const { return m_sentSession; }

private:
    QByteArray m_sentSession;
};

/// The output values of one call, read in declaration order: out parameters first, the
/// return value last. Each read checks the value's JSON kind and throws DataSnapError when
/// it does not fit or when the answer has no more values.
class ResultReader
{
public:
    /// Parses a success answer `{"result":[...]}`; an `{"error":...}` answer or malformed
    /// text throws DataSnapError.
    explicit ResultReader(std::string body);
    ~ResultReader();
    ResultReader(ResultReader &&) noexcept;
    ResultReader &operator=(ResultReader &&) noexcept;

    QString readString();
    qint32 readInt();
    qint64 readInt64();
    double readDouble();
    bool readBool();
    /// The JSON text of a record or other JSON value; nothing for JSON null.
    std::optional<QByteArray> readJson();
    /// A table (data packet or row reader); JSON null gives a table without columns.
    dataset::Table readTable();
    /// A stream sent as an array of byte values; JSON null gives no bytes.
    QByteArray readBytes();
    /// The number of values read so far.
    int position() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

/// One call of a server method over the DataSnap REST protocol on an open connection.
///
/// Inputs are added in wire order. While every input is simple the call is a GET with one
/// percent-encoded path segment per input; from the first record (or other JSON value) on,
/// that input and all later ones travel in a POST body (one value as it is, several as
/// `{"_parameters":[...]}`) to the quoted method name `%22Method%22`.
class RestCall
{
public:
    RestCall(DataSnapConnection &connection, const QString &className, const QString &method);

    void addString(const QString &value);
    void addInt(qint32 value);
    void addDouble(double value);
    void addBool(bool value);
    /// A record or other JSON value, as JSON text ("null" for a missing record).
    void addJson(const QByteArray &json);

    /// The request line's path and the body this call would send (for tests and logs).
    QByteArray path() const;
    QByteArray body() const;
    bool isPost() const { return m_firstBodyInput >= 0; }

    /// Sends the call and returns its outputs. Transport failures, time-outs, non-2xx answers
    /// and error answers throw DataSnapError carrying the server's or the socket's text; an
    /// expired session throws SessionExpired.
    ResultReader execute();

private:
    struct Input
    {
        QByteArray segment; // percent-encoded path form
        QByteArray json;    // JSON form
    };

    DataSnapConnection &m_connection;
    QString m_className;
    QString m_method;
    std::vector<Input> m_inputs;
    int m_firstBodyInput = -1;
};

/// The text shown for an answer with a status outside 2xx: the server's {"SessionExpired":...}
/// or {"error":...} text, else the status and the start of the body.
QString errorAnswerText(int status, const std::string &body);

/// The session id a "Pragma" header names ("dssession=493012.551294.127734,dssessionexpires=…"
/// → "493012.551294.127734"); empty when it names none. Clients read it from answers, the
/// dealer server from requests.
std::string sessionFromPragma(const std::string &pragma);

/// Whether an answer says the session expired: 403 with a SessionExpired key, or with the
/// error text "SessionExpired".
bool isSessionExpiredAnswer(int status, const std::string &body);

/// Percent-encodes one path segment as UTF-8: only unreserved characters stay, so a blank
/// becomes %20 and '/' %2F.
QByteArray encodeSegment(const QString &value);

/// The shortest text that reads back as the same double, with '.' as decimal point.
QByteArray jsonNumber(double value);

/// A JSON string literal for a text.
QByteArray jsonString(const QString &value);

} // namespace datasnap
