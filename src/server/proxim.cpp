/*
 * Turns each public method into a remote call on the server class named by ServerClass, sent over
 * a DataSnap connection. Every method passes its arguments to call(). call() stores the qualified
 * command name, builds a RestCall, appends each argument through the addInput overload for its
 * type, and executes the request. The method then reads its result from the returned ResultReader
 * as a table, int, string, bool, JSON record or size-prefixed byte stream. If a call is answered
 * with SessionExpired, call() logs in again with the identifier that BuyukGetir stored on the
 * connection and sends the request once more, so recovery needs a successful BuyukGetir first.
 */
#include "proxim.h"

#include "platform/datasnap/datasnaperror.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/datasnap/restcall.h"

namespace {

// Class name put in front of each method name to form the cached command name, and passed to every
// RestCall.
const QString ServerClass = QStringLiteral("TServerMethods1");
// call() uses this method to log in again, and never logs in again when this method itself reports
// an expired session.
const QString LoginMethod = QStringLiteral("BuyukGetir");

// The addInput overloads are picked by each argument's static type in call()'s fold expression:
// qint32 goes through addInt, double through addDouble, QString through addString.
void addInput(datasnap::RestCall &call, const QString &value)
{
    call.addString(value);
}

void addInput(datasnap::RestCall &call, qint32 value)
{
    call.addInt(value);
}

void addInput(datasnap::RestCall &call, double value)
{
    call.addDouble(value);
}

[[maybe_unused]] void addInput(datasnap::RestCall &call, bool value) // no method takes one yet
{
    call.addBool(value);
}

// An empty optional record is sent as the JSON literal null, so the server receives a placeholder
// in that parameter's position; otherwise the record's own toJson text is sent.
template <typename Record> void addInput(datasnap::RestCall &call, const std::optional<Record> &record)
{
    call.addJson(record ? record->toJson() : QByteArrayLiteral("null"));
}

// Reads the next result value as JSON; if the reader yields none, the result is an empty optional
// and fromJson is never called.
template <typename Record> std::optional<Record> readRecord(datasnap::ResultReader &reader)
{
    const std::optional<QByteArray> json = reader.readJson();
    if (!json)
        return std::nullopt;
    return Record::fromJson(QByteArrayView(*json));
}

} // namespace

// Refuses a null connection or one that is not yet connected, so the methods below can use
// FDBXConnection right after construction.
TServerMethods1Client::TServerMethods1Client(datasnap::DataSnapConnection *connection, bool instanceOwner)
    : FDBXConnection(connection), FInstanceOwner(instanceOwner)
{
    if (!connection || !connection->Connected())
        throw datasnap::DataSnapError(
            QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
}

TServerMethods1Client::~TServerMethods1Client() = default;

// Looks up the command by bare method name and creates it on first use, so repeated calls share
// one entry; prepare("KargoVer") stores a Command named "TServerMethods1.KargoVer".
const TServerMethods1Client::Command &TServerMethods1Client::prepare(const QString &method)
{
    auto it = m_commands.find(method);
    if (it == m_commands.end())
        it = m_commands.insert(method, Command{ServerClass + u'.' + method});
    return *it;
}

// A call answered "session expired" (the server restarted with its sessions gone, or the
// session ran out) logs the machine in again with the identifier of the connection's last
// login, once, and is repeated; a server that keeps no sessions never answers so.
template <typename... Args> datasnap::ResultReader TServerMethods1Client::call(const char *method, const Args &...args)
{
    // Method names come from string literals, so Latin-1 conversion is enough; the reference that
    // prepare returns is not used here, because the call only fills the cache.
    const QString name = QString::fromLatin1(method);
    prepare(name);
    // send builds a fresh RestCall each time, so the retry after a new login appends every
    // argument again; the fold expression appends them left to right, and that order must match
    // the server method's parameter order.
    const auto send = [&] {
        datasnap::RestCall request(*FDBXConnection, ServerClass, name);
        (addInput(request, args), ...);
        return request.execute();
    };
    try {
        return send();
    } catch (const datasnap::SessionExpired &expired) {
        const QString machine = FDBXConnection->loginId();
        // With no recorded login identifier, or when the expired call was the login itself, the
        // original SessionExpired is rethrown instead of trying a login that cannot help or would
        // recurse.
        if (machine.isEmpty() || name == LoginMethod)
            throw;
        // Another call on a clone may have logged in again meanwhile: then its session serves.
        if (FDBXConnection->sessionId() == expired.sentSession()) {
            // If this login throws, the exception leaves call() and the original request is not
            // repeated.
            datasnap::RestCall login(*FDBXConnection, ServerClass, LoginMethod);
            login.addString(machine);
            login.execute();
        }
    }
    // This second attempt is outside the try block, so a second SessionExpired propagates: each
    // call retries at most once.
    return send();
}

// The size comes first as a 64-bit integer and then the bytes, matching the order in which the
// result values are read; the size is returned through the out parameter.
QByteArray TServerMethods1Client::readStream(datasnap::ResultReader &reader, qint64 &size)
{
    size = reader.readInt64();
    return reader.readBytes();
}

// ---- Login and session

std::optional<TSonucBilgisi> TServerMethods1Client::BuyukGetir(const QString &idsi)
{
    // setLoginId runs only after call() returns without throwing, so a failed login keeps any
    // earlier identifier; it also runs before the record is parsed, so an empty record still
    // leaves the identifier set.
    auto r = call("BuyukGetir", idsi);
    // The session the answer started belongs to this machine: later calls that find it
    // expired log in again with the same identifier.
    FDBXConnection->setLoginId(idsi);
    return readRecord<TSonucBilgisi>(r);
}

// ---- Catalogue

dataset::Table TServerMethods1Client::StokAraGetir(const QString &kod, const RecordArg<TSonucBilgisi> &bilgi)
{
    // Methods that return datasets read the whole result with readTable; the record argument is
    // sent as JSON, or as null when empty.
    return call("StokAraGetir", kod, bilgi).readTable();
}

dataset::Table TServerMethods1Client::YenilerVer2(qint32 carino)
{
    return call("YenilerVer2", carino).readTable();
}

dataset::Table TServerMethods1Client::KampanyaliVer2(qint32 cario, qint32 satici)
{
    return call("KampanyaliVer2", cario, satici).readTable();
}

std::optional<TAcilisEkranlariki> TServerMethods1Client::AcilisEkranlarVer2()
{
    auto r = call("AcilisEkranlarVer2");
    return readRecord<TAcilisEkranlariki>(r);
}

QString TServerMethods1Client::KayanYaziGetir()
{
    return call("KayanYaziGetir").readString();
}

QByteArray TServerMethods1Client::BannerResimVer(qint64 &size)
{
    // The three BannerResimVer variants differ only in the server method they name; each returns
    // the stream bytes and sets size through the reference.
    auto r = call("BannerResimVer");
    return readStream(r, size);
}

QByteArray TServerMethods1Client::BannerResimVer2(qint64 &size)
{
    auto r = call("BannerResimVer2");
    return readStream(r, size);
}

QByteArray TServerMethods1Client::BannerResimVer3(qint64 &size)
{
    auto r = call("BannerResimVer3");
    return readStream(r, size);
}

qint32 TServerMethods1Client::AcilisReklamAdet()
{
    // Reads a single integer result.
    return call("AcilisReklamAdet").readInt();
}

std::optional<TAcilisEkran> TServerMethods1Client::AcilisREklamVer(qint32 sira)
{
    auto r = call("AcilisREklamVer", sira);
    return readRecord<TAcilisEkran>(r);
}

dataset::Table TServerMethods1Client::BalonGetir(const RecordArg<TSonucBilgisi> &bil)
{
    return call("BalonGetir", bil).readTable();
}

QByteArray TServerMethods1Client::ResimVer5(qint32 stokno, qint64 &boy)
{
    // The stream length is written to boy and the bytes are returned.
    auto r = call("ResimVer5", stokno);
    return readStream(r, boy);
}

// ---- Cart and order

qint32 TServerMethods1Client::SepetEkle2(const RecordArg<TSonucBilgisi> &bilgim, qint32 carino, qint32 stokno,
                                         const QString &barkod, const QString &stokadi, double miktar, double kdv,
                                         double fiyat, double ind1, qint32 verenid, qint32 k, double ind2, double ind3,
                                         double ind4)
{
    // Fourteen arguments go out in exactly this order, with the qint32 k between verenid and ind2;
    // reordering the parameters here would shift every later value on the server.
    return call("SepetEkle2", bilgim, carino, stokno, barkod, stokadi, miktar, kdv, fiyat, ind1, verenid, k, ind2, ind3,
                ind4)
        .readInt();
}

qint32 TServerMethods1Client::SepetGuncelle2(const RecordArg<TSonucBilgisi> &bilgim, qint32 carino, qint32 stokno,
                                             const QString &barkod, const QString &stokadi, double miktar, double kdv,
                                             double fiyat, double ind1, qint32 verenid, qint32 _sepetsirano,
                                             double ind2, double ind3, double ind4)
{
    // Same argument order as SepetEkle2, with _sepetsirano in the position where SepetEkle2 sends
    // k.
    return call("SepetGuncelle2", bilgim, carino, stokno, barkod, stokadi, miktar, kdv, fiyat, ind1, verenid,
                _sepetsirano, ind2, ind3, ind4)
        .readInt();
}

dataset::Table TServerMethods1Client::SepetVer2(qint32 carino)
{
    return call("SepetVer2", carino).readTable();
}

qint32 TServerMethods1Client::SepetSatirSil(const RecordArg<TSonucBilgisi> &bilgi, qint32 satirno,
                                            const QString &aciklamam)
{
    // The record, row number and text are sent in that order, and one integer is read back.
    return call("SepetSatirSil", bilgi, satirno, aciklamam).readInt();
}

qint32 TServerMethods1Client::SepetHepsiniSil(const RecordArg<TSonucBilgisi> &bilgi)
{
    return call("SepetHepsiniSil", bilgi).readInt();
}

void TServerMethods1Client::SepetSecimGuncelle(qint32 sirano, qint32 secim)
{
    // The returned reader is dropped without reading any result; failures still reach the caller
    // as exceptions from call().
    call("SepetSecimGuncelle", sirano, secim);
}

QString TServerMethods1Client::CariVadeGunGecmismiBul(qint32 carino)
{
    return call("CariVadeGunGecmismiBul", carino).readString();
}

dataset::Table TServerMethods1Client::KargolarVer(qint32 gn)
{
    return call("KargolarVer", gn).readTable();
}

dataset::Table TServerMethods1Client::KargoVer()
{
    return call("KargoVer").readTable();
}

dataset::Table TServerMethods1Client::TeslimVer()
{
    return call("TeslimVer").readTable();
}

bool TServerMethods1Client::SiparisKaydet(const RecordArg<TSonucBilgisi> &BB, qint32 _carino, qint32 _teslim,
                                          qint32 _kargo, const QString &_aciklama, qint32 _verenid, qint32 _kargoyeni)
{
    // Seven arguments, with the record first, and the answer read as a bool.
    return call("SiparisKaydet", BB, _carino, _teslim, _kargo, _aciklama, _verenid, _kargoyeni).readBool();
}

// ---- Account and documents

dataset::Table TServerMethods1Client::OncekiSiparisler(qint32 carino)
{
    return call("OncekiSiparisler", carino).readTable();
}

dataset::Table TServerMethods1Client::SiparisAyrintisi2(qint32 carino, qint32 idnosu)
{
    return call("SiparisAyrintisi2", carino, idnosu).readTable();
}

std::optional<TSiparisDipAyrinti> TServerMethods1Client::SiparisAytintisiDip(qint32 carino, qint32 siranosu)
{
    // The method name string must match the server's spelling exactly, because it becomes part of
    // the command name and the REST request.
    auto r = call("SiparisAytintisiDip", carino, siranosu);
    return readRecord<TSiparisDipAyrinti>(r);
}

dataset::Table TServerMethods1Client::TumSiparislerVer(qint32 carino, qint32 stokno)
{
    return call("TumSiparislerVer", carino, stokno).readTable();
}

dataset::Table TServerMethods1Client::CariEkstreVer(qint32 carino)
{
    return call("CariEkstreVer", carino).readTable();
}

dataset::Table TServerMethods1Client::FaturaGetir(qint32 carino, qint32 idnosu)
{
    return call("FaturaGetir", carino, idnosu).readTable();
}

dataset::Table TServerMethods1Client::FaturaAltGetir(qint32 idnosu)
{
    return call("FaturaAltGetir", idnosu).readTable();
}

dataset::Table TServerMethods1Client::Tahsilat(qint32 idnosu)
{
    return call("Tahsilat", idnosu).readTable();
}

qint32 TServerMethods1Client::SanalposSiranoVer(qint32 idnosu)
{
    return call("SanalposSiranoVer", idnosu).readInt();
}

QByteArray TServerMethods1Client::SAnalPosPdfVer(qint32 sirano, qint64 &boy)
{
    // The mixed capitals in the method name are sent as written; the PDF length comes back through
    // boy.
    auto r = call("SAnalPosPdfVer", sirano);
    return readStream(r, boy);
}

QString TServerMethods1Client::CariDurumVer(qint32 carino)
{
    return call("CariDurumVer", carino).readString();
}

// ---- Sales representative tools

dataset::Table TServerMethods1Client::CariAra(const RecordArg<TSonucBilgisi> &bil, const QString &aranan)
{
    return call("CariAra", bil, aranan).readTable();
}

dataset::Table TServerMethods1Client::CariSepetVer(const RecordArg<TSonucBilgisi> &bil, qint32 n)
{
    return call("CariSepetVer", bil, n).readTable();
}

qint32 TServerMethods1Client::SepetSayisi(const RecordArg<TSonucBilgisi> &bil)
{
    return call("SepetSayisi", bil).readInt();
}

std::optional<TTusSonuclari> TServerMethods1Client::TusSonuclariVer(const RecordArg<TSonucBilgisi> &bil)
{
    auto r = call("TusSonuclariVer", bil);
    return readRecord<TTusSonuclari>(r);
}

QByteArray TServerMethods1Client::RaporGetir(qint32 raporno, qint32 bolum, qint32 idno, qint32 carino,
                                             const QString &saticiadi, double tarih1, double tarih2, qint64 &size)
{
    // The two date-range values are sent as doubles through addDouble, after the string argument,
    // and the result is read as a stream.
    auto r = call("RaporGetir", raporno, bolum, idno, carino, saticiadi, tarih1, tarih2);
    return readStream(r, size);
}

dataset::Table TServerMethods1Client::BakiyelerVer2(qint32 carino)
{
    return call("BakiyelerVer2", carino).readTable();
}

qint32 TServerMethods1Client::BakiyeDuzenle(const RecordArg<TSonucBilgisi> &k, qint32 stokno, qint32 sepetsirano,
                                            qint32 siparissirano, double Adet, double Bakiye, const QString &barkod)
{
    // BakiyeDuzenle and BakiyeDegistir send the same seven arguments in the same order and differ
    // only in the server method they name.
    return call("BakiyeDuzenle", k, stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod).readInt();
}

qint32 TServerMethods1Client::BakiyeDegistir(const RecordArg<TSonucBilgisi> &k, qint32 stokno, qint32 sepetsirano,
                                             qint32 siparissirano, double Adet, double Bakiye, const QString &barkod)
{
    return call("BakiyeDegistir", k, stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod).readInt();
}

qint32 TServerMethods1Client::BakiyeFiyatDegistir(const RecordArg<TSonucBilgisi> &k, qint32 stokno, qint32 sepetsirano,
                                                  qint32 siparissirano, double Adet, double Bakiye,
                                                  const QString &barkod, double fiyat, double ind)
{
    // Extends BakiyeDegistir's argument list with fiyat and ind, appended after barkod.
    return call("BakiyeFiyatDegistir", k, stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod, fiyat, ind)
        .readInt();
}

dataset::Table TServerMethods1Client::RaporAlinanSiparisler(const RecordArg<TSonucBilgisi> &bilgi, double tarih1,
                                                            double tarih2)
{
    // The record comes first, then the two doubles; the result is read as a table.
    return call("RaporAlinanSiparisler", bilgi, tarih1, tarih2).readTable();
}

dataset::Table TServerMethods1Client::RaporEnCokSatilanStoklar(const RecordArg<TSonucBilgisi> &bilgi, double tarih1,
                                                               double tarih2)
{
    return call("RaporEnCokSatilanStoklar", bilgi, tarih1, tarih2).readTable();
}

// ---- Requests

std::optional<TMobilCariBilgisi> TServerMethods1Client::MobilCariBilgisiGetir(qint32 sirano, const QString &_idsi)
{
    // The record is empty when the answer holds no JSON value.
    auto r = call("MobilCariBilgisiGetir", sirano, _idsi);
    return readRecord<TMobilCariBilgisi>(r);
}

qint32 TServerMethods1Client::MailGonserCariNormal(const QString &idsi, const QString &baslik, const QString &firmaadi,
                                                   const QString &adres1, const QString &adres2, const QString &ilce,
                                                   const QString &sehir, const QString &telefon, const QString &fax,
                                                   const QString &vd, const QString &vn, const QString &yetkili,
                                                   const QString &kullaniciadi, const QString &sifre,
                                                   const QString &mail, const QString &kargoambar, const QString &konu)
{
    // Seventeen strings in this order; the only difference from MailGonserCari is konu, appended
    // last.
    return call("MailGonserCariNormal", idsi, baslik, firmaadi, adres1, adres2, ilce, sehir, telefon, fax, vd, vn,
                yetkili, kullaniciadi, sifre, mail, kargoambar, konu)
        .readInt();
}

qint32 TServerMethods1Client::MailGonserCari(const QString &idsi, const QString &baslik, const QString &firmaadi,
                                             const QString &adres1, const QString &adres2, const QString &ilce,
                                             const QString &sehir, const QString &telefon, const QString &fax,
                                             const QString &vd, const QString &vn, const QString &yetkili,
                                             const QString &kullaniciadi, const QString &sifre, const QString &mail,
                                             const QString &kargoambar)
{
    // Sixteen strings in the same order as MailGonserCariNormal, without konu; one integer is read
    // back.
    return call("MailGonserCari", idsi, baslik, firmaadi, adres1, adres2, ilce, sehir, telefon, fax, vd, vn, yetkili,
                kullaniciadi, sifre, mail, kargoambar)
        .readInt();
}
