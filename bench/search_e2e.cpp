// End-to-end stock search: from pressing Enter in the search box to the grid re-attached,
// against the dealer server on loopback with a 200,000-item catalogue, for answers of about
// 100, 10,000 and 100,000 rows. Beside it, in the same run, the bare transfer of the same
// answer bytes (an HTTP GET of them) plus decoding them into a data set alone; and the longest
// stall of the user-interface thread during the search, measured with a 5 ms timer probe.
// The dealer server's own work (reading the rows, pricing them, writing the JSON) is inside the
// search but not inside the transfer; so the run also times the same request made to the dealer
// server by a bare HTTP client ("answer"), and search / (answer + decode) is what the client
// itself adds.
//
//   search_e2e [--items 200000] [--runs 3] [--target rows]

#include "app/Unit1.h"
#include "catalogue/stoklistesi.h"
#include "dealer/server/dealerserver.h"
#include "dealer/server/schema.h"
#include "dealer/server/seed.h"
#include "platform/dataset/clientdataset.h"
#include "platform/datasnap/tablecodec.h"
#include "platform/grid/grid.h"
#include "platform/ui/uihooks.h"
#include "shared/clientsession.h"
#include "shared/utils.h"
#include "stats.h"
#include "uibench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <httplib.h>
#include <thread>

using bench::argument;
using bench::median;

namespace {

// Picks, among candidate search texts, the one whose match count is closest to `target`.
QString pickText(const QString &db, const QStringList &candidates, int target, int &rows)
{
    QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
    sql.setDatabaseName(db);
    sql.open();
    QString best;
    int bestRows = -1;
    for (const QString &c : candidates) {
        QSqlQuery q(sql);
        q.prepare(QStringLiteral("SELECT count(*) FROM stock_search WHERE stock_search MATCH ?"));
        q.addBindValue(QString(u'"' + c + u'"'));
        if (!q.exec() || !q.next())
            continue;
        const int n = q.value(0).toInt();
        if (bestRows < 0 || std::abs(n - target) < std::abs(bestRows - target)) {
            best = c;
            bestRows = n;
        }
    }
    sql.close();
    sql = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    rows = bestRows;
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int items = argument(args, QStringLiteral("--items"), 200000);
    const int runs = argument(args, QStringLiteral("--runs"), 3);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    bench::printMessages();

    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("dealer.sqlite"));
    QElapsedTimer clock;
    clock.start();
    dealer::createDatabase(db);
    dealer::seedDatabase(db, {items, 1});
    std::printf("seeded %d items in %.1f s\n", items, clock.elapsed() / 1000.0);

    dealer::DealerServer server(db);
    server.bind(QStringLiteral("127.0.0.1"), 0);
    server.start();

    // A plain HTTP server that hands out fixed bytes: the baseline's transfer.
    httplib::Server blobs;
    std::string blob;
    blobs.set_tcp_nodelay(true);
    blobs.Get("/blob",
              [&blob](const httplib::Request &, httplib::Response &res) { res.set_content(blob, "application/json"); });
    const int blobPort = blobs.bind_to_any_port("127.0.0.1");
    std::thread blobThread([&] { blobs.listen_after_bind(); });
    while (!blobs.is_running())
        std::this_thread::yield();

    TForm1 window;
    ClientSession &session = window.session();
    session.bagc.setParam(datasnap::DataSnapConnection::HostName, QStringLiteral("127.0.0.1"));
    session.bagc.setParam(datasnap::DataSnapConnection::Port, QString::number(server.port()));
    session.sbilgi.SetCARINO(1);
    window.resize(1350, 700);
    window.show();
    auto *araedit = window.findChild<QLineEdit *>(QStringLiteral("araedit"));

    const QStringList candidates{QStringLiteral("1.6"),
                                 QStringLiteral("FIL"),
                                 QStringLiteral("FRE"),
                                 QStringLiteral("TDI"),
                                 QStringLiteral("HDI"),
                                 QStringLiteral("AMORT"),
                                 QStringLiteral("BUJI"),
                                 QStringLiteral("RADYA"),
                                 QStringLiteral("SU POMPASI"),
                                 QStringLiteral("KORUG"),
                                 QStringLiteral("MARS MOTORU PEUGEOT"),
                                 QStringLiteral("TERMOSTAT BMW"),
                                 QStringLiteral("SILECEK SUPURGESI 600MM FORD")};
    std::printf("\n%-22s %6s %9s %9s %9s %9s %7s %8s %9s\n", "search text", "rows", "search ms", "transfer", "decode",
                "answer", "ratio", "client", "stall ms");
    std::vector<int> targets{100, 10000, 100000};
    if (const int only = argument(args, QStringLiteral("--target"), 0))
        targets = {only};
    for (const int target : targets) {
        int expected = 0;
        const QString text = pickText(db, candidates, target, expected);
        std::vector<double> searchMs, answerMs, transferMs, decodeMs, stallMs;
        int rows = 0;
        for (int run = 0; run < runs; ++run) {
            // The search as the user starts it, with a probe on the user-interface thread.
            araedit->setText(text);
            bench::StallProbe probe;
            QElapsedTimer t;
            t.start();
            probe.start();
            window.stockList()->search(araedit->text());
            // Sleeps until the next event (QCoreApplication::processEvents with a time drops
            // WaitForMoreEvents and would spin, taking a core from the search it measures).
            QEventLoop loop;
            while (!araedit->isEnabled())
                loop.processEvents(QEventLoop::WaitForMoreEvents);
            searchMs.push_back(t.nsecsElapsed() / 1e6);
            stallMs.push_back(probe.worstMs());
            rows = session.stok->RecordCount();

            // The baseline: the same answer bytes over plain HTTP, then decoded alone.
            {
                httplib::Client c("127.0.0.1", server.port());
                const QByteArray body = TSonucBilgisi(session.sbilgi).toJson();
                t.restart();
                auto res = c.Post(("/datasnap/rest/TServerMethods1/%22StokAraGetir%22/" +
                                   QUrl::toPercentEncoding(text).toStdString() + "/"),
                                  body.toStdString(), "text/plain;charset=UTF-8");
                // The table alone, as the decoder takes it: {"result":[<table>]} → <table>.
                blob = res->body.substr(11, res->body.size() - 13);
                answerMs.push_back(t.nsecsElapsed() / 1e6);
            }
            httplib::Client c("127.0.0.1", blobPort);
            t.restart();
            auto got = c.Get("/blob");
            transferMs.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            dataset::ClientDataSet ds;
            ds.LoadTable(datasnap::decodeTable(QByteArrayView(got->body.data(), qsizetype(got->body.size()))));
            decodeMs.push_back(t.nsecsElapsed() / 1e6);
        }
        const double s = median(searchMs), tr = median(transferMs), de = median(decodeMs);
        const double an = median(answerMs);
        std::printf("%-22s %6d %9.1f %9.1f %9.1f %9.1f %7.2f %8.2f %9.1f\n", qPrintable(text), rows, s, tr, de, an,
                    s / (tr + de), s / (an + de), median(stallMs));
        std::fflush(stdout);
    }
    std::printf("\nratio = search / (transfer + decode), goal ≤ 1.3; client = search / (answer + decode), the "
                "dealer server's work taken out. stall = longest gap of a 5 ms timer on the user-interface thread "
                "during the search, goal ≤ 50 ms. Medians of %d runs.\n",
                runs);
    blobs.stop();
    blobThread.join();
    server.stop();
    return 0;
}
