// Account and documents: previous orders and their lines, the statement, invoices, collections,
// virtual POS receipts and the balance text of the payment page.

#include "dealer/assets/advertisement.h"
#include "dealer/assets/banners.h"
#include "dealer/assets/hexpicturetext.h"
#include "dealer/assets/receiptpdf.h"
#include "dealer/assets/stockpicture.h"
#include "dealer/assets/tablepdf.h"
#include "linecolumns.h"
#include "methodsupport.h"
#include "text.h"

using dataset::FieldType;

namespace dealer {
namespace {

// One output column of an invoice line: its field name, its dataset type, and the SQL expression
// over the aliases i, d, s, cu and r that fills it.
struct Expr
{
    const char *name;
    FieldType type;
    const char *sql;
};

// An invoice line in the columns of the invoice window; every line repeats the header values.
const Expr InvoiceColumns[] = {
    {"OEMNO", FieldType::String, "s.oemno"},
    {"STOKADI", FieldType::String, "s.adi"},
    {"FINISHKOD", FieldType::String, "s.finishkod"},
    {"MARKA", FieldType::String, "s.marka"},
    {"MODEL", FieldType::String, "s.model"},
    {"ANAGRUP", FieldType::String, "s.anagrup"},
    {"OZELKOD", FieldType::String, "s.ozelkod"},
    {"BIRIM", FieldType::String, "s.birim"},
    {"BARKOD", FieldType::String, "s.barkod"},
    {"STOKHAR_HAREKETTARIHI", FieldType::Date, "d.tarih"},
    {"STOKHAR_HAREKETTIPI2", FieldType::String, "d.turadi"},
    {"EVRAKNO", FieldType::String, "d.evrak"},
    {"STOKHAR_MIKTAR", FieldType::Float, "i.miktar"},
    {"STOKHAR_TLBIRIMFIYATI", FieldType::Float, "i.birimfiyat"},
    {"STOKHAR_TLVERGI", FieldType::Float,
     "round(i.miktar * i.birimfiyat * (1 - i.ind1 / 100.0) * (1 - i.ind2 / 100.0)"
     " * i.kdv / 100.0, 2)"},
    {"STOKHAR_TLTUTAR", FieldType::Float, "round(i.miktar * i.birimfiyat, 2)"},
    {"STOKHAR_INDIRIM1", FieldType::Float, "i.ind1"},
    {"STOKHAR_INDIRIM2", FieldType::Float, "i.ind2"},
    {"STOKHAR_INDIRIM3", FieldType::Float, "0"},
    {"STOKHAR_INDIRIM4", FieldType::Float, "0"},
    {"STOKHAR_INDIRIM5", FieldType::Float, "0"},
    {"STOKHAR_INDIRIM6", FieldType::Float, "0"},
    {"STOKHAR_INDIRIM7", FieldType::Float, "0"},
    {"STOKHAR_INDIRIM8", FieldType::Float, "0"},
    {"STOKHAR_DOVIZBIRIMFIYATI", FieldType::Float, "0"},
    {"STOKHAR_DOVIZVERGI", FieldType::Float, "0"},
    {"STOKHAR_DOVIZTUTAR", FieldType::Float, "0"},
    {"IRSALIYEEVRAKNO", FieldType::String, "COALESCE(i.irsaliyeno, '')"},
    {"STOKHAR_IRSTARIHI", FieldType::Date, "d.tarih"},
    {"KDV", FieldType::Float, "i.kdv"},
    {"STOKHAR_PARTI", FieldType::String, "''"},
    {"STOKHAR_BEDEN", FieldType::String, "''"},
    {"STOKHAR_RENK", FieldType::String, "''"},
    {"SATIRACIKLMASI", FieldType::String, "''"},
    {"STOKHAR_TOPLAMINDIRIM", FieldType::Float,
     "round(i.miktar * i.birimfiyat, 2) - round(i.miktar * i.birimfiyat *"
     " (1 - i.ind1 / 100.0) * (1 - i.ind2 / 100.0), 2)"},
    {"STOKHAR_MASRAF1", FieldType::Float, "0"},
    {"STOKHAR_MASRAF2", FieldType::Float, "0"},
    {"STOKHAR_TOPLAMMASRAF", FieldType::Float, "0"},
    {"STOKHAR_DOVIZTOPLAMINDIRIM", FieldType::Float, "0"},
    {"STOKHAR_DOVIZTOPLAMMASRAF", FieldType::Float, "0"},
    {"STOKHAR_SAAT", FieldType::String, "'10:30:00'"},
    {"STOKHAR_NETTLBIRIMFIYATI", FieldType::Float,
     "round(i.birimfiyat * (1 - i.ind1 / 100.0) * (1 - i.ind2 / 100.0),"
     " 2)"},
    {"STOKHAR_NETDOVIZBIRIMFIYATI", FieldType::Float, "0"},
    {"STOKHAR_NETTLTUTAR", FieldType::Float,
     "round(i.miktar * i.birimfiyat * (1 - i.ind1 / 100.0) * (1 - i.ind2 /"
     " 100.0), 2)"},
    {"STOKHAR_NETDOVIZTUTAR", FieldType::Float, "0"},
    {"STOKHAR_KURTL", FieldType::Float, "1"},
    {"STOKHAR_VADE", FieldType::Integer, "d.vade"},
    {"SIPARISTIPI", FieldType::Integer, "0"},
    {"SIPARISEVRAKNO", FieldType::String, "''"},
    {"SIPARISTARIHI", FieldType::Date, "d.tarih"},
    {"IRSALIYETIPINO", FieldType::Integer, "0"},
    {"IRSALIYETIP2", FieldType::String, "''"},
    {"STOKCARIKOD", FieldType::String, "cu.carikod"},
    {"SUBE_NO", FieldType::Integer, "0"},
    {"STOKHAR_CARINO", FieldType::Integer, "d.carino"},
    {"KUR_KURSIMGE", FieldType::String, "'TL'"},
    {"SATICIADI", FieldType::String, "COALESCE(r.adi, '')"},
    {"URETICIKODU", FieldType::String, "s.ureticikodu"},
    {"DPKOD", FieldType::String, "s.dpkod"},
    {"ENADI", FieldType::String, "s.digeradi"},
    {"PKOD", FieldType::String, "s.pkod"},
    {"BELGENO", FieldType::String, "d.evrak"},
    {"IDNO", FieldType::Integer, "d.idno"},
};

// Lists the lines of invoice document `idno`. A carino of 0 skips the customer test; any other
// value also requires the document to belong to that customer, so a mismatched pair yields no
// rows. The two discounts compound: 1 × 100 at 10% and 5% gives a net of 100·0.9·0.95 = 85.5, and
// at 20% VAT a tax of 17.1.
dataset::Table invoiceLines(int carino, int idno)
{
    QList<dataset::FieldDef> columns;
    QStringList select;
    // Columns and SELECT expressions come from the same entry, so their order and count always
    // match.
    for (const Expr &e : InvoiceColumns) {
        columns << column(e.name, e.type);
        select << QString::fromUtf8(e.sql);
    }
    // The parameters {idno, carino, carino} fill the three placeholders in order. The LEFT JOIN on
    // representatives keeps a line whose document has no representative, with SATICIADI empty.
    return Db::current().table(
        QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM invoice_lines i JOIN documents d ON d.idno = i.idno JOIN stock s ON s.stokno ="
                           " i.stokno JOIN customers cu ON cu.carino = d.carino LEFT JOIN representatives r ON"
                           " r.saticino = d.saticino WHERE i.idno = ? AND (? = 0 OR d.carino = ?) ORDER BY i.id"),
        {idno, carino, carino}, columns);
}

} // namespace

// Registers the account and document methods: a wire name, an input count and a handler that
// checks the caller's scope before it queries and writes a single result.
void addAccountMethods(Catalogue &c)
{
    // Order headers of one customer, newest first. The lines are LEFT JOINed, so an order with no
    // lines still appears, with totals of 0. VEREN is the giving machine's name, or the customer's
    // name when that is missing.
    c.add(QStringLiteral("OncekiSiparisler"), 1, [](const MethodCall &call, ResultWriter &out) {
        // The scope check runs before any query; each integer(0) call reads and checks the same
        // input again.
        requireInScope(call.caller(), call.integer(0));
        out.table(Db::current().table(
            QStringLiteral(
                "SELECT o.carino, o.idno, o.tarih, 'TL', 1.0, o.verenid, COALESCE(k.adi, ''), COALESCE(d.adi, ''),"
                " COALESCE(m.adi, cu.cariadi), cu.carikod, cu.cariadi, COALESCE(SUM(l.vergitutari), 0),"
                " COALESCE(SUM(l.nettutar), 0), COALESCE(SUM(l.tutar), 0), o.durum, COALESCE(f.adi, ''),"
                " o.aciklama, o.alannotu FROM orders o JOIN customers cu ON cu.carino = o.carino"
                " LEFT JOIN order_lines l ON l.idno = o.idno LEFT JOIN cargo_kinds k ON k.id = o.kargoid"
                " LEFT JOIN delivery_kinds d ON d.id = o.teslimid LEFT JOIN cargo_companies f ON f.sirano ="
                " o.kargofirma LEFT JOIN machines m ON m.sirano = o.verenid WHERE o.carino = ?"
                " GROUP BY o.idno, cu.carino, k.id, d.id, f.sirano, m.sirano ORDER BY o.tarih DESC, o.idno DESC"),
            {call.integer(0)},
            {column("CARINO", FieldType::Integer), column("IDNO", FieldType::Integer),
             column("TARIH", FieldType::DateTime), column("KUR", FieldType::String, 5),
             column("KURTL", FieldType::Float), column("VERENIDNO", FieldType::Integer),
             column("KARGO", FieldType::String, 50), column("TESLIM", FieldType::String, 50),
             column("VEREN", FieldType::String, 50), column("CARIKOD", FieldType::String, 25),
             column("CARIADI", FieldType::String, 100), column("VERGI", FieldType::Float),
             column("NETTUTAR", FieldType::Float), column("TUTAR", FieldType::Float),
             column("DURUM", FieldType::String, 50), column("KARGOADI", FieldType::String, 50),
             column("VERENINNOTU", FieldType::Memo), column("ALANNOTU", FieldType::Memo)}));
    });
    // Lines of one order. The order number must be in the caller's scope, and a customer of 0
    // finds the order by its number alone.
    c.add(QStringLiteral("SiparisAyrintisi2"), 2, [](const MethodCall &call, ResultWriter &out) {
        customerOrNone(call.caller(), call.integer(0));
        requireOrderInScope(call.caller(), call.integer(1));
        out.table(Db::current().table(orderLinesSql(QStringLiteral("o.idno = ? AND (? = 0 OR o.carino = ?)")),
                                      {call.integer(1), call.integer(0), call.integer(0)}, orderLineColumns()));
    });
    c.add(QStringLiteral("SiparisAytintisiDip"), 2, [](const MethodCall &call, ResultWriter &out) {
        // The order is found by its number alone (the client sends customer 0); a missing order
        // gives an empty footer rather than no record.
        customerOrNone(call.caller(), call.integer(0));
        requireOrderInScope(call.caller(), call.integer(1));
        // Starts with every field empty; the setters below run only when the order exists.
        TSiparisDipAyrinti dip;
        Result q = Db::current().exec(
            QStringLiteral("SELECT o.aciklama, o.durum, COALESCE(m.adi, cu.cariadi), COALESCE(f.adi, ''), o.alannotu,"
                           " COALESCE(d.adi, ''), COALESCE(k.adi, ''), o.saticinotu FROM orders o JOIN customers cu"
                           " ON cu.carino = o.carino LEFT JOIN machines m ON m.sirano = o.verenid"
                           " LEFT JOIN cargo_companies f ON f.sirano = o.kargofirma LEFT JOIN delivery_kinds d"
                           " ON d.id = o.teslimid LEFT JOIN cargo_kinds k ON k.id = o.kargoid WHERE o.idno = ?"),
            {call.integer(1)});
        // Positions follow the SELECT list: the order's aciklama goes to SizinMesaj, alannotu to
        // BizimMesaj, and the giver falls back to the customer's name.
        if (q.next()) {
            dip.SetSizinMesaj(q.value(0).toString());
            dip.SetDurumu(q.value(1).toString());
            dip.SetVeren(q.value(2).toString());
            dip.SetKargo(q.value(3).toString());
            dip.SetBizimMesaj(q.value(4).toString());
            dip.SetTeslimCinsi(q.value(5).toString());
            dip.SetKargoCinsi(q.value(6).toString());
            dip.SetSaticiNotu(q.value(7).toString());
        }
        // The footer goes out as the record's own JSON, not as a table.
        out.rawJson(dip.toJson());
    });
    // Every order line of one customer. A stock number of 0 lists all items; any other value keeps
    // only that item's lines.
    c.add(QStringLiteral("TumSiparislerVer"), 2, [](const MethodCall &call, ResultWriter &out) {
        requireInScope(call.caller(), call.integer(0));
        out.table(Db::current().table(orderLinesSql(QStringLiteral("o.carino = ? AND (? = 0 OR l.stokno = ?)")),
                                      {call.integer(0), call.integer(1), call.integer(1)}, orderLineColumns()));
    });
    c.add(QStringLiteral("CariEkstreVer"), 1, [](const MethodCall &call, ResultWriter &out) {
        // In date order: the client adds the running balance in the order it receives.
        requireInScope(call.caller(), call.integer(0));
        // idno breaks ties between documents of the same date, which keeps the running balance
        // stable. BAKIYE is 0.0 and D a single space in every row.
        out.table(Db::current().table(
            QStringLiteral("SELECT carino, tarih, turadi, evrak, borc, alacak, kur, 0.0, ' ', idno, aciklama"
                           " FROM documents WHERE carino = ? ORDER BY tarih, idno"),
            {call.integer(0)},
            {column("CARINO", FieldType::Integer), column("TARIH", FieldType::Date),
             column("TURADI", FieldType::String, 50), column("EVRAK", FieldType::String, 30),
             column("BORC", FieldType::Float), column("ALACAK", FieldType::Float), column("KUR", FieldType::String, 5),
             column("BAKIYE", FieldType::Float), column("D", FieldType::String, 1), column("IDNO", FieldType::Integer),
             column("ACIKLAMA", FieldType::String, 200)}));
    });
    // The document's scope is checked on input 1; invoiceLines also filters by input 0 unless that
    // is 0.
    c.add(QStringLiteral("FaturaGetir"), 2, [](const MethodCall &call, ResultWriter &out) {
        customerOrNone(call.caller(), call.integer(0));
        requireDocumentInScope(call.caller(), call.integer(1));
        out.table(invoiceLines(call.integer(0), call.integer(1)));
    });
    // Totals of one invoice: gross, total discount, net (MATRAH), VAT and net plus VAT. Each is
    // rounded to 2 places from unrounded line sums. One line of 2 × 50 at 10% off and 20% VAT
    // gives g 100, n 90 and v 18, so the row is 100, 10, 90, 18, 108. KDVDAHIL adds the already
    // rounded net and VAT, so it equals the sum of the two shown figures. A document with no lines
    // gives NULL sums.
    c.add(QStringLiteral("FaturaAltGetir"), 1, [](const MethodCall &call, ResultWriter &out) {
        requireDocumentInScope(call.caller(), call.integer(0));
        out.table(Db::current().table(
            QStringLiteral("SELECT round(SUM(g), 2), round(SUM(g) - SUM(n), 2), round(SUM(n), 2), round(SUM(v), 2),"
                           " round(SUM(n), 2) + round(SUM(v), 2) FROM (SELECT i.miktar * i.birimfiyat AS g,"
                           " i.miktar * i.birimfiyat * (1 - i.ind1 / 100.0) * (1 - i.ind2 / 100.0) AS n,"
                           " i.miktar * i.birimfiyat * (1 - i.ind1 / 100.0) * (1 - i.ind2 / 100.0) * i.kdv / 100.0 AS v"
                           " FROM invoice_lines i WHERE i.idno = ?) AS amounts"),
            {call.integer(0)},
            {column("TOPLAM", FieldType::Float), column("TOPLAMINDIRIM", FieldType::Float),
             column("MATRAH", FieldType::Float), column("KDVTUTAR", FieldType::Float),
             column("KDVDAHIL", FieldType::Float)}));
    });
    // Collection entries of one document in entry order, carrying the document's own date and
    // number. Currency is always TL at rate 1.0 with a foreign amount of 0.0.
    c.add(QStringLiteral("Tahsilat"), 1, [](const MethodCall &call, ResultWriter &out) {
        requireDocumentInScope(call.caller(), call.integer(0));
        out.table(Db::current().table(
            QStringLiteral("SELECT d.tarih, c.turu, c.cins, c.evrakno, c.vade, c.tutar, 'TL', 1.0, c.aciklama, 0.0,"
                           " d.evrak, c.saat FROM collections c JOIN documents d ON d.idno = c.idno WHERE c.idno = ?"
                           " ORDER BY c.id"),
            {call.integer(0)},
            {column("Tarih", FieldType::Date), column("Türü", FieldType::String, 30),
             column("Cins", FieldType::String, 30), column("EvrakNo", FieldType::String, 30),
             column("Vade", FieldType::Date), column("Tutar", FieldType::Float), column("Kur", FieldType::String, 5),
             column("KurTL", FieldType::Float), column("Açıklama", FieldType::String, 200),
             column("Döviz Tutar", FieldType::Float), column("Ref", FieldType::String, 30),
             column("Saat", FieldType::String, 8)}));
    });
    // The virtual POS record number of a document; when the scalar comes back invalid, no payment
    // exists and 0 is written.
    c.add(QStringLiteral("SanalposSiranoVer"), 1, [](const MethodCall &call, ResultWriter &out) {
        requireDocumentInScope(call.caller(), call.integer(0));
        const QVariant sirano =
            Db::current().scalar(QStringLiteral("SELECT sirano FROM pos_payments WHERE idno = ?"), {call.integer(0)});
        out.integer(sirano.isValid() ? sirano.toInt() : 0);
    });
    // Receipt PDF of one POS payment, checked against the payment's own scope. An unknown payment
    // gets an empty sized stream rather than an error. A date text that is not ISO with
    // milliseconds gives an invalid QDateTime to the PDF.
    c.add(QStringLiteral("SAnalPosPdfVer"), 1, [](const MethodCall &call, ResultWriter &out) {
        requirePosPaymentInScope(call.caller(), call.integer(0));
        Result q = Db::current().exec(
            QStringLiteral("SELECT cu.carikod || ' ' || cu.cariadi, p.sirano, p.tarih, p.tutar, p.kart, p.onaykodu"
                           " FROM pos_payments p JOIN documents d ON d.idno = p.idno JOIN customers cu"
                           " ON cu.carino = d.carino WHERE p.sirano = ?"),
            {call.integer(0)});
        if (!q.next()) {
            out.streamWithSize({});
            return;
        }
        out.streamWithSize(assets::receiptPdf(q.value(0).toString(), q.value(1).toString(),
                                              QDateTime::fromString(q.value(2).toString(), Qt::ISODateWithMs),
                                              q.value(3).toDouble(), q.value(4).toString(), q.value(5).toString()));
    });
    // Balance text of the payment page: debit minus credit over all the customer's documents, 0
    // when there are none.
    c.add(QStringLiteral("CariDurumVer"), 1, [](const MethodCall &call, ResultWriter &out) {
        const int carino = call.integer(0);
        requireInScope(call.caller(), carino);
        // Checked after the scope test, so an unknown customer gets an error instead of a balance
        // of 0.
        requireCustomer(carino);
        const double balance = Db::current()
                                   .scalar(QStringLiteral("SELECT COALESCE(SUM(borc - alacak), 0) FROM documents"
                                                          " WHERE carino = ?"),
                                           {carino})
                                   .toDouble();
        out.text(turkishAmount(balance));
    });
}

} // namespace dealer
