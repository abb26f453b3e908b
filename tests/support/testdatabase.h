#pragma once

// The database of one test: a SQLite file in a temporary folder, or, when the environment
// variable TARVEL_TEST_DATABASE names a PostgreSQL server (postgresql://user@host/name, the
// name being a database to connect to for making others), a database of its own on that
// server, dropped again at the end. The same test binary runs on either engine.

#include "dealer/server/db.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <stdexcept>

namespace testsupport {

class TestDatabase
{
public:
    TestDatabase()
    {
        const QString server = qEnvironmentVariable("TARVEL_TEST_DATABASE");
        if (dealer::Db::engineOf(server) != dealer::Engine::Postgres) {
            m_path = m_dir.filePath(QStringLiteral("dealer.sqlite"));
            return;
        }
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("tarvel_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        m_server = server;
        admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        admin(QStringLiteral("CREATE DATABASE %1").arg(m_name));
        QUrl url(server);
        url.setPath(u'/' + m_name);
        m_path = url.toString();
    }
    ~TestDatabase()
    {
        if (!m_name.isEmpty())
            admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name), false);
    }
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    /// A SQLite file name or a postgresql:// address, as the server takes it.
    const QString &path() const { return m_path; }
    bool isPostgres() const { return !m_name.isEmpty(); }

    /// Takes the database away under a running server: the file turns into a folder, the
    /// PostgreSQL database is dropped (its connections with it).
    bool makeUnreachable()
    {
        if (isPostgres())
            return admin(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_name), false);
        return QFile::remove(m_path) && QDir().mkdir(m_path);
    }

private:
    bool admin(const QString &sql, bool mustWork = true) const
    {
        static std::atomic<int> connections{0};
        const QString name = QStringLiteral("test-admin-%1").arg(++connections);
        bool ok = false;
        QString error;
        {
            QSqlDatabase db = dealer::Db::open(m_server, name);
            QSqlQuery q(db);
            ok = db.isOpen() && q.exec(sql);
            error = db.isOpen() ? q.lastError().text() : db.lastError().text();
        }
        QSqlDatabase::removeDatabase(name);
        if (!ok && mustWork)
            throw std::runtime_error(QString(sql + QStringLiteral(": ") + error).toStdString());
        return ok;
    }

    QTemporaryDir m_dir;
    QString m_server, m_name, m_path;
};

} // namespace testsupport
