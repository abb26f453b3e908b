// "Hepsini Seç" on a cart of many lines, against the dealer server on loopback: the time from the
// click until every line is marked, and the longest stall of the user-interface thread meanwhile
// (a 5 ms timer probe; goal ≤ 50 ms). In the same run, two baselines:
// - "bare": the same number of mark calls on one connection by a plain proxy, no window;
// - "line by line": every line stored with its own blocking call on the user-interface thread,
//   as the cart page once did (its stall is the whole time).
//
//   mark_all [--lines 200] [--runs 5]

#include "cart/sepetsayfasi.h"
#include "dealer/server/dealerserver.h"
#include "dealer/server/schema.h"
#include "dealer/server/seed.h"
#include "platform/dataset/clientdataset.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "stats.h"
#include "uibench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using bench::argument;
using bench::median;

namespace {

// The time from `work` until `done` holds, and the longest UI stall meanwhile: {ms, stall ms}.
template <typename Work, typename Done> std::pair<double, double> probe(Work &&work, Done &&done)
{
    bench::StallProbe stalls;
    QElapsedTimer clock;
    clock.start();
    stalls.start();
    work();
    // Sleeps until the next event instead of spinning a core away from the calls measured.
    QEventLoop loop;
    while (!done())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return {clock.nsecsElapsed() / 1e6, stalls.worstMs()};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int lines = argument(args, QStringLiteral("--lines"), 200);
    const int runs = argument(args, QStringLiteral("--runs"), 5);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    bench::printMessages();

    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("dealer.sqlite"));
    dealer::createDatabase(db);
    dealer::seedDatabase(db, {std::max(lines, 500), 1});
    dealer::DealerServer server(db);
    server.bind(QStringLiteral("127.0.0.1"), 0);
    server.start();

    ClientSession session;
    session.bagc.setParam(datasnap::DataSnapConnection::HostName, QStringLiteral("127.0.0.1"));
    session.bagc.setParam(datasnap::DataSnapConnection::Port, QString::number(server.port()));
    session.sbilgi.SetCARINO(1);
    {
        const std::unique_ptr<datasnap::DataSnapConnection> c = session.bagc.Clone();
        c->Open();
        TServerMethods1Client p(c.get());
        p.SepetHepsiniSil(session.sbilgi);
        for (int s = 1; s <= lines; ++s)
            p.SepetEkle2(session.sbilgi, 1, s, QStringLiteral("X"), QStringLiteral("Y"), 1, 10, 1, 0, 0, 0, 0, 0, 0);
    }
    CartPage page(session);
    page.resize(1350, 700);
    page.show();
    page.SepetYukle();
    std::printf("cart of %d lines\n", session.sepet->RecordCount());
    auto *all = page.findChild<QPushButton *>(QStringLiteral("Button4"));
    auto *none = page.findChild<QPushButton *>(QStringLiteral("Button5"));

    std::vector<double> markMs, markStall, bareMs, lineMs, lineStall;
    for (int run = 0; run < runs; ++run) {
        QPushButton *button = run % 2 ? all : none;
        const auto [ms, stall] = probe([&] { button->click(); }, [&] { return !page.isMarking(); });
        markMs.push_back(ms);
        markStall.push_back(stall);

        QList<int> siranos;
        dataset::ClientDataSet &sepet = *session.sepet;
        for (sepet.First(); !sepet.Eof(); sepet.Next())
            siranos << int(sepet.FieldByName(QStringLiteral("SIRANO")).AsInteger());
        QElapsedTimer t;
        t.start();
        {
            const std::unique_ptr<datasnap::DataSnapConnection> c = session.bagc.Clone();
            c->Open();
            TServerMethods1Client p(c.get());
            for (const int sirano : std::as_const(siranos))
                p.SepetSecimGuncelle(sirano, run % 2);
        }
        bareMs.push_back(t.nsecsElapsed() / 1e6);

        bool finished = false;
        const auto [lms, lstall] = probe(
            [&] {
                QTimer::singleShot(0, [&] {
                    for (const int sirano : std::as_const(siranos))
                        page.SepetSecimKaydet(sirano, run % 2);
                    finished = true;
                });
            },
            [&] { return finished; });
        lineMs.push_back(lms);
        lineStall.push_back(lstall);
    }
    const double m = median(markMs), b = median(bareMs), l = median(lineMs);
    std::printf("\n%-30s %10s %10s %9s\n", "", "time ms", "stall ms", "ratio");
    std::printf("%-30s %10.1f %10.1f %9.2f\n", "Hepsini Seç (background)", m, median(markStall), m / b);
    std::printf("%-30s %10.1f %10s %9.2f\n", "bare calls on one connection", b, "-", 1.0);
    std::printf("%-30s %10.1f %10.1f %9.2f\n", "line by line on the UI thread", l, median(lineStall), l / b);
    std::printf("\nratio = time / bare; stall = longest gap of a 5 ms timer on the user-interface thread, "
                "goal ≤ 50 ms for Hepsini Seç. Medians of %d runs.\n",
                runs);
    return 0;
}
