// The dealer server over real HTTP on 127.0.0.1, with a seeded temporary database, called
// through the client's own proxy.

#include "dealer/server/schema.h"
#include "platform/datasnap/datasnaperror.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/datasnap/streamcopy.h"
#include "server/proxim.h"
#include "support/loopbackdealer.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <httplib.h>

using namespace Qt::StringLiterals;
using datasnap::DataSnapConnection;

class TestDealer : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    std::unique_ptr<DataSnapConnection> connection;
    TSonucBilgisi customer; // DEMO-MUSTERI's record
    TSonucBilgisi rep;      // DEMO-SATICI's record

    TServerMethods1Client proxy()
    {
        connection->Open();
        return TServerMethods1Client(connection.get());
    }

    QStringList columnNames(const dataset::Table &t)
    {
        QStringList names;
        for (int c = 0; c < t.columnCount(); ++c)
            names << t.field(c).name;
        return names;
    }

    int column(const dataset::Table &t, const char *name)
    {
        const int c = t.findColumn(QString::fromLatin1(name));
        if (c < 0)
            qFatal("no column %s", name);
        return c;
    }

    static std::string get(int port, const std::string &path, int *status = nullptr)
    {
        httplib::Client http("127.0.0.1", port);
        auto res = http.Get(path);
        if (status)
            *status = res ? res->status : 0;
        return res ? res->body : std::string();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start({400, 7}));
        connection = testsupport::connectionTo(server.port());
        auto p = proxy();
        customer = *p.BuyukGetir(u"DEMO-MUSTERI"_s);
        rep = *p.BuyukGetir(u"DEMO-SATICI"_s);
    }
    void cleanupTestCase()
    {
        connection.reset();
        server.stop();
    }

    void login();
    void stockSearch_data();
    void stockSearch();
    void catalogueLists();
    void picturesAndBanners();
    void cartToOrder();
    void accountDocuments();
    void representativeTools();
    void balanceChanges();
    void requestsAreStored();
    void badInputGetsClearErrors_data();
    void badInputGetsClearErrors();
    void webAddresses();
    void manyClientsConnectAtOnce();
};

void TestDealer::login()
{
    QVERIFY(customer.Varmi());
    QCOMPARE(customer.ADI(), u"DEMO"_s);
    QCOMPARE(customer.SIFRE(), u"1234"_s);
    QCOMPARE(customer.AKTIF(), 1);
    QCOMPARE(customer.Version(), 5);
    QCOMPARE(customer.CARINO(), 1);
    QVERIFY(!customer.CariAdi().isEmpty());
    QVERIFY(!customer.SaticiAdi().isEmpty());
    QCOMPARE(rep.MusteriTipi(), 1);

    // An unknown machine gets a record that says so, never no record.
    auto p = proxy();
    const std::optional<TSonucBilgisi> unknown = p.BuyukGetir(u"BILINMEYEN"_s);
    QVERIFY(unknown);
    QVERIFY(!unknown->Varmi());
    QCOMPARE(unknown->Version(), 5);

    dealer::registerMachine(server.databasePath(), {u"YENI-PC"_s, u"ali"_s, u"gizli"_s, 3, 2, 0, false, 4});
    const TSonucBilgisi registered = *p.BuyukGetir(u"YENI-PC"_s);
    QCOMPARE(registered.ADI(), u"ALI"_s);
    QCOMPARE(registered.AKTIF(), 0);
    QCOMPARE(registered.Version(), 4);
    QCOMPARE(registered.CARINO(), 2);
}

void TestDealer::stockSearch_data()
{
    QTest::addColumn<QString>("needle"); // taken from stock item 12
    QTest::addColumn<QString>("column");

    QTest::newRow("part number") << u"BARKOD"_s << u"BARKOD"_s;
    QTest::newRow("OEM number") << u"OEM1"_s << u"OEM1"_s;
    QTest::newRow("OEM without blanks") << u"OEM1-packed"_s << u"OEM1"_s;
    QTest::newRow("description, lower case Turkish") << u"ADI-lower"_s << u"ADI"_s;
    QTest::newRow("leading blank kept") << u"BARKOD-blank"_s << u"BARKOD"_s;
}

void TestDealer::stockSearch()
{
    QFETCH(QString, needle);
    QFETCH(QString, column);
    auto p = proxy();
    // The row to look for: item 12 from a search by its own part number.
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"peek"_s);
    QString barkod, oem1, adi;
    {
        db.setDatabaseName(server.databasePath());
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(u"SELECT barkod, oem1, adi FROM stock WHERE stokno = 12"_s) && q.next());
        barkod = q.value(0).toString();
        oem1 = q.value(1).toString();
        adi = q.value(2).toString();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"peek"_s);

    QString text;
    if (needle == u"BARKOD")
        text = barkod;
    else if (needle == u"OEM1")
        text = oem1;
    else if (needle == u"OEM1-packed")
        text = QString(oem1).remove(u' ').remove(u'-');
    else if (needle == u"ADI-lower")
        text = QLocale(QLocale::Turkish).toLower(adi.section(u' ', 0, 1));
    else
        text = u' ' + barkod;

    const dataset::Table t = p.StokAraGetir(text, customer);
    QVERIFY2(t.rowCount() > 0, qPrintable(text));
    QVERIFY(t.findColumn(column) >= 0);
    bool found = false;
    for (int r = 0; r < t.rowCount(); ++r)
        found = found || t.value(r, this->column(t, "STOK_STOKNO")).toInt() == 12;
    QVERIFY2(found, qPrintable(text));
}

void TestDealer::catalogueLists()
{
    auto p = proxy();
    const QStringList stockColumns{u"STOK_STOKNO"_s, u"BARKOD"_s,    u"ADI"_s,      u"OZELKOD1"_s, u"KDV"_s,
                                   u"DURUM"_s,       u"RESIM"_s,     u"Y"_s,        u"K"_s,        u"LISTEFIYAT1"_s,
                                   u"FIYAT"_s,       u"KAMPFIYAT"_s, u"NETFIYAT"_s, u"KDVDAHIL"_s, u"INDIRIMYAZI"_s,
                                   u"IND1"_s,        u"IND4"_s,      u"ESKIFIYAT"_s};
    const dataset::Table news = p.YenilerVer2(1);
    const dataset::Table campaign = p.KampanyaliVer2(1, 5);
    QVERIFY(news.rowCount() > 10);
    QVERIFY(campaign.rowCount() > 10);
    for (const QString &name : stockColumns) {
        QVERIFY2(news.findColumn(name) >= 0, qPrintable(name));
        QVERIFY2(campaign.findColumn(name) >= 0, qPrintable(name));
    }
    QCOMPARE(news.field(column(news, "FIYAT")).type, dataset::FieldType::Float);
    // Campaign rows: FIYAT is the campaign price, below the former list price ESKIFIYAT.
    for (int r = 0; r < campaign.rowCount(); ++r) {
        QVERIFY(campaign.value(r, column(campaign, "FIYAT")).toDouble() <
                campaign.value(r, column(campaign, "ESKIFIYAT")).toDouble());
        QCOMPARE(campaign.value(r, column(campaign, "K")).toInt(), 1);
    }
    // Customer 1 has a discount; net and VAT-inclusive prices follow from it.
    const int row = 0;
    const double list = news.value(row, column(news, "LISTEFIYAT1")).toDouble();
    const double net = news.value(row, column(news, "NETFIYAT")).toDouble();
    const double vat = news.value(row, column(news, "KDV")).toDouble();
    QVERIFY(net <= list);
    QCOMPARE(news.value(row, column(news, "KDVDAHIL")).toDouble(), std::round(net * (1 + vat / 100) * 100) / 100);

    const std::optional<TAcilisEkranlariki> screens = p.AcilisEkranlarVer2();
    QVERIFY(screens && screens->Ekranlar().size() == 5);
    QStringList links;
    for (const TAcilisEkran &e : screens->Ekranlar()) {
        links << e.Arama();
        QVERIFY(QImage::fromData(QByteArray::fromHex(e.Resim().toLatin1())).width() > 0);
    }
    QVERIFY(links.contains(u"#KAMPANYA#"_s) && links.contains(u"#YENİ#"_s) && links.contains(QString()));

    QCOMPARE(p.AcilisReklamAdet(), 4);
    QStringList adLinks;
    for (int i = 0; i < 4; ++i) {
        const std::optional<TAcilisEkran> ad = p.AcilisREklamVer(i);
        QVERIFY(ad);
        adLinks << ad->Arama();
    }
    QCOMPARE(adLinks, (QStringList{u"#KAMPANYA#"_s, u"#YENİ#"_s, u"AMORTİSÖR"_s, QString()}));
    QVERIFY(!p.AcilisREklamVer(4));
    QVERIFY(p.KayanYaziGetir().contains(u"<b>"_s));

    // The notices are the office's counts for the customer, not the tabs' totals.
    const dataset::Table notices = p.BalonGetir(customer);
    QCOMPARE(notices.rowCount(), 1);
    QCOMPARE(notices.columnCount(), 5);
    QVERIFY(notices.value(0, 1).toInt() > 0 && notices.value(0, 1).toInt() != news.rowCount());
    QVERIFY(notices.value(0, 2).toInt() > 0 && notices.value(0, 2).toInt() != campaign.rowCount());
    QCOMPARE(notices.value(0, 4).toDouble(), 18.5);
    TSonucBilgisi representative = customer;
    representative.SetCARINO(0);
    QCOMPARE(p.BalonGetir(representative).rowCount(), 0);
}

void TestDealer::picturesAndBanners()
{
    auto p = proxy();
    qint64 size = 0;
    const QByteArray picture = p.ResimVer5(3, size); // every third item has a picture
    const std::optional<QByteArray> jpeg = datasnap::CopyStream(picture, size);
    QVERIFY(jpeg);
    QCOMPARE(QImage::fromData(*jpeg, "JPEG").isNull(), false);
    QCOMPARE(p.ResimVer5(3, size), picture); // kept after the first request
    p.ResimVer5(4, size);
    QCOMPARE(size, 0);

    for (int banner = 1; banner <= 3; ++banner) {
        const QByteArray bytes =
            banner == 1 ? p.BannerResimVer(size) : (banner == 2 ? p.BannerResimVer2(size) : p.BannerResimVer3(size));
        QVERIFY(size > 10);
        QCOMPARE(bytes.size(), size);
        QVERIFY(!QImage::fromData(bytes).isNull());
    }
}

void TestDealer::cartToOrder()
{
    auto p = proxy();
    p.SepetHepsiniSil(customer);
    QCOMPARE(p.SepetVer2(1).rowCount(), 0);

    for (int stokno : {10, 11, 13}) {
        QCOMPARE(p.SepetEkle2(customer, 1, stokno, u"X"_s, u"Y"_s, 4, 20, 1, 0, customer.Sirano(), 0, 0, 0, 0), 1);
    }
    dataset::Table cart = p.SepetVer2(1);
    QCOMPARE(cart.rowCount(), 3);
    // Every column of the cart grid, the hidden ones included.
    for (const char *name : {"TESLIMID", "KARGOID", "ACIKLAMA", "IDNO", "VERENSIRANO", "KALAN", "SEC"})
        QVERIFY2(cart.findColumn(QString::fromLatin1(name)) >= 0, name);
    const int sirano = column(cart, "SIRANO"), sec = column(cart, "SEC"), qty = column(cart, "MIKTAR");
    // The server prices the line itself: gross − discount = net, VAT on the net.
    const double gross = cart.value(0, column(cart, "TUTAR")).toDouble();
    const double discount = cart.value(0, column(cart, "INDIRIMTUTAR")).toDouble();
    const double net = cart.value(0, column(cart, "NETTUTAR")).toDouble();
    QCOMPARE(std::round((gross - discount) * 100), std::round(net * 100));
    QVERIFY(gross > 1); // not the price the client sent

    // Change the second line's quantity, unmark the third.
    const int second = cart.value(1, sirano).toInt(), third = cart.value(2, sirano).toInt();
    QCOMPARE(p.SepetGuncelle2(customer, 1, 0, u"X"_s, u"Y"_s, 9, 20, 1, 0, customer.Sirano(), second, 0, 0, 0), 1);
    p.SepetSecimGuncelle(third, 0);
    cart = p.SepetVer2(1);
    QCOMPARE(cart.value(1, qty).toDouble(), 9.0);
    QCOMPARE(cart.value(2, sec).toInt(), 0);

    const int ordersBefore = p.OncekiSiparisler(1).rowCount();
    QVERIFY(p.SiparisKaydet(customer, 1, 2, 1, u"Öğlen teslim\r\nlütfen"_s, customer.Sirano(), 1));
    const dataset::Table orders = p.OncekiSiparisler(1);
    QCOMPARE(orders.rowCount(), ordersBefore + 1);
    const int idno = orders.value(0, column(orders, "IDNO")).toInt(); // newest first
    const dataset::Table lines = p.SiparisAyrintisi2(1, idno);
    QCOMPARE(lines.rowCount(), 2); // exactly the marked lines
    QCOMPARE(lines.value(1, column(lines, "MIKTAR")).toDouble(), 9.0);
    const std::optional<TSiparisDipAyrinti> dip = p.SiparisAytintisiDip(0, idno);
    QVERIFY(dip);
    QCOMPARE(dip->SizinMesaj(), u"Öğlen teslim\r\nlütfen"_s);
    QCOMPARE(dip->TeslimCinsi(), u"Kargo ile"_s);
    QCOMPARE(dip->Durumu(), u"Alındı"_s);

    // The unmarked line stays in the cart; nothing marked means no order.
    cart = p.SepetVer2(1);
    QCOMPARE(cart.rowCount(), 1);
    QVERIFY(!p.SiparisKaydet(customer, 1, 2, 1, QString(), customer.Sirano(), 1));
    QCOMPARE(p.SepetSatirSil(customer, cart.value(0, sirano).toInt(), u"X-Y"_s), 1);
    QCOMPARE(p.SepetVer2(1).rowCount(), 0);

    const dataset::Table moves = p.TumSiparislerVer(1, 11); // in the order just placed
    QVERIFY(moves.rowCount() >= 1);
    QVERIFY(moves.findColumn(u"TESLIMEDILEN"_s) >= 0 && moves.findColumn(u"KALAN"_s) >= 0);

    const dataset::Table cargo = p.KargolarVer(1);
    QVERIFY(cargo.rowCount() >= 2);
    QCOMPARE(columnNames(cargo), (QStringList{u"ADI"_s, u"SIRANO"_s, u"UYARI"_s}));
    QCOMPARE(p.TeslimVer().rowCount(), 3);
    QCOMPARE(p.KargoVer().rowCount(), 3);
}

void TestDealer::accountDocuments()
{
    auto p = proxy();
    const dataset::Table statement = p.CariEkstreVer(1);
    QVERIFY(statement.rowCount() > 3);
    for (const char *name : {"TARIH", "TURADI", "EVRAK", "BORC", "ALACAK", "BAKIYE", "D", "IDNO"})
        QVERIFY2(statement.findColumn(QString::fromLatin1(name)) >= 0, name);
    int invoice = 0, collection = 0;
    for (int r = 0; r < statement.rowCount(); ++r) {
        const QString kind = statement.value(r, column(statement, "TURADI")).toString();
        const int idno = statement.value(r, column(statement, "IDNO")).toInt();
        if (kind.contains(u"Fatura"_s) && !invoice)
            invoice = idno;
        if (kind == u"Tahsilat" && !collection)
            collection = idno;
    }
    QVERIFY(invoice && collection);
    const dataset::Table lines = p.FaturaGetir(1, invoice);
    QVERIFY(lines.rowCount() >= 1);
    QCOMPARE(lines.columnCount(), 63);
    const dataset::Table totals = p.FaturaAltGetir(invoice);
    QCOMPARE(totals.rowCount(), 1);
    QCOMPARE(std::round(totals.value(0, column(totals, "KDVDAHIL")).toDouble() * 100),
             std::round((totals.value(0, column(totals, "MATRAH")).toDouble() +
                         totals.value(0, column(totals, "KDVTUTAR")).toDouble()) *
                        100));
    const dataset::Table payment = p.Tahsilat(collection);
    QCOMPARE(payment.rowCount(), 1);
    QVERIFY(payment.findColumn(u"Açıklama"_s) >= 0);

    // Some collection of some customer was paid by virtual POS: its receipt is a PDF.
    int posSirano = 0;
    for (int c = 1; c <= 20 && !posSirano; ++c) {
        const dataset::Table s = p.CariEkstreVer(c);
        for (int r = 0; r < s.rowCount() && !posSirano; ++r)
            if (s.value(r, column(s, "TURADI")).toString() == u"Tahsilat")
                posSirano = p.SanalposSiranoVer(s.value(r, column(s, "IDNO")).toInt());
    }
    QVERIFY(posSirano > 0);
    qint64 size = 0;
    const QByteArray pdf = p.SAnalPosPdfVer(posSirano, size);
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(pdf.size(), size);

    QVERIFY(p.CariDurumVer(1).contains(u','));
}

void TestDealer::representativeTools()
{
    auto p = proxy();
    const dataset::Table all = p.CariAra(rep, QString());
    QVERIFY(all.rowCount() > 0);
    for (const char *name : {"CARINO", "CARIKOD", "CARIADI", "SATICISI", "TLBAKIYE", "DURUM", "SEPET", "ALINDI"})
        QVERIFY2(all.findColumn(QString::fromLatin1(name)) >= 0, name);
    // A type-1 representative sees his own customers only; type 2 sees all.
    const TSonucBilgisi manager = *p.BuyukGetir(u"DEMO-MUDUR"_s);
    QVERIFY(p.CariAra(manager, QString()).rowCount() > all.rowCount());
    // The type is the server's: a record claiming type 2, or another representative, widens
    // nothing; a record of no known login sees nobody.
    TSonucBilgisi claiming = rep;
    claiming.SetMusteriTipi(2);
    claiming.SetSaticiNo(2);
    QCOMPARE(p.CariAra(claiming, QString()).rowCount(), all.rowCount());
    TSonucBilgisi stranger = manager;
    stranger.SetSirano(0);
    QCOMPARE(p.CariAra(stranger, QString()).rowCount(), 0);

    const QString name = all.value(0, column(all, "CARIADI")).toString();
    const dataset::Table found = p.CariAra(rep, QLocale(QLocale::Turkish).toLower(name.left(5)));
    QVERIFY(found.rowCount() >= 1);
    QCOMPARE(p.CariAra(rep, u"%"_s).rowCount(), 0); // a wildcard is only a character

    const std::optional<TTusSonuclari> counts = p.TusSonuclariVer(rep);
    QVERIFY(counts);
    QCOMPARE(p.CariSepetVer(rep, 2).rowCount() > 0, counts->Alindi() > 0);
    QVERIFY(p.SepetSayisi(rep) >= 0);

    qint64 size = 0;
    const double day = QDate(1899, 12, 30).daysTo(QDate::currentDate());
    for (const auto &[report, carino, saticiadi] :
         {std::tuple{6, all.value(0, 0).toInt(), rep.ADI()}, std::tuple{7, all.value(0, 0).toInt(), rep.ADI()},
          std::tuple{6, 0, u"."_s}}) {
        const QByteArray pdf = p.RaporGetir(report, report, rep.Sirano(), carino, saticiadi, day - 200, day, size);
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(pdf.size(), size);
    }

    const dataset::Table received = p.RaporAlinanSiparisler(manager, day - 365, day);
    QVERIFY(received.rowCount() > 0);
    QCOMPARE(received.field(column(received, "IDNO")).type, dataset::FieldType::Float);
    const dataset::Table best = p.RaporEnCokSatilanStoklar(manager, day - 365, day);
    QVERIFY(best.rowCount() > 0);
    QVERIFY(best.value(0, column(best, "MIKTAR")).toDouble() >= best.value(1, column(best, "MIKTAR")).toDouble());
}

void TestDealer::balanceChanges()
{
    auto p = proxy();
    // A customer of representative 1 (customers 1, 7, 13…) with several open balance lines.
    int carino = 1;
    dataset::Table balances = p.BakiyelerVer2(carino);
    while (balances.rowCount() < 2 && carino < 60)
        balances = p.BakiyelerVer2(carino += 6);
    QVERIFY(balances.rowCount() > 1);
    const auto line = [&](int r, const char *name) { return balances.value(r, column(balances, name)); };
    const int sepet = line(0, "SIRANO").toInt(), stokhar = line(0, "STOKHAR_NO").toInt();
    const int before = balances.rowCount();

    QCOMPARE(p.BakiyeDegistir(rep, line(0, "STOK_STOKNO").toInt(), sepet, stokhar, 3, 3, QString()), 1);
    balances = p.BakiyelerVer2(carino);
    QCOMPARE(line(0, "KALAN").toDouble(), 3.0);

    // Only a type-2 user may change prices.
    QVERIFY_THROWS_EXCEPTION(datasnap::DataSnapError,
                             p.BakiyeFiyatDegistir(rep, 0, sepet, stokhar, 3, 3, QString(), 50, 10));
    const TSonucBilgisi manager = *p.BuyukGetir(u"DEMO-MUDUR"_s);
    QCOMPARE(p.BakiyeFiyatDegistir(manager, 0, sepet, stokhar, 3, 3, QString(), 50, 10), 1);
    balances = p.BakiyelerVer2(carino);
    QCOMPARE(line(0, "BIRIMFIYAT").toDouble(), 50.0);
    QCOMPARE(line(0, "NETBIRIMFIYAT").toDouble(), 45.0);

    QCOMPARE(p.BakiyeDuzenle(rep, 0, sepet, stokhar, 3, 3, QString()), 1);
    QCOMPARE(p.BakiyelerVer2(carino).rowCount(), before - 1);

    // Only the lines of one's own customers: representative 1 not those of another
    // representative's customer, a customer login not another customer's.
    int other = 2;
    dataset::Table others = p.BakiyelerVer2(other);
    while (others.rowCount() == 0 && other < 20)
        others = p.BakiyelerVer2(other += (other % 6 == 0 ? 2 : 1)); // never 7, 13, 19 (representative 1)
    QVERIFY(others.rowCount() > 0);
    const int otherSepet = others.value(0, column(others, "SIRANO")).toInt();
    const int otherStokhar = others.value(0, column(others, "STOKHAR_NO")).toInt();
    for (const TSonucBilgisi &who : {rep, customer}) {
        QVERIFY_THROWS_EXCEPTION(datasnap::DataSnapError,
                                 p.BakiyeDegistir(who, 0, otherSepet, otherStokhar, 3, 3, QString()));
        QVERIFY_THROWS_EXCEPTION(datasnap::DataSnapError,
                                 p.BakiyeDuzenle(who, 0, otherSepet, otherStokhar, 3, 3, QString()));
    }
    QCOMPARE(p.BakiyelerVer2(other).rowCount(), others.rowCount());
    // A new balance is a whole number of pieces, at least 1.
    QVERIFY_THROWS_EXCEPTION(datasnap::DataSnapError,
                             p.BakiyeDegistir(manager, 0, otherSepet, otherStokhar, 0, 0, QString()));
    QVERIFY_THROWS_EXCEPTION(datasnap::DataSnapError,
                             p.BakiyeDegistir(manager, 0, otherSepet, otherStokhar, 2.5, 2.5, QString()));
}

void TestDealer::requestsAreStored()
{
    auto p = proxy();
    const std::optional<TMobilCariBilgisi> account = p.MobilCariBilgisiGetir(0, u"DEMO-MUSTERI"_s);
    QVERIFY(account);
    QCOMPARE(account->CARINO(), 1);
    QVERIFY(!account->ADRES1().isEmpty());
    QVERIFY(p.MobilCariBilgisiGetir(0, u"BILINMEYEN"_s)); // never no record

    QCOMPARE(p.MailGonserCariNormal(u"DEMO-MUSTERI"_s, u"Fatura hakkında"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s,
                                    u"F"_s, u"G"_s, u"H"_s, u"I"_s, u"J"_s, u"K"_s, u"L"_s, u"M"_s, QString(),
                                    u"satır 1,\"satır, 2\""_s),
             1);
    QCOMPARE(p.MailGonserCari(u"DEMO-MUSTERI"_s, u"Şifre Değiştirme İsteği"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s,
                              u"F"_s, u"G"_s, u"H"_s, u"I"_s, u"J"_s, u"K"_s, u"YENİ"_s, u"M"_s, QString()),
             1);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"check"_s);
    db.setDatabaseName(server.databasePath());
    QVERIFY(db.open());
    {
        QSqlQuery q(db);
        QVERIFY(q.exec(u"SELECT tur, baslik, konu FROM mail_requests ORDER BY id"_s));
        QVERIFY(q.next());
        QCOMPARE(q.value(2).toString(), u"satır 1,\"satır, 2\""_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), u"Şifre Değiştirme İsteği"_s);
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"check"_s);
}

void TestDealer::badInputGetsClearErrors_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    QTest::newRow("unknown method") << QByteArray("GET") << QByteArray("TServerMethods1/Yok/") << QByteArray()
                                    << u"method not found"_s;
    QTest::newRow("unknown class") << QByteArray("GET") << QByteArray("TBaska/Yok/") << QByteArray()
                                   << u"sınıfı sunucuda yok"_s;
    QTest::newRow("too few parameters") << QByteArray("GET") << QByteArray("TServerMethods1/KargolarVer/")
                                        << QByteArray() << u"1 parametre bekleniyordu, 0 geldi"_s;
    QTest::newRow("too many parameters") << QByteArray("GET") << QByteArray("TServerMethods1/KargoVer/1/")
                                         << QByteArray() << u"0 parametre bekleniyordu"_s;
    QTest::newRow("text for an integer") << QByteArray("GET") << QByteArray("TServerMethods1/KargolarVer/bir/")
                                         << QByteArray() << u"tam sayı"_s;
    QTest::newRow("malformed JSON body") << QByteArray("POST") << QByteArray("TServerMethods1/%22SepetSayisi%22/")
                                         << QByteArray("{\"type\":") << u"okunamadı"_s;
    QTest::newRow("two values without _parameters")
        << QByteArray("POST") << QByteArray("TServerMethods1/%22SepetSayisi%22/") << QByteArray("null,5")
        << u"tek bir JSON değeri"_s;
    QTest::newRow("wrong record type") << QByteArray("POST") << QByteArray("TServerMethods1/%22SepetSayisi%22/")
                                       << QByteArray(R"({"type":"x.Y","id":1,"fields":{}})") << u"beklenmeyen"_s;
    QTest::newRow("unknown customer") << QByteArray("GET") << QByteArray("TServerMethods1/CariDurumVer/99999/")
                                      << QByteArray() << u"Cari bulunamadı"_s;
    QTest::newRow("unknown stock") << QByteArray("GET") << QByteArray("TServerMethods1/ResimVer5/99999999/")
                                   << QByteArray() << u"Stok bulunamadı"_s;
    QTest::newRow("unquoted POST") << QByteArray("POST") << QByteArray("TServerMethods1/SepetSayisi/")
                                   << QByteArray("null") << u"updateSepetSayisi method not found"_s;
}

void TestDealer::badInputGetsClearErrors()
{
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    httplib::Client http("127.0.0.1", server.port());
    const std::string target = "/datasnap/rest/" + path.toStdString();
    auto res = verb == "GET" ? http.Get(target) : http.Post(target, body.toStdString(), "text/plain;charset=UTF-8");
    QVERIFY(res);
    QCOMPARE(res->status, 500);
    const QString error = QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object()[u"error"_s].toString();
    QVERIFY2(error.contains(text), qPrintable(error));
}

void TestDealer::webAddresses()
{
    QCOMPARE(get(server.port(), "/ip"), std::string("127.0.0.1"));
    QVERIFY(QString::fromStdString(get(server.port(), "/formmailgonder.aspx?carino=0&kullanici=%20&id=ABC"))
                .contains(u"ABC"_s));
    QVERIFY(
        QString::fromStdString(get(server.port(), "/odeme?carino=12&sube=MERKEZ&firmasi=%C3%87AKIR&bakiye=1.250,00"))
            .contains(u"ÇAKIR"_s));
    QVERIFY(get(server.port(), "/exe/TarvelSetup.exe").size() > 10);

    // A body over the limit is refused with a clear answer, and the server keeps serving.
    httplib::Client http("127.0.0.1", server.port());
    auto res = http.Post("/datasnap/rest/TServerMethods1/%22SepetSayisi%22/", std::string(3 << 20, 'x'),
                         "text/plain;charset=UTF-8");
    QVERIFY(!res || res->status == 413);
    QCOMPARE(get(server.port(), "/ip"), std::string("127.0.0.1"));
}

void TestDealer::manyClientsConnectAtOnce()
{
    // More connections than a short listen queue holds, all open before any request: every
    // first request must still be answered.
    std::vector<std::unique_ptr<DataSnapConnection>> clients;
    for (int i = 0; i < 40; ++i) {
        auto c = testsupport::connectionTo(server.port());
        c->Open();
        clients.push_back(std::move(c));
    }
    for (auto &c : clients)
        QCOMPARE(TServerMethods1Client(c.get()).AcilisReklamAdet(), 4);
}

QTEST_MAIN(TestDealer)
#include "tst_dealer.moc"
