// Cart and order: lines priced by the server, selection marks, the order from the marked lines.

#include "linecolumns.h"
#include "methodsupport.h"
#include "pricing.h"
#include "text.h"

#include <QDateTime>
#include <algorithm>

using dataset::FieldType;

namespace dealer {
namespace {

// Caps one cart line. priceLine also applies it to a merged total, so adding 60000 to a line of
// 50000 is refused.
constexpr double MaxQuantity = 100000;

// Price of one cart line: the unit price with discounts, the line amounts, the item's VAT rate and
// its campaign flag, which is stored as k.
struct PricedLine
{
    UnitPrice unit;
    LineAmounts amounts;
    double vat = 0;
    int campaign = 0;
};

// Prices `quantity` of a stock item for a customer from the server's own list price, the
// customer's discounts and the item's VAT.
PricedLine priceLine(int carino, int stokno, double quantity)
{
    // Written as !(quantity > 0), so 0, negative values and NaN all fail.
    if (!(quantity > 0) || quantity > MaxQuantity)
        throw CallError(QStringLiteral("Geçersiz miktar: %1").arg(quantity));
    Result s = Db::current().exec(
        QStringLiteral("SELECT listefiyat, kampfiyat, kampanya, kdv FROM stock WHERE stokno = ?"), {stokno});
    if (!s.next())
        throw CallError(QStringLiteral("Stok bulunamadı: %1").arg(stokno));
    PricedLine p;
    p.vat = s.value(3).toDouble();
    p.campaign = s.value(2).toInt();
    // The price comes only from the stock row and the customer's discounts; campaign value 1 is
    // passed as true alongside both list and campaign prices.
    p.unit = unitPrice(s.value(0).toDouble(), s.value(1).toDouble(), p.campaign == 1, p.vat, customerDiscounts(carino));
    p.amounts = lineAmounts(quantity, p.unit, p.vat);
    return p;
}

// Thirteen values in the column order shared by the cart INSERT and both UPDATEs: quantity, list
// price, four discounts, net unit price, VAT rate, gross, discount, VAT, net and discount text.
// Callers append the rest.
QVariantList amountValues(const PricedLine &p, double quantity)
{
    return {quantity,
            p.unit.price,
            p.unit.discounts[0],
            p.unit.discounts[1],
            p.unit.discounts[2],
            p.unit.discounts[3],
            p.unit.net,
            p.vat,
            p.amounts.gross,
            p.amounts.discount,
            p.amounts.vat,
            p.amounts.net,
            p.unit.discountText};
}

} // namespace

// Registers the cart and order methods; no price, discount or amount is taken from the client.
void addCartMethods(Catalogue &c)
{
    // Of the 14 inputs, only the session, customer, stock, quantity and input 9 are read.
    c.add(QStringLiteral("SepetEkle2"), 14, [](const MethodCall &call, ResultWriter &out) {
        requireSession(call, 0);
        const int carino = call.integer(1);
        requireInScope(call.caller(), carino);
        const int stokno = call.integer(2);
        const double quantity = call.number(5);
        call.integer(9); // who gives the line is the caller's login, not what the client says
        const int verenid = call.caller().sirano;
        Db &db = Db::current();
        // The lookup of an existing line and the write both run inside one transaction call.
        db.transaction([&] {
            // Pricing runs first, so a bad quantity or an unknown stock fails even when the line
            // already exists.
            const PricedLine p = priceLine(carino, stokno, quantity);
            // The same item twice becomes one line with the quantities added.
            const QVariant existing =
                db.scalar(QStringLiteral("SELECT sirano FROM cart WHERE carino = ? AND stokno = ?"), {carino, stokno});
            if (existing.isValid()) {
                const double total =
                    quantity +
                    db.scalar(QStringLiteral("SELECT miktar FROM cart WHERE sirano = ?"), {existing}).toDouble();
                // The total is priced afresh: 3 in the cart plus 2 added prices 5 at the current
                // list price and discounts, replacing the old amounts.
                const PricedLine merged = priceLine(carino, stokno, total);
                QVariantList values = amountValues(merged, total);
                values << existing;
                db.exec(QStringLiteral("UPDATE cart SET miktar = ?, birimfiyat = ?, ind1 = ?, ind2 = ?, ind3 = ?,"
                                       " ind4 = ?, netbirimfiyat = ?, kdv = ?, tutar = ?, indirimtutar = ?,"
                                       " vergitutari = ?, nettutar = ?, indirimyazi = ? WHERE sirano = ?"),
                        values);
                return;
            }
            QVariantList values{carino, stokno};
            // The values are carino, stokno, the 13 amounts, the giver, k and the time; a new line
            // starts marked (sec = 1).
            values << amountValues(p, quantity) << verenid << p.campaign << nowText();
            db.exec(
                QStringLiteral("INSERT INTO cart (carino, stokno, miktar, birimfiyat, ind1, ind2, ind3, ind4,"
                               " netbirimfiyat, kdv, tutar, indirimtutar, vergitutari, nettutar, indirimyazi, verenid,"
                               " k, tarih, sec) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                values);
        });
        out.integer(1);
    });
    // Changes one line's quantity. Input 10 is the line number, and the carino condition keeps
    // another customer's line from being found.
    c.add(QStringLiteral("SepetGuncelle2"), 14, [](const MethodCall &call, ResultWriter &out) {
        requireSession(call, 0);
        const int carino = call.integer(1);
        requireInScope(call.caller(), carino);
        const double quantity = call.number(5);
        const int sirano = call.integer(10);
        Db &db = Db::current();
        db.transaction([&] {
            // The line is found by its number; the client sends no stock number here.
            const QVariant stokno =
                db.scalar(QStringLiteral("SELECT stokno FROM cart WHERE sirano = ? AND carino = ?"), {sirano, carino});
            if (!stokno.isValid())
                throw CallError(QStringLiteral("Sepet satırı bulunamadı: %1").arg(sirano));
            const PricedLine p = priceLine(carino, stokno.toInt(), quantity);
            QVariantList values = amountValues(p, quantity);
            values << sirano;
            db.exec(QStringLiteral("UPDATE cart SET miktar = ?, birimfiyat = ?, ind1 = ?, ind2 = ?, ind3 = ?, ind4 = ?,"
                                   " netbirimfiyat = ?, kdv = ?, tutar = ?, indirimtutar = ?, vergitutari = ?,"
                                   " nettutar = ?, indirimyazi = ? WHERE sirano = ?"),
                    values);
        });
        out.integer(1);
    });
    // The whole cart of one customer in line order. SAAT takes characters 12 to 19 of the stored
    // time text, which is its time of day when the text is ISO-like.
    c.add(QStringLiteral("SepetVer2"), 1, [](const MethodCall &call, ResultWriter &out) {
        const int carino = call.integer(0);
        requireInScope(call.caller(), carino);
        QList<dataset::FieldDef> columns{
            column("SEC", FieldType::Integer),       column("VERILISTARIHI", FieldType::DateTime),
            column("SIRANO", FieldType::Integer),    column("SIPARISNO", FieldType::Integer),
            column("CARINO", FieldType::Integer),    column("TARIH", FieldType::Date),
            column("AKTAR", FieldType::Integer),     column("INDIRIMYAZI", FieldType::String, 30),
            column("VERENIDNO", FieldType::Integer), column("VEREN", FieldType::String, 50),
            column("SAAT", FieldType::String, 8)};
        // A line not yet ordered has no delivery, cargo or order number: those columns come as 0.
        columns << lineColumns() << column("KALAN", FieldType::Float) << column("TESLIMID", FieldType::Integer)
                << column("KARGOID", FieldType::Integer) << column("ACIKLAMA", FieldType::String, 200)
                << column("IDNO", FieldType::Integer) << column("VERENSIRANO", FieldType::Integer);
        out.table(Db::current().table(
            QStringLiteral("SELECT l.sec, l.tarih, l.sirano, 0, l.carino, l.tarih, 0, l.indirimyazi, l.verenid,"
                           " COALESCE(m.adi, ''), substr(l.tarih, 12, 8), ") +
                lineColumnsSql(QStringLiteral("l")) +
                QStringLiteral(", s.kalan, 0, 0, '', 0, l.verenid FROM cart l JOIN stock s ON s.stokno = l.stokno"
                               " JOIN customers cu ON cu.carino ="
                               " l.carino LEFT JOIN machines m ON m.sirano = l.verenid WHERE l.carino = ?"
                               " ORDER BY l.sirano"),
            {carino}, columns));
    });
    // The customer comes from the session record, not from an input. The reason in input 2 is
    // logged even when no line matched the delete.
    c.add(QStringLiteral("SepetSatirSil"), 3, [](const MethodCall &call, ResultWriter &out) {
        const int carino = requireSession(call, 0).CARINO();
        requireInScope(call.caller(), carino);
        Db &db = Db::current();
        db.transaction([&] {
            db.exec(QStringLiteral("DELETE FROM cart WHERE sirano = ? AND carino = ?"), {call.integer(1), carino});
            db.exec(QStringLiteral("INSERT INTO cart_log (carino, sirano, aciklama, tarih) VALUES (?, ?, ?, ?)"),
                    {carino, call.integer(1), call.text(2), nowText()});
        });
        out.integer(1);
    });
    // Removes every line of the session's customer, marked or not, with no log entry.
    c.add(QStringLiteral("SepetHepsiniSil"), 1, [](const MethodCall &call, ResultWriter &out) {
        const int carino = requireSession(call, 0).CARINO();
        requireInScope(call.caller(), carino);
        Db::current().exec(QStringLiteral("DELETE FROM cart WHERE carino = ?"), {carino});
        out.integer(1);
    });
    // Any mark other than 1 clears it. For an unknown line the scope check is skipped and the
    // UPDATE matches nothing. No result is written.
    c.add(QStringLiteral("SepetSecimGuncelle"), 2, [](const MethodCall &call, ResultWriter &) {
        const int sirano = call.integer(0);
        const int mark = call.integer(1) == 1 ? 1 : 0;
        Db &db = Db::current();
        const QVariant carino = db.scalar(QStringLiteral("SELECT carino FROM cart WHERE sirano = ?"), {sirano});
        if (carino.isValid())
            requireInScope(call.caller(), carino.toInt());
        db.exec(QStringLiteral("UPDATE cart SET sec = ? WHERE sirano = ?"), {mark, sirano});
    });
    c.add(QStringLiteral("CariVadeGunGecmismiBul"), 1, [](const MethodCall &call, ResultWriter &out) {
        // Debts whose term has run out, less everything the customer has paid; the days count
        // from the oldest debt's term, fractions of a day as they passed.
        Db &db = Db::current();
        const int carino = call.integer(0);
        requireInScope(call.caller(), carino);
        const QDateTime now = QDateTime::currentDateTime();
        double overdueDebt = 0, paid = 0, mostDaysOver = 0;
        bool anyDebt = false;
        db.eachRow(QStringLiteral("SELECT tarih, vade, borc, alacak FROM documents WHERE carino = ?"), {carino},
                   [&](const Row &row) {
                       // A time text that is not an ISO date-time falls back to its first ten
                       // characters as a date at midnight.
                       const std::string_view day = row.text(0);
                       const QString text = QString::fromUtf8(day.data(), qsizetype(day.size()));
                       QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
                       if (!at.isValid())
                           at = QDate::fromString(text.left(10), Qt::ISODate).startOfDay();
                       // A debt dated 40 days ago with a term of 30 days is 10 days over; a
                       // fraction of a day stays.
                       const double over = double(at.msecsTo(now)) / 86400000.0 - row.int32(1);
                       const double debt = row.real(2);
                       // A debt counts as overdue only once its term has passed; credits count as
                       // paid whatever their date.
                       if (over > 0)
                           overdueDebt += debt;
                       if (debt > 0) {
                           // The first row with a positive debt sets the value and later ones keep
                           // the largest, so a debt not yet due can also set it.
                           mostDaysOver = anyDebt ? std::max(mostDaysOver, over) : over;
                           anyDebt = true;
                       }
                       paid += row.real(3);
                   });
        const double overdue = overdueDebt - paid;
        // Anything under 0.01, credit balances included, gives an empty text.
        if (overdue < 0.01) {
            out.text(QString());
            return;
        }
        // Truncates toward zero, so 10.8 days shows as 10.
        const int days = int(mostDaysOver);
        out.text(QStringLiteral("Vadesi geçmiş bakiyeniz bulunmaktadır: %1 TL (%2 gün)")
                     .arg(turkishAmount(overdue))
                     .arg(days));
    });
    // Cargo companies of the kind given by input 0; it has no scope check.
    c.add(QStringLiteral("KargolarVer"), 1, [](const MethodCall &call, ResultWriter &out) {
        out.table(Db::current().table(
            QStringLiteral("SELECT adi, sirano, uyari FROM cargo_companies WHERE kind = ? ORDER BY sirano"),
            {call.integer(0)},
            {column("ADI", FieldType::String, 50), column("SIRANO", FieldType::Integer),
             column("UYARI", FieldType::String, 250)}));
    });
    c.add(QStringLiteral("KargoVer"), 0, [](const MethodCall &, ResultWriter &out) {
        out.table(Db::current().table(QStringLiteral("SELECT id, adi FROM cargo_kinds ORDER BY id"), {},
                                      {column("ID", FieldType::Integer), column("ADI", FieldType::String, 50)}));
    });
    c.add(QStringLiteral("TeslimVer"), 0, [](const MethodCall &, ResultWriter &out) {
        out.table(Db::current().table(QStringLiteral("SELECT id, adi FROM delivery_kinds ORDER BY id"), {},
                                      {column("ID", FieldType::Integer), column("ADI", FieldType::String, 50)}));
    });
    // Turns the customer's marked cart lines into one order.
    c.add(QStringLiteral("SiparisKaydet"), 7, [](const MethodCall &call, ResultWriter &out) {
        requireSession(call, 0);
        const int carino = call.integer(1);
        requireInScope(call.caller(), carino);
        const int delivery = call.integer(2);
        const int cargoKind = call.integer(3);
        const QString note = call.text(4);
        call.integer(5); // who gives the order is the caller's login
        const int verenid = call.caller().sirano;
        const int company = call.integer(6);
        Db &db = Db::current();
        bool recorded = false;
        db.transaction([&] {
            requireCustomer(carino);
            const int marked =
                db.scalar(QStringLiteral("SELECT count(*) FROM cart WHERE carino = ? AND sec = 1"), {carino}).toInt();
            // With nothing marked, no order is written and the call answers false.
            if (marked == 0)
                return;
            // An id of 0 or below is stored as a typed NULL rather than as a reference.
            const auto orNull = [](int id) { return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int)); };
            // RETURNING gives the new order's idno for its lines.
            const QVariant idno = db.scalar(
                QStringLiteral("INSERT INTO orders (carino, tarih, teslimid, kargoid, kargofirma, aciklama, verenid,"
                               " durum) VALUES (?, ?, ?, ?, ?, ?, ?, 'Alındı') RETURNING idno"),
                {carino, nowText(), orNull(delivery), orNull(cargoKind), orNull(company), note, verenid});
            // ilkfiyat copies birimfiyat and sepetsirano keeps the cart line number; lines are
            // copied in cart order.
            db.exec(QStringLiteral(
                        "INSERT INTO order_lines (idno, sepetsirano, stokno, miktar, birimfiyat, ilkfiyat,"
                        " ind1, ind2, ind3, ind4, netbirimfiyat, kdv, tutar, indirimtutar, vergitutari,"
                        " nettutar, indirimyazi, tarih) SELECT ?, sirano, stokno, miktar, birimfiyat, birimfiyat, ind1,"
                        " ind2, ind3, ind4, netbirimfiyat, kdv, tutar, indirimtutar, vergitutari, nettutar,"
                        " indirimyazi, tarih FROM cart WHERE carino = ? AND sec = 1 ORDER BY sirano"),
                    {idno, carino});
            // Only the marked lines leave the cart; unmarked ones stay for a later order.
            db.exec(QStringLiteral("DELETE FROM cart WHERE carino = ? AND sec = 1"), {carino});
            recorded = true;
        });
        // True only when the order and its lines were written.
        out.boolean(recorded);
    });
}

} // namespace dealer
