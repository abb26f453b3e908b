#include "db.h"

#include "methodcall.h"
#include "platform/dataset/daycount.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>
#include <sqlite3.h>

namespace dealer {
namespace {

std::mutex pathMutex;
QString databasePath;
std::atomic<int> connectionCounter{0};

[[noreturn]] void sqlFailed(const QSqlQuery &q, const QString &sql)
{
    throw ServerFault(QStringLiteral("Veritabanı hatası: %1 (%2)").arg(q.lastError().text(), sql.left(200)));
}

} // namespace

void Db::setPath(const QString &path)
{
    std::lock_guard lock(pathMutex);
    databasePath = path;
}

QString Db::path()
{
    std::lock_guard lock(pathMutex);
    return databasePath;
}

Db &Db::current()
{
    // A thread keeps its connection; a new database file (tests, create then serve) opens a
    // new one.
    thread_local std::unique_ptr<Db> db;
    if (!db || db->m_db.databaseName() != path()) {
        db.reset();
        db.reset(new Db(QStringLiteral("dealer-%1").arg(++connectionCounter)));
    }
    return *db;
}

Db::Db(const QString &connectionName) : m_name(connectionName)
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    m_db.setDatabaseName(path());
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!m_db.open())
        throw ServerFault(QStringLiteral("Veritabanı açılamadı: ") + m_db.lastError().text());
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // Reads map the file instead of copying every page through a small per-connection cache:
    // a broad stock search touches most of the stock table.
    exec(QStringLiteral("PRAGMA mmap_size=1073741824"));
}

Db::~Db()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlQuery Db::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        sqlFailed(q, sql);
    bind(q, values);
    if (!q.exec())
        sqlFailed(q, sql);
    return q;
}

void Db::bind(QSqlQuery &query, const QVariantList &values)
{
    static const QString empty = QStringLiteral("");
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            query.bindValue(i, empty);
        else
            query.bindValue(i, v);
    }
}

QVariant Db::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = exec(sql, values);
    return q.next() ? q.value(0) : QVariant();
}

dataset::Table Db::table(const QString &sql, const QVariantList &values, const QList<dataset::FieldDef> &columns)
{
    dataset::Table t(columns);
    const int n = static_cast<int>(columns.size());
    eachRow(sql, values, [&](sqlite3_stmt *row) {
        for (int c = 0; c < n; ++c) {
            dataset::Column &column = t.column(c);
            if (sqlite3_column_type(row, c) == SQLITE_NULL) {
                column.appendNull();
                continue;
            }
            const auto text = [&] {
                return std::string_view(reinterpret_cast<const char *>(sqlite3_column_text(row, c)),
                                        std::size_t(sqlite3_column_bytes(row, c)));
            };
            const auto qtext = [&] {
                const std::string_view v = text();
                return QString::fromUtf8(v.data(), qsizetype(v.size()));
            };
            switch (columns[c].type) {
            case dataset::FieldType::String:
            case dataset::FieldType::Memo:
                column.appendText(text());
                break;
            case dataset::FieldType::Integer:
                column.appendInt32(sqlite3_column_int(row, c));
                break;
            case dataset::FieldType::Boolean:
                column.appendBool(sqlite3_column_int(row, c) != 0);
                break;
            case dataset::FieldType::LargeInt:
                column.appendInt64(sqlite3_column_int64(row, c));
                break;
            case dataset::FieldType::Float:
            case dataset::FieldType::Currency:
            case dataset::FieldType::Bcd:
                column.appendDouble(sqlite3_column_double(row, c));
                break;
            // Dates are stored as ISO text ("2024-01-15", "2024-01-15T13:45:30.250").
            case dataset::FieldType::Date:
                column.appendDouble(dataset::dayCount(QDate::fromString(qtext().left(10), Qt::ISODate)));
                break;
            case dataset::FieldType::Time:
                column.appendDouble(dataset::dayCount(QTime::fromString(qtext(), Qt::ISODateWithMs)));
                break;
            case dataset::FieldType::DateTime:
                column.appendDouble(dataset::dayCount(QDateTime::fromString(qtext(), Qt::ISODateWithMs)));
                break;
            case dataset::FieldType::Blob:
                column.appendBlob(
                    QByteArray(static_cast<const char *>(sqlite3_column_blob(row, c)), sqlite3_column_bytes(row, c)));
                break;
            }
        }
    });
    t.finishAppending();
    return t;
}

void Db::eachRow(const QString &sql, const QVariantList &values, const std::function<void(sqlite3_stmt *)> &row)
{
    auto *handle = *static_cast<sqlite3 *const *>(m_db.driver()->handle().constData());
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        throw ServerFault(QStringLiteral("Veritabanı hatası: %1").arg(QString::fromUtf8(sqlite3_errmsg(handle))));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> guard(statement, sqlite3_finalize);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        int rc = SQLITE_OK;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(statement, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(statement, i + 1, v.toDouble());
            break;
        default: {
            const QByteArray utf8 = v.toString().toUtf8();
            rc = sqlite3_bind_text(statement, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK)
            throw ServerFault(QStringLiteral("Veritabanı hatası: %1").arg(QString::fromUtf8(sqlite3_errmsg(handle))));
    }
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            row(statement);
            continue;
        }
        if (rc == SQLITE_DONE)
            return;
        throw ServerFault(QStringLiteral("Veritabanı hatası: %1").arg(QString::fromUtf8(sqlite3_errmsg(handle))));
    }
}

void Db::transaction(const std::function<void()> &work)
{
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        work();
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery rollback(m_db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace dealer
