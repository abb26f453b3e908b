/*
 * Converts three records exchanged with the server to and from JSON, each through a static table
 * that pairs a wire name with a member pointer. toJson encodes the record's fields in the table's
 * order. fromJson decodes a parsed value into an optional record. The byte overload first parses
 * the text under the record's TypeName and passes the result to the value overload. Adding a
 * member to a record takes a table entry in its place in the wire order, and moving an entry
 * changes the JSON that is sent.
 */
#include "server/baglantiu.h"

#include "server/recordjson.h"

// Each table lists the record's fields in wire order: the order the server's marshaller writes
// them, which is the fields' declaration order and not the properties' order.

std::span<const recordjson::Field<TSonucBilgisi>> TSonucBilgisi::wireFields()
{
    // Built once, with static storage, so the returned span stays valid for the life of the
    // program. Names such as FSIFRE are the wire keys and must match the server's text exactly.
    static constexpr recordjson::Field<TSonucBilgisi> fields[] = {
        {"FBILGISAYARID", &TSonucBilgisi::FBILGISAYARID},
        {"FSaticiMail", &TSonucBilgisi::FSaticiMail},
        {"FSirano", &TSonucBilgisi::FSirano},
        {"FCariAdi", &TSonucBilgisi::FCariAdi},
        {"FSIFRE", &TSonucBilgisi::FSIFRE},
        {"FSaticiNo", &TSonucBilgisi::FSaticiNo},
        {"FCARINO", &TSonucBilgisi::FCARINO},
        {"FAKTIF", &TSonucBilgisi::FAKTIF},
        {"FKullanicimail", &TSonucBilgisi::FKullanicimail},
        {"FADI", &TSonucBilgisi::FADI},
        {"FSaticiTelefon", &TSonucBilgisi::FSaticiTelefon},
        {"Fcarikod", &TSonucBilgisi::Fcarikod},
        {"FVarmi", &TSonucBilgisi::FVarmi},
        {"FSaticiAdi", &TSonucBilgisi::FSaticiAdi},
        {"FBilgiSayarAdi", &TSonucBilgisi::FBilgiSayarAdi},
        {"FDisip", &TSonucBilgisi::FDisip},
        {"FIcip", &TSonucBilgisi::FIcip},
        {"FBilgisayarKullanici", &TSonucBilgisi::FBilgisayarKullanici},
        {"FMusteriTipi", &TSonucBilgisi::FMusteriTipi},
        {"FVersion", &TSonucBilgisi::FVersion},
    };
    return fields;
}

QByteArray TSonucBilgisi::toJson() const
{
    return recordjson::encode(*this, wireFields());
}

std::optional<TSonucBilgisi> TSonucBilgisi::fromJson(const QJsonValue &json)
{
    return recordjson::decode(json, wireFields());
}

std::optional<TSonucBilgisi> TSonucBilgisi::fromJson(QByteArrayView json)
{
    return fromJson(recordjson::parse(json, TypeName));
}

std::span<const recordjson::Field<TSiparisDipAyrinti>> TSiparisDipAyrinti::wireFields()
{
    // Two pairs per line, but the order still runs left to right and then down: FSizinMesaj first
    // and FSaticiNotu last.
    static constexpr recordjson::Field<TSiparisDipAyrinti> fields[] = {
        {"FSizinMesaj", &TSiparisDipAyrinti::FSizinMesaj}, {"FDurumu", &TSiparisDipAyrinti::FDurumu},
        {"FVeren", &TSiparisDipAyrinti::FVeren},           {"FKargo", &TSiparisDipAyrinti::FKargo},
        {"FBizimMesaj", &TSiparisDipAyrinti::FBizimMesaj}, {"FTeslimCinsi", &TSiparisDipAyrinti::FTeslimCinsi},
        {"FKargoCinsi", &TSiparisDipAyrinti::FKargoCinsi}, {"FSaticiNotu", &TSiparisDipAyrinti::FSaticiNotu},
    };
    return fields;
}

QByteArray TSiparisDipAyrinti::toJson() const
{
    return recordjson::encode(*this, wireFields());
}

std::optional<TSiparisDipAyrinti> TSiparisDipAyrinti::fromJson(const QJsonValue &json)
{
    return recordjson::decode(json, wireFields());
}

std::optional<TSiparisDipAyrinti> TSiparisDipAyrinti::fromJson(QByteArrayView json)
{
    return fromJson(recordjson::parse(json, TypeName));
}

std::span<const recordjson::Field<TTusSonuclari>> TTusSonuclari::wireFields()
{
    // The wire order differs from the order in which TusSonuclari reads the counts. Each value is
    // matched by its name, so the two orders need not agree.
    static constexpr recordjson::Field<TTusSonuclari> fields[] = {
        {"FAlindi", &TTusSonuclari::FAlindi},
        {"FOnaylandi", &TTusSonuclari::FOnaylandi},
        {"FParcaliHazirlandi", &TTusSonuclari::FParcaliHazirlandi},
        {"FSevkEdildi", &TTusSonuclari::FSevkEdildi},
        {"FHazirlandi", &TTusSonuclari::FHazirlandi},
        {"FGoruldu", &TTusSonuclari::FGoruldu},
    };
    return fields;
}

QByteArray TTusSonuclari::toJson() const
{
    return recordjson::encode(*this, wireFields());
}

std::optional<TTusSonuclari> TTusSonuclari::fromJson(const QJsonValue &json)
{
    return recordjson::decode(json, wireFields());
}

std::optional<TTusSonuclari> TTusSonuclari::fromJson(QByteArrayView json)
{
    return fromJson(recordjson::parse(json, TypeName));
}
