// The stock list page of the main window against the dealer server on 127.0.0.1.

#include "app/Unit1.h"
#include "app/utils.h"
#include "catalogue/stoklistesi.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/columnlayout.h"
#include "platform/grid/grid.h"
#include "platform/ui/uihooks.h"
#include "support/loopbackdealer.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

class TestStockList : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    QList<uihooks::Message> boxes;

    std::unique_ptr<TForm1> window()
    {
        auto w = std::make_unique<TForm1>();
        server.pointAt(w->bagc);
        w->sbilgi.SetCARINO(1);
        w->sbilgi.SetMusteriTipi(5);
        return w;
    }
    static QString caption(TForm1 &w)
    {
        auto *pages = w.findChild<QTabWidget *>(u"sPageControl1"_s);
        return pages->tabText(0);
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
    void orderMovementsEntry();
    void layoutByWindowWidth_data();
    void layoutByWindowWidth();
    void priceCellText();
};

void TestStockList::typedLettersAreFolded()
{
    auto w = window();
    auto *araedit = w->findChild<QLineEdit *>(u"araedit"_s);
    // Key events as a keyboard sends them, Turkish letters included.
    for (const QChar c : u"ığdır şüÖç"_s) {
        QKeyEvent press(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(araedit, &press);
    }
    QCOMPARE(araedit->text(), u"IGDIR SUOC"_s);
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
    auto w = window();
    auto *pages = w->findChild<QTabWidget *>(u"sPageControl1"_s);
    pages->setCurrentIndex(2);
    w->findChild<QLineEdit *>(u"araedit"_s)->setText(text);
    w->stockList()->SpeedButton2Click();
    QCOMPARE(pages->currentIndex(), 0); // the stock tab becomes active anyway
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Lütfen en az 3 harf giriniz !"_s);
    QCOMPARE(boxes[0].kind, int(mtUyari));
    QVERIFY(!w->stok->Active()); // no server call
}

void TestStockList::searchFillsTheList()
{
    auto w = window();
    auto *araedit = w->findChild<QLineEdit *>(u"araedit"_s);
    araedit->setText(u" FREN"_s); // the leading blank travels with the text
    QTest::keyClick(araedit, Qt::Key_Return);
    QVERIFY(!araedit->isEnabled()); // one search at a time
    QTRY_VERIFY(araedit->isEnabled());
    QVERIFY(w->stok->RecordCount() > 0);
    QCOMPARE(caption(*w), QString::number(w->stok->RecordCount()) + u"=Stok Listesi"_s);
    QCOMPARE(w->stok->FieldByName(u"FIYAT"_s).DisplayFormat(), u"#,###,##0.00"_s);
    QVERIFY(w->stockList()->grid()->isAttached());
    QCOMPARE(w->stockList()->grid()->rowCount(), w->stok->RecordCount());
    QCOMPARE(araedit->selectedText(), u" FREN"_s);
    QVERIFY(boxes.isEmpty());

    araedit->setText(u"QQQQQQ"_s);
    w->stockList()->SpeedButton2Click();
    QTRY_VERIFY(araedit->isEnabled());
    QCOMPARE(caption(*w), u"0=Stok Listesi"_s);
}

void TestStockList::failedSearchEmptiesTheList()
{
    auto w = window();
    auto *araedit = w->findChild<QLineEdit *>(u"araedit"_s);
    araedit->setText(u"FREN"_s);
    w->stockList()->SpeedButton2Click();
    QTRY_VERIFY(araedit->isEnabled());
    QVERIFY(w->stok->RecordCount() > 0);

    w->bagc.setParam(datasnap::DataSnapConnection::Port, u"1"_s); // nothing listens there
    w->stockList()->SpeedButton2Click();
    QTRY_VERIFY(araedit->isEnabled());
    QTRY_COMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"_s);
    QCOMPARE(w->stok->RecordCount(), 0);
    QCOMPARE(caption(*w), u"Stok Listesi"_s);
}

void TestStockList::clearButton()
{
    auto w = window();
    auto *araedit = w->findChild<QLineEdit *>(u"araedit"_s);
    araedit->setText(u"FREN"_s);
    w->stockList()->SpeedButton2Click();
    QTRY_VERIFY(araedit->isEnabled());
    w->stockList()->SpeedButton1Click();
    QCOMPARE(w->stok->RecordCount(), 0);
    QCOMPARE(caption(*w), u"Stok Listesi"_s);
    QVERIFY(araedit->text().isEmpty());
}

// "Siparişleri Göster" is greyed out unless the order movements window can be opened.
void TestStockList::orderMovementsEntry()
{
    auto w = window();
    auto *popstok = w->findChild<QMenu *>(u"popstok"_s);
    auto *S3 = popstok->findChild<QAction *>(u"S3"_s);
    emit popstok->aboutToShow();
    QVERIFY(!S3->isEnabled());
    w->stockList()->openOrderMovements = [](int) {};
    emit popstok->aboutToShow();
    QVERIFY(S3->isEnabled());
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
    auto w = window();
    w->resize(width, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->resize(width - (w->frameGeometry().width() - width), 700); // the outer width counts
    QTRY_COMPARE(w->frameGeometry().width(), width);
    w->stockList()->StokKolonDuzenle();
    grid::Grid *g = w->stockList()->grid();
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
