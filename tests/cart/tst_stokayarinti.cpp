// The add-to-cart dialog: captions and prices per source, pack rounding, line totals, and the
// opening routines against the dealer server on 127.0.0.1 (a scripted server for the broken
// answers).

#include "cart/stokayarintiU.h"
#include "dealer/server/db.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/uihooks.h"
#include "platform/widgets/numberedit.h"
#include "platform/widgets/spinedit.h"
#include "server/proxim.h"
#include "shared/servercalls.h"
#include "shared/utils.h"
#include "support/fakeserver.h"
#include "support/loopbackdealer.h"
#include "support/modal.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using testsupport::connectionTo;
using Source = Tstokayarinti::Source;

// Lets Source be used as a QTest data column.
Q_DECLARE_METATYPE(Tstokayarinti::Source)

namespace {

// Tries a label first, then a line edit with the same name, which must exist when no label
// matches.
QString text(const Tstokayarinti &d, const char *name)
{
    const QString n = QString::fromLatin1(name);
    if (auto *l = d.findChild<QLabel *>(n))
        return l->text();
    return d.findChild<QLineEdit *>(n)->text();
}

widgets::SpinEdit *adet(const Tstokayarinti &d)
{
    return d.findChild<widgets::SpinEdit *>(u"adet"_s);
}

// Replaces the quantity box's text as a user would: select all, type.
void typeQuantity(const Tstokayarinti &d, const QString &typed)
{
    // Selecting all first makes the typed text replace the old value; Delete clears it when the
    // text is empty.
    adet(d)->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(adet(d), Qt::Key_Delete);
    else
        QTest::keyClicks(adet(d), typed);
}

// One stock-list row with the columns the dialog reads.
void stockRow(dataset::ClientDataSet &ds, const QVariant &pack, int k, double kdv, double fiyat, double net,
              double withVat, const QString &discount)
{
    using dataset::FieldType;
    // Fields are filled below by index, so the column order here fixes where each argument goes.
    // The pack goes to OZELKOD1, k to K, withVat to KDVDAHIL and net to NETFIYAT; withVat comes
    // before net in both lists.
    ds.CreateDataSet({{u"STOK_STOKNO"_s, FieldType::Integer},
                      {u"BARKOD"_s, FieldType::String, 50},
                      {u"ADI"_s, FieldType::String, 100},
                      {u"MARKA"_s, FieldType::String, 50},
                      {u"FINISHKOD"_s, FieldType::String, 50},
                      {u"MODEL"_s, FieldType::String, 100},
                      {u"KDV"_s, FieldType::Float},
                      {u"OZELKOD1"_s, FieldType::Integer},
                      {u"K"_s, FieldType::Integer},
                      {u"FIYAT"_s, FieldType::Float},
                      {u"KDVDAHIL"_s, FieldType::Float},
                      {u"NETFIYAT"_s, FieldType::Float},
                      {u"INDIRIMYAZI"_s, FieldType::String, 30}});
    // One row is appended, and it stays the current record that the dialog reads.
    ds.Append();
    const QVariantList values{
        7,   u"FR-100"_s, u"FREN BALATASI ÖN"_s, u"BOSCH"_s, u"F-1"_s, u"DOBLO"_s, kdv, pack, k, fiyat, withVat,
        net, discount};
    for (int c = 0; c < values.size(); ++c)
        ds.Fields(c).SetValue(values[c]);
}

} // namespace

class TestStokayarinti : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    // The customer record of DEMO-MUSTERI, passed to every cart call; it is not a client session.
    TSonucBilgisi session;
    QList<uihooks::Message> boxes;
    QStringList plain;
    QStringList errors;

    // Returns the first column of the first row, or an invalid QVariant when the query fails or
    // finds no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(QSqlDatabase::database(u"probe"_s));
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return {};
        return q.value(0);
    }

    // The cart as the cart page would fetch it.
    void loadCart(dataset::ClientDataSet &sepet)
    {
        // Fetches the customer's cart as the server holds it now.
        sepet.LoadTable(server.call([&](TServerMethods1Client &p) { return p.SepetVer2(session.CARINO()); }));
    }

    // Runs `act` on the add-to-cart dialog once it is open modally.
    void whenDialogOpens(std::function<void(Tstokayarinti &)> act) { testsupport::onModal<Tstokayarinti>(this, act); }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(server.start({200, 3}));
        session = *server.call([](TServerMethods1Client &p) { return p.BuyukGetir(u"DEMO-MUSTERI"_s); });
        QVERIFY(session.CARINO() > 0);
        // A separate connection to the server's database file, used by scalar to pick items and
        // read packs and barcodes.
        QSqlDatabase probe = dealer::Db::open(server.databasePath(), u"probe"_s);
        QVERIFY(probe.isOpen());
    }
    void init()
    {
        boxes.clear();
        plain.clear();
        errors.clear();
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            boxes << m;
            return mrTamam;
        });
        // Plain messages are kept here because the picture tests check them.
        uihooks::setPlainMessageHandler([this](const QString &t) { plain << t; });
        uihooks::setErrorReportHandler([this](const QString &t) { errors << t; });
        uihooks::setSleepHandler([](int) {});
    }
    void cleanupTestCase()
    {
        QSqlDatabase::removeDatabase(u"probe"_s);
        server.stop();
    }

    void captionsAndPrices_data();
    void captionsAndPrices();
    void packRounding_data();
    void packRounding();
    void addFromStockListThroughServer();
    void updateModeChangesTheLine();
    void pictures_data();
    void pictures();
    void sendFailures();
};

void TestStokayarinti::captionsAndPrices_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("net");
    QTest::addColumn<double>("withVat");
    QTest::addColumn<QString>("priceCaption");
    QTest::addColumn<QString>("discountCaption");
    QTest::addColumn<QString>("vatBox");
    QTest::addColumn<QString>("totalOnOpening");
    QTest::addColumn<QString>("totalAfterChange"); // quantity changed and changed back

    // Pack 3 throughout, KDV 18, FIYAT 12,50, discount text "10+5".
    QTest::newRow("stock list, plain: 0.625 x 3 rounds up")
        << Source::StockList << 0 << 0.53 << 0.625 << u"Fiyat:"_s << u"İndirim: %10+5"_s << u"0,63"_s << u"1,88"_s
        << u"1,88"_s;
    // K 1 switches to the campaign captions and shows KDVDAHIL, 9.44, in the VAT box. The total is
    // 9.44 x 3 = 28.32 both at opening and after the change.
    QTest::newRow("stock list, campaign") << Source::StockList << 1 << 8.0 << 9.44 << u"Kampanyalı Fiyat:"_s
                                          << u"Kampanyalı 10+5"_s << u"9,44"_s << u"28,32"_s << u"28,32"_s;
    QTest::newRow("stock list, unknown campaign state: no prices")
        << Source::StockList << -1 << 8.0 << 9.44 << u"Fiyat:"_s << u"İndirim:"_s << u"0,00"_s << u"0,00"_s
        << u"0,00"_s;
    // 10.125 x 1.18 = 11.9475: the box shows the client's 11,95, the first total the server's 11,94.
    QTest::newRow("new item, plain") << Source::NewItems << 0 << 10.125 << 11.94 << u"Fiyat:"_s << u"İndirim:  % 10+5"_s
                                     << u"11,95"_s << u"35,82"_s << u"35,85"_s;
    // For a campaign new item the VAT box shows the server's 11,94, so both totals are 11.94 x 3 =
    // 35.82.
    QTest::newRow("new item, campaign") << Source::NewItems << 1 << 10.125 << 11.94 << u"Kampanyalı Fiyat:"_s
                                        << u"Kampanyalı 10+5"_s << u"11,94"_s << u"35,82"_s << u"35,82"_s;
    // On the campaign page the captions are those of a campaign even with K 0.
    QTest::newRow("campaign page ignores K") << Source::CampaignItems << 0 << 8.0 << 9.44 << u"Kampanyalı Fiyat:"_s
                                             << u"Kampanyalı 10+5"_s << u"9,44"_s << u"28,32"_s << u"28,32"_s;
}

void TestStokayarinti::captionsAndPrices()
{
    QFETCH(Source, source);
    QFETCH(int, k);
    QFETCH(double, net);
    QFETCH(double, withVat);
    QFETCH(QString, priceCaption);
    QFETCH(QString, discountCaption);

    dataset::ClientDataSet row;
    // Pack 3, KDV 18, FIYAT 12,50 and discount text "10+5"; k, net and the VAT price come from the
    // row.
    stockRow(row, 3, k, 18, 12.5, net, withVat, u"10+5"_s);
    Tstokayarinti d;
    // Fills the dialog from the row's current record in the way of the given source.
    d.fillFromStockRow(row, source);
    d.show();
    QCOMPARE(d.windowTitle(), u"Sepete Ekle"_s);
    QCOMPARE(text(d, "barkod"), u"FR-100"_s);
    QCOMPARE(text(d, "adi"), u"FREN BALATASI ÖN"_s);
    QCOMPARE(text(d, "marka"), u"BOSCH"_s);
    QCOMPARE(text(d, "finishkod"), u"F-1"_s);
    QCOMPARE(text(d, "model"), u"DOBLO"_s);
    QCOMPARE(text(d, "Label2"), priceCaption);
    QCOMPARE(text(d, "indirimoran"), discountCaption);
    QFETCH(QString, vatBox);
    QCOMPARE(text(d, "kdvdahiltutar"), vatBox);
    // With an unknown campaign state (negative K) no unit price is shown.
    QCOMPARE(text(d, "birimfiyat"), k < 0 ? u"0,00"_s : u"12,50"_s);
    QFETCH(QString, totalOnOpening);
    QCOMPARE(text(d, "geneltutar"), totalOnOpening);

    // Changing the quantity and back recomputes the total from the box. For a plain new item this
    // gives 11.95 x 3 = 35.85, where opening used the server's 35.82.
    typeQuantity(d, u"6"_s);
    typeQuantity(d, u"3"_s);
    QFETCH(QString, totalAfterChange);
    QCOMPARE(text(d, "geneltutar"), totalAfterChange);
}

void TestStokayarinti::packRounding_data()
{
    QTest::addColumn<QVariant>("pack");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");

    // Quantities round up to whole packs, and at least one pack: 1 becomes 12.
    QTest::newRow("1 -> one pack") << QVariant(12) << u"1"_s << 12;
    QTest::newRow("13 -> 24") << QVariant(12) << u"13"_s << 24;
    QTest::newRow("12 stays") << QVariant(12) << u"12"_s << 12;
    // Zero and an empty box both become one pack.
    QTest::newRow("0 -> one pack") << QVariant(12) << u"0"_s << 12;
    QTest::newRow("empty -> one pack") << QVariant(12) << QString() << 12;
    // 20000 is beyond the box's top, so it becomes 9996 = 833 x 12, the last whole pack under the
    // top.
    QTest::newRow("beyond the top -> last whole pack") << QVariant(12) << u"20000"_s << 9996;
    // Without a pack value each piece is its own pack, so 7 stays 7.
    QTest::newRow("no pack value: single pieces") << QVariant() << u"7"_s << 7;
    QTest::newRow("pack 0 counts as 1") << QVariant(0) << u"7"_s << 7;
}

void TestStokayarinti::packRounding()
{
    QFETCH(QVariant, pack);
    QFETCH(QString, typed);
    QFETCH(int, expected);

    dataset::ClientDataSet row;
    stockRow(row, pack, 0, 18, 10, 10, 11.8, u"0"_s);
    Tstokayarinti d;
    d.fillFromStockRow(row, Source::StockList);
    // QVariant().toInt() is 0, so both a missing pack and a pack of 0 give p = 1.
    const int p = qMax(1, pack.toInt());
    QCOMPARE(d.koliadet(), p);
    // The dialog proposes one pack; the step and the minimum are also one pack.
    QCOMPARE(adet(d)->value(), p); // one pack proposed
    QCOMPARE(adet(d)->singleStep(), p);
    QCOMPARE(adet(d)->minimum(), p);

    // Leaving the box rounds.
    d.show();
    // The window must be active so the focus change below delivers a focus-out to the box.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    adet(d)->setFocus();
    typeQuantity(d, typed);
    // Moving focus to the "Vazgeç" button leaves the box, and leaving it rounds the value.
    d.findChild<QPushButton *>(u"ParcaliTus2"_s)->setFocus();
    QCOMPARE(adet(d)->value(), expected);
    QCOMPARE(adet(d)->text(), QString::number(expected));

    // Confirming with Enter, without leaving the box, rounds as well.
    adet(d)->setFocus();
    typeQuantity(d, typed);
    // Return accepts the dialog, and the value it reports is rounded even though focus never left
    // the box.
    QTest::keyClick(adet(d), Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.quantity(), expected);
}

void TestStokayarinti::addFromStockListThroughServer()
{
    const int carino = session.CARINO();
    // Picks an item that has a picture, a pack above 1 so rounding shows, no campaign, and no line
    // yet in this customer's cart, so adding it must create a new line.
    const QVariant stokno =
        scalar(u"SELECT stokno FROM stock WHERE resim = 1 AND ozelkod1 > 1 AND kampanya = 0"
               " AND stokno NOT IN (SELECT stokno FROM cart WHERE carino = ?) ORDER BY stokno LIMIT 1"_s,
               {carino});
    QVERIFY(stokno.isValid());
    const QString barkod = scalar(u"SELECT barkod FROM stock WHERE stokno = ?"_s, {stokno}).toString();
    const int pack = scalar(u"SELECT ozelkod1 FROM stock WHERE stokno = ?"_s, {stokno}).toInt();

    dataset::ClientDataSet stok;
    // The item is fetched by barcode and located, since the add routine works on the current
    // record.
    stok.LoadTable(server.call([&](TServerMethods1Client &p) { return p.StokAraGetir(barkod, session); }));
    QVERIFY(stok.Locate(u"STOK_STOKNO"_s, stokno));
    const int linesBefore = scalar(u"SELECT count(*) FROM cart WHERE carino = ?"_s, {carino}).toInt();
    auto bagc = server.connection();
    int reloads = 0;

    // "Vazgeç" sends nothing.
    whenDialogOpens([](Tstokayarinti &d) { d.findChild<QPushButton *>(u"ParcaliTus2"_s)->click(); });
    // Opens the dialog modally; the handler set above presses "Vazgeç", so nothing is sent and the
    // cart is not reloaded.
    Tstokayarinti::StokSepeteEkle(nullptr, *bagc, session, stok, [&] { ++reloads; });
    QCOMPARE(reloads, 0);
    QCOMPARE(scalar(u"SELECT count(*) FROM cart WHERE carino = ?"_s, {carino}).toInt(), linesBefore);

    // 13 typed and Enter: the line goes to the server in whole packs.
    bool pictureShown = false;
    QString shownBarkod;
    // The handler records what the dialog shows before typing 13 and confirming with Enter.
    whenDialogOpens([&](Tstokayarinti &d) {
        pictureShown = !d.picture()->showsPlaceholder();
        shownBarkod = text(d, "barkod");
        typeQuantity(d, u"13"_s);
        QTest::keyClick(adet(d), Qt::Key_Return);
    });
    Tstokayarinti::StokSepeteEkle(nullptr, *bagc, session, stok, [&] { ++reloads; });
    QVERIFY(pictureShown);
    QCOMPARE(shownBarkod, barkod);
    QCOMPARE(reloads, 1);
    QVERIFY(boxes.isEmpty() && plain.isEmpty() && errors.isEmpty());

    dataset::ClientDataSet sepet;
    loadCart(sepet);
    QCOMPARE(sepet.RecordCount(), linesBefore + 1);
    QVERIFY(sepet.Locate(u"STOKNO"_s, stokno));
    // Integer ceiling to whole packs: with a pack of 12, (13 + 11) / 12 * 12 = 24.
    QCOMPARE(sepet.FieldByName(u"MIKTAR"_s).AsFloat(), double((13 + pack - 1) / pack * pack));
    // The line is recorded under the session's own number.
    QCOMPARE(sepet.FieldByName(u"VERENIDNO"_s).AsInteger(), qint64(session.Sirano()));
}

void TestStokayarinti::updateModeChangesTheLine()
{
    const int carino = session.CARINO();
    dataset::ClientDataSet sepet;
    loadCart(sepet);
    // Relies on the line added by the previous test, so the two tests must run in this order.
    QVERIFY(!sepet.IsEmpty()); // the previous test's line at least
    sepet.Last();
    const QVariant stokno = sepet.FieldByName(u"STOKNO"_s).Value();
    const int sirano = int(sepet.FieldByName(u"SIRANO"_s).AsInteger());
    const int lines = sepet.RecordCount();
    const int pack = scalar(u"SELECT ozelkod1 FROM stock WHERE stokno = ?"_s, {stokno}).toInt();
    const double miktar = sepet.FieldByName(u"MIKTAR"_s).AsFloat();

    // The pack comes from a stock row only when it stands on the same item.
    dataset::ClientDataSet stok;
    {
        // A row from the new-items list is made current, stepping off the item itself if it comes
        // first. A cart line paired with a row for a different item gets a pack of 1.
        stok.LoadTable(server.call([&](TServerMethods1Client &p) { return p.YenilerVer2(carino); }));
        const QString barkod = scalar(u"SELECT barkod FROM stock WHERE stokno = ?"_s, {stokno}).toString();
        // Fetched now but loaded only after the check, so the search result can become the stock
        // list afterwards.
        dataset::Table found = server.call([&](TServerMethods1Client &p) { return p.StokAraGetir(barkod, session); });
        stok.First();
        if (stok.FieldByName(u"STOK_STOKNO"_s).Value() == stokno)
            stok.Next();
        Tstokayarinti other;
        other.fillFromCartLine(sepet, &stok);
        QCOMPARE(other.koliadet(), 1);
        // The search result replaces the new-items list, and locating the item makes it the row
        // matched to the cart line.
        stok.LoadTable(std::move(found));
        QVERIFY(stok.Locate(u"STOK_STOKNO"_s, stokno));
    }

    auto bagc = server.connection();
    int reloads = 0;
    QString quantityShown;
    QString vatShown;
    // Records the quantity and VAT price shown at opening, then types three whole packs (so no
    // rounding applies) and confirms with "ParcaliTus1".
    whenDialogOpens([&](Tstokayarinti &d) {
        quantityShown = adet(d)->text();
        vatShown = text(d, "kdvdahiltutar");
        QCOMPARE(d.koliadet(), pack);
        typeQuantity(d, QString::number(3 * pack));
        d.findChild<QPushButton *>(u"ParcaliTus1"_s)->click();
    });
    // Opens the dialog on the last cart line, with the located stock row supplying the pack.
    Tstokayarinti::SepetSatirDegistir(nullptr, *bagc, session, sepet, &stok, [&] { ++reloads; });
    // The box opens with the cart line's quantity as a whole number.
    QCOMPARE(quantityShown, QString::number(int(miktar)));
    // The expected VAT price is the line's net unit price times (KDV/100 + 1), passed through
    // Yuvarla. For example, 10.125 x 1.18 = 11.9475 shows as 11,95.
    const double withVat =
        Yuvarla(sepet.FieldByName(u"NETBIRIMFIYAT"_s).AsFloat() * (sepet.FieldByName(u"KDV"_s).AsFloat() / 100 + 1));
    QCOMPARE(vatShown, QLocale().toString(withVat, 'f', 2));
    QCOMPARE(reloads, 2); // once for the accepted change, once more by the update mode
    QVERIFY(errors.isEmpty());

    dataset::ClientDataSet after;
    loadCart(after);
    QCOMPARE(after.RecordCount(), lines); // changed, not added
    // The line keeps its SIRANO, so it was changed in place.
    QVERIFY(after.Locate(u"SIRANO"_s, sirano));
    QCOMPARE(after.FieldByName(u"MIKTAR"_s).AsFloat(), double(3 * pack));
}

void TestStokayarinti::pictures_data()
{
    // A non-empty answer is served by the scripted server; an empty one means the item is fetched
    // from the dealer server.
    QTest::addColumn<QByteArray>("answer"); // empty: the dealer server itself
    QTest::addColumn<bool>("hasPicture");   // dealer server: an item with a picture
    QTest::addColumn<bool>("expectPicture");
    QTest::addColumn<QString>("message"); // start of the plain message; empty: none

    QTest::newRow("item with a picture") << QByteArray() << true << true << QString();
    QTest::newRow("item without a picture") << QByteArray() << false << false << QString();
    // A short answer leaves the placeholder and raises no message.
    QTest::newRow("stream cut short") << QByteArray(R"({"result":[100,[255,216,255]]})") << false << false << QString();
    // A picture that cannot be read leaves the placeholder, and a plain message starts with "Resim
    // hatası: ".
    QTest::newRow("broken picture") << QByteArray(R"({"result":[4,[1,2,3,4]]})") << false << false
                                    << u"Resim hatası: "_s;
    // The server's error text is passed on after "Aktarım hatası: ", and the placeholder stays.
    QTest::newRow("server error") << QByteArray(R"({"error":"Stok bulunamadı: 9"})") << false << false
                                  << u"Aktarım hatası: Stok bulunamadı: 9"_s;
}

void TestStokayarinti::pictures()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, hasPicture);
    QFETCH(bool, expectPicture);
    QFETCH(QString, message);

    FakeServer fake;
    // The stock number and port used when the scripted server answers; the dealer-server rows
    // replace both.
    int stokno = 9;
    int port = fake.port();
    if (answer.isEmpty()) {
        // The lowest stock number with or without a picture, as the row asks.
        stokno = scalar(u"SELECT min(stokno) FROM stock WHERE resim = ?"_s, {hasPicture ? 1 : 0}).toInt();
        port = server.port();
    } else {
        fake.answer(answer.toStdString());
    }
    auto bagc = answer.isEmpty() ? server.connection() : connectionTo(port);
    ItemPicture picture;
    // Loads the picture into the given widget; on every failure the widget keeps its placeholder.
    Tstokayarinti::StokResmiYukle(*bagc, stokno, &picture);
    QCOMPARE(picture.showsPlaceholder(), !expectPicture);
    if (expectPicture)
        QVERIFY(!picture.image().isNull() && picture.image() != ItemPicture::placeholder());
    else
        QCOMPARE(picture.image(), ItemPicture::placeholder());
    if (message.isEmpty()) {
        // On failure, the unexpected messages are printed joined with "|".
        QVERIFY2(plain.isEmpty(), qPrintable(plain.join(u'|')));
    } else {
        QCOMPARE(plain.size(), 1);
        QVERIFY2(plain.first().startsWith(message), qPrintable(plain.first()));
    }
    QVERIFY(boxes.isEmpty() && errors.isEmpty());
}

void TestStokayarinti::sendFailures()
{
    dataset::ClientDataSet row;
    // Pack 1, so quantity 5 is sent unrounded.
    stockRow(row, 1, 0, 18, 10, 10, 11.8, u"0"_s);
    int reloads = 0;
    const auto reload = [&] { ++reloads; };

    // An answer other than 1: no message, no reload.
    {
        FakeServer fake;
        fake.answer(R"({"result":[0]})");
        auto bagc = connectionTo(fake.port());
        // A result other than 1 makes the call return 0, with no box, no error report and no
        // reload.
        QCOMPARE(Tstokayarinti::SepetSatirEkle(*bagc, session, row, 5, reload), 0);
        // The request path names SepetEkle2, so the add was the call that was made.
        QVERIFY(fake.lastRequest().path.find("SepetEkle2") != std::string::npos);
        QVERIFY(boxes.isEmpty() && errors.isEmpty());
    }
    // An error of the call itself reaches the error report.
    {
        FakeServer fake;
        // An error answer goes to the error report with the server's text. The list was empty
        // before, so it now holds just this report.
        fake.answer(R"({"error":"Geçersiz miktar: 5"})");
        auto bagc = connectionTo(fake.port());
        QCOMPARE(Tstokayarinti::SepetSatirEkle(*bagc, session, row, 5, reload), 0);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains(u"Geçersiz miktar"_s));
    }
    // A server that is down: the connection message, nothing sent.
    int closedPort = 0;
    {
        // The listener closes at the end of the block, which leaves the port with nothing
        // listening.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    auto down = connectionTo(closedPort);
    // Against a server that is down, the call returns 0, shows the connection box and does not
    // reload.
    QCOMPARE(Tstokayarinti::SepetSatirEkle(*down, session, row, 5, reload), 0);
    QCOMPARE(reloads, 0);
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes.last().text, BaglantiKurulamiyor);

    // A data set without a current row opens nothing and sends nothing.
    dataset::ClientDataSet empty;
    // With no current row, neither routine opens a dialog or sends anything, and the reload count
    // stays 0.
    Tstokayarinti::StokSepeteEkle(nullptr, *down, session, empty, reload);
    QCOMPARE(Tstokayarinti::SepetSatirEkle(*down, session, empty, 5, reload), 0);
    QCOMPARE(reloads, 0);
}

QTEST_MAIN(TestStokayarinti)
#include "tst_stokayarinti.moc"
