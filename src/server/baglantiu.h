#pragma once

// Unit baglantiu: the session record, the order footer and the order-status counts. The server
// uses the same class names and the unit name is part of each record's JSON "type", so both are
// fixed.
//
// Every record is a value: each value is a private field "F" + property name, read by a getter
// of the property's name and written by Set<property>, which only assigns.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <span>

namespace recordjson {
template <class T> struct Field;
}

/// The session record: who is logged in, for which customer the user works and from which machine.
/// The main window keeps one for the whole run; a server call that takes the whole record gets a copy.
class TSonucBilgisi
{
    Q_GADGET
    Q_PROPERTY(qint32 Sirano READ Sirano WRITE SetSirano)
    Q_PROPERTY(QString BILGISAYARID READ BILGISAYARID WRITE SetBILGISAYARID)
    Q_PROPERTY(QString ADI READ ADI WRITE SetADI)
    Q_PROPERTY(QString SIFRE READ SIFRE WRITE SetSIFRE)
    Q_PROPERTY(qint32 CARINO READ CARINO WRITE SetCARINO)
    Q_PROPERTY(qint32 AKTIF READ AKTIF WRITE SetAKTIF)
    Q_PROPERTY(QString Kullanicimail READ Kullanicimail WRITE SetKullanicimail)
    Q_PROPERTY(QString carikod READ carikod WRITE Setcarikod)
    Q_PROPERTY(QString CariAdi READ CariAdi WRITE SetCariAdi)
    Q_PROPERTY(qint32 SaticiNo READ SaticiNo WRITE SetSaticiNo)
    Q_PROPERTY(QString SaticiTelefon READ SaticiTelefon WRITE SetSaticiTelefon)
    Q_PROPERTY(QString SaticiMail READ SaticiMail WRITE SetSaticiMail)
    Q_PROPERTY(bool Varmi READ Varmi WRITE SetVarmi)
    Q_PROPERTY(QString SaticiAdi READ SaticiAdi WRITE SetSaticiAdi)
    Q_PROPERTY(QString BilgiSayarAdi READ BilgiSayarAdi WRITE SetBilgiSayarAdi)
    Q_PROPERTY(QString Disip READ Disip WRITE SetDisip)
    Q_PROPERTY(QString Icip READ Icip WRITE SetIcip)
    Q_PROPERTY(QString BilgisayarKullanici READ BilgisayarKullanici WRITE SetBilgisayarKullanici)
    Q_PROPERTY(qint32 MusteriTipi READ MusteriTipi WRITE SetMusteriTipi)
    Q_PROPERTY(qint32 Version READ Version WRITE SetVersion)

public:
    /// Unit-qualified class name: the "type" member of the record's JSON.
    static constexpr const char *TypeName = "baglantiu.TSonucBilgisi";

    qint32 Sirano() const { return FSirano; }
    void SetSirano(qint32 value) { FSirano = value; }
    QString BILGISAYARID() const { return FBILGISAYARID; }
    void SetBILGISAYARID(const QString &value) { FBILGISAYARID = value; }
    QString ADI() const { return FADI; }
    void SetADI(const QString &value) { FADI = value; }
    QString SIFRE() const { return FSIFRE; }
    void SetSIFRE(const QString &value) { FSIFRE = value; }
    qint32 CARINO() const { return FCARINO; }
    void SetCARINO(qint32 value) { FCARINO = value; }
    qint32 AKTIF() const { return FAKTIF; }
    void SetAKTIF(qint32 value) { FAKTIF = value; }
    QString Kullanicimail() const { return FKullanicimail; }
    void SetKullanicimail(const QString &value) { FKullanicimail = value; }
    QString carikod() const { return Fcarikod; }
    void Setcarikod(const QString &value) { Fcarikod = value; }
    QString CariAdi() const { return FCariAdi; }
    void SetCariAdi(const QString &value) { FCariAdi = value; }
    qint32 SaticiNo() const { return FSaticiNo; }
    void SetSaticiNo(qint32 value) { FSaticiNo = value; }
    QString SaticiTelefon() const { return FSaticiTelefon; }
    void SetSaticiTelefon(const QString &value) { FSaticiTelefon = value; }
    QString SaticiMail() const { return FSaticiMail; }
    void SetSaticiMail(const QString &value) { FSaticiMail = value; }
    bool Varmi() const { return FVarmi; }
    void SetVarmi(bool value) { FVarmi = value; }
    QString SaticiAdi() const { return FSaticiAdi; }
    void SetSaticiAdi(const QString &value) { FSaticiAdi = value; }
    QString BilgiSayarAdi() const { return FBilgiSayarAdi; }
    void SetBilgiSayarAdi(const QString &value) { FBilgiSayarAdi = value; }
    QString Disip() const { return FDisip; }
    void SetDisip(const QString &value) { FDisip = value; }
    QString Icip() const { return FIcip; }
    void SetIcip(const QString &value) { FIcip = value; }
    QString BilgisayarKullanici() const { return FBilgisayarKullanici; }
    void SetBilgisayarKullanici(const QString &value) { FBilgisayarKullanici = value; }
    qint32 MusteriTipi() const { return FMusteriTipi; }
    void SetMusteriTipi(qint32 value) { FMusteriTipi = value; }
    qint32 Version() const { return FVersion; }
    void SetVersion(qint32 value) { FVersion = value; }

    /// Copies every field of source into this record, the machine fields included.
    void Kopyala(const TSonucBilgisi &source) { *this = source; }

    /// The record in its marshalled form: compact UTF-8 JSON, fields in wire order.
    QByteArray toJson() const;
    /// Reads the marshalled form; JSON null gives no record. Throws datasnap::DataSnapError when the
    /// value is not this record or a member has the wrong kind.
    static std::optional<TSonucBilgisi> fromJson(const QJsonValue &json);
    /// As above, from JSON text; malformed text throws datasnap::DataSnapError as well.
    static std::optional<TSonucBilgisi> fromJson(QByteArrayView json);

    friend bool operator==(const TSonucBilgisi &, const TSonucBilgisi &) = default;

private:
    static std::span<const recordjson::Field<TSonucBilgisi>> wireFields();

    QString FBILGISAYARID;        ///< machine identifier; set by the client
    QString FSaticiMail;          ///< representative's e-mail
    qint32 FSirano = 0;           ///< the logged-in user's record number; giver of cart lines and orders
    QString FCariAdi;             ///< customer name; written by the customer selection
    QString FSIFRE;               ///< the user's password as registered on the server
    qint32 FSaticiNo = 0;         ///< representative number (carried only)
    qint32 FCARINO = 0;           ///< customer (current account) number; the argument of most calls
    qint32 FAKTIF = 0;            ///< 1 = account active
    QString FKullanicimail;       ///< the user's e-mail (carried only)
    QString FADI;                 ///< the user name as registered on the server
    QString FSaticiTelefon;       ///< representative's phone
    QString Fcarikod;             ///< customer code; written by the customer selection
    bool FVarmi = false;          ///< true when the server knows this machine
    QString FSaticiAdi;           ///< representative's name
    QString FBilgiSayarAdi;       ///< computer name; set by the client
    QString FDisip;               ///< the client's public address; set at login
    QString FIcip;                ///< local IPv4 address; set by the client
    QString FBilgisayarKullanici; ///< operating-system user name; set by the client
    qint32 FMusteriTipi = 1;      ///< user type: 1, 2 representatives; 3, 4 restricted customers
    qint32 FVersion = 1;          ///< program version the server expects
};

/// The footer of one order: messages, status, delivery and cargo.
class TSiparisDipAyrinti
{
    Q_GADGET
    Q_PROPERTY(QString Durumu READ Durumu WRITE SetDurumu)
    Q_PROPERTY(QString TeslimCinsi READ TeslimCinsi WRITE SetTeslimCinsi)
    Q_PROPERTY(QString KargoCinsi READ KargoCinsi WRITE SetKargoCinsi)
    Q_PROPERTY(QString Kargo READ Kargo WRITE SetKargo)
    Q_PROPERTY(QString Veren READ Veren WRITE SetVeren)
    Q_PROPERTY(QString SizinMesaj READ SizinMesaj WRITE SetSizinMesaj)
    Q_PROPERTY(QString BizimMesaj READ BizimMesaj WRITE SetBizimMesaj)
    Q_PROPERTY(QString SaticiNotu READ SaticiNotu WRITE SetSaticiNotu)

public:
    /// Unit-qualified class name: the "type" member of the record's JSON.
    static constexpr const char *TypeName = "baglantiu.TSiparisDipAyrinti";

    QString Durumu() const { return FDurumu; }
    void SetDurumu(const QString &value) { FDurumu = value; }
    QString TeslimCinsi() const { return FTeslimCinsi; }
    void SetTeslimCinsi(const QString &value) { FTeslimCinsi = value; }
    QString KargoCinsi() const { return FKargoCinsi; }
    void SetKargoCinsi(const QString &value) { FKargoCinsi = value; }
    QString Kargo() const { return FKargo; }
    void SetKargo(const QString &value) { FKargo = value; }
    QString Veren() const { return FVeren; }
    void SetVeren(const QString &value) { FVeren = value; }
    QString SizinMesaj() const { return FSizinMesaj; }
    void SetSizinMesaj(const QString &value) { FSizinMesaj = value; }
    QString BizimMesaj() const { return FBizimMesaj; }
    void SetBizimMesaj(const QString &value) { FBizimMesaj = value; }
    QString SaticiNotu() const { return FSaticiNotu; }
    void SetSaticiNotu(const QString &value) { FSaticiNotu = value; }

    /// Copies every field of source into this record.
    void Kopyala(const TSiparisDipAyrinti &source) { *this = source; }

    /// The record in its marshalled form: compact UTF-8 JSON, fields in wire order.
    QByteArray toJson() const;
    /// Reads the marshalled form; JSON null gives no record. Throws datasnap::DataSnapError when the
    /// value is not this record or a member has the wrong kind.
    static std::optional<TSiparisDipAyrinti> fromJson(const QJsonValue &json);
    /// As above, from JSON text; malformed text throws datasnap::DataSnapError as well.
    static std::optional<TSiparisDipAyrinti> fromJson(QByteArrayView json);

    friend bool operator==(const TSiparisDipAyrinti &, const TSiparisDipAyrinti &) = default;

private:
    static std::span<const recordjson::Field<TSiparisDipAyrinti>> wireFields();

    QString FSizinMesaj;  ///< the customer's message with the order
    QString FDurumu;      ///< order status text
    QString FVeren;       ///< who placed the order
    QString FKargo;       ///< cargo company
    QString FBizimMesaj;  ///< the dealer's message
    QString FTeslimCinsi; ///< delivery kind
    QString FKargoCinsi;  ///< cargo kind
    QString FSaticiNotu;  ///< the representative's note
};

/// Counts of orders per status, shown on the status buttons of the customer selection.
class TTusSonuclari
{
    Q_GADGET
    Q_PROPERTY(qint32 Alindi READ Alindi WRITE SetAlindi)
    Q_PROPERTY(qint32 Onaylandi READ Onaylandi WRITE SetOnaylandi)
    Q_PROPERTY(qint32 Goruldu READ Goruldu WRITE SetGoruldu)
    Q_PROPERTY(qint32 ParcaliHazirlandi READ ParcaliHazirlandi WRITE SetParcaliHazirlandi)
    Q_PROPERTY(qint32 Hazirlandi READ Hazirlandi WRITE SetHazirlandi)
    Q_PROPERTY(qint32 SevkEdildi READ SevkEdildi WRITE SetSevkEdildi)

public:
    /// Unit-qualified class name: the "type" member of the record's JSON.
    static constexpr const char *TypeName = "baglantiu.TTusSonuclari";

    qint32 Alindi() const { return FAlindi; }
    void SetAlindi(qint32 value) { FAlindi = value; }
    qint32 Onaylandi() const { return FOnaylandi; }
    void SetOnaylandi(qint32 value) { FOnaylandi = value; }
    qint32 Goruldu() const { return FGoruldu; }
    void SetGoruldu(qint32 value) { FGoruldu = value; }
    qint32 ParcaliHazirlandi() const { return FParcaliHazirlandi; }
    void SetParcaliHazirlandi(qint32 value) { FParcaliHazirlandi = value; }
    qint32 Hazirlandi() const { return FHazirlandi; }
    void SetHazirlandi(qint32 value) { FHazirlandi = value; }
    qint32 SevkEdildi() const { return FSevkEdildi; }
    void SetSevkEdildi(qint32 value) { FSevkEdildi = value; }

    /// Copies every field of source into this record.
    void Kopyala(const TTusSonuclari &source) { *this = source; }

    /// The record in its marshalled form: compact UTF-8 JSON, fields in wire order.
    QByteArray toJson() const;
    /// Reads the marshalled form; JSON null gives no record. Throws datasnap::DataSnapError when the
    /// value is not this record or a member has the wrong kind.
    static std::optional<TTusSonuclari> fromJson(const QJsonValue &json);
    /// As above, from JSON text; malformed text throws datasnap::DataSnapError as well.
    static std::optional<TTusSonuclari> fromJson(QByteArrayView json);

    friend bool operator==(const TTusSonuclari &, const TTusSonuclari &) = default;

private:
    static std::span<const recordjson::Field<TTusSonuclari>> wireFields();

    qint32 FAlindi = 0;            ///< received
    qint32 FOnaylandi = 0;         ///< approved
    qint32 FParcaliHazirlandi = 0; ///< partly prepared
    qint32 FSevkEdildi = 0;        ///< shipped
    qint32 FHazirlandi = 0;        ///< prepared
    qint32 FGoruldu = 0;           ///< seen
};
