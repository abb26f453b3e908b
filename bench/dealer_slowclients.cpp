// Slow clients against the dealer server: 500 connections that send one header byte per second
// (reconnecting when the server drops them, as an attacker would) while 32 normal clients search
// the stock list, against the same 32 clients without the slow connections, in one run. Each
// normal client logs in once and searches on its own keep-alive connection through the client's
// own connection and proxy. Goal: p99 with the slow connections at most 1.5 × p99 without.
// Plain timer program, never run by CI:
//
//   dealer_slowclients [--items 20000] [--slow 500] [--clients 32] [--seconds 20]

#include "dealer/server/dealerserver.h"
#include "dealer/server/schema.h"
#include "dealer/server/seed.h"
#include "platform/datasnap/datasnaperror.h"
#include "platform/datasnap/dsconnection.h"
#include "server/proxim.h"
#include "stats.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using bench::percentile;
using datasnap::DataSnapConnection;

namespace {

int rawSocket(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

bool closedByServer(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    char buffer[512];
    return ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0 || (p.revents & (POLLHUP | POLLERR));
}

// The slow connections: one header byte per second on each, a new connection for every one the
// server closed. Runs until `stop`.
struct SlowCrowd
{
    int port = 0;
    int size = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> reconnects{0};
    std::atomic<int> open{0};
    std::thread thread;

    void start()
    {
        thread = std::thread([this] {
            static const char head[] = "GET /datasnap/rest/TServerMethods1/KargoVer/ HTTP/1.1\r\nHost: x\r\n";
            std::vector<int> fds(static_cast<std::size_t>(size), -1);
            std::vector<std::size_t> sent(fds.size(), 0);
            while (!stop) {
                int alive = 0;
                for (std::size_t i = 0; i < fds.size() && !stop; ++i) {
                    if (fds[i] >= 0 && closedByServer(fds[i])) {
                        ::close(fds[i]);
                        fds[i] = -1;
                        ++reconnects;
                    }
                    if (fds[i] < 0) {
                        fds[i] = rawSocket(port);
                        sent[i] = 0;
                    }
                    if (fds[i] < 0)
                        continue;
                    ++alive;
                    ::send(fds[i], head + sent[i] % (sizeof head - 1), 1, MSG_NOSIGNAL);
                    ++sent[i];
                }
                open = alive;
                for (int t = 0; t < 10 && !stop; ++t)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            for (int fd : fds)
                if (fd >= 0)
                    ::close(fd);
        });
    }
    void finish()
    {
        stop = true;
        thread.join();
    }
};

struct Run
{
    std::vector<double> ms;
    int errors = 0;
    QString firstError;
};

// `clients` clients search for `seconds`, each on its own connection, logged in as the demo
// customer; texts are taken in turn.
Run search(int port, int clients, double seconds, const QStringList &texts)
{
    Run all;
    std::mutex merge;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            Run mine;
            try {
                DataSnapConnection connection;
                connection.setParam(DataSnapConnection::HostName, u"127.0.0.1"_s);
                connection.setParam(DataSnapConnection::Port, QString::number(port));
                connection.Open();
                TServerMethods1Client proxy(&connection);
                const TSonucBilgisi session = proxy.BuyukGetir(u"DEMO-MUSTERI"_s).value_or(TSonucBilgisi());
                QElapsedTimer wall;
                wall.start();
                for (int k = 0; wall.elapsed() < seconds * 1000; ++k) {
                    QElapsedTimer timer;
                    timer.start();
                    try {
                        proxy.StokAraGetir(texts[(c + k) % texts.size()], session);
                        mine.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
                    } catch (const datasnap::DataSnapError &e) {
                        if (mine.firstError.isEmpty())
                            mine.firstError = e.text();
                        ++mine.errors;
                        connection.Open();
                    }
                }
            } catch (const datasnap::DataSnapError &e) {
                mine.firstError = e.text();
                ++mine.errors;
            }
            std::lock_guard lock(merge);
            all.ms.insert(all.ms.end(), mine.ms.begin(), mine.ms.end());
            all.errors += mine.errors;
            if (all.firstError.isEmpty())
                all.firstError = mine.firstError;
        });
    }
    for (std::thread &t : threads)
        t.join();
    return all;
}

void print(const char *name, const Run &run, double seconds)
{
    std::printf("  %-34s %6zu searches (%5.1f/s), p50 %7.2f ms, p99 %7.2f ms, max %7.2f ms, errors %d%s%s\n", name,
                run.ms.size(), double(run.ms.size()) / seconds, percentile(run.ms, 0.5), percentile(run.ms, 0.99),
                percentile(run.ms, 1.0), run.errors, run.firstError.isEmpty() ? "" : ": ", qPrintable(run.firstError));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Slow clients against the dealer server"_s);
    parser.addHelpOption();
    const QCommandLineOption itemsOption(u"items"_s, u"stock items to seed"_s, u"n"_s, u"20000"_s);
    const QCommandLineOption slowOption(u"slow"_s, u"slow connections"_s, u"n"_s, u"500"_s);
    const QCommandLineOption clientsOption(u"clients"_s, u"normal clients"_s, u"n"_s, u"32"_s);
    const QCommandLineOption secondsOption(u"seconds"_s, u"length of each run"_s, u"s"_s, u"20"_s);
    parser.addOptions({itemsOption, slowOption, clientsOption, secondsOption});
    parser.process(app);
    const int items = parser.value(itemsOption).toInt();
    const int slow = parser.value(slowOption).toInt();
    const int clients = parser.value(clientsOption).toInt();
    const double seconds = parser.value(secondsOption).toDouble();
    if (items < 1000 || slow < 0 || slow > 5000 || clients < 1 || clients > 200 || !(seconds > 0 && seconds <= 600)) {
        std::fprintf(stderr, "--items >= 1000, --slow 0..5000, --clients 1..200, --seconds 0..600\n");
        return 2;
    }
    // Both ends of every connection are in this process.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);

    QTemporaryDir dir;
    const QString file = dir.filePath(u"dealer.sqlite"_s);
    dealer::createDatabase(file);
    dealer::seedDatabase(file, dealer::SeedOptions{items, 1});
    // Part numbers and OEM numbers of items spread over the catalogue, as a counter clerk types them.
    QStringList texts;
    {
        QSqlDatabase peek = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"peek"_s);
        peek.setDatabaseName(file);
        peek.open();
        QSqlQuery q(u"SELECT barkod, oem1 FROM stock WHERE stokno % %1 = 7"_s.arg(std::max(1, items / 16)), peek);
        while (q.next())
            texts << q.value(0).toString() << q.value(1).toString();
    }
    QSqlDatabase::removeDatabase(u"peek"_s);

    // The shipped limits, except that every connection here comes from 127.0.0.1; the request
    // log would only measure the terminal.
    dealer::DealerServer::Options options;
    options.maxConnectionsPerAddress = slow + clients + 16;
    options.maxConnections = options.maxConnectionsPerAddress;
    options.requestLog = false;
    dealer::DealerServer server(file, options);
    if (!server.bind(u"127.0.0.1"_s, 0)) {
        std::fprintf(stderr, "cannot bind 127.0.0.1\n");
        return 1;
    }
    server.start();
    std::printf("%d items, %d search texts, %d normal clients, %d slow connections, %.0f s per run, %d workers\n",
                items, int(texts.size()), clients, slow, seconds, options.workers);

    search(server.port(), clients, 2, texts); // every worker opens its database connection
    const Run alone = search(server.port(), clients, seconds, texts);
    print("without slow connections", alone, seconds);

    SlowCrowd crowd;
    crowd.port = server.port();
    crowd.size = slow;
    crowd.start();
    std::this_thread::sleep_for(std::chrono::seconds(3)); // all of them connected and trickling
    const int heldBefore = server.openConnections();
    const Run crowded = search(server.port(), clients, seconds, texts);
    const int heldAfter = server.openConnections();
    crowd.finish();
    print("with the slow connections", crowded, seconds);
    std::printf("  slow connections open at the server: %d at the start, %d at the end; %d dropped by the server"
                " (head time-out) and opened again\n",
                heldBefore, heldAfter, crowd.reconnects.load());

    const double p50 = percentile(crowded.ms, 0.5) / percentile(alone.ms, 0.5);
    const double p99 = percentile(crowded.ms, 0.99) / percentile(alone.ms, 0.99);
    const bool met = p99 <= 1.5 && crowded.errors == 0 && alone.errors == 0;
    std::printf("\nratio with / without: p50 %.2f×, p99 %.2f× (goal p99 ≤ 1.5×): %s\n", p50, p99,
                met ? "met" : "NOT met");
    server.stop();
    return met ? 0 : 1;
}
