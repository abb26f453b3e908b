/*
 * Tests that drive the TServerMethods1Client proxy against a local FakeServer over a real
 * DataSnapConnection, checking both the HTTP requests it builds and how it decodes answers. Each
 * test queues canned answers with answer() before the call that consumes them. It then opens a
 * connection to server.port(), wraps it in a proxy, calls a method and inspects lastRequest() or
 * requests(). catalogue() holds one row per proxy method with the expected verb, path, body and a
 * canned answer. Other tests cover result decoding, error mapping, timeouts, the length check of
 * CopyStream, and session handling across calls and expiry.
 */
#include "platform/datasnap/datasnaperror.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/datasnap/restcall.h"
#include "platform/datasnap/streamcopy.h"
#include "server/proxim.h"
#include "support/fakeserver.h"
#include "support/loopback.h"

#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using datasnap::DataSnapConnection;

namespace {

// Every catalogue path is compared after this prefix, so a case lists only the part that names the
// method and its arguments.
const char *const Prefix = "/datasnap/rest/TServerMethods1/";
// Shared canned answer for calls that return a table; the catalogue rows only check the request,
// so one minimal table serves all of them.
const std::string TableAnswer = R"({"result":[{"table":[["A",6,0,0,0,4,0,0,false,false,0,false,false]],"A":[1]}]})";

// Session record passed as the first argument of POST calls; the non-ASCII name and the space in
// the machine identifier check that the JSON body carries them unchanged.
TSonucBilgisi sessionRecord()
{
    TSonucBilgisi b;
    b.SetCARINO(42);
    b.SetADI(u"Çağrı Öztürk"_s);
    b.SetBILGISAYARID(u"SER 123"_s);
    return b;
}

// The record's JSON as the catalogue expects it in request bodies, so it must match the proxy's
// own serialization byte for byte.
std::string bilgiJson()
{
    return sessionRecord().toJson().toStdString();
}

struct CatalogueCase
{
    const char *name;
    const char *verb;
    std::string path; // after /datasnap/rest/TServerMethods1/
    std::string body;
    std::string answer;
    // Calls one proxy method with arguments chosen to produce the expected path and body; the
    // returned value is ignored.
    std::function<void(TServerMethods1Client &)> invoke;
};

// Builds a fresh vector on each call; the _data function and the test both call it and rely on the
// fixed order so that an index picks the same row.
std::vector<CatalogueCase> catalogue()
{
    const auto b = sessionRecord();
    const std::string bj = bilgiJson();
    // Builds a POST body whose _parameters array starts with the session record, followed by the
    // remaining arguments as JSON text, e.g. params("2") gives {"_parameters":[<record>,2]}.
    auto params = [&](const std::string &rest) { return R"({"_parameters":[)" + bj + "," + rest + "]}"; };
    const std::string nullRecord = R"({"result":[null]})";
    // A stream answer is a pair of announced size and bytes; here the size is 0 and the bytes are
    // null.
    const std::string emptyStream = R"({"result":[0,null]})";
    const std::string one = R"({"result":[1]})";
    const std::string text = R"({"result":[""]})";
    qint64 size = 0;
    Q_UNUSED(size);

    // GET arguments become percent-encoded path segments: "AB 12/3" becomes AB%2012%2F3, so the
    // slash stays inside one segment. POST method names appear in quotes as %22Name%22. An empty
    // QString yields an empty segment, as in %22StokAraGetir%22//. Embedded double quotes in text
    // are escaped in the JSON body, as in the SepetGuncelle2 row.
    return {
        {"BuyukGetir", "GET", "BuyukGetir/AB%2012%2F3/", "", nullRecord, [](auto &p) { p.BuyukGetir(u"AB 12/3"_s); }},
        {"StokAraGetir", "POST", "%22StokAraGetir%22/%2012%C4%9F/", bj, TableAnswer,
         [b](auto &p) { p.StokAraGetir(u" 12ğ"_s, b); }},
        {"StokAraGetir empty text", "POST", "%22StokAraGetir%22//", bj, TableAnswer,
         [b](auto &p) { p.StokAraGetir(QString(), b); }},
        {"YenilerVer2", "GET", "YenilerVer2/42/", "", TableAnswer, [](auto &p) { p.YenilerVer2(42); }},
        {"KampanyaliVer2", "GET", "KampanyaliVer2/42/1/", "", TableAnswer, [](auto &p) { p.KampanyaliVer2(42, 1); }},
        {"AcilisEkranlarVer2", "GET", "AcilisEkranlarVer2/", "", nullRecord, [](auto &p) { p.AcilisEkranlarVer2(); }},
        {"KayanYaziGetir", "GET", "KayanYaziGetir/", "", text, [](auto &p) { p.KayanYaziGetir(); }},
        {"BannerResimVer", "GET", "BannerResimVer/", "", emptyStream,
         [](auto &p) {
             // Receives the announced stream size; these rows check only the request, so the value
             // is not read.
             qint64 s;
             p.BannerResimVer(s);
         }},
        {"BannerResimVer2", "GET", "BannerResimVer2/", "", emptyStream,
         [](auto &p) {
             qint64 s;
             p.BannerResimVer2(s);
         }},
        {"BannerResimVer3", "GET", "BannerResimVer3/", "", emptyStream,
         [](auto &p) {
             qint64 s;
             p.BannerResimVer3(s);
         }},
        {"AcilisReklamAdet", "GET", "AcilisReklamAdet/", "", one, [](auto &p) { p.AcilisReklamAdet(); }},
        {"AcilisREklamVer", "GET", "AcilisREklamVer/2/", "", nullRecord, [](auto &p) { p.AcilisREklamVer(2); }},
        {"BalonGetir", "POST", "%22BalonGetir%22/", bj, TableAnswer, [b](auto &p) { p.BalonGetir(b); }},
        {"ResimVer5", "GET", "ResimVer5/7/", "", emptyStream,
         [](auto &p) {
             qint64 s;
             p.ResimVer5(7, s);
         }},
        {"SepetEkle2", "POST", "%22SepetEkle2%22/", params(R"(42,7,"BRK 1","Fren Balatası",24,20,12.5,10,3,1,0,0,0)"),
         one,
         [b](auto &p) { p.SepetEkle2(b, 42, 7, u"BRK 1"_s, u"Fren Balatası"_s, 24, 20, 12.5, 10, 3, 1, 0, 0, 0); }},
        {"SepetGuncelle2", "POST", "%22SepetGuncelle2%22/",
         params(R"(42,7,"BRK 1","Fren \"X\"",36,20,12.5,10,3,88,5,2.5,0)"), one,
         [b](auto &p) { p.SepetGuncelle2(b, 42, 7, u"BRK 1"_s, u"Fren \"X\""_s, 36, 20, 12.5, 10, 3, 88, 5, 2.5, 0); }},
        {"SepetVer2", "GET", "SepetVer2/42/", "", TableAnswer, [](auto &p) { p.SepetVer2(42); }},
        {"SepetSatirSil", "POST", "%22SepetSatirSil%22/", params(R"(5,"")"), one,
         [b](auto &p) { p.SepetSatirSil(b, 5, QString()); }},
        {"SepetHepsiniSil", "POST", "%22SepetHepsiniSil%22/", bj, one, [b](auto &p) { p.SepetHepsiniSil(b); }},
        {"SepetSecimGuncelle", "GET", "SepetSecimGuncelle/5/1/", "", R"({"result":[]})",
         [](auto &p) { p.SepetSecimGuncelle(5, 1); }},
        {"CariVadeGunGecmismiBul", "GET", "CariVadeGunGecmismiBul/42/", "", text,
         [](auto &p) { p.CariVadeGunGecmismiBul(42); }},
        {"KargolarVer", "GET", "KargolarVer/1/", "", TableAnswer, [](auto &p) { p.KargolarVer(1); }},
        {"KargoVer", "GET", "KargoVer/", "", TableAnswer, [](auto &p) { p.KargoVer(); }},
        {"TeslimVer", "GET", "TeslimVer/", "", TableAnswer, [](auto &p) { p.TeslimVer(); }},
        {"SiparisKaydet", "POST", "%22SiparisKaydet%22/", params(R"(42,2,1,"Acil / öğle",3,4)"), R"({"result":[true]})",
         [b](auto &p) { p.SiparisKaydet(b, 42, 2, 1, u"Acil / öğle"_s, 3, 4); }},
        {"OncekiSiparisler", "GET", "OncekiSiparisler/42/", "", TableAnswer, [](auto &p) { p.OncekiSiparisler(42); }},
        {"SiparisAyrintisi2", "GET", "SiparisAyrintisi2/42/9/", "", TableAnswer,
         [](auto &p) { p.SiparisAyrintisi2(42, 9); }},
        {"SiparisAytintisiDip", "GET", "SiparisAytintisiDip/42/9/", "", nullRecord,
         [](auto &p) { p.SiparisAytintisiDip(42, 9); }},
        {"TumSiparislerVer", "GET", "TumSiparislerVer/42/7/", "", TableAnswer,
         [](auto &p) { p.TumSiparislerVer(42, 7); }},
        {"CariEkstreVer", "GET", "CariEkstreVer/42/", "", TableAnswer, [](auto &p) { p.CariEkstreVer(42); }},
        {"FaturaGetir", "GET", "FaturaGetir/42/9/", "", TableAnswer, [](auto &p) { p.FaturaGetir(42, 9); }},
        {"FaturaAltGetir", "GET", "FaturaAltGetir/9/", "", TableAnswer, [](auto &p) { p.FaturaAltGetir(9); }},
        {"Tahsilat", "GET", "Tahsilat/9/", "", TableAnswer, [](auto &p) { p.Tahsilat(9); }},
        {"SanalposSiranoVer", "GET", "SanalposSiranoVer/9/", "", one, [](auto &p) { p.SanalposSiranoVer(9); }},
        {"SAnalPosPdfVer", "GET", "SAnalPosPdfVer/11/", "", emptyStream,
         [](auto &p) {
             qint64 s;
             p.SAnalPosPdfVer(11, s);
         }},
        {"CariDurumVer", "GET", "CariDurumVer/42/", "", text, [](auto &p) { p.CariDurumVer(42); }},
        {"CariAra", "POST", "%22CariAra%22/", params(R"("çelik")"), TableAnswer,
         [b](auto &p) { p.CariAra(b, u"çelik"_s); }},
        {"CariSepetVer", "POST", "%22CariSepetVer%22/", params("2"), TableAnswer,
         [b](auto &p) { p.CariSepetVer(b, 2); }},
        {"SepetSayisi", "POST", "%22SepetSayisi%22/", bj, one, [b](auto &p) { p.SepetSayisi(b); }},
        {"TusSonuclariVer", "POST", "%22TusSonuclariVer%22/", bj, nullRecord, [b](auto &p) { p.TusSonuclariVer(b); }},
        {"RaporGetir", "GET", "RaporGetir/1/2/3/42/Ali%20Veli/45306.5/45337.25/", "", emptyStream,
         [](auto &p) {
             // The double arguments appear in the path in their shortest decimal form, e.g.
             // 45306.5 and 45337.25.
             qint64 s;
             p.RaporGetir(1, 2, 3, 42, u"Ali Veli"_s, 45306.5, 45337.25, s);
         }},
        {"BakiyelerVer2", "GET", "BakiyelerVer2/42/", "", TableAnswer, [](auto &p) { p.BakiyelerVer2(42); }},
        {"BakiyeDuzenle", "POST", "%22BakiyeDuzenle%22/", params(R"(7,5,9,10,4,"BRK")"), one,
         [b](auto &p) { p.BakiyeDuzenle(b, 7, 5, 9, 10, 4, u"BRK"_s); }},
        {"BakiyeDegistir", "POST", "%22BakiyeDegistir%22/", params(R"(7,5,9,10,6,"BRK")"), one,
         [b](auto &p) { p.BakiyeDegistir(b, 7, 5, 9, 10, 6, u"BRK"_s); }},
        {"BakiyeFiyatDegistir", "POST", "%22BakiyeFiyatDegistir%22/", params(R"(7,5,9,10,6,"BRK",99.9,5)"), one,
         [b](auto &p) { p.BakiyeFiyatDegistir(b, 7, 5, 9, 10, 6, u"BRK"_s, 99.9, 5); }},
        {"RaporAlinanSiparisler", "POST", "%22RaporAlinanSiparisler%22/", params("45306,45337.5"), TableAnswer,
         [b](auto &p) { p.RaporAlinanSiparisler(b, 45306, 45337.5); }},
        {"RaporEnCokSatilanStoklar", "POST", "%22RaporEnCokSatilanStoklar%22/", params("45306,45337.5"), TableAnswer,
         [b](auto &p) { p.RaporEnCokSatilanStoklar(b, 45306, 45337.5); }},
        {"MobilCariBilgisiGetir", "GET", "MobilCariBilgisiGetir/3/ID1/", "", nullRecord,
         [](auto &p) { p.MobilCariBilgisiGetir(3, u"ID1"_s); }},
        {"MailGonserCariNormal", "GET",
         "MailGonserCariNormal/ID1/Ba%C5%9Fl%C4%B1k//a1/a2/ilce/sehir/tel/fax/vd/vn/yet/kul/sif/m%40x.com/kargo/konu/",
         "", one,
         [](auto &p) {
             // The empty third argument leaves an empty segment between the encoded title and a1.
             p.MailGonserCariNormal(u"ID1"_s, u"Başlık"_s, QString(), u"a1"_s, u"a2"_s, u"ilce"_s, u"sehir"_s, u"tel"_s,
                                    u"fax"_s, u"vd"_s, u"vn"_s, u"yet"_s, u"kul"_s, u"sif"_s, u"m@x.com"_s, u"kargo"_s,
                                    u"konu"_s);
         }},
        {"MailGonserCari", "GET",
         "MailGonserCari/ID1/%C5%9Eifre/firma/a1/a2/ilce/sehir/tel/fax/vd/vn/yet/kul/sif/mail//", "", one,
         [](auto &p) {
             // A trailing empty argument still produces its segment, so the path ends in mail//.
             p.MailGonserCari(u"ID1"_s, u"Şifre"_s, u"firma"_s, u"a1"_s, u"a2"_s, u"ilce"_s, u"sehir"_s, u"tel"_s,
                              u"fax"_s, u"vd"_s, u"vn"_s, u"yet"_s, u"kul"_s, u"sif"_s, u"mail"_s, QString());
         }},
    };
}

// Sets the read timeout in milliseconds as a string parameter and opens the connection before
// returning, because a proxy cannot be built on a connection that is not open.
std::unique_ptr<DataSnapConnection> openConnection(int port, int readTimeoutMs = 5000)
{
    auto c = testsupport::connectionTo(port);
    c->setParam(DataSnapConnection::CommunicationTimeout, QString::number(readTimeoutMs));
    c->Open();
    return c;
}

} // namespace

class TestWire : public QObject
{
    Q_OBJECT

private slots:
    void catalogueRequests_data();
    void catalogueRequests();
    void resultsDecode();
    void faultsAreCleanErrors_data();
    void faultsAreCleanErrors();
    void serverThatNeverAnswersTimesOut();
    void streamCopy_data();
    void streamCopy();
    void sessionIsSentBack();
    void expiredSessionLogsInOnce();
    void proxyNeedsAnOpenConnection();
    void commandIsPreparedOncePerMethod();
};

// Each row carries only the catalogue index, named after the case; the test rebuilds the catalogue
// and takes that entry.
void TestWire::catalogueRequests_data()
{
    QTest::addColumn<int>("index");
    const auto cases = catalogue();
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << int(i);
}

// A fresh server per row makes lastRequest() the request this invoke sent. The test compares the
// verb, the full path, the exact body and the Accept header. Content-Type is checked only for
// POST, because GET rows have an empty body.
void TestWire::catalogueRequests()
{
    QFETCH(int, index);
    const CatalogueCase c = catalogue()[static_cast<std::size_t>(index)];
    FakeServer server;
    server.answer(c.answer);
    auto connection = openConnection(server.port());
    TServerMethods1Client proxy(connection.get());
    c.invoke(proxy);

    const FakeServer::Request r = server.lastRequest();
    QCOMPARE(QByteArray::fromStdString(r.method), QByteArray(c.verb));
    QCOMPARE(QByteArray::fromStdString(r.path), QByteArray(Prefix) + QByteArray::fromStdString(c.path));
    QCOMPARE(QByteArray::fromStdString(r.body), QByteArray::fromStdString(c.body));
    QCOMPARE(r.headers.find("Accept")->second, std::string("application/json"));
    if (std::string(c.verb) == "POST")
        QCOMPARE(r.headers.find("Content-Type")->second, std::string("text/plain;charset=UTF-8"));
}

// One server and one connection serve every step; each answer() is queued just before the call
// that consumes it.
void TestWire::resultsDecode()
{
    FakeServer server;
    auto connection = openConnection(server.port());
    TServerMethods1Client proxy(connection.get());

    server.answer(R"({"result":[7]})");
    QCOMPARE(proxy.AcilisReklamAdet(), 7);

    server.answer(R"({"result":["<b>Kampanya<\/b> \u00c7ok ucuz ğüş"]})");
    QCOMPARE(proxy.KayanYaziGetir(), u"<b>Kampanya</b> Çok ucuz ğüş"_s);

    server.answer(R"({"result":[true]})");
    QVERIFY(proxy.SiparisKaydet(sessionRecord(), 42, 1, 1, QString(), 1, 0));

    // A record with extra fields set is sent back and must compare equal to the returned optional,
    // which checks that decoding reads those fields.
    TSonucBilgisi expected = sessionRecord();
    expected.SetVarmi(true);
    expected.SetVersion(5);
    server.answer(R"({"result":[)" + expected.toJson().toStdString() + "]}");
    QCOMPARE(proxy.BuyukGetir(u"X"_s), std::optional<TSonucBilgisi>(expected));

    // A null result maps to an empty optional rather than to an error.
    server.answer(R"({"result":[null]})");
    QVERIFY(!proxy.BuyukGetir(u"X"_s));

    // Column definitions sit under "table" and each column's values under its own name, with "A"
    // placed before "table" so decoding cannot depend on key order. value(row, column) indexes by
    // row first: row 1, column 0 is A's second value, 2; column 1 is B's "ç".
    server.answer(R"({"result":[{"A":[1,2],"table":[["A",6,0,0,0,4,0,0,false,false,0,false,false],)"
                  R"(["B",26,0,0,0,4,0,0,false,false,0,false,false]],"B":["x","ç"]}]})");
    const dataset::Table table = proxy.SepetVer2(42);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.value(1, 0), QVariant(2));
    QCOMPARE(table.value(1, 1), QVariant(u"ç"_s));

    // The stream answer is [size, bytes]: the size goes to the out-parameter and the JSON numbers
    // become the returned bytes.
    server.answer(R"({"result":[4,[137,80,78,71]]})");
    qint64 size = 0;
    const QByteArray bytes = proxy.ResimVer5(7, size);
    QCOMPARE(size, 4);
    QCOMPARE(bytes, QByteArray("\x89PNG"));

    server.answer(R"({"result":[5000000000,[]]})"); // sizes are 64-bit
    proxy.BannerResimVer(size);
    QCOMPARE(size, Q_INT64_C(5000000000));
}

// Each row gives the HTTP status, the body, a cut-off length and a fragment that the error text
// must contain.
void TestWire::faultsAreCleanErrors_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("cutOffAt"); // announced length when the answer is cut off, else 0
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("error answer") << 500 << QByteArray(R"({"error":"Stok bulunamad\u0131"})") << 0
                                  << u"Stok bulunamadı"_s;
    QTest::newRow("error in a 200 answer") << 200 << QByteArray(R"({"error":"Oturum yok"})") << 0 << u"Oturum yok"_s;
    QTest::newRow("session expired") << 403 << QByteArray(R"({"SessionExpired":"Oturum süresi doldu"})") << 0
                                     << u"Oturum süresi doldu"_s;
    // A body that is not JSON falls back to a message built from the status code.
    QTest::newRow("non-JSON error page") << 404 << QByteArray("Not Found") << 0 << u"HTTP 404"_s;
    QTest::newRow("malformed JSON") << 200 << QByteArray(R"({"result":[1,)") << 0 << u"okunamadı"_s;
    QTest::newRow("not an object") << 200 << QByteArray("[1]") << 0 << u"okunamadı"_s;
    QTest::newRow("no result") << 200 << QByteArray(R"({"ok":1})") << 0 << u"sonuç yok"_s;
    QTest::newRow("missing value") << 200 << QByteArray(R"({"result":[]})") << 0 << u"1. değer yok"_s;
    QTest::newRow("wrong type") << 200 << QByteArray(R"({"result":["7"]})") << 0 << u"beklenen türde değil"_s;
    // AcilisReklamAdet returns an int, so a fractional value and 4294967296 (2^32) must both be
    // refused rather than truncated.
    QTest::newRow("fraction for an integer")
        << 200 << QByteArray(R"({"result":[7.5]})") << 0 << u"beklenen türde değil"_s;
    QTest::newRow("integer out of range")
        << 200 << QByteArray(R"({"result":[4294967296]})") << 0 << u"beklenen türde değil"_s;
    // The server announces 1000 bytes, sends this shorter body and stops, so the read fails part
    // way.
    QTest::newRow("cut-off body") << 200 << QByteArray(R"({"result":[)") << 1000 << u"cevabı alınamadı"_s;
}

void TestWire::faultsAreCleanErrors()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, cutOffAt);
    QFETCH(QString, expectedText);

    FakeServer server;
    // A cut-off answer ignores the status; every other row is answered normally with the given
    // status.
    if (cutOffAt > 0)
        server.answerCutOff(body.toStdString(), static_cast<std::size_t>(cutOffAt));
    else
        server.answer(body.toStdString(), status);
    auto connection = openConnection(server.port());
    TServerMethods1Client proxy(connection.get());
    try {
        proxy.AcilisReklamAdet();
        // QFAIL returns from the test function, so reaching it means no DataSnapError was thrown.
        QFAIL("the call did not fail");
    } catch (const datasnap::DataSnapError &e) {
        QVERIFY2(e.text().contains(expectedText), qPrintable(e.text()));
    }
    // The connection stays usable for the next call.
    server.answer(R"({"result":[3]})");
    // The connection is opened again and a new proxy is built on it before the follow-up call.
    connection->Open();
    TServerMethods1Client again(connection.get());
    QCOMPARE(again.AcilisReklamAdet(), 3);
}

// answerNever() accepts the request but never replies; with a 300 ms read timeout the call must
// end in a DataSnapError rather than block.
void TestWire::serverThatNeverAnswersTimesOut()
{
    FakeServer server;
    server.answerNever();
    auto connection = openConnection(server.port(), 300);
    TServerMethods1Client proxy(connection.get());
    QVERIFY_THROWS_EXCEPTION(datasnap::DataSnapError, proxy.KayanYaziGetir());
}

// CopyStream gives a copy only when the byte count equals a nonzero announced size; any mismatch,
// and a size of 0 even with bytes present, gives no value.
void TestWire::streamCopy_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<bool>("used");
    QTest::newRow("size 0 means nothing") << 0 << qint64(0) << false;
    QTest::newRow("exact") << 3000 << qint64(3000) << true;
    QTest::newRow("exact multiple of a block") << 2048 << qint64(2048) << true;
    QTest::newRow("shorter than announced") << 1000 << qint64(3000) << false;
    QTest::newRow("longer than announced") << 3000 << qint64(1000) << false;
    QTest::newRow("bytes but size 0") << 10 << qint64(0) << false;
}

void TestWire::streamCopy()
{
    QFETCH(int, length);
    QFETCH(qint64, announced);
    QFETCH(bool, used);
    // A pattern of i*7 truncated to char, so a shifted or dropped byte shows in the comparison;
    // e.g. i = 40 gives 280, stored as 24.
    QByteArray stream(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        stream[i] = static_cast<char>(i * 7);
    const std::optional<QByteArray> copy = datasnap::CopyStream(stream, announced);
    QCOMPARE(copy.has_value(), used);
    if (used)
        QCOMPARE(*copy, stream);
}

void TestWire::sessionIsSentBack()
{
    FakeServer server;
    auto connection = openConnection(server.port());
    TServerMethods1Client proxy(connection.get());
    server.answer(R"({"result":[1]})", 200, {{"Pragma", "dssession=493012.551294.127734,dssessionexpires=1200000"}});
    proxy.AcilisReklamAdet();
    QCOMPARE(server.lastRequest().headers.count("Pragma"), std::size_t(0));
    server.answer(R"({"result":[1]})");
    proxy.AcilisReklamAdet();
    QCOMPARE(server.lastRequest().headers.find("Pragma")->second, std::string("dssession=493012.551294.127734"));
}

// A call answered "session expired" logs in again with the last login's identifier and is
// repeated once; a second refusal goes to the caller instead of another round.
void TestWire::expiredSessionLogsInOnce()
{
    FakeServer server;
    auto connection = openConnection(server.port());
    TServerMethods1Client proxy(connection.get());
    const std::string expired = R"({"error":"SessionExpired","SessionExpired":"Oturum yok"})";
    // This call is the one the proxy replays after an expiry; its answer starts session 1.1.1.
    server.answer(R"({"result":[null]})", 200, {{"Pragma", "dssession=1.1.1"}});
    proxy.BuyukGetir(u"PC-7"_s);
    const auto clone = connection->Clone(); // shares the session
    clone->Open();
    TServerMethods1Client cloned(clone.get());
    // Three answers for one call: the refusal, the repeated login that hands out session 2.2.2,
    // and the answer to the repeated call.
    server.answer(expired, 403);
    server.answer(R"({"result":[null]})", 200, {{"Pragma", "dssession=2.2.2"}});
    server.answer(R"({"result":[4]})");
    QCOMPARE(cloned.AcilisReklamAdet(), 4);
    const std::vector<FakeServer::Request> sent = server.requests();
    // The four requests are the first login, the refused call, the replayed BuyukGetir with its
    // PC-7 argument, and the repeated call carrying the new session.
    QCOMPARE(sent.size(), std::size_t(4));
    QVERIFY(sent[2].path.find("/BuyukGetir/PC-7/") != std::string::npos);
    QCOMPARE(sent[3].headers.find("Pragma")->second, std::string("dssession=2.2.2"));
    QCOMPARE(connection->sessionId(), QByteArray("2.2.2")); // the program's connection too

    // In the second round the login succeeds but the repeated call is refused again.
    // SessionExpired reaches the caller after three more requests, for a total of 7.
    server.answer(expired, 403);
    server.answer(R"({"result":[null]})", 200, {{"Pragma", "dssession=3.3.3"}});
    server.answer(expired, 403);
    QVERIFY_THROWS_EXCEPTION(datasnap::SessionExpired, cloned.AcilisReklamAdet());
    QCOMPARE(server.requests().size(), std::size_t(7));
}

// A null pointer and a connection that was never opened both make the proxy constructor throw,
// with the same message text.
void TestWire::proxyNeedsAnOpenConnection()
{
    const QString expected = u"Connection cannot be nil.  Make sure the connection has been opened."_s;
    DataSnapConnection closed;
    for (DataSnapConnection *c : {static_cast<DataSnapConnection *>(nullptr), &closed}) {
        try {
            TServerMethods1Client proxy(c);
            QFAIL("a proxy was made without an open connection");
        } catch (const datasnap::DataSnapError &e) {
            QCOMPARE(e.text(), expected);
        }
    }
}

// The proxy prepares one command per method name on its first call and reuses it afterwards. Two
// AcilisReklamAdet calls count as one prepared command and KayanYaziGetir adds a second. Every
// call still sends its own request, three in all.
void TestWire::commandIsPreparedOncePerMethod()
{
    FakeServer server;
    auto connection = openConnection(server.port());
    TServerMethods1Client proxy(connection.get());
    QCOMPARE(proxy.preparedCommands(), 0);
    server.answer(R"({"result":[1]})");
    server.answer(R"({"result":[2]})");
    server.answer(R"({"result":[""]})");
    proxy.AcilisReklamAdet();
    proxy.AcilisReklamAdet();
    proxy.KayanYaziGetir();
    QCOMPARE(proxy.preparedCount(u"AcilisReklamAdet"_s), 1);
    QCOMPARE(proxy.preparedCommands(), 2);
    QCOMPARE(server.requests().size(), std::size_t(3));
}

// Runs the slots without a GUI application; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestWire)
#include "tst_wire.moc"
