// A typical order, the way a customer places it, against the dealer server on 127.0.0.1: a
// search, a double-click on the item, 13 pieces typed where the pack holds more, the line on the
// cart page, its mark taken off and put back with a double-click in "Seç", "Gönder", a cargo kind
// with a single company, "Evet"; then the order on the server and an empty cart on the page.

#include "app/Unit1.h"
#include "cart/ONAYSIPU.h"
#include "cart/sepetsayfasi.h"
#include "cart/stokayarintiU.h"
#include "catalogue/stoklistesi.h"
#include "dealer/server/db.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/ui/uihooks.h"
#include "platform/widgets/spinedit.h"
#include "shared/clientsession.h"
#include "shared/utils.h"
#include "support/loopbackdealer.h"
#include "support/modal.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using testsupport::onModal;

class TestTypicalOrder : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    QList<uihooks::Message> boxes;

    static QVariant scalar(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(u"probe"_s));
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }
    static void doubleClickCell(grid::Grid *g, int row, const QString &caption)
    {
        QAbstractItemModel *model = g->view()->model();
        int column = -1;
        for (int c = 0; c < model->columnCount() && column < 0; ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == caption)
                column = c;
        QVERIFY2(column >= 0, qPrintable(caption));
        const QRect cell = g->view()->visualRect(model->index(row, column));
        // The view reports a double-click only on the cell it saw pressed first, as with a mouse.
        QTest::mousePress(g->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(g->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {}, cell.center());
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(server.start({300, 7}));
        QSqlDatabase sql = dealer::Db::open(server.databasePath(), u"probe"_s);
        QVERIFY(sql.isOpen());
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            boxes << m;
            return m.buttons == int(mbEvetHayirSet) ? mrEvet : mrTamam;
        });
        uihooks::setPlainMessageHandler([](const QString &) {});
        uihooks::setSleepHandler([](int) {});
    }
    void cleanupTestCase()
    {
        QSqlDatabase::database(u"probe"_s).close();
        server.stop();
    }

    void searchAddMarkAndSend();
};

void TestTypicalOrder::searchAddMarkAndSend()
{
    TForm1 w;
    server.pointAt(w.session().bagc);
    w.session().sbilgi = *server.call([](TServerMethods1Client &p) { return p.BuyukGetir(u"DEMO-MUSTERI"_s); });
    const int carino = w.session().sbilgi.CARINO();
    QVERIFY(carino > 0);
    server.call([&](TServerMethods1Client &p) { return p.SepetHepsiniSil(w.session().sbilgi); });
    w.resize(1350, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // An item sold in packs of more than one, off campaign, searched by its part number.
    const QString barkod =
        scalar(u"SELECT barkod FROM stock WHERE ozelkod1 > 1 AND kampanya = 0 ORDER BY stokno LIMIT 1"_s).toString();
    const int pack = scalar(u"SELECT ozelkod1 FROM stock WHERE barkod = '%1'"_s.arg(barkod)).toInt();
    QVERIFY(!barkod.isEmpty() && pack > 1);
    const int ordersBefore = scalar(u"SELECT count(*) FROM orders WHERE carino = %1"_s.arg(carino)).toInt();

    auto *araedit = w.findChild<QLineEdit *>(u"araedit"_s);
    araedit->setFocus();
    QTest::keyClicks(araedit, barkod);
    QTest::keyClick(araedit, Qt::Key_Return);
    QTRY_VERIFY(araedit->isEnabled());
    auto *pages = w.findChild<QTabWidget *>(u"sPageControl1"_s);
    QVERIFY(w.session().stok->RecordCount() >= 1);
    QCOMPARE(pages->tabText(0), u"%1=Stok Listesi"_s.arg(w.session().stok->RecordCount()));
    grid::Grid *stockGrid = w.stockList()->grid();
    int row = -1;
    for (int r = 0; r < stockGrid->rowCount() && row < 0; ++r) {
        stockGrid->focusRow(r);
        if (stockGrid->focusedValue(u"BARKOD"_s).toString() == barkod)
            row = r;
    }
    QVERIFY(row >= 0);

    // The dialog: 13 typed, Enter; the line goes in whole packs.
    QString dialogBarkod;
    onModal<Tstokayarinti>(this, [&](Tstokayarinti &d) {
        dialogBarkod = d.findChild<QLabel *>(u"barkod"_s) ? d.findChild<QLabel *>(u"barkod"_s)->text() : QString();
        auto *adet = d.findChild<widgets::SpinEdit *>(u"adet"_s);
        adet->selectAll();
        QTest::keyClicks(adet, u"13"_s);
        QTest::keyClick(adet, Qt::Key_Return);
    });
    doubleClickCell(stockGrid, row, u"Açıklama"_s);
    QCOMPARE(dialogBarkod, barkod);
    const int quantity = (13 + pack - 1) / pack * pack;

    // The cart page shows the line, marked, with its totals.
    pages->setCurrentIndex(1);
    grid::Grid *cartGrid = w.cart()->grid();
    QTRY_COMPARE(cartGrid->rowCount(), 1);
    QCOMPARE(pages->tabText(1), u"1=Sepet"_s);
    QCOMPARE(w.session().sepet->FieldByName(u"MIKTAR"_s).AsFloat(), double(quantity));
    QCOMPARE(w.session().sepet->FieldByName(u"SEC"_s).AsInteger(), 1);
    const QString genel = w.findChild<QLabel *>(u"geneltoplaml"_s)->text();
    QVERIFY(genel != u"0,00"_s);

    // A double-click in "Seç" takes the mark off, on the server too, and puts it back.
    const auto markOnServer = [&] { return scalar(u"SELECT sec FROM cart WHERE carino = %1"_s.arg(carino)).toInt(); };
    doubleClickCell(cartGrid, 0, u"Seç"_s);
    QCOMPARE(w.findChild<QLabel *>(u"geneltoplaml"_s)->text(), u"0,00"_s);
    QCOMPARE(markOnServer(), 0);
    doubleClickCell(cartGrid, 0, u"Seç"_s);
    QCOMPARE(w.findChild<QLabel *>(u"geneltoplaml"_s)->text(), genel);
    QCOMPARE(markOnServer(), 1);

    // "Gönder": cargo, the kind with one company (chosen by itself), "Evet".
    QString company;
    onModal<TONAYSIP>(this, [&](TONAYSIP &o) {
        for (QRadioButton *r : o.findChild<QGroupBox *>(u"boxkargo"_s)->findChildren<QRadioButton *>())
            if (r->property("id").toInt() == 3)
                r->click();
        company = o.findChild<QComboBox *>(u"kargocombo"_s)->currentText();
        o.findChild<QPushButton *>(u"Button1"_s)->click();
    });
    cartGrid->window()->findChild<QPushButton *>(u"Button1"_s)->click();
    QCOMPARE(company, u"TARVEL LOJİSTİK"_s);
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes.last().text, u"Siparişiniz Gönderildi !"_s);

    // The order is on the server with the line; the page shows the emptied cart.
    QCOMPARE(scalar(u"SELECT count(*) FROM orders WHERE carino = %1"_s.arg(carino)).toInt(), ordersBefore + 1);
    QCOMPARE(scalar(u"SELECT l.miktar FROM order_lines l JOIN orders o ON o.idno = l.idno"
                    " WHERE o.carino = %1 ORDER BY o.idno DESC LIMIT 1"_s.arg(carino))
                 .toDouble(),
             double(quantity));
    QTRY_COMPARE(pages->tabText(1), u"0=Sepet"_s);
    QCOMPARE(w.session().sepet->RecordCount(), 0);
}

QTEST_MAIN(TestTypicalOrder)
#include "tst_typicalorder.moc"
