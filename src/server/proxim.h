#pragma once

// Unit proxim: the client's only route to the dealer's application server. One operation per
// remote method of the server class TServerMethods1, with its parameters in wire order and
// their declared types.

#include "baglantiu.h"
#include "mobilstokunit.h"
#include "platform/dataset/table.h"

#include <QHash>
#include <QString>
#include <optional>

namespace datasnap {
class DataSnapConnection;
class ResultReader;
} // namespace datasnap

/// A record argument: a copy of the record, or nothing (sent as JSON null).
template <typename Record> using RecordArg = std::optional<Record>;

/// Proxy for the server class TServerMethods1 on an open connection. Lives for one call or one
/// short burst of calls. Each method prepares its command on first use and reuses it for later
/// calls on the same proxy. Results come back by value (records as std::optional, tables as
/// dataset::Table, streams as bytes with their announced size in the out parameter). Transport
/// failures and server errors throw datasnap::DataSnapError.
class TServerMethods1Client
{
public:
    /// Fails with "Connection cannot be nil.  Make sure the connection has been opened." when
    /// the connection is missing or not open.
    explicit TServerMethods1Client(datasnap::DataSnapConnection *connection, bool instanceOwner = true);
    ~TServerMethods1Client();
    TServerMethods1Client(const TServerMethods1Client &) = delete;
    TServerMethods1Client &operator=(const TServerMethods1Client &) = delete;

    bool instanceOwner() const { return FInstanceOwner; }

    /// How many commands this proxy has prepared, in all or for one method.
    int preparedCommands() const { return static_cast<int>(m_commands.size()); }
    int preparedCount(const QString &method) const { return m_commands.contains(method) ? 1 : 0; }

    // Login and session
    std::optional<TSonucBilgisi> BuyukGetir(const QString &idsi);

    // Catalogue
    dataset::Table StokAraGetir(const QString &kod, const RecordArg<TSonucBilgisi> &bilgi);
    dataset::Table YenilerVer2(qint32 carino);
    dataset::Table KampanyaliVer2(qint32 cario, qint32 satici);
    std::optional<TAcilisEkranlariki> AcilisEkranlarVer2();
    QString KayanYaziGetir();
    QByteArray BannerResimVer(qint64 &size);
    QByteArray BannerResimVer2(qint64 &size);
    QByteArray BannerResimVer3(qint64 &size);
    qint32 AcilisReklamAdet();
    std::optional<TAcilisEkran> AcilisREklamVer(qint32 sira);
    dataset::Table BalonGetir(const RecordArg<TSonucBilgisi> &bil);
    QByteArray ResimVer5(qint32 stokno, qint64 &boy);

    // Cart and order
    qint32 SepetEkle2(const RecordArg<TSonucBilgisi> &bilgim, qint32 carino, qint32 stokno, const QString &barkod,
                      const QString &stokadi, double miktar, double kdv, double fiyat, double ind1, qint32 verenid,
                      qint32 k, double ind2, double ind3, double ind4);
    qint32 SepetGuncelle2(const RecordArg<TSonucBilgisi> &bilgim, qint32 carino, qint32 stokno, const QString &barkod,
                          const QString &stokadi, double miktar, double kdv, double fiyat, double ind1, qint32 verenid,
                          qint32 _sepetsirano, double ind2, double ind3, double ind4);
    dataset::Table SepetVer2(qint32 carino);
    qint32 SepetSatirSil(const RecordArg<TSonucBilgisi> &bilgi, qint32 satirno, const QString &aciklamam);
    qint32 SepetHepsiniSil(const RecordArg<TSonucBilgisi> &bilgi);
    void SepetSecimGuncelle(qint32 sirano, qint32 secim);
    QString CariVadeGunGecmismiBul(qint32 carino);
    dataset::Table KargolarVer(qint32 gn);
    dataset::Table KargoVer();
    dataset::Table TeslimVer();
    bool SiparisKaydet(const RecordArg<TSonucBilgisi> &BB, qint32 _carino, qint32 _teslim, qint32 _kargo,
                       const QString &_aciklama, qint32 _verenid, qint32 _kargoyeni);

    // Account and documents
    dataset::Table OncekiSiparisler(qint32 carino);
    dataset::Table SiparisAyrintisi2(qint32 carino, qint32 idnosu);
    std::optional<TSiparisDipAyrinti> SiparisAytintisiDip(qint32 carino, qint32 siranosu);
    dataset::Table TumSiparislerVer(qint32 carino, qint32 stokno);
    dataset::Table CariEkstreVer(qint32 carino);
    dataset::Table FaturaGetir(qint32 carino, qint32 idnosu);
    dataset::Table FaturaAltGetir(qint32 idnosu);
    dataset::Table Tahsilat(qint32 idnosu);
    qint32 SanalposSiranoVer(qint32 idnosu);
    QByteArray SAnalPosPdfVer(qint32 sirano, qint64 &boy);
    QString CariDurumVer(qint32 carino);

    // Sales representative tools
    dataset::Table CariAra(const RecordArg<TSonucBilgisi> &bil, const QString &aranan);
    dataset::Table CariSepetVer(const RecordArg<TSonucBilgisi> &bil, qint32 n);
    qint32 SepetSayisi(const RecordArg<TSonucBilgisi> &bil);
    std::optional<TTusSonuclari> TusSonuclariVer(const RecordArg<TSonucBilgisi> &bil);
    QByteArray RaporGetir(qint32 raporno, qint32 bolum, qint32 idno, qint32 carino, const QString &saticiadi,
                          double tarih1, double tarih2, qint64 &size);
    dataset::Table BakiyelerVer2(qint32 carino);
    qint32 BakiyeDuzenle(const RecordArg<TSonucBilgisi> &k, qint32 stokno, qint32 sepetsirano, qint32 siparissirano,
                         double Adet, double Bakiye, const QString &barkod);
    qint32 BakiyeDegistir(const RecordArg<TSonucBilgisi> &k, qint32 stokno, qint32 sepetsirano, qint32 siparissirano,
                          double Adet, double Bakiye, const QString &barkod);
    qint32 BakiyeFiyatDegistir(const RecordArg<TSonucBilgisi> &k, qint32 stokno, qint32 sepetsirano,
                               qint32 siparissirano, double Adet, double Bakiye, const QString &barkod, double fiyat,
                               double ind);
    dataset::Table RaporAlinanSiparisler(const RecordArg<TSonucBilgisi> &bilgi, double tarih1, double tarih2);
    dataset::Table RaporEnCokSatilanStoklar(const RecordArg<TSonucBilgisi> &bilgi, double tarih1, double tarih2);

    // Requests
    std::optional<TMobilCariBilgisi> MobilCariBilgisiGetir(qint32 sirano, const QString &_idsi);
    qint32 MailGonserCariNormal(const QString &idsi, const QString &baslik, const QString &firmaadi,
                                const QString &adres1, const QString &adres2, const QString &ilce, const QString &sehir,
                                const QString &telefon, const QString &fax, const QString &vd, const QString &vn,
                                const QString &yetkili, const QString &kullaniciadi, const QString &sifre,
                                const QString &mail, const QString &kargoambar, const QString &konu);
    qint32 MailGonserCari(const QString &idsi, const QString &baslik, const QString &firmaadi, const QString &adres1,
                          const QString &adres2, const QString &ilce, const QString &sehir, const QString &telefon,
                          const QString &fax, const QString &vd, const QString &vn, const QString &yetkili,
                          const QString &kullaniciadi, const QString &sifre, const QString &mail,
                          const QString &kargoambar);

private:
    struct Command
    {
        QString text; // "TServerMethods1.<Method>"
    };

    template <typename... Args> datasnap::ResultReader call(const char *method, const Args &...args);
    const Command &prepare(const QString &method);
    QByteArray readStream(datasnap::ResultReader &reader, qint64 &size);

    datasnap::DataSnapConnection *FDBXConnection;
    bool FInstanceOwner;
    QHash<QString, Command> m_commands;
};
