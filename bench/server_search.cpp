// Stock search on a 200,000-item catalogue: StokAraGetir through the trigram index against the
// plain LIKE scan of the same server (the baseline, switched on in the same run), at 1 and at
// 32 concurrent clients, each client on its own keep-alive connection through the client's own
// connection and proxy. Latency is what the client sees: request, server, transfer and decoding.
// Plain timer program, never run by CI:  server_search [--items 200000] [--db postgresql://…]

#include "dealer/server/catalogue.h"
#include "dealer/server/db.h"
#include "dealer/server/dealerserver.h"
#include "dealer/server/resultwriter.h"
#include "dealer/server/schema.h"
#include "dealer/server/seed.h"
#include "dealer/server/text.h"
#include "platform/datasnap/datasnaperror.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/datasnap/restcall.h"
#include "server/proxim.h"
#include "stats.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <latch>
#include <mutex>
#include <numeric>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using datasnap::DataSnapConnection;

using bench::percentile;

namespace {

constexpr int ServerThreads = 64;

// One family of search texts and how often each is asked.
struct QueryKind
{
    QString name;
    QStringList texts;
    int repeatsAlone;     // passes over the list by the single client
    int queriesPerClient; // answers each of the 32 clients waits for
};

struct Latencies
{
    std::vector<double> ms;
    QHash<QString, int> rows; // rows of each text's answer
    int errors = 0;
    QString firstError;
    double wallSeconds = 0;
};

double elapsedMs(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

std::unique_ptr<DataSnapConnection> connectTo(int port)
{
    auto connection = std::make_unique<DataSnapConnection>();
    connection->setParam(DataSnapConnection::HostName, u"127.0.0.1"_s);
    connection->setParam(DataSnapConnection::Port, QString::number(port));
    // Broad answers at 32 clients on two cores can take longer than the default minute.
    connection->setParam(DataSnapConnection::CommunicationTimeout, u"300000"_s);
    connection->Open();
    return connection;
}

// `clients` clients start together, each on a clone of the logged-in connection (sharing its
// session); client c asks texts[(c + k) % n] for k < perClient.
Latencies runClients(const DataSnapConnection &program, const TSonucBilgisi &session, const QStringList &texts,
                     int clients, int perClient)
{
    Latencies all;
    std::mutex merge;
    std::latch ready(clients);
    std::vector<std::thread> threads;
    QElapsedTimer wall;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            Latencies mine;
            std::unique_ptr<DataSnapConnection> connection;
            try {
                connection = program.Clone();
                connection->Open();
            } catch (const datasnap::DataSnapError &e) {
                ++mine.errors;
                mine.firstError = e.text();
            }
            ready.arrive_and_wait();
            if (c == 0)
                wall.start();
            for (int k = 0; connection && k < perClient; ++k) {
                const QString &text = texts[(c + k) % texts.size()];
                try {
                    TServerMethods1Client proxy(connection.get());
                    QElapsedTimer timer;
                    timer.start();
                    const dataset::Table answer = proxy.StokAraGetir(text, session);
                    mine.ms.push_back(elapsedMs(timer));
                    mine.rows.insert(text, answer.rowCount());
                } catch (const datasnap::DataSnapError &e) {
                    if (mine.firstError.isEmpty())
                        mine.firstError = e.text();
                    ++mine.errors;
                    connection->Close();
                    try {
                        connection->Open();
                    } catch (const datasnap::DataSnapError &) {
                    }
                }
            }
            std::lock_guard lock(merge);
            all.ms.insert(all.ms.end(), mine.ms.begin(), mine.ms.end());
            all.rows.insert(mine.rows);
            all.errors += mine.errors;
            if (all.firstError.isEmpty())
                all.firstError = mine.firstError;
        });
    }
    for (std::thread &t : threads)
        t.join();
    all.wallSeconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    return all;
}

// How the trigram index is asked directly, for the counts and the breakdown: SQLite's FTS5 table
// takes a quoted phrase, PostgreSQL's pg_trgm index a LIKE pattern on the same folded texts.
bool onPostgres = false;

QString indexMatch()
{
    return onPostgres ? u"SELECT stokno FROM stock_search WHERE txt LIKE ?"_s
                      : u"SELECT rowid FROM stock_search WHERE stock_search MATCH ?"_s;
}

QString indexArgument(const QString &fragment)
{
    return onPostgres ? u'%' + fragment + u'%' : u'"' + fragment + u'"';
}

// 3-character fragments that match few items: windows of OEM numbers that mix letters and
// digits ("S12" of a Honda number). Plain words and digit runs match thousands of items.
QStringList selectiveFragments(QSqlDatabase &db, int items)
{
    QSqlQuery codes(db);
    codes.exec(u"SELECT oem1 FROM stock WHERE stokno % 997 = 1 ORDER BY stokno"_s);
    QSqlQuery count(db);
    count.prepare(u"SELECT count(*) FROM ("_s + indexMatch() + u") AS found"_s);
    QStringList picked;
    const int most = std::max(20, items / 400); // ≤ 500 of 200,000
    while (codes.next() && picked.size() < 8) {
        const QString key = dealer::codeKey(codes.value(0).toString());
        for (int i = 0; i + 3 <= key.size(); ++i) {
            const QString window = key.mid(i, 3);
            const bool letter = std::any_of(window.begin(), window.end(), [](QChar ch) { return ch.isLetter(); });
            const bool digit = std::any_of(window.begin(), window.end(), [](QChar ch) { return ch.isDigit(); });
            if (!letter || !digit || picked.contains(window))
                continue;
            count.addBindValue(indexArgument(window));
            if (!count.exec() || !count.next())
                continue;
            const int n = count.value(0).toInt();
            if (n >= 1 && n <= most) {
                picked << window;
                break;
            }
        }
    }
    return picked;
}

// Part numbers as the user types them: the dealer's code, the maker's OEM number as printed, and
// six characters from the middle of the OEM number without its blanks and dashes.
QStringList partNumbers(QSqlDatabase &db, int items)
{
    QStringList codes, oems, fragments;
    QSqlQuery q(db);
    q.prepare(u"SELECT barkod, oem1 FROM stock WHERE stokno = ?"_s);
    for (int stokno : {12, 1000, 31337, 54321, 77777, 123456, 150001, 199999}) {
        q.addBindValue(1 + (stokno - 1) % items);
        if (!q.exec() || !q.next())
            continue;
        codes << q.value(0).toString();
        const QString oem = q.value(1).toString();
        oems << oem;
        const QString key = dealer::codeKey(oem);
        fragments << key.mid(std::max<qsizetype>(0, key.size() / 2 - 3), 6);
    }
    return codes + oems + fragments;
}

QString rowSummary(const Latencies &run, const QStringList &texts)
{
    std::vector<int> rows;
    for (const QString &t : texts)
        rows.push_back(run.rows.value(t, -1));
    std::sort(rows.begin(), rows.end());
    const long long total = std::accumulate(rows.begin(), rows.end(), 0LL);
    return u"%1..%2 (median %3, total %4)"_s.arg(rows.front()).arg(rows.back()).arg(rows[rows.size() / 2]).arg(total);
}

// Where the time of one answer goes, single client, each part timed on its own (median of 5):
// the server's whole work in-process without HTTP; within it, for a plain 3-character fragment,
// the index lookup alone (a count of the matches) and the SQL rows as QtSql reads them (every
// column of every matching item); the JSON encoding of the answer's table; the client's
// decoding of the answer; and the whole round trip.
struct Breakdown
{
    double roundTrip = 0, server = 0, encoding = 0, decoding = 0;
    double indexLookup = -1, sqlRows = -1;
    double megabytes = 0;
    int rows = 0;
};

template <typename F> double medianOf5(F &&f)
{
    std::vector<double> t;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        t.push_back(elapsedMs(timer));
    }
    return percentile(t, 0.5);
}

Breakdown breakdown(DataSnapConnection &connection, const TSonucBilgisi &session, const QString &text,
                    QSqlDatabase &peek, bool throughIndex)
{
    Breakdown b;
    datasnap::RestCall call(connection, u"TServerMethods1"_s, u"StokAraGetir"_s);
    call.addString(text);
    call.addJson(session.toJson());
    const std::string target = call.path().toStdString(), body = call.body().toStdString();
    const std::string pragma = "dssession=" + connection.sessionId().toStdString();
    std::string answer;
    b.server = medianOf5([&] { answer = dealer::answerDataSnap(target, "POST", body, pragma).body; });
    b.megabytes = static_cast<double>(answer.size()) / 1e6;
    dataset::Table table;
    b.decoding = medianOf5([&] { table = datasnap::ResultReader(answer).readTable(); });
    b.rows = table.rowCount();
    b.encoding = medianOf5([&] {
        dealer::ResultWriter writer;
        writer.table(table);
        writer.finish();
    });
    TServerMethods1Client proxy(&connection);
    b.roundTrip = medianOf5([&] { proxy.StokAraGetir(text, session); });

    // A plain fragment of letters and digits is its own index query, one quoted phrase.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isLetterOrNumber(); });
    if (throughIndex && plain && text.size() == 3) {
        const QString phrase = indexArgument(text);
        QSqlQuery q(peek);
        q.setForwardOnly(true);
        b.indexLookup = medianOf5([&] {
            q.prepare(u"SELECT count(*) FROM ("_s + indexMatch() + u") AS found"_s);
            q.addBindValue(phrase);
            q.exec();
            q.next();
        });
        b.sqlRows = medianOf5([&] {
            q.prepare(u"SELECT s.* FROM stock s WHERE s.stokno IN ("_s + indexMatch() + u") ORDER BY s.stokno"_s);
            q.addBindValue(phrase);
            q.exec();
            while (q.next()) {
            }
        });
    }
    return b;
}

struct Figures
{
    Latencies alone, crowd;
    Breakdown parts;
};

void printRun(const char *mode, const QueryKind &kind, int clients, const Latencies &run)
{
    std::printf("  %-5s %-18s %2d client(s): n=%4zu  p50 %9.2f ms  p99 %9.2f ms  max %9.2f ms  %7.1f answers/s"
                "  errors %d  rows/answer %s\n",
                mode, qPrintable(kind.name), clients, run.ms.size(), percentile(run.ms, 0.5), percentile(run.ms, 0.99),
                run.ms.empty() ? NAN : *std::max_element(run.ms.begin(), run.ms.end()),
                run.wallSeconds > 0 ? static_cast<double>(run.ms.size()) / run.wallSeconds : 0.0, run.errors,
                qPrintable(rowSummary(run, kind.texts)));
    if (!run.firstError.isEmpty())
        std::printf("        first error: %s\n", qPrintable(run.firstError));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    // Seeding draws the banners with QPainter: a GUI application, no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int items = 200000;
    const QStringList args = QGuiApplication::arguments();
    if (const qsizetype at = args.indexOf(u"--items"_s); at >= 0 && at + 1 < args.size())
        items = args[at + 1].toInt();
    QString file;
    if (const qsizetype at = args.indexOf(u"--db"_s); at >= 0 && at + 1 < args.size())
        file = args[at + 1];
    if (items < 1000 || (!file.isEmpty() && dealer::Db::engineOf(file) != dealer::Engine::Postgres)) {
        std::fprintf(stderr, "usage: server_search [--items N] [--db postgresql://…]\n"
                             "  N >= 1000, default 200000; the database: a temporary SQLite file unless given\n");
        return 2;
    }
    onPostgres = !file.isEmpty();

    QElapsedTimer total;
    total.start();
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder: %s\n", qPrintable(dir.errorString()));
        return 1;
    }
    if (file.isEmpty())
        file = dir.filePath(u"dealer.sqlite"_s);
    QElapsedTimer seeding;
    seeding.start();
    try {
        dealer::createDatabase(file);
        dealer::seedDatabase(file, dealer::SeedOptions{items, 1});
    } catch (const std::exception &e) {
        std::fprintf(stderr, "seeding failed: %s\n", e.what());
        return 1;
    }
    const double seedSeconds = static_cast<double>(seeding.elapsed()) / 1000;
    if (onPostgres)
        std::printf("catalogue: %d items seeded in %.1f s on PostgreSQL, %s\n", items, seedSeconds,
                    qPrintable(dealer::Db::withoutPassword(file)));
    else
        std::printf("catalogue: %d items seeded in %.1f s; file %.1f MB (+ %.1f MB write-ahead log)\n", items,
                    seedSeconds, static_cast<double>(QFileInfo(file).size()) / 1e6,
                    static_cast<double>(QFileInfo(file + u"-wal"_s).size()) / 1e6);

    QSqlDatabase peek = dealer::Db::open(file, u"search-bench"_s);
    if (!peek.isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(dealer::Db::withoutPassword(file)));
        return 1;
    }
    const QStringList broad{u"FRE"_s, u"FIL"_s, u"TER"_s, u"MAR"_s, u"AMO"_s, u"E90"_s};
    const QStringList parts = partNumbers(peek, items);
    QList<QueryKind> kinds{
        {u"3 chars, selective"_s, selectiveFragments(peek, items), 3, 3},
        {u"part number"_s, parts, 1, 3},
        {u"3 chars, broad"_s, broad, 2, 1},
    };
    kinds.removeIf([](const QueryKind &kind) {
        if (kind.texts.isEmpty())
            std::printf("%s: no such text in this catalogue, left out\n", qPrintable(kind.name));
        return kind.texts.isEmpty();
    });
    for (const QueryKind &kind : kinds) {
        std::printf("%s:", qPrintable(kind.name));
        for (const QString &t : kind.texts)
            std::printf(" \"%s\"", qPrintable(t));
        std::printf("\n");
    }

    dealer::DealerServer::Options options;
    options.maxConnectionsPerAddress = 4 * ServerThreads; // every client here comes from 127.0.0.1
    dealer::DealerServer server(file, options);
    if (!server.bind(u"127.0.0.1"_s, 0)) {
        std::fprintf(stderr, "cannot bind 127.0.0.1\n");
        return 1;
    }
    server.start();
    std::unique_ptr<DataSnapConnection> connection;
    TSonucBilgisi session;
    try {
        connection = connectTo(server.port());
        TServerMethods1Client proxy(connection.get());
        session = proxy.BuyukGetir(u"DEMO-MUSTERI"_s).value_or(TSonucBilgisi());
    } catch (const datasnap::DataSnapError &e) {
        std::fprintf(stderr, "login failed: %s\n", qPrintable(e.text()));
        return 1;
    }
    // Every server thread opens its database connection on its first request; do that before
    // timing anything (as many clients as threads, each holding one while connected).
    runClients(*connection, session, parts, ServerThreads, 1);

    constexpr int Crowd = 32;
    QList<Figures> index, naive;
    try {
        for (const bool likeScan : {false, true}) {
            dealer::setNaiveStockSearch(likeScan);
            const char *mode = likeScan ? "LIKE" : "index";
            std::printf("%s:\n", likeScan ? "baseline, LIKE '%x%' scan" : "trigram index");
            std::fflush(stdout);
            for (const QueryKind &kind : kinds) {
                Figures f;
                f.parts = breakdown(*connection, session, kind.texts.first(), peek, !likeScan);
                QStringList repeated;
                for (int r = 0; r < kind.repeatsAlone; ++r)
                    repeated << kind.texts;
                f.alone = runClients(*connection, session, repeated, 1, static_cast<int>(repeated.size()));
                printRun(mode, kind, 1, f.alone);
                f.crowd = runClients(*connection, session, kind.texts, Crowd, kind.queriesPerClient);
                printRun(mode, kind, Crowd, f.crowd);
                (likeScan ? naive : index) << f;
            }
        }
    } catch (const datasnap::DataSnapError &e) {
        std::fprintf(stderr, "search failed: %s\n", qPrintable(e.text()));
        return 1;
    }
    dealer::setNaiveStockSearch(false);

    std::printf("\nwhere the time goes, 1 client, median of 5, first text of each kind:\n");
    for (int k = 0; k < kinds.size(); ++k) {
        for (const bool likeScan : {false, true}) {
            const Breakdown &b = (likeScan ? naive : index)[k].parts;
            std::printf("  %-5s %-18s \"%s\": %d rows, %.2f MB JSON | server in-process %.2f ms",
                        likeScan ? "LIKE" : "index", qPrintable(kinds[k].name), qPrintable(kinds[k].texts.first()),
                        b.rows, b.megabytes, b.server);
            if (b.sqlRows >= 0)
                std::printf(" (index lookup %.2f, SQL rows through QtSql %.2f, JSON encoding %.2f, the rest: table"
                            " and pricing %.2f)",
                            b.indexLookup, b.sqlRows, b.encoding, b.server - b.sqlRows - b.encoding);
            else
                std::printf(" (JSON encoding %.2f)", b.encoding);
            std::printf(" | client decoding %.2f ms | round trip %.2f ms\n", b.decoding, b.roundTrip);
        }
    }

    std::printf("\nsummary (latency as the client sees it; ratio = LIKE / index):\n");
    std::printf("  %-18s %7s | %10s %10s | %10s %10s | %9s %9s\n", "kind", "clients", "index p50", "index p99",
                "LIKE p50", "LIKE p99", "p50 ratio", "p99 ratio");
    bool goalsMet = true;
    for (int k = 0; k < kinds.size(); ++k) {
        for (const int clients : {1, Crowd}) {
            const Latencies &i = clients == 1 ? index[k].alone : index[k].crowd;
            const Latencies &n = clients == 1 ? naive[k].alone : naive[k].crowd;
            const double ip50 = percentile(i.ms, 0.5), ip99 = percentile(i.ms, 0.99);
            const double np50 = percentile(n.ms, 0.5), np99 = percentile(n.ms, 0.99);
            const bool ratioMet = np50 / ip50 >= 20;
            const bool tailMet = clients == 1 || ip99 <= 50;
            goalsMet = goalsMet && ratioMet && tailMet && i.errors == 0 && n.errors == 0;
            std::printf("  %-18s %7d | %8.2f ms %8.2f ms | %8.2f ms %8.2f ms | %8.1fx %8.1fx  %s%s\n",
                        qPrintable(kinds[k].name), clients, ip50, ip99, np50, np99, np50 / ip50, np99 / ip99,
                        ratioMet ? "" : "[p50 ratio below 20x] ", tailMet ? "" : "[p99 above 50 ms]");
        }
    }
    std::printf("  row counts differ where the LIKE scan cannot see a code without its blanks or the vehicle model:\n");
    for (int k = 0; k < kinds.size(); ++k)
        for (const QString &t : kinds[k].texts)
            if (index[k].alone.rows.value(t) != naive[k].alone.rows.value(t))
                std::printf("    \"%s\": index %d rows, LIKE %d rows\n", qPrintable(t), index[k].alone.rows.value(t),
                            naive[k].alone.rows.value(t));

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\ngoals (p50 >= 20x below LIKE, p99 <= 50 ms at %d clients): %s\n", Crowd,
                goalsMet ? "met for every kind" : "not met for every kind (see the summary)");
    std::printf("peak memory %.0f MB (server, 32 clients and their answers in one process); total %.0f s\n",
                static_cast<double>(usage.ru_maxrss) / 1024, static_cast<double>(total.elapsed()) / 1000);
    connection.reset();
    server.stop();
    peek.close();
    return 0;
}
