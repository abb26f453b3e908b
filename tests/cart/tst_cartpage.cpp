// The cart page of the main window against the dealer server on 127.0.0.1.

#include "app/Unit1.h"
#include "app/utils.h"
#include "cart/sepetsayfasi.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/grid.h"
#include "platform/ui/uihooks.h"
#include "support/loopbackdealer.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCartPage : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    QList<uihooks::Message> boxes;
    int answer = mrEvet;

    std::unique_ptr<TForm1> window(int carino)
    {
        auto w = std::make_unique<TForm1>();
        server.pointAt(w->bagc);
        w->sbilgi.SetCARINO(carino);
        return w;
    }
    // Empties the customer's cart on the server and adds lines of the given stock numbers.
    void fillCart(TForm1 &w, const QList<int> &stocks)
    {
        server.call([&](TServerMethods1Client &p) {
            p.SepetHepsiniSil(w.sbilgi);
            for (int s : stocks)
                p.SepetEkle2(w.sbilgi, w.sbilgi.CARINO(), s, u"X"_s, u"Y"_s, 2, 20, 1, 0, 0, 0, 0, 0, 0);
        });
    }
    static QString text(TForm1 &w, const char *label)
    {
        return w.findChild<QLabel *>(QString::fromLatin1(label))->text();
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(server.start({200, 9}));
    }
    void init()
    {
        boxes.clear();
        answer = mrEvet;
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            boxes << m;
            return m.buttons == mbEvetHayirSet ? answer : mrTamam;
        });
        uihooks::setPlainMessageHandler([](const QString &) {});
        uihooks::setSleepHandler([](int) {});
    }
    void cleanupTestCase() { server.stop(); }

    void totals_data();
    void totals();
    void showingThePageFetchesTheCart();
    void markAllAndNone();
    void deleteLine();
    void deleteAll();
};

void TestCartPage::totals_data()
{
    QTest::addColumn<QList<int>>("marks");
    QTest::addColumn<QList<double>>("tutar");
    QTest::addColumn<QList<double>>("indirim");
    QTest::addColumn<QList<double>>("vergi");
    QTest::addColumn<QStringList>("expected"); // Toplam, İndirim, Ara Toplam, Vergi, Genel Toplam

    QTest::newRow("nothing marked") << QList<int>{0, 0} << QList<double>{5, 7} << QList<double>{1, 1}
                                    << QList<double>{1, 1}
                                    << QStringList{u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s};
    QTest::newRow("rounded after every addition")
        << QList<int>{1, 1} << QList<double>{0.125, 0.125} << QList<double>{0, 0} << QList<double>{0, 0}
        << QStringList{u"0,26"_s, u"0,00"_s, u"0,26"_s, u"0,00"_s, u"0,26"_s};
    QTest::newRow("one marked, one not") << QList<int>{1, 0} << QList<double>{100, 50} << QList<double>{10, 5}
                                         << QList<double>{18, 9}
                                         << QStringList{u"100,00"_s, u"10,00"_s, u"90,00"_s, u"18,00"_s, u"108,00"_s};
}

void TestCartPage::totals()
{
    QFETCH(QList<int>, marks);
    QFETCH(QList<double>, tutar);
    QFETCH(QList<double>, indirim);
    QFETCH(QList<double>, vergi);
    QFETCH(QStringList, expected);
    auto w = window(1);
    dataset::ClientDataSet &sepet = *w->sepet;
    sepet.CreateDataSet({{u"SEC"_s, dataset::FieldType::Integer},
                         {u"TUTAR"_s, dataset::FieldType::Float},
                         {u"INDIRIMTUTAR"_s, dataset::FieldType::Float},
                         {u"VERGITUTARI"_s, dataset::FieldType::Float}});
    for (int i = 0; i < marks.size(); ++i) {
        sepet.Append();
        sepet.Fields(0).SetValue(marks[i]);
        sepet.Fields(1).SetValue(tutar[i]);
        sepet.Fields(2).SetValue(indirim[i]);
        sepet.Fields(3).SetValue(vergi[i]);
    }
    w->cart()->SepetToplamHesapla();
    QCOMPARE((QStringList{text(*w, "aratoplaml"), text(*w, "indiriml"), text(*w, "nettutarl"), text(*w, "vergil"),
                          text(*w, "geneltoplaml")}),
             expected);
}

void TestCartPage::showingThePageFetchesTheCart()
{
    auto w = window(2);
    fillCart(*w, {10, 11, 13});
    auto *pages = w->findChild<QTabWidget *>(u"sPageControl1"_s);
    pages->setCurrentWidget(w->findChild<QWidget *>(u"ssepet"_s));
    QTRY_COMPARE(pages->tabText(1), u"3=Sepet"_s);
    QVERIFY(w->cart()->grid()->isEnabled());
    QCOMPARE(w->cart()->grid()->rowCount(), 3);
    QVERIFY(text(*w, "geneltoplaml") != u"Genel Toplam:"_s);
    QVERIFY(boxes.isEmpty());
}

void TestCartPage::markAllAndNone()
{
    auto w = window(3);
    fillCart(*w, {20, 21});
    w->cart()->SepetYukle();
    w->cart()->markAll(0);
    QCOMPARE(text(*w, "aratoplaml"), u"0,00"_s);
    w->cart()->SepetYukle(); // the marks were stored on the server, line by line
    const dataset::Field sec = w->sepet->FieldByName(u"SEC"_s);
    for (w->sepet->First(); !w->sepet->Eof(); w->sepet->Next())
        QCOMPARE(sec.AsInteger(), 0);
    w->cart()->markAll(1);
    QVERIFY(text(*w, "aratoplaml") != u"0,00"_s);
}

void TestCartPage::deleteLine()
{
    auto w = window(4);
    fillCart(*w, {30, 31});
    w->cart()->SepetYukle();
    w->cart()->grid()->focusRow(0);
    answer = mrHayir;
    w->cart()->SatrSil1Click();
    QCOMPARE(w->sepet->RecordCount(), 2);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Satırı silmek istiyor musunuz "_s);
    QCOMPARE(boxes[0].defaultButton, int(mbHayir));
    answer = mrEvet;
    w->cart()->SatrSil1Click();
    QCOMPARE(w->sepet->RecordCount(), 1);
    QCOMPARE(boxes.last().text, u"Satır silindi !"_s);
    auto *pages = w->findChild<QTabWidget *>(u"sPageControl1"_s);
    QCOMPARE(pages->tabText(1), u"1=Sepet"_s);
}

void TestCartPage::deleteAll()
{
    auto w = window(5);
    fillCart(*w, {});
    w->cart()->HepsiniSil1Click(); // never fetched: no question, no call
    w->cart()->SepetYukle();
    w->cart()->HepsiniSil1Click(); // fetched but empty
    QVERIFY(boxes.isEmpty());
    fillCart(*w, {40});
    w->cart()->SepetYukle();
    answer = mrHayir; // "Hayır" deletes nothing
    w->cart()->HepsiniSil1Click();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Tüm Sepeti Silmek İstiyor musunuz "_s);
    w->cart()->SepetYukle();
    QCOMPARE(w->sepet->RecordCount(), 1);
    answer = mrEvet;
    w->cart()->HepsiniSil1Click();
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes[2].text, u"Sepet Silindi !"_s);
    QCOMPARE(w->sepet->RecordCount(), 0);
}

QTEST_MAIN(TestCartPage)
#include "tst_cartpage.moc"
