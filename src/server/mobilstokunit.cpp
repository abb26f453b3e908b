/*
 * Converts the mobilstokunit records to and from the server's JSON. Each plain record has a static
 * table that pairs a JSON member name with a pointer to the field it fills. toJson passes that
 * table to recordjson::encode, and the JSON-value fromJson passes it to recordjson::decode. The
 * text fromJson first parses with the record's TypeName, then reuses the value overload.
 * TAcilisEkranlariki has no table: it writes and reads its one list member by hand and reuses
 * TAcilisEkran's table for every screen, which is why it is a friend of TAcilisEkran.
 */
#include "server/mobilstokunit.h"

#include "platform/datasnap/datasnaperror.h"
#include "server/recordjson.h"

// Each table lists the record's fields in wire order: the order the server's marshaller writes
// them, which is the fields' declaration order and not the properties' order.

std::span<const recordjson::Field<TMobilCariBilgisi>> TMobilCariBilgisi::wireFields()
{
    // Each entry's string is the private field name with its F prefix, not the property name. The
    // string and the member pointer are written separately: renaming a field forces an edit of the
    // pointer, but nothing checks that the string still matches the field. Because the array is a
    // function-local static constexpr, it lives for the whole run, so the span handed out below
    // never dangles.
    static constexpr recordjson::Field<TMobilCariBilgisi> fields[] = {
        {"FBILGISAYARID", &TMobilCariBilgisi::FBILGISAYARID},
        {"FSEHIR", &TMobilCariBilgisi::FSEHIR},
        {"FFAX1", &TMobilCariBilgisi::FFAX1},
        {"FSATICIMAIL", &TMobilCariBilgisi::FSATICIMAIL},
        {"FSATICIADI", &TMobilCariBilgisi::FSATICIADI},
        {"FCARIADI", &TMobilCariBilgisi::FCARIADI},
        {"FEMAIL", &TMobilCariBilgisi::FEMAIL},
        {"FVERGIDAIRESI", &TMobilCariBilgisi::FVERGIDAIRESI},
        {"FYETKILI", &TMobilCariBilgisi::FYETKILI},
        {"FAltGrup", &TMobilCariBilgisi::FAltGrup},
        {"FTEL2", &TMobilCariBilgisi::FTEL2},
        {"FSIFRE", &TMobilCariBilgisi::FSIFRE},
        {"FGSM", &TMobilCariBilgisi::FGSM},
        {"FTEL1", &TMobilCariBilgisi::FTEL1},
        {"FADRES2", &TMobilCariBilgisi::FADRES2},
        {"FTLBORC", &TMobilCariBilgisi::FTLBORC},
        {"FTLALACAK", &TMobilCariBilgisi::FTLALACAK},
        {"FADRES1", &TMobilCariBilgisi::FADRES1},
        {"FULKE", &TMobilCariBilgisi::FULKE},
        {"FAnaGrup", &TMobilCariBilgisi::FAnaGrup},
        {"FCARINO", &TMobilCariBilgisi::FCARINO},
        {"FTLBAKIYE", &TMobilCariBilgisi::FTLBAKIYE},
        {"FVERGINO", &TMobilCariBilgisi::FVERGINO},
        {"FMAIL", &TMobilCariBilgisi::FMAIL},
        {"FOzelKod", &TMobilCariBilgisi::FOzelKod},
        {"FKULLANICIADI", &TMobilCariBilgisi::FKULLANICIADI},
        {"FSATICITELEFON", &TMobilCariBilgisi::FSATICITELEFON},
        {"FCARIKOD", &TMobilCariBilgisi::FCARIKOD},
        {"FFAX2", &TMobilCariBilgisi::FFAX2},
        {"FILCE", &TMobilCariBilgisi::FILCE},
    };
    // The array converts to a span of its 30 entries, one for each field declared in the class.
    return fields;
}

QByteArray TMobilCariBilgisi::toJson() const
{
    // encode reads every field through its member pointer in table order, so the written members
    // follow the order of the table above.
    return recordjson::encode(*this, wireFields());
}

std::optional<TMobilCariBilgisi> TMobilCariBilgisi::fromJson(const QJsonValue &json)
{
    return recordjson::decode(json, wireFields());
}

std::optional<TMobilCariBilgisi> TMobilCariBilgisi::fromJson(QByteArrayView json)
{
    // parse gets TypeName along with the text. The QJsonValue it returns then goes through the
    // same value overload as JSON parsed anywhere else, so both entry points read a record under
    // one set of rules.
    return fromJson(recordjson::parse(json, TypeName));
}

std::span<const recordjson::Field<TAcilisEkran>> TAcilisEkran::wireFields()
{
    // Four entries. TAcilisEkranlariki::toJson also writes each of its screens with this table, so
    // a change here alters both the single-screen form and the list form.
    static constexpr recordjson::Field<TAcilisEkran> fields[] = {
        {"FSiraNo", &TAcilisEkran::FSiraNo},
        {"FResim", &TAcilisEkran::FResim},
        {"FBaslik", &TAcilisEkran::FBaslik},
        {"FArama", &TAcilisEkran::FArama},
    };
    return fields;
}

QByteArray TAcilisEkran::toJson() const
{
    return recordjson::encode(*this, wireFields());
}

std::optional<TAcilisEkran> TAcilisEkran::fromJson(const QJsonValue &json)
{
    // TAcilisEkranlariki::fromJson calls this once for every list item. A nil item therefore
    // arrives here and comes back as no record, which the holder then turns into an error.
    return recordjson::decode(json, wireFields());
}

std::optional<TAcilisEkran> TAcilisEkran::fromJson(QByteArrayView json)
{
    return fromJson(recordjson::parse(json, TypeName));
}

QByteArray TAcilisEkranlariki::toJson() const
{
    // The holder is written directly with a Writer. The begin calls open the record and then its
    // list, and the end calls close them in reverse order; take comes last.
    recordjson::Writer out;
    out.beginRecord(TypeName);
    out.beginList("FEkranlar");
    // Each screen goes in with write rather than toJson, so it lands in this same Writer as a
    // nested item and not as a separate JSON document. With an empty FEkranlar the loop does
    // nothing, but the list is still opened and closed.
    for (const TAcilisEkran &screen : FEkranlar)
        recordjson::write(out, screen, TAcilisEkran::wireFields());
    out.endList();
    out.endRecord();
    // take hands back the bytes gathered so far, so it is called only after endRecord has closed
    // the record.
    return out.take();
}

std::optional<TAcilisEkranlariki> TAcilisEkranlariki::fromJson(const QJsonValue &json)
{
    // For JSON null, openRecord gives no members, and that becomes an empty result here rather
    // than an exception.
    const std::optional<QJsonObject> members = recordjson::openRecord(json, TypeName);
    if (!members)
        return std::nullopt;
    TAcilisEkranlariki holder;
    // readList receives TypeName as well as the member name. Its items are visited in array order,
    // so a missing or null array leaves the holder with an empty list.
    for (const QJsonValue &item : recordjson::readList(*members, TypeName, "FEkranlar")) {
        // A nil item would be a hole in the list; the client has no use for one.
        const std::optional<TAcilisEkran> screen = TAcilisEkran::fromJson(item);
        if (!screen)
            throw datasnap::DataSnapError(QStringLiteral("TAcilisEkranlariki.FEkranlar: beklenmeyen değer"));
        // Screens are appended in the order they appear in the array, so the order toJson wrote is
        // the order the list gets back.
        holder.FEkranlar.append(*screen);
    }
    return holder;
}

std::optional<TAcilisEkranlariki> TAcilisEkranlariki::fromJson(QByteArrayView json)
{
    return fromJson(recordjson::parse(json, TypeName));
}

std::span<const recordjson::Field<TMobilStok>> TMobilStok::wireFields()
{
    // 35 entries, in the same order as the fields declared in the header. For this class that is
    // also the order of the properties.
    static constexpr recordjson::Field<TMobilStok> fields[] = {
        {"FStokNo", &TMobilStok::FStokNo},
        {"FResimVar", &TMobilStok::FResimVar},
        {"FResim", &TMobilStok::FResim},
        {"FYeni", &TMobilStok::FYeni},
        {"FDepartman", &TMobilStok::FDepartman},
        {"FVerilenSiparis", &TMobilStok::FVerilenSiparis},
        {"FAltGrup", &TMobilStok::FAltGrup},
        {"FDurum", &TMobilStok::FDurum},
        {"FRenk", &TMobilStok::FRenk},
        {"FBirim", &TMobilStok::FBirim},
        {"FKDV", &TMobilStok::FKDV},
        {"FAlinanSiparis", &TMobilStok::FAlinanSiparis},
        {"FIsk2", &TMobilStok::FIsk2},
        {"FAnaGrup", &TMobilStok::FAnaGrup},
        {"FKod", &TMobilStok::FKod},
        {"FIsk3", &TMobilStok::FIsk3},
        {"FListeFiyati", &TMobilStok::FListeFiyati},
        {"FBeden", &TMobilStok::FBeden},
        {"FNetFiyat", &TMobilStok::FNetFiyat},
        {"FIsk1", &TMobilStok::FIsk1},
        {"FKDVliFiyat", &TMobilStok::FKDVliFiyat},
        {"FIsk4", &TMobilStok::FIsk4},
        {"FOzelKod", &TMobilStok::FOzelKod},
        {"FKampnayali", &TMobilStok::FKampnayali},
        {"FBarkod", &TMobilStok::FBarkod},
        {"FIndirimOran", &TMobilStok::FIndirimOran},
        {"FKalan", &TMobilStok::FKalan},
        {"FUreticiKod", &TMobilStok::FUreticiKod},
        {"FKampanyaliFiyat", &TMobilStok::FKampanyaliFiyat},
        {"FOemNo", &TMobilStok::FOemNo},
        {"FBarkodNo", &TMobilStok::FBarkodNo},
        {"FPKod", &TMobilStok::FPKod},
        {"FDpKod", &TMobilStok::FDpKod},
        {"FAdi", &TMobilStok::FAdi},
        {"FFiyat", &TMobilStok::FFiyat},
    };
    return fields;
}

QByteArray TMobilStok::toJson() const
{
    return recordjson::encode(*this, wireFields());
}

std::optional<TMobilStok> TMobilStok::fromJson(const QJsonValue &json)
{
    return recordjson::decode(json, wireFields());
}

std::optional<TMobilStok> TMobilStok::fromJson(QByteArrayView json)
{
    return fromJson(recordjson::parse(json, TypeName));
}

std::span<const recordjson::Field<TMobilSepet>> TMobilSepet::wireFields()
{
    // 53 entries. TARIH and VERILISTARIHI are listed like any other double: no date conversion
    // happens anywhere in this table.
    static constexpr recordjson::Field<TMobilSepet> fields[] = {
        {"FKARGOID", &TMobilSepet::FKARGOID},
        {"FStokNo", &TMobilSepet::FStokNo},
        {"FTARIH", &TMobilSepet::FTARIH},
        {"FSIRANO", &TMobilSepet::FSIRANO},
        {"FCARIADI", &TMobilSepet::FCARIADI},
        {"FVERILISTARIHI", &TMobilSepet::FVERILISTARIHI},
        {"FDurum", &TMobilSepet::FDurum},
        {"FMIKTAR", &TMobilSepet::FMIKTAR},
        {"FVERENIDNO", &TMobilSepet::FVERENIDNO},
        {"FNETTUTAR", &TMobilSepet::FNETTUTAR},
        {"FKDVLITUTAR", &TMobilSepet::FKDVLITUTAR},
        {"FKDV", &TMobilSepet::FKDV},
        {"FAKTAR", &TMobilSepet::FAKTAR},
        {"FSAAT", &TMobilSepet::FSAAT},
        {"FVERGITUTARI", &TMobilSepet::FVERGITUTARI},
        {"FPKod", &TMobilSepet::FPKod},
        {"FMODEL", &TMobilSepet::FMODEL},
        {"FINDIRIMTUTAR", &TMobilSepet::FINDIRIMTUTAR},
        {"FSTOK_STOKNO", &TMobilSepet::FSTOK_STOKNO},
        {"FBIRIMFIYAT", &TMobilSepet::FBIRIMFIYAT},
        {"FSEC", &TMobilSepet::FSEC},
        {"FOEM2", &TMobilSepet::FOEM2},
        {"FOEM3", &TMobilSepet::FOEM3},
        {"FAnaGrup", &TMobilSepet::FAnaGrup},
        {"FMARKA", &TMobilSepet::FMARKA},
        {"FVEREN", &TMobilSepet::FVEREN},
        {"FSTOKADI", &TMobilSepet::FSTOKADI},
        {"FOEM1", &TMobilSepet::FOEM1},
        {"FCARINO", &TMobilSepet::FCARINO},
        {"FVERENSIRANO", &TMobilSepet::FVERENSIRANO},
        {"FACIKLAMA", &TMobilSepet::FACIKLAMA},
        {"FINDIRIMORANI2", &TMobilSepet::FINDIRIMORANI2},
        {"FOEM4", &TMobilSepet::FOEM4},
        {"FKUR", &TMobilSepet::FKUR},
        {"FINDIRIMORANI3", &TMobilSepet::FINDIRIMORANI3},
        {"FSIPARISNO", &TMobilSepet::FSIPARISNO},
        {"FIDNO", &TMobilSepet::FIDNO},
        {"FOzelKod", &TMobilSepet::FOzelKod},
        {"FDpKod", &TMobilSepet::FDpKod},
        {"FKURTL", &TMobilSepet::FKURTL},
        {"FINDIRIMORANI1", &TMobilSepet::FINDIRIMORANI1},
        {"FDIGERADI", &TMobilSepet::FDIGERADI},
        {"FBarkod", &TMobilSepet::FBarkod},
        {"FTUTAR", &TMobilSepet::FTUTAR},
        {"FURETICIKODU", &TMobilSepet::FURETICIKODU},
        {"FKalan", &TMobilSepet::FKalan},
        {"FFINISHKOD", &TMobilSepet::FFINISHKOD},
        {"FCARIKOD", &TMobilSepet::FCARIKOD},
        {"FNETBIRIMFIYAT", &TMobilSepet::FNETBIRIMFIYAT},
        {"FOemNo", &TMobilSepet::FOemNo},
        {"FTESLIMID", &TMobilSepet::FTESLIMID},
        {"FResimVar", &TMobilSepet::FResimVar},
        {"FResim", &TMobilSepet::FResim},
    };
    return fields;
}

QByteArray TMobilSepet::toJson() const
{
    return recordjson::encode(*this, wireFields());
}

std::optional<TMobilSepet> TMobilSepet::fromJson(const QJsonValue &json)
{
    return recordjson::decode(json, wireFields());
}

std::optional<TMobilSepet> TMobilSepet::fromJson(QByteArrayView json)
{
    return fromJson(recordjson::parse(json, TypeName));
}
