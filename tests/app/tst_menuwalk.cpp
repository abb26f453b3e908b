// Every entry of the main window's menus and every tab, for each kind of user, against the
// dealer server on 127.0.0.1: a visible entry is never greyed out, and each one opens its window,
// asks its question, opens the outside program or changes the page.

#include "account/cariekstrepage.h"
#include "account/oncekisiparislerpage.h"
#include "account/sanalpospage.h"
#include "app/Unit1.h"
#include "cart/sepetsayfasi.h"
#include "catalogue/stoklistesi.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridcolumnsmodel.h"
#include "platform/ui/uihooks.h"
#include "platform/widgets/webview.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "shared/utils.h"
#include "support/loopbackdealer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestMenuWalk : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    QStringList events; // what the entries did, in order
    QTimer closer;      // closes every modal window as soon as it shows, noting its class

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(server.start({300, 3}));
        closer.setInterval(5);
        connect(&closer, &QTimer::timeout, this, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                events << u"window "_s + QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        closer.start();
    }
    void init()
    {
        events.clear();
        // Questions are answered "Hayır": nothing is deleted and the program goes on.
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            events << u"box "_s + m.text;
            return m.buttons == int(mbEvetHayirSet) ? mrHayir : mrTamam;
        });
        uihooks::setPlainMessageHandler([this](const QString &t) { events << u"plain "_s + t; });
        uihooks::setErrorReportHandler([this](const QString &t) { events << u"error "_s + t; });
        uihooks::setShellOpenHandler([this](const QString &target, const QString &) {
            events << u"shell "_s + target;
            return true;
        });
        uihooks::setExitHandler([this](int) { events << u"exit"_s; });
        uihooks::setSleepHandler([](int) {});
    }
    void cleanupTestCase() { server.stop(); }

    void walk_data();
    void walk();
};

void TestMenuWalk::walk_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QStringList>("general"); // what each visible entry of the main menu does
    const QStringList everyone{u"window Tmailform"_s, u"window Tkullanicikayit"_s, u"page ss"_s, u"shell"_s,
                               u"box Programdan Çıkmak İstiyor musunuz ?"_s};
    QTest::newRow("customer") << u"DEMO-MUSTERI"_s << everyone;
    QTest::newRow("representative") << u"DEMO-SATICI"_s << (QStringList(everyone) << u"window Traporform"_s);
    QTest::newRow("manager") << u"DEMO-MUDUR"_s << (QStringList(everyone) << u"window Traporform"_s);
}

void TestMenuWalk::walk()
{
    QFETCH(QString, machine);
    QFETCH(QStringList, general);

    TForm1 w;
    ClientSession &session = w.session();
    server.pointAt(session.bagc);
    session.bagc.Open();
    session.sbilgi = *TServerMethods1Client(&session.bagc).BuyukGetir(machine);
    session.bagc.Close();
    if (session.sbilgi.CARINO() == 0)
        session.sbilgi.SetCARINO(1); // what the customer selection does for sales staff
    w.applyUserType();
    w.resize(1400, 900);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *pages = w.findChild<QTabWidget *>(u"sPageControl1"_s);

    // Every visible tab can be chosen and shows its page.
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i))
            continue;
        pages->setCurrentIndex(i);
        QCOMPARE(pages->currentIndex(), i);
    }
    pages->setCurrentWidget(w.stockList());

    // Rows to act on: a search, the cart, the previous orders, the statement on an invoice.
    QVERIFY(w.stockList()->search(u"FREN"_s));
    QTRY_VERIFY(!w.stockList()->isSearching());
    QVERIFY(w.stockList()->grid()->rowCount() > 0);
    w.stockList()->grid()->focusRow(0);
    const int stokno = w.stockList()->grid()->focusedValue(u"STOK_STOKNO"_s).toInt();
    session.bagc.Open();
    TServerMethods1Client(&session.bagc)
        .SepetEkle2(session.sbilgi, 1, stokno, u"X"_s, u"Y"_s, 1, 20, 1, 0, session.sbilgi.Sirano(), 0, 0, 0, 0);
    session.bagc.Close();
    pages->setCurrentWidget(w.cart());
    QTRY_VERIFY(w.cart()->grid()->rowCount() > 0);
    {
        // A click on the line's description (a click into "Seç" would flip the mark instead).
        auto *view = w.cart()->grid()->findChild<QAbstractItemView *>();
        const int column = w.cart()->grid()->columnsModel().columnOf(u"STOKADI"_s);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(0, column)).center());
        QCOMPARE(w.cart()->grid()->focusedColumn(), u"STOKADI"_s);
    }
    pages->setCurrentWidget(w.previousOrders());
    QTRY_VERIFY(!w.previousOrders()->isFetching() && w.previousOrders()->grid()->rowCount() > 0);
    w.previousOrders()->grid()->focusRow(0);
    auto *statement = static_cast<StatementPage *>(w.page(u"sccariekstre"));
    pages->setCurrentWidget(statement);
    QTRY_VERIFY(!statement->isFetching() && statement->grid()->rowCount() > 0);
    statement->grid()->focusRow(0);
    QCOMPARE(StatementPage::EvrakTuruBul(statement->grid()->focusedValue(u"TURADI"_s).toString()),
             StatementPage::DocumentKind::Invoice);
    pages->setCurrentWidget(w.stockList());
    events.clear();

    auto *payment = static_cast<VirtualPosPage *>(w.page(u"ss"));
    // Runs every visible entry of a menu; returns what each did.
    const auto walkMenu = [&](QMenu *menu) -> QStringList {
        QStringList did;
        emit menu->aboutToShow();
        for (QAction *entry : menu->actions()) {
            if (entry->isSeparator() || !entry->isVisible())
                continue;
            if (!entry->isEnabled()) {
                did << u"disabled "_s + entry->objectName();
                continue;
            }
            events.clear();
            QWidget *before = pages->currentWidget();
            entry->trigger();
            // The payment page asks for the balance on a worker; its answer opens the page (or,
            // without an engine or browser, a warning).
            QTest::qWaitFor([&] { return !QApplication::activeModalWidget() && !payment->isAsking(); }, 5000);
            QString first = events.value(0, u"nothing"_s);
            if (pages->currentWidget() != before) {
                first = u"page "_s + pages->currentWidget()->objectName();
                pages->setCurrentWidget(before);
            }
            if (first.startsWith(u"shell "_s))
                first = u"shell"_s;
            did << first;
        }
        return did;
    };

    QCOMPARE(walkMenu(w.findChild<QMenu *>(u"Genelmenu"_s)), general);
    QCOMPARE(walkMenu(w.stockList()->popupMenu()),
             (QStringList{u"window Tstokayarinti"_s, u"window Tbakiyesiparisler"_s, u"window Ttumsiparisler"_s}));
    QCOMPARE(walkMenu(w.cart()->popupMenu()),
             (QStringList{u"window Tstokayarinti"_s, u"box Satırı silmek istiyor musunuz "_s,
                          u"box Tüm Sepeti Silmek İstiyor musunuz "_s}));
    QCOMPARE(walkMenu(w.previousOrders()->popupMenu()),
             (QStringList{u"window Tayrinti_siparis"_s, u"window Tbakiyesiparisler"_s, u"window Ttumsiparisler"_s}));
    QCOMPARE(walkMenu(statement->popupMenu()), QStringList{u"window Tayrinti_fatura"_s});
    QVERIFY(w.isVisible()); // "Çıkış" answered "Hayır"
}

int main(int argc, char *argv[])
{
    widgets::WebView::prepareProcess();
    QApplication app(argc, argv);
    TestMenuWalk test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menuwalk.moc"
