// The promoted tabs: showing "Kampanyalı Stoklar" with 5,000 campaign items, "Yeni Stoklar" and
// "Duyurular" inside the main window, against the dealer server on loopback. For each: the time
// from the show to the grid enabled again, and the longest stall of the user-interface thread
// meanwhile (5 ms timer probe). Beside it, in the same run, the bare answer of the same method
// fetched by a plain HTTP client and decoded into a data set alone: show / (answer + decode) is
// what the page itself adds.
//
//   promoted_tabs [--campaign 5000] [--runs 5]

#include "app/Unit1.h"
#include "catalogue/announcementspage.h"
#include "catalogue/itemtabpage.h"
#include "dealer/server/dealerserver.h"
#include "dealer/server/schema.h"
#include "dealer/server/seed.h"
#include "platform/datasnap/tablecodec.h"
#include "platform/grid/grid.h"
#include "shared/clientsession.h"
#include "stats.h"
#include "uibench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <httplib.h>

using bench::argument;
using bench::median;

namespace {

// Marks the first `count` items as campaign items with a campaign price.
void makeCampaign(const QString &db, int count)
{
    {
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("campaign"));
        sql.setDatabaseName(db);
        sql.open();
        QSqlQuery q(sql);
        q.exec(QStringLiteral("UPDATE stock SET kampanya = 0"));
        q.prepare(QStringLiteral("UPDATE stock SET kampanya = 1, kampfiyat = round(listefiyat * 0.85, 2)"
                                 " WHERE stokno IN (SELECT stokno FROM stock ORDER BY stokno LIMIT ?)"));
        q.addBindValue(count);
        q.exec();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("campaign"));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int campaign = argument(args, QStringLiteral("--campaign"), 5000);
    const int runs = argument(args, QStringLiteral("--runs"), 5);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    bench::printMessages();

    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("dealer.sqlite"));
    dealer::createDatabase(db);
    dealer::seedDatabase(db, {std::max(campaign * 2, 10000), 1});
    makeCampaign(db, campaign);
    dealer::DealerServer server(db);
    server.bind(QStringLiteral("127.0.0.1"), 0);
    server.start();

    TForm1 window;
    ClientSession &session = window.session();
    session.bagc.setParam(datasnap::DataSnapConnection::HostName, QStringLiteral("127.0.0.1"));
    session.bagc.setParam(datasnap::DataSnapConnection::Port, QString::number(server.port()));
    session.sbilgi.SetCARINO(1);
    session.sbilgi.SetMusteriTipi(5);
    window.resize(1350, 700);
    window.show();
    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("sPageControl1"));

    httplib::Client plain("127.0.0.1", server.port());
    struct Tab
    {
        const char *name;
        TabPage *page;
        std::function<bool()> fetching;
        std::string path; // the same call, made by a plain HTTP client
        bool table;
    };
    auto *announcements = window.findChild<AnnouncementsPage *>();
    const Tab tabs[] = {
        {"Kampanyalı Stoklar", window.campaign(), [&] { return window.campaign()->isFetching(); },
         "/datasnap/rest/TServerMethods1/KampanyaliVer2/1/5", true},
        {"Yeni Stoklar", window.newItems(), [&] { return window.newItems()->isFetching(); },
         "/datasnap/rest/TServerMethods1/YenilerVer2/1", true},
        {"Duyurular", announcements, [&] { return announcements->isFetching(); },
         "/datasnap/rest/TServerMethods1/AcilisEkranlarVer2", false},
    };

    std::printf("%-20s %7s %9s %9s %9s %7s %9s\n", "tab", "rows", "show ms", "answer", "decode", "ratio", "stall ms");
    for (const Tab &tab : tabs) {
        std::vector<double> showMs, answerMs, decodeMs, stallMs;
        int rows = 0;
        for (int run = 0; run < runs; ++run) {
            pages->setCurrentIndex(0);
            bench::StallProbe probe;
            QElapsedTimer t;
            t.start();
            probe.start();
            pages->setCurrentWidget(tab.page);
            QEventLoop loop;
            while (tab.fetching())
                loop.processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::processEvents(); // the grid's first layout after the reset
            showMs.push_back(t.nsecsElapsed() / 1e6);
            stallMs.push_back(probe.worstMs());

            QElapsedTimer a;
            a.start();
            const auto answer = plain.Get(tab.path);
            answerMs.push_back(a.nsecsElapsed() / 1e6);
            QElapsedTimer d;
            d.start();
            if (tab.table && answer) {
                // {"result":[table]}: the table is the first value.
                const std::string &body = answer->body;
                const auto begin = body.find('[') + 1;
                rows = datasnap::decodeTable(
                           QByteArrayView(body).sliced(qsizetype(begin), qsizetype(body.size() - begin - 2)))
                           .rowCount();
            }
            decodeMs.push_back(d.nsecsElapsed() / 1e6);
        }
        if (!tab.table)
            rows = announcements->grid()->rowCount();
        const double show = median(showMs), answer = median(answerMs), decode = median(decodeMs);
        std::printf("%-20s %7d %9.1f %9.1f %9.1f %7.2f %9.1f\n", tab.name, rows, show, answer, decode,
                    show / (answer + decode), *std::max_element(stallMs.begin(), stallMs.end()));
    }
    server.stop();
    return 0;
}
