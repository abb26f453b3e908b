/*
 * Declares value records for a customer account, an opening screen, a stock item and a cart line,
 * plus a holder that carries the opening screens as one object. Each record keeps its data in
 * private fields and exposes them as Qt properties through getters and setters. It converts itself
 * to and from the server's JSON with toJson and two fromJson overloads, whose field tables live in
 * the matching source file. TAcilisEkranlariki wraps a list of TAcilisEkran and marshals it
 * through TAcilisEkran's private table, which it reaches as a friend. The three aliases at the end
 * name plain lists of these records.
 */
#pragma once

// Unit mobilstokunit: the customer-account, opening-screen, stock and cart-line records and their
// lists. The server uses the same class names and the unit name is part of each record's JSON
// "type", so both are fixed. Records follow the conventions of unit baglantiu: private fields
// "F" + property name, getters of the property's name, Set<property> setters that only assign.
// Dates are OLE automation day counts (0 = 1899-12-30), as the marshaller writes them.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <span>

namespace recordjson {
// Only declared here. The header needs the name just for the wireFields return types, and a
// std::span of an incomplete type is allowed in a declaration, so only the source file has to
// include recordjson.h.
template <class T> struct Field;
}

/// One customer account's contact and balance data.
class TMobilCariBilgisi
{
    // Q_GADGET gives the class a static meta-object, so the Q_PROPERTY lines can be read through
    // Qt's meta-object system without deriving from QObject, and the record stays an ordinary
    // copyable value. The property order below is not the wire order; the field declarations
    // further down decide that.
    Q_GADGET
    Q_PROPERTY(qint32 CARINO READ CARINO WRITE SetCARINO)
    Q_PROPERTY(QString CARIKOD READ CARIKOD WRITE SetCARIKOD)
    Q_PROPERTY(QString CARIADI READ CARIADI WRITE SetCARIADI)
    Q_PROPERTY(QString OzelKod READ OzelKod WRITE SetOzelKod)
    Q_PROPERTY(QString AnaGrup READ AnaGrup WRITE SetAnaGrup)
    Q_PROPERTY(QString AltGrup READ AltGrup WRITE SetAltGrup)
    Q_PROPERTY(QString ADRES1 READ ADRES1 WRITE SetADRES1)
    Q_PROPERTY(QString ADRES2 READ ADRES2 WRITE SetADRES2)
    Q_PROPERTY(QString ILCE READ ILCE WRITE SetILCE)
    Q_PROPERTY(QString TEL1 READ TEL1 WRITE SetTEL1)
    Q_PROPERTY(QString TEL2 READ TEL2 WRITE SetTEL2)
    Q_PROPERTY(QString FAX1 READ FAX1 WRITE SetFAX1)
    Q_PROPERTY(QString FAX2 READ FAX2 WRITE SetFAX2)
    Q_PROPERTY(QString GSM READ GSM WRITE SetGSM)
    Q_PROPERTY(QString EMAIL READ EMAIL WRITE SetEMAIL)
    Q_PROPERTY(QString YETKILI READ YETKILI WRITE SetYETKILI)
    Q_PROPERTY(QString SEHIR READ SEHIR WRITE SetSEHIR)
    Q_PROPERTY(QString ULKE READ ULKE WRITE SetULKE)
    Q_PROPERTY(QString SATICIADI READ SATICIADI WRITE SetSATICIADI)
    Q_PROPERTY(QString SATICITELEFON READ SATICITELEFON WRITE SetSATICITELEFON)
    Q_PROPERTY(QString SATICIMAIL READ SATICIMAIL WRITE SetSATICIMAIL)
    Q_PROPERTY(QString VERGIDAIRESI READ VERGIDAIRESI WRITE SetVERGIDAIRESI)
    Q_PROPERTY(QString VERGINO READ VERGINO WRITE SetVERGINO)
    Q_PROPERTY(double TLBORC READ TLBORC WRITE SetTLBORC)
    Q_PROPERTY(double TLALACAK READ TLALACAK WRITE SetTLALACAK)
    Q_PROPERTY(double TLBAKIYE READ TLBAKIYE WRITE SetTLBAKIYE)
    Q_PROPERTY(QString KULLANICIADI READ KULLANICIADI WRITE SetKULLANICIADI)
    Q_PROPERTY(QString SIFRE READ SIFRE WRITE SetSIFRE)
    Q_PROPERTY(QString MAIL READ MAIL WRITE SetMAIL)
    Q_PROPERTY(QString BILGISAYARID READ BILGISAYARID WRITE SetBILGISAYARID)

public:
    /// Unit-qualified class name: the "type" member of the record's JSON.
    static constexpr const char *TypeName = "mobilstokunit.TMobilCariBilgisi";

    // Getters return by value. For the QString members that is a QString, which Qt shares
    // implicitly, so reading is cheap and changing the returned string never changes the record.
    qint32 CARINO() const { return FCARINO; }
    void SetCARINO(qint32 value) { FCARINO = value; }
    QString CARIKOD() const { return FCARIKOD; }
    void SetCARIKOD(const QString &value) { FCARIKOD = value; }
    QString CARIADI() const { return FCARIADI; }
    void SetCARIADI(const QString &value) { FCARIADI = value; }
    // OzelKod and AnaGrup are written under the same member names, FOzelKod and FAnaGrup, here, in
    // TMobilStok and in TMobilSepet; AltGrup appears only here and in TMobilStok.
    QString OzelKod() const { return FOzelKod; }
    void SetOzelKod(const QString &value) { FOzelKod = value; }
    QString AnaGrup() const { return FAnaGrup; }
    void SetAnaGrup(const QString &value) { FAnaGrup = value; }
    QString AltGrup() const { return FAltGrup; }
    void SetAltGrup(const QString &value) { FAltGrup = value; }
    QString ADRES1() const { return FADRES1; }
    void SetADRES1(const QString &value) { FADRES1 = value; }
    QString ADRES2() const { return FADRES2; }
    void SetADRES2(const QString &value) { FADRES2 = value; }
    QString ILCE() const { return FILCE; }
    void SetILCE(const QString &value) { FILCE = value; }
    QString TEL1() const { return FTEL1; }
    void SetTEL1(const QString &value) { FTEL1 = value; }
    QString TEL2() const { return FTEL2; }
    void SetTEL2(const QString &value) { FTEL2 = value; }
    QString FAX1() const { return FFAX1; }
    void SetFAX1(const QString &value) { FFAX1 = value; }
    QString FAX2() const { return FFAX2; }
    void SetFAX2(const QString &value) { FFAX2 = value; }
    QString GSM() const { return FGSM; }
    void SetGSM(const QString &value) { FGSM = value; }
    QString EMAIL() const { return FEMAIL; }
    void SetEMAIL(const QString &value) { FEMAIL = value; }
    QString YETKILI() const { return FYETKILI; }
    void SetYETKILI(const QString &value) { FYETKILI = value; }
    QString SEHIR() const { return FSEHIR; }
    void SetSEHIR(const QString &value) { FSEHIR = value; }
    QString ULKE() const { return FULKE; }
    void SetULKE(const QString &value) { FULKE = value; }
    QString SATICIADI() const { return FSATICIADI; }
    void SetSATICIADI(const QString &value) { FSATICIADI = value; }
    QString SATICITELEFON() const { return FSATICITELEFON; }
    void SetSATICITELEFON(const QString &value) { FSATICITELEFON = value; }
    QString SATICIMAIL() const { return FSATICIMAIL; }
    void SetSATICIMAIL(const QString &value) { FSATICIMAIL = value; }
    QString VERGIDAIRESI() const { return FVERGIDAIRESI; }
    void SetVERGIDAIRESI(const QString &value) { FVERGIDAIRESI = value; }
    QString VERGINO() const { return FVERGINO; }
    void SetVERGINO(const QString &value) { FVERGINO = value; }
    // The three amounts are doubles that default to 0, and each is set on its own. Nothing in this
    // class keeps TLBAKIYE in step with TLBORC and TLALACAK, so a caller that changes one must set
    // the others itself.
    double TLBORC() const { return FTLBORC; }
    void SetTLBORC(double value) { FTLBORC = value; }
    double TLALACAK() const { return FTLALACAK; }
    void SetTLALACAK(double value) { FTLALACAK = value; }
    double TLBAKIYE() const { return FTLBAKIYE; }
    void SetTLBAKIYE(double value) { FTLBAKIYE = value; }
    QString KULLANICIADI() const { return FKULLANICIADI; }
    void SetKULLANICIADI(const QString &value) { FKULLANICIADI = value; }
    QString SIFRE() const { return FSIFRE; }
    void SetSIFRE(const QString &value) { FSIFRE = value; }
    QString MAIL() const { return FMAIL; }
    void SetMAIL(const QString &value) { FMAIL = value; }
    // BILGISAYARID is the last property but the first declared field, so it is the first member
    // written to JSON.
    QString BILGISAYARID() const { return FBILGISAYARID; }
    void SetBILGISAYARID(const QString &value) { FBILGISAYARID = value; }

    /// Copies every field of source into this record.
    void Kopyala(const TMobilCariBilgisi &source) { *this = source; }

    /// The record in its marshalled form: compact UTF-8 JSON, fields in wire order.
    QByteArray toJson() const;
    /// Reads the marshalled form; JSON null gives no record. Throws datasnap::DataSnapError when the
    /// value is not this record or a member has the wrong kind.
    static std::optional<TMobilCariBilgisi> fromJson(const QJsonValue &json);
    /// As above, from JSON text; malformed text throws datasnap::DataSnapError as well.
    static std::optional<TMobilCariBilgisi> fromJson(QByteArrayView json);

    // Compares all 30 fields in declaration order. The double amounts compare with ==, so a NaN
    // amount makes a record unequal even to itself.
    friend bool operator==(const TMobilCariBilgisi &, const TMobilCariBilgisi &) = default;

private:
    // Private, so only this class's own toJson and fromJson use the table. It returns a span over
    // a static array in the source file that stays valid for the whole run.
    static std::span<const recordjson::Field<TMobilCariBilgisi>> wireFields();

    // These declarations define the wire order, and the source file's table repeats them by hand.
    // Adding, removing or moving a field here needs the same change in that table, or the written
    // member order stops matching the declaration order.
    QString FBILGISAYARID;
    QString FSEHIR;
    QString FFAX1;
    QString FSATICIMAIL;
    QString FSATICIADI;
    QString FCARIADI;
    QString FEMAIL;
    QString FVERGIDAIRESI;
    QString FYETKILI;
    QString FAltGrup;
    QString FTEL2;
    QString FSIFRE;
    QString FGSM;
    QString FTEL1;
    QString FADRES2;
    double FTLBORC = 0;
    double FTLALACAK = 0;
    QString FADRES1;
    QString FULKE;
    QString FAnaGrup;
    // CARINO is a 32-bit integer, while CARIKOD and CARIADI are texts; a default-constructed
    // record has number 0 and empty texts.
    qint32 FCARINO = 0;
    double FTLBAKIYE = 0;
    QString FVERGINO;
    QString FMAIL;
    QString FOzelKod;
    QString FKULLANICIADI;
    QString FSATICITELEFON;
    QString FCARIKOD;
    QString FFAX2;
    QString FILCE;
};

/// One opening screen or announcement.
class TAcilisEkran
{
    // This class has no Kopyala; copying a screen is plain assignment or copy construction.
    Q_GADGET
    Q_PROPERTY(qint32 SiraNo READ SiraNo WRITE SetSiraNo)
    Q_PROPERTY(QString Resim READ Resim WRITE SetResim)
    Q_PROPERTY(QString Baslik READ Baslik WRITE SetBaslik)
    Q_PROPERTY(QString Arama READ Arama WRITE SetArama)

public:
    /// Unit-qualified class name: the "type" member of the record's JSON.
    static constexpr const char *TypeName = "mobilstokunit.TAcilisEkran";

    // SiraNo is only stored. Nothing in these records sorts screens by it, so the holder keeps
    // whatever order its list already had.
    qint32 SiraNo() const { return FSiraNo; }
    void SetSiraNo(qint32 value) { FSiraNo = value; }
    QString Resim() const { return FResim; }
    void SetResim(const QString &value) { FResim = value; }
    QString Baslik() const { return FBaslik; }
    void SetBaslik(const QString &value) { FBaslik = value; }
    QString Arama() const { return FArama; }
    void SetArama(const QString &value) { FArama = value; }

    /// The record in its marshalled form: compact UTF-8 JSON, fields in wire order.
    QByteArray toJson() const;
    /// Reads the marshalled form; JSON null gives no record. Throws datasnap::DataSnapError when the
    /// value is not this record or a member has the wrong kind.
    static std::optional<TAcilisEkran> fromJson(const QJsonValue &json);
    /// As above, from JSON text; malformed text throws datasnap::DataSnapError as well.
    static std::optional<TAcilisEkran> fromJson(QByteArrayView json);

    friend bool operator==(const TAcilisEkran &, const TAcilisEkran &) = default;

private:
    friend class TAcilisEkranlariki; // marshals its screens as items of its own object

    // TAcilisEkranlariki calls this private table for each screen it writes, which is why the
    // friend declaration above is needed.
    static std::span<const recordjson::Field<TAcilisEkran>> wireFields();

    qint32 FSiraNo = 0; ///< sequence number
    QString FResim;     ///< the picture, as text
    QString FBaslik;    ///< title
    QString FArama;     ///< link: a search text or a page marker
};

/// The opening screens as one object; the server answers the opening-screen query with it.
class TAcilisEkranlariki
{
    // Unlike the plain records, this holder has no field table; the source file writes and reads
    // its one member with explicit Writer and readList calls.
    Q_GADGET
    Q_PROPERTY(QList<TAcilisEkran> Ekranlar READ Ekranlar WRITE SetEkranlar)

public:
    /// Unit-qualified class name: the "type" member of the record's JSON.
    static constexpr const char *TypeName = "mobilstokunit.TAcilisEkranlariki";

    // Returns a copy of the list. Appending to that copy leaves the holder unchanged, so any edit
    // has to go back through SetEkranlar.
    QList<TAcilisEkran> Ekranlar() const { return FEkranlar; }
    // Replaces the whole list at once; there is no call that adds or removes a single screen.
    void SetEkranlar(const QList<TAcilisEkran> &value) { FEkranlar = value; }

    /// The holder in its marshalled form: the holder is object 1 and its screens 2, 3, ...
    QByteArray toJson() const;
    /// Reads the marshalled form; JSON null gives no holder, a missing or null array no screens.
    /// Throws datasnap::DataSnapError when the holder or one of its screens cannot be read.
    static std::optional<TAcilisEkranlariki> fromJson(const QJsonValue &json);
    /// As above, from JSON text; malformed text throws datasnap::DataSnapError as well.
    static std::optional<TAcilisEkranlariki> fromJson(QByteArrayView json);

    // The lists compare item by item with TAcilisEkran's ==. The same screens in a different order
    // therefore compare unequal, and two holders with empty lists compare equal.
    friend bool operator==(const TAcilisEkranlariki &, const TAcilisEkranlariki &) = default;

private:
    // The source file writes and reads this list under the literal member name FEkranlar. Renaming
    // the field without changing those strings leaves the JSON as it was.
    QList<TAcilisEkran> FEkranlar;
};

/// One stock item. Only server methods this client does not call use it; the dealer server keeps it.
class TMobilStok
{
    // Unlike the other records in this header, two fields below start with something other than
    // zero or empty: Birim and KDV.
    Q_GADGET
    Q_PROPERTY(qint32 StokNo READ StokNo WRITE SetStokNo)
    Q_PROPERTY(qint32 ResimVar READ ResimVar WRITE SetResimVar)
    Q_PROPERTY(QString Resim READ Resim WRITE SetResim)
    Q_PROPERTY(qint32 Yeni READ Yeni WRITE SetYeni)
    Q_PROPERTY(QString Departman READ Departman WRITE SetDepartman)
    Q_PROPERTY(double VerilenSiparis READ VerilenSiparis WRITE SetVerilenSiparis)
    Q_PROPERTY(QString AltGrup READ AltGrup WRITE SetAltGrup)
    Q_PROPERTY(qint32 Durum READ Durum WRITE SetDurum)
    Q_PROPERTY(QString Renk READ Renk WRITE SetRenk)
    Q_PROPERTY(QString Birim READ Birim WRITE SetBirim)
    Q_PROPERTY(double KDV READ KDV WRITE SetKDV)
    Q_PROPERTY(double AlinanSiparis READ AlinanSiparis WRITE SetAlinanSiparis)
    Q_PROPERTY(double Isk2 READ Isk2 WRITE SetIsk2)
    Q_PROPERTY(QString AnaGrup READ AnaGrup WRITE SetAnaGrup)
    Q_PROPERTY(QString Kod READ Kod WRITE SetKod)
    Q_PROPERTY(double Isk3 READ Isk3 WRITE SetIsk3)
    Q_PROPERTY(double ListeFiyati READ ListeFiyati WRITE SetListeFiyati)
    Q_PROPERTY(QString Beden READ Beden WRITE SetBeden)
    Q_PROPERTY(double NetFiyat READ NetFiyat WRITE SetNetFiyat)
    Q_PROPERTY(double Isk1 READ Isk1 WRITE SetIsk1)
    Q_PROPERTY(double KDVliFiyat READ KDVliFiyat WRITE SetKDVliFiyat)
    Q_PROPERTY(double Isk4 READ Isk4 WRITE SetIsk4)
    Q_PROPERTY(QString OzelKod READ OzelKod WRITE SetOzelKod)
    Q_PROPERTY(qint32 Kampnayali READ Kampnayali WRITE SetKampnayali)
    Q_PROPERTY(QString Barkod READ Barkod WRITE SetBarkod)
    Q_PROPERTY(double IndirimOran READ IndirimOran WRITE SetIndirimOran)
    Q_PROPERTY(double Kalan READ Kalan WRITE SetKalan)
    Q_PROPERTY(QString UreticiKod READ UreticiKod WRITE SetUreticiKod)
    Q_PROPERTY(double KampanyaliFiyat READ KampanyaliFiyat WRITE SetKampanyaliFiyat)
    Q_PROPERTY(QString OemNo READ OemNo WRITE SetOemNo)
    Q_PROPERTY(qint32 BarkodNo READ BarkodNo WRITE SetBarkodNo)
    Q_PROPERTY(QString PKod READ PKod WRITE SetPKod)
    Q_PROPERTY(QString DpKod READ DpKod WRITE SetDpKod)
    Q_PROPERTY(QString Adi READ Adi WRITE SetAdi)
    Q_PROPERTY(double Fiyat READ Fiyat WRITE SetFiyat)

public:
    /// Unit-qualified class name: the "type" member of the record's JSON.
    static constexpr const char *TypeName = "mobilstokunit.TMobilStok";

    // StokNo, ResimVar, Yeni, Durum, Kampnayali and BarkodNo are the only 32-bit integers in this
    // class; every other numeric property is a double.
    qint32 StokNo() const { return FStokNo; }
    void SetStokNo(qint32 value) { FStokNo = value; }
    qint32 ResimVar() const { return FResimVar; }
    void SetResimVar(qint32 value) { FResimVar = value; }
    // Resim is text here, as it is in TAcilisEkran and TMobilSepet, so any picture data has to be
    // in text form before SetResim.
    QString Resim() const { return FResim; }
    void SetResim(const QString &value) { FResim = value; }
    qint32 Yeni() const { return FYeni; }
    void SetYeni(qint32 value) { FYeni = value; }
    QString Departman() const { return FDepartman; }
    void SetDepartman(const QString &value) { FDepartman = value; }
    double VerilenSiparis() const { return FVerilenSiparis; }
    void SetVerilenSiparis(double value) { FVerilenSiparis = value; }
    QString AltGrup() const { return FAltGrup; }
    void SetAltGrup(const QString &value) { FAltGrup = value; }
    qint32 Durum() const { return FDurum; }
    void SetDurum(qint32 value) { FDurum = value; }
    QString Renk() const { return FRenk; }
    void SetRenk(const QString &value) { FRenk = value; }
    QString Birim() const { return FBirim; }
    void SetBirim(const QString &value) { FBirim = value; }
    double KDV() const { return FKDV; }
    void SetKDV(double value) { FKDV = value; }
    double AlinanSiparis() const { return FAlinanSiparis; }
    void SetAlinanSiparis(double value) { FAlinanSiparis = value; }
    double Isk2() const { return FIsk2; }
    void SetIsk2(double value) { FIsk2 = value; }
    QString AnaGrup() const { return FAnaGrup; }
    void SetAnaGrup(const QString &value) { FAnaGrup = value; }
    QString Kod() const { return FKod; }
    void SetKod(const QString &value) { FKod = value; }
    double Isk3() const { return FIsk3; }
    void SetIsk3(double value) { FIsk3 = value; }
    double ListeFiyati() const { return FListeFiyati; }
    void SetListeFiyati(double value) { FListeFiyati = value; }
    QString Beden() const { return FBeden; }
    void SetBeden(const QString &value) { FBeden = value; }
    double NetFiyat() const { return FNetFiyat; }
    void SetNetFiyat(double value) { FNetFiyat = value; }
    // The four Isk values and IndirimOran are stored side by side. Nothing in this class derives
    // NetFiyat, KDVliFiyat, KampanyaliFiyat or Fiyat from them, so each of these must be set
    // explicitly.
    double Isk1() const { return FIsk1; }
    void SetIsk1(double value) { FIsk1 = value; }
    double KDVliFiyat() const { return FKDVliFiyat; }
    void SetKDVliFiyat(double value) { FKDVliFiyat = value; }
    double Isk4() const { return FIsk4; }
    void SetIsk4(double value) { FIsk4 = value; }
    QString OzelKod() const { return FOzelKod; }
    void SetOzelKod(const QString &value) { FOzelKod = value; }
    // The wire member FKampnayali comes straight from this field's name, so changing the spelling
    // here alone would change the JSON member name.
    qint32 Kampnayali() const { return FKampnayali; }
    void SetKampnayali(qint32 value) { FKampnayali = value; }
    QString Barkod() const { return FBarkod; }
    void SetBarkod(const QString &value) { FBarkod = value; }
    double IndirimOran() const { return FIndirimOran; }
    void SetIndirimOran(double value) { FIndirimOran = value; }
    double Kalan() const { return FKalan; }
    void SetKalan(double value) { FKalan = value; }
    QString UreticiKod() const { return FUreticiKod; }
    void SetUreticiKod(const QString &value) { FUreticiKod = value; }
    double KampanyaliFiyat() const { return FKampanyaliFiyat; }
    void SetKampanyaliFiyat(double value) { FKampanyaliFiyat = value; }
    QString OemNo() const { return FOemNo; }
    void SetOemNo(const QString &value) { FOemNo = value; }
    qint32 BarkodNo() const { return FBarkodNo; }
    void SetBarkodNo(qint32 value) { FBarkodNo = value; }
    QString PKod() const { return FPKod; }
    void SetPKod(const QString &value) { FPKod = value; }
    QString DpKod() const { return FDpKod; }
    void SetDpKod(const QString &value) { FDpKod = value; }
    QString Adi() const { return FAdi; }
    void SetAdi(const QString &value) { FAdi = value; }
    double Fiyat() const { return FFiyat; }
    void SetFiyat(double value) { FFiyat = value; }

    /// Copies every field of source into this record.
    void Kopyala(const TMobilStok &source) { *this = source; }

    /// The record in its marshalled form: compact UTF-8 JSON, fields in wire order.
    QByteArray toJson() const;
    /// Reads the marshalled form; JSON null gives no record. Throws datasnap::DataSnapError when the
    /// value is not this record or a member has the wrong kind.
    static std::optional<TMobilStok> fromJson(const QJsonValue &json);
    /// As above, from JSON text; malformed text throws datasnap::DataSnapError as well.
    static std::optional<TMobilStok> fromJson(QByteArrayView json);

    // Compares all 35 fields, the doubles with ==. A price computed as 0.1 + 0.2 is therefore not
    // equal to one set to 0.3.
    friend bool operator==(const TMobilStok &, const TMobilStok &) = default;

private:
    static std::span<const recordjson::Field<TMobilStok>> wireFields();

    qint32 FStokNo = 0;
    qint32 FResimVar = 0;
    QString FResim;
    qint32 FYeni = 0;
    QString FDepartman;
    double FVerilenSiparis = 0;
    QString FAltGrup;
    qint32 FDurum = 0;
    QString FRenk;
    // The unit text defaults to ADET rather than empty. A record built without SetBirim is written
    // with ADET and compares unequal to one whose Birim was set to an empty string.
    QString FBirim = QStringLiteral("ADET");
    // KDV starts at 20, not 0, unlike every other number in this class, so a record sent without
    // SetKDV carries 20. TMobilSepet's KDV starts at 0, so when values are carried from one record
    // to the other, KDV has to be set explicitly.
    double FKDV = 20;
    double FAlinanSiparis = 0;
    double FIsk2 = 0;
    QString FAnaGrup;
    QString FKod;
    double FIsk3 = 0;
    double FListeFiyati = 0;
    QString FBeden;
    double FNetFiyat = 0;
    double FIsk1 = 0;
    double FKDVliFiyat = 0;
    double FIsk4 = 0;
    QString FOzelKod;
    qint32 FKampnayali = 0;
    QString FBarkod;
    double FIndirimOran = 0;
    double FKalan = 0;
    QString FUreticiKod;
    double FKampanyaliFiyat = 0;
    QString FOemNo;
    qint32 FBarkodNo = 0;
    QString FPKod;
    QString FDpKod;
    QString FAdi;
    double FFiyat = 0;
};

/// One cart line; its names follow the columns of the cart data set. Only server methods this client
/// does not call use it. Dates (TARIH, VERILISTARIHI) are OLE day counts.
class TMobilSepet
{
    // The 53 properties below follow the same order as the fields, so for this class the property
    // list can be read as the wire order, unlike TMobilCariBilgisi.
    Q_GADGET
    Q_PROPERTY(qint32 KARGOID READ KARGOID WRITE SetKARGOID)
    Q_PROPERTY(qint32 StokNo READ StokNo WRITE SetStokNo)
    Q_PROPERTY(double TARIH READ TARIH WRITE SetTARIH)
    Q_PROPERTY(qint32 SIRANO READ SIRANO WRITE SetSIRANO)
    Q_PROPERTY(QString CARIADI READ CARIADI WRITE SetCARIADI)
    Q_PROPERTY(double VERILISTARIHI READ VERILISTARIHI WRITE SetVERILISTARIHI)
    Q_PROPERTY(qint32 Durum READ Durum WRITE SetDurum)
    Q_PROPERTY(double MIKTAR READ MIKTAR WRITE SetMIKTAR)
    Q_PROPERTY(qint32 VERENIDNO READ VERENIDNO WRITE SetVERENIDNO)
    Q_PROPERTY(double NETTUTAR READ NETTUTAR WRITE SetNETTUTAR)
    Q_PROPERTY(double KDVLITUTAR READ KDVLITUTAR WRITE SetKDVLITUTAR)
    Q_PROPERTY(double KDV READ KDV WRITE SetKDV)
    Q_PROPERTY(qint32 AKTAR READ AKTAR WRITE SetAKTAR)
    Q_PROPERTY(QString SAAT READ SAAT WRITE SetSAAT)
    Q_PROPERTY(double VERGITUTARI READ VERGITUTARI WRITE SetVERGITUTARI)
    Q_PROPERTY(QString PKod READ PKod WRITE SetPKod)
    Q_PROPERTY(QString MODEL READ MODEL WRITE SetMODEL)
    Q_PROPERTY(double INDIRIMTUTAR READ INDIRIMTUTAR WRITE SetINDIRIMTUTAR)
    Q_PROPERTY(qint32 STOK_STOKNO READ STOK_STOKNO WRITE SetSTOK_STOKNO)
    Q_PROPERTY(double BIRIMFIYAT READ BIRIMFIYAT WRITE SetBIRIMFIYAT)
    Q_PROPERTY(qint32 SEC READ SEC WRITE SetSEC)
    Q_PROPERTY(QString OEM2 READ OEM2 WRITE SetOEM2)
    Q_PROPERTY(QString OEM3 READ OEM3 WRITE SetOEM3)
    Q_PROPERTY(QString AnaGrup READ AnaGrup WRITE SetAnaGrup)
    Q_PROPERTY(QString MARKA READ MARKA WRITE SetMARKA)
    Q_PROPERTY(QString VEREN READ VEREN WRITE SetVEREN)
    Q_PROPERTY(QString STOKADI READ STOKADI WRITE SetSTOKADI)
    Q_PROPERTY(QString OEM1 READ OEM1 WRITE SetOEM1)
    Q_PROPERTY(qint32 CARINO READ CARINO WRITE SetCARINO)
    Q_PROPERTY(qint32 VERENSIRANO READ VERENSIRANO WRITE SetVERENSIRANO)
    Q_PROPERTY(qint32 ACIKLAMA READ ACIKLAMA WRITE SetACIKLAMA)
    Q_PROPERTY(double INDIRIMORANI2 READ INDIRIMORANI2 WRITE SetINDIRIMORANI2)
    Q_PROPERTY(QString OEM4 READ OEM4 WRITE SetOEM4)
    Q_PROPERTY(QString KUR READ KUR WRITE SetKUR)
    Q_PROPERTY(double INDIRIMORANI3 READ INDIRIMORANI3 WRITE SetINDIRIMORANI3)
    Q_PROPERTY(qint32 SIPARISNO READ SIPARISNO WRITE SetSIPARISNO)
    Q_PROPERTY(double IDNO READ IDNO WRITE SetIDNO)
    Q_PROPERTY(QString OzelKod READ OzelKod WRITE SetOzelKod)
    Q_PROPERTY(QString DpKod READ DpKod WRITE SetDpKod)
    Q_PROPERTY(double KURTL READ KURTL WRITE SetKURTL)
    Q_PROPERTY(double INDIRIMORANI1 READ INDIRIMORANI1 WRITE SetINDIRIMORANI1)
    Q_PROPERTY(QString DIGERADI READ DIGERADI WRITE SetDIGERADI)
    Q_PROPERTY(QString Barkod READ Barkod WRITE SetBarkod)
    Q_PROPERTY(double TUTAR READ TUTAR WRITE SetTUTAR)
    Q_PROPERTY(QString URETICIKODU READ URETICIKODU WRITE SetURETICIKODU)
    Q_PROPERTY(double Kalan READ Kalan WRITE SetKalan)
    Q_PROPERTY(QString FINISHKOD READ FINISHKOD WRITE SetFINISHKOD)
    Q_PROPERTY(QString CARIKOD READ CARIKOD WRITE SetCARIKOD)
    Q_PROPERTY(double NETBIRIMFIYAT READ NETBIRIMFIYAT WRITE SetNETBIRIMFIYAT)
    Q_PROPERTY(QString OemNo READ OemNo WRITE SetOemNo)
    Q_PROPERTY(qint32 TESLIMID READ TESLIMID WRITE SetTESLIMID)
    Q_PROPERTY(qint32 ResimVar READ ResimVar WRITE SetResimVar)
    Q_PROPERTY(QString Resim READ Resim WRITE SetResim)

public:
    /// Unit-qualified class name: the "type" member of the record's JSON.
    static constexpr const char *TypeName = "mobilstokunit.TMobilSepet";

    qint32 KARGOID() const { return FKARGOID; }
    void SetKARGOID(qint32 value) { FKARGOID = value; }
    qint32 StokNo() const { return FStokNo; }
    void SetStokNo(qint32 value) { FStokNo = value; }
    // TARIH is a day count whose fraction is the time of day: 45000.5 is noon of day 45000. Its
    // default of 0 is the epoch named at the top of this header, and VERILISTARIHI works the same
    // way.
    double TARIH() const { return FTARIH; }
    void SetTARIH(double value) { FTARIH = value; }
    qint32 SIRANO() const { return FSIRANO; }
    void SetSIRANO(qint32 value) { FSIRANO = value; }
    QString CARIADI() const { return FCARIADI; }
    void SetCARIADI(const QString &value) { FCARIADI = value; }
    double VERILISTARIHI() const { return FVERILISTARIHI; }
    void SetVERILISTARIHI(double value) { FVERILISTARIHI = value; }
    qint32 Durum() const { return FDurum; }
    void SetDurum(qint32 value) { FDurum = value; }
    double MIKTAR() const { return FMIKTAR; }
    void SetMIKTAR(double value) { FMIKTAR = value; }
    qint32 VERENIDNO() const { return FVERENIDNO; }
    void SetVERENIDNO(qint32 value) { FVERENIDNO = value; }
    double NETTUTAR() const { return FNETTUTAR; }
    void SetNETTUTAR(double value) { FNETTUTAR = value; }
    double KDVLITUTAR() const { return FKDVLITUTAR; }
    void SetKDVLITUTAR(double value) { FKDVLITUTAR = value; }
    double KDV() const { return FKDV; }
    void SetKDV(double value) { FKDV = value; }
    qint32 AKTAR() const { return FAKTAR; }
    void SetAKTAR(qint32 value) { FAKTAR = value; }
    // SAAT is text kept apart from TARIH; nothing here keeps the two consistent.
    QString SAAT() const { return FSAAT; }
    void SetSAAT(const QString &value) { FSAAT = value; }
    double VERGITUTARI() const { return FVERGITUTARI; }
    void SetVERGITUTARI(double value) { FVERGITUTARI = value; }
    QString PKod() const { return FPKod; }
    void SetPKod(const QString &value) { FPKod = value; }
    QString MODEL() const { return FMODEL; }
    void SetMODEL(const QString &value) { FMODEL = value; }
    double INDIRIMTUTAR() const { return FINDIRIMTUTAR; }
    void SetINDIRIMTUTAR(double value) { FINDIRIMTUTAR = value; }
    // STOK_STOKNO and StokNo are two separate integers, and neither setter touches the other.
    qint32 STOK_STOKNO() const { return FSTOK_STOKNO; }
    void SetSTOK_STOKNO(qint32 value) { FSTOK_STOKNO = value; }
    double BIRIMFIYAT() const { return FBIRIMFIYAT; }
    void SetBIRIMFIYAT(double value) { FBIRIMFIYAT = value; }
    qint32 SEC() const { return FSEC; }
    void SetSEC(qint32 value) { FSEC = value; }
    QString OEM2() const { return FOEM2; }
    void SetOEM2(const QString &value) { FOEM2 = value; }
    QString OEM3() const { return FOEM3; }
    void SetOEM3(const QString &value) { FOEM3 = value; }
    QString AnaGrup() const { return FAnaGrup; }
    void SetAnaGrup(const QString &value) { FAnaGrup = value; }
    QString MARKA() const { return FMARKA; }
    void SetMARKA(const QString &value) { FMARKA = value; }
    QString VEREN() const { return FVEREN; }
    void SetVEREN(const QString &value) { FVEREN = value; }
    QString STOKADI() const { return FSTOKADI; }
    void SetSTOKADI(const QString &value) { FSTOKADI = value; }
    QString OEM1() const { return FOEM1; }
    void SetOEM1(const QString &value) { FOEM1 = value; }
    qint32 CARINO() const { return FCARINO; }
    void SetCARINO(qint32 value) { FCARINO = value; }
    qint32 VERENSIRANO() const { return FVERENSIRANO; }
    void SetVERENSIRANO(qint32 value) { FVERENSIRANO = value; }
    qint32 ACIKLAMA() const { return FACIKLAMA; }
    void SetACIKLAMA(qint32 value) { FACIKLAMA = value; }
    double INDIRIMORANI2() const { return FINDIRIMORANI2; }
    void SetINDIRIMORANI2(double value) { FINDIRIMORANI2 = value; }
    QString OEM4() const { return FOEM4; }
    void SetOEM4(const QString &value) { FOEM4 = value; }
    QString KUR() const { return FKUR; }
    void SetKUR(const QString &value) { FKUR = value; }
    double INDIRIMORANI3() const { return FINDIRIMORANI3; }
    void SetINDIRIMORANI3(double value) { FINDIRIMORANI3 = value; }
    // SIPARISNO is an integer, while IDNO is a double, so a whole number such as 12 is held in
    // IDNO as 12.0.
    qint32 SIPARISNO() const { return FSIPARISNO; }
    void SetSIPARISNO(qint32 value) { FSIPARISNO = value; }
    double IDNO() const { return FIDNO; }
    void SetIDNO(double value) { FIDNO = value; }
    QString OzelKod() const { return FOzelKod; }
    void SetOzelKod(const QString &value) { FOzelKod = value; }
    QString DpKod() const { return FDpKod; }
    void SetDpKod(const QString &value) { FDpKod = value; }
    double KURTL() const { return FKURTL; }
    void SetKURTL(double value) { FKURTL = value; }
    double INDIRIMORANI1() const { return FINDIRIMORANI1; }
    void SetINDIRIMORANI1(double value) { FINDIRIMORANI1 = value; }
    QString DIGERADI() const { return FDIGERADI; }
    void SetDIGERADI(const QString &value) { FDIGERADI = value; }
    QString Barkod() const { return FBarkod; }
    void SetBarkod(const QString &value) { FBarkod = value; }
    // TUTAR, NETTUTAR, KDVLITUTAR, VERGITUTARI and INDIRIMTUTAR are each stored independently. No
    // setter recomputes one of them from MIKTAR, BIRIMFIYAT or the discount rates.
    double TUTAR() const { return FTUTAR; }
    void SetTUTAR(double value) { FTUTAR = value; }
    QString URETICIKODU() const { return FURETICIKODU; }
    void SetURETICIKODU(const QString &value) { FURETICIKODU = value; }
    double Kalan() const { return FKalan; }
    void SetKalan(double value) { FKalan = value; }
    QString FINISHKOD() const { return FFINISHKOD; }
    void SetFINISHKOD(const QString &value) { FFINISHKOD = value; }
    QString CARIKOD() const { return FCARIKOD; }
    void SetCARIKOD(const QString &value) { FCARIKOD = value; }
    double NETBIRIMFIYAT() const { return FNETBIRIMFIYAT; }
    void SetNETBIRIMFIYAT(double value) { FNETBIRIMFIYAT = value; }
    QString OemNo() const { return FOemNo; }
    void SetOemNo(const QString &value) { FOemNo = value; }
    qint32 TESLIMID() const { return FTESLIMID; }
    void SetTESLIMID(qint32 value) { FTESLIMID = value; }
    qint32 ResimVar() const { return FResimVar; }
    void SetResimVar(qint32 value) { FResimVar = value; }
    QString Resim() const { return FResim; }
    void SetResim(const QString &value) { FResim = value; }

    /// Copies every field of source into this record.
    void Kopyala(const TMobilSepet &source) { *this = source; }

    /// The record in its marshalled form: compact UTF-8 JSON, fields in wire order.
    QByteArray toJson() const;
    /// Reads the marshalled form; JSON null gives no record. Throws datasnap::DataSnapError when the
    /// value is not this record or a member has the wrong kind.
    static std::optional<TMobilSepet> fromJson(const QJsonValue &json);
    /// As above, from JSON text; malformed text throws datasnap::DataSnapError as well.
    static std::optional<TMobilSepet> fromJson(QByteArrayView json);

    // Compares all 53 fields, the date doubles included. Two lines that differ only in TARIH
    // therefore compare unequal.
    friend bool operator==(const TMobilSepet &, const TMobilSepet &) = default;

private:
    // Private, like the other tables: only this class's toJson and fromJson reach it.
    static std::span<const recordjson::Field<TMobilSepet>> wireFields();

    // As in the other records, the declaration order is the wire order and the source file's table
    // repeats it. A new column needs a field here and an entry in that table at the same position.
    qint32 FKARGOID = 0;
    qint32 FStokNo = 0;
    double FTARIH = 0;
    qint32 FSIRANO = 0;
    QString FCARIADI;
    double FVERILISTARIHI = 0;
    qint32 FDurum = 0;
    double FMIKTAR = 0;
    qint32 FVERENIDNO = 0;
    double FNETTUTAR = 0;
    double FKDVLITUTAR = 0;
    // Starts at 0, while TMobilStok's KDV starts at 20.
    double FKDV = 0;
    qint32 FAKTAR = 0;
    QString FSAAT;
    double FVERGITUTARI = 0;
    QString FPKod;
    QString FMODEL;
    double FINDIRIMTUTAR = 0;
    qint32 FSTOK_STOKNO = 0;
    double FBIRIMFIYAT = 0;
    qint32 FSEC = 0;
    QString FOEM2;
    QString FOEM3;
    QString FAnaGrup;
    QString FMARKA;
    QString FVEREN;
    QString FSTOKADI;
    QString FOEM1;
    qint32 FCARINO = 0;
    qint32 FVERENSIRANO = 0;
    qint32 FACIKLAMA = 0;
    double FINDIRIMORANI2 = 0;
    QString FOEM4;
    QString FKUR;
    double FINDIRIMORANI3 = 0;
    qint32 FSIPARISNO = 0;
    double FIDNO = 0;
    QString FOzelKod;
    QString FDpKod;
    double FKURTL = 0;
    double FINDIRIMORANI1 = 0;
    QString FDIGERADI;
    QString FBarkod;
    double FTUTAR = 0;
    QString FURETICIKODU;
    double FKalan = 0;
    QString FFINISHKOD;
    QString FCARIKOD;
    double FNETBIRIMFIYAT = 0;
    QString FOemNo;
    qint32 FTESLIMID = 0;
    qint32 FResimVar = 0;
    // Resim is text and ResimVar is a separate integer; setting one does not change the other.
    QString FResim;
};

/// The lists own their items by value; they add nothing to the list type.
using TAcilisEkranlar = QList<TAcilisEkran>;
using TMobilStoklar = QList<TMobilStok>;
using TMobilSepetler = QList<TMobilSepet>;
