// The cart page on a client session of its own (no main window), against the dealer server on
// 127.0.0.1 and, for marks the server does not take, against a scripted server.

#include "cart/carttotals.h"
#include "cart/sepetsayfasi.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/ui/uihooks.h"
#include "shared/clientsession.h"
#include "shared/utils.h"
#include "support/fakeserver.h"
#include "support/loopbackdealer.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// A cart page on a session of its own, pointed at the dealer server, for one customer.
struct PageFixture
{
    // Declared before the page, so it is built first and outlives the page's use of it; members
    // are initialized in declaration order.
    ClientSession session;
    // Built on the fixture's own session, so all data sets and connections the page touches belong
    // to this fixture alone.
    CartPage page{session};

    // Each test passes its own customer number (1 to 7 across the class), so the carts that tests
    // leave on the shared server never mix.
    PageFixture(testsupport::LoopbackDealer &server, int carino)
    {
        server.pointAt(session.bagc);
        server.login(u"DEMO-MUDUR"_s); // a representative who may work on every customer's cart
        // The page reads the customer from the session, so the cart it loads and marks is this
        // customer's.
        session.sbilgi.SetCARINO(carino);
    }
    // Looks a label up by object name and uses the pointer unchecked, so the named label must
    // exist on the page.
    QString text(const char *label) const { return page.findChild<QLabel *>(QString::fromLatin1(label))->text(); }
    // Returns the SEC value of every line in the page's own data set, in data set order, so a test
    // can compare what is shown with what the server stored. It leaves the cursor past the last
    // record.
    QList<int> marks() const
    {
        QList<int> m;
        dataset::ClientDataSet &sepet = *session.sepet;
        // The field is looked up once and then read at each record the loop moves to.
        const dataset::Field sec = sepet.FieldByName(u"SEC"_s);
        for (sepet.First(); !sepet.Eof(); sepet.Next())
            m << int(sec.AsInteger());
        return m;
    }
    // Focuses the "Seç" cell of a row, as a click into it does.
    void focusMark(int row)
    {
        // Sets the current index to the column whose horizontal header reads "Seç"; if no header
        // matches, the current cell stays where it was.
        QAbstractItemModel *model = page.grid()->view()->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == u"Seç"_s)
                page.grid()->view()->setCurrentIndex(model->index(row, c));
    }
};

// One loopback dealer server serves every test. Each test's message boxes, error reports and
// yes/no answer are reset in init.
class TestCartPage : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    // Every message box raised through the hook, in the order shown; tests check its size and
    // texts.
    QList<uihooks::Message> boxes;
    QStringList errorReports;
    // The button returned for yes/no boxes. Tests set it to mrHayir to decline a question, and
    // init puts it back to mrEvet.
    int answer = mrEvet;

    // Empties the customer's cart on the server and adds lines of the given stock numbers.
    void fillCart(const TSonucBilgisi &who, const QList<int> &stocks)
    {
        // Deletes all lines first, so a cart holds only the given stocks even if an earlier run
        // left lines for the same customer. Each stock gets one line with the same fixed remaining
        // arguments.
        server.call([&](TServerMethods1Client &p) {
            p.SepetHepsiniSil(who);
            for (int s : stocks)
                p.SepetEkle2(who, who.CARINO(), s, u"X"_s, u"Y"_s, 2, 20, 1, 0, 0, 0, 0, 0, 0);
        });
    }
    // Loads a fresh copy of the cart from the server, apart from the page's data set, so a test
    // can tell a mark the server stored from one only shown on the page.
    QList<int> marksOnServer(int carino)
    {
        return server.call([&](TServerMethods1Client &p) {
            dataset::ClientDataSet cart;
            cart.LoadTable(p.SepetVer2(carino));
            QList<int> m;
            for (cart.First(); !cart.Eof(); cart.Next())
                m << int(cart.FieldByName(u"SEC"_s).AsInteger());
            return m;
        });
    }

private slots:
    // The Turkish locale gives "." as the thousands separator and "," as the decimal separator,
    // which every compared label text expects, for example "3.500,88".
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(server.start({200, 9}));
    }
    void init()
    {
        boxes.clear();
        errorReports.clear();
        answer = mrEvet;
        // Records each box. Only a yes/no button set gets the test's chosen answer; any other box
        // is answered mrTamam.
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            boxes << m;
            return m.buttons == int(mbEvetHayirSet) ? answer : mrTamam;
        });
        // Plain messages are dropped; no test here checks them.
        uihooks::setPlainMessageHandler([](const QString &) {});
        // Error reports are collected so tests can check the server's error text, for example
        // "Satır kilitli".
        uihooks::setErrorReportHandler([this](const QString &t) { errorReports << t; });
        // Waits become no-ops, so code that sleeps between tries returns at once.
        uihooks::setSleepHandler([](int) {});
    }
    void cleanupTestCase() { server.stop(); }

    void totals_data();
    void totals();
    void totalsBlockShowsTheMarkedLines();
    void showingThePageFetchesTheCart();
    void markAllAndNone();
    void markNotStoredStaysOff_data();
    void markNotStoredStaysOff();
    void markAllStopsAtTheFirstRefusedLine();
    void deleteLine();
    void deleteAll();
};

// Each CartLine is {mark, amount, discount, VAT}, as the expected rows show. Net is amount minus
// discount, and the grand total is net plus VAT. Only lines marked exactly 1 count.
void TestCartPage::totals_data()
{
    QTest::addColumn<QList<CartLine>>("lines");
    QTest::addColumn<QList<double>>("expected"); // Toplam, İndirim, Ara Toplam, Vergi, Genel Toplam

    // No line is marked 1, so every total stays 0 however large the amounts are.
    QTest::newRow("nothing marked") << QList<CartLine>{{0, 5, 1, 1}, {0, 7, 1, 1}} << QList<double>{0, 0, 0, 0, 0};
    // Each 0.125 rounds to 0.13 before it is added, so the sum is 0.13 + 0.13 = 0.26; adding first
    // and rounding once would give 0.25.
    QTest::newRow("rounded after every addition")
        << QList<CartLine>{{1, 0.125, 0, 0}, {1, 0.125, 0, 0}} << QList<double>{0.26, 0, 0.26, 0, 0.26};
    // Only the first line counts: gross 100, discount 10, net 100 - 10 = 90, VAT 18, grand 90 + 18
    // = 108. The second line's 50/5/9 is ignored.
    QTest::newRow("one marked, one not") << QList<CartLine>{{1, 100, 10, 18}, {0, 50, 5, 9}}
                                         << QList<double>{100, 10, 90, 18, 108};
    // Marks of 2 and -1 count the same as 0.
    QTest::newRow("a mark other than 1 does not count")
        << QList<CartLine>{{2, 100, 0, 0}, {-1, 50, 0, 0}} << QList<double>{0, 0, 0, 0, 0};
}

void TestCartPage::totals()
{
    QFETCH(QList<CartLine>, lines);
    QFETCH(QList<double>, expected);
    // The totals are computed from a plain list, with no page or server involved.
    const CartTotals t = cartTotals(lines);
    // The expected list follows the order in the column comment: gross, discount, net, VAT, grand.
    QCOMPARE((QList<double>{t.gross, t.discount, t.net, t.vat, t.grand}), expected);
}

// The labels show the totals of the data set's marked lines in the regional format.
void TestCartPage::totalsBlockShowsTheMarkedLines()
{
    PageFixture f(server, 1);
    dataset::ClientDataSet &sepet = *f.session.sepet;
    // The cart is built by hand rather than fetched. Fields are filled below by index, so the
    // order of these columns must match the order of the row values.
    sepet.CreateDataSet({{u"SEC"_s, dataset::FieldType::Integer},
                         {u"TUTAR"_s, dataset::FieldType::Float},
                         {u"INDIRIMTUTAR"_s, dataset::FieldType::Float},
                         {u"VERGITUTARI"_s, dataset::FieldType::Float}});
    // Only the first row is marked. Net is 3500.875 - 350 = 3150.875 and grand is 3150.875 + 630 =
    // 3780.875. These show as 3.500,88, 3.150,88 and 3.780,88 once rounded to two places.
    const QList<QVariantList> rows{{1, 3500.875, 350, 630}, {0, 50, 5, 9}};
    for (const QVariantList &r : rows) {
        sepet.Append();
        for (int c = 0; c < r.size(); ++c)
            sepet.Fields(c).SetValue(r[c]);
    }
    // Recomputes the labels from the session's data set as it stands.
    f.page.SepetToplamHesapla();
    // The labels in order are gross (aratoplaml), discount, net, VAT and grand total.
    QCOMPARE((QStringList{f.text("aratoplaml"), f.text("indiriml"), f.text("nettutarl"), f.text("vergil"),
                          f.text("geneltoplaml")}),
             (QStringList{u"3.500,88"_s, u"350,00"_s, u"3.150,88"_s, u"630,00"_s, u"3.780,88"_s}));
}

void TestCartPage::showingThePageFetchesTheCart()
{
    PageFixture f(server, 2);
    fillCart(f.session.sbilgi, {10, 11, 13});
    // Counts caption changes, so the check below can require that one fetch changes the caption
    // exactly once.
    QSignalSpy captions(&f.page, &TabPage::captionChanged);
    // The fetch runs in the background: the grid is disabled straight after the call, and it is
    // enabled again only when the cart has arrived.
    f.page.pageShown();
    QVERIFY(!f.page.grid()->isEnabled());
    // QTRY processes events until the caption shows the line count before "=Sepet", here 3.
    QTRY_COMPARE(f.page.caption(), u"3=Sepet"_s);
    QVERIFY(f.page.grid()->isEnabled());
    QCOMPARE(f.page.grid()->rowCount(), 3);
    QCOMPARE(captions.size(), 1);
    // The grand total label no longer holds the caption text, so the totals were computed once the
    // lines arrived.
    QVERIFY(f.text("geneltoplaml") != u"Genel Toplam:"_s);
    QVERIFY(boxes.isEmpty());
}

void TestCartPage::markAllAndNone()
{
    PageFixture f(server, 3);
    fillCart(f.session.sbilgi, {20, 21, 22});
    // Loads the cart before marking, since the mark buttons act on the loaded lines.
    f.page.SepetYukle();
    // Marking ends by asking for focus in the search box once; the spy counts these requests.
    QSignalSpy focus(&f.page, &TabPage::searchFocusRequested);
    // Marking runs in the background: straight after the click the page reports isMarking and the
    // other mark button is disabled, so the two runs cannot overlap.
    f.page.findChild<QPushButton *>(u"Button5"_s)->click(); // "Seçimleri Kaldır"
    QVERIFY(f.page.isMarking());
    QVERIFY(!f.page.findChild<QPushButton *>(u"Button4"_s)->isEnabled());
    // Waits for the run to finish. It ends with all marks 0, a zero gross total, and the same
    // marks on the server.
    QTRY_VERIFY(!f.page.isMarking());
    QCOMPARE(f.marks(), (QList<int>{0, 0, 0}));
    QCOMPARE(f.text("aratoplaml"), u"0,00"_s);
    QCOMPARE(marksOnServer(3), (QList<int>{0, 0, 0})); // stored line by line
    QCOMPARE(focus.size(), 1);
    QVERIFY(f.page.findChild<QPushButton *>(u"Button4"_s)->isEnabled());

    // The same run in the other direction: all lines end marked and the totals are no longer zero.
    f.page.findChild<QPushButton *>(u"Button4"_s)->click(); // "Hepsini Seç"
    QTRY_VERIFY(!f.page.isMarking());
    QCOMPARE(f.marks(), (QList<int>{1, 1, 1}));
    QCOMPARE(marksOnServer(3), (QList<int>{1, 1, 1}));
    QVERIFY(f.text("aratoplaml") != u"0,00"_s);
    QVERIFY(boxes.isEmpty() && errorReports.isEmpty());
}

// A mark the server did not store is not shown as set: the line keeps the mark it had, the
// totals stay, and the user is told why.
void TestCartPage::markNotStoredStaysOff_data()
{
    // Both rows expect the same kept marks and totals. They differ only in how the user is told: a
    // connection box when the server cannot be reached, or an error report with the server's text
    // when it refuses.
    QTest::addColumn<bool>("serverDown");
    QTest::newRow("the server refuses the mark") << false;
    QTest::newRow("the server cannot be reached") << true;
}

void TestCartPage::markNotStoredStaysOff()
{
    QFETCH(bool, serverDown);
    // Lines added by fillCart come back marked 1, so the refused toggle must leave {1, 1}.
    PageFixture f(server, 6);
    fillCart(f.session.sbilgi, {50, 51});
    f.page.SepetYukle();
    // Kept so the check below can show that a refused mark leaves the totals untouched.
    const QString total = f.text("geneltoplaml");
    // The double-click handler acts on the focused row and the focused "Seç" cell, so both are set
    // as a click would set them.
    f.page.grid()->focusRow(0);
    f.focusMark(0);

    // The fake answers with status 500 and an error text. Port 1 is used instead when no server
    // should be reached at all.
    FakeServer fake;
    fake.answer(R"({"error":"Satır kilitli"})", 500);
    testsupport::pointAt(f.session.bagc, serverDown ? 1 : fake.port());
    // Tries to flip row 0's mark; the request goes to the fake server or to the unreachable port.
    f.page.Deitir1Click();
    QCOMPARE(f.marks(), (QList<int>{1, 1}));
    QCOMPARE(f.text("geneltoplaml"), total);
    // The real server never received the request, so its marks are unchanged too.
    QCOMPARE(marksOnServer(6), (QList<int>{1, 1}));
    if (serverDown) {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, u"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"_s);
    } else {
        QCOMPARE(errorReports, QStringList{u"Satır kilitli"_s});
    }

    // Taken by the server, the same double-click flips the mark.
    server.pointAt(f.session.bagc);
    // With the session pointed back at the dealer server, the same call stores and shows 0 for row
    // 0 and leaves row 1 alone.
    f.page.Deitir1Click();
    QCOMPARE(f.marks(), (QList<int>{0, 1}));
    QCOMPARE(marksOnServer(6), (QList<int>{0, 1}));
}

void TestCartPage::markAllStopsAtTheFirstRefusedLine()
{
    PageFixture f(server, 7);
    fillCart(f.session.sbilgi, {60, 61, 62});
    f.page.SepetYukle();
    // Answers are given in order: the first request succeeds and the second is refused. Since
    // marking stops there, no third request is made.
    FakeServer fake;
    fake.answer(R"({"result":[null]})");
    fake.answer(R"({"error":"Satır kilitli"})", 500);
    testsupport::pointAt(f.session.bagc, fake.port());
    // Sets every line's mark to 0, line by line, through the fake server.
    f.page.markAll(0);
    QTRY_VERIFY(!f.page.isMarking());
    QCOMPARE(f.marks(), (QList<int>{0, 1, 1})); // the first line was taken, the rest kept theirs
    // Only the refusal is reported; nothing is reported for the line that was never sent.
    QCOMPARE(errorReports, QStringList{u"Satır kilitli"_s});
}

void TestCartPage::deleteLine()
{
    PageFixture f(server, 4);
    fillCart(f.session.sbilgi, {30, 31});
    f.page.SepetYukle();
    f.page.grid()->focusRow(0);
    // The question is declined, so no line is deleted and only the question box is shown.
    answer = mrHayir;
    f.page.SatrSil1Click();
    QCOMPARE(f.session.sepet->RecordCount(), 2);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Satırı silmek istiyor musunuz "_s);
    // The delete question has "Hayır" as its default button.
    QCOMPARE(boxes[0].defaultButton, int(mbHayir));
    answer = mrEvet;
    // When accepted, the line goes away, a confirmation box follows, and the caption's count drops
    // to 1.
    f.page.SatrSil1Click();
    QCOMPARE(f.session.sepet->RecordCount(), 1);
    QCOMPARE(boxes.last().text, u"Satır silindi !"_s);
    QCOMPARE(f.page.caption(), u"1=Sepet"_s);
}

void TestCartPage::deleteAll()
{
    PageFixture f(server, 5);
    fillCart(f.session.sbilgi, {});
    // Until a fetch the page has no lines to delete, so it neither asks nor calls the server.
    f.page.HepsiniSil1Click(); // never fetched: no question, no call
    f.page.SepetYukle();
    f.page.HepsiniSil1Click(); // fetched but empty
    // Neither call on an empty or unfetched cart raised any box.
    QVERIFY(boxes.isEmpty());
    fillCart(f.session.sbilgi, {40});
    f.page.SepetYukle();
    answer = mrHayir; // "Hayır" deletes nothing
    f.page.HepsiniSil1Click();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Tüm Sepeti Silmek İstiyor musunuz "_s);
    // Reloading from the server proves that the declined "delete all" left the server's line in
    // place.
    f.page.SepetYukle();
    QCOMPARE(f.session.sepet->RecordCount(), 1);
    answer = mrEvet;
    f.page.HepsiniSil1Click();
    // Three boxes in all: the declined question, the accepted question and the "Sepet Silindi !"
    // notice.
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes[2].text, u"Sepet Silindi !"_s);
    QCOMPARE(f.session.sepet->RecordCount(), 0);
}

QTEST_MAIN(TestCartPage)
#include "tst_cartpage.moc"
