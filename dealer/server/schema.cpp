/*
 * Creates, detects and registers logins in the dealer database on SQLite or PostgreSQL, the engine
 * chosen by Db::engineOf from the path. Each entry point calls Db::setPath and then works on
 * Db::current(), the connection that the statements after it share. createDatabase runs the shared
 * table statements, rewritten by forEngine for PostgreSQL, then the statements only one engine
 * has, all in one transaction. createUnlessExists wraps databaseExists and the caller's builder in
 * a PostgreSQL advisory lock, while on SQLite the file's presence decides. registerMachine upserts
 * one login row.
 */
#include "schema.h"

#include "db.h"
#include "methodcall.h"
#include "sessions.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

namespace dealer {
namespace {

// The shared statements in the order they run: each table comes after the tables it references,
// which PostgreSQL checks as the statement runs. Types are written in SQLite's words for forEngine
// to rewrite, and tableNames reads the table names back out of the CREATE TABLE entries.
const char *const Schema[] = {
    "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT, data BLOB)",
    "CREATE TABLE representatives (saticino INTEGER PRIMARY KEY, adi TEXT NOT NULL, telefon TEXT, mail TEXT)",
    "CREATE TABLE customers (carino INTEGER PRIMARY KEY, carikod TEXT NOT NULL UNIQUE, cariadi TEXT NOT NULL,"
    " ozelkod TEXT, anagrup TEXT, altgrup TEXT, kod1 TEXT, kod2 TEXT, kod3 TEXT, kod4 TEXT, kod5 TEXT,"
    " adres1 TEXT, adres2 TEXT, ilce TEXT, il TEXT, ulke TEXT, tel1 TEXT, tel2 TEXT, gsm TEXT, fax1 TEXT,"
    " fax2 TEXT, email TEXT, yetkili TEXT, vergidairesi TEXT, vergino TEXT,"
    " ind1 REAL NOT NULL DEFAULT 0, ind2 REAL NOT NULL DEFAULT 0, ind3 REAL NOT NULL DEFAULT 0,"
    " ind4 REAL NOT NULL DEFAULT 0, vade INTEGER NOT NULL DEFAULT 30,"
    " saticino INTEGER REFERENCES representatives(saticino),"
    " arama TEXT NOT NULL DEFAULT '')", // code and name folded, for the customer search
    "CREATE TABLE machines (sirano INTEGER PRIMARY KEY, bilgisayarid TEXT NOT NULL UNIQUE, adi TEXT NOT NULL,"
    " sifre TEXT NOT NULL, musteritipi INTEGER NOT NULL, carino INTEGER NOT NULL DEFAULT 0,"
    " saticino INTEGER NOT NULL DEFAULT 0, aktif INTEGER NOT NULL DEFAULT 1, version INTEGER NOT NULL DEFAULT 5,"
    " kullanicimail TEXT)",
    "CREATE TABLE stock (stokno INTEGER PRIMARY KEY, barkod TEXT NOT NULL, adi TEXT NOT NULL, digeradi TEXT,"
    " marka TEXT, model TEXT, anagrup TEXT, pkod TEXT, dpkod TEXT, ozelkod TEXT, oem1 TEXT, oem2 TEXT,"
    " oem3 TEXT, oem4 TEXT, oemno TEXT, finishkod TEXT, ureticikodu TEXT, barkodno INTEGER,"
    " ozelkod1 INTEGER NOT NULL DEFAULT 1, birim TEXT NOT NULL DEFAULT 'ADET', kdv REAL NOT NULL DEFAULT 20,"
    " durum INTEGER NOT NULL DEFAULT 1, resim INTEGER NOT NULL DEFAULT 0, yeni INTEGER NOT NULL DEFAULT 0,"
    " kampanya INTEGER NOT NULL DEFAULT 0, kalan REAL NOT NULL DEFAULT 0, alinansiparis REAL NOT NULL DEFAULT 0,"
    " verilensiparis REAL NOT NULL DEFAULT 0, listefiyat REAL NOT NULL, kampfiyat REAL NOT NULL DEFAULT 0)",
    "CREATE INDEX stock_new ON stock(yeni) WHERE yeni = 1",
    "CREATE INDEX stock_campaign ON stock(kampanya) WHERE kampanya = 1",
    "CREATE TABLE stock_pictures (stokno INTEGER PRIMARY KEY REFERENCES stock(stokno), jpeg BLOB NOT NULL)",
    "CREATE TABLE delivery_kinds (id INTEGER PRIMARY KEY, adi TEXT NOT NULL)",
    "CREATE TABLE cargo_kinds (id INTEGER PRIMARY KEY, adi TEXT NOT NULL)",
    "CREATE TABLE cargo_companies (sirano INTEGER PRIMARY KEY, kind INTEGER NOT NULL REFERENCES cargo_kinds(id),"
    " adi TEXT NOT NULL, uyari TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE cart (sirano INTEGER PRIMARY KEY, carino INTEGER NOT NULL REFERENCES customers(carino),"
    " stokno INTEGER NOT NULL REFERENCES stock(stokno), miktar REAL NOT NULL, birimfiyat REAL NOT NULL,"
    " ind1 REAL NOT NULL, ind2 REAL NOT NULL, ind3 REAL NOT NULL, ind4 REAL NOT NULL,"
    " netbirimfiyat REAL NOT NULL, kdv REAL NOT NULL, tutar REAL NOT NULL, indirimtutar REAL NOT NULL,"
    " vergitutari REAL NOT NULL, nettutar REAL NOT NULL, sec INTEGER NOT NULL DEFAULT 1, verenid INTEGER,"
    " k INTEGER NOT NULL DEFAULT 0, indirimyazi TEXT NOT NULL DEFAULT '', tarih TEXT NOT NULL)",
    "CREATE INDEX cart_customer ON cart(carino)",
    "CREATE TABLE orders (idno INTEGER PRIMARY KEY, carino INTEGER NOT NULL REFERENCES customers(carino),"
    " tarih TEXT NOT NULL, teslimid INTEGER REFERENCES delivery_kinds(id),"
    " kargoid INTEGER REFERENCES cargo_kinds(id), kargofirma INTEGER REFERENCES cargo_companies(sirano),"
    " aciklama TEXT NOT NULL DEFAULT '', alannotu TEXT NOT NULL DEFAULT '', saticinotu TEXT NOT NULL DEFAULT '',"
    " verenid INTEGER, durum TEXT NOT NULL)",
    "CREATE INDEX orders_customer ON orders(carino, tarih)",
    "CREATE TABLE order_lines (stokhar_no INTEGER PRIMARY KEY, idno INTEGER NOT NULL REFERENCES orders(idno),"
    " sepetsirano INTEGER NOT NULL, stokno INTEGER NOT NULL REFERENCES stock(stokno), miktar REAL NOT NULL,"
    " teslimedilen REAL NOT NULL DEFAULT 0, iptal REAL NOT NULL DEFAULT 0, birimfiyat REAL NOT NULL,"
    " ilkfiyat REAL NOT NULL, ind1 REAL NOT NULL, ind2 REAL NOT NULL, ind3 REAL NOT NULL, ind4 REAL NOT NULL,"
    " netbirimfiyat REAL NOT NULL, kdv REAL NOT NULL, tutar REAL NOT NULL, indirimtutar REAL NOT NULL,"
    " vergitutari REAL NOT NULL, nettutar REAL NOT NULL, indirimyazi TEXT NOT NULL DEFAULT '',"
    " tarih TEXT NOT NULL)",
    "CREATE INDEX order_lines_order ON order_lines(idno)",
    "CREATE INDEX order_lines_stock ON order_lines(stokno)",
    "CREATE TABLE documents (idno INTEGER PRIMARY KEY, carino INTEGER NOT NULL REFERENCES customers(carino),"
    " tarih TEXT NOT NULL, turadi TEXT NOT NULL, evrak TEXT NOT NULL, borc REAL NOT NULL DEFAULT 0,"
    " alacak REAL NOT NULL DEFAULT 0, kur TEXT NOT NULL DEFAULT 'TL', aciklama TEXT NOT NULL DEFAULT '',"
    " vade INTEGER NOT NULL DEFAULT 0, saticino INTEGER)",
    "CREATE INDEX documents_customer ON documents(carino, tarih)",
    "CREATE TABLE invoice_lines (id INTEGER PRIMARY KEY, idno INTEGER NOT NULL REFERENCES documents(idno),"
    " stokno INTEGER NOT NULL REFERENCES stock(stokno), miktar REAL NOT NULL, birimfiyat REAL NOT NULL,"
    " ind1 REAL NOT NULL, ind2 REAL NOT NULL, kdv REAL NOT NULL, irsaliyeno TEXT)",
    "CREATE INDEX invoice_lines_doc ON invoice_lines(idno)",
    "CREATE TABLE collections (id INTEGER PRIMARY KEY, idno INTEGER NOT NULL REFERENCES documents(idno),"
    " turu TEXT NOT NULL, cins TEXT NOT NULL, evrakno TEXT, vade TEXT, tutar REAL NOT NULL, aciklama TEXT,"
    " saat TEXT)",
    "CREATE INDEX collections_doc ON collections(idno)",
    "CREATE TABLE pos_payments (sirano INTEGER PRIMARY KEY, idno INTEGER NOT NULL UNIQUE REFERENCES documents(idno),"
    " kart TEXT NOT NULL, onaykodu TEXT NOT NULL, tarih TEXT NOT NULL, tutar REAL NOT NULL)",
    "CREATE TABLE announcements (sirano INTEGER PRIMARY KEY, resim TEXT NOT NULL, baslik TEXT NOT NULL,"
    " arama TEXT NOT NULL)",
    "CREATE TABLE advertisements (sira INTEGER PRIMARY KEY, resim TEXT NOT NULL, baslik TEXT NOT NULL,"
    " arama TEXT NOT NULL)",
    "CREATE TABLE notices (carino INTEGER PRIMARY KEY REFERENCES customers(carino), sepet INTEGER NOT NULL,"
    " yeni INTEGER NOT NULL, kampanya INTEGER NOT NULL, duyuru INTEGER NOT NULL, bakiye REAL NOT NULL)",
    "CREATE TABLE mail_requests (id INTEGER PRIMARY KEY, tur TEXT NOT NULL, bilgisayarid TEXT, baslik TEXT,"
    " firmaadi TEXT, adres1 TEXT, adres2 TEXT, ilce TEXT, sehir TEXT, telefon TEXT, fax TEXT, vd TEXT, vn TEXT,"
    " yetkili TEXT, kullaniciadi TEXT, sifre TEXT, mail TEXT, kargoambar TEXT, konu TEXT, tarih TEXT NOT NULL)",
    "CREATE TABLE web_requests (id INTEGER PRIMARY KEY, bilgisayarid TEXT, carino TEXT, kullanici TEXT,"
    " icerik TEXT, tarih TEXT NOT NULL)",
    "CREATE TABLE cart_log (id INTEGER PRIMARY KEY, carino INTEGER, sirano INTEGER, aciklama TEXT, tarih TEXT)",
};

// What only one engine has. The stock search: substrings of folded descriptions and codes
// (codes also without blanks and punctuation), answered from a trigram index — SQLite's FTS5
// trigram tokenizer, PostgreSQL's pg_trgm on a table of the same texts.
const char *const SqliteOnly[] = {
    "CREATE VIRTUAL TABLE stock_search USING fts5(txt, tokenize='trigram')",
};
// Runs after Schema because stock_search references stock, and the extension comes before the
// index that uses its gin_trgm_ops operator class.
const char *const PostgresOnly[] = {
    // SQLite's round(x, digits) on amounts (PostgreSQL rounds only numerics to digits); halves
    // away from zero as there.
    "CREATE OR REPLACE FUNCTION round(double precision, integer) RETURNS double precision"
    " AS 'SELECT round($1::numeric, $2)::double precision' LANGUAGE sql IMMUTABLE STRICT",
    "CREATE EXTENSION IF NOT EXISTS pg_trgm",
    "CREATE TABLE stock_search (stokno BIGINT PRIMARY KEY REFERENCES stock(stokno), txt TEXT NOT NULL)",
    "CREATE INDEX stock_search_txt ON stock_search USING gin (txt gin_trgm_ops)",
};

// The schema in PostgreSQL's words: integers of 64 bits as SQLite's (bar codes do not fit in
// 32), numbered keys as identity columns (the seed may still give its own numbers),
// double-precision amounts (REAL is single precision there), bytes as BYTEA.
QString forEngine(const char *statement, Engine engine)
{
    QString sql = QString::fromUtf8(statement);
    // The replacements must run in this order: "sirano INTEGER PRIMARY KEY" first becomes "sirano
    // BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY", which no longer holds " INTEGER".
    // Swapped, the second rule would leave "BIGINT PRIMARY KEY" and the identity rule would never
    // match. The leading blank ties each rule to a type after a column name, so "vade INTEGER NOT
    // NULL" becomes "vade BIGINT NOT NULL".
    if (engine == Engine::Postgres)
        sql.replace(QStringLiteral("INTEGER PRIMARY KEY"),
                    QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"))
            .replace(QStringLiteral(" INTEGER"), QStringLiteral(" BIGINT"))
            .replace(QStringLiteral(" REAL"), QStringLiteral(" DOUBLE PRECISION"))
            .replace(QStringLiteral(" BLOB"), QStringLiteral(" BYTEA"));
    // SQLite statements come back unchanged.
    return sql;
}

// Every table the server keeps, for a new database to replace the old one's.
QStringList tableNames()
{
    // Anchored at the start, so the CREATE INDEX entries of Schema are skipped and only table
    // names are captured.
    static const QRegularExpression create(QStringLiteral("^CREATE TABLE (\\w+)"));
    // stock_search is named by hand because it is made outside Schema (an FTS5 virtual table or a
    // PostgresOnly table). sessions is named because sessions::ensureTable makes it.
    QStringList names{QStringLiteral("stock_search"), QStringLiteral("sessions")};
    for (const char *statement : Schema)
        if (const auto m = create.match(QString::fromUtf8(statement)); m.hasMatch())
            names << m.captured(1);
    // createDatabase joins these names into its DROP, so a table added to Schema is dropped with
    // the others without further change.
    return names;
}

// Held while a database is checked and made, so that two servers starting at once on a new
// PostgreSQL database make it once.
constexpr qint64 CreateLock = 0x74617276656e; // "tarven"

} // namespace

void createDatabase(const QString &path)
{
    const Engine engine = Db::engineOf(path);
    // A new SQLite database starts from no file: the database and its -wal and -shm companions are
    // deleted. A file that exists but cannot be removed stops the creation with a CallError naming
    // it.
    if (engine == Engine::Sqlite)
        for (const QString &f : QStringList{path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
            if (QFile::exists(f) && !QFile::remove(f))
                throw CallError(QStringLiteral("Dosya silinemedi: ") + f);
    Db::setPath(path);
    Db &db = Db::current();
    db.transaction([&] {
        // On PostgreSQL the database itself stays and only the server's tables are dropped.
        // CASCADE also drops what depends on them, such as foreign keys of other tables.
        if (engine == Engine::Postgres)
            db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + tableNames().join(QStringLiteral(", ")) +
                    QStringLiteral(" CASCADE"));
        // Shared tables first, so the engine-only statements below find stock to reference.
        for (const char *statement : Schema)
            db.exec(forEngine(statement, engine));
        if (engine == Engine::Postgres)
            for (const char *statement : PostgresOnly)
                db.exec(QString::fromUtf8(statement));
        else
            for (const char *statement : SqliteOnly)
                db.exec(QString::fromUtf8(statement));
        // The sessions table comes from sessions::ensureTable rather than Schema, which is why
        // tableNames lists it by hand.
        sessions::ensureTable();
    });
}

bool databaseExists(const QString &path)
{
    // For SQLite only the file's presence counts, seeded or not.
    if (Db::engineOf(path) == Engine::Sqlite)
        return QFileInfo::exists(path);
    // A database counts once its seed has committed: the seed writes the settings in one
    // transaction with everything else.
    Db::setPath(path);
    Db &db = Db::current();
    // The && keeps the count query from running when settings does not exist, where it would fail;
    // to_regclass gives null rather than an error for an absent table. An empty settings table
    // means no seed has committed yet.
    return db.scalar(QStringLiteral("SELECT to_regclass('settings') IS NOT NULL")).toBool() &&
           db.scalar(QStringLiteral("SELECT count(*) FROM settings")).toInt() > 0;
}

void createUnlessExists(const QString &path, const std::function<void()> &make)
{
    // On SQLite no lock is taken: make runs only when the file is absent.
    if (Db::engineOf(path) == Engine::Sqlite) {
        if (!QFileInfo::exists(path))
            make();
        return;
    }
    // The lock belongs to this thread's connection, which `make` goes on using (same address).
    Db::setPath(path);
    Db &db = Db::current();
    // pg_advisory_lock waits while another session holds the same key. A second server therefore
    // blocks here until the first has built the database and released the lock.
    db.exec(QStringLiteral("SELECT pg_advisory_lock(?)"), {CreateLock});
    // The guard releases the lock on every way out, including when databaseExists or make throws.
    const auto unlock = qScopeGuard([&] {
        // Nothing may escape the guard, since it runs from a destructor, where a thrown exception
        // would end the program.
        try {
            db.exec(QStringLiteral("SELECT pg_advisory_unlock(?)"), {CreateLock});
        } catch (const std::exception &) {
            // a connection that failed has lost its locks with it
        }
    });
    // The check runs under the lock, so a database made by another server meanwhile is seen and
    // not made again.
    if (!databaseExists(path))
        make();
}

void registerMachine(const QString &file, const MachineRegistration &m)
{
    Db::setPath(file);
    Db &db = Db::current();
    // Upsert keyed on bilgisayarid: a known machine keeps its sirano and kullanicimail while every
    // other listed column takes the new values. The identifier is trimmed, name and password
    // upper-cased, and active stored as 1 or 0.
    db.exec(
        QStringLiteral("INSERT INTO machines (bilgisayarid, adi, sifre, musteritipi, carino, saticino, aktif, version)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(bilgisayarid) DO UPDATE SET adi = excluded.adi,"
                       " sifre = excluded.sifre, musteritipi = excluded.musteritipi, carino = excluded.carino,"
                       " saticino = excluded.saticino, aktif = excluded.aktif, version = excluded.version"),
        {m.machineId.trimmed(), m.userName.toUpper(), m.password.toUpper(), m.userType, m.customer, m.representative,
         m.active ? 1 : 0, m.version});
}

} // namespace dealer
