// The previous orders tab and the order windows against the dealer server on 127.0.0.1.

#include "account/ayrintifaturau.h"
#include "account/ayrintisiparisu.h"
#include "account/ayrintitahsilatu.h"
#include "account/cariekstrepage.h"
#include "account/oncekisiparislerpage.h"
#include "account/sanalpospage.h"
#include "account/tumsiparislerU.h"
#include "dealer/server/db.h"
#include "platform/config/appconfig.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridcolumnsmodel.h"
#include "platform/machine/machineinfo.h"
#include "platform/ui/uihooks.h"
#include "platform/widgets/webview.h"
#include "shared/clientsession.h"
#include "shared/utils.h"
#include "support/fakeserver.h"
#include "support/loopbackdealer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

// The program's settings for one test: an INI file in a folder of its own with `lines` under
// [ayarlar]; the compiled-in settings come back when it goes.
struct TestSettings
{
    // A "%1" in `lines` is replaced with the temporary folder's path so a setting can point inside
    // it; lines without it are written unchanged.
    explicit TestSettings(const QString &lines)
    {
        // The INI file lives in the temporary folder, so it goes with the folder when the struct
        // is destroyed.
        const QString file = dir.filePath(u"tarvel.ini"_s);
        {
            QFile ini(file);
            // A failed open writes nothing, but the environment variable below is still set to
            // that path.
            if (ini.open(QIODevice::WriteOnly))
                ini.write((u"[ayarlar]\n"_s + (lines.contains(u"%1") ? lines.arg(dir.path()) : lines)).toUtf8());
        }
        // The environment variable points the configuration at this file and reload makes the
        // program read it now; the destructor clears the variable before reloading, so later tests
        // see the compiled-in settings again.
        qputenv("TARVEL_CONFIG", file.toUtf8());
        appconfig::reload();
    }
    ~TestSettings()
    {
        qunsetenv("TARVEL_CONFIG");
        appconfig::reload();
    }
    QTemporaryDir dir; ///< "%1" in the lines stands for it
};

class TestAccount : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    // Every message box the code under test asked for, in order; the handler set in init answers
    // each with OK.
    QList<uihooks::Message> boxes;
    // Texts passed to the error-report hook; tests that expect a clean run check that it stays
    // empty.
    QStringList errors;

    // Runs `look` on the next modal window once it shows, then closes it.
    static void whenModal(std::function<void(QWidget *)> look)
    {
        // The zero timer lets the look run once the caller is inside the modal loop of the window
        // it opens, since the opening call returns only after that window closes.
        QTimer::singleShot(0, [look] {
            // Keeps processing events until a modal widget is active or the wait times out.
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget *w = QApplication::activeModalWidget();
            look(w);
            // Closing the window ends its modal loop, which lets the opening call return.
            w->close();
        });
    }

private slots:
    void initTestCase()
    {
        // The Turkish locale makes number texts use comma decimals and dot grouping, as the
        // expected strings such as "1.250,00" assume.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(server.start({300, 10}));
        server.login(u"DEMO-MUSTERI"_s); // customer 1
    }
    void init()
    {
        boxes.clear();
        errors.clear();
        // Each test starts with no recorded boxes or errors, and every hook is replaced so nothing
        // waits for a user: boxes are recorded and answered with OK, plain messages dropped, error
        // reports recorded and sleeps return at once.
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            boxes << m;
            return mrTamam;
        });
        uihooks::setPlainMessageHandler([](const QString &) {});
        uihooks::setErrorReportHandler([this](const QString &t) { errors << t; });
        uihooks::setSleepHandler([](int) {});
    }
    // The server is shared by all tests, started once in initTestCase and stopped here.
    void cleanupTestCase() { server.stop(); }

    void previousOrdersTab();
    void detailTotals_data();
    void detailTotals();
    void sellerNote_data();
    void sellerNote();
    void detailFromTheServer();
    void movements_data();
    void movements();
    void runningBalance_data();
    void runningBalance();
    void documentKind_data();
    void documentKind();
    void statementTab();
    void collectionReceipt();
    void receiptNotWholeWritesNothing_data();
    void receiptNotWholeWritesNothing();
    void invoiceWindow();
    void paymentAddress_data();
    void paymentAddress();
    void paymentPage();
    void paymentPageWithoutBalance();
};

void TestAccount::previousOrdersTab()
{
    ClientSession session;
    server.pointAt(session.bagc);
    session.sbilgi.SetCARINO(1);
    PreviousOrdersPage page(session);
    QStringList menu;
    // Separators are written as "-" so the comparison checks the captions and their order
    // together.
    for (QAction *a : page.popupMenu()->actions())
        menu << (a->isSeparator() ? u"-"_s : a->text());
    QCOMPARE(menu,
             (QStringList{u"Siparişi İncele"_s, u"-"_s, u"Sipariş Bakiyeleriniz"_s, u"-"_s, u"Tüm Siparişler"_s}));

    // Double-click on an empty list: nothing.
    QSignalSpy details(&page, &PreviousOrdersPage::orderDetailRequested);
    // Before pageShown nothing has been fetched, so a double-click has no row to request.
    emit page.grid()->doubleClicked();
    QCOMPARE(details.size(), 0);

    // pageShown starts the fetch; QTRY keeps the event loop running until it ends.
    page.pageShown();
    QTRY_VERIFY(!page.isFetching());
    QVERIFY(page.grid()->rowCount() > 0);
    QCOMPARE(page.caption(), u"Önceki Siparişler"_s); // no count
    QCOMPARE(page.grid()->columnWidth(u"VERENINNOTU"_s), 200);
    page.grid()->focusRow(0);
    emit page.grid()->doubleClicked();
    QCOMPARE(details.size(), 1);
    // The signal's first argument must be the IDNO of the focused row.
    QCOMPARE(details.first().first().toInt(), page.grid()->focusedValue(u"IDNO"_s).toInt());

    // A failed fetch keeps the rows and says so.
    const int rows = page.grid()->rowCount();
    // Port 0 lets the system pick a free port; closing it right after leaves a port where nobody
    // listens, so the next fetch cannot connect.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    session.bagc.setParam(datasnap::DataSnapConnection::Port, QString::number(probe.serverPort()));
    probe.close();
    page.pageShown();
    QTRY_VERIFY(!page.isFetching());
    // The box comes after the fetch ends, so its arrival is waited for as well.
    QTRY_COMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"_s);
    // The rows of the earlier fetch stay, and the grid is enabled again after the failure.
    QCOMPARE(page.grid()->rowCount(), rows);
    QVERIFY(page.grid()->isEnabled());
}

// The tax is a flat 20 % of the net amount, whatever VAT the lines carry; the grand total shows
// at least two digits before the separator.
void TestAccount::detailTotals_data()
{
    QTest::addColumn<QList<QList<double>>>("lines"); // TUTAR, INDIRIMTUTAR, VERGITUTARI
    QTest::addColumn<QStringList>("shown");          // Toplam, İndirim, Ara Toplam, Vergi, Genel Toplam
    // Gross 60+40=100, discount 6+4=10, net 90, tax 20 % of 90 = 18, grand 108; the VAT column (1
    // and 99) plays no part.
    QTest::newRow("100 with 10 discount") << QList<QList<double>>{{60, 6, 1}, {40, 4, 99}}
                                          << QStringList{u"100,00"_s, u"10,00"_s, u"90,00"_s, u"18,00"_s, u"108,00"_s};
    // Net 4 gives tax 0,80 and grand 4,80, shown with the forced second integer digit as "04,80".
    QTest::newRow("4 without discount") << QList<QList<double>>{{4, 0, 0.32}}
                                        << QStringList{u"4,00"_s, u"0,00"_s, u"4,00"_s, u"0,80"_s, u"04,80"_s};
    // No lines give zeros throughout, the grand total again with two integer digits.
    QTest::newRow("no lines") << QList<QList<double>>{}
                              << QStringList{u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"00,00"_s};
}

void TestAccount::detailTotals()
{
    QFETCH(QList<QList<double>>, lines);
    QFETCH(QStringList, shown);
    // The window is built without a server; its cart is filled by hand.
    Tayrinti_siparis w;
    dataset::ClientDataSet *sepet = w.sepet();
    // Only the three amount columns are defined, which is all the totals read.
    sepet->CreateDataSet({{u"TUTAR"_s, dataset::FieldType::Float},
                          {u"INDIRIMTUTAR"_s, dataset::FieldType::Float},
                          {u"VERGITUTARI"_s, dataset::FieldType::Float}});
    for (const QList<double> &l : lines) {
        sepet->Append();
        sepet->FieldByName(u"TUTAR"_s).SetValue(l[0]);
        sepet->FieldByName(u"INDIRIMTUTAR"_s).SetValue(l[1]);
        sepet->FieldByName(u"VERGITUTARI"_s).SetValue(l[2]);
    }
    // SepetHesapla reads the cart and writes the five total labels, found below by their object
    // names.
    w.SepetHesapla();
    QStringList texts;
    for (const char *name : {"aratoplaml", "indiriml", "nettutarl", "vergil", "geneltoplaml"})
        texts << w.findChild<QLabel *>(QString::fromLatin1(name))->text();
    QCOMPARE(texts, shown);
}

void TestAccount::sellerNote_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("memo");
    // A missing or whitespace-only note leaves the memo as it is; any other note is appended after
    // a dashed line and a caption, with its own spaces kept.
    QTest::newRow("no note") << QString() << u"Teşekkürler"_s;
    QTest::newRow("blanks only") << u"   "_s << u"Teşekkürler"_s;
    QTest::newRow("a note, as it came") << u" Cuma teslim "_s
                                        << u"Teşekkürler\n----------------------\nSatıcı Notu:\n Cuma teslim "_s;
}

void TestAccount::sellerNote()
{
    QFETCH(QString, note);
    QFETCH(QString, memo);
    Tayrinti_siparis w;
    // The bottom-part values are set before SepetHesapla, which puts them into the window's memos
    // and labels.
    w.asagi.SetBizimMesaj(u"Teşekkürler"_s);
    w.asagi.SetSizinMesaj(u"Acele"_s);
    w.asagi.SetKargo(u"A & B KARGO"_s);
    w.asagi.SetSaticiNotu(note);
    w.SepetHesapla();
    QCOMPARE(w.findChild<QPlainTextEdit *>(u"_bizim"_s)->toPlainText(), memo);
    QCOMPARE(w.findChild<QPlainTextEdit *>(u"_sizin"_s)->toPlainText(), u"Acele"_s);
    QCOMPARE(w.findChild<QLabel *>(u"_kargo"_s)->text(), u"A & B KARGO"_s);
    QCOMPARE(w.findChild<QLabel *>(u"_kargo"_s)->textFormat(), Qt::PlainText); // "&" shows as it is
}

void TestAccount::detailFromTheServer()
{
    ClientSession session;
    server.pointAt(session.bagc);
    session.sbilgi.SetCARINO(1);
    PreviousOrdersPage page(session);
    page.pageShown();
    QTRY_VERIFY(!page.isFetching());
    page.grid()->focusRow(0);
    const int idno = page.grid()->focusedValue(u"IDNO"_s).toInt();

    int lines = -1;
    QString state;
    // Armed before the open call, which does not return while the window is modal; the look reads
    // the line count and the state label then.
    whenModal([&](QWidget *w) {
        auto *detail = qobject_cast<Tayrinti_siparis *>(w);
        QVERIFY(detail);
        QCOMPARE(detail->windowTitle(), u"Sipariş Ayrıntısı"_s);
        lines = detail->grid()->rowCount();
        state = detail->findChild<QLabel *>(u"_sipdurun"_s)->text();
    });
    // Opens the order of customer 1 with the IDNO taken from the list.
    Tayrinti_siparis::open(nullptr, session.bagc, 1, idno);
    QVERIFY(lines > 0);
    QVERIFY(!state.isEmpty());
    QVERIFY(!session.bagc.Connected()); // closed after each call
    QVERIFY(errors.isEmpty());
}

void TestAccount::movements_data()
{
    QTest::addColumn<int>("userType");
    QTest::addColumn<bool>("oneStock");
    QTest::addColumn<bool>("onHand");
    QTest::addColumn<bool>("status");
    // Columns: user type, whether one stock is picked, and whether the on-hand and status columns
    // are visible and offered; type 3 loses the status column, and only the second row expects the
    // on-hand column.
    QTest::newRow("every stock, customer") << 5 << false << false << true;
    QTest::newRow("one stock, representative") << 1 << true << true << true;
    QTest::newRow("type 3 without status") << 3 << false << false << false;
}

void TestAccount::movements()
{
    QFETCH(int, userType);
    QFETCH(bool, oneStock);
    QFETCH(bool, onHand);
    QFETCH(bool, status);
    datasnap::DataSnapConnection bagc;
    server.pointAt(bagc);
    TSonucBilgisi session;
    session.SetCARINO(1);
    session.SetMusteriTipi(userType);

    int stokno = 0;
    // For the one-stock case a first window for stock 0 supplies a stock number from its first
    // row; it must hold more than one row.
    if (oneStock) {
        Ttumsiparisler all(nullptr, bagc, session, 0);
        all.Getir();
        QVERIFY(all.grid()->rowCount() > 1);
        all.grid()->focusRow(0);
        stokno = all.grid()->focusedValue(u"STOK_STOKNO"_s).toInt();
    }
    // Stock 0 lists every stock's movements; a nonzero stock must limit the rows to that stock,
    // which the loop checks row by row.
    Ttumsiparisler w(nullptr, bagc, session, stokno);
    w.Getir();
    QVERIFY(w.grid()->rowCount() > 0);
    for (int r = 0; oneStock && r < w.grid()->rowCount(); ++r) {
        w.grid()->focusRow(r);
        QCOMPARE(w.grid()->focusedValue(u"STOK_STOKNO"_s).toInt(), stokno);
    }
    QCOMPARE(w.grid()->isColumnVisible(u"ELDEKI"_s), onHand);
    QCOMPARE(w.grid()->isColumnOffered(u"ELDEKI"_s), onHand);
    QCOMPARE(w.grid()->isColumnVisible(u"DURUM"_s), status);
    QCOMPARE(w.grid()->isColumnOffered(u"DURUM"_s), status);
    // The footer under the date column carries the row count.
    QCOMPARE(w.grid()->footerText(u"VERILISTARIHI"_s), QString::number(w.grid()->rowCount()));
}

// The running balance down the rows, not rounded: back to exactly 0 gives the blank marker.
void TestAccount::runningBalance_data()
{
    QTest::addColumn<QList<QList<double>>>("rows"); // BORC, ALACAK
    QTest::addColumn<QList<double>>("balances");
    QTest::addColumn<QStringList>("markers");
    QTest::addColumn<dataset::FieldType>("balanceType"); // as the server types BAKIYE
    // Balances 100, then 100−30=70, then 70−100=−30; a positive balance is marked "B", a negative
    // one "A".
    QTest::newRow("debit, then credits past zero")
        << QList<QList<double>>{{100, 0}, {0, 30}, {0, 100}} << QList<double>{100, 70, -30}
        << QStringList{u"B"_s, u"B"_s, u"A"_s} << dataset::FieldType::Float;
    // The same rows with BAKIYE typed as a whole number; the whole results must still come out.
    QTest::newRow("balance typed as a whole number")
        << QList<QList<double>>{{100, 0}, {0, 30}, {0, 100}} << QList<double>{100, 70, -30}
        << QStringList{u"B"_s, u"B"_s, u"A"_s} << dataset::FieldType::Integer;
    // 250,5 − 250,5 is exactly 0 and gives the blank marker " ".
    QTest::newRow("back to exactly zero") << QList<QList<double>>{{250.5, 0}, {0, 250.5}} << QList<double>{250.5, 0}
                                          << QStringList{u"B"_s, u" "_s} << dataset::FieldType::Float;
    // In binary floating point 0.1+0.2−0.3 is not 0 but a tiny positive value, so the marker stays
    // "B"; the expected balances are computed the same way.
    QTest::newRow("not rounded: 0.1 + 0.2 - 0.3")
        << QList<QList<double>>{{0.1, 0}, {0.2, 0}, {0, 0.3}} << QList<double>{0.1, 0.1 + 0.2, 0.1 + 0.2 - 0.3}
        << QStringList{u"B"_s, u"B"_s, u"B"_s} << dataset::FieldType::Float;
}

void TestAccount::runningBalance()
{
    QFETCH(QList<QList<double>>, rows);
    QFETCH(QList<double>, balances);
    QFETCH(QStringList, markers);
    QFETCH(dataset::FieldType, balanceType);
    dataset::ClientDataSet ekstre;
    // BAKIYE and D start empty; the calculation fills them for every row.
    ekstre.CreateDataSet({{u"BORC"_s, dataset::FieldType::Float},
                          {u"ALACAK"_s, dataset::FieldType::Float},
                          {u"BAKIYE"_s, balanceType},
                          {u"D"_s, dataset::FieldType::String}});
    for (const QList<double> &r : rows) {
        ekstre.Append();
        ekstre.FieldByName(u"BORC"_s).SetValue(r[0]);
        ekstre.FieldByName(u"ALACAK"_s).SetValue(r[1]);
    }
    // The calculation walks the whole data set, so the cursor is moved back to the first row
    // before reading.
    StatementPage::EkstreBakiyeHesapla(ekstre);
    ekstre.First();
    for (int i = 0; i < rows.size(); ++i, ekstre.Next()) {
        QCOMPARE(ekstre.FieldByName(u"BAKIYE"_s).AsFloat(), balances[i]);
        QCOMPARE(ekstre.FieldByName(u"D"_s).AsString(), markers[i]);
    }
    // 0.1 + 0.2 − 0.3 is a hair above zero: "B" with a balance that reads 0,00.
    if (QTest::currentDataTag() == QByteArray("not rounded: 0.1 + 0.2 - 0.3")) {
        ekstre.Last();
        // The amount format shows that tiny balance as zero although its marker says debit.
        QCOMPARE(dataset::formatFloat(dataset::AmountFormat, ekstre.FieldByName(u"BAKIYE"_s).AsFloat()), u"0,00"_s);
    }
}

void TestAccount::documentKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("expected");
    // Only exact, case-sensitive names count: Tahsilat and Tediye give 1, Satış and İade Faturası
    // give 2, and extra text, lower case or any other kind give 0.
    QTest::newRow("Tahsilat") << u"Tahsilat"_s << 1;
    QTest::newRow("Tediye") << u"Tediye"_s << 1;
    QTest::newRow("Tahsilat with more text") << u"Tahsilat Makbuzu"_s << 0;
    QTest::newRow("lower case tahsilat") << u"tahsilat"_s << 0;
    QTest::newRow("Satış Faturası") << u"Satış Faturası"_s << 2;
    QTest::newRow("İade Faturası") << u"İade Faturası"_s << 2;
    QTest::newRow("lower case fatura") << u"satış faturası"_s << 0;
    QTest::newRow("other") << u"Virman"_s << 0;
}

void TestAccount::documentKind()
{
    QFETCH(QString, kind);
    QFETCH(int, expected);
    // The kind is compared as its integer value, so the numbers in the data are its underlying
    // values.
    QCOMPARE(int(StatementPage::EvrakTuruBul(kind)), expected);
}

void TestAccount::statementTab()
{
    ClientSession session;
    server.pointAt(session.bagc);
    session.sbilgi.SetCARINO(1);
    StatementPage page(session);
    page.pageShown();
    QTRY_VERIFY(!page.isFetching());
    grid::Grid *g = page.grid();
    // More than two rows are needed: row 1 is focused for the filter below.
    QVERIFY(g->rowCount() > 2);
    QCOMPARE(page.caption(), u"Cari Ekstre"_s);
    // The balances read down the rows; a filter hides rows but changes no balance.
    QStringList before;
    QList<double> balances;
    double sum = 0;
    for (int r = 0; r < g->rowCount(); ++r) {
        g->focusRow(r);
        // Each BAKIYE must equal the running sum of BORC minus ALACAK down to its row, within
        // 1e-6.
        sum += g->focusedValue(u"BORC"_s).toDouble() - g->focusedValue(u"ALACAK"_s).toDouble();
        QVERIFY(qAbs(g->focusedValue(u"BAKIYE"_s).toDouble() - sum) < 1e-6);
        balances << g->focusedValue(u"BAKIYE"_s).toDouble();
        // IDNO identifies each row so its balance can be found again after filtering.
        before << g->focusedValue(u"IDNO"_s).toString();
    }
    g->focusRow(1);
    const QString kind = g->focusedValue(u"TURADI"_s).toString();
    // Filtering on the kind of row 1 keeps only rows of that kind; each kept row must show the
    // balance it had in the full list.
    g->setColumnFilter(u"TURADI"_s, {kind});
    for (int r = 0; r < g->rowCount(); ++r) {
        g->focusRow(r);
        const int original = int(before.indexOf(g->focusedValue(u"IDNO"_s).toString()));
        QCOMPARE(g->focusedValue(u"BAKIYE"_s).toDouble(), balances[original]);
    }
    // Filters are cleared so the search below sees every row.
    g->clearFilters();

    // "Hareket İncele" asks for the document behind an invoice or collection row.
    QSignalSpy documents(&page, &StatementPage::documentRequested);
    // The loop stops at the first row whose kind is a document, so exactly one request is emitted.
    for (int r = 0; r < g->rowCount() && documents.isEmpty(); ++r) {
        g->focusRow(r);
        if (StatementPage::EvrakTuruBul(g->focusedValue(u"TURADI"_s).toString()) != StatementPage::DocumentKind::None)
            emit g->doubleClicked();
    }
    QCOMPARE(documents.size(), 1);
    // The focus is still on that row when the loop ends, so its IDNO must be the request's second
    // argument.
    QCOMPARE(documents.first().at(1).toInt(), g->focusedValue(u"IDNO"_s).toInt());
}

// "PDF Al" twice writes the receipt afresh and opens it; a file that cannot be replaced is
// reported and nothing is opened (never the old receipt as if it were the new one).
void TestAccount::collectionReceipt()
{
    int idno = 0, payment = 0;
    {
        // A payment is read straight from the server's database under its own connection name; the
        // block ends the query and handle before removeDatabase drops the connection.
        QSqlDatabase db = dealer::Db::open(server.databasePath(), u"pos"_s);
        QVERIFY(db.isOpen());
        QSqlQuery q(u"SELECT idno, sirano FROM pos_payments LIMIT 1"_s, db);
        QVERIFY(q.next());
        idno = q.value(0).toInt();
        payment = q.value(1).toInt();
    }
    QSqlDatabase::removeDatabase(u"pos"_s);
    // Receipts are written in the temporary folder, which goes away with the settings at the end
    // of the test.
    const TestSettings documents(u"BelgelerKlasoru=%1\n"_s); // receipts go to its folder
    QStringList opened;
    // Shell opens are recorded and answered as successful instead of launching a viewer.
    uihooks::setShellOpenHandler([&](const QString &target, const QString &) {
        opened << target;
        return true;
    });

    datasnap::DataSnapConnection bagc;
    server.pointAt(bagc);
    server.login(u"DEMO-MUDUR"_s); // the payment may be any customer's
    bool shown = false;
    whenModal([&](QWidget *w) {
        auto *window = qobject_cast<Tayrinti_tahsilat *>(w);
        QVERIFY(window);
        shown = true;
        QVERIFY(window->grid()->rowCount() > 0);
        QCOMPARE(window->grid()->columnsModel().headerData(0, Qt::Horizontal).toString(), u"Tarih"_s);
        QVERIFY(window->findChild<QPushButton *>(u"belgeyaz"_s)->isVisibleTo(window));
        const QString path = Tayrinti_tahsilat::receiptPath(payment);
        QCOMPARE(QFileInfo(path).fileName(), u"sanalposodeme%1.pdf"_s.arg(payment));
        // Two clicks in a row: the second must replace the file and open it again, so the path
        // appears twice.
        window->belgeyazClick();
        window->belgeyazClick();
        QCOMPARE(opened, (QStringList{path, path}));
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The written file must start with the PDF signature.
        QVERIFY(pdf.read(5) == "%PDF-");
        pdf.close();
        // A folder in the file's place cannot be replaced.
        QVERIFY(QFile::remove(path));
        // A folder under the file's name makes replacing it fail.
        QVERIFY(QDir().mkdir(path));
        window->belgeyazClick();
        // Still two opens: the failed write opens nothing and shows a box starting with the
        // replace message.
        QCOMPARE(opened.size(), 2);
        QVERIFY(!boxes.isEmpty());
        QVERIFY(boxes.last().text.startsWith(u"Dosya değiştirilemedi"_s));
    });
    // show returns only after the look has closed the window.
    Tayrinti_tahsilat::show(nullptr, bagc, idno);
    // The customer login is restored for the tests that follow.
    server.login(u"DEMO-MUSTERI"_s);
    QVERIFY(shown);
    uihooks::setShellOpenHandler({});
}

// A receipt stream that is shorter or longer than announced, or cut off on the way, leaves no file
// and opens nothing; the user is not told (the next try may work).
void TestAccount::receiptNotWholeWritesNothing_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("cutOff");
    // Each answer is a result pair of an announced length and a byte list: 6 announced with 3
    // bytes is short, 2 with 3 is long, 0 with null announces nothing, and the last answer stops
    // mid-list.
    QTest::newRow("shorter than announced") << QByteArray(R"({"result":[6,[37,80,68]]})") << false;
    QTest::newRow("longer than announced") << QByteArray(R"({"result":[2,[37,80,68]]})") << false;
    QTest::newRow("nothing announced") << QByteArray(R"({"result":[0,null]})") << false;
    QTest::newRow("cut off") << QByteArray(R"({"result":[3,[37,)") << true;
}

void TestAccount::receiptNotWholeWritesNothing()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, cutOff);
    const TestSettings documents(u"BelgelerKlasoru=%1\n"_s); // receipts go to its folder
    QStringList opened;
    uihooks::setShellOpenHandler([&](const QString &target, const QString &) {
        opened << target;
        return true;
    });

    FakeServer fake;
    if (cutOff)
        fake.answerCutOff(answer.toStdString(), 200);
    else
        fake.answer(answer.toStdString());
    datasnap::DataSnapConnection con;
    // The connection goes to the fake server's port instead of the dealer server.
    testsupport::pointAt(con, fake.port());
    // The window is built directly for payment 41 and not shown; the click fetches the receipt.
    Tayrinti_tahsilat window(nullptr, con, 41);
    window.belgeyazClick();
    // For every answer: no file at the receipt path, no shell open and no box.
    QVERIFY(!QFile::exists(Tayrinti_tahsilat::receiptPath(41)));
    QVERIFY(opened.isEmpty());
    QVERIFY(boxes.isEmpty());

    uihooks::setShellOpenHandler({});
}

// "Hareket İncele" on an invoice: every column in the dealer's order with its header and its
// place (shown, offered, hidden), the header labels from the lines, the totals from the invoice's
// own totals row.
void TestAccount::invoiceWindow()
{
    int idno = 0;
    QString evrak;
    {
        QSqlDatabase db = dealer::Db::open(server.databasePath(), u"inv"_s);
        QVERIFY(db.isOpen());
        // An invoice of customer 1 that has at least one invoice line, so the window has rows to
        // show.
        QSqlQuery q(u"SELECT d.idno, d.evrak FROM documents d WHERE d.carino = 1 AND d.turadi LIKE '%Fatura%'"
                    " AND EXISTS (SELECT 1 FROM invoice_lines i WHERE i.idno = d.idno) LIMIT 1"_s,
                    db);
        QVERIFY(q.next());
        idno = q.value(0).toInt();
        evrak = q.value(1).toString();
    }
    QSqlDatabase::removeDatabase(u"inv"_s);

    datasnap::DataSnapConnection bagc;
    server.pointAt(bagc);
    bool shown = false;
    whenModal([&](QWidget *w) {
        auto *window = qobject_cast<Tayrinti_fatura *>(w);
        QVERIFY(window);
        shown = true;
        QCOMPARE(window->windowTitle(), u"Evrak Ayrıntısı"_s);
        grid::Grid *g = window->grid();
        QVERIFY(g->rowCount() > 0);

        // The grid's columns are the lines' columns, in the same order.
        const QList<grid::GridColumn> &columns = g->columns();
        // The grid and the line data set both have 63 columns, compared position by position.
        QCOMPARE(columns.size(), 63);
        QCOMPARE(window->fatura()->FieldCount(), 63);
        for (int i = 0; i < 63; ++i)
            QCOMPARE(columns[i].field, window->fatura()->fieldDef(i).name);
        // The visible columns in order, then below the columns offered to the user but hidden.
        QCOMPARE(g->visibleColumns(),
                 (QStringList{u"OEMNO"_s, u"STOKADI"_s, u"FINISHKOD"_s, u"MARKA"_s, u"MODEL"_s, u"ANAGRUP"_s,
                              u"BIRIM"_s, u"STOKHAR_MIKTAR"_s, u"STOKHAR_TLBIRIMFIYATI"_s, u"STOKHAR_TLTUTAR"_s,
                              u"STOKHAR_INDIRIM1"_s, u"STOKHAR_INDIRIM2"_s, u"KDV"_s, u"STOKHAR_TOPLAMINDIRIM"_s,
                              u"STOKHAR_TOPLAMMASRAF"_s, u"STOKHAR_NETTLBIRIMFIYATI"_s, u"STOKHAR_NETTLTUTAR"_s}));
        QStringList offeredHidden;
        for (const grid::GridColumn &c : columns)
            if (c.offered && !c.visible)
                offeredHidden << c.field;
        QCOMPARE(offeredHidden,
                 (QStringList{u"OZELKOD"_s, u"BARKOD"_s, u"STOKHAR_HAREKETTARIHI"_s, u"STOKHAR_HAREKETTIPI2"_s,
                              u"EVRAKNO"_s, u"STOKHAR_TLVERGI"_s, u"IRSALIYEEVRAKNO"_s, u"STOKHAR_IRSTARIHI"_s,
                              u"SATIRACIKLMASI"_s, u"STOKHAR_SAAT"_s, u"STOKHAR_VADE"_s, u"SIPARISEVRAKNO"_s,
                              u"SIPARISTARIHI"_s, u"IRSALIYETIP2"_s}));
        // Finds a column's header by field name; "?" when no column has that field, which makes
        // the comparison fail.
        const auto header = [&](const QString &field) {
            for (int i = 0; i < columns.size(); ++i)
                if (columns[i].field == field)
                    return g->columnsModel().headerData(i, Qt::Horizontal).toString();
            return u"?"_s;
        };
        // The header keeps its trailing blank; BELGENO's header is empty.
        QCOMPARE(header(u"STOKHAR_INDIRIM1"_s), u"%İnd1 "_s);
        QCOMPARE(header(u"STOKHAR_NETDOVIZTUTAR"_s), u"Net Döviz Tutar"_s);
        QCOMPARE(header(u"BELGENO"_s), QString());

        QCOMPARE(window->findChild<QLabel *>(u"_evrakno"_s)->text(), evrak);
        QVERIFY(!window->findChild<QLabel *>(u"_tarih"_s)->text().isEmpty());
        QVERIFY(window->findChild<QLabel *>(u"_evrakcinsi"_s)->text().contains(u"Fatura"_s));
        // The grand total label must show the totals row's KDVDAHIL in the amount format, read
        // from its first record.
        window->alt()->First();
        QCOMPARE(window->findChild<QLabel *>(u"geneltoplaml"_s)->text(),
                 dataset::formatFloat(u"#,###,##0.00"_s, window->alt()->FieldByName(u"KDVDAHIL"_s).AsFloat()));
        // Amount columns of the lines get "#,###,##0.00".
        QCOMPARE(window->fatura()->displayFormat(window->fatura()->FindField(u"STOKHAR_NETTLTUTAR"_s)),
                 u"#,###,##0.00"_s);
    });
    // Customer 1 and the chosen IDNO; show returns after the look closes the window.
    Tayrinti_fatura::show(nullptr, bagc, 1, idno);
    QVERIFY(shown);
    QVERIFY(errors.isEmpty());
}

// The fixed pieces stay as written; the name and the balance arrive as they are, whatever they
// hold.
void TestAccount::paymentAddress_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("address");
    // Name and balance are percent-encoded as UTF-8, blanks as %20, and "&", "#", "+", "=" and ","
    // escaped so they cannot split or end the query; the base address and the carino and sube
    // parts stay as written.
    QTest::newRow("blanks and Turkish letters")
        << u"ÇAĞRI OTO ŞİŞLİ"_s << u"1.250,00"_s
        << u"https://pos/odeme?carino=1234&sube=MERKEZ&firmasi=%C3%87A%C4%9ERI%20OTO%20%C5%9E%C4%B0%C5%9EL%C4%B0"
           "&bakiye=1.250%2C00"_s;
    QTest::newRow("& in the name") << u"A & B OTOMOTİV"_s << u"10"_s
                                   << u"https://pos/odeme?carino=1234&sube=MERKEZ&firmasi=A%20%26%20B%20OTOMOT%C4%B0V"
                                      "&bakiye=10"_s;
    QTest::newRow("# + = in the name, + in the balance")
        << u"OTO#1 + YEDEK=PARÇA"_s << u"+5,00"_s
        << u"https://pos/odeme?carino=1234&sube=MERKEZ&firmasi=OTO%231%20%2B%20YEDEK%3DPAR%C3%87A&bakiye=%2B5%2C00"_s;
}

void TestAccount::paymentAddress()
{
    QFETCH(QString, name);
    QFETCH(QString, balance);
    QFETCH(QString, address);
    const QString built = VirtualPosPage::paymentAddress(u"https://pos/odeme"_s, 1234, name, balance);
    QCOMPARE(built, address);
    // Decoding the query again must give back the same name and balance, so the encoding loses
    // nothing.
    const QUrlQuery query(QUrl(built).query(QUrl::FullyEncoded));
    QCOMPARE(query.queryItemValue(u"firmasi"_s, QUrl::FullyDecoded), name);
    QCOMPARE(query.queryItemValue(u"bakiye"_s, QUrl::FullyDecoded), balance);
}

// The payment page with the customer's balance: inside the program when it has an engine (the
// dealer's page loads and its title is read back), otherwise the user's browser gets the
// address as it is, or, without one, the warning.
void TestAccount::paymentPage()
{
    ClientSession session;
    server.pointAt(session.bagc);
    session.sbilgi.SetCARINO(1);
    session.sbilgi.SetCariAdi(u"A & B OTOMOTİV"_s);
    // The payment page address points at the loopback server's port under /odeme.
    const TestSettings settings(u"OdemeSayfasi=http://127.0.0.1:%1/odeme\n"_s.arg(server.port()));
    // The balance comes from the server itself, so the expected address carries exactly the value
    // the page will fetch.
    const QString balance = server.call([](TServerMethods1Client &p) { return p.CariDurumVer(1); });
    QVERIFY(!balance.isEmpty());
    const QString expected = VirtualPosPage::paymentAddress(u"http://127.0.0.1:%1/odeme"_s.arg(server.port()), 1,
                                                            session.sbilgi.CariAdi(), balance);
    {
        // The dealer's payment page reads the name and the balance back whole.
        httplib::Client http("127.0.0.1", server.port());
        const QUrl url(expected);
        // The path and the encoded query are sent as built, so the server sees the encoding under
        // test.
        const auto res = http.Get(QString(url.path() + u"?"_s + url.query(QUrl::FullyEncoded)).toStdString());
        QVERIFY(res && res->status == 200);
        const QString body = QString::fromStdString(res->body);
        // The page must show the name and the balance whole, HTML-escaped.
        QVERIFY(body.contains(u"<b>A &amp; B OTOMOTİV</b>"_s));
        QVERIFY(body.contains(u"<b>%1</b>"_s.arg(balance.toHtmlEscaped())));
    }

    QStringList opened;
    uihooks::setShellOpenHandler([&](const QString &target, const QString &params) {
        opened << target << params;
        return true;
    });
    VirtualPosPage page(session);
    QSignalSpy back(&page, &VirtualPosPage::stockListRequested);
    QSignalSpy loaded(page.browser(), &widgets::WebView::loadFinished);
    page.pageShown();
    QTRY_VERIFY(!page.isAsking());
    QVERIFY(back.isEmpty());
    // Three outcomes depending on the machine: an embedded engine loads the address inside the
    // page; otherwise a found browser path is opened with the address as its parameters; otherwise
    // a warning box and no open.
    if (widgets::WebView::embedded()) {
        QCOMPARE(QString::fromUtf8(page.browser()->address().toEncoded()), expected);
        // Waits up to 20 seconds for the page to load.
        QVERIFY(loaded.wait(20000));
        QCOMPARE(loaded.first().first().toBool(), true);
        QCOMPARE(page.browser()->title(), u"Sanal POS Ödeme"_s);
        QVERIFY(opened.isEmpty());
        QVERIFY(boxes.isEmpty());
    } else if (!ChromeYolu().isEmpty()) {
        // The shell gets the browser path as target and the address as parameters.
        QCOMPARE(opened, (QStringList{ChromeYolu(), expected}));
        QVERIFY(boxes.isEmpty());
    } else {
        QVERIFY(opened.isEmpty());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text,
                 u"Sisteminiz Güvenli Değil\r\nÖdeme Alamıyoruz !\r\nLütfen Windows'u güncelleyiniz"_s);
    }
    uihooks::setShellOpenHandler({});
}

// No balance (here: nobody listens): the connection message, once, and back to the stock list.
void TestAccount::paymentPageWithoutBalance()
{
    // A port that was just freed, so nobody listens and the balance call cannot connect.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const int closedPort = probe.serverPort();
    probe.close();
    ClientSession session;
    testsupport::pointAt(session.bagc, closedPort);
    session.sbilgi.SetCARINO(1);
    VirtualPosPage page(session);
    QSignalSpy back(&page, &VirtualPosPage::stockListRequested);
    page.pageShown();
    // The page asks once to go back to the stock list; then one box with the connection text, no
    // error report and no address in the browser.
    QTRY_COMPARE(back.size(), 1);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !"_s);
    QVERIFY(errors.isEmpty());
    QVERIFY(page.browser()->address().isEmpty());
}

int main(int argc, char *argv[])
{
    widgets::WebView::prepareProcess();
    QApplication app(argc, argv);
    TestAccount test;
    // Records the source folder so test data can be found relative to it.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_account.moc"
