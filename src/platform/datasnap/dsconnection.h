#pragma once

#include <QMap>
#include <QString>
#include <memory>

namespace datasnap {

class HttpChannel;

/// A connection to the dealer's DataSnap server: a set of named parameters (`HostName`,
/// `Port`, `DatasnapContext`, …) and, while open, one keep-alive HTTP connection to
/// host:port. Used by one thread at a time; a background call works on its own `Clone()`.
class DataSnapConnection
{
public:
    /// Names of the parameters the program reads or sets.
    static inline const QString HostName = QStringLiteral("HostName");
    static inline const QString Port = QStringLiteral("Port");
    static inline const QString DatasnapContext = QStringLiteral("DatasnapContext");
    static inline const QString ConnectTimeout = QStringLiteral("ConnectTimeout");
    static inline const QString CommunicationTimeout = QStringLiteral("CommunicationTimeout");

    /// A closed connection with the default parameters: DataSnap over tcp/ip, port 9090,
    /// context "datasnap/", no filters, proxy port 8090, connect time-out 15 s, read 60 s.
    DataSnapConnection();
    ~DataSnapConnection();
    DataSnapConnection(const DataSnapConnection &) = delete;
    DataSnapConnection &operator=(const DataSnapConnection &) = delete;

    QString connectionName() const { return QStringLiteral("DataSnapCONNECTION"); }
    QString driverName() const { return QStringLiteral("DataSnap"); }
    bool loginPrompt() const { return false; }

    QString param(const QString &name) const { return m_params.value(name); }
    void setParam(const QString &name, const QString &value) { m_params.insert(name, value); }
    const QMap<QString, QString> &params() const { return m_params; }

    /// A new, closed connection with the same driver and parameters.
    std::unique_ptr<DataSnapConnection> Clone() const;

    /// Connects to HostName:Port. Throws DataSnapError with the socket's error text.
    void Open();
    /// Ends the connection; harmless when closed.
    void Close();
    bool Connected() const;

    /// The open HTTP connection (for the transport); null while closed.
    HttpChannel *channel() const { return m_channel.get(); }

    /// The server's session id from the last answer's "Pragma: dssession=…", sent back with
    /// every later call. A connection and its clones share it (and the login below), so a
    /// session started or renewed on a background clone serves the whole program.
    QByteArray sessionId() const;
    void setSessionId(const QByteArray &id);
    /// The machine identifier the session was issued to (the last successful login, BuyukGetir);
    /// empty before any login. A call answered "session expired" logs in again with it.
    QString loginId() const;
    void setLoginId(const QString &machineId);
    /// Makes this connection share the session (id and login) of `other` from now on.
    void shareSessionWith(const DataSnapConnection &other);

private:
    int intParam(const QString &name, int fallback) const;

    QMap<QString, QString> m_params;
    std::unique_ptr<HttpChannel> m_channel;
    struct Session;
    std::shared_ptr<Session> m_session;
};

} // namespace datasnap
