// The reports window against the dealer server on 127.0.0.1, for the seeded representative.

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/grid/grid.h"
#include "platform/grid/groupingmodel.h"
#include "platform/ui/uihooks.h"
#include "sales/raporformu.h"
#include "server/proxim.h"
#include "shared/utils.h"
#include "support/loopbackdealer.h"

#include <QDateEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;

class TestReports : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    // Collects every message box the form raises during one test; init() clears it, and the
    // handler answers each box with mrTamam so nothing blocks.
    QList<uihooks::Message> boxes;
    QStringList plain;
    // Session of the seeded representative, fetched once in initTestCase through BuyukGetir and
    // passed to every Window.
    TSonucBilgisi rep;

    // Wraps one report form and looks its datasets and grids up by object name; Qt's findChild
    // returns nullptr when a name is absent, so a renamed child surfaces as a crash here.
    struct Window
    {
        Traporform form;
        dataset::ClientDataSet *orders;
        dataset::ClientDataSet *stock;
        grid::Grid *ordersGrid;
        grid::Grid *stockGrid;

        Window(const datasnap::DataSnapConnection &c, const TSonucBilgisi &session) : form(nullptr, c, session)
        {
            orders = form.findChild<dataset::ClientDataSet *>(u"siparis"_s);
            stock = form.findChild<dataset::ClientDataSet *>(u"stok"_s);
            ordersGrid = form.findChild<grid::Grid *>(u"siparisGrid"_s);
            stockGrid = form.findChild<grid::Grid *>(u"stokGrid"_s);
        }
        // Picks the tab, sets the date range and clicks the load button; the tests read record
        // counts right after the click, so the fetch has to finish inside it.
        void show(int tab, QDate from, QDate to)
        {
            form.findChild<QTabWidget *>(u"pages"_s)->setCurrentIndex(tab);
            form.findChild<QDateEdit *>(u"tarih1"_s)->setDate(from);
            form.findChild<QDateEdit *>(u"tarih2"_s)->setDate(to);
            form.findChild<QPushButton *>(u"Button1"_s)->click();
        }
    };

private slots:
    void initTestCase()
    {
        // The Turkish locale gives a decimal comma, which is why emptyPeriod expects footers of
        // "0,00".
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(server.start({300, 20}));
        datasnap::DataSnapConnection probe;
        server.pointAt(probe);
        probe.Open();
        rep = *TServerMethods1Client(&probe).BuyukGetir(u"DEMO-SATICI"_s);
    }
    // Runs before each test: resets both message lists and reinstalls the hooks, so one test's
    // messages never leak into the next.
    void init()
    {
        boxes.clear();
        plain.clear();
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            boxes << m;
            return mrTamam;
        });
        uihooks::setPlainMessageHandler([this](const QString &t) { plain << t; });
        // A no-op sleep lets the reconnect routine's retries run without waiting.
        uihooks::setSleepHandler([](int) {});
    }
    void cleanupTestCase() { server.stop(); }

    void ordersByRepresentative();
    void onlyTheCurrentTabIsFetched();
    void emptyPeriod();
    void connectionFailureLeavesTheGrids();
};

void TestReports::ordersByRepresentative()
{
    datasnap::DataSnapConnection c;
    server.pointAt(c);
    Window w(c, rep);
    QCOMPARE(w.form.windowTitle(), u"Raporlar"_s);
    QCOMPARE(w.form.findChild<QDateEdit *>(u"tarih1"_s)->date(), QDate::currentDate());
    w.show(0, QDate(2000, 1, 1), QDate::currentDate().addDays(1));
    QVERIFY(w.orders->RecordCount() > 0);
    QCOMPARE(w.orders->FieldByName(u"TUTAR"_s).DisplayFormat(), dataset::AmountFormat);

    // One collapsed group per representative, each with its sum and count; the footer sums all.
    QSet<QString> representatives;
    // Sums TUTAR and gathers representative names straight from the dataset, as the reference for
    // the grid's groups and footers.
    double total = 0;
    w.orders->First();
    while (!w.orders->Eof()) {
        representatives << w.orders->FieldByName(u"SATICIADI"_s).AsString();
        total += w.orders->FieldByName(u"TUTAR"_s).AsFloat();
        w.orders->Next();
    }
    const grid::GroupingModel &groups = w.ordersGrid->groupingModel();
    QCOMPARE(groups.groupCount(), representatives.size());
    for (int g = 0; g < groups.groupCount(); ++g)
        QVERIFY(!groups.isExpanded(g));
    // The TARIH footer holds the row count rather than a sum.
    QCOMPARE(w.ordersGrid->footerText(u"TARIH"_s), QString::number(w.orders->RecordCount()));
    QCOMPARE(w.ordersGrid->footerText(u"TUTAR"_s), dataset::formatFloat(dataset::AmountFormat, total));

    // A second load collapses again. The rows and their formats regroup the list once, and
    // the collapse once more: not once per formatted field.
    w.ordersGrid->expandAll();
    // The spy starts after expandAll, so it counts only the resets caused by the second load: one
    // for the rows and formats, one for the collapse.
    QSignalSpy regrouped(&groups, &QAbstractItemModel::modelReset);
    w.show(0, QDate(2000, 1, 1), QDate::currentDate().addDays(1));
    QVERIFY(!groups.isExpanded(0));
    QCOMPARE(regrouped.count(), 2);
}

void TestReports::onlyTheCurrentTabIsFetched()
{
    datasnap::DataSnapConnection c;
    server.pointAt(c);
    Window w(c, rep);
    w.show(0, QDate(2000, 1, 1), QDate::currentDate().addDays(1));
    const int orders = w.orders->RecordCount();
    QVERIFY(orders > 0);
    QCOMPARE(w.stock->RecordCount(), 0);

    w.show(1, QDate(2000, 1, 1), QDate::currentDate().addDays(1));
    QVERIFY(w.stock->RecordCount() > 0);
    // Switching to tab 1 fetched only stock; the orders dataset keeps the earlier count.
    QCOMPARE(w.orders->RecordCount(), orders); // the other tab keeps what it showed
    QVERIFY(w.stockGrid->hasFocusedRow());
    QVERIFY(!w.stockGrid->footerText(u"MIKTAR"_s).isEmpty());
}

void TestReports::emptyPeriod()
{
    datasnap::DataSnapConnection c;
    server.pointAt(c);
    Window w(c, rep);
    // A period in 2099 is expected to hold no stock rows, so every summed footer falls back to
    // zero.
    w.show(1, QDate(2099, 1, 1), QDate(2099, 1, 2));
    QCOMPARE(w.stock->RecordCount(), 0);
    for (const auto &column : {u"MIKTAR"_s, u"NETTUTAR"_s, u"TLVERGI"_s, u"TUTAR"_s})
        QCOMPARE(w.stockGrid->footerText(column), u"0,00"_s);
    // An empty result raises no message box.
    QVERIFY(boxes.isEmpty());
}

void TestReports::connectionFailureLeavesTheGrids()
{
    // Listening on port 0 gets a free port from the system; closing it right away leaves a port
    // with no listener, so connecting there fails.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closed = probe.serverPort();
    probe.close();
    datasnap::DataSnapConnection c;
    testsupport::pointAt(c, closed);
    Window w(c, rep);
    w.show(0, QDate(2000, 1, 1), QDate::currentDate());
    // Only plain messages come from the failed load; the count of 11 matches the reconnect
    // routine's attempts, and no box follows them.
    QCOMPARE(plain.size(), 11); // the reconnect routine's attempts, no final box
    QVERIFY(boxes.isEmpty());
    QCOMPARE(w.orders->RecordCount(), 0);
}

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
