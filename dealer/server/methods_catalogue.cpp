// Catalogue: stock search, new and campaign items, announcements, banners, notices, pictures.

#include "dealer/assets/advertisement.h"
#include "dealer/assets/banners.h"
#include "dealer/assets/hexpicturetext.h"
#include "dealer/assets/receiptpdf.h"
#include "dealer/assets/stockpicture.h"
#include "dealer/assets/tablepdf.h"
#include "methodsupport.h"
#include "pricing.h"
#include "server/mobilstokunit.h"
#include "text.h"

#include <atomic>

using dataset::FieldType;

namespace dealer {
namespace {

// The 40 columns of the stock table, in the order stockRows fills them by index; built once on
// first use and shared by every call afterwards. Columns 0 to 27 take the SELECT's values in the
// same positions, so Y and K carry the stored yeni and kampanya values.
const QList<dataset::FieldDef> &stockColumns()
{
    static const QList<dataset::FieldDef> columns{
        column("STOK_STOKNO", FieldType::Integer),
        column("BARKOD", FieldType::String, 50),
        column("ADI", FieldType::String, 100),
        column("DIGERADI", FieldType::String, 100),
        column("MARKA", FieldType::String, 50),
        column("MODEL", FieldType::String, 100),
        column("ANAGRUP", FieldType::String, 50),
        column("PKOD", FieldType::String, 50),
        column("DPKOD", FieldType::String, 50),
        column("OZELKOD", FieldType::String, 50),
        column("OEM1", FieldType::String, 50),
        column("OEM2", FieldType::String, 50),
        column("OEM3", FieldType::String, 50),
        column("OEM4", FieldType::String, 50),
        column("OEMNO", FieldType::String, 50),
        column("FINISHKOD", FieldType::String, 50),
        column("URETICIKODU", FieldType::String, 50),
        column("BARKOD_BARKODNO", FieldType::Integer),
        column("OZELKOD1", FieldType::Integer),
        column("BIRIM", FieldType::String, 10),
        column("KDV", FieldType::Float),
        column("DURUM", FieldType::Integer),
        column("RESIM", FieldType::Integer),
        column("Y", FieldType::Integer),
        column("K", FieldType::Integer),
        column("KALAN", FieldType::Float),
        column("ALINANSIPARIS", FieldType::Float),
        column("VERILENSIPARIS", FieldType::Float),
        column("LISTEFIYAT1", FieldType::Float),
        column("FIYAT", FieldType::Float),
        column("KAMPFIYAT", FieldType::Float),
        column("ESKIFIYAT", FieldType::Float),
        column("NETFIYAT", FieldType::Float),
        column("KDVDAHIL", FieldType::Float),
        column("INDIRIMYAZI", FieldType::String, 30),
        column("INDIRIM", FieldType::Float),
        column("IND1", FieldType::Float),
        column("IND2", FieldType::Float),
        column("IND3", FieldType::Float),
        column("IND4", FieldType::Float),
    };
    return columns;
}

// The stock rows matching `where`, priced for the customer. Read in place: a broad search
// answers tens of thousands of rows, and a QVariant per cell was most of its time.
dataset::Table stockRows(const QString &where, const QVariantList &values, int carino)
{
    // Read once per call, so every row of a search is priced with the same customer discounts.
    const Discounts discounts = customerDiscounts(carino);
    // Every item off campaign gets the same discounts, so their text is made once.
    const UnitPrice noCampaign = unitPrice(1, 0, false, 0, discounts);
    // Kept as a std::string that lives through the whole loop, so each non-campaign row can append
    // a string_view of it without building a new string.
    const std::string discountText = noCampaign.discountText.toStdString();
    // Column indices used in the row callback must match both stockColumns and the SELECT list;
    // inserting a column in either shifts every index after it.
    dataset::Table t(stockColumns());
    // `where` is spliced into the SQL as text and `values` are bound to its placeholders in order;
    // the ORDER BY gives the same row order on both database engines.
    Db::current().eachRow(
        QStringLiteral("SELECT stokno, barkod, adi, digeradi, marka, model, anagrup, pkod, dpkod, ozelkod, oem1, oem2,"
                       " oem3, oem4, oemno, finishkod, ureticikodu, barkodno, ozelkod1, birim, kdv, durum, resim,"
                       " yeni, kampanya, kalan, alinansiparis, verilensiparis, listefiyat, kampfiyat FROM stock s"
                       " WHERE ") +
            where + QStringLiteral(" ORDER BY s.stokno"),
        values, [&](const Row &row) {
            t.column(0).appendInt32(row.int32(0));
            for (int c = 1; c <= 16; ++c)
                t.column(c).appendText(row.text(c));
            t.column(17).appendInt32(row.int32(17));
            // OZELKOD1 is sent as at least 1: a stored 0 or negative value becomes 1.
            t.column(18).appendInt32(qMax(1, row.int32(18)));
            t.column(19).appendText(row.text(19));
            const double vat = row.real(20);
            t.column(20).appendDouble(vat);
            for (int c = 21; c <= 24; ++c)
                t.column(c).appendInt32(row.int32(c));
            for (int c = 25; c <= 27; ++c)
                t.column(c).appendDouble(row.real(c));

            const double list = row.real(28);
            const double campaignPrice = row.real(29);
            // An item is priced by campaign only when its flag is 1 and it has a positive campaign
            // price; a flagged item whose campaign price is 0 falls back to the list price with
            // discounts.
            const bool campaign = row.int32(24) == 1 && campaignPrice > 0;
            double net = campaign ? campaignPrice : list;
            // Discounts compound, and rates of 0 or less are skipped: a list price of 100 with
            // rates 10 and 5 gives 100 × 0.9 × 0.95 = 85.5.
            if (!campaign)
                for (const double rate : discounts)
                    if (rate > 0)
                        net *= 1.0 - rate / 100.0;
            // FIYAT is the price the discounts start from, so INDIRIM below is measured against
            // it.
            const double price = campaign ? campaignPrice : list;
            // Rounded once, after all discounts, not after each step.
            net = round2(net);
            t.column(28).appendDouble(list);
            t.column(29).appendDouble(price);
            // KAMPFIYAT shows the stored campaign price whenever the flag is 1, even when that
            // price is 0 and the item is not priced by campaign.
            t.column(30).appendDouble(row.int32(24) == 1 ? campaignPrice : 0);
            t.column(31).appendDouble(list);
            t.column(32).appendDouble(net);
            // KDVDAHIL adds the VAT rate to the rounded net: a net of 85.5 at 20 gives 102.6.
            t.column(33).appendDouble(round2(net * (1.0 + vat / 100.0)));
            t.column(34).appendText(campaign ? std::string_view() : std::string_view(discountText));
            // The overall discount in percent: a price of 100 and a net of 85.5 give 14.5. A zero
            // price gives 0 and avoids dividing by zero.
            t.column(35).appendDouble(price > 0 ? round2((1 - net / price) * 100) : 0);
            // IND1 to IND4 take the first four customer rates in order, or 0 for a campaign item.
            for (int i = 0; i < 4; ++i)
                t.column(36 + i).appendDouble(campaign ? 0.0 : discounts[std::size_t(i)]);
        });
    // Called once after the last row is appended, before the table is returned.
    t.finishAppending();
    return t;
}

// What the stock search looks for: the folded text, and the code form (no blanks or
// punctuation) as a second pattern; each needs three characters, the length of a trigram.
QStringList searchPatterns(const QString &text)
{
    // The folded form is trimmed and the code form is taken from the raw text. Text that yields
    // neither form with three characters gives an empty list, which StokAraGetir answers with an
    // empty table.
    const QString folded = foldTurkish(text).trimmed();
    const QString key = codeKey(text);
    QStringList patterns;
    if (folded.size() >= 3)
        patterns << folded;
    if (key.size() >= 3 && key != folded)
        patterns << key;
    return patterns;
}

// The condition on the stock rows for the patterns, answered from the trigram index of the
// folded texts: SQLite's FTS5 table takes one query of quoted phrases (quotes inside doubled,
// so no character of the user's text acts as query syntax); PostgreSQL's pg_trgm index answers
// LIKE with the wildcard characters escaped.
QString searchCondition(const QStringList &patterns, QVariantList &values)
{
    // Each pattern is quoted and inner quotes are doubled, so ab"c becomes "ab""c". All phrases
    // are joined with OR into one bound value for the single placeholder.
    if (Db::current().engine() == Engine::Sqlite) {
        QStringList phrases;
        // Taken by value so replace changes a copy, not the list.
        for (QString p : patterns)
            phrases << u'"' + p.replace(u'"', QStringLiteral("\"\"")) + u'"';
        values << phrases.join(QStringLiteral(" OR "));
        return QStringLiteral("s.stokno IN (SELECT rowid FROM stock_search WHERE stock_search MATCH ?)");
    }
    // One LIKE with its own placeholder per pattern, and its value is appended in the same order.
    // Values already in the list stay in front.
    QStringList conditions;
    for (const QString &p : patterns) {
        conditions << QStringLiteral("txt LIKE ? ESCAPE '\\'");
        values << likeContaining(p);
    }
    return QStringLiteral("s.stokno IN (SELECT stokno FROM stock_search WHERE ") +
           conditions.join(QStringLiteral(" OR ")) + u')';
}

// Read on every StokAraGetir call and written by setNaiveStockSearch; it is atomic so it can be
// switched while calls on other threads read it.
std::atomic<bool> naiveSearch{false};

// A missing key gives a null value, which turns into an empty byte array.
QByteArray settingData(const char *key)
{
    return Db::current()
        .scalar(QStringLiteral("SELECT data FROM settings WHERE key = ?"), {QString::fromLatin1(key)})
        .toByteArray();
}

// Expects the columns in the order sirano, resim, baslik, arama; the announcement and
// advertisement queries both select in that order.
TAcilisEkran screenFrom(const Result &q)
{
    TAcilisEkran e;
    e.SetSiraNo(q.value(0).toInt());
    e.SetResim(q.value(1).toString());
    e.SetBaslik(q.value(2).toString());
    e.SetArama(q.value(3).toString());
    return e;
}

} // namespace

void setNaiveStockSearch(bool naive)
{
    naiveSearch = naive;
}

void addCatalogueMethods(Catalogue &c)
{
    // Value 0 is the search text and value 1 the session record, whose customer is used only if
    // the caller may see it.
    c.add(QStringLiteral("StokAraGetir"), 2, [](const MethodCall &call, ResultWriter &out) {
        // Priced for the customer the record names, once the caller may see that customer.
        const int carino = customerOrNone(call.caller(), requireSession(call, 1).CARINO());
        if (naiveSearch) {
            // The baseline of the search benchmark: a plain scan of the stock table.
            const QString like = likeContaining(foldTurkish(call.text(0)).trimmed());
            // One plain placeholder per column: QtSql counts "?1" seven times and refuses one value.
            QStringList conditions;
            QVariantList values;
            // The same folded LIKE value is bound to each of the seven columns.
            for (const char *name : {"barkod", "adi", "oem1", "oem2", "oem3", "marka", "finishkod"}) {
                conditions << QStringLiteral("s.%1 LIKE ? ESCAPE '\\'").arg(QLatin1StringView(name));
                values << like;
            }
            // The parentheses keep the ORs grouped inside the WHERE that stockRows builds.
            out.table(stockRows(u'(' + conditions.join(QStringLiteral(" OR ")) + u')', values, carino));
            return;
        }
        const QStringList patterns = searchPatterns(call.text(0));
        if (patterns.isEmpty()) {
            // "1 = 0" matches nothing, so the client still gets the full column layout with no
            // rows.
            out.table(stockRows(QStringLiteral("1 = 0"), {}, carino));
            return;
        }
        QVariantList values;
        // searchCondition fills `values` for the placeholders in the condition it returns.
        const QString condition = searchCondition(patterns, values);
        out.table(stockRows(condition, values, carino));
    });
    c.add(QStringLiteral("YenilerVer2"), 1, [](const MethodCall &call, ResultWriter &out) {
        out.table(stockRows(QStringLiteral("s.yeni = 1"), {}, customerOrNone(call.caller(), call.integer(0))));
    });
    c.add(QStringLiteral("KampanyaliVer2"), 2, [](const MethodCall &call, ResultWriter &out) {
        // This filter matches the campaign test in stockRows, so every row returned is priced at
        // its campaign price without discounts.
        out.table(stockRows(QStringLiteral("s.kampanya = 1 AND s.kampfiyat > 0"), {},
                            customerOrNone(call.caller(), call.integer(0))));
    });
    c.add(QStringLiteral("AcilisEkranlarVer2"), 0, [](const MethodCall &, ResultWriter &out) {
        Result q = Db::current().exec(
            QStringLiteral("SELECT sirano, resim, baslik, arama FROM announcements ORDER BY sirano"));
        QList<TAcilisEkran> screens;
        while (q.next())
            screens << screenFrom(q);
        TAcilisEkranlariki holder;
        holder.SetEkranlar(screens);
        // The announcements are wrapped in the holder object and sent as its JSON.
        out.rawJson(holder.toJson());
    });
    c.add(QStringLiteral("KayanYaziGetir"), 0, [](const MethodCall &, ResultWriter &out) {
        // With no kayanyazi row the null value is sent as empty text.
        out.text(Db::current().scalar(QStringLiteral("SELECT value FROM settings WHERE key = 'kayanyazi'")).toString());
    });
    // Each banner is the stored bytes of its settings key; a missing key streams empty data.
    c.add(QStringLiteral("BannerResimVer"), 0,
          [](const MethodCall &, ResultWriter &out) { out.streamWithSize(settingData("banner_header")); });
    c.add(QStringLiteral("BannerResimVer2"), 0,
          [](const MethodCall &, ResultWriter &out) { out.streamWithSize(settingData("banner_strip")); });
    c.add(QStringLiteral("BannerResimVer3"), 0,
          [](const MethodCall &, ResultWriter &out) { out.streamWithSize(settingData("banner_bottom")); });
    c.add(QStringLiteral("AcilisReklamAdet"), 0, [](const MethodCall &, ResultWriter &out) {
        out.integer(Db::current().scalar(QStringLiteral("SELECT count(*) FROM advertisements")).toInt());
    });
    c.add(QStringLiteral("AcilisREklamVer"), 1, [](const MethodCall &call, ResultWriter &out) {
        // `sira` counts from 0 in the order of the advertisements.
        Result q = Db::current().exec(
            QStringLiteral("SELECT sira, resim, baslik, arama FROM advertisements ORDER BY sira LIMIT 1 OFFSET ?"),
            {qMax(0, call.integer(0))});
        // The query runs with offset 0 even for a negative index, and the result is then ignored.
        // With three advertisements, index 2 gives the third and index 3 finds no row, so it
        // answers null.
        if (call.integer(0) < 0 || !q.next()) {
            out.null();
            return;
        }
        out.rawJson(screenFrom(q).toJson());
    });
    c.add(QStringLiteral("BalonGetir"), 1, [](const MethodCall &call, ResultWriter &out) {
        // The counts the dealer's office keeps for the customer; none for a customer without them
        // (and for a representative before choosing one).
        const int carino = customerOrNone(call.caller(), requireSession(call, 0).CARINO());
        // A customer without a notices row, including carino none, gets an empty table with these
        // five columns.
        out.table(Db::current().table(
            QStringLiteral("SELECT sepet, yeni, kampanya, duyuru, bakiye FROM notices WHERE carino = ?"), {carino},
            {column("SEPET", FieldType::Integer), column("YENI", FieldType::Integer),
             column("KAMPANYA", FieldType::Integer), column("DUYURU", FieldType::Integer),
             column("BAKIYE", FieldType::Float)}));
    });
    c.add(QStringLiteral("ResimVer5"), 1, [](const MethodCall &call, ResultWriter &out) {
        const int stokno = call.integer(0);
        Db &db = Db::current();
        Result s = db.exec(QStringLiteral("SELECT resim, marka, adi FROM stock WHERE stokno = ?"), {stokno});
        // An unknown stock number is an error, not an empty picture.
        if (!s.next())
            throw CallError(QStringLiteral("Stok bulunamadı: %1").arg(stokno));
        // Only RESIM = 1 has a picture; any other value streams empty data.
        if (s.value(0).toInt() != 1) {
            out.streamWithSize({});
            return;
        }
        QByteArray jpeg =
            db.scalar(QStringLiteral("SELECT jpeg FROM stock_pictures WHERE stokno = ?"), {stokno}).toByteArray();
        if (jpeg.isEmpty()) {
            // Pictures are drawn on first request and kept, so a large catalogue seeds quickly.
            jpeg = assets::stockPictureJpeg(stokno, s.value(1).toString(), s.value(2).toString());
            // ON CONFLICT DO NOTHING lets two concurrent first requests both insert without error:
            // the first stored picture is kept, and each request still answers the picture it
            // drew.
            db.exec(QStringLiteral("INSERT INTO stock_pictures (stokno, jpeg) VALUES (?, ?) ON CONFLICT DO NOTHING"),
                    {stokno, jpeg});
        }
        out.streamWithSize(jpeg);
    });
}

} // namespace dealer
