#pragma once

#include "platform/dataset/table.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>

struct sqlite3_stmt;

namespace dealer {

/// The dealer's SQLite database as seen from the calling thread: one connection per thread
/// (QtSql connections must stay on the thread that made them), WAL journal, foreign keys on,
/// a busy time-out so that writers queue instead of failing. Only prepared statements.
class Db
{
public:
    /// The database file every thread opens; set once before the first use.
    static void setPath(const QString &path);
    static QString path();

    /// The calling thread's connection, opened on first use.
    static Db &current();

    /// Prepares and runs a statement with positional values; throws CallError on failure.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {});
    /// The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    /// Runs a query into a table whose columns are declared by the caller (names and kinds, in
    /// the order of the SELECT list), so every answer has the kinds the client expects.
    dataset::Table table(const QString &sql, const QVariantList &values, const QList<dataset::FieldDef> &columns);

    /// Runs a query and hands each result row to `row` as SQLite's own statement, so that large
    /// answers are read as UTF-8 and numbers without a QVariant per cell. Values are bound as
    /// for `exec`.
    void eachRow(const QString &sql, const QVariantList &values, const std::function<void(sqlite3_stmt *)> &row);

    /// Runs `work` in one write transaction (BEGIN IMMEDIATE … COMMIT); rolls back and
    /// rethrows when it throws.
    void transaction(const std::function<void()> &work);

    QSqlDatabase &sql() { return m_db; }

    /// Binds values by position. A null text is bound as an empty text: texts in this database
    /// are never NULL, and QtSql would bind a null QString as NULL.
    static void bind(QSqlQuery &query, const QVariantList &values);

    ~Db();

private:
    explicit Db(const QString &connectionName);
    QSqlDatabase m_db;
    QString m_name;
};

} // namespace dealer
