// The dealer server over real HTTP on 127.0.0.1, with a seeded temporary database, called
// through the client's own proxy.

#include "dealer/server/config.h"
#include "dealer/server/db.h"
#include "dealer/server/schema.h"
#include "dealer/server/seed.h"
#include "platform/datasnap/datasnaperror.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/datasnap/restcall.h"
#include "platform/datasnap/streamcopy.h"
#include "server/proxim.h"
#include "support/loopbackdealer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTest>
#include <functional>
#include <httplib.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using datasnap::DataSnapConnection;

class TestDealer : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    std::map<QString, std::unique_ptr<DataSnapConnection>> logins; // machine → a connection logged in as it
    TSonucBilgisi customer;                                        // DEMO-MUSTERI's record (customer 1)
    TSonucBilgisi rep;                                             // DEMO-SATICI's record (representative 1)
    TSonucBilgisi manager;                                         // DEMO-MUDUR's record (type 2)

    // A proxy on a connection of its own, logged in as `machine` (the session decides who calls).
    TServerMethods1Client as(const QString &machine)
    {
        std::unique_ptr<DataSnapConnection> &c = logins[machine];
        if (!c) {
            c = testsupport::connectionTo(server.port());
            c->Open();
            TServerMethods1Client(c.get()).BuyukGetir(machine);
        }
        c->Open();
        return TServerMethods1Client(c.get());
    }
    TServerMethods1Client proxy() { return as(u"DEMO-MUSTERI"_s); }
    TServerMethods1Client asRep() { return as(u"DEMO-SATICI"_s); }
    TServerMethods1Client asManager() { return as(u"DEMO-MUDUR"_s); }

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

    // A raw request under the manager's session, for answers no proxy would provoke.
    httplib::Result rawAsManager(const QByteArray &verb, const std::string &target, const QByteArray &body)
    {
        asManager();
        const httplib::Headers session{{"Pragma", "dssession=" + logins[u"DEMO-MUDUR"_s]->sessionId().toStdString()}};
        httplib::Client http("127.0.0.1", server.port());
        return verb == "GET" ? http.Get(target, session)
                             : http.Post(target, session, body.toStdString(), "text/plain;charset=UTF-8");
    }
    static QString errorText(const httplib::Result &res)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object()[u"error"_s].toString();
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
        customer = *proxy().BuyukGetir(u"DEMO-MUSTERI"_s);
        rep = *asRep().BuyukGetir(u"DEMO-SATICI"_s);
        manager = *asManager().BuyukGetir(u"DEMO-MUDUR"_s);
    }
    void cleanupTestCase()
    {
        logins.clear();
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
    void strictInput_data();
    void strictInput();
    void webAddresses();
    void manyClientsConnectAtOnce();
    void sessions_data();
    void sessions();
    void crossCustomerRefused_data();
    void crossCustomerRefused();
    void claimedTypeWidensNothing();
    void clientLogsInAgainAfterRestart();
    void slowClientsDoNotStarveOthers();
    void connectionLimits();
    void healthAndRequestLog();
    void databaseSetting_data();
    void databaseSetting();
    void createOnlyWhenMissing();
    void databaseConnectionsLost();

private:
    // Everything a refused call must leave as it was.
    QString serverState();
    QVariant scalar(const QString &sql);
};

using Attack = std::function<void(TServerMethods1Client &)>;
Q_DECLARE_METATYPE(Attack)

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
    auto p = as(u"BILINMEYEN"_s);
    const std::optional<TSonucBilgisi> unknown = p.BuyukGetir(u"BILINMEYEN"_s);
    QVERIFY(unknown);
    QVERIFY(!unknown->Varmi());
    QCOMPARE(unknown->Version(), 5);

    dealer::registerMachine(server.databasePath(), {u"YENI-PC"_s, u"ali"_s, u"gizli"_s, 3, 2, 0, false, 4});
    const TSonucBilgisi registered = *as(u"YENI-PC"_s).BuyukGetir(u"YENI-PC"_s);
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
    QSqlDatabase db = dealer::Db::open(server.databasePath(), u"peek"_s);
    QString barkod, oem1, adi;
    {
        QVERIFY(db.isOpen());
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
    auto m = asManager();
    int posSirano = 0;
    for (int c = 1; c <= 20 && !posSirano; ++c) {
        const dataset::Table s = m.CariEkstreVer(c);
        for (int r = 0; r < s.rowCount() && !posSirano; ++r)
            if (s.value(r, column(s, "TURADI")).toString() == u"Tahsilat")
                posSirano = m.SanalposSiranoVer(s.value(r, column(s, "IDNO")).toInt());
    }
    QVERIFY(posSirano > 0);
    qint64 size = 0;
    const QByteArray pdf = m.SAnalPosPdfVer(posSirano, size);
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(pdf.size(), size);

    QVERIFY(p.CariDurumVer(1).contains(u','));
}

void TestDealer::representativeTools()
{
    auto p = asRep();
    const dataset::Table all = p.CariAra(rep, QString());
    QVERIFY(all.rowCount() > 0);
    for (const char *name : {"CARINO", "CARIKOD", "CARIADI", "SATICISI", "TLBAKIYE", "DURUM", "SEPET", "ALINDI"})
        QVERIFY2(all.findColumn(QString::fromLatin1(name)) >= 0, name);
    // A type-1 representative sees his own customers only; type 2 sees all.
    QVERIFY(asManager().CariAra(manager, QString()).rowCount() > all.rowCount());
    // Who calls is the session's login: a record claiming type 2, another representative or
    // the manager's user number widens nothing.
    TSonucBilgisi claiming = rep;
    claiming.SetMusteriTipi(2);
    claiming.SetSaticiNo(2);
    claiming.SetSirano(manager.Sirano());
    QCOMPARE(p.CariAra(claiming, QString()).rowCount(), all.rowCount());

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

    const dataset::Table received = asManager().RaporAlinanSiparisler(manager, day - 365, day);
    QVERIFY(received.rowCount() > 0);
    QCOMPARE(received.field(column(received, "IDNO")).type, dataset::FieldType::Float);
    const dataset::Table best = asManager().RaporEnCokSatilanStoklar(manager, day - 365, day);
    QVERIFY(best.rowCount() > 0);
    QVERIFY(best.value(0, column(best, "MIKTAR")).toDouble() >= best.value(1, column(best, "MIKTAR")).toDouble());
}

void TestDealer::balanceChanges()
{
    auto p = asRep();
    auto m = asManager();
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

    // Only a type-2 user may change prices, whatever the record says.
    QVERIFY_THROWS_EXCEPTION(datasnap::DataSnapError,
                             p.BakiyeFiyatDegistir(manager, 0, sepet, stokhar, 3, 3, QString(), 50, 10));
    QCOMPARE(m.BakiyeFiyatDegistir(manager, 0, sepet, stokhar, 3, 3, QString(), 50, 10), 1);
    balances = p.BakiyelerVer2(carino);
    QCOMPARE(line(0, "BIRIMFIYAT").toDouble(), 50.0);
    QCOMPARE(line(0, "NETBIRIMFIYAT").toDouble(), 45.0);

    QCOMPARE(p.BakiyeDuzenle(rep, 0, sepet, stokhar, 3, 3, QString()), 1);
    QCOMPARE(p.BakiyelerVer2(carino).rowCount(), before - 1);

    // Only the lines of one's own customers: representative 1 not those of another
    // representative's customer, a customer login not another customer's.
    int other = 2;
    dataset::Table others = m.BakiyelerVer2(other);
    while (others.rowCount() == 0 && other < 20)
        others = m.BakiyelerVer2(other += (other % 6 == 0 ? 2 : 1)); // never 7, 13, 19 (representative 1)
    QVERIFY(others.rowCount() > 0);
    const int otherSepet = others.value(0, column(others, "SIRANO")).toInt();
    const int otherStokhar = others.value(0, column(others, "STOKHAR_NO")).toInt();
    for (const QString &who : {u"DEMO-SATICI"_s, u"DEMO-MUSTERI"_s}) {
        auto attacker = as(who);
        QVERIFY_THROWS_EXCEPTION(datasnap::DataSnapError,
                                 attacker.BakiyeDegistir(rep, 0, otherSepet, otherStokhar, 3, 3, QString()));
        QVERIFY_THROWS_EXCEPTION(datasnap::DataSnapError,
                                 attacker.BakiyeDuzenle(rep, 0, otherSepet, otherStokhar, 3, 3, QString()));
    }
    QCOMPARE(m.BakiyelerVer2(other).rowCount(), others.rowCount());
    // A new balance is a whole number of pieces, at least 1.
    QVERIFY_THROWS_EXCEPTION(datasnap::DataSnapError,
                             m.BakiyeDegistir(manager, 0, otherSepet, otherStokhar, 0, 0, QString()));
    QVERIFY_THROWS_EXCEPTION(datasnap::DataSnapError,
                             m.BakiyeDegistir(manager, 0, otherSepet, otherStokhar, 2.5, 2.5, QString()));
}

void TestDealer::requestsAreStored()
{
    auto p = proxy();
    const std::optional<TMobilCariBilgisi> account = p.MobilCariBilgisiGetir(0, u"DEMO-MUSTERI"_s);
    QVERIFY(account);
    QCOMPARE(account->CARINO(), 1);
    QVERIFY(!account->ADRES1().isEmpty());
    QVERIFY(as(u"BILINMEYEN"_s).MobilCariBilgisiGetir(0, u"BILINMEYEN"_s)); // never no record
    // Another machine's account (and password) is not the caller's: an empty record.
    const std::optional<TMobilCariBilgisi> other = p.MobilCariBilgisiGetir(0, u"DEMO-SATICI"_s);
    QVERIFY(other && other->CARINO() == 0 && other->SIFRE().isEmpty() && other->KULLANICIADI().isEmpty());

    QCOMPARE(p.MailGonserCariNormal(u"DEMO-MUSTERI"_s, u"Fatura hakkında"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s,
                                    u"F"_s, u"G"_s, u"H"_s, u"I"_s, u"J"_s, u"K"_s, u"L"_s, u"M"_s, QString(),
                                    u"satır 1,\"satır, 2\""_s),
             1);
    QCOMPARE(p.MailGonserCari(u"DEMO-MUSTERI"_s, u"Şifre Değiştirme İsteği"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s,
                              u"F"_s, u"G"_s, u"H"_s, u"I"_s, u"J"_s, u"K"_s, u"YENİ"_s, u"M"_s, QString()),
             1);
    QSqlDatabase db = dealer::Db::open(server.databasePath(), u"check"_s);
    QVERIFY(db.isOpen());
    {
        QSqlQuery q(db);
        QVERIFY(q.exec(u"SELECT tur, baslik, konu, sifre FROM mail_requests ORDER BY id"_s));
        QVERIFY(q.next());
        QCOMPARE(q.value(2).toString(), u"satır 1,\"satır, 2\""_s);
        QCOMPARE(q.value(3).toString(), u"(var)"_s); // a mail keeps only that a password came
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
    // A delivery kind that does not exist: the database refuses the order, the caller is told
    // no more than that.
    QTest::newRow("database refuses") << QByteArray("POST") << QByteArray("TServerMethods1/%22SiparisKaydet%22/")
                                      << QByteArray("{\"_parameters\":[" + manager.toJson() + ",1,999,1,\"\",0,1]}")
                                      << u"Sunucu hatası, işlem yapılmadı"_s;
}

void TestDealer::badInputGetsClearErrors()
{
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    asManager().SepetEkle2(manager, 1, 5, QString(), QString(), 1, 20, 1, 0, 0, 0, 0, 0, 0); // a marked line
    const auto res = rawAsManager(verb, "/datasnap/rest/" + path.toStdString(), body);
    QVERIFY(res);
    QCOMPARE(res->status, 500);
    const QString error = errorText(res);
    QVERIFY2(error.contains(text), qPrintable(error));
    for (const char *sqlWord :
         {"SELECT ", "INSERT ", "UPDATE ", "DELETE ", " FROM ", "FOREIGN KEY", "constraint", "SQL", "sqlite"})
        QVERIFY2(!error.contains(QLatin1StringView(sqlWord)), qPrintable(error));
}

void TestDealer::strictInput_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text"); // names the parameter

    const QByteArray record = manager.toJson();
    const auto body = [&](const char *rest) -> QByteArray { return "{\"_parameters\":[" + record + rest + "]}"; };
    QTest::newRow("bad percent-encoding") << QByteArray("GET") << QByteArray("EchoString/a%ZZb/") << QByteArray()
                                          << u"EchoString: 1. parametre: geçersiz yüzde kodlaması"_s;
    QTest::newRow("cut percent-encoding") << QByteArray("GET") << QByteArray("EchoString/ab%4/") << QByteArray()
                                          << u"EchoString: 1. parametre: geçersiz yüzde kodlaması"_s;
    QTest::newRow("invalid UTF-8 in the path") << QByteArray("GET") << QByteArray("EchoString/%C3%28/") << QByteArray()
                                               << u"EchoString: 1. parametre: geçersiz UTF-8"_s;
    QTest::newRow("NUL in the path") << QByteArray("GET") << QByteArray("EchoString/a%00b/") << QByteArray()
                                     << u"EchoString: 1. parametre: NUL"_s;
    QTest::newRow("NUL in a body text") << QByteArray("POST") << QByteArray("%22CariAra%22/") << body(",\"A\\u0000\"")
                                        << u"CariAra: 2. parametre"_s;
    QTest::newRow("invalid UTF-8 in the body")
        << QByteArray("POST") << QByteArray("%22CariAra%22/") << body(",\"A\xC3\x28\"") << u"okunamadı"_s;
    QTest::newRow("date 1e300 in the path") << QByteArray("GET") << QByteArray("RaporGetir/6/6/0/1/./1e300/45000/")
                                            << QByteArray() << u"RaporGetir: 6. parametre"_s;
    QTest::newRow("date -1e300 in the body") << QByteArray("POST") << QByteArray("%22RaporAlinanSiparisler%22/")
                                             << body(",-1e300,45000") << u"RaporAlinanSiparisler: 2. parametre"_s;
    QTest::newRow("date past 9999") << QByteArray("POST") << QByteArray("%22RaporEnCokSatilanStoklar%22/")
                                    << body(",45000,3000000") << u"RaporEnCokSatilanStoklar: 3. parametre"_s;
    QTest::newRow("integer past 32 bits") << QByteArray("GET") << QByteArray("KargolarVer/4294967296/") << QByteArray()
                                          << u"KargolarVer: 1. parametre tam sayı"_s;
    QTest::newRow("price 1e300") << QByteArray("POST") << QByteArray("%22BakiyeFiyatDegistir%22/")
                                 << body(",0,0,1,1,1,\"\",1e300,0") << u"BakiyeFiyatDegistir: 8. parametre"_s;
    QTest::newRow("a value after the record") << QByteArray("POST") << QByteArray("%22SepetSayisi%22/")
                                              << QByteArray(record + " 5") << u"tek bir JSON değeri"_s;
    QTest::newRow("a record after the record") << QByteArray("POST") << QByteArray("%22SepetSayisi%22/")
                                               << QByteArray(record + record) << u"tek bir JSON değeri"_s;
}

void TestDealer::strictInput()
{
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    const auto res = rawAsManager(verb, "/datasnap/rest/TServerMethods1/" + path.toStdString(), body);
    QVERIFY(res);
    QCOMPARE(res->status, 500);
    const QString error = errorText(res);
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
    auto program = testsupport::connectionTo(server.port());
    program->Open();
    TServerMethods1Client(program.get()).BuyukGetir(u"DEMO-MUSTERI"_s);
    std::vector<std::unique_ptr<DataSnapConnection>> clients;
    for (int i = 0; i < 40; ++i) {
        auto c = program->Clone();
        c->Open();
        clients.push_back(std::move(c));
    }
    for (auto &c : clients)
        QCOMPARE(TServerMethods1Client(c.get()).AcilisReklamAdet(), 4);
}

QVariant TestDealer::scalar(const QString &sql)
{
    QVariant value;
    {
        QSqlDatabase db = dealer::Db::open(server.databasePath(), u"scalar"_s);
        if (db.isOpen()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0);
        }
    }
    QSqlDatabase::removeDatabase(u"scalar"_s);
    return value;
}

QString TestDealer::serverState()
{
    QStringList parts;
    for (const char *sql :
         {"SELECT group_concat(sirano || ':' || carino || ':' || miktar || ':' || sec, ',') FROM cart",
          "SELECT group_concat(idno || ':' || carino, ',') FROM orders",
          "SELECT group_concat(stokhar_no || ':' || miktar || ':' || iptal || ':' || birimfiyat, ',')"
          " FROM order_lines",
          "SELECT count(*) FROM mail_requests", "SELECT count(*) FROM cart_log"})
        parts << scalar(QString::fromLatin1(sql)).toString();
    return parts.join(u'|');
}

void TestDealer::sessions_data()
{
    QTest::addColumn<QString>("session"); // how the call names its session
    QTest::addColumn<int>("status");

    QTest::newRow("none") << u"none"_s << 403;
    QTest::newRow("unknown") << u"unknown"_s << 403;
    QTest::newRow("expired") << u"expired"_s << 403;
    QTest::newRow("closed") << u"closed"_s << 403;
    QTest::newRow("valid, in Pragma") << u"pragma"_s << 200;
    QTest::newRow("valid, as ?sid=") << u"sid"_s << 200;
}

void TestDealer::sessions()
{
    QFETCH(QString, session);
    QFETCH(int, status);
    httplib::Client http("127.0.0.1", server.port());
    // A login of its own: BuyukGetir needs no session and answers with a new one.
    auto login = http.Get("/datasnap/rest/TServerMethods1/BuyukGetir/DEMO-MUSTERI/");
    QVERIFY(login && login->status == 200);
    const std::string pragma = login->get_header_value("Pragma");
    QVERIFY2(pragma.rfind("dssession=", 0) == 0 && pragma.find(",dssessionexpires=1200000") != std::string::npos,
             pragma.c_str());
    const std::string id = pragma.substr(10, pragma.find(',') - 10);

    std::string target = "/datasnap/rest/TServerMethods1/SepetVer2/1/";
    httplib::Headers headers;
    if (session == u"unknown")
        headers.emplace("Pragma", "dssession=1.2.3");
    if (session == u"pragma" || session == u"expired" || session == u"closed")
        headers.emplace("Pragma", "dssession=" + id);
    if (session == u"sid")
        target += "?sid=" + id;
    if (session == u"expired")
        QVERIFY(scalar(u"UPDATE sessions SET expires = 0 WHERE id = '%1' RETURNING 1"_s.arg(QString::fromStdString(id)))
                    .isValid());
    if (session == u"closed") {
        auto closed = http.Get("/datasnap/rest/CloseSession/", headers);
        QVERIFY(closed && closed->status == 200);
        QCOMPARE(closed->reason, std::string(R"({"result":[true]})")); // as DataSnap answers it
        auto again = http.Get("/datasnap/rest/CloseSession/", headers);
        QVERIFY(again && again->status == 400);
    }
    auto res = http.Get(target, headers);
    QVERIFY(res);
    QCOMPARE(res->status, status);
    const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
    if (status == 403) {
        QCOMPARE(answer[u"error"_s].toString(), u"SessionExpired"_s);
        QVERIFY(answer.contains(u"SessionExpired"_s));
        QVERIFY(!res->has_header("Pragma"));
    } else {
        QVERIFY(answer.contains(u"result"_s));
        QCOMPARE(res->get_header_value("Pragma").substr(0, pragma.find(',')), pragma.substr(0, pragma.find(',')));
    }
}

void TestDealer::crossCustomerRefused_data()
{
    // The attacker is customer 1's login (DEMO-MUSTERI); the victim another customer, of
    // another representative, with a cart line, an order, an invoice, a collection and a
    // virtual POS payment.
    const int victim = scalar(u"SELECT d.carino FROM pos_payments p JOIN documents d ON d.idno = p.idno"
                              " JOIN customers cu ON cu.carino = d.carino WHERE cu.saticino <> 1 AND"
                              " EXISTS (SELECT 1 FROM orders o WHERE o.carino = d.carino) ORDER BY 1 LIMIT 1"_s)
                           .toInt();
    QVERIFY(victim > 1);
    asManager().SepetEkle2(manager, victim, 5, QString(), QString(), 2, 20, 1, 0, 0, 0, 0, 0, 0);
    const int line = scalar(u"SELECT max(sirano) FROM cart WHERE carino = %1"_s.arg(victim)).toInt();
    const int order = scalar(u"SELECT max(idno) FROM orders WHERE carino = %1"_s.arg(victim)).toInt();
    const int invoice =
        scalar(u"SELECT max(idno) FROM documents WHERE carino = %1 AND turadi LIKE '%Fatura%'"_s.arg(victim)).toInt();
    const int pos = scalar(u"SELECT p.sirano FROM pos_payments p JOIN documents d ON d.idno = p.idno"
                           " WHERE d.carino = %1"_s.arg(victim))
                        .toInt();
    const int collection =
        scalar(
            u"SELECT p.idno FROM pos_payments p JOIN documents d ON d.idno = p.idno WHERE d.carino = %1"_s.arg(victim))
            .toInt();
    const int stokhar = scalar(u"SELECT max(stokhar_no) FROM order_lines WHERE idno = %1"_s.arg(order)).toInt();
    QVERIFY(line && order && invoice && pos && stokhar);
    TSonucBilgisi theirs = customer; // the attacker's record with the victim's customer number
    theirs.SetCARINO(victim);
    TSonucBilgisi boss = customer; // … with the manager's type and user number
    boss.SetMusteriTipi(2);
    boss.SetSirano(manager.Sirano());
    const double day = QDate(1899, 12, 30).daysTo(QDate::currentDate());

    const TSonucBilgisi mine = customer;
    QTest::addColumn<Attack>("attack");
    const auto row = [](const char *name, Attack attack) { QTest::newRow(name) << attack; };
    row("SepetHepsiniSil, record's CARINO", [=](auto &p) { p.SepetHepsiniSil(theirs); });
    row("SepetSatirSil, record's CARINO", [=](auto &p) { p.SepetSatirSil(theirs, line, u"x"_s); });
    row("SepetSecimGuncelle, line number", [=](auto &p) { p.SepetSecimGuncelle(line, 0); });
    row("SepetEkle2, carino",
        [=](auto &p) { p.SepetEkle2(mine, victim, 5, QString(), QString(), 1, 20, 1, 0, 0, 0, 0, 0, 0); });
    row("SepetGuncelle2, carino",
        [=](auto &p) { p.SepetGuncelle2(mine, victim, 5, QString(), QString(), 9, 20, 1, 0, 0, line, 0, 0, 0); });
    row("SiparisKaydet, carino", [=](auto &p) { p.SiparisKaydet(mine, victim, 1, 1, QString(), 0, 1); });
    row("BakiyeFiyatDegistir, manager's record",
        [=](auto &p) { p.BakiyeFiyatDegistir(boss, 0, 0, stokhar, 1, 1, QString(), 0.01, 0); });
    row("BakiyeDegistir, foreign line", [=](auto &p) { p.BakiyeDegistir(boss, 0, 0, stokhar, 1, 1, QString()); });
    row("SepetVer2", [=](auto &p) { p.SepetVer2(victim); });
    row("CariEkstreVer", [=](auto &p) { p.CariEkstreVer(victim); });
    row("OncekiSiparisler", [=](auto &p) { p.OncekiSiparisler(victim); });
    row("CariDurumVer", [=](auto &p) { p.CariDurumVer(victim); });
    row("BakiyelerVer2", [=](auto &p) { p.BakiyelerVer2(victim); });
    row("TumSiparislerVer", [=](auto &p) { p.TumSiparislerVer(victim, 0); });
    row("CariVadeGunGecmismiBul", [=](auto &p) { p.CariVadeGunGecmismiBul(victim); });
    row("YenilerVer2", [=](auto &p) { p.YenilerVer2(victim); });
    row("KampanyaliVer2", [=](auto &p) { p.KampanyaliVer2(victim, 0); });
    row("StokAraGetir, record's CARINO", [=](auto &p) { p.StokAraGetir(u"FRE"_s, theirs); });
    row("BalonGetir, record's CARINO", [=](auto &p) { p.BalonGetir(theirs); });
    row("SiparisAyrintisi2, order number", [=](auto &p) { p.SiparisAyrintisi2(0, order); });
    row("SiparisAytintisiDip, order number", [=](auto &p) { p.SiparisAytintisiDip(0, order); });
    row("FaturaGetir, invoice number", [=](auto &p) { p.FaturaGetir(0, invoice); });
    row("FaturaAltGetir, invoice number", [=](auto &p) { p.FaturaAltGetir(invoice); });
    row("Tahsilat, collection number", [=](auto &p) { p.Tahsilat(collection); });
    row("SanalposSiranoVer, collection number", [=](auto &p) { p.SanalposSiranoVer(collection); });
    row("SAnalPosPdfVer, payment number", [=](auto &p) {
        qint64 size = 0;
        p.SAnalPosPdfVer(pos, size);
    });
    row("RaporGetir, carino", [=](auto &p) {
        qint64 size = 0;
        p.RaporGetir(6, 6, 0, victim, u"."_s, day - 30, day, size);
    });
    row("MailGonserCari, another machine", [](auto &p) {
        p.MailGonserCari(u"DEMO-SATICI"_s, u"x"_s, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    });
}

void TestDealer::crossCustomerRefused()
{
    QFETCH(Attack, attack);
    const QString before = serverState();
    auto p = proxy();
    try {
        attack(p);
        QFAIL("not refused");
    } catch (const datasnap::DataSnapError &e) {
        QVERIFY2(e.text().contains(u"yetkiniz yok"_s), qPrintable(e.text()));
    }
    QCOMPARE(serverState(), before);
}

void TestDealer::claimedTypeWidensNothing()
{
    // A customer's record claiming the manager's type, representative and user number still
    // sees only the customer's own data.
    TSonucBilgisi boss = customer;
    boss.SetMusteriTipi(2);
    boss.SetSaticiNo(0);
    boss.SetSirano(manager.Sirano());
    auto p = proxy();
    const dataset::Table found = p.CariAra(boss, QString());
    QCOMPARE(found.rowCount(), 1);
    QCOMPARE(found.value(0, column(found, "CARINO")).toInt(), 1);
    QVERIFY(p.SepetSayisi(boss) <= 1);
    const double day = QDate(1899, 12, 30).daysTo(QDate::currentDate());
    const dataset::Table received = p.RaporAlinanSiparisler(boss, day - 3650, day);
    for (int r = 0; r < received.rowCount(); ++r)
        QCOMPARE(received.value(r, column(received, "CARINO")).toInt(), 1);
}

void TestDealer::clientLogsInAgainAfterRestart()
{
    // The program's connection logs in; a clone made for a background call shares its session.
    DataSnapConnection program;
    testsupport::pointAt(program, server.port());
    program.Open();
    TServerMethods1Client(&program).BuyukGetir(u"DEMO-MUSTERI"_s);
    const QByteArray first = program.sessionId();
    QVERIFY(!first.isEmpty());
    const auto clone = program.Clone();
    QCOMPARE(clone->sessionId(), first);

    // Sessions are the database's: a restart keeps them.
    const int port = server.port();
    server.stop();
    QVERIFY(server.serve(port));
    clone->Open();
    QCOMPARE(TServerMethods1Client(clone.get()).SepetVer2(1).columnCount() > 0, true);
    QCOMPARE(program.sessionId(), first);

    // A server that lost them (or a session that ran out): the call logs the machine in again
    // once and goes through; the new session serves the program's connection too.
    server.stop();
    QVERIFY(scalar(u"DELETE FROM sessions RETURNING 1"_s).isValid());
    QVERIFY(server.serve(port));
    clone->Open();
    QVERIFY(TServerMethods1Client(clone.get()).OncekiSiparisler(1).rowCount() >= 0);
    QVERIFY(program.sessionId() != first && !program.sessionId().isEmpty());
    QCOMPARE(
        scalar(u"SELECT bilgisayarid FROM sessions WHERE id = '%1'"_s.arg(QString::fromLatin1(program.sessionId())))
            .toString(),
        u"DEMO-MUSTERI"_s);

    // Without a login to repeat, the expiry is the caller's to see.
    DataSnapConnection stranger;
    testsupport::pointAt(stranger, port);
    stranger.Open();
    QVERIFY_THROWS_EXCEPTION(datasnap::SessionExpired, TServerMethods1Client(&stranger).SepetVer2(1));
    logins.clear(); // their connections point at the old server
}

namespace {

// A raw loopback socket for clients that misbehave.
int rawSocket(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the server has closed the socket (a read gives end of file or an error at once).
bool closedByServer(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    char buffer[512];
    return ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0 || (p.revents & (POLLHUP | POLLERR));
}

} // namespace

void TestDealer::slowClientsDoNotStarveOthers()
{
    // A server of its own with short limits, so the test stays short; every socket is on
    // 127.0.0.1, so the per-address limit is raised.
    dealer::DealerServer::Options options;
    options.headTimeoutMs = 3000;
    options.idleTimeoutMs = 3000;
    options.maxConnectionsPerAddress = 1000;
    options.requestLog = false;
    dealer::DealerServer slow(server.databasePath(), options);
    QVERIFY(slow.bind(u"127.0.0.1"_s, 0));
    slow.start();

    // 200 clients that send one header byte every half second, 100 that send nothing, one that
    // announces a body of 1 GiB.
    std::vector<int> trickling, silent;
    for (int i = 0; i < 200; ++i)
        trickling.push_back(rawSocket(slow.port()));
    for (int i = 0; i < 100; ++i)
        silent.push_back(rawSocket(slow.port()));
    QVERIFY(std::count(trickling.begin(), trickling.end(), -1) + std::count(silent.begin(), silent.end(), -1) == 0);
    const int huge = rawSocket(slow.port());
    const std::string hugeHead = "POST /datasnap/rest/TServerMethods1/%22SepetSayisi%22/ HTTP/1.1\r\nHost: x\r\n"
                                 "Content-Length: 1073741824\r\n\r\n";
    QCOMPARE(::send(huge, hugeHead.data(), hugeHead.size(), MSG_NOSIGNAL), ssize_t(hugeHead.size()));
    QTRY_VERIFY_WITH_TIMEOUT(closedByServer(huge), 2000); // refused as soon as the length is known

    // Meanwhile a normal client's calls go through, each well within a second.
    DataSnapConnection normal;
    testsupport::pointAt(normal, slow.port());
    normal.Open();
    TServerMethods1Client p(&normal);
    p.BuyukGetir(u"DEMO-MUSTERI"_s);
    const char head[] = "GET /datasnap/rest/TServerMethods1/KargoVer/ HTTP/1.1\r\n";
    QElapsedTimer elapsed;
    elapsed.start();
    double worstMs = 0;
    for (int step = 0; step < 8; ++step) {
        for (int fd : trickling)
            ::send(fd, head + step, 1, MSG_NOSIGNAL);
        QElapsedTimer call;
        call.start();
        QCOMPARE(p.KargoVer().rowCount(), 3);
        worstMs = std::max(worstMs, double(call.nsecsElapsed()) / 1e6);
        QTest::qWait(500);
    }
    QVERIFY2(worstMs < 1000, qPrintable(QString::number(worstMs)));
    // Past the head's time-out the trickling and the silent clients are gone.
    QTRY_VERIFY_WITH_TIMEOUT(slow.openConnections() <= 1, 5000);
    for (int fd : trickling)
        QVERIFY(closedByServer(fd));
    QVERIFY(elapsed.elapsed() < 15000);
    for (int fd : trickling)
        ::close(fd);
    for (int fd : silent)
        ::close(fd);
    ::close(huge);
}

void TestDealer::connectionLimits()
{
    dealer::DealerServer::Options options;
    options.maxConnectionsPerAddress = 5;
    options.requestLog = false;
    dealer::DealerServer limited(server.databasePath(), options);
    QVERIFY(limited.bind(u"127.0.0.1"_s, 0));
    limited.start();
    std::vector<int> held;
    for (int i = 0; i < 5; ++i)
        held.push_back(rawSocket(limited.port()));
    QTRY_COMPARE(limited.openConnections(), 5);
    // The sixth from the same address is answered 503 and closed.
    httplib::Client http("127.0.0.1", limited.port());
    auto refused = http.Get("/health");
    QVERIFY(refused);
    QCOMPARE(refused->status, 503);
    for (int fd : held)
        ::close(fd);
    QTRY_COMPARE(limited.openConnections(), 0);
    auto served = http.Get("/health");
    QVERIFY(served && served->status == 200);
}

void TestDealer::healthAndRequestLog()
{
    httplib::Client http("127.0.0.1", server.port());
    // One line per request on stderr: the method (never the path and its inputs), status,
    // time and size. A password sent in the path does not appear.
    QTemporaryFile log;
    QVERIFY(log.open());
    const int saved = ::dup(2);
    ::dup2(log.handle(), 2);
    auto health = http.Get("/health");
    auto p = proxy();
    p.MailGonserCari(u"DEMO-MUSTERI"_s, u"Şifre"_s, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, u"GIZLI-SIFRE-42"_s, {},
                     {});
    QTest::qWait(200); // the line is written once the answer is out
    ::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    QVERIFY(health && health->status == 200);
    QCOMPARE(health->body, std::string("ok"));
    log.seek(0);
    const QString lines = QString::fromUtf8(log.readAll());
    QVERIFY2(lines.contains(u"GET /health 200 "_s), qPrintable(lines));
    QVERIFY2(QRegularExpression(u"GET MailGonserCari 200 [0-9.]+ ms [0-9]+ B"_s).match(lines).hasMatch(),
             qPrintable(lines));
    QVERIFY2(!lines.contains(u"GIZLI"_s), qPrintable(lines));

    // A database that cannot be reached any more (the file turned into a folder, the
    // PostgreSQL database dropped): 503.
    testsupport::TestDatabase lost;
    dealer::DealerServer broken(lost.path(), dealer::DealerServer::Options());
    QVERIFY(lost.makeUnreachable());
    QVERIFY(broken.bind(u"127.0.0.1"_s, 0));
    broken.start();
    auto down = httplib::Client("127.0.0.1", broken.port()).Get("/health");
    QVERIFY(down);
    QCOMPARE(down->status, 503);
    broken.stop();
    dealer::Db::setPath(server.databasePath());
}

void TestDealer::databaseSetting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("taken"); // empty: refused

    QTest::newRow("file beside the settings") << u"dealer.sqlite"_s << u"DIR/dealer.sqlite"_s;
    QTest::newRow("absolute file") << u"/var/lib/x/dealer.sqlite"_s << u"/var/lib/x/dealer.sqlite"_s;
    QTest::newRow("postgresql") << u"postgresql://tarvel:GIZLI@db.example:5433/bayi"_s
                                << u"postgresql://tarvel:GIZLI@db.example:5433/bayi"_s;
    QTest::newRow("local socket") << u"postgresql://tarvel@/bayi?host=/run/postgresql"_s
                                  << u"postgresql://tarvel@/bayi?host=/run/postgresql"_s;
    QTest::newRow("other engine") << u"mysql://tarvel:GIZLI@db/bayi"_s << QString();
    QTest::newRow("broken address") << u"postgresql://tarvel:GIZLI@db:port/bayi"_s << QString();
}

void TestDealer::databaseSetting()
{
    QFETCH(QString, value);
    QFETCH(QString, taken);
    QTemporaryDir dir;
    QFile file(dir.filePath(u"server.ini"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(u"[server]\ndatabase=%1\n"_s.arg(value).toUtf8());
    file.close();
    QStringList problems;
    const dealer::ServerConfig config = dealer::readServerConfig(file.fileName(), problems);
    if (taken.isEmpty()) {
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().contains(u"server.ini:2:"_s), qPrintable(problems.first()));
        QVERIFY2(!problems.first().contains(u"GIZLI"_s), qPrintable(problems.first())); // no password shown
        return;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(config.database, QString(taken).replace(u"DIR"_s, dir.path()));
    // Whatever shows or logs the address leaves the password out.
    QVERIFY(!dealer::Db::withoutPassword(config.database).contains(u"GIZLI"_s));
}

void TestDealer::createOnlyWhenMissing()
{
    // The service's first start makes the database; later starts (or a second server starting
    // at the same time on PostgreSQL) find it and leave it.
    testsupport::TestDatabase database;
    const QString path = database.path();
    int made = 0;
    const auto make = [&] {
        ++made;
        dealer::createDatabase(path);
        dealer::seedDatabase(path, {1000, 3});
    };
    QVERIFY(!dealer::databaseExists(path));
    dealer::createUnlessExists(path, make);
    QCOMPARE(made, 1);
    QVERIFY(dealer::databaseExists(path));
    dealer::registerMachine(path, {u"SONRA-EKLENEN"_s, u"veli"_s, u"1"_s, 5, 1, 0, true, 5});
    dealer::createUnlessExists(path, make);
    QCOMPARE(made, 1);
    dealer::Db::setPath(path);
    QCOMPARE(
        dealer::Db::current().scalar(u"SELECT count(*) FROM machines WHERE bilgisayarid = 'SONRA-EKLENEN'"_s).toInt(),
        1);
    dealer::Db::setPath(server.databasePath());
}

void TestDealer::databaseConnectionsLost()
{
    if (!server.database().isPostgres())
        QSKIP("a SQLite file has no connections to lose");
    // A statement that hangs fails after 30 s instead of holding a worker for ever.
    QCOMPARE(scalar(u"SHOW statement_timeout"_s).toString(), u"30s"_s);
    auto p = proxy();
    const dataset::Table before = p.SepetVer2(1);
    // PostgreSQL ends every connection of the server (a restart, a fail-over would): the
    // server's threads open theirs again, and no call of the user fails because of it.
    QVERIFY(scalar(u"SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname ="
                   " current_database() AND pid <> pg_backend_pid()"_s)
                .toInt() > 0);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(p.SepetVer2(1).rowCount(), before.rowCount());
    QCOMPARE(p.SepetEkle2(customer, 1, 7, QString(), QString(), 1, 20, 1, 0, customer.Sirano(), 0, 0, 0, 0), 1);
    QCOMPARE(p.SepetVer2(1).rowCount(), before.rowCount() + 1);
}

QTEST_MAIN(TestDealer)
#include "tst_dealer.moc"
