#pragma once

#include "platform/dataset/table.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

struct sqlite3_stmt;
struct pg_result;

namespace dealer {

/// Where the data lives: a SQLite file (one server process) or a PostgreSQL database
/// ("postgresql://user:password@host:port/name", "?host=/socket/folder" for a local socket),
/// which several server processes may share.
enum class Engine { Sqlite, Postgres };

/// One row of an answer, read in place: numbers and UTF-8 text without a QVariant per cell.
/// Valid only inside the callback that receives it.
class Row
{
public:
    bool isNull(int column) const;
    int int32(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    /// The text as UTF-8; empty for NULL.
    std::string_view text(int column) const;
    QByteArray blob(int column) const;

private:
    friend class Db;
    sqlite3_stmt *m_statement = nullptr;
    const pg_result *m_result = nullptr;
    int m_row = 0;
};

/// The rows of an answer, walked once with next() as with QSqlQuery.
class Result
{
public:
    bool next();
    QVariant value(int column) const;
    /// Leaves the rest of the answer unread (SQLite: ends the statement, so that it does not
    /// keep its read lock while the caller goes on).
    void finish();

private:
    friend class Db;
    std::optional<QSqlQuery> m_query;
    std::shared_ptr<pg_result> m_result;
    int m_row = -1;
};

/// The dealer's database as seen from the calling thread: one connection per thread (QtSql
/// connections must stay on the thread that made them). SQLite runs with the WAL journal,
/// foreign keys on and a busy time-out, so that writers queue instead of failing. Statements
/// are written once, with "?" for every value, in the SQL both engines read; the few places
/// where the engines differ ask engine(). Only prepared statements: values never become SQL.
class Db
{
public:
    /// The database every thread opens (a file or a postgresql:// address); set once before
    /// the first use.
    static void setPath(const QString &path);
    static QString path();
    static Engine engineOf(const QString &path);
    /// The database as it may be shown or logged: an address without its password.
    static QString withoutPassword(const QString &path);

    /// The calling thread's connection, opened on first use.
    static Db &current();

    Engine engine() const { return m_engine; }

    /// Runs a statement with positional values; throws ServerFault on failure.
    Result exec(const QString &sql, const QVariantList &values = {});
    /// The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    /// Runs a query into a table whose columns are declared by the caller (names and kinds, in
    /// the order of the SELECT list), so every answer has the kinds the client expects.
    dataset::Table table(const QString &sql, const QVariantList &values, const QList<dataset::FieldDef> &columns);
    /// Runs a query and hands each result row to `row`.
    void eachRow(const QString &sql, const QVariantList &values, const std::function<void(const Row &)> &row);

    /// Runs `work` in one write transaction and rolls back and rethrows when it throws. Write
    /// transactions follow one another as SQLite's single writer does, on PostgreSQL too (a
    /// transaction-scoped lock shared by every server process), so what a transaction read
    /// stays true until it commits.
    void transaction(const std::function<void()> &work);

    QSqlDatabase &sql() { return m_db; }

    /// Binds values by position. A null text is bound as an empty text: texts in this database
    /// are never NULL, and QtSql would bind a null QString as NULL.
    static void bind(QSqlQuery &query, const QVariantList &values);

    /// Opens a QtSql connection of the given name to a database given as for setPath (tests,
    /// tools and benchmarks look into the database with it).
    static QSqlDatabase open(const QString &path, const QString &connectionName);

    ~Db();

private:
    explicit Db(const QString &connectionName);
    pg_result *pgExec(const QString &sql, const QVariantList &values);

    QSqlDatabase m_db;
    QString m_name;
    QString m_path;
    Engine m_engine = Engine::Sqlite;
    bool m_inTransaction = false;
};

} // namespace dealer
