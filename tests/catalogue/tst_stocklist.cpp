// The stock list page against the dealer server on 127.0.0.1: the page on its own, on a client
// session, and once inside the main window with the search strip that drives it.

#include "app/Unit1.h"
#include "catalogue/searchedit.h"
#include "catalogue/stoklistesi.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/columnlayout.h"
#include "platform/grid/grid.h"
#include "platform/ui/uihooks.h"
#include "shared/clientsession.h"
#include "shared/utils.h"
#include "support/loopbackdealer.h"

#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// A page on a session of its own, pointed at the dealer server.
struct PageFixture
{
    ClientSession session;
    StockListPage page{session};

    explicit PageFixture(testsupport::LoopbackDealer &server)
    {
        server.pointAt(session.bagc);
        server.login(u"DEMO-MUSTERI"_s);
        session.sbilgi.SetCARINO(1);
        session.sbilgi.SetMusteriTipi(5);
    }
};

class TestStockList : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    QList<uihooks::Message> boxes;

    // Starts a search and waits until it has ended.
    static void searchAndWait(StockListPage &page, const QString &text)
    {
        QSignalSpy running(&page, &StockListPage::searchRunning);
        QVERIFY(page.search(text));
        QTRY_COMPARE(running.size(), 2);
        QCOMPARE(running.at(0).at(0).toBool(), true);
        QCOMPARE(running.at(1).at(0).toBool(), false);
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(server.start({300, 5}));
    }
    void init()
    {
        boxes.clear();
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            boxes << m;
            return mrTamam;
        });
        uihooks::setPlainMessageHandler([](const QString &) {});
        uihooks::setSleepHandler([](int) {});
    }
    void cleanupTestCase() { server.stop(); }

    void typedLettersAreFolded();
    void shortTextWarns_data();
    void shortTextWarns();
    void searchFillsTheList();
    void failedSearchEmptiesTheList();
    void clearButton();
    void searchStripDrivesThePage();
    void orderMovementsEntry();
    void layoutByWindowWidth_data();
    void layoutByWindowWidth();
    void priceCellText();
};

void TestStockList::typedLettersAreFolded()
{
    SearchEdit araedit;
    // Key events as a keyboard sends them, Turkish letters included.
    for (const QChar c : u"ığdır şüÖç"_s) {
        QKeyEvent press(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&araedit, &press);
    }
    QCOMPARE(araedit.text(), u"IGDIR SUOC"_s);
}

void TestStockList::shortTextWarns_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("two letters") << u"AB"_s;
    QTest::newRow("two letters with blanks") << u"  AB  "_s;
}

void TestStockList::shortTextWarns()
{
    QFETCH(QString, text);
    PageFixture f(server);
    QSignalSpy activation(&f.page, &TabPage::activationRequested);
    QVERIFY(!f.page.search(text));
    QCOMPARE(activation.size(), 1); // the stock tab becomes active anyway
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Lütfen en az 3 harf giriniz !"_s);
    QCOMPARE(boxes[0].kind, int(mtUyari));
    QVERIFY(!f.session.stok->Active()); // no server call
}

void TestStockList::searchFillsTheList()
{
    PageFixture f(server);
    searchAndWait(f.page, u" FREN"_s); // the leading blank travels with the text
    const int rows = f.session.stok->RecordCount();
    QVERIFY(rows > 0);
    QCOMPARE(f.page.caption(), QString::number(rows) + u"=Stok Listesi"_s);
    QCOMPARE(f.session.stok->FieldByName(u"FIYAT"_s).DisplayFormat(), u"#,###,##0.00"_s);
    QVERIFY(f.page.grid()->isAttached());
    QCOMPARE(f.page.grid()->rowCount(), rows);
    QVERIFY(boxes.isEmpty());

    searchAndWait(f.page, u"QQQQQQ"_s);
    QCOMPARE(f.page.caption(), u"0=Stok Listesi"_s);
}

void TestStockList::failedSearchEmptiesTheList()
{
    PageFixture f(server);
    searchAndWait(f.page, u"FREN"_s);
    QVERIFY(f.session.stok->RecordCount() > 0);

    f.session.bagc.setParam(datasnap::DataSnapConnection::Port, u"1"_s); // nothing listens there
    searchAndWait(f.page, u"FREN"_s);
    QTRY_COMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"_s);
    QCOMPARE(f.session.stok->RecordCount(), 0);
    QCOMPARE(f.page.caption(), u"Stok Listesi"_s);
}

void TestStockList::clearButton()
{
    PageFixture f(server);
    searchAndWait(f.page, u"FREN"_s);
    f.page.clear();
    QCOMPARE(f.session.stok->RecordCount(), 0);
    QCOMPARE(f.page.caption(), u"Stok Listesi"_s);
}

// In the main window: Enter in the box searches, the box is disabled meanwhile and gets its
// text selected afterwards, the tab shows the count; "Temizle" empties box and list.
void TestStockList::searchStripDrivesThePage()
{
    TForm1 w;
    server.pointAt(w.session().bagc);
    w.session().sbilgi.SetCARINO(1);
    auto *pages = w.findChild<QTabWidget *>(u"sPageControl1"_s);
    pages->setCurrentIndex(2);
    auto *araedit = w.findChild<SearchEdit *>(u"araedit"_s);
    araedit->setText(u" FREN"_s);
    QTest::keyClick(araedit, Qt::Key_Return);
    QVERIFY(!araedit->isEnabled()); // one search at a time
    QCOMPARE(pages->currentIndex(), 0);
    QTRY_VERIFY(araedit->isEnabled());
    QCOMPARE(araedit->selectedText(), u" FREN"_s);
    QCOMPARE(pages->tabText(0), QString::number(w.session().stok->RecordCount()) + u"=Stok Listesi"_s);

    w.findChild<QToolButton *>(u"SpeedButton1"_s)->click();
    QVERIFY(araedit->text().isEmpty());
    QCOMPARE(pages->tabText(0), u"Stok Listesi"_s);
}

// "Siparişleri Göster" is greyed out unless the order movements window can be opened.
void TestStockList::orderMovementsEntry()
{
    PageFixture f(server);
    QMenu *popstok = f.page.popupMenu();
    auto *S3 = popstok->findChild<QAction *>(u"S3"_s);
    auto *B1 = popstok->findChild<QAction *>(u"B1"_s);
    emit popstok->aboutToShow();
    QVERIFY(!S3->isEnabled());
    QVERIFY(!B1->isEnabled());
    QSignalSpy movements(&f.page, &StockListPage::orderMovementsRequested);
    QSignalSpy balances(&f.page, &StockListPage::balancesRequested);
    emit popstok->aboutToShow();
    QVERIFY(S3->isEnabled());
    QVERIFY(B1->isEnabled());
    B1->trigger();
    QCOMPARE(balances.size(), 1);
}

void TestStockList::layoutByWindowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("narrow");
    QTest::newRow("1152 is narrow") << 1152 << true;
    QTest::newRow("1153 is wide") << 1153 << false;
}

void TestStockList::layoutByWindowWidth()
{
    QFETCH(int, width);
    QFETCH(bool, narrow);
    PageFixture f(server); // the page is its own window here
    StockListPage *w = &f.page;
    w->resize(width, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->resize(width - (w->frameGeometry().width() - width), 700); // the outer width counts
    QTRY_COMPARE(w->frameGeometry().width(), width);
    w->StokKolonDuzenle();
    grid::Grid *g = w->grid();
    QCOMPARE(g->isColumnVisible(u"FiyatBilgisi"_s), narrow);
    QCOMPARE(g->isColumnVisible(u"KDVDAHIL"_s), !narrow);
    QVERIFY(!g->isColumnVisible(u"NETFIYAT"_s) && !g->isColumnVisible(u"LISTEFIYAT1"_s));
    QCOMPARE(g->rowHeight(), narrow ? 100 : 80);
    if (narrow)
        QCOMPARE(g->columnWidth(u"FiyatBilgisi"_s), 150);
    // Either way the row stays inside the room the arrangement fills (nothing cut off at the right).
    int total = 0;
    for (const QString &id : g->visibleColumns())
        total += g->columnWidth(id);
    QVERIFY2(total <= g->width() - grid::ArrangementReserve, qPrintable(QString::number(total)));
}

void TestStockList::priceCellText()
{
    QCOMPARE(StockListPage::priceText(1234.5, 0, 1000, 1200),
             u"Liste Fiyatı: 1.234,50\r\nNetFiyat: 1.000,00\r\nKDV li Fiyat: 1.200,00\r\n"_s);
    QCOMPARE(StockListPage::priceText(100, 80, 80, 96).count(u"\r\n"_s), 4); // a campaign price adds a line
}

QTEST_MAIN(TestStockList)
#include "tst_stocklist.moc"
