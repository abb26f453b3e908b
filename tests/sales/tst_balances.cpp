// The balance orders window, its two dialogs and the dealer's rules behind them, against the
// dealer server on 127.0.0.1 with a real database.

#include "app/Unit1.h"
#include "dealer/server/db.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/datasnap/datasnaperror.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridcolumnsmodel.h"
#include "platform/grid/gridview.h"
#include "platform/ui/uihooks.h"
#include "platform/widgets/numberedit.h"
#include "platform/widgets/spinedit.h"
#include "sales/bakiyedegistirU.h"
#include "sales/bakiyesayfasi.h"
#include "sales/bakiyesiparislerU.h"
#include "sales/fiyatdegistirU.h"
#include "sales/seccariu.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "shared/totalsblock.h"
#include "shared/utils.h"
#include "support/loopbackdealer.h"
#include "support/modal.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using Opener = Tbakiyesiparisler::Opener;

// Lets Opener be a QTest data column, as columnsPerUserType_data uses it.
Q_DECLARE_METATYPE(Opener)

namespace {

// One order line as the database holds it.
struct StoredLine
{
    // The field order matches the SELECT in stored(), which fills it by brace initialisation; all
    // zero when the line is not found.
    double miktar = 0, teslimedilen = 0, iptal = 0, birimfiyat = 0, netbirimfiyat = 0, ind1 = 0;
};

} // namespace

// Test class for Tbakiyesiparisler and its two dialogs against a LoopbackDealer started once; a
// side connection named "check" reads and changes the same database directly, so each test can
// compare the window with what the server stored.
class TestBalances : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    // One connection shared by every window in these tests, pointed at the server in initTestCase.
    datasnap::DataSnapConnection bagc;
    TSonucBilgisi customer; // DEMO-MUSTERI: type 5, customer 1
    TSonucBilgisi rep;      // DEMO-SATICI: type 1, representative 1
    TSonucBilgisi manager;  // DEMO-MUDUR: type 2
    // Every message box in order; the handler installed in init() appends each one.
    QList<uihooks::Message> boxes;
    QStringList errors;

    // A direct look into the dealer's database, beside the server.
    QSqlQuery sql(const QString &statement, const QVariantList &values = {})
    {
        // Uses the "check" connection opened in initTestCase, so it only works after that.
        QSqlQuery q(QSqlDatabase::database(u"check"_s));
        q.prepare(statement);
        for (const QVariant &v : values)
            q.addBindValue(v);
        // A failing statement is only warned about; the unexecuted query is returned, its next()
        // yields false and callers fall back to their defaults.
        if (!q.exec())
            qWarning() << q.lastError().text();
        return q;
    }
    StoredLine stored(int stokharNo)
    {
        // Returns an all-zero StoredLine when no line has that stokhar_no.
        QSqlQuery q = sql(u"SELECT miktar, teslimedilen, iptal, birimfiyat, netbirimfiyat, ind1 FROM order_lines"
                          " WHERE stokhar_no = ?"_s,
                          {stokharNo});
        StoredLine l;
        if (q.next())
            l = {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                 q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble()};
        return l;
    }
    // The customer of representative 1 with the most open balance lines.
    int busiestCustomerOfRep1()
    {
        // A line is open while miktar − teslimedilen − iptal > 0; grouping by customer and
        // ordering by the count picks the customer with the most such lines, and 0 comes back when
        // representative 1 has none.
        QSqlQuery q = sql(u"SELECT o.carino FROM order_lines l JOIN orders o ON o.idno = l.idno JOIN customers cu"
                          " ON cu.carino = o.carino WHERE cu.saticino = 1 AND l.miktar - l.teslimedilen - l.iptal > 0"
                          " GROUP BY o.carino ORDER BY count(*) DESC LIMIT 1"_s);
        return q.next() ? q.value(0).toInt() : 0;
    }
    // prepareFor() runs before BakiyeAlalim() so the opener's columns are set before lines are
    // loaded; the session is taken by non-const reference, so tests pass a copy of a fixture
    // record.
    std::unique_ptr<Tbakiyesiparisler> window(TSonucBilgisi &session, Opener opener = Opener::BalancesTab)
    {
        auto w = std::make_unique<Tbakiyesiparisler>(nullptr, bagc, session);
        w->prepareFor(opener);
        w->BakiyeAlalim();
        return w;
    }
    static QString label(const QWidget &w, const char *name)
    {
        return w.findChild<QLabel *>(QString::fromLatin1(name))->text();
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(server.start({300, 11}));
        server.pointAt(bagc);
        // The three sessions are fetched from the server by login name, so their types and
        // customer numbers are the ones the server knows.
        customer = *server.call([](TServerMethods1Client &p) { return p.BuyukGetir(u"DEMO-MUSTERI"_s); });
        rep = *server.call([](TServerMethods1Client &p) { return p.BuyukGetir(u"DEMO-SATICI"_s); });
        manager = *server.call([](TServerMethods1Client &p) { return p.BuyukGetir(u"DEMO-MUDUR"_s); });
        // The local handle goes out of scope, but the named connection stays registered and open
        // until cleanupTestCase.
        QSqlDatabase db = dealer::Db::open(server.databasePath(), u"check"_s);
        QVERIFY(db.isOpen());
    }
    void init()
    {
        boxes.clear();
        errors.clear();
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            boxes << m;
            // Yes/no questions are answered Evet so the confirmations in B1Click and B2Click go
            // ahead; all other boxes get Tamam.
            return m.buttons == int(mbEvetHayirSet) ? mrEvet : mrTamam;
        });
        uihooks::setErrorReportHandler([this](const QString &text) { errors << text; });
        uihooks::setPlainMessageHandler([](const QString &) {});
        uihooks::setSleepHandler([](int) {});
    }
    void cleanupTestCase()
    {
        // The side connection is closed and removed before the server stops.
        QSqlDatabase::database(u"check"_s).close();
        QSqlDatabase::removeDatabase(u"check"_s);
        server.stop();
    }

    void linesTotalsAndOrderDetails();
    void emptyList();
    void columnsPerUserType_data();
    void columnsPerUserType();
    void columnWidthsByScreen_data();
    void columnWidthsByScreen();
    void changeDialog_data();
    void changeDialog();
    void changeDialogLabels();
    void priceDialog_data();
    void priceDialog();
    void changesAsTheServerStoresThem();
    void priceChangeRefusedForType1();
    void focusChangesAreCoalesced();
    void balancesTab();
    void fromCustomerSelection();
    void modalForTheSession();
};

void TestBalances::linesTotalsAndOrderDetails()
{
    TSonucBilgisi session = customer;
    auto w = window(session);
    QCOMPARE(w->windowTitle(), u"Bakiye Siparişler"_s);
    auto *lines = w->findChild<dataset::ClientDataSet *>(u"bakiyesepet"_s);
    // More than one line is needed so the footer count and sums are checked over several rows.
    QVERIFY(lines->RecordCount() > 1);
    QCOMPARE(lines->FieldByName(u"KALAN"_s).DisplayFormat(), dataset::AmountFormat);

    // The footer counts the lines and sums the quantities; the totals block sums every line.
    double ordered = 0, open = 0;
    // The sums are built from the dataset itself, independently of the grid, then compared with
    // its footer.
    for (lines->First(); !lines->Eof(); lines->Next()) {
        ordered += lines->FieldByName(u"MIKTAR"_s).AsFloat();
        open += lines->FieldByName(u"KALAN"_s).AsFloat();
    }
    grid::Grid *g = w->grid();
    // The VERILISTARIHI footer holds the line count rather than a sum.
    QCOMPARE(g->footerText(u"VERILISTARIHI"_s), QString::number(lines->RecordCount()));
    QCOMPARE(g->footerText(u"MIKTAR"_s), dataset::formatFloat(dataset::AmountFormat, ordered));
    QCOMPARE(g->footerText(u"KALAN"_s), dataset::formatFloat(dataset::AmountFormat, open));
    const Totals t = orderTotals(*lines);
    QCOMPARE(label(*w, "nettutarl"), dataset::formatFloat(dataset::AmountFormat, t.net));
    // The grand total has its own format with at least two integer digits, which is why emptyList
    // expects "00,00" there.
    QCOMPARE(label(*w, "geneltoplaml"), dataset::formatFloat(u"#,###,##00.00"_s, t.grand));

    // The first line has the focus; its order's details follow once the window is idle.
    const int idno = g->focusedValue(u"IDNO"_s).toInt();
    const TSiparisDipAyrinti dip =
        *server.call([idno](TServerMethods1Client &p) { return p.SiparisAytintisiDip(0, idno); });
    // QTRY_COMPARE because the details arrive only after the window is idle.
    QTRY_COMPARE(label(*w, "_sipdurun"), dip.Durumu());
    QCOMPARE(label(*w, "_teslimcinsi"), dip.TeslimCinsi());
    QCOMPARE(label(*w, "_kargocinsi"), dip.KargoCinsi());
    QCOMPARE(label(*w, "_kargo"), dip.Kargo());
    QCOMPARE(label(*w, "_veren"), dip.Veren());
    QCOMPARE(w->findChild<QPlainTextEdit *>(u"_sizin"_s)->toPlainText(), dip.SizinMesaj());
    QCOMPARE(w->findChild<QPlainTextEdit *>(u"_bizim"_s)->toPlainText(), dip.BizimMesaj());

    // "Excel Kaydet" writes the grid to the file chosen.
    QTemporaryDir dir;
    // The handler returns a path without extension, yet bakiye.xls is opened, so the save adds the
    // extension; the handler is cleared again right after the click.
    uihooks::setSaveFileHandler([&](const QString &) { return dir.filePath(u"bakiye"_s); });
    w->findChild<QPushButton *>(u"Button2"_s)->click();
    uihooks::setSaveFileHandler({});
    QFile xls(dir.filePath(u"bakiye.xls"_s));
    QVERIFY(xls.open(QIODevice::ReadOnly));
    // Only the first eight bytes of the file are compared with a fixed signature.
    QVERIFY(xls.read(8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
}

void TestBalances::emptyList()
{
    TSonucBilgisi session = manager;
    session.SetCARINO(987654); // no such customer: no lines
    auto w = window(session);
    // The spy is attached after loading; processEvents() below then runs any queued idle work,
    // which must not fetch details for an empty list.
    QSignalSpy fetched(w.get(), &Tbakiyesiparisler::orderDetailsShown);
    QCOMPARE(w->grid()->rowCount(), 0);
    for (const char *name : {"aratoplaml", "indiriml", "nettutarl", "vergil"})
        QCOMPARE(label(*w, name), u"0,00"_s);
    // Two integer digits again: zero shows as "00,00" here but "0,00" in the other labels.
    QCOMPARE(label(*w, "geneltoplaml"), u"00,00"_s);
    QCoreApplication::processEvents();
    QCOMPARE(fetched.count(), 0); // no line, no order details
    QVERIFY(errors.isEmpty());
}

void TestBalances::columnsPerUserType_data()
{
    QTest::addColumn<Opener>("opener");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("shown"); // of ILKFIYAT, ELDEKI, ALINANSIPARIS, VERILENSIPARIS, DURUM
    QTest::addColumn<bool>("priceChange");

    // I, E, A, V and D stand for the five column names checked per user type.
    const QString I = u"ILKFIYAT"_s, E = u"ELDEKI"_s, A = u"ALINANSIPARIS"_s, V = u"VERILENSIPARIS"_s, D = u"DURUM"_s;
    QTest::newRow("tab, customer") << Opener::BalancesTab << 5 << QStringList{D} << false;
    QTest::newRow("tab, type 0") << Opener::BalancesTab << 0 << QStringList{D} << false;
    QTest::newRow("tab, type 1") << Opener::BalancesTab << 1 << QStringList{E, A, V, D} << false;
    QTest::newRow("tab, type 2") << Opener::BalancesTab << 2 << QStringList{I, E, A, V, D} << true;
    // Type 3 sees none of the five type-dependent columns.
    QTest::newRow("tab, type 3") << Opener::BalancesTab << 3 << QStringList{} << false;
    // Previous orders drop ALINANSIPARIS and VERILENSIPARIS even for types 1 and 2.
    QTest::newRow("previous orders, type 1") << Opener::PreviousOrders << 1 << QStringList{E, D} << false;
    QTest::newRow("previous orders, type 2") << Opener::PreviousOrders << 2 << QStringList{I, E, D} << true;
    QTest::newRow("previous orders, type 3") << Opener::PreviousOrders << 3 << QStringList{} << false;
    QTest::newRow("customer selection, type 1") << Opener::CustomerSelection << 1 << QStringList{E, A, V, D} << false;
    QTest::newRow("customer selection, type 2") << Opener::CustomerSelection << 2 << QStringList{I, E, A, V, D} << true;
}

void TestBalances::columnsPerUserType()
{
    QFETCH(Opener, opener);
    QFETCH(int, type);
    QFETCH(QStringList, shown);
    QFETCH(bool, priceChange);
    TSonucBilgisi session;
    session.SetMusteriTipi(type);
    // No lines are loaded: the columns depend only on the opener and the session's type.
    Tbakiyesiparisler w(nullptr, bagc, session);
    w.prepareFor(opener);
    grid::Grid *g = w.grid();
    for (const auto &column : {u"ILKFIYAT"_s, u"ELDEKI"_s, u"ALINANSIPARIS"_s, u"VERILENSIPARIS"_s, u"DURUM"_s}) {
        QCOMPARE(g->isColumnVisible(column), shown.contains(column));
        // For these five, visible and offered always agree, so a hidden one cannot be brought back
        // by the user.
        QCOMPARE(g->isColumnOffered(column), shown.contains(column));
    }
    QCOMPARE(w.findChild<QAction *>(u"F1"_s)->isVisible(), priceChange);

    // The other columns are the same for everyone, in their order; a column whose header is
    // its field name says so, hidden ones are offered unless fixed.
    QStringList common = g->visibleColumns();
    // Removing the type-dependent columns leaves a list that must be identical for every row of
    // the data.
    common.removeIf([&](const QString &c) { return shown.contains(c); });
    QCOMPARE(common,
             (QStringList{u"VERILISTARIHI"_s, u"BARKOD"_s, u"FINISHKOD"_s, u"OEMNO"_s, u"STOKADI"_s, u"MIKTAR"_s,
                          u"BIRIMFIYAT"_s, u"TUTAR"_s, u"INDIRIMYAZI"_s, u"NETBIRIMFIYAT"_s, u"KDV"_s, u"VERGITUTARI"_s,
                          u"NETTUTAR"_s, u"VEREN"_s, u"TESLIMEDILEN"_s, u"KALAN"_s}));
    const grid::GridColumnsModel &columns = g->columnsModel();
    const auto header = [&](const QString &id) {
        return columns.headerData(columns.columnOf(id), Qt::Horizontal).toString();
    };
    QCOMPARE(header(u"KDV"_s), u"KDV"_s);
    QCOMPARE(header(u"SIRANO"_s), u"SIRANO"_s);
    QCOMPARE(header(u"INDIRIMYAZI"_s), u"İn.Oranı%"_s);
    QCOMPARE(header(u"KALAN"_s), u"Kalan Bakiye"_s);
    // OEM2 is hidden but the user may show it; STOKHAR_NO can never be shown.
    QVERIFY(g->isColumnOffered(u"OEM2"_s) && !g->isColumnVisible(u"OEM2"_s));
    QVERIFY(!g->isColumnOffered(u"STOKHAR_NO"_s));
}

void TestBalances::columnWidthsByScreen_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<bool>("weighted");
    // The switch between best fit and weights lies between 1152 and 1153.
    QTest::newRow("1024: best fit") << 1024 << false;
    QTest::newRow("1152: best fit") << 1152 << false;
    QTest::newRow("1153: by weight") << 1153 << true;
    QTest::newRow("1920: by weight") << 1920 << true;
}

void TestBalances::columnWidthsByScreen()
{
    QFETCH(int, screenWidth);
    QFETCH(bool, weighted);
    TSonucBilgisi session = customer;
    auto w = window(session);
    w->resize(1200, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    grid::Grid *g = w->grid();
    const auto widths = [&] {
        QList<int> list;
        for (const QString &c : g->visibleColumns())
            list << g->columnWidth(c);
        return list;
    };
    g->bestFit();
    const QList<int> fitted = widths();
    g->arrangeByWeight();
    const QList<int> byWeight = widths();
    // Both arrangements are measured first and must differ, or the comparison below could not tell
    // them apart.
    QVERIFY(fitted != byWeight);

    // The opposite arrangement is applied first so the final widths cannot be left over from an
    // earlier one.
    w->arrangeColumns(weighted ? 800 : 1920); // the other arrangement first
    w->arrangeColumns(screenWidth);
    QCOMPARE(widths(), weighted ? byWeight : fitted);
    if (weighted) {
        // weight × unit, unit = (grid width − 30) ÷ the sum of the visible weights (23)
        QCOMPARE(g->columnWidth(u"STOKADI"_s), 3 * ((g->width() - 30) / 23));
    }
}

void TestBalances::changeDialog_data()
{
    QTest::addColumn<QString>("typed"); // empty: nothing typed
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("sent");

    // none (−1) marks rows where the dialog must stay open.
    const int ok = QDialog::Accepted, none = -1;
    QTest::newRow("starts at 1") << QString() << u"Enter"_s << ok << 1;
    QTest::newRow("Enter sends what is typed") << u"5000"_s << u"Enter"_s << ok << 5000;
    // Değiştir clamps the typed value into 1–1000, so 5000 becomes 1000 while Enter sends 5000 as
    // it is.
    QTest::newRow("Değiştir pulls into 1-1000") << u"5000"_s << u"Değiştir"_s << ok << 1000;
    // Enter with 0 leaves the dialog open, and yeniBakiye() still reports the 0.
    QTest::newRow("0 and Enter stays open") << u"0"_s << u"Enter"_s << none << 0;
    QTest::newRow("0 and Değiştir gives 1") << u"0"_s << u"Değiştir"_s << ok << 1;
    QTest::newRow("within limits") << u"12"_s << u"Değiştir"_s << ok << 12;
    // Vazgeç rejects the dialog, yet yeniBakiye() reports the typed 12.
    QTest::newRow("Vazgeç") << u"12"_s << u"Vazgeç"_s << int(QDialog::Rejected) << 12;
}

void TestBalances::changeDialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, action);
    QFETCH(int, result);
    QFETCH(int, sent);
    Tbakiyedegistir dialog;
    Tbakiyedegistir::Line line;
    // The old balance is 7, but the spin box starts at 1 regardless.
    line.bakiye = 7;
    dialog.setLine(line, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *adet = dialog.findChild<widgets::SpinEdit *>(u"adet"_s);
    QCOMPARE(adet->text(), u"1"_s); // not the old balance
    QTest::keyClicks(adet, typed);  // replaces the selected 1
    if (action == u"Enter")
        QTest::keyClick(adet, Qt::Key_Return);
    else
        dialog.findChild<QPushButton *>(action == u"Değiştir" ? u"Button1"_s : u"Button2"_s)->click();
    if (result == -1) {
        QVERIFY(dialog.isVisible());
    } else {
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
    }
    QCOMPARE(dialog.yeniBakiye(), sent);
}

void TestBalances::changeDialogLabels()
{
    // Quantities in their shortest form; without the stock on hand its caption stays alone.
    Tbakiyedegistir dialog;
    // The four numbers fill alinansiparis 12, teslimedilen 4.5, the stock on hand 300 and
    // eskibakiye 7.5; false hides the stock on hand.
    dialog.setLine({u"TAR-100012"_s, u"ACİL"_s, u"F00444"_s, u"TARMAK"_s, u"FIAT DOBLO"_s, 12, 4.5, 300, 7.5}, false);
    QCOMPARE(label(dialog, "barkod"), u"TAR-100012"_s);
    QCOMPARE(label(dialog, "adi"), u"ACİL"_s);
    QCOMPARE(label(dialog, "alinansiparis"), u"12"_s);
    // Turkish decimal comma in the shortest form: 4.5 shows as "4,5" and 12 as "12".
    QCOMPARE(label(dialog, "teslimedilen"), u"4,5"_s);
    QCOMPARE(label(dialog, "eskibakiye"), u"7,5"_s);
    QCOMPARE(label(dialog, "elimizde"), QString());
    QVERIFY(!dialog.findChild<QLabel *>(u"elimizde"_s)->isVisibleTo(&dialog));
    bool caption = false;
    // The caption has no known object name, so it is found by its text.
    for (const QLabel *l : dialog.findChildren<QLabel *>())
        caption |= l->text() == u"Elimizde:" && l->isVisibleTo(&dialog);
    QVERIFY(caption);
    dialog.setLine({u"X"_s, {}, {}, {}, {}, 12, 4.5, 300, 7.5}, true);
    QCOMPARE(label(dialog, "elimizde"), u"300"_s);
}

void TestBalances::priceDialog_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("withTax");
    // Worked example: 100 less 10 % is 90, and the rows' tax column is the net plus 20 %, so 108;
    // likewise 12500 less 20 % is 10000 and 12000 with tax.
    QTest::newRow("discount") << 100.0 << 10.0 << u"90,00"_s << u"108,00"_s;
    QTest::newRow("no discount, two integer digits") << 5.0 << 0.0 << u"05,00"_s << u"06,00"_s;
    QTest::newRow("grouping") << 12500.0 << 20.0 << u"10.000,00"_s << u"12.000,00"_s;
    // A 100 % discount brings both figures to zero.
    QTest::newRow("all off") << 80.0 << 100.0 << u"00,00"_s << u"00,00"_s;
}

void TestBalances::priceDialog()
{
    QFETCH(double, price);
    QFETCH(double, discount);
    QFETCH(QString, net);
    QFETCH(QString, withTax);
    Tfiyatdegistir dialog;
    dialog.setValues(price, discount);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The design caption until a key is released in a box.
    QCOMPARE(label(dialog, "LBLNET"), u"Net Fiyat:"_s);
    QCOMPARE(label(dialog, "LABELKDV"), u"Net Fiyat:"_s);
    auto *iskonto = dialog.findChild<widgets::NumberEdit *>(u"_iskonto"_s);
    // Releasing Shift changes no text, yet any key release in the box is enough to recalculate.
    QTest::keyRelease(iskonto, Qt::Key_Shift);
    QCOMPARE(label(dialog, "LBLNET"), net);
    QCOMPARE(label(dialog, "LABELKDV"), withTax);

    // An emptied price box counts as 0.
    auto *fiyat = dialog.findChild<widgets::NumberEdit *>(u"_fiyat"_s);
    fiyat->selectAll();
    // After Backspace the box is empty, and the dialog then uses 0 as the price.
    QTest::keyClick(fiyat, Qt::Key_Backspace);
    QCOMPARE(dialog.fiyat(), 0.0);
    QCOMPARE(label(dialog, "LBLNET"), u"00,00"_s);
}

void TestBalances::changesAsTheServerStoresThem()
{
    TSonucBilgisi session = manager;
    session.SetCARINO(busiestCustomerOfRep1());
    auto w = window(session, Opener::CustomerSelection);
    grid::Grid *g = w->grid();
    // Three lines are needed, one for each change below.
    QVERIFY(g->rowCount() >= 3);
    // Focuses the given row and returns its line's stokhar_no, the key used to read the stored
    // line.
    const auto line = [&](int row) {
        g->focusRow(row);
        return g->focusedValue(u"STOKHAR_NO"_s).toInt();
    };

    // "Bakiye Değiştir": 5 remain to be delivered, beside what was.
    int stokhar = line(0);
    StoredLine before = stored(stokhar);
    // The callback acts on the Tbakiyedegistir that B2Click opens: typing 5 replaces the
    // preselected 1 and Enter accepts.
    testsupport::onModal<Tbakiyedegistir>(this, [](Tbakiyedegistir &d) {
        auto *adet = d.findChild<widgets::SpinEdit *>(u"adet"_s);
        QTest::keyClicks(adet, u"5"_s);
        QTest::keyClick(adet, Qt::Key_Return);
    });
    w->B2Click();
    StoredLine after = stored(stokhar);
    // Worked example: with 4 delivered, a new balance of 5 stores miktar 9 and clears iptal.
    QCOMPARE(after.miktar, before.teslimedilen + 5);
    QCOMPARE(after.iptal, 0.0);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0).text, u"Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"_s);
    QCOMPARE(boxes.at(0).defaultButton, int(mbEvet));
    QCOMPARE(boxes.at(1).text, u"Bakiye Değiştirildi !"_s);
    QCOMPARE(boxes.at(1).kind, int(mtBilgi));

    // "Fiyat Değiştir": price and discount; the ordered quantity stays.
    boxes.clear();
    stokhar = line(1);
    before = stored(stokhar);
    testsupport::onModal<Tfiyatdegistir>(this, [](Tfiyatdegistir &d) {
        d.setValues(250, 12.5);
        d.findChild<QPushButton *>(u"Button1"_s)->click();
    });
    w->F1Click();
    after = stored(stokhar);
    QCOMPARE(after.birimfiyat, 250.0);
    QCOMPARE(after.ind1, 12.5);
    // 250 less 12.5 % gives 218.75, stored as the net unit price.
    QCOMPARE(after.netbirimfiyat, 218.75);
    QCOMPARE(after.miktar, before.miktar);
    QCOMPARE(boxes.size(), 1); // no question first
    QCOMPARE(boxes.at(0).text, u"Fiyat Değiştirildi !"_s);

    // "Bakiyeyi Sil": what remains is cancelled, and the line leaves the list.
    boxes.clear();
    const int rows = g->rowCount();
    stokhar = line(2);
    before = stored(stokhar);
    // No dialog here: only the confirmation, which the handler answers Evet.
    w->B1Click();
    after = stored(stokhar);
    // Worked example: miktar 10 with 4 delivered stores iptal 6, the whole remainder.
    QCOMPARE(after.iptal, before.miktar - before.teslimedilen);
    QCOMPARE(g->rowCount(), rows - 1);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).text, u"Sipariş Bakiyesini Silmek İstiyor musunuz ?"_s);
    // Deletion defaults to Hayır, whereas the balance change defaulted to Evet.
    QCOMPARE(boxes.at(0).defaultButton, int(mbHayir));
    QVERIFY(errors.isEmpty());
}

void TestBalances::priceChangeRefusedForType1()
{
    // The client's record claims type 2; the server knows this login as type 1.
    server.login(u"DEMO-SATICI"_s);
    TSonucBilgisi session = rep;
    session.SetMusteriTipi(2);
    session.SetCARINO(busiestCustomerOfRep1());
    auto w = window(session, Opener::CustomerSelection);
    grid::Grid *g = w->grid();
    // The window decides from the client's record, so the price action is offered even though the
    // server will refuse it.
    QVERIFY(w->findChild<QAction *>(u"F1"_s)->isVisible());
    QVERIFY(g->rowCount() >= 2);
    const int rows = g->rowCount();
    g->focusRow(0);
    const int stokhar = g->focusedValue(u"STOKHAR_NO"_s).toInt();
    const StoredLine before = stored(stokhar);
    // Another line is closed behind the window's back: a reload would drop it from the list.
    g->focusRow(1);
    // After this update, a reload would drop that line and shrink the row count, which the final
    // check would reveal.
    sql(u"UPDATE order_lines SET iptal = miktar - teslimedilen WHERE stokhar_no = ?"_s,
        {g->focusedValue(u"STOKHAR_NO"_s)});
    g->focusRow(0);

    testsupport::onModal<Tfiyatdegistir>(this, [](Tfiyatdegistir &d) {
        d.setValues(1, 0);
        d.findChild<QPushButton *>(u"Button1"_s)->click();
    });
    w->F1Click();
    // The server's refusal reaches the error report handler, not a message box.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(u"Fiyat değiştirme yetkiniz yok"_s), qPrintable(errors.first()));
    QVERIFY(boxes.isEmpty()); // no "Fiyat Değiştirildi !"
    QCOMPARE(stored(stokhar).birimfiyat, before.birimfiyat);
    QCOMPARE(g->rowCount(), rows); // the list as it was: not fetched again

    // A representative of type 1 changes only the lines of his own customers.
    errors.clear();
    QSqlQuery other = sql(u"SELECT l.stokhar_no, l.sepetsirano FROM order_lines l JOIN orders o ON o.idno = l.idno"
                          " JOIN customers cu ON cu.carino = o.carino WHERE cu.saticino <> 1 LIMIT 1"_s);
    QVERIFY(other.next());
    const int foreign = other.value(0).toInt();
    const StoredLine foreignBefore = stored(foreign);
    const int foreignSepet = other.value(1).toInt();
    // Calls the server directly, past the window, with a line of a customer not belonging to
    // representative 1.
    const auto change = [&](TServerMethods1Client &p) {
        return p.BakiyeDegistir(rep, 0, foreignSepet, foreign, 3, 3, QString());
    };
    // The server throws, and the stored quantity stays as it was.
    QVERIFY_THROWS_EXCEPTION(datasnap::DataSnapError, server.call(change));
    QCOMPARE(stored(foreign).miktar, foreignBefore.miktar);
    server.login(u"DEMO-MUDUR"_s); // as the other cases
}

void TestBalances::focusChangesAreCoalesced()
{
    TSonucBilgisi session = manager;
    session.SetCARINO(busiestCustomerOfRep1());
    auto w = window(session);
    QSignalSpy fetched(w.get(), &Tbakiyesiparisler::orderDetailsShown);
    grid::Grid *g = w->grid();
    // One press fewer than the rows, so the last press lands on the last line.
    const int presses = g->rowCount() - 1;
    QVERIFY(presses >= 3);
    const int first = g->focusedValue(u"IDNO"_s).toInt();
    // The down arrow held through the list: every press moves the focus before the window is
    // idle again.
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(g->view(), Qt::Key_Down);
    const int last = g->focusedValue(u"IDNO"_s).toInt();
    QVERIFY(last != first);
    // Waits for at least one fetch, then drains the remaining queued events before counting.
    QTRY_VERIFY(!fetched.isEmpty());
    QCoreApplication::processEvents();
    // Fewer fetches than presses shows the focus changes were merged; the last fetch must be for
    // the last focused order.
    QVERIFY2(fetched.count() < presses, qPrintable(QString::number(fetched.count())));
    QCOMPARE(fetched.last().at(0).toInt(), last);
    const TSiparisDipAyrinti dip =
        *server.call([last](TServerMethods1Client &p) { return p.SiparisAytintisiDip(0, last); });
    // The window's details equal a fresh server query for the same order.
    QCOMPARE(w->orderDetails(), dip);
    QCOMPARE(label(*w, "_sipdurun"), dip.Durumu());
}

void TestBalances::balancesTab()
{
    TForm1 main;
    ClientSession &s = main.session();
    server.pointAt(s.bagc);
    // The manager record goes into the session before applyUserType(), which sets up the window
    // from the session.
    s.sbilgi = manager;
    s.sbilgi.SetCARINO(busiestCustomerOfRep1());
    main.applyUserType();
    main.resize(1300, 760);
    main.show();
    auto *pages = main.findChild<QTabWidget *>(u"sPageControl1"_s);
    auto *tab = qobject_cast<BalancesPage *>(main.page(u"sTabbakiyeler"));
    QVERIFY(tab);
    QCOMPARE(pages->tabText(pages->indexOf(tab)), u"Bakiyeler"_s);
    // The embedded window is created only when the tab becomes current.
    QVERIFY(!tab->benimbakiyesiparisler());

    pages->setCurrentWidget(tab);
    Tbakiyesiparisler *embedded = tab->benimbakiyesiparisler();
    QVERIFY(embedded);
    QVERIFY(!embedded->isWindow());
    QVERIFY(embedded->isVisible());
    QVERIFY(!embedded->findChild<QPushButton *>(u"Button1"_s)->isVisible()); // no "Kapat"
    QVERIFY(embedded->grid()->rowCount() > 0);
    QVERIFY(embedded->grid()->isColumnVisible(u"ALINANSIPARIS"_s));
    QVERIFY(embedded->findChild<QAction *>(u"F1"_s)->isVisible());
    // QTRY_COMPARE because the embedded window reaches the tab's size only after layout runs.
    QTRY_COMPARE(embedded->size(), tab->size());
    // Escape, which would close a dialog, leaves the embedded window open.
    QTest::keyClick(embedded->grid()->view(), Qt::Key_Escape); // a dialog would close
    QVERIFY(embedded->isVisible());

    // Hidden: freed; shown again: a new window, loaded anew.
    QPointer<Tbakiyesiparisler> old = embedded;
    // Leaving the tab frees the window, which the QPointer shows by turning null.
    pages->setCurrentIndex(0);
    QVERIFY(!tab->benimbakiyesiparisler());
    QVERIFY(old.isNull());
    pages->setCurrentWidget(tab);
    QVERIFY(tab->benimbakiyesiparisler());
    QVERIFY(tab->benimbakiyesiparisler()->grid()->rowCount() > 0);
    // The tab is left again so the modal window below is the only balances window open.
    pages->setCurrentIndex(0);

    // "Sipariş Bakiyeleriniz" of the previous orders: the same customer, modal, without the
    // ordered and given quantities.
    bool opened = false, onHand = false, given = true;
    int carino = 0;
    testsupport::onModal<Tbakiyesiparisler>(this, [&](Tbakiyesiparisler &w) {
        opened = true;
        onHand = w.grid()->isColumnVisible(u"ELDEKI"_s);
        given = w.grid()->isColumnVisible(u"ALINANSIPARIS"_s);
        carino = w.grid()->focusedValue(u"CARINO"_s).toInt();
        w.close();
    });
    QAction *balances = main.findChild<QAction *>(u"SipariBakiyeleriniz1"_s);
    QVERIFY(balances->isEnabled());
    balances->trigger();
    QVERIFY(opened);
    QVERIFY(onHand && !given);
    QCOMPARE(carino, s.sbilgi.CARINO());
}

void TestBalances::fromCustomerSelection()
{
    TSonucBilgisi session = rep;
    Tseccari selection;
    selection.bag = &bagc;
    selection.bilgim = &session;
    // Enter in the search box loads the customer list into CARILER.
    QTest::keyClick(selection.findChild<QLineEdit *>(u"NEdit1"_s), Qt::Key_Return);
    QVERIFY(selection.CARILER->RecordCount() > 1);
    auto *customers = selection.findChild<grid::Grid *>(u"cxGrid1"_s);
    const int chosen = busiestCustomerOfRep1();
    // Moves the focus row by row until the chosen customer is focused or the rows run out; the
    // QCOMPARE below catches the second case.
    for (int row = 0; customers->focusedValue(u"CARINO"_s).toInt() != chosen && row < customers->rowCount(); ++row)
        customers->focusRow(row);
    QCOMPARE(customers->focusedValue(u"CARINO"_s).toInt(), chosen);
    const QString name = customers->focusedValue(u"CARIADI"_s).toString();

    // Each flag starts opposite to the expected value, so the checks prove the callback ran.
    bool maximised = false, onHand = false, given = false, priceChange = true;
    int rows = 0;
    QString listed;
    testsupport::onModal<Tbakiyesiparisler>(this, [&](Tbakiyesiparisler &w) {
        maximised = w.windowState() & Qt::WindowMaximized;
        onHand = w.grid()->isColumnVisible(u"ELDEKI"_s);
        given = w.grid()->isColumnVisible(u"VERILENSIPARIS"_s);
        priceChange = w.findChild<QAction *>(u"F1"_s)->isVisible();
        rows = w.grid()->rowCount();
        listed = w.grid()->focusedValue(u"CARIADI"_s).toString();
        w.findChild<QPushButton *>(u"Button1"_s)->click(); // "Kapat"
    });
    QAction *b1 = selection.findChild<QAction *>(u"B1"_s);
    QVERIFY(b1->isEnabled());
    b1->trigger();
    QVERIFY(maximised);
    QVERIFY(onHand && given);
    QVERIFY(!priceChange); // type 1
    QVERIFY(rows > 0);
    QCOMPARE(listed, name);
    // The window showed another customer's lines, but the session keeps its own customer number.
    QCOMPARE(session.CARINO(), rep.CARINO()); // the session keeps its customer
}

void TestBalances::modalForTheSession()
{
    TSonucBilgisi session = customer;
    QRect screen, placed;
    bool onHand = true;
    int rows = 0, carino = 0;
    testsupport::onModal<Tbakiyesiparisler>(this, [&](Tbakiyesiparisler &w) {
        screen = w.screen()->geometry();
        placed = w.geometry();
        onHand = w.grid()->isColumnVisible(u"ELDEKI"_s);
        rows = w.grid()->rowCount();
        carino = w.grid()->focusedValue(u"CARINO"_s).toInt();
        w.close();
    });
    // Blocks until the callback closes the window.
    Tbakiyesiparisler::openModal(nullptr, bagc, session);
    QVERIFY(screen.isValid());
    // Worked example: on a 1920 × 1080 screen the window sits 50 from the left and is 1820 wide
    // and 930 high.
    QCOMPARE(placed.left(), screen.left() + 50);
    QCOMPARE(placed.width(), screen.width() - 100);
    QCOMPARE(placed.height(), screen.height() - 150);
    QVERIFY(!onHand); // a customer
    QVERIFY(rows > 0);
    // The customer fixture's own customer number.
    QCOMPARE(carino, 1);
}

QTEST_MAIN(TestBalances)
#include "tst_balances.moc"
