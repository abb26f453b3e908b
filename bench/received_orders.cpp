// The received orders report of the reports window ("Alınan Siparişler") over many seeded
// orders, against the dealer server on loopback, for a representative who sees every customer.
//
// "Göster" runs on the user-interface thread by design (the call, the load, the grouping by
// representative and the collapse), so the window is blocked for all of it. Measured per run:
// - the whole "Göster" up to the first paint, and the longest stall of a 5 ms timer meanwhile;
// - the bare call of the same method on a connection of its own (answer and decode);
// - the grouping alone: the loaded rows grouped by SATICIADI in a second grid;
// - a plain sort of the same rows by SATICIADI in that grid (its header click), the baseline;
// - expanding and collapsing every group.
// - the window's own part after the answer (load, group, collapse, paint), timed alone.
// "Beyond the grouping" = the window's part − the grouping: what the load, the collapse, the
// layout and the paint add; the grouping should take at most twice the plain sort.
//
//   received_orders [--orders 50000] [--runs 5]

#include "dealer/server/dealerserver.h"
#include "dealer/server/schema.h"
#include "dealer/server/seed.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/daycount.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridcolumnsmodel.h"
#include "platform/grid/gridfilterproxy.h"
#include "platform/grid/groupingmodel.h"
#include "sales/raporformu.h"
#include "server/proxim.h"
#include "shared/utils.h"
#include "stats.h"
#include "uibench.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

using bench::argument;
using bench::median;

namespace {

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int orders = argument(args, QStringLiteral("--orders"), 50000);
    const int runs = argument(args, QStringLiteral("--runs"), 5);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    bench::printMessages();

    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("dealer.sqlite"));
    QElapsedTimer seeding;
    seeding.start();
    dealer::createDatabase(db);
    dealer::SeedOptions options;
    options.stockItems = 16000; // 400 customers over six representatives
    options.orders = orders;
    dealer::seedDatabase(db, options);
    std::fprintf(stderr, "seeded %d orders in %.1f s\n", orders, msSince(seeding) / 1000);
    dealer::DealerServer server(db);
    server.bind(QStringLiteral("127.0.0.1"), 0);
    server.start();

    datasnap::DataSnapConnection connection;
    connection.setParam(datasnap::DataSnapConnection::HostName, QStringLiteral("127.0.0.1"));
    connection.setParam(datasnap::DataSnapConnection::Port, QString::number(server.port()));
    connection.Open();
    const TSonucBilgisi manager = *TServerMethods1Client(&connection).BuyukGetir(QStringLiteral("DEMO-MUDUR"));
    connection.Close();

    Traporform form(nullptr, connection, manager);
    form.setWindowState(Qt::WindowNoState);
    form.resize(1350, 800);
    form.show();
    const QDate from(2000, 1, 1), to = QDate::currentDate().addDays(1);
    form.findChild<QDateEdit *>(QStringLiteral("tarih1"))->setDate(from);
    form.findChild<QDateEdit *>(QStringLiteral("tarih2"))->setDate(to);
    auto *show = form.findChild<QPushButton *>(QStringLiteral("Button1"));
    auto *grid = form.findChild<grid::Grid *>(QStringLiteral("siparisGrid"));
    auto *rows = form.findChild<dataset::ClientDataSet *>(QStringLiteral("siparis"));

    // The second grid: the same rows, for the grouping alone and the plain sort.
    grid::Grid other;
    other.setColumns(grid->columns());
    other.setGroupSummaries({grid::GridSummary(QStringLiteral("TUTAR"), grid::GridSummary::Sum),
                             grid::GridSummary(QStringLiteral("TARIH"), grid::GridSummary::Count)});
    other.resize(1350, 700);
    dataset::ClientDataSet copy;

    std::vector<double> showMs, stallMs, callMs, windowMs, groupMs, sortMs, toggleMs;
    int rowCount = 0, groups = 0;
    for (int run = 0; run < runs; ++run) {
        QCoreApplication::processEvents();
        bench::StallProbe probe;
        QElapsedTimer t;
        probe.start();
        t.start();
        show->click();
        QCoreApplication::processEvents(); // the first layout and paint of the collapsed groups
        showMs.push_back(msSince(t));
        stallMs.push_back(probe.worstMs());
        rowCount = rows->RecordCount();
        groups = grid->groupingModel().groupCount();

        QElapsedTimer c;
        c.start();
        connection.Open();
        dataset::Table table = TServerMethods1Client(&connection)
                                   .RaporAlinanSiparisler(manager, dataset::dayCount(from), dataset::dayCount(to));
        connection.Close();
        callMs.push_back(msSince(c));

        // The window's own part after the answer, as "Göster" does it: load, group, collapse,
        // paint.
        dataset::Table again = table;
        QElapsedTimer l;
        l.start();
        grid->beginUpdate();
        rows->DisableControls();
        rows->LoadTable(std::move(again));
        SayiFormatla(*rows);
        rows->EnableControls();
        grid->endUpdate();
        grid->collapseAll();
        QCoreApplication::processEvents();
        windowMs.push_back(msSince(l));

        other.setGroupBy(QString());
        other.setSortingEnabled(false);
        other.setDataSet(nullptr);
        copy.LoadTable(std::move(table));
        SayiFormatla(copy);
        other.setDataSet(&copy);
        QElapsedTimer g;
        g.start();
        other.setGroupBy(QStringLiteral("SATICIADI"));
        groupMs.push_back(msSince(g));

        other.setGroupBy(QString());
        other.setSortingEnabled(true);
        QElapsedTimer s;
        s.start();
        other.filterProxy().sort(other.columnsModel().columnOf(QStringLiteral("SATICIADI")), Qt::AscendingOrder);
        sortMs.push_back(msSince(s));

        QElapsedTimer e;
        e.start();
        grid->expandAll();
        grid->collapseAll();
        QCoreApplication::processEvents();
        toggleMs.push_back(msSince(e));
    }

    const double stall = *std::max_element(stallMs.begin(), stallMs.end());
    const double call = median(callMs), window = median(windowMs), group = median(groupMs), sort = median(sortMs);
    std::printf("%d orders in %d groups, %d runs (medians; stall: worst)\n", rowCount, groups, runs);
    std::printf("%-40s %9.1f ms\n", "Göster to first paint", median(showMs));
    std::printf("%-40s %9.1f ms\n", "UI stall during Göster", stall);
    std::printf("%-40s %9.1f ms\n", "bare call (answer + decode)", call);
    std::printf("%-40s %9.1f ms\n", "window: load, group, collapse, paint", window);
    std::printf("%-40s %9.1f ms\n", "grouping by SATICIADI alone", group);
    std::printf("%-40s %9.1f ms\n", "plain sort by SATICIADI", sort);
    std::printf("%-40s %9.1f ms\n", "expand all + collapse all + paint", median(toggleMs));
    std::printf("%-40s %9.2f\n", "grouping / plain sort", group / sort);
    std::printf("%-40s %9.1f ms\n", "window beyond the grouping", window - group);
    server.stop();
    return 0;
}
