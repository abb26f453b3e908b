// The main window frame and the login window, against the dealer server on 127.0.0.1.

#include "app/Unit1.h"
#include "app/girisformu.h"
#include "cart/sepetsayfasi.h"
#include "catalogue/itemtabpage.h"
#include "catalogue/stoklistesi.h"
#include "dealer/server/db.h"
#include "dealer/server/schema.h"
#include "platform/config/appconfig.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridcolumnsmodel.h"
#include "platform/ui/uihooks.h"
#include "platform/widgets/pagecontrol.h"
#include "requests/dosyaindiru.h"
#include "requests/formistekyeniu.h"
#include "sales/seccariu.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "shared/utils.h"
#include "support/fakeserver.h"
#include "support/loopbackdealer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

// Qt Test fixture for the main window and the login dialog: one temporary directory, one dealer
// server and one configuration serve the whole run, while init() resets the recorded dialogs,
// messages and exit codes before each test, so every assertion sees only what that test caused.
class TestApp : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Prepared and served once in initTestCase and stopped in cleanupTestCase; tests that
    // re-register or delete this machine's record through its database path restore the active
    // record with version 5 before returning, because the tests after them expect that record.
    testsupport::LoopbackDealer server;
    // Every message box raised by the code under test, captured by the handler set in init in
    // place of a modal dialog.
    QList<uihooks::Message> boxes;
    // Plain-text messages, kept apart from boxes because they carry no kind or buttons.
    QStringList plain;
    // Exit codes requested through the exit hook; the process keeps running, so a test can check
    // that the program asked to end with code 0.
    QList<int> exits;

    // Writes tarvel.ini so that every address the client reads (server, public-IP service,
    // download server, web site) points at the loopback dealer, then points TARVEL_CONFIG at the
    // file and reloads the configuration. The default empty dealerPublicIp leaves BayiDisIp blank,
    // so the LAN switch tested in dealersOwnAddressUsesTheLan does not apply.
    void writeConfig(const QString &dealerPublicIp = QString())
    {
        QFile ini(dir.filePath(u"tarvel.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        const QString base = u"http://127.0.0.1:%1"_s.arg(server.port());
        // The single-argument arg fills %1 with the port; the four-argument arg then fills %2 to
        // %5 in order: public IP, base URL (used three times as %3), data folder and documents
        // folder.
        ini.write(u"[ayarlar]\nSunucuAdresi=127.0.0.1\nPort=%1\nBayiDisIp=%2\nBayiLanAdresi=127.0.0.1\n"
                  "DisIpServisi=%3/ip\nIndirmeSunucusu=%3\nWebSitesi=%3/\nVeriKlasoru=%4\nBelgelerKlasoru=%5\n"_s
                      .arg(server.port())
                      .arg(dealerPublicIp, base, dir.filePath(u"data"_s), dir.filePath(u"docs"_s))
                      .toUtf8());
        ini.close();
        // The variable is set before reload, so the reload reads this file rather than any other
        // configuration.
        qputenv("TARVEL_CONFIG", dir.filePath(u"tarvel.ini"_s).toUtf8());
        appconfig::reload();
    }

    // Types name and password into the login window and presses Enter in the password box.
    void typeLogin(Tgirisform &login, const QString &name, const QString &password)
    {
        auto *adi = login.findChild<QLineEdit *>(u"adi"_s);
        auto *sifre = login.findChild<QLineEdit *>(u"sifre"_s);
        // Both boxes are cleared first because a remembered login may prefill them, and keyClicks
        // only appends.
        adi->clear();
        sifre->clear();
        QTest::keyClicks(adi, name);
        QTest::keyClicks(sifre, password);
        QTest::keyClick(sifre, Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        // The Turkish locale makes numbers use "." for thousands and "," for decimals, which the
        // expected texts in updateWindow and customerDetailPanel rely on, for example "0,50" and
        // "379.754,00".
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        server.prepare({200, 3});
        // Registers this computer for user ali with password gizli. Later tests vary the boolean
        // as the account's active flag and the last number as the announced version (7 opens the
        // update); loginSucceeds expects customer number 4 from this record.
        dealer::registerMachine(server.databasePath(), {BilgisayarIdAl(), u"ali"_s, u"gizli"_s, 5, 4, 0, true, 5});
        // writeConfig writes server.port() into the file, so it runs only after the server is
        // serving.
        QVERIFY(server.serve());
        writeConfig();
    }
    void init()
    {
        server.login(BilgisayarIdAl()); // this machine's login, as the program's start does
        boxes.clear();
        plain.clear();
        exits.clear();
        // Yes/no boxes are answered "Hayır" and all others "Tamam", so a close question is
        // declined unless a test installs its own handler, as exitQuestion does.
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            boxes << m;
            return m.buttons == int(mbEvetHayirSet) ? mrHayir : mrTamam;
        });
        uihooks::setPlainMessageHandler([this](const QString &t) { plain << t; });
        // Recording the code instead of exiting lets a test that triggers an exit go on to check
        // the state afterwards.
        uihooks::setExitHandler([this](int code) { exits << code; });
        // Reports success without starting anything, so no external program or document viewer
        // opens during the run.
        uihooks::setShellOpenHandler([](const QString &, const QString &) { return true; });
        // Removes the login settings so that a name or password remembered by one test never
        // prefills the next one.
        QFile::remove(Tgirisform::settingsFile());
    }
    void cleanupTestCase() { server.stop(); }

    void frameHasPagesAndMenus();
    void fitsASmallScreen_data();
    void fitsASmallScreen();
    void linkRule_data();
    void linkRule();
    void userTypeSetUp_data();
    void userTypeSetUp();
    void headerLabels();
    void exitQuestion();
    void loginSucceeds();
    void loginRefusals_data();
    void loginRefusals();
    void emptyBoxesWarn();
    void lowerCaseServerRecordNeverMatches();
    void dealersOwnAddressUsesTheLan();
    void rememberedLogin();
    void unknownMachineGetsTheRequestForm();
    void otherVersionOpensTheUpdateFirst();
    void updateWindow();
    void customerSelection();
    void customerDetailPanel();
    void customerReport();
    void shortReportLeavesNoFile();
};

// Builds the main window without showing it and checks its fixed layout: the page order and
// captions, the shared data sets and the menu contents.
void TestApp::frameHasPagesAndMenus()
{
    TForm1 w;
    QCOMPARE(w.windowTitle(), u"Tarvel Otomotiv B2B Programı"_s);
    // A display name, once set, is appended by the platform to every window's title.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    auto *pages = w.findChild<QTabWidget *>(u"sPageControl1"_s);
    QVERIFY(pages);
    const QStringList names{u"sstoklistesi"_s,    u"ssepet"_s,        u"sonceki"_s,
                            u"sccariekstre"_s,    u"syeniler"_s,      u"skampanyali"_s,
                            u"sTabSheetduyuru"_s, u"sTabbakiyeler"_s, u"ss"_s};
    const QStringList captions{u"Stok Listesi"_s, u"Sepet"_s,        u"Önceki Siparişler"_s,
                               u"Cari Ekstre"_s,  u"Yeni Stoklar"_s, u"Kampanyalı Stoklar"_s,
                               u"Duyurular"_s,    u"Bakiyeler"_s,    u"Sanal Pos"_s};
    // Nine pages, and only the last (index 8, "Sanal Pos") is hidden.
    QCOMPARE(pages->count(), 9);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(pages->widget(i)->objectName(), names[i]);
        QCOMPARE(pages->tabText(i), captions[i]);
        QCOMPARE(pages->isTabVisible(i), i != 8); // the virtual POS tab stays hidden
    }
    QCOMPARE(pages->currentIndex(), 0);
    // Each page's activity indicator exists but starts hidden in a fresh window.
    for (const char *name :
         {"gifstokara", "gifyeniler", "gifkampanyali", "gifduyuru", "gifoncekiler", "gifsepet", "gifekstre"}) {
        QWidget *indicator = w.findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(indicator && !indicator->isVisibleTo(&w), name);
    }
    for (const char *name : {"stok", "sepet"}) // the data sets the pages share
        QVERIFY2(w.session().findChild<QObject *>(QString::fromLatin1(name)), name);

    // Turns a menu into one comparable list, with each separator written as "-", so the order of
    // items and separators is checked in a single comparison.
    const auto captionsOf = [&](const char *menu) {
        QStringList texts;
        for (QAction *a : w.findChild<QMenu *>(QString::fromLatin1(menu))->actions())
            texts << (a->isSeparator() ? u"-"_s : a->text());
        return texts;
    };
    QCOMPARE(captionsOf("popstok"),
             (QStringList{u"Sepete Ekle"_s, u"-"_s, u"Sipariş Bakiyeleriniz"_s, u"-"_s, u"Siparişleri Göster"_s}));
    QCOMPARE(captionsOf("PopupMenu1"),
             (QStringList{u"Satır Değiştir"_s, u"-"_s, u"Satır Sil"_s, u"-"_s, u"Hepsini Sil"_s}));
    // The web-site item carries the site's host.
    QCOMPARE(captionsOf("Genelmenu"),
             (QStringList{u"Mail Gönder"_s, u"-"_s, u"Şifre Değiştirme İsteği"_s, u"-"_s, u"Sanal Pos ile Ödeme"_s,
                          u"-"_s, u"127.0.0.1"_s, u"-"_s, u"Çıkış"_s, u"-"_s, u"Raporlar"_s}));
    // R1 starts hidden; userTypeSetUp shows that only representative types (1 and 2) make it
    // visible.
    QVERIFY(!w.findChild<QAction *>(u"R1"_s)->isVisible());
}

// On a small screen the window still fits with every control in reach: the header's labels and
// banner give up width, and the tabs wrap onto a second row instead of scrolling.
void TestApp::fitsASmallScreen_data()
{
    // At 1024 px the nine tab captions need two rows; at 1400 px one row holds them all.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rows");
    QTest::newRow("1024 × 768") << 1024 << 2;
    QTest::newRow("1400 × 900") << 1400 << 1;
}

void TestApp::fitsASmallScreen()
{
    QFETCH(int, width);
    QFETCH(int, rows);
    TForm1 w;
    // The minimum size hint is no wider than 1024, so the resize below is not enlarged by the
    // layout; the next check confirms the window really took the requested width.
    QVERIFY(w.minimumSizeHint().width() <= 1024);
    w.resize(width, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.width(), width);
    // Maps a rectangle given in the widget's own coordinates into window coordinates and checks
    // that the window contains all of it.
    const auto inWindow = [&](const QWidget *widget, QRect r) {
        return w.rect().contains(QRect(widget->mapTo(&w, r.topLeft()), r.size()));
    };
    auto *menuButton = w.findChild<QToolButton *>(u"Button3"_s);
    QVERIFY(inWindow(menuButton, menuButton->rect()));
    auto *pages = w.findChild<widgets::PageControl *>(u"sPageControl1"_s);
    widgets::WrappingTabBar *bar = pages->wrappingTabBar();
    // QTRY is used because the tabs wrap only after the layout has processed the show and resize
    // events.
    QTRY_COMPARE(bar->rowCount(), rows);
    // Each row is 45 px high, so two rows give a 90 px bar.
    QCOMPARE(bar->height(), rows * 45);
    for (int i = 0; i < pages->count(); ++i) {
        const QRect tab = bar->wrappedTabRect(i);
        // A hidden tab has an empty wrapped rectangle; every visible tab has a non-empty one that
        // must lie inside the window.
        QCOMPARE(tab.isEmpty(), !pages->isTabVisible(i));
        if (!tab.isEmpty())
            QVERIFY2(inWindow(bar, tab), qPrintable(pages->tabText(i)));
    }
    // A click on a tab of the second row shows its page.
    const int last = pages->count() - 2; // "Bakiyeler"; the virtual POS tab is hidden
    // With nine tabs, last is 7; clicking the centre of its wrapped rectangle must select it even
    // though it sits on the second row at 1024 px.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->wrappedTabRect(last).center());
    QCOMPARE(pages->currentIndex(), last);
}

// Links of announcements and advertisements: the two markers are compared exactly; any other
// text is a stock search as it stands.
void TestApp::linkRule_data()
{
    // Rows: only the exact markers, including the dotted capital İ, switch pages. A plain I, lower
    // case or a leading blank makes the link an ordinary search. Two letters raise the
    // three-letter warning. Blank or empty text leaves the start page alone.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("page");   // the current page afterwards
    QTest::addColumn<QString>("search"); // the search box afterwards
    QTest::addColumn<QString>("message");
    QTest::newRow("campaign marker") << u"#KAMPANYA#"_s << u"skampanyali"_s << QString() << QString();
    QTest::newRow("new items marker") << u"#YENİ#"_s << u"syeniler"_s << QString() << QString();
    QTest::newRow("marker with a plain I") << u"#YENI#"_s << u"sstoklistesi"_s << u"#YENI#"_s << QString();
    QTest::newRow("marker in lower case") << u"#yeni#"_s << u"sstoklistesi"_s << u"#yeni#"_s << QString();
    QTest::newRow("marker after a blank") << u" #KAMPANYA#"_s << u"sstoklistesi"_s << u" #KAMPANYA#"_s << QString();
    QTest::newRow("two letters") << u"AB"_s << u"sstoklistesi"_s << u"AB"_s << u"Lütfen en az 3 harf giriniz !"_s;
    QTest::newRow("blank") << u"   "_s << u"sccariekstre"_s << QString() << QString();
    QTest::newRow("empty") << QString() << u"sccariekstre"_s << QString() << QString();
}

void TestApp::linkRule()
{
    QFETCH(QString, link);
    QFETCH(QString, page);
    QFETCH(QString, search);
    QFETCH(QString, message);
    TForm1 w;
    // The connection is pointed at the dealer server so that a search started by the link can
    // complete.
    server.pointAt(w.session().bagc);
    auto *pages = w.findChild<QTabWidget *>(u"sPageControl1"_s);
    // The test starts on the statement page so that "no page change" can be told apart from a
    // switch to the stock list.
    pages->setCurrentWidget(w.page(u"sccariekstre"));
    w.AramaYonlendir(link);
    QCOMPARE(pages->currentWidget()->objectName(), page);
    QCOMPARE(w.findChild<QLineEdit *>(u"araedit"_s)->text(), search);
    // Right after the call a search runs only when the search box holds text and no warning was
    // shown; the two-letter row fills the box but starts nothing.
    QCOMPARE(w.stockList()->isSearching(), !search.isEmpty() && message.isEmpty());
    QCOMPARE(boxes.isEmpty() ? QString() : boxes.first().text, message);
    // Waits for any search to finish before the window is destroyed.
    QTRY_VERIFY(!w.stockList()->isSearching());
}

void TestApp::userTypeSetUp_data()
{
    // Types 1 and 2 are representatives, types 3 and 0 are customers with campaigns, and type 4 is
    // a customer without the campaign tab.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("representative");
    QTest::addColumn<bool>("campaignTab");
    QTest::newRow("1 representative") << 1 << true << true;
    QTest::newRow("2 representative") << 2 << true << true;
    QTest::newRow("3 customer") << 3 << false << true;
    QTest::newRow("4 customer without campaigns") << 4 << false << false;
    QTest::newRow("0 customer") << 0 << false << true;
}

void TestApp::userTypeSetUp()
{
    QFETCH(int, type);
    QFETCH(bool, representative);
    QFETCH(bool, campaignTab);
    TForm1 w;
    // The type is set on the session first; applyUserType then reads it and adjusts buttons, tabs
    // and grid columns.
    w.session().sbilgi.SetMusteriTipi(type);
    w.applyUserType();
    QCOMPARE(w.findChild<QPushButton *>(u"musteritus"_s)->isVisibleTo(&w), representative);
    QCOMPARE(w.findChild<QAction *>(u"R1"_s)->isVisible(), representative);
    auto *pages = w.findChild<QTabWidget *>(u"sPageControl1"_s);
    QCOMPARE(pages->isTabVisible(pages->indexOf(w.findChild<QWidget *>(u"skampanyali"_s))), campaignTab);
    // The grids follow: representative quantities, the campaign columns, the cart's status.
    grid::Grid *stock = w.stockList()->grid();
    grid::Grid *cart = w.cart()->grid();
    // The remaining-quantity and order columns are both shown and offered for choice in the stock,
    // new-items and campaign grids only for representatives.
    for (grid::Grid *g : {stock, w.newItems()->grid(), w.campaign()->grid()}) {
        for (const auto &column : {u"KALAN"_s, u"ALINANSIPARIS"_s, u"VERILENSIPARIS"_s}) {
            QCOMPARE(g->isColumnVisible(column), representative);
            QCOMPARE(g->isColumnOffered(column), representative);
        }
    }
    QCOMPARE(cart->isColumnVisible(u"KALAN"_s), representative);
    for (grid::Grid *g : {stock, w.newItems()->grid()}) {
        // K is shown wherever the campaign tab exists; KAMPFIYAT is offered in both grids but
        // shown only in the new-items grid, never in the stock grid.
        for (const auto &column : {u"K"_s, u"KAMPFIYAT"_s}) {
            QCOMPARE(g->isColumnOffered(column), campaignTab);
            QCOMPARE(g->isColumnVisible(column), column == u"K"_s ? campaignTab : campaignTab && g != stock);
        }
    }
    // The cart's status column is hidden and not offered only for type 3; types 0, 1, 2 and 4 keep
    // it.
    QCOMPARE(cart->isColumnVisible(u"DURUM"_s), type != 3);
    QCOMPARE(cart->isColumnOffered(u"DURUM"_s), type != 3);
}

void TestApp::headerLabels()
{
    TForm1 w;
    server.pointAt(w.session().bagc);
    w.session().sbilgi.SetADI(u"ALİ"_s);
    w.session().sbilgi.SetCariAdi(u"ÇELİK OTO"_s);
    w.session().sbilgi.SetSaticiAdi(u"Veli"_s);
    w.session().sbilgi.SetSaticiMail(u"v@x"_s);
    bool finished = false;
    // The startup batch runs asynchronously; the callback marks its end so the labels are read
    // only after the batch has filled them.
    w.startupFinished = [&] { finished = true; };
    w.startStartupBatch();
    QTRY_VERIFY(finished);
    QCOMPARE(w.findChild<QLabel *>(u"kullanicilbl"_s)->text(), u"ALİ"_s);
    QCOMPARE(w.findChild<QLabel *>(u"cariadilbl"_s)->text(), u"ÇELİK OTO"_s);
    // Empty parts stay empty; the pieces are joined as they stand.
    QCOMPARE(w.findChild<QLabel *>(u"saticilbl"_s)->text(), u"Veli Telefonu:  email: v@x"_s);
}

void TestApp::exitQuestion()
{
    TForm1 w;
    w.show();
    w.close(); // the handler answers "Hayır"
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Programdan Çıkmak İstiyor musunuz ?"_s);
    // The question comes as a question box whose default button is "Evet".
    QCOMPARE(boxes[0].kind, int(mtSoru));
    QCOMPARE(boxes[0].defaultButton, int(mbEvet));
    QVERIFY(exits.isEmpty());
    // A declined question keeps the window open and requests no exit.
    QVERIFY(w.isVisible());
    // With every box answered "Evet", the second close asks the exit hook for code 0.
    uihooks::setMessageHandler([](const uihooks::Message &) { return mrEvet; });
    w.close();
    QCOMPARE(exits, QList<int>{0});
}

void TestApp::loginSucceeds()
{
    ClientSession session;
    TSonucBilgisi &bilgi = session.sbilgi;
    datasnap::DataSnapConnection &bagc = session.bagc;
    Tgirisform login(session);
    // Remember-me is switched off so that the written settings show the not-remembered case.
    login.findChild<QCheckBox *>(u"benihatirla"_s)->setChecked(false);
    typeLogin(login, u"ali"_s, u"gizli"_s); // typed in lower case, shown in upper case
    QCOMPARE(login.findChild<QLineEdit *>(u"adi"_s)->text(), u"ALI"_s);
    // QTRY is used because the dialog accepts only after the server has answered the login
    // asynchronously.
    QTRY_COMPARE(login.result(), int(QDialog::Accepted));
    QCOMPARE(bilgi.CARINO(), 4);
    QCOMPARE(bilgi.Disip(), u"127.0.0.1"_s);
    QCOMPARE(bilgi.BILGISAYARID(), BilgisayarIdAl());
    QCOMPARE(session.sunucuAdresi, u"127.0.0.1"_s);
    // The connection's port is taken from the Port entry that writeConfig wrote.
    QCOMPARE(bagc.param(datasnap::DataSnapConnection::Port), QString::number(server.port()));
    // The settings file: UTF-8 keys as they stand, the password written even when not remembered.
    QFile ini(Tgirisform::settingsFile());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    // Not remembered: the password is not kept on disk, and the file is the user's alone.
    QVERIFY2(text.contains(u"[kullanici]"_s) && text.contains(u"isim=ALI"_s) && text.contains(u"sifre=\n"_s) &&
                 text.contains(u"hatırla=0"_s),
             qPrintable(text));
    // No read permission for group or others may remain on the settings file.
    QCOMPARE(ini.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

void TestApp::loginRefusals_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("active");
    // The wrong-password row writes no settings; the inactive-account row does, because its name
    // and password match even though the account is refused.
    QTest::addColumn<bool>("saved"); // the settings are written once name and password match
    QTest::newRow("wrong password") << u"yanlis"_s << true << false;
    QTest::newRow("inactive account") << u"gizli"_s << false << true;
}

void TestApp::loginRefusals()
{
    QFETCH(QString, password);
    QFETCH(bool, active);
    QFETCH(bool, saved);
    // Re-registers the machine with this row's active flag before the login is tried.
    dealer::registerMachine(server.databasePath(), {BilgisayarIdAl(), u"ali"_s, u"gizli"_s, 5, 4, 0, active, 5});
    ClientSession session;
    Tgirisform login(session);
    typeLogin(login, u"ali"_s, password);
    // Both refusals show the same warning, so the message does not reveal whether the password or
    // the account caused them.
    QTRY_COMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !"_s);
    QCOMPARE(boxes[0].kind, int(mtUyari));
    // The login button is re-enabled and gets its caption back once the attempt ends, so the user
    // can try again.
    QTRY_VERIFY(login.findChild<QPushButton *>(u"Button1"_s)->isEnabled());
    QCOMPARE(login.findChild<QPushButton *>(u"Button1"_s)->text(), u"Giriş!"_s);
    QVERIFY(login.result() != QDialog::Accepted);
    QCOMPARE(QFile::exists(Tgirisform::settingsFile()), saved);
    // Restores the active record for the tests that follow.
    dealer::registerMachine(server.databasePath(), {BilgisayarIdAl(), u"ali"_s, u"gizli"_s, 5, 4, 0, true, 5});
}

void TestApp::lowerCaseServerRecordNeverMatches()
{
    {
        // The named connection lives in an inner scope so that its handle is destroyed before
        // removeDatabase; removing a connection that is still in use makes Qt warn and leaves it
        // open.
        QSqlDatabase sql = dealer::Db::open(server.databasePath(), u"lower"_s);
        QVERIFY(sql.isOpen());
        QSqlQuery q(sql);
        // Stores the password in lower case; the client sends what was typed in upper case, so the
        // comparison never succeeds.
        QVERIFY(q.exec(u"UPDATE machines SET sifre = 'gizli' WHERE bilgisayarid = '%1'"_s.arg(BilgisayarIdAl())));
    }
    QSqlDatabase::removeDatabase(u"lower"_s);
    ClientSession session;
    Tgirisform login(session);
    typeLogin(login, u"ali"_s, u"gizli"_s); // typed "gizli" becomes "GIZLI"
    QTRY_COMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !"_s);
    // Restores the record the other tests expect.
    dealer::registerMachine(server.databasePath(), {BilgisayarIdAl(), u"ali"_s, u"gizli"_s, 5, 4, 0, true, 5});
}

void TestApp::dealersOwnAddressUsesTheLan()
{
    // Seen from the dealer's own network the public address is the dealer's: the server is then
    // reached at its LAN address and the web forms there.
    QFile ini(dir.filePath(u"tarvel.ini"_s));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The configured server name cannot resolve, and BayiDisIp equals the address the IP service
    // reports, so the login has to switch to BayiLanAdresi to succeed; this file sets no
    // WebSitesi.
    ini.write(u"[ayarlar]\nSunucuAdresi=sunucu.invalid\nPort=%1\nBayiDisIp=127.0.0.1\nBayiLanAdresi=127.0.0.1\n"
              "DisIpServisi=http://127.0.0.1:%1/ip\nVeriKlasoru=%2\nBelgelerKlasoru=%3\n"_s.arg(server.port())
                  .arg(dir.filePath(u"data"_s), dir.filePath(u"docs"_s))
                  .toUtf8());
    ini.close();
    // TARVEL_CONFIG already names this file since writeConfig, so a reload is all that is needed.
    appconfig::reload();
    ClientSession session;
    Tgirisform login(session);
    // Before the login the session still holds the configured address.
    QCOMPARE(session.sunucuAdresi, u"sunucu.invalid"_s);
    typeLogin(login, u"ali"_s, u"gizli"_s);
    QTRY_COMPARE(login.result(), int(QDialog::Accepted));
    QCOMPARE(session.sunucuAdresi, u"127.0.0.1"_s);
    QCOMPARE(session.webAdresi, u"http://127.0.0.1/"_s);
    // Writes the normal configuration again for the tests that follow.
    writeConfig();
}

void TestApp::emptyBoxesWarn()
{
    ClientSession session;
    Tgirisform login(session);
    auto *adi = login.findChild<QLineEdit *>(u"adi"_s);
    // Enter in the empty name box gives a plain message rather than a box and starts no login.
    QTest::keyClick(adi, Qt::Key_Return);
    QCOMPARE(plain, QStringList{u"Lütfen kullanıcı adını giriniz !"_s});
    QTest::keyClicks(adi, u"x"_s);
    QTest::keyClick(adi, Qt::Key_Return);
    // With a name but no password, Enter in the password box asks for the password instead.
    QTest::keyClick(login.findChild<QLineEdit *>(u"sifre"_s), Qt::Key_Return);
    QCOMPARE(plain.last(), u"Lütfen kullanıcı şifresini giriniz !"_s);
    QVERIFY(login.findChild<QPushButton *>(u"Button1"_s)->isEnabled()); // nothing started
}

void TestApp::rememberedLogin()
{
    QFile ini(Tgirisform::settingsFile());
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // With hatırla=0 nothing is prefilled, not even the stored name.
    ini.write(u"[kullanici]\nisim=ALI\nsifre=GIZLI\nhatırla=0\n"_s.toUtf8());
    ini.close();
    ClientSession session;
    {
        Tgirisform login(session);
        QVERIFY(!login.findChild<QCheckBox *>(u"benihatirla"_s)->isChecked());
        QVERIFY(login.findChild<QLineEdit *>(u"adi"_s)->text().isEmpty());
    }
    // Opening with WriteOnly truncates the file, so the second content replaces the first
    // completely.
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(u"[kullanici]\nisim=ALI\nsifre=GIZLI\nhatırla=1\n"_s.toUtf8());
    ini.close();
    Tgirisform login(session);
    QCOMPARE(login.findChild<QLineEdit *>(u"adi"_s)->text(), u"ALI"_s);
    QCOMPARE(login.findChild<QLineEdit *>(u"sifre"_s)->text(), u"GIZLI"_s);
}

void TestApp::unknownMachineGetsTheRequestForm()
{
    // Registers another machine identifier, so the user still exists on the server while this
    // machine's own record is removed below.
    dealer::registerMachine(server.databasePath(), {u"BASKA"_s, u"ali"_s, u"gizli"_s, 5, 4, 0, true, 5});
    QSqlDatabase::database(); // keep the default connection untouched
    ClientSession session;
    // This machine's identifier is unknown once it is renamed on the server.
    {
        QSqlDatabase sql = dealer::Db::open(server.databasePath(), u"rename"_s);
        QVERIFY(sql.isOpen());
        QSqlQuery q(sql);
        // Deletes this machine's record, so its identifier becomes unknown to the server.
        QVERIFY(q.exec(u"DELETE FROM machines WHERE bilgisayarid = '%1'"_s.arg(BilgisayarIdAl())));
    }
    QSqlDatabase::removeDatabase(u"rename"_s);
    Tgirisform login(session);
    QString address;
    // Captures the address that the request form would open.
    login.IstekFormuAc = [&](const QString &a) { address = a; };
    typeLogin(login, u"ali"_s, u"gizli"_s);
    // After opening the form the program asks to end with code 0.
    QTRY_COMPARE(exits, QList<int>{0});
    // With no record found, the customer number in the form address is 0 and the id is this
    // machine's identifier.
    QCOMPARE(address, u"http://127.0.0.1/formmailgonder.aspx?carino=0&kullanici= &id="_s + BilgisayarIdAl());
    dealer::registerMachine(server.databasePath(), {BilgisayarIdAl(), u"ali"_s, u"gizli"_s, 5, 4, 0, true, 5});
}

void TestApp::otherVersionOpensTheUpdateFirst()
{
    // Announces version 7, which opens the update before the login goes on.
    dealer::registerMachine(server.databasePath(), {BilgisayarIdAl(), u"ali"_s, u"gizli"_s, 5, 4, 0, true, 7});
    ClientSession session;
    Tgirisform login(session);
    int updateVersion = 0;
    // Records which version the update was opened for instead of showing the update window.
    login.GuncellemeAc = [&](int v) { updateVersion = v; };
    typeLogin(login, u"ali"_s, u"yanlis"_s); // the update comes before the password check
    QTRY_COMPARE(updateVersion, 7);
    // The wrong password is still refused with one warning after the update has been opened.
    QTRY_COMPARE(boxes.size(), 1);
    dealer::registerMachine(server.databasePath(), {BilgisayarIdAl(), u"ali"_s, u"gizli"_s, 5, 4, 0, true, 5});
}

void TestApp::updateWindow()
{
    // Opens the update window for version 7.
    Tdosyaindir window(nullptr, 7);
    QVERIFY(window.findChild<QLabel *>(u"mesaj"_s)->text().endsWith(u"Version: 7-5"_s));
    // A total size of 0 gives an empty progress text instead of a division by zero.
    QCOMPARE(Tdosyaindir::progressText(512 * 1024, 0), QString());
    // 512 KiB of 2 MiB is 25 %, and in megabytes 0,50 of 2,00, written with Turkish decimal
    // commas.
    QCOMPARE(Tdosyaindir::progressText(512 * 1024, 2 * 1024 * 1024), u"Bilgi: %25,00  İndirilen: 0,50/2,00 Mb"_s);

    QString started;
    uihooks::setShellOpenHandler([&](const QString &target, const QString &params) {
        started = target + u' ' + params;
        return true;
    });
    window.show(); // downloads the stand-in setup from the dealer server, starts it, ends
    QTRY_COMPARE(exits, QList<int>{0});
    // The downloaded setup is started with the silent switch.
    QCOMPARE(started, Tdosyaindir::targetPath() + u" /silent"_s);
    // The downloaded file is checked to hold more than ten bytes, not only to exist.
    QVERIFY(QFileInfo(Tdosyaindir::targetPath()).size() > 10);
    window.hide();
    // Showing the window again after it was hidden must not start a second download or a second
    // exit.
    window.show(); // a second activation starts no second download
    QTest::qWait(50);
    QCOMPARE(exits.size(), 1);
}

void TestApp::customerSelection()
{
    // bagc is the window's connection; probe is a separate connection, opened only to fetch the
    // representative's information.
    datasnap::DataSnapConnection bagc;
    server.pointAt(bagc);
    datasnap::DataSnapConnection probe;
    server.pointAt(probe);
    probe.Open();
    // The dereferenced result is copied into rep, so the window can change rep without touching
    // the probe's result.
    TSonucBilgisi rep = *TServerMethods1Client(&probe).BuyukGetir(u"DEMO-SATICI"_s);

    Tseccari window;
    window.bag = &bagc;
    window.bilgim = &rep;
    // The cart count and the button captions are filled before any search, straight from the
    // server.
    window.SepetSayisiYaz();
    window.TusSonuclari();
    const auto caption = [&](const char *name) {
        return window.findChild<QPushButton *>(QString::fromLatin1(name))->text();
    };
    QCOMPARE(caption("sepettus"), QString()); // no cart: empty, not "0"
    for (const char *name :
         {"alinditus", "onaylanditus", "goruldutus", "parcalihazirlandi", "hazirlanditus", "sevktus"})
        QVERIFY2(!caption(name).isEmpty(), name);
    // The detail panel stays hidden until a customer row is current.
    QVERIFY(!window.findChild<QGroupBox *>(u"groupBox"_s)->isVisibleTo(&window));

    // Enter in the empty search box lists every customer of this representative.
    QTest::keyClick(window.findChild<QLineEdit *>(u"NEdit1"_s), Qt::Key_Return);
    QVERIFY(window.CARILER->RecordCount() > 0);
    QVERIFY(window.findChild<QGroupBox *>(u"groupBox"_s)->isVisibleTo(&window));
    const QString firstName = window.findChild<QLabel *>(u"cariadi"_s)->text();
    QVERIFY(!firstName.isEmpty());

    window.findChild<QPushButton *>(u"Button1"_s)->click(); // "Seç"
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // Choosing fills the customer number and name into rep and leaves the rest of the session as
    // it was.
    QVERIFY(rep.CARINO() > 0);
    QCOMPARE(rep.CariAdi(), firstName);
    QCOMPARE(rep.ADI(), u"SATICI"_s); // nothing else of the session changes

    window.findChild<QPushButton *>(u"Button2"_s)->click(); // "Vazgeç" ends the program
    QCOMPARE(exits, QList<int>{0});
}

// The detail panel: values start 88 px into the panel and take the rest of its width; a large
// balance stays on one line, whole.
void TestApp::customerDetailPanel()
{
    Tseccari window;
    using dataset::FieldType;
    // The customer data set is built locally, so the panel is tested without any server.
    window.CARILER->CreateDataSet({{u"CARINO"_s, FieldType::Integer},
                                   {u"CARIKOD"_s, FieldType::String},
                                   {u"CARIADI"_s, FieldType::String},
                                   {u"VERGIDAIRESI"_s, FieldType::String},
                                   {u"VERGINO"_s, FieldType::String},
                                   {u"TLBAKIYE"_s, FieldType::Float},
                                   {u"DURUM"_s, FieldType::String}});
    window.CARILER->Append();
    window.CARILER->FieldByName(u"CARINO"_s).SetValue(7);
    window.CARILER->FieldByName(u"CARIADI"_s).SetValue(u"DEMİR OTO SERVİS"_s);
    window.CARILER->FieldByName(u"VERGIDAIRESI"_s).SetValue(u"KAVAKLIDERE"_s);
    window.CARILER->FieldByName(u"VERGINO"_s).SetValue(u"2810455123"_s);
    window.CARILER->FieldByName(u"TLBAKIYE"_s).SetValue(379754.0);
    window.CARILER->FieldByName(u"DURUM"_s).SetValue(u"Borçlu"_s);
    // The second Append leaves the new empty record current while the first customer holds the
    // data.
    window.CARILER->Append(); // a second customer, focused while the first one was filled in
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(1200, 800); // showing placed it by the (small) offscreen screen
    auto *customers = window.findChild<grid::Grid *>(u"cxGrid1"_s);
    // Moving to row 1 and then back to row 0 is a real change of the current row, which fills the
    // panel with the first customer.
    customers->focusRow(1);
    customers->focusRow(0);
    auto *panel = window.findChild<QGroupBox *>(u"groupBox"_s);
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(customers->columnsModel().headerData(0, Qt::Horizontal).toString(), u"CARINO"_s);

    for (const char *name : {"carikod", "cariadi", "vergi", "bakiye"}) {
        auto *value = panel->findChild<QLabel *>(QString::fromLatin1(name));
        // Every value label starts 88 px from the panel's left edge.
        QCOMPARE(value->mapTo(panel, QPoint()).x(), 88);
    }
    auto *name = panel->findChild<QLabel *>(u"cariadi"_s);
    QCOMPARE(name->height(), name->fontMetrics().height()); // one line: the name fits
    auto *vergi = panel->findChild<QLabel *>(u"vergi"_s);
    // The tax office and the tax number are joined with "/".
    QCOMPARE(vergi->text(), u"KAVAKLIDERE/2810455123"_s);
    QCOMPARE(vergi->height(), vergi->fontMetrics().height());
    auto *balance = panel->findChild<QLabel *>(u"bakiye"_s);
    // 379754.0 is shown with Turkish grouping and two decimals, followed by the status.
    QCOMPARE(balance->text(), u"379.754,00 Borçlu"_s);
    QVERIFY(balance->width() >= 100);
    QVERIFY(balance->width() >= balance->fontMetrics().horizontalAdvance(balance->text()));
    QVERIFY(balance->height() >= balance->fontMetrics().height());

    // Eight list buttons of 155 px where there is room; on a 1024 px screen (window 924 px) all
    // of them, the panel and "Vazgeç" stay inside the window.
    window.resize(1300, 800);
    // QTRY is used because the buttons take their new width only after the relayout.
    QTRY_COMPARE(window.findChild<QPushButton *>(u"sevktus"_s)->width(), 155);
    // 924 × 668 is the window size the comment above gives for a 1024 px screen.
    window.resize(924, 668);
    QTRY_COMPARE(window.width(), 924);
    for (const char *name : {"sevktus", "Button2"}) {
        auto *button = window.findChild<QPushButton *>(QString::fromLatin1(name));
        QVERIFY2(window.rect().contains(QRect(button->mapTo(&window, QPoint()), button->size())), name);
    }
    QVERIFY(window.rect().contains(QRect(panel->mapTo(&window, QPoint()), panel->size())));
}

void TestApp::customerReport()
{
    datasnap::DataSnapConnection bagc;
    server.pointAt(bagc);
    // The server knows the user type from its own records: a representative who sees all.
    TSonucBilgisi rep = *server.call([](TServerMethods1Client &p) { return p.BuyukGetir(u"DEMO-MUDUR"_s); });
    Tseccari window;
    window.bag = &bagc;
    window.bilgim = &rep;
    QTest::keyClick(window.findChild<QLineEdit *>(u"NEdit1"_s), Qt::Key_Return);
    // Reads the customer number of the first record listed by the Enter search.
    const int carino = window.CARILER->FieldByName(u"CARINO"_s).AsInteger();

    QStringList opened;
    uihooks::setShellOpenHandler([&](const QString &target, const QString &) {
        opened << target;
        return true;
    });
    // "Cari Özeti Göster": the date dialog is accepted as it opens.
    QTimer::singleShot(0, this, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    QVERIFY(window.CARILER->RecordCount() > 0 && carino > 0);
    window.findChild<QAction *>(u"C1"_s)->trigger();
    // The report file is named from 6 plus the customer number, so customer 12 would give
    // rapor18.pdf in the documents folder.
    const QString path = QDir(BelgelerKlasoruAl()).filePath(u"rapor%1.pdf"_s.arg(6 + carino));
    QCOMPARE(opened, QStringList{path});
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The opened file is checked to be a PDF by its first four bytes.
    QVERIFY(pdf.read(4) == "%PDF");
}

void TestApp::shortReportLeavesNoFile()
{
    // A report whose bytes fall short of the announced size is not saved, and an older file of
    // the same name is gone.
    FakeServer fake;
    // The first canned answer is a customer list with one row, customer 77.
    fake.answer(R"({"result":[{"table":[["CARINO",6,0,0,0,4,0,0,false,false,0,false,false],)"
                R"(["SATICISI",26,0,0,0,4,0,0,false,false,0,false,false]],"CARINO":[77],"SATICISI":["X"]}]})");
    // The second canned answer announces 100 bytes but carries only four.
    fake.answer(R"({"result":[100,[37,80,68,70]]})");
    datasnap::DataSnapConnection bagc;
    // The connection goes to the fake server, so the two canned answers are served in order.
    testsupport::pointAt(bagc, fake.port());
    TSonucBilgisi rep;
    Tseccari window;
    window.bag = &bagc;
    window.bilgim = &rep;
    QTest::keyClick(window.findChild<QLineEdit *>(u"NEdit1"_s), Qt::Key_Return);
    // The same naming as in customerReport, computed by the window itself for customer 77.
    const QString path = Tseccari::reportPath(6, 77);
    // The folder may not exist yet; it is created so the older file can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QStringList opened;
    uihooks::setShellOpenHandler([&](const QString &target, const QString &) {
        opened << target;
        return true;
    });
    QTimer::singleShot(0, this, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    window.findChild<QAction *>(u"C1"_s)->trigger();
    // The short download leaves no file, the older file included, and nothing is opened.
    QVERIFY(!QFile::exists(path));
    QVERIFY(opened.isEmpty());
}

// Creates the QApplication and runs every private slot in declaration order, the data-driven ones
// once per row.
QTEST_MAIN(TestApp)
#include "tst_app.moc"
