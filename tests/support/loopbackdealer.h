#pragma once

// The dealer server a test talks to: a seeded database of its own (see TestDatabase), served
// on 127.0.0.1. The test is one machine: every connection it points at the server (and `call`'s)
// shares one session, as the program's connection and its clones do, so the last login
// (BuyukGetir, through any of them, or `login`) is who calls.

#include "dealer/server/dealerserver.h"
#include "dealer/server/schema.h"
#include "dealer/server/seed.h"
#include "loopback.h"
#include "server/proxim.h"
#include "testdatabase.h"

#include <memory>

namespace testsupport {

class LoopbackDealer
{
public:
    /// Creates and seeds the database; `serve` then starts the server on it.
    void prepare(const dealer::SeedOptions &options)
    {
        m_path = m_database.path();
        dealer::createDatabase(m_path);
        dealer::seedDatabase(m_path, options);
    }
    /// `port` 0 picks a free port; a test restarting the server passes the one it had.
    bool serve(int port = 0)
    {
        m_server = std::make_unique<dealer::DealerServer>(m_path);
        if (!m_server->bind(QStringLiteral("127.0.0.1"), port))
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
    TestDatabase &database() { return m_database; }
    int port() const { return m_server->port(); }
    void pointAt(datasnap::DataSnapConnection &connection) const
    {
        testsupport::pointAt(connection, port());
        connection.shareSessionWith(m_machine);
    }

    /// A proxy call on a connection of its own, outside the code under test.
    template <typename Call> auto call(Call &&call) const
    {
        datasnap::DataSnapConnection connection;
        pointAt(connection);
        connection.Open();
        TServerMethods1Client proxy(&connection);
        return call(proxy);
    }

    /// A new, closed connection to the server, sharing the test's session.
    std::unique_ptr<datasnap::DataSnapConnection> connection() const
    {
        auto c = std::make_unique<datasnap::DataSnapConnection>();
        pointAt(*c);
        return c;
    }

    /// Logs the test's machine in as `machineId` (a registered demo login such as
    /// DEMO-MUSTERI) and returns the login's record.
    TSonucBilgisi login(const QString &machineId) const
    {
        return call([&](TServerMethods1Client &p) { return p.BuyukGetir(machineId); }).value_or(TSonucBilgisi());
    }

private:
    TestDatabase m_database;
    QString m_path;
    std::unique_ptr<dealer::DealerServer> m_server;
    datasnap::DataSnapConnection m_machine; // never opened: holds the shared session
};

} // namespace testsupport
