/*
 * Holds a DataSnap connection's parameters, its HTTP channel, and a session id and login id that
 * clones share through a shared_ptr under one mutex. Open checks the port and host, builds an
 * HttpChannel with timeouts taken from the parameters, and keeps the channel only if it connects.
 * A clone copies the parameters and the session but not the channel, so each clone must call Open
 * itself.
 */
#include "dsconnection.h"

#include "datasnaperror.h"
#include "httpchannel.h"

#include <mutex>

namespace datasnap {

// Clones run on other threads: the shared session is read and written under its own lock.
struct DataSnapConnection::Session
{
    // mutable lets the const getters lock it.
    mutable std::mutex mutex;
    QByteArray id;
    QString loginId;
};

DataSnapConnection::DataSnapConnection() : m_session(std::make_shared<Session>())
{
    // Every value is kept as text; Port and the timeouts are parsed only when Open runs.
    m_params = {
        {QStringLiteral("DriverUnit"), QStringLiteral("Data.DBXDataSnap")},
        {QStringLiteral("DriverName"), QStringLiteral("DataSnap")},
        {QStringLiteral("CommunicationProtocol"), QStringLiteral("tcp/ip")},
        {HostName, QStringLiteral("localhost")},
        {Port, QStringLiteral("9090")},
        {DatasnapContext, QStringLiteral("datasnap/")},
        {QStringLiteral("Filters"), QStringLiteral("{}")},
        {QStringLiteral("DSProxyPort"), QStringLiteral("8090")},
        {ConnectTimeout, QStringLiteral("15000")},
        {CommunicationTimeout, QStringLiteral("60000")},
    };
}

DataSnapConnection::~DataSnapConnection() = default;

std::unique_ptr<DataSnapConnection> DataSnapConnection::Clone() const
{
    auto clone = std::make_unique<DataSnapConnection>();
    clone->m_params = m_params;
    // The clone drops its own new session for the shared one; without a channel the clone starts
    // closed.
    clone->m_session = m_session;
    return clone;
}

QByteArray DataSnapConnection::sessionId() const
{
    std::lock_guard lock(m_session->mutex);
    return m_session->id;
}

void DataSnapConnection::setSessionId(const QByteArray &id)
{
    std::lock_guard lock(m_session->mutex);
    m_session->id = id;
}

QString DataSnapConnection::loginId() const
{
    std::lock_guard lock(m_session->mutex);
    return m_session->loginId;
}

void DataSnapConnection::setLoginId(const QString &machineId)
{
    std::lock_guard lock(m_session->mutex);
    m_session->loginId = machineId;
}

void DataSnapConnection::shareSessionWith(const DataSnapConnection &other)
{
    // Afterwards both objects read and write the same id and login id; this object's former
    // session is freed if nothing else holds it.
    m_session = other.m_session;
}

void DataSnapConnection::Open()
{
    // Closing first means a failed Open leaves no channel at all, never the old one.
    Close();
    bool portOk = false;
    const int port = param(Port).toInt(&portOk);
    // Only 1 to 65535 is accepted; "abc" or "0" throw with the raw parameter text in the message.
    if (!portOk || port <= 0 || port > 65535)
        throw DataSnapError(QStringLiteral("Geçersiz port: ") + param(Port));
    const QString host = param(HostName).trimmed();
    if (host.isEmpty())
        throw DataSnapError(QStringLiteral("Sunucu adresi boş"));

    auto channel = std::make_unique<HttpChannel>(host.toStdString(), port, intParam(ConnectTimeout, 15000),
                                                 intParam(CommunicationTimeout, 60000));
    if (!channel->connect())
        throw DataSnapError(QString::fromStdString(channel->lastError()));
    // The channel is stored only after connect succeeds, so Connected stays false when it fails.
    m_channel = std::move(channel);
}

void DataSnapConnection::Close()
{
    m_channel.reset();
}

bool DataSnapConnection::Connected() const
{
    // True only while a channel object is held; nothing is sent to the server to check it.
    return m_channel != nullptr;
}

int DataSnapConnection::intParam(const QString &name, int fallback) const
{
    bool ok = false;
    const int value = param(name).toInt(&ok);
    // Text that is not a number, or a number of zero or less, gives the fallback, e.g.
    // ConnectTimeout "0" becomes 15000 in Open.
    return ok && value > 0 ? value : fallback;
}

} // namespace datasnap
