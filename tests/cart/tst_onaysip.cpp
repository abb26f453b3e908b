// The order confirmation window and the order submission, against the dealer server on 127.0.0.1.

#include "cart/ONAYSIPU.h"
#include "dealer/server/db.h"
#include "platform/dataset/clientdataset.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/ui/uihooks.h"
#include "server/proxim.h"
#include "shared/utils.h"
#include "support/loopbackdealer.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using datasnap::DataSnapConnection;

// Shares one loopback server and one connection across all tests. The customer record is fetched
// once, and a second SQL connection reads the server's database directly.
class TestOnaySip : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    // Handed to the window and to SiparisGonder. Tests check that it is still closed afterwards,
    // and init points it back at the dealer server.
    DataSnapConnection bagc;
    TSonucBilgisi customer; // DEMO-MUSTERI's record
    QList<uihooks::Message> boxes;
    QStringList errors;
    // Found by listening on a free local port and then closing the listener when initTestCase
    // returns, so nothing listens there afterwards.
    QString deadPort; // a port nothing listens on

    // The texts of all recorded boxes in the order they appeared.
    QStringList texts() const
    {
        QStringList t;
        for (const uihooks::Message &m : boxes)
            t << m.text;
        return t;
    }

    // All radio buttons inside the group box with the given object name; the group box must exist.
    static QList<QRadioButton *> radios(TONAYSIP &w, const char *group)
    {
        return w.findChild<QGroupBox *>(QString::fromLatin1(group))->findChildren<QRadioButton *>();
    }

    // Matches the button's "id" property, not its position. A missing id ends the whole run
    // through qFatal instead of failing one test.
    static QRadioButton *kind(TONAYSIP &w, const char *group, int id)
    {
        for (QRadioButton *r : radios(w, group)) {
            if (r->property("id").toInt() == id)
                return r;
        }
        qFatal("no kind %d in %s", id, group);
    }

    static QStringList items(const QComboBox *combo)
    {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }

    // Reads the company's number straight from the server's database over the test's own
    // connection, so it can be compared with the number the window picked. The run ends if no
    // company has that name.
    int companyNumber(const QString &name)
    {
        QSqlDatabase sql = QSqlDatabase::database(u"tst_onaysip"_s);
        QSqlQuery q(sql);
        q.prepare(u"SELECT sirano FROM cargo_companies WHERE adi = ?"_s);
        q.addBindValue(name);
        if (!q.exec() || !q.next())
            qFatal("no cargo company");
        return q.value(0).toInt();
    }

    // Answers the confirmation window each time it runs modally and counts the windows seen.
    struct Answerer
    {
        // Polls every 10 ms from the event loop that the modal window runs, so the answer is given
        // while SiparisGonder is still blocked inside it.
        QTimer timer;
        int seen = 0;
    };
    // Starts polling at once and returns the owner of the timer; polling stops when the returned
    // pointer is destroyed. Every tick that finds a modal TONAYSIP raises seen and answers it, so
    // a window left open after the answer is counted again.
    static std::unique_ptr<Answerer> answerWindows(std::function<void(TONAYSIP *)> answer)
    {
        auto answerer = std::make_unique<Answerer>();
        // The raw pointer stays valid because the timer sending the signal is owned by the same
        // Answerer and is destroyed with it.
        connect(&answerer->timer, &QTimer::timeout, &answerer->timer, [a = answerer.get(), answer] {
            if (auto *w = qobject_cast<TONAYSIP *>(QApplication::activeModalWidget())) {
                ++a->seen;
                answer(w);
            }
        });
        answerer->timer.start(10);
        return answerer;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(server.start({200, 3}));
        server.pointAt(bagc);
        // The record is used as the ordering customer in every test; its CARINO must be positive
        // for the cart calls.
        customer = *server.call([](TServerMethods1Client &p) { return p.BuyukGetir(u"DEMO-MUSTERI"_s); });
        QVERIFY(customer.CARINO() > 0);
        // A second connection under its own name, so SQL queries on the cargo companies and stock
        // do not go through the dealer server.
        QSqlDatabase sql = dealer::Db::open(server.databasePath(), u"tst_onaysip"_s);
        QVERIFY(sql.isOpen());
        // The listener lives only until the end of this function, which frees the port it took.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        deadPort = QString::number(probe.serverPort());
    }
    void init()
    {
        boxes.clear();
        errors.clear();
        server.pointAt(bagc); // a test may have pointed it elsewhere
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            boxes << m;
            // Every box is answered "Tamam"; no test here needs a yes/no answer.
            return mrTamam;
        });
        uihooks::setPlainMessageHandler([](const QString &) {});
        uihooks::setErrorReportHandler([this](const QString &t) { errors << t; });
        uihooks::setSleepHandler([](int) {});
    }
    // Any error report raised during a test fails that test here, after it has run.
    void cleanup() { QCOMPARE(errors, QStringList()); }
    void cleanupTestCase()
    {
        // The named SQL connection is removed before the server that owns the database file stops.
        QSqlDatabase::removeDatabase(u"tst_onaysip"_s);
        server.stop();
    }

    void windowAndSummary();
    void kindsAndCompanies();
    void companyListCannotBeFetched();
    void evetChecksInOrder_data();
    void evetChecksInOrder();
    void submission_data();
    void submission();
    void nothingMarked_data();
    void nothingMarked();
};

void TestOnaySip::windowAndSummary()
{
    // Changes the shared customer record for later tests too; the summary's Kullanıcı line shows
    // this name.
    customer.SetADI(u"DEMO"_s);
    // Opens the window without running it modally, with a warning text and the amount 1234.56.
    const auto w = TONAYSIP::Ac(nullptr, bagc, u"Vadesi geçmiş bakiyeniz bulunmaktadır"_s, customer, 1234.56);
    QCOMPARE(w->windowTitle(), u"Sipariş Onay"_s);
    QCOMPARE(w->size(), QSize(894, 526));
    // The lines are joined with CRLF and padded so the colons line up. The fixed-pitch font
    // checked next keeps them aligned, and the amount is formatted in the Turkish locale as
    // 1.234,56.
    QCOMPARE(w->findChild<QLabel *>(u"summaryLabel"_s)->text(),
             u"Kullanıcı: DEMO\r\nCari     : "_s + customer.CariAdi() + u"\r\nTutar    : 1.234,56"_s);
    QVERIFY(w->findChild<QLabel *>(u"summaryLabel"_s)->font().fixedPitch());
    QCOMPARE(w->findChild<QLabel *>(u"warningLabel"_s)->text(), u"Vadesi geçmiş bakiyeniz bulunmaktadır"_s);
    QCOMPARE(w->findChild<QPushButton *>(u"Button1"_s)->text(), u"Evet"_s);
    QCOMPARE(w->findChild<QPushButton *>(u"Button2"_s)->text(), u"Hayır"_s);
    // The main connection is left closed: the lists came over a clone.
    QVERIFY(!bagc.Connected());
}

void TestOnaySip::kindsAndCompanies()
{
    // With no warning and a zero amount, only the lists filled from the server matter here.
    const auto w = TONAYSIP::Ac(nullptr, bagc, QString(), customer, 0.0);
    const QList<QRadioButton *> delivery = radios(*w, "teslimbox");
    QCOMPARE(delivery.size(), 3);
    QStringList captions;
    for (QRadioButton *r : delivery)
        captions << r->text() + u'=' + r->property("id").toString() + (r->isChecked() ? u"*"_s : QString());
    // Delivery by cargo (id 2) is chosen from the start; no cargo kind is.
    QCOMPARE(captions, (QStringList{u"Gel Al=1"_s, u"Kargo ile=2*"_s, u"Servis Aracı ile=3"_s}));
    const QList<QRadioButton *> cargo = radios(*w, "boxkargo");
    QCOMPARE(cargo.size(), 3);
    for (QRadioButton *r : cargo)
        QVERIFY(!r->isChecked());

    auto *combo = w->findChild<QComboBox *>(u"kargocombo"_s);
    auto *notice = w->findChild<QLabel *>(u"uyarikargo"_s);
    // The company list stays empty until a cargo kind is clicked.
    QCOMPARE(combo->count(), 0);

    // Several companies: the blank entry stands chosen until the user picks one.
    kind(*w, "boxkargo", 1)->click();
    // The list starts with a one-space blank entry, and the kind's companies follow in the order
    // the server sends them.
    QCOMPARE(items(combo), (QStringList{u" "_s, u"ARAS KARGO"_s, u"YURTİÇİ KARGO"_s, u"MNG KARGO"_s}));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(notice->text(), QString());
    combo->setCurrentIndex(1);
    // Choosing a company shows that company's notice under the list.
    QCOMPARE(notice->text(), u"Alıcı ödemeli gönderilerde kapıda ödeme yapılır."_s);
    combo->setCurrentIndex(2); // a company without a notice clears the previous one
    QCOMPARE(notice->text(), QString());

    // One company: chosen at once, with its notice.
    kind(*w, "boxkargo", 3)->click();
    // A kind with only one company selects it at once, index 1 after the blank.
    QCOMPARE(items(combo), (QStringList{u" "_s, u"TARVEL LOJİSTİK"_s}));
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(notice->text(), u"Anlaşmalı taşıma: ertesi iş günü teslim."_s);

    // Another kind replaces both the list and the notice.
    kind(*w, "boxkargo", 2)->click();
    // The third kind's list has a blank entry and two companies. Nothing is selected beyond the
    // blank, so no notice shows.
    QCOMPARE(items(combo), (QStringList{u" "_s, u"SÜRAT KARGO"_s, u"PTT KARGO"_s}));
    QCOMPARE(notice->text(), QString());
    // The lists were fetched without opening the main connection.
    QVERIFY(!bagc.Connected());
}

void TestOnaySip::companyListCannotBeFetched()
{
    const auto w = TONAYSIP::Ac(nullptr, bagc, QString(), customer, 0.0);
    kind(*w, "boxkargo", 3)->click();
    auto *combo = w->findChild<QComboBox *>(u"kargocombo"_s);
    // The single company of kind 3 stands chosen before the server goes away.
    QCOMPARE(combo->currentIndex(), 1);

    // The server goes away before the next kind is clicked: the first kind's company must not
    // stay chosen under the second kind.
    bagc.setParam(DataSnapConnection::Port, deadPort);
    // This click needs a new list, which cannot be fetched from the dead port.
    kind(*w, "boxkargo", 1)->click();
    // The only box is the connection message; no second box comes from the window itself.
    QCOMPARE(texts(), QStringList{u"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"_s});
    // The list is emptied and the notice cleared rather than kept from kind 3.
    QCOMPARE(combo->count(), 0);
    QCOMPARE(w->findChild<QLabel *>(u"uyarikargo"_s)->text(), QString());
    // With no company the window refuses Evet with the company warning and is not accepted.
    w->findChild<QPushButton *>(u"Button1"_s)->click();
    QCOMPARE(texts().last(), u"Lütfen Kargo  Seçiniz !"_s);
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

void TestOnaySip::evetChecksInOrder_data()
{
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<int>("cargoKind"); // 0: none clicked
    QTest::addColumn<int>("company");   // drop-down index to choose; -1: leave it
    QTest::addColumn<QString>("message");
    // With the server down at opening, no delivery radios exist, so the first check fails on the
    // delivery state. The checks run in order: delivery, cargo kind, company.
    QTest::newRow("no delivery kinds (server down)") << true << 0 << -1 << u"Lütfen Teslim Durumu Seçiniz !"_s;
    QTest::newRow("no cargo kind") << false << 0 << -1 << u"Lütfen Kargo Türünü Seçiniz !"_s;
    // Kind 1 has several companies, so index 0, the blank entry, stays chosen and only the third
    // check fails.
    QTest::newRow("blank company entry") << false << 1 << 0 << u"Lütfen Kargo  Seçiniz !"_s;
    // Kind 3 has one company, which is chosen automatically, so all three checks pass with no box.
    QTest::newRow("all three chosen") << false << 3 << -1 << QString();
}

void TestOnaySip::evetChecksInOrder()
{
    QFETCH(bool, serverDown);
    QFETCH(int, cargoKind);
    QFETCH(int, company);
    QFETCH(QString, message);
    if (serverDown)
        bagc.setParam(DataSnapConnection::Port, deadPort);
    const auto w = TONAYSIP::Ac(nullptr, bagc, QString(), customer, 0.0);
    if (serverDown) {
        QVERIFY(radios(*w, "teslimbox").isEmpty());
        QVERIFY(radios(*w, "boxkargo").isEmpty());
        // The reconnect routine's box is dropped so the count below sees only the window's
        // warning.
        boxes.clear(); // the reconnect routine's own message
    }
    if (cargoKind)
        kind(*w, "boxkargo", cargoKind)->click();
    if (company >= 0)
        w->findChild<QComboBox *>(u"kargocombo"_s)->setCurrentIndex(company);
    // Shown so the visibility check below can prove a refused Evet leaves the window open.
    w->show();
    w->findChild<QPushButton *>(u"Button1"_s)->click();
    if (!message.isEmpty()) {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, message);
        QCOMPARE(boxes[0].kind, int(mtUyari));
        QVERIFY(w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
        return;
    }
    // Accepted with delivery 2 (the default), cargo kind 3, and the number of that kind's only
    // company.
    QCOMPARE(boxes.size(), 0);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(w->td, 2);
    QCOMPARE(w->kt, 3);
    QCOMPARE(w->KN, companyNumber(u"TARVEL LOJİSTİK"_s));
}

void TestOnaySip::submission_data()
{
    QTest::addColumn<bool>("evet");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("marksGoneOnServer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("ordersAdded");
    QTest::addColumn<int>("cartLinesAfter");
    // The newline in the note is expected back on the server as CRLF.
    QTest::newRow("Evet with a two-line note")
        << true << u"Öğleden önce\nteslim lütfen"_s << false << QStringList{u"Siparişiniz Gönderildi !"_s} << 1 << 1;
    QTest::newRow("Evet with no note") << true << QString() << false << QStringList{u"Siparişiniz Gönderildi !"_s} << 1
                                       << 1;
    // Declining sends nothing. There is no box, no order, and both cart lines stay.
    QTest::newRow("Hayır") << false << u"yok"_s << false << QStringList() << 0 << 2;
    // The marks were taken away on another client: the server records nothing.
    QTest::newRow("server has no marked line")
        << true << u"x"_s << true << QStringList{u"Sipariş Göndermede Hata"_s} << 0 << 2;
}

void TestOnaySip::submission()
{
    QFETCH(bool, evet);
    QFETCH(QString, note);
    QFETCH(bool, marksGoneOnServer);
    QFETCH(QStringList, messages);
    QFETCH(int, ordersAdded);
    QFETCH(int, cartLinesAfter);

    // A cart of two lines, the first marked.
    const int carino = customer.CARINO();
    // Takes the two lowest stock numbers in the database, so the cart lines are the same on every
    // run.
    QList<int> stock;
    QSqlQuery q(QSqlDatabase::database(u"tst_onaysip"_s));
    QVERIFY(q.exec(u"SELECT stokno FROM stock ORDER BY stokno LIMIT 2"_s));
    while (q.next())
        stock << q.value(0).toInt();
    dataset::ClientDataSet sepet;
    // On the server the cart is cleared and filled with two lines, and the second line is
    // unmarked. The client copy is loaded after that, so it shows the first line marked. Only
    // afterwards, when marksGoneOnServer is set, is the first line unmarked on the server too,
    // which leaves the client copy out of date.
    server.call([&](TServerMethods1Client &p) {
        p.SepetHepsiniSil(customer);
        for (int stokno : stock)
            p.SepetEkle2(customer, carino, stokno, QString(), QString(), 1, 20, 0, 0, customer.Sirano(), 0, 0, 0, 0);
        dataset::Table cart = p.SepetVer2(carino);
        // SIRANO values are read from the cart fetched before any change, so rows 1 and 0 are the
        // second and first added lines.
        p.SepetSecimGuncelle(cart.value(1, cart.findColumn(u"SIRANO"_s)).toInt(), 0);
        sepet.LoadTable(p.SepetVer2(carino));
        if (marksGoneOnServer)
            p.SepetSecimGuncelle(cart.value(0, cart.findColumn(u"SIRANO"_s)).toInt(), 0);
    });
    const auto orders = [&] {
        return server.call([&](TServerMethods1Client &p) { return p.OncekiSiparisler(carino); });
    };
    // The order count before submitting; the check after it must show exactly ordersAdded more.
    const int ordersBefore = orders().rowCount();

    // Evet picks cargo kind 3, whose one company is chosen automatically, writes the note and
    // confirms. Hayır just declines.
    const auto answerer = answerWindows([evet, note](TONAYSIP *w) {
        if (!evet) {
            w->findChild<QPushButton *>(u"Button2"_s)->click();
            return;
        }
        kind(*w, "boxkargo", 3)->click();
        w->findChild<QPlainTextEdit *>(u"aciklamagir"_s)->setPlainText(note);
        w->findChild<QPushButton *>(u"Button1"_s)->click();
    });
    int reloads = 0;
    // Runs the window modally. The callback is counted to show whether the cart was asked to
    // reload.
    const bool sent = SiparisGonder(nullptr, sepet, bagc, customer, u"uyarı"_s, 12.0, [&] { ++reloads; });
    // Exactly one window was opened and answered, in every row.
    QCOMPARE(answerer->seen, 1);

    QCOMPARE(sent, ordersAdded == 1);
    QCOMPARE(texts(), messages);
    if (!boxes.isEmpty())
        QCOMPARE(boxes[0].kind, int(sent ? mtBilgi : mtHata));
    // Only a sent order asks for a reload.
    QCOMPARE(reloads, sent ? 1 : 0);
    QVERIFY(!bagc.Connected());

    const dataset::Table after = orders();
    QCOMPARE(after.rowCount(), ordersBefore + ordersAdded);
    if (sent) {
        // The new order is read from row 0 of the fetched list.
        const auto field = [&](const QString &name) { return after.value(0, after.findColumn(name)).toString(); };
        QCOMPARE(field(u"VERENINNOTU"_s), QString(note).replace(u"\n"_s, u"\r\n"_s));
        QCOMPARE(field(u"TESLIM"_s), u"Kargo ile"_s);
        // The KARGO column holds the name of cargo kind 3; the company name goes to KARGOADI.
        QCOMPARE(field(u"KARGO"_s), u"Anlaşmalı Kargo"_s);
        QCOMPARE(field(u"KARGOADI"_s), u"TARVEL LOJİSTİK"_s);
        QCOMPARE(after.value(0, after.findColumn(u"VERENIDNO"_s)).toInt(), customer.Sirano());
    }
    // After a sent order only one line remains: the marked line went with the order and the
    // unmarked one stayed.
    QCOMPARE(server.call([&](TServerMethods1Client &p) { return p.SepetVer2(carino); }).rowCount(), cartLinesAfter);
}

void TestOnaySip::nothingMarked_data()
{
    // -1 leaves the data set without any table, so even the SEC field does not exist.
    QTest::addColumn<int>("lines"); // -1: no cart table yet
    QTest::newRow("no cart table") << -1;
    QTest::newRow("empty cart") << 0;
    QTest::newRow("no line marked") << 2;
}

void TestOnaySip::nothingMarked()
{
    QFETCH(int, lines);
    // Built by hand, so the server is never asked and the refusal comes from the client side
    // alone.
    dataset::ClientDataSet sepet;
    if (lines >= 0) {
        sepet.CreateDataSet({{u"SEC"_s, dataset::FieldType::Integer}, {u"SIRANO"_s, dataset::FieldType::Integer}});
        for (int i = 0; i < lines; ++i) {
            sepet.Append();
            sepet.FieldByName(u"SEC"_s).SetValue(0);
            sepet.FieldByName(u"SIRANO"_s).SetValue(i + 1);
        }
    }
    // Rejects any window that opens so the test cannot hang; seen must stay 0 because the
    // submission stops before opening one.
    const auto answerer = answerWindows([](TONAYSIP *w) { w->reject(); });
    int reloads = 0;
    // With no marked line, SiparisGonder returns false after one warning box and does not call the
    // reload callback.
    QVERIFY(!SiparisGonder(nullptr, sepet, bagc, customer, QString(), 0.0, [&] { ++reloads; }));
    QCOMPARE(answerer->seen, 0);
    QCOMPARE(texts(), QStringList{u"Gönderilecek Parça Yok "_s});
    QCOMPARE(boxes[0].kind, int(mtUyari));
    QCOMPARE(reloads, 0);
}

QTEST_MAIN(TestOnaySip)
#include "tst_onaysip.moc"
