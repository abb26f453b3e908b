// The mail window and the password change request against the dealer server on 127.0.0.1: what
// the server received is read back from its database.

#include "dealer/server/db.h"
#include "dealer/server/schema.h"
#include "platform/machine/machineinfo.h"
#include "platform/ui/uihooks.h"
#include "requests/kullanicikayitu.h"
#include "requests/mailformu.h"
#include "shared/utils.h"
#include "support/loopbackdealer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;

// Test class for the mail window (Tmailform) and the password change request window
// (Tkullanicikayit), run against a LoopbackDealer prepared once per run. Each test drives a window
// by its child widgets' object names, checks the message boxes, focus and button states it
// produces, then reads mail_requests in the server's database to see what arrived.
class TestRequests : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    // Every message box raised during a test, in order; init() empties it, and the handler appends
    // each box and answers mrTamam, so no box ever waits for a user.
    QList<uihooks::Message> boxes;
    // Texts passed to the error report handler; the failure test expects it to stay empty because
    // a send failure is reported by message boxes instead.
    QStringList errors;

    // The last request the server stored, as field → text.
    QVariantMap lastRequest()
    {
        // Stays empty when the table has no row, so callers' value() lookups then give invalid
        // variants and their string comparisons fail.
        QVariantMap row;
        {
            // The handle lives in the inner scope so it is destroyed before removeDatabase runs;
            // removing a connection still held by a QSqlDatabase object leaves it in use.
            QSqlDatabase db = dealer::Db::open(server.databasePath(), u"requests"_s);
            QSqlQuery q(u"SELECT * FROM mail_requests ORDER BY id DESC LIMIT 1"_s, db);
            // ORDER BY id DESC LIMIT 1 leaves at most one row, the one with the highest id.
            if (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    row.insert(q.record().fieldName(i), q.value(i));
        }
        QSqlDatabase::removeDatabase(u"requests"_s);
        return row;
    }
    // Lets a test compare the count before and after a click to prove nothing was inserted; -1
    // when the count query yields no row.
    int requestCount()
    {
        int n = 0;
        {
            // A connection name of its own, opened and removed in the same scoped way as in
            // lastRequest().
            QSqlDatabase db = dealer::Db::open(server.databasePath(), u"count"_s);
            QSqlQuery q(u"SELECT count(*) FROM mail_requests"_s, db);
            n = q.next() ? q.value(0).toInt() : -1;
        }
        QSqlDatabase::removeDatabase(u"count"_s);
        return n;
    }
    // The user and customer names here differ from this machine's registration, so a test can tell
    // which of the two a window sends.
    TSonucBilgisi session() const
    {
        TSonucBilgisi s;
        s.SetADI(u"ALİ"_s);
        s.SetCariAdi(u"BAŞKA CARİ"_s); // the customer a representative works for, not this machine's
        s.SetCARINO(2);
        return s;
    }
    // The window is built from *c, so each test declares c before the window; locals are destroyed
    // in reverse order, so the connection outlives the window.
    std::unique_ptr<datasnap::DataSnapConnection> connection() const
    {
        auto c = std::make_unique<datasnap::DataSnapConnection>();
        server.pointAt(*c);
        return c;
    }

private slots:
    void initTestCase()
    {
        // Set first so numbers and texts format the Turkish way the expected strings use.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        server.prepare({100, 3});
        // This machine's id is registered in the server's database before serve() and login() run.
        dealer::registerMachine(server.databasePath(), {BilgisayarIdAl(), u"ali"_s, u"gizli"_s, 5, 1, 0, true, 5});
        QVERIFY(server.serve());
        server.login(BilgisayarIdAl()); // this machine's login, as the program's start does
    }
    void init()
    {
        boxes.clear();
        errors.clear();
        // Reset before every test so one test's boxes and errors never carry into the next.
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            boxes << m;
            return mrTamam;
        });
        uihooks::setPlainMessageHandler([](const QString &) {});
        uihooks::setErrorReportHandler([this](const QString &t) { errors << t; });
        // A no-op, so any pause the code under test asks for returns at once.
        uihooks::setSleepHandler([](int) {});
    }
    void cleanupTestCase() { server.stop(); }

    void commaText_data();
    void commaText();
    void mailValidation_data();
    void mailValidation();
    void mailIsSent();
    void mailFailure();
    void requestFormIsFilled();
    void requestValidation_data();
    void requestValidation();
    void requestIsSent();
};

void TestRequests::commaText_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("sent");
    QTest::newRow("plain lines bare") << u"Merhaba\nÇOK_ACİL"_s << u"Merhaba,ÇOK_ACİL"_s;
    // Worked example: "iki kelime" has a blank and "a,b" a comma, so each is quoted; a quote
    // inside is doubled and the item quoted, so "acil" in quotes becomes three quotes, acil, three
    // quotes.
    QTest::newRow("blank, comma, quote quoted")
        << u"iki kelime\na,b\n\"acil\""_s << u"\"iki kelime\",\"a,b\",\"\"\"acil\"\"\""_s;
    QTest::newRow("tab is a control character") << u"a\tb"_s << u"\"a\tb\""_s;
    // A trailing line break ends the last line rather than starting an empty one, so "tek\n" gives
    // one item.
    QTest::newRow("last line break starts no line") << u"tek\n"_s << u"tek"_s;
    // An empty line between two others still yields an empty item: a,,b.
    QTest::newRow("empty line kept") << u"a\n\nb"_s << u"a,,b"_s;
}

void TestRequests::commaText()
{
    QFETCH(QString, memo);
    QFETCH(QString, sent);
    // memoLines splits the memo into lines and commaText joins them with the quoting shown in the
    // data rows.
    QCOMPARE(Tmailform::commaText(Tmailform::memoLines(memo)), sent);
}

void TestRequests::mailValidation_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("focused");
    // The subject is checked before the body: blanks alone count as empty, and the warning puts
    // focus on the failing box.
    QTest::newRow("subject of blanks") << u"   "_s << u"metin"_s << u"Lütfen Başlık Giriniz !"_s << u"baslik"_s;
    QTest::newRow("body of blank lines") << u"Konu"_s << u"\n  \n"_s << u"Lütfen Konu Giriniz !"_s << u"konu"_s;
}

void TestRequests::mailValidation()
{
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QString, warning);
    QFETCH(QString, focused);
    const int before = requestCount();
    auto c = connection();
    Tmailform w(nullptr, *c, session());
    w.show();
    // The window must be active so QApplication::focusWidget() reports the box the validation
    // focused.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.findChild<QLineEdit *>(u"baslik"_s)->setText(subject);
    w.findChild<QPlainTextEdit *>(u"konu"_s)->setPlainText(body);
    w.findChild<QPushButton *>(u"Button2"_s)->click();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, warning);
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    QVERIFY(!w.isSending());
    // The count taken before the window opened proves the failed validation inserted nothing.
    QCOMPARE(requestCount(), before);
}

void TestRequests::mailIsSent()
{
    auto c = connection();
    Tmailform w(nullptr, *c, session());
    w.show();
    w.findChild<QLineEdit *>(u"baslik"_s)->setText(u"  Fiyat sorusu "_s);
    w.findChild<QPlainTextEdit *>(u"konu"_s)->setPlainText(u"Merhaba\nfren, balata"_s);
    auto *send = w.findChild<QPushButton *>(u"Button2"_s);
    send->click();
    // Sending runs asynchronously: right after the click the window reports sending and the send
    // button is disabled.
    QVERIFY(w.isSending());
    QVERIFY(!send->isEnabled());
    w.findChild<QPushButton *>(u"Button1"_s)->click(); // "Kapat" does nothing while sending
    QVERIFY(w.isVisible());
    // QTRY_VERIFY runs the event loop until the send finishes or its timeout passes.
    QTRY_VERIFY(!w.isSending());
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"Mail Gönderildi !"_s);
    QVERIFY(send->isEnabled());
    QVERIFY(w.isVisible()); // stays open with its texts
    QCOMPARE(w.findChild<QLineEdit *>(u"baslik"_s)->text(), u"  Fiyat sorusu "_s);

    const QVariantMap sent = lastRequest();
    QCOMPARE(sent.value(u"bilgisayarid"_s).toString(), BilgisayarIdAl());
    QCOMPARE(sent.value(u"baslik"_s).toString(), u"  Fiyat sorusu "_s); // as typed
    // Worked example: the lines "Merhaba" and "fren, balata" are joined with a comma, and the
    // second is quoted because it contains one.
    QCOMPARE(sent.value(u"konu"_s).toString(), u"Merhaba,\"fren, balata\""_s);
    // This machine's customer, not the one the session works for.
    QVERIFY(!sent.value(u"firmaadi"_s).toString().isEmpty());
    QVERIFY(sent.value(u"firmaadi"_s).toString() != u"BAŞKA CARİ"_s);
    // No kargoambar is sent with a mail.
    QCOMPARE(sent.value(u"kargoambar"_s).toString(), QString());
    // The user's password goes with the mail (the dealer's server expects it) but is never stored.
    QCOMPARE(sent.value(u"sifre"_s).toString(), u"(var)"_s);

    // Once sending has ended, "Kapat" closes the window.
    w.findChild<QPushButton *>(u"Button1"_s)->click();
    QVERIFY(!w.isVisible());
}

void TestRequests::mailFailure()
{
    QTcpServer probe;
    // Listening on port 0 gets a free port; closing the probe leaves nothing listening there, so
    // the connection attempt fails.
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closed = probe.serverPort();
    probe.close();
    datasnap::DataSnapConnection c;
    testsupport::pointAt(c, closed);
    // The window is never shown: clicking the button is enough to start the send.
    Tmailform w(nullptr, c, session());
    w.findChild<QLineEdit *>(u"baslik"_s)->setText(u"Konu"_s);
    w.findChild<QPlainTextEdit *>(u"konu"_s)->setPlainText(u"metin"_s);
    w.findChild<QPushButton *>(u"Button2"_s)->click();
    QTRY_VERIFY(!w.isSending());
    // The reconnect routine's own box, then the failure.
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.first().text, u"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"_s);
    QCOMPARE(boxes.last().text, u"Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"_s);
    QVERIFY(w.findChild<QPushButton *>(u"Button2"_s)->isEnabled());
    // The failure is reported only by the two boxes, never through the error report handler.
    QVERIFY(errors.isEmpty());
}

void TestRequests::requestFormIsFilled()
{
    auto c = connection();
    // The fields are filled during construction, so no show() is needed before reading them.
    Tkullanicikayit w(nullptr, *c, session());
    QCOMPARE(w.windowTitle(), u"Şifre Değiştirme İsteği"_s);
    QCOMPARE(w.findChild<QLabel *>(u"lblid"_s)->text(), u"Bilgisayar ID: "_s + BilgisayarIdAl());
    QCOMPARE(w.box("kullaniciadi")->text(), u"ALİ"_s);
    QCOMPARE(w.box("firmaadi")->text(), u"BAŞKA CARİ"_s); // from the session record
    QVERIFY(!w.box("adres1")->text().isEmpty());          // from the server, for this machine
    QVERIFY(!w.box("telefon")->text().isEmpty());
    for (const char *empty : {"yetkili", "sifre", "mail", "kargoambar"})
        QVERIFY2(w.box(empty)->text().isEmpty(), empty);
    // The new password is shown as typed, not masked.
    QCOMPARE(w.box("sifre")->echoMode(), QLineEdit::Normal);
    QVERIFY(boxes.isEmpty());
}

void TestRequests::requestValidation_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("warning");
    QTest::newRow("firmaadi") << u"firmaadi"_s << u"Firma Adı boş olamaz !"_s;
    QTest::newRow("adres1") << u"adres1"_s << u"Adres boş olamaz !"_s;
    QTest::newRow("ilce") << u"ilce"_s << u"İlçe Adı boş olamaz !"_s;
    QTest::newRow("sehir") << u"sehir"_s << u"Şehir Adı boş olamaz !"_s;
    QTest::newRow("telefon") << u"telefon"_s << u"Telefon  boş olamaz !"_s;
    QTest::newRow("yetkili") << u"yetkili"_s << u"Yetkili  boş olamaz !"_s;
    QTest::newRow("kullaniciadi") << u"kullaniciadi"_s << u"Kullanıcı  boş olamaz !"_s;
    QTest::newRow("sifre") << u"sifre"_s << u"Şifre  boş olamaz !"_s;
    QTest::newRow("mail") << u"mail"_s << u"Mail  boş olamaz !"_s;
}

// Every required box filled except one (blanks only): its warning, the focus on it, nothing sent.
void TestRequests::requestValidation()
{
    QFETCH(QString, box);
    QFETCH(QString, warning);
    auto c = connection();
    Tkullanicikayit w(nullptr, *c, session());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // All nine required boxes get "x" first so only the row's box fails; an earlier empty box
    // would otherwise give its own warning.
    for (const char *name :
         {"firmaadi", "adres1", "ilce", "sehir", "telefon", "yetkili", "kullaniciadi", "sifre", "mail"})
        w.box(name)->setText(u"x"_s);
    // box() takes a const char*; the names are plain ASCII, so toLatin1 keeps them intact.
    w.box(box.toLatin1().constData())->setText(u"   "_s);
    const int before = requestCount();
    w.findChild<QPushButton *>(u"Button2"_s)->click();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, warning);
    QCOMPARE(QApplication::focusWidget()->objectName(), box);
    // The box's blanks are selected, so the user's next keystroke replaces them.
    QCOMPARE(w.box(box.toLatin1().constData())->selectedText(), u"   "_s);
    QCOMPARE(requestCount(), before);
}

void TestRequests::requestIsSent()
{
    auto c = connection();
    Tkullanicikayit w(nullptr, *c, session());
    w.show();
    // Only the boxes left blank by construction are filled; the rest keep the session's and
    // server's values.
    w.box("yetkili")->setText(u"Mehmet Yılmaz"_s);
    w.box("sifre")->setText(u" yeni şifre "_s);
    w.box("mail")->setText(u"mehmet@example.com"_s);
    w.findChild<QPushButton *>(u"Button2"_s)->click();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"İsteğiniz Gönderildi!"_s);
    QVERIFY(w.isVisible());
    const QVariantMap sent = lastRequest();
    QCOMPARE(sent.value(u"baslik"_s).toString(), u"Şifre Değiştirme İsteği"_s);
    // Unlike the mail, where only "(var)" is stored, this request stores the new password with its
    // blanks.
    QCOMPARE(sent.value(u"sifre"_s).toString(), u" yeni şifre "_s); // as typed
    QCOMPARE(sent.value(u"yetkili"_s).toString(), u"Mehmet Yılmaz"_s);
    // The session's customer name is sent here, whereas the mail window sends this machine's
    // customer.
    QCOMPARE(sent.value(u"firmaadi"_s).toString(), u"BAŞKA CARİ"_s);
    QCOMPARE(sent.value(u"adres1"_s).toString(), w.box("adres1")->text());
    QCOMPARE(sent.value(u"kargoambar"_s).toString(), QString());
}

QTEST_MAIN(TestRequests)
#include "tst_requests.moc"
