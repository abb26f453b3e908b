// Sales representative tools: customers with their order-status counts, reports, balance lines.

#include "dealer/assets/advertisement.h"
#include "dealer/assets/banners.h"
#include "dealer/assets/hexpicturetext.h"
#include "dealer/assets/receiptpdf.h"
#include "dealer/assets/stockpicture.h"
#include "dealer/assets/tablepdf.h"
#include "linecolumns.h"
#include "methodsupport.h"
#include "text.h"

#include <cmath>

using dataset::FieldType;

namespace dealer {
namespace {

// Order statuses in the order of the status lists 2..7 of the customer selection.
const char *const Statuses[] = {"Alındı", "Onaylandı", "Görüldü", "Parçalı Hazırlandı", "Hazırlandı", "Sevk Edildi"};

// The index must be 0 to 5: callers pass the loop index below 6, or list number minus 2 for lists
// 2 to 7.
QString status(int index)
{
    return QString::fromUtf8(Statuses[index]);
}

// The six correlated counts go at the end of the SELECT, in Statuses order, to match ALINDI to
// SEVKEDILDI in customerRowColumns. The status text comes from the fixed table, not from the
// client.
QString customerRowsSql(const QString &where)
{
    QString counts;
    for (int i = 0; i < 6; ++i)
        counts += QStringLiteral(", (SELECT count(*) FROM orders o WHERE o.carino = cu.carino AND o.durum = '%1')")
                      .arg(status(i));
    // DURUM uses a half-cent band: a balance of 0.006 is Borçlu, -0.006 is Alacaklı, and 0.004
    // gives empty text. The two literal zeros fill VADEKONTROLGUN and VADEKONTROLAY. With the six
    // counts the row has 38 columns, the same as customerRowColumns.
    return QStringLiteral("SELECT cu.carino, cu.carikod, cu.cariadi, COALESCE(r.adi, ''), b.bakiye,"
                          " CASE WHEN b.bakiye > 0.005 THEN 'Borçlu' WHEN b.bakiye < -0.005 THEN 'Alacaklı' ELSE ''"
                          " END, cu.ozelkod, cu.kod1, cu.kod2, cu.kod3, cu.kod4, cu.kod5, cu.tel1, cu.tel2, cu.gsm,"
                          " cu.fax1, cu.fax2, cu.email, cu.ilce, cu.il,"
                          " (SELECT count(*) FROM cart WHERE cart.carino = cu.carino), cu.yetkili, cu.ind1, cu.vade,"
                          " 0, 0, cu.vergidairesi, cu.vergino, cu.adres1, cu.adres2, cu.anagrup, cu.altgrup") +
           counts +
           QStringLiteral(
               " FROM customers cu LEFT JOIN representatives r ON r.saticino = cu.saticino"
               " JOIN (SELECT c2.carino, (SELECT COALESCE(SUM(borc - alacak), 0) FROM documents d"
               " WHERE d.carino = c2.carino) AS bakiye FROM customers c2) b ON b.carino = cu.carino WHERE ") +
           where + QStringLiteral(" ORDER BY cu.cariadi");
}

// 38 columns in the SELECT's order; the SQL and this list must change together.
QList<dataset::FieldDef> customerRowColumns()
{
    QList<dataset::FieldDef> columns{
        column("CARINO", FieldType::Integer),      column("CARIKOD", FieldType::String, 25),
        column("CARIADI", FieldType::String, 100), column("SATICISI", FieldType::String, 50),
        column("TLBAKIYE", FieldType::Float),      column("DURUM", FieldType::String, 10),
        column("OZELKOD", FieldType::String, 25)};
    for (const char *name :
         {"KOD1", "KOD2", "KOD3", "KOD4", "KOD5", "TEL1", "TEL2", "GSM", "FAX1", "FAX2", "EMAIL", "ILCE", "IL"})
        columns << column(name, FieldType::String, 50);
    columns << column("SEPET", FieldType::Integer) << column("YETKILI", FieldType::String, 50)
            << column("INDIRIM", FieldType::Float) << column("VADE", FieldType::Integer)
            << column("VADEKONTROLGUN", FieldType::Integer) << column("VADEKONTROLAY", FieldType::Integer);
    for (const char *name : {"VERGIDAIRESI", "VERGINO", "ADRES1", "ADRES2", "ANAGRUP", "ALTGRUP"})
        columns << column(name, FieldType::String, 100);
    for (const char *name : {"ALINDI", "ONAYLANDI", "GORULDU", "PARCALIHAZIRLANDI", "HAZIRLANDI", "SEVKEDILDI"})
        columns << column(name, FieldType::Integer);
    return columns;
}

// The scope condition comes before `extra` in the SQL text, so the scope values are bound first
// and the extra values after them, in placeholder order.
dataset::Table customers(const Caller &caller, const QString &extra, const QVariantList &extraValues)
{
    const CustomerScope scope = customerScope(caller, QStringLiteral("cu"));
    QVariantList values = scope.values;
    values << extraValues;
    return Db::current().table(customerRowsSql(scope.condition + QStringLiteral(" AND ") + extra), values,
                               customerRowColumns());
}

// The condition of status list n: 1 customers with cart lines, 2..7 customers with orders in
// the list's status.
QString listCondition(int n, QVariantList &values)
{
    // List 1 needs no bound value; lists 2 to 7 bind one status text.
    if (n == 1)
        return QStringLiteral("EXISTS (SELECT 1 FROM cart WHERE cart.carino = cu.carino)");
    if (n >= 2 && n <= 7) {
        values << status(n - 2);
        return QStringLiteral("EXISTS (SELECT 1 FROM orders o WHERE o.carino = cu.carino AND o.durum = ?)");
    }
    // Any other list number, 0 and 8 included, is a CallError.
    throw CallError(QStringLiteral("Geçersiz liste: %1").arg(n));
}

// The last moment of a day, as the ISO text the tables store.
QString endOfDay(const QDate &day)
{
    // The stored ISO text sorts as text, so comparing with `<=` against this value includes every
    // stored time on that day.
    return day.toString(Qt::ISODate) + QStringLiteral("T23:59:59.999");
}

// One order line as balanceLine reads it: ordered quantity, delivered quantity, unit price, net
// unit price and VAT rate.
struct BalanceLine
{
    double ordered, delivered, unitPrice, netUnit, vat;
};

// The order line a balance change names, checked against the caller: a representative of type
// 1 changes the lines of his own customers, type 2 of all, a customer only his own.
BalanceLine balanceLine(const Caller &caller, int sepetsirano, int siparissirano)
{
    // A sepetsirano of 0 matches the line by stokhar_no alone; any other value must also equal the
    // line's sepetsirano. The placeholders are bound as stokhar_no, then sepetsirano twice.
    Result q = Db::current().exec(
        QStringLiteral("SELECT l.miktar, l.teslimedilen, l.birimfiyat, l.netbirimfiyat, l.kdv, o.carino"
                       " FROM order_lines l JOIN orders o ON o.idno = l.idno"
                       " WHERE l.stokhar_no = ? AND (? = 0 OR l.sepetsirano = ?)"),
        {siparissirano, sepetsirano, sepetsirano});
    if (!q.next())
        throw CallError(QStringLiteral("Sipariş satırı bulunamadı: %1").arg(siparissirano));
    // Checked after the line is found, against the order's customer, so a line outside the
    // caller's customers is refused before any change.
    requireInScope(caller, q.value(5).toInt());
    return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(),
            q.value(4).toDouble()};
}

// Rewrites the line's quantity, prices and amounts, and sets iptal back to 0. For 3 units at 10
// with a net of 8.5 and VAT 20, it stores tutar 30, nettutar 25.5, indirimtutar 4.5 and
// vergitutari 5.1. The line is matched by stokhar_no only.
void storeLine(int siparissirano, double quantity, double unitPrice, double netUnit, double vat, double discount)
{
    const double gross = round2(quantity * unitPrice);
    const double net = round2(quantity * netUnit);
    Db::current().exec(QStringLiteral("UPDATE order_lines SET miktar = ?, iptal = 0, birimfiyat = ?, netbirimfiyat = ?,"
                                      " ind1 = ?, tutar = ?, nettutar = ?, indirimtutar = ?, vergitutari = ?"
                                      " WHERE stokhar_no = ?"),
                       {quantity, unitPrice, netUnit, discount, gross, net, round2(gross - net),
                        round2(net * vat / 100.0), siparissirano});
}

// Builds one of three PDF reports and returns its bytes. The date range text shows one date when
// from equals to, otherwise both joined by " - ".
QByteArray customerReport(const Caller &caller, int report, int carino, const QString &rep, QDate from, QDate to)
{
    Db &db = Db::current();
    const QString range = from.toString(QStringLiteral("dd.MM.yyyy")) +
                          (from == to ? QString() : QStringLiteral(" - ") + to.toString(QStringLiteral("dd.MM.yyyy")));
    if (report == 6 && carino == 0) {
        // Receivables of all customers (of one representative unless the name is "."), among
        // those the caller may see.
        const CustomerScope scope = customerScope(caller, QStringLiteral("cu"));
        // Bound in placeholder order: the end of the period, the representative name twice for the
        // '.' test, then the scope values used in scope.condition.
        QVariantList values{endOfDay(to), rep, rep};
        values << scope.values;
        // HAVING keeps only customers owing more than 0.005 up to the period's end, and the result
        // is sorted by that balance, largest first.
        Result q = db.exec(
            QStringLiteral(
                "SELECT cu.carikod, cu.cariadi, COALESCE(r.adi, ''), COALESCE(SUM(d.borc - d.alacak), 0),"
                " cu.vade FROM customers cu LEFT JOIN representatives r ON r.saticino = cu.saticino"
                " LEFT JOIN documents d ON d.carino = cu.carino AND d.tarih <= ? WHERE (? = '.' OR r.adi = ?)"
                " AND ") +
                scope.condition +
                QStringLiteral(" GROUP BY cu.carino, r.saticino HAVING SUM(d.borc - d.alacak) > 0.005 ORDER BY 4 DESC"),
            values);
        QList<QStringList> rows;
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                turkishAmount(q.value(3).toDouble()), q.value(4).toString()};
        return assets::tablePdf(QStringLiteral("Cari Toplu Alacak Vadeleri"),
                                {QStringLiteral("Tarih: ") + range,
                                 QStringLiteral("Temsilci: ") + (rep == u"." ? QStringLiteral("Tümü") : rep)},
                                {QStringLiteral("Cari Kod"), QStringLiteral("Müşteri"), QStringLiteral("Temsilci"),
                                 QStringLiteral("Bakiye"), QStringLiteral("Vade (Gün)")},
                                rows, {3, 4});
    }
    // Every other case first requires the caller to see this customer, even when the report number
    // is invalid.
    requireInScope(caller, carino);
    const QString customer =
        db.scalar(QStringLiteral("SELECT carikod || ' - ' || cariadi FROM customers WHERE carino = ?"), {carino})
            .toString();
    if (report == 7) {
        // Grouped by the first seven characters of the stored date, year and month. Sales add borc
        // only for document types whose name contains "Fatura", collections add every alacak, and
        // the count covers all documents of the month.
        Result q = db.exec(
            QStringLiteral("SELECT substr(tarih, 1, 7), SUM(CASE WHEN turadi LIKE '%Fatura%' THEN borc ELSE 0 END),"
                           " SUM(alacak), COUNT(*) FROM documents WHERE carino = ? AND tarih >= ? AND tarih <= ?"
                           " GROUP BY 1 ORDER BY 1"),
            {carino, from.toString(Qt::ISODate), endOfDay(to)});
        QList<QStringList> rows;
        while (q.next())
            rows << QStringList{q.value(0).toString(), turkishAmount(q.value(1).toDouble()),
                                turkishAmount(q.value(2).toDouble()), q.value(3).toString()};
        return assets::tablePdf(
            QStringLiteral("Cari Alış Satış Tablosu"),
            {QStringLiteral("Müşteri: ") + customer, QStringLiteral("Temsilci: ") + rep,
             QStringLiteral("Dönem: ") + range},
            {QStringLiteral("Ay"), QStringLiteral("Satış"), QStringLiteral("Tahsilat"), QStringLiteral("Belge Sayısı")},
            rows, {1, 2, 3});
    }
    // Report numbers other than 6 and 7 are refused here, after the scope check.
    if (report != 6)
        throw CallError(QStringLiteral("Geçersiz rapor: %1").arg(report));
    // Takes every document up to the period's end, regardless of `from`, so the running balance
    // starts at the customer's first document.
    Result q = db.exec(QStringLiteral("SELECT tarih, turadi, evrak, borc, alacak FROM documents WHERE carino = ?"
                                      " AND tarih <= ? ORDER BY tarih, idno"),
                       {carino, endOfDay(to)});
    QList<QStringList> rows;
    double balance = 0;
    while (q.next()) {
        // Borc adds and alacak subtracts: borc 100 and then alacak 40 give running balances of 100
        // and 60. The final value goes into the heading.
        balance += q.value(3).toDouble() - q.value(4).toDouble();
        rows << QStringList{
            QDate::fromString(q.value(0).toString().left(10), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy")),
            q.value(1).toString(),
            q.value(2).toString(),
            turkishAmount(q.value(3).toDouble()),
            turkishAmount(q.value(4).toDouble()),
            turkishAmount(balance)};
    }
    return assets::tablePdf(QStringLiteral("Cari Özeti"),
                            {QStringLiteral("Müşteri: ") + customer, QStringLiteral("Temsilci: ") + rep,
                             QStringLiteral("Tarih: ") + range,
                             QStringLiteral("Bakiye: ") + turkishAmount(balance) + QStringLiteral(" TL")},
                            {QStringLiteral("Tarih"), QStringLiteral("Tür"), QStringLiteral("Evrak No"),
                             QStringLiteral("Borç"), QStringLiteral("Alacak"), QStringLiteral("Bakiye")},
                            rows, {3, 4, 5});
}

// The customers a period report covers, with the period's first and last moment appended to
// the bound values (the client sends whole days, in either order).
CustomerScope periodScope(const MethodCall &call)
{
    // Throws without a valid session record in value 0.
    requireSession(call, 0);
    CustomerScope scope = customerScope(call.caller(), QStringLiteral("cu"));
    const QDate a = call.date(1), b = call.date(2);
    // Appended after the scope values because the reports place `o.tarih >= ? AND o.tarih <= ?`
    // after scope.condition. Swapped dates are put in order.
    scope.values << qMin(a, b).toString(Qt::ISODate) << endOfDay(qMax(a, b));
    return scope;
}

} // namespace

void addSalesMethods(Catalogue &c)
{
    // The folded, trimmed text is matched anywhere in the customer's stored search text, with
    // wildcard characters escaped by likeContaining.
    c.add(QStringLiteral("CariAra"), 2, [](const MethodCall &call, ResultWriter &out) {
        requireSession(call, 0);
        out.table(customers(call.caller(), QStringLiteral("cu.arama LIKE ? ESCAPE '\\'"),
                            {likeContaining(foldTurkish(call.text(1)).trimmed())}));
    });
    c.add(QStringLiteral("CariSepetVer"), 2, [](const MethodCall &call, ResultWriter &out) {
        requireSession(call, 0);
        QVariantList values;
        // Value 1 picks the list; an invalid number throws before any query runs.
        const QString condition = listCondition(call.integer(1), values);
        out.table(customers(call.caller(), condition, values));
    });
    c.add(QStringLiteral("SepetSayisi"), 1, [](const MethodCall &call, ResultWriter &out) {
        requireSession(call, 0);
        // Counts customers in scope that have at least one cart line, not the cart lines
        // themselves.
        const CustomerScope scope = customerScope(call.caller(), QStringLiteral("cu"));
        out.integer(Db::current()
                        .scalar(QStringLiteral("SELECT count(*) FROM customers cu WHERE ") + scope.condition +
                                    QStringLiteral(" AND EXISTS (SELECT 1 FROM cart WHERE cart.carino = cu.carino)"),
                                scope.values)
                        .toInt());
    });
    c.add(QStringLiteral("TusSonuclariVer"), 1, [](const MethodCall &call, ResultWriter &out) {
        requireSession(call, 0);
        const CustomerScope scope = customerScope(call.caller(), QStringLiteral("cu"));
        // Six separate counts, one per status. Each copies the scope values and appends that
        // status for the final placeholder.
        int counts[6] = {};
        for (int i = 0; i < 6; ++i) {
            QVariantList values = scope.values;
            values << status(i);
            counts[i] = Db::current()
                            .scalar(QStringLiteral("SELECT count(*) FROM orders o JOIN customers cu ON cu.carino ="
                                                   " o.carino WHERE ") +
                                        scope.condition + QStringLiteral(" AND o.durum = ?"),
                                    values)
                            .toInt();
        }
        TTusSonuclari t;
        t.SetAlindi(counts[0]);
        t.SetOnaylandi(counts[1]);
        t.SetGoruldu(counts[2]);
        t.SetParcaliHazirlandi(counts[3]);
        t.SetHazirlandi(counts[4]);
        t.SetSevkEdildi(counts[5]);
        out.rawJson(t.toJson());
    });
    c.add(QStringLiteral("RaporGetir"), 7, [](const MethodCall &call, ResultWriter &out) {
        const QDate from = call.date(5);
        const QDate to = call.date(6);
        // Values 0, 3 and 4 are the report number, the customer and the representative name; the
        // two dates may come in either order. The scope checks are done inside customerReport.
        out.streamWithSize(customerReport(call.caller(), call.integer(0), call.integer(3), call.text(4), qMin(from, to),
                                          qMax(from, to)));
    });
    c.add(QStringLiteral("BakiyelerVer2"), 1, [](const MethodCall &call, ResultWriter &out) {
        // Only lines with something left to deliver: 10 ordered, 4 delivered and 6 cancelled leave
        // 0, so that line is not listed.
        requireInScope(call.caller(), call.integer(0));
        out.table(Db::current().table(
            orderLinesSql(QStringLiteral("o.carino = ? AND l.miktar - l.teslimedilen - l.iptal > 0")),
            {call.integer(0)}, orderLineColumns()));
    });
    c.add(QStringLiteral("BakiyeDuzenle"), 7, [](const MethodCall &call, ResultWriter &out) {
        // Deletes what remains: the undelivered rest of the line is cancelled.
        requireSession(call, 0);
        const int sepetsirano = call.integer(2);
        const int siparissirano = call.integer(3);
        Db &db = Db::current();
        // The line is read and changed inside one transaction, so the update uses the quantities
        // that were just checked.
        db.transaction([&] {
            const BalanceLine line = balanceLine(call.caller(), sepetsirano, siparissirano);
            // Cancels the whole undelivered rest: 10 ordered with 4 delivered sets iptal to 6,
            // leaving nothing open.
            db.exec(QStringLiteral("UPDATE order_lines SET iptal = ? WHERE stokhar_no = ?"),
                    {line.ordered - line.delivered, siparissirano});
        });
        out.integer(1);
    });
    c.add(QStringLiteral("BakiyeDegistir"), 7, [](const MethodCall &call, ResultWriter &out) {
        // The new balance is what remains to be delivered: the line then orders what was
        // delivered plus that, so the quantity never drops below the delivered one.
        requireSession(call, 0);
        const int sepetsirano = call.integer(2);
        const int siparissirano = call.integer(3);
        const double remaining = call.number(5);
        // Must be a whole number from 1 to 100000; NaN fails the first test, and 2.5 fails the
        // floor test.
        if (!(remaining > 0) || remaining > 100000 || remaining != std::floor(remaining))
            throw CallError(
                QStringLiteral("Geçersiz bakiye: %1. Yeni bakiye 1 ile 100000 arasında bir tam sayı olmalı.")
                    .arg(remaining));
        Db &db = Db::current();
        db.transaction([&] {
            const BalanceLine line = balanceLine(call.caller(), sepetsirano, siparissirano);
            // The discount is taken again from the stored prices: a unit price of 10 with a net of
            // 8.5 gives 15.
            const double discount = line.unitPrice > 0 ? round2((1 - line.netUnit / line.unitPrice) * 100) : 0;
            // Delivered 4 plus 3 remaining stores a quantity of 7. storeLine resets iptal to 0, so
            // exactly 3 stay open.
            storeLine(siparissirano, line.delivered + remaining, line.unitPrice, line.netUnit, line.vat, discount);
        });
        out.integer(1);
    });
    c.add(QStringLiteral("BakiyeFiyatDegistir"), 9, [](const MethodCall &call, ResultWriter &out) {
        requireSession(call, 0);
        // Only a user whose login is of type 2 on this server may change prices, whatever
        // type the client's record carries.
        if (call.caller().type != 2)
            throw CallError(QStringLiteral("Fiyat değiştirme yetkiniz yok. Fiyatları yalnızca yetkili satış"
                                           " temsilcileri değiştirebilir."));
        const int sepetsirano = call.integer(2);
        const int siparissirano = call.integer(3);
        // Checked again below so that NaN, a negative price, or a discount outside 0 to 100 is
        // refused with one message.
        const double price = call.number(7, 0, 1e9);
        const double discount = call.number(8, 0, 100);
        if (!std::isfinite(price) || price < 0 || !(discount >= 0) || !(discount <= 100))
            throw CallError(QStringLiteral("Geçersiz fiyat ya da indirim: fiyat 0 ya da üstü, indirim 0 ile 100"
                                           " arasında olmalı."));
        Db &db = Db::current();
        db.transaction([&] {
            const BalanceLine line = balanceLine(call.caller(), sepetsirano, siparissirano);
            // Keeps the ordered quantity and sets the net unit from the new price: 20 with a 15
            // percent discount gives 17.
            storeLine(siparissirano, line.ordered, price, round2(price * (1 - discount / 100.0)), line.vat, discount);
        });
        out.integer(1);
    });
    c.add(QStringLiteral("RaporAlinanSiparisler"), 3, [](const MethodCall &call, ResultWriter &out) {
        const CustomerScope scope = periodScope(call);
        const QVariantList &values = scope.values;
        // One row per order with its lines summed; the LEFT JOIN on lines gives 0 sums for an
        // order without lines. KUR and KURTL are fixed at 'TL' and 1.0, and VEREN falls back to
        // the customer name when no machine matches.
        out.table(Db::current().table(
            QStringLiteral("SELECT COALESCE(r.adi, ''), o.idno, o.carino, o.tarih, 'TL', 1.0, o.verenid,"
                           " COALESCE(k.adi, ''), COALESCE(d.adi, ''), COALESCE(m.adi, cu.cariadi), cu.carikod,"
                           " cu.cariadi, o.durum, COALESCE(f.adi, ''), COALESCE(SUM(l.vergitutari), 0),"
                           " COALESCE(SUM(l.nettutar), 0), COALESCE(SUM(l.tutar), 0) FROM orders o"
                           " JOIN customers cu ON cu.carino = o.carino LEFT JOIN representatives r ON r.saticino ="
                           " cu.saticino LEFT JOIN order_lines l ON l.idno = o.idno LEFT JOIN cargo_kinds k ON k.id ="
                           " o.kargoid LEFT JOIN delivery_kinds d ON d.id = o.teslimid LEFT JOIN cargo_companies f ON"
                           " f.sirano = o.kargofirma LEFT JOIN machines m ON m.sirano = o.verenid WHERE ") +
                scope.condition +
                QStringLiteral(" AND o.tarih >= ? AND o.tarih <= ? GROUP BY o.idno, cu.carino, r.saticino, k.id, d.id, "
                               "f.sirano, m.sirano"
                               " ORDER BY 1, o.tarih"),
            values,
            {column("SATICIADI", FieldType::String, 50), column("IDNO", FieldType::Float),
             column("CARINO", FieldType::Integer), column("TARIH", FieldType::Date),
             column("KUR", FieldType::String, 5), column("KURTL", FieldType::Float),
             column("VERENIDNO", FieldType::Integer), column("KARGO", FieldType::String, 50),
             column("TESLIM", FieldType::String, 50), column("VEREN", FieldType::String, 50),
             column("CARIKOD", FieldType::String, 25), column("CARIADI", FieldType::String, 100),
             column("DURUM", FieldType::String, 100), column("KARGOADI", FieldType::String, 50),
             column("VERGI", FieldType::Float), column("NETTUTAR", FieldType::Float),
             column("TUTAR", FieldType::Float)}));
    });
    c.add(QStringLiteral("RaporEnCokSatilanStoklar"), 3, [](const MethodCall &call, ResultWriter &out) {
        const CustomerScope scope = periodScope(call);
        const QVariantList &values = scope.values;
        // Up to 1000 stock items in the period, most quantity first, with ties ordered by barcode.
        out.table(Db::current().table(
            QStringLiteral("SELECT s.barkod, s.pkod, s.adi, s.anagrup, SUM(l.miktar), SUM(l.nettutar),"
                           " SUM(l.vergitutari), SUM(l.tutar) FROM order_lines l JOIN orders o ON o.idno = l.idno"
                           " JOIN customers cu ON cu.carino = o.carino JOIN stock s ON s.stokno = l.stokno WHERE ") +
                scope.condition +
                QStringLiteral(" AND o.tarih >= ? AND o.tarih <= ? GROUP BY s.stokno ORDER BY 5 DESC, 1 LIMIT 1000"),
            values,
            {column("BARKOD", FieldType::String, 50), column("KOD", FieldType::String, 50),
             column("ADI", FieldType::String, 100), column("DEPARTMAN", FieldType::String, 50),
             column("MIKTAR", FieldType::Float), column("NETTUTAR", FieldType::Float),
             column("TLVERGI", FieldType::Float), column("TUTAR", FieldType::Float)}));
    });
}

} // namespace dealer
