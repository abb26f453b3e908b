#include "db.h"

#include "methodcall.h"
#include "platform/dataset/daycount.h"

#include <QMap>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <charconv>
#include <libpq-fe.h>
#include <memory>
#include <mutex>
#include <sqlite3.h>

namespace dealer {
namespace {

std::mutex pathMutex;
QString databasePath;
std::atomic<int> connectionCounter{0};

// Every write transaction on PostgreSQL takes this lock first (any server process), so that
// writers follow one another as on SQLite.
constexpr qint64 WriterLock = 0x7461727665; // "tarve"

[[noreturn]] void sqlFailed(const QString &detail, const QString &sql)
{
    throw ServerFault(QStringLiteral("Veritabanı hatası: %1 (%2)").arg(detail, sql.left(200)));
}

// "?" placeholders as PostgreSQL's "$1", "$2"…; a "?" inside a quoted text stays.
QByteArray numberedPlaceholders(const QString &sql)
{
    QByteArray out;
    out.reserve(sql.size() + 16);
    const QByteArray utf8 = sql.toUtf8();
    int n = 0;
    char quote = 0;
    for (const char c : utf8) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?') {
            out += '$' + QByteArray::number(++n);
            continue;
        }
        out += c;
    }
    return out;
}

// Type identifiers of the parameters we send; texts go untyped, so PostgreSQL takes them as
// whatever the statement needs there.
constexpr Oid Int8Oid = 20, Float8Oid = 701, ByteaOid = 17, BoolOid = 16, Int2Oid = 21, Int4Oid = 23, Float4Oid = 700,
              NumericOid = 1700;

std::string_view pgText(const pg_result *result, int row, int column)
{
    return {PQgetvalue(result, row, column), std::size_t(PQgetlength(result, row, column))};
}

template <typename T> T pgNumber(std::string_view text)
{
    if (text == "t")
        return T(1);
    if (text == "f")
        return T(0);
    T value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

QByteArray pgBytes(const pg_result *result, int row, int column)
{
    std::size_t length = 0;
    unsigned char *bytes =
        PQunescapeBytea(reinterpret_cast<const unsigned char *>(PQgetvalue(result, row, column)), &length);
    if (!bytes)
        return {};
    QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(length));
    PQfreemem(bytes);
    return out;
}

PGconn *pgConnection(QSqlDatabase &db)
{
    return *static_cast<PGconn *const *>(db.driver()->handle().constData());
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

Engine Db::engineOf(const QString &path)
{
    return path.startsWith(QLatin1StringView("postgresql://")) || path.startsWith(QLatin1StringView("postgres://"))
               ? Engine::Postgres
               : Engine::Sqlite;
}

QString Db::withoutPassword(const QString &path)
{
    if (!path.contains(QLatin1StringView("://")))
        return path; // a file name
    QUrl url(path);
    if (!url.password().isEmpty())
        url.setPassword(QStringLiteral("***"));
    QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("password"))) {
        query.removeAllQueryItems(QStringLiteral("password"));
        query.addQueryItem(QStringLiteral("password"), QStringLiteral("***"));
        url.setQuery(query);
    }
    return url.toString();
}

QSqlDatabase Db::open(const QString &path, const QString &connectionName)
{
    if (engineOf(path) == Engine::Sqlite) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        db.open();
        return db;
    }
    // postgresql://user:password@host:port/name?host=/run/postgresql&sslmode=…
    const QUrl url(path);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(url.host());
    if (url.port() > 0)
        db.setPort(url.port());
    db.setUserName(url.userName());
    db.setPassword(url.password());
    db.setDatabaseName(url.path().mid(1));
    // Limits of our own unless the address sets them: a database that does not answer a
    // connection within 10 s, a statement running past 30 s (a writer waiting that long for the
    // writers' lock among them), a TCP peer gone silent for 30 s — each fails the call instead of
    // holding a worker thread for ever.
    QMap<QString, QString> options{{QStringLiteral("connect_timeout"), QStringLiteral("10")},
                                   {QStringLiteral("options"), QStringLiteral("'-c statement_timeout=30000'")},
                                   {QStringLiteral("keepalives_idle"), QStringLiteral("10")},
                                   {QStringLiteral("keepalives_interval"), QStringLiteral("5")},
                                   {QStringLiteral("keepalives_count"), QStringLiteral("3")},
                                   {QStringLiteral("tcp_user_timeout"), QStringLiteral("30000")}};
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1StringView("host"))
            db.setHostName(value);
        else
            options[key] = value;
    }
    QStringList conninfo;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        conninfo << it.key() + u'=' + it.value();
    db.setConnectOptions(conninfo.join(u';'));
    db.open();
    return db;
}

Db &Db::current()
{
    // A thread keeps its connection; a new database (tests, create then serve) opens a new one.
    thread_local std::unique_ptr<Db> db;
    if (!db || db->m_path != path()) {
        db.reset();
        db.reset(new Db(QStringLiteral("dealer-%1").arg(++connectionCounter)));
    }
    return *db;
}

Db::Db(const QString &connectionName) : m_name(connectionName), m_path(path()), m_engine(engineOf(m_path))
{
    m_db = open(m_path, connectionName);
    if (!m_db.isOpen())
        throw ServerFault(QStringLiteral("Veritabanı açılamadı: ") + m_db.lastError().text());
    if (m_engine == Engine::Postgres) {
        // Notices ("already exists, skipping") are PostgreSQL talking to a person at a prompt.
        PQsetNoticeProcessor(
            pgConnection(m_db), [](void *, const char *) {}, nullptr);
        return;
    }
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

pg_result *Db::pgExec(const QString &sql, const QVariantList &values)
{
    const QByteArray statement = numberedPlaceholders(sql);
    const int n = int(values.size());
    std::vector<QByteArray> storage(static_cast<std::size_t>(n));
    std::vector<const char *> texts(std::size_t(n), nullptr);
    std::vector<int> lengths(std::size_t(n), 0), formats(std::size_t(n), 0);
    std::vector<Oid> types(std::size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const QVariant &v = values[i];
        QByteArray &text = storage[std::size_t(i)];
        // NULL for no value and for a typed null (a missing number); a null text is an empty one.
        if (v.typeId() != QMetaType::QString && v.isNull())
            continue;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            text = QByteArray::number(v.toLongLong());
            types[std::size_t(i)] = Int8Oid;
            break;
        case QMetaType::Double:
            text = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
            types[std::size_t(i)] = Float8Oid;
            break;
        case QMetaType::QByteArray:
            text = v.toByteArray();
            types[std::size_t(i)] = ByteaOid;
            formats[std::size_t(i)] = 1;
            break;
        default:
            text = v.toString().toUtf8(); // a null text is an empty one, as in bind()
        }
        texts[std::size_t(i)] = text.constData() ? text.constData() : "";
        lengths[std::size_t(i)] = int(text.size());
    }
    // A connection the database dropped (a restart of PostgreSQL, a fail-over, an idle time-out)
    // is opened again, so that one lost connection does not fail every later call of this
    // thread. A read that found the connection gone is asked again once; a write is not (it may
    // have been done before the connection went), and neither is anything inside a transaction,
    // which ended with the connection.
    PGconn *connection = pgConnection(m_db);
    const bool read = sql.startsWith(QLatin1StringView("SELECT"));
    for (int attempt = 0;; ++attempt) {
        if (PQstatus(connection) != CONNECTION_OK && !m_inTransaction)
            PQreset(connection);
        pg_result *result = PQexecParams(connection, statement.constData(), n, types.data(), texts.data(),
                                         lengths.data(), formats.data(), 0);
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return result;
        const QString message =
            QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(connection)).trimmed();
        PQclear(result);
        if (attempt > 0 || !read || m_inTransaction || PQstatus(connection) == CONNECTION_OK)
            sqlFailed(message, sql);
    }
}

Result Db::exec(const QString &sql, const QVariantList &values)
{
    Result r;
    if (m_engine == Engine::Postgres) {
        r.m_result.reset(pgExec(sql, values), PQclear);
        return r;
    }
    QSqlQuery &q = r.m_query.emplace(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        sqlFailed(q.lastError().text(), sql);
    bind(q, values);
    if (!q.exec())
        sqlFailed(q.lastError().text(), sql);
    return r;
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
    Result r = exec(sql, values);
    return r.next() ? r.value(0) : QVariant();
}

bool Result::next()
{
    if (m_query)
        return m_query->next();
    if (!m_result || m_row + 1 >= PQntuples(m_result.get()))
        return false;
    ++m_row;
    return true;
}

QVariant Result::value(int column) const
{
    if (m_query)
        return m_query->value(column);
    const pg_result *r = m_result.get();
    if (!r || m_row < 0 || column < 0 || column >= PQnfields(r))
        return {};
    const Oid type = PQftype(r, column);
    if (PQgetisnull(r, m_row, column)) {
        switch (type) {
        case Int2Oid:
        case Int4Oid:
            return QVariant(QMetaType(QMetaType::Int));
        case Int8Oid:
            return QVariant(QMetaType(QMetaType::LongLong));
        case Float4Oid:
        case Float8Oid:
        case NumericOid:
            return QVariant(QMetaType(QMetaType::Double));
        default:
            return QVariant(QMetaType(QMetaType::QString));
        }
    }
    const std::string_view text = pgText(r, m_row, column);
    switch (type) {
    case BoolOid:
        return text == "t";
    case Int2Oid:
    case Int4Oid:
        return pgNumber<int>(text);
    case Int8Oid:
        return pgNumber<qlonglong>(text);
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return pgNumber<double>(text);
    case ByteaOid:
        return pgBytes(r, m_row, column);
    default:
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
}

void Result::finish()
{
    if (m_query)
        m_query->finish();
    m_result.reset();
}

bool Row::isNull(int column) const
{
    return m_statement ? sqlite3_column_type(m_statement, column) == SQLITE_NULL
                       : PQgetisnull(m_result, m_row, column) != 0;
}

int Row::int32(int column) const
{
    return m_statement ? sqlite3_column_int(m_statement, column) : pgNumber<int>(pgText(m_result, m_row, column));
}

qint64 Row::int64(int column) const
{
    return m_statement ? sqlite3_column_int64(m_statement, column) : pgNumber<qint64>(pgText(m_result, m_row, column));
}

double Row::real(int column) const
{
    return m_statement ? sqlite3_column_double(m_statement, column) : pgNumber<double>(pgText(m_result, m_row, column));
}

std::string_view Row::text(int column) const
{
    if (!m_statement)
        return pgText(m_result, m_row, column);
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(m_statement, column))) : std::string_view();
}

QByteArray Row::blob(int column) const
{
    if (!m_statement)
        return pgBytes(m_result, m_row, column);
    return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                      sqlite3_column_bytes(m_statement, column));
}

dataset::Table Db::table(const QString &sql, const QVariantList &values, const QList<dataset::FieldDef> &columns)
{
    dataset::Table t(columns);
    const int n = static_cast<int>(columns.size());
    eachRow(sql, values, [&](const Row &row) {
        for (int c = 0; c < n; ++c) {
            dataset::Column &column = t.column(c);
            if (row.isNull(c)) {
                column.appendNull();
                continue;
            }
            const auto qtext = [&] {
                const std::string_view v = row.text(c);
                return QString::fromUtf8(v.data(), qsizetype(v.size()));
            };
            switch (columns[c].type) {
            case dataset::FieldType::String:
            case dataset::FieldType::Memo:
                column.appendText(row.text(c));
                break;
            case dataset::FieldType::Integer:
                column.appendInt32(row.int32(c));
                break;
            case dataset::FieldType::Boolean:
                column.appendBool(row.int32(c) != 0);
                break;
            case dataset::FieldType::LargeInt:
                column.appendInt64(row.int64(c));
                break;
            case dataset::FieldType::Float:
            case dataset::FieldType::Currency:
            case dataset::FieldType::Bcd:
                column.appendDouble(row.real(c));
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
                column.appendBlob(row.blob(c));
                break;
            }
        }
    });
    t.finishAppending();
    return t;
}

void Db::eachRow(const QString &sql, const QVariantList &values, const std::function<void(const Row &)> &row)
{
    Row current;
    if (m_engine == Engine::Postgres) {
        const std::unique_ptr<pg_result, void (*)(pg_result *)> result(pgExec(sql, values), PQclear);
        current.m_result = result.get();
        const int rows = PQntuples(result.get());
        for (current.m_row = 0; current.m_row < rows; ++current.m_row)
            row(current);
        return;
    }
    auto *handle = *static_cast<sqlite3 *const *>(m_db.driver()->handle().constData());
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    const auto failed = [&] { sqlFailed(QString::fromUtf8(sqlite3_errmsg(handle)), sql); };
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        failed();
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
            failed();
    }
    current.m_statement = statement;
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            row(current);
            continue;
        }
        if (rc == SQLITE_DONE)
            return;
        failed();
    }
}

void Db::transaction(const std::function<void()> &work)
{
    const bool postgres = m_engine == Engine::Postgres;
    exec(postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    m_inTransaction = true;
    try {
        if (postgres)
            exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {WriterLock});
        work();
        m_inTransaction = false;
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        m_inTransaction = false;
        // Without exec's checks: the rollback must not throw over the first failure.
        if (postgres)
            PQclear(PQexec(pgConnection(m_db), "ROLLBACK"));
        else
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace dealer
