// The start-up batch after login (header labels, scrolling text, three banners, advertisement
// count, notices) against the dealer server on loopback: the time from its start to its
// completion and the longest stall of the user-interface thread meanwhile (a 5 ms timer probe;
// goal ≤ 50 ms). Then the opening advertisements window paging through every advertisement,
// with the same probe. Baseline in the same run ("bare"): the same server calls one after the
// other on one connection, without a window.
//
//   startup_batch [--items 5000] [--runs 5]

#include "app/Unit1.h"
#include "catalogue/acilisreklamu.h"
#include "dealer/server/dealerserver.h"
#include "dealer/server/schema.h"
#include "dealer/server/seed.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "stats.h"
#include "uibench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <cstdio>

using bench::argument;
using bench::median;

namespace {

void waitFor(const std::function<bool()> &done)
{
    // Sleeps until the next event instead of spinning a core away from the work measured.
    QEventLoop loop;
    while (!done())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int items = argument(args, QStringLiteral("--items"), 5000);
    const int runs = argument(args, QStringLiteral("--runs"), 5);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    bench::printMessages();

    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("dealer.sqlite"));
    dealer::createDatabase(db);
    dealer::seedDatabase(db, {items, 1});
    dealer::DealerServer server(db);
    server.bind(QStringLiteral("127.0.0.1"), 0);
    server.start();

    datasnap::DataSnapConnection bagc;
    bagc.setParam(datasnap::DataSnapConnection::HostName, QStringLiteral("127.0.0.1"));
    bagc.setParam(datasnap::DataSnapConnection::Port, QString::number(server.port()));
    TSonucBilgisi customer;
    {
        bagc.Open();
        customer = *TServerMethods1Client(&bagc).BuyukGetir(QStringLiteral("DEMO-MUSTERI"));
        bagc.Close();
    }

    std::vector<double> bareMs, batchMs, batchStall, adsMs, adsStall;
    int adverts = 0;
    for (int run = 0; run < runs; ++run) {
        // Baseline: the batch's calls on one connection, no window.
        {
            QElapsedTimer t;
            t.start();
            const std::unique_ptr<datasnap::DataSnapConnection> c = bagc.Clone();
            c->Open();
            TServerMethods1Client p(c.get());
            qint64 size = 0;
            p.KayanYaziGetir();
            p.BannerResimVer(size);
            p.BannerResimVer2(size);
            p.BannerResimVer3(size);
            adverts = p.AcilisReklamAdet();
            p.BalonGetir(customer);
            c->Close();
            bareMs.push_back(t.nsecsElapsed() / 1e6);
        }
        // The batch in a shown main window, as after login (the advertisements window apart).
        {
            TForm1 window;
            window.session().bagc.setParam(datasnap::DataSnapConnection::HostName, QStringLiteral("127.0.0.1"));
            window.session().bagc.setParam(datasnap::DataSnapConnection::Port, QString::number(server.port()));
            window.session().sbilgi = customer;
            window.resize(1350, 700);
            window.show();
            app.processEvents();
            bool finished = false;
            window.startupFinished = [&] { finished = true; };
            bench::StallProbe probe;
            QElapsedTimer t;
            t.start();
            probe.start();
            window.startStartupBatch();
            waitFor([&] { return finished; });
            batchMs.push_back(t.nsecsElapsed() / 1e6);
            batchStall.push_back(probe.worstMs());

            // The advertisements window: the first one, then next until the last.
            Tacilisreklam ads(&window);
            ads.show();
            app.processEvents();
            probe.start();
            t.restart();
            ads.Ac(window.session().sbilgi, window.session().bagc);
            waitFor([&] { return !ads.isLoading(); });
            while (ads.sirasi < ads.adet) {
                ads.Button2Click();
                waitFor([&] { return !ads.isLoading(); });
            }
            adsMs.push_back(t.nsecsElapsed() / 1e6);
            adsStall.push_back(probe.worstMs());
        }
    }

    const double bare = median(bareMs), batch = median(batchMs);
    std::printf("start-up batch, %d items, medians of %d runs\n", items, runs);
    std::printf("%-34s %10s %10s\n", "", "ms", "stall ms");
    std::printf("%-34s %10.1f %10s\n", "bare calls, one connection", bare, "-");
    std::printf("%-34s %10.1f %10.1f\n", "batch in the main window", batch, median(batchStall));
    std::printf("%-34s %10.1f %10.1f\n", qPrintable(QStringLiteral("advertisements window, %1 loads").arg(adverts)),
                median(adsMs), median(adsStall));
    std::printf("\nbatch / bare = %.2f; worst stall of the batch over all runs %.1f ms, of the advertisements "
                "window %.1f ms (goal ≤ 50 ms)\n",
                batch / bare, *std::max_element(batchStall.begin(), batchStall.end()),
                *std::max_element(adsStall.begin(), adsStall.end()));
    server.stop();
    return 0;
}
