#pragma once

// The dealer server a test talks to: a seeded database in a temporary folder, served on
// 127.0.0.1.

#include "dealer/server/dealerserver.h"
#include "dealer/server/schema.h"
#include "dealer/server/seed.h"
#include "loopback.h"
#include "server/proxim.h"

#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class LoopbackDealer
{
public:
    /// Creates and seeds the database; `serve` then starts the server on it.
    void prepare(const dealer::SeedOptions &options)
    {
        m_path = m_dir.filePath(QStringLiteral("dealer.sqlite"));
        dealer::createDatabase(m_path);
        dealer::seedDatabase(m_path, options);
    }
    bool serve()
    {
        m_server = std::make_unique<dealer::DealerServer>(m_path);
        if (!m_server->bind(QStringLiteral("127.0.0.1"), 0))
            return false;
        m_server->start();
        return true;
    }
    bool start(const dealer::SeedOptions &options)
    {
        prepare(options);
        return serve();
    }
    void stop() { m_server.reset(); }

    const QString &databasePath() const { return m_path; }
    int port() const { return m_server->port(); }
    void pointAt(datasnap::DataSnapConnection &connection) const { testsupport::pointAt(connection, port()); }

    /// A proxy call on a connection of its own, outside the code under test.
    template <typename Call> auto call(Call &&call) const
    {
        datasnap::DataSnapConnection connection;
        pointAt(connection);
        connection.Open();
        TServerMethods1Client proxy(&connection);
        return call(proxy);
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<dealer::DealerServer> m_server;
};

} // namespace testsupport
