#include "sessions.h"

#include "db.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace dealer::sessions {
namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Three numbers below 1,000,000 as DataSnap writes them, drawn from the system's secure
// source: about 60 bits that cannot be predicted from earlier ids.
std::string newId()
{
    QRandomGenerator *r = QRandomGenerator::system();
    return std::to_string(r->bounded(1000000)) + '.' + std::to_string(r->bounded(1000000)) + '.' +
           std::to_string(r->bounded(1000000));
}

// A session's expiry is written again only when a minute of it has been used up, so that calls
// do not each write to the database.
constexpr qint64 RefreshAfterMs = 60 * 1000;

} // namespace

void ensureTable()
{
    Db &db = Db::current();
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sessions (id TEXT PRIMARY KEY, sirano INTEGER,"
                           " bilgisayarid TEXT NOT NULL, expires BIGINT NOT NULL)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS sessions_expires ON sessions(expires)"));
}

std::string open(const QString &machineId)
{
    Db &db = Db::current();
    const QVariant sirano =
        db.scalar(QStringLiteral("SELECT sirano FROM machines WHERE bilgisayarid = ?"), {machineId.trimmed()});
    const qint64 now = nowMs();
    std::string id;
    db.transaction([&] {
        // Expired sessions go when new ones come, so the table stays as large as the logins of
        // the last twenty minutes.
        db.exec(QStringLiteral("DELETE FROM sessions WHERE expires < ?"), {now});
        do
            id = newId();
        while (
            db.scalar(QStringLiteral("SELECT 1 FROM sessions WHERE id = ?"), {QString::fromStdString(id)}).isValid());
        db.exec(QStringLiteral("INSERT INTO sessions (id, sirano, bilgisayarid, expires) VALUES (?, ?, ?, ?)"),
                {QString::fromStdString(id), sirano.isValid() ? sirano : QVariant(QMetaType(QMetaType::Int)),
                 machineId.trimmed(), now + TimeoutMs});
    });
    return id;
}

std::optional<Caller> find(const std::string &id)
{
    if (id.empty() || id.size() > 64)
        return std::nullopt;
    Db &db = Db::current();
    const QString key = QString::fromStdString(id);
    Result q = db.exec(QStringLiteral("SELECT s.expires, s.bilgisayarid, m.sirano, m.musteritipi, m.carino,"
                                      " m.saticino, m.aktif FROM sessions s LEFT JOIN machines m"
                                      " ON m.sirano = s.sirano WHERE s.id = ?"),
                       {key});
    if (!q.next())
        return std::nullopt;
    const qint64 now = nowMs();
    const qint64 expires = q.value(0).toLongLong();
    if (expires < now)
        return std::nullopt;
    Caller caller;
    caller.machineId = q.value(1).toString();
    // An unknown machine, or one made inactive since, has a session but no login.
    if (!q.value(2).isNull() && q.value(6).toInt() == 1)
        caller = {q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt(), caller.machineId};
    q.finish();
    if (expires - now < TimeoutMs - RefreshAfterMs)
        db.exec(QStringLiteral("UPDATE sessions SET expires = ? WHERE id = ?"), {now + TimeoutMs, key});
    return caller;
}

bool close(const std::string &id)
{
    Db &db = Db::current();
    const QString key = QString::fromStdString(id);
    if (!db.scalar(QStringLiteral("SELECT 1 FROM sessions WHERE id = ? AND expires >= ?"), {key, nowMs()}).isValid())
        return false;
    db.exec(QStringLiteral("DELETE FROM sessions WHERE id = ?"), {key});
    return true;
}

void expire(const std::string &id)
{
    Db::current().exec(QStringLiteral("UPDATE sessions SET expires = 0 WHERE id = ?"), {QString::fromStdString(id)});
}

} // namespace dealer::sessions
