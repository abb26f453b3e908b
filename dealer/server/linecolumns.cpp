/*
 * Describes the column layout of stock-line results twice: once as typed field definitions and
 * once as the SQL select list that fills them. The two are matched by position alone.
 * lineColumns() and lineColumnsSql() give the 35 columns shared by every kind of line;
 * orderLineColumns() and orderLinesSql() put 24 order columns in front of those same 35. Adding,
 * removing or reordering a column therefore means changing the definition list and the SQL
 * together.
 */
#include "linecolumns.h"

#include "methodsupport.h"

using dataset::FieldType;

namespace dealer {

QList<dataset::FieldDef> lineColumns()
{
    return {column("STOKNO", FieldType::Integer),
            column("BARKOD", FieldType::String, 50),
            column("FINISHKOD", FieldType::String, 50),
            column("OEMNO", FieldType::String, 50),
            column("STOKADI", FieldType::String, 100),
            column("MIKTAR", FieldType::Float),
            column("BIRIMFIYAT", FieldType::Float),
            column("TUTAR", FieldType::Float),
            column("INDIRIMORANI1", FieldType::Float),
            column("INDIRIMORANI2", FieldType::Float),
            column("INDIRIMORANI3", FieldType::Float),
            column("INDIRIMORANI4", FieldType::Float),
            column("INDIRIMTUTAR", FieldType::Float),
            column("NETBIRIMFIYAT", FieldType::Float),
            column("KDV", FieldType::Float),
            column("VERGITUTARI", FieldType::Float),
            column("NETTUTAR", FieldType::Float),
            column("KUR", FieldType::String, 5),
            column("KURTL", FieldType::Float),
            column("OEM1", FieldType::String, 50),
            column("OEM2", FieldType::String, 50),
            column("OEM3", FieldType::String, 50),
            column("OEM4", FieldType::String, 50),
            column("STOK_STOKNO", FieldType::Integer),
            column("URETICIKODU", FieldType::String, 50),
            column("DIGERADI", FieldType::String, 100),
            column("DPKOD", FieldType::String, 50),
            column("MARKA", FieldType::String, 50),
            column("MODEL", FieldType::String, 100),
            column("ANAGRUP", FieldType::String, 50),
            column("OZELKOD", FieldType::String, 50),
            column("PKOD", FieldType::String, 50),
            column("DURUM", FieldType::Integer),
            column("CARIKOD", FieldType::String, 25),
            column("CARIADI", FieldType::String, 100)};
}

// line is the alias of the line table; the caller's FROM must also name the stock table s and the
// customer table cu. KUR and KURTL are filled with the constants 'TL' and 1.0, and STOK_STOKNO
// repeats the stock number from s.
QString lineColumnsSql(const QString &line)
{
    return QStringLiteral("%1.stokno, s.barkod, s.finishkod, s.oemno, s.adi, %1.miktar, %1.birimfiyat, %1.tutar,"
                          " %1.ind1, %1.ind2, %1.ind3, %1.ind4, %1.indirimtutar, %1.netbirimfiyat, %1.kdv,"
                          " %1.vergitutari, %1.nettutar, 'TL', 1.0, s.oem1, s.oem2, s.oem3, s.oem4, s.stokno,"
                          " s.ureticikodu, s.digeradi, s.dpkod, s.marka, s.model, s.anagrup, s.ozelkod, s.pkod,"
                          " s.durum, cu.carikod, cu.cariadi")
        .arg(line);
}

// The 24 order columns come first and the shared line columns follow, 59 in all, in the order
// orderLinesSql() selects them.
QList<dataset::FieldDef> orderLineColumns()
{
    QList<dataset::FieldDef> columns{column("VERILISTARIHI", FieldType::DateTime),
                                     column("SIRANO", FieldType::Integer),
                                     column("SIPARISNO", FieldType::Integer),
                                     column("IDNO", FieldType::Integer),
                                     column("CARINO", FieldType::Integer),
                                     column("TARIH", FieldType::Date),
                                     column("AKTAR", FieldType::Integer),
                                     column("INDIRIMYAZI", FieldType::String, 30),
                                     column("VERENIDNO", FieldType::Integer),
                                     column("VERENSIRANO", FieldType::Integer),
                                     column("VEREN", FieldType::String, 50),
                                     column("SAAT", FieldType::String, 8),
                                     column("TESLIMID", FieldType::Integer),
                                     column("KARGOID", FieldType::Integer),
                                     column("TESLIM", FieldType::String, 50),
                                     column("KARGO", FieldType::String, 50),
                                     column("ACIKLAMA", FieldType::String, 200),
                                     column("STOKHAR_NO", FieldType::Integer),
                                     column("ILKFIYAT", FieldType::Float),
                                     column("TESLIMEDILEN", FieldType::Float),
                                     column("KALAN", FieldType::Float),
                                     column("ELDEKI", FieldType::Float),
                                     column("ALINANSIPARIS", FieldType::Float),
                                     column("VERILENSIPARIS", FieldType::Float)};
    return columns << lineColumns();
}

// where is pasted in as SQL text and may use the aliases l, o, s, cu, m, d and k. A missing order,
// stock or customer row drops the line through the inner joins; a missing machine, delivery or
// cargo row only turns its name into '' through COALESCE. o.idno fills both SIPARISNO and IDNO,
// and o.verenid fills both VERENIDNO and VERENSIRANO.
QString orderLinesSql(const QString &where)
{
    // By position, the 21st expression fills KALAN with what is still open: miktar minus delivered
    // minus cancelled, so 10 - 4 - 1 = 5. s.kalan fills ELDEKI. When l.tarih is text like
    // YYYY-MM-DD HH:MM:SS, substr from character 12 for 8 gives HH:MM:SS for SAAT.
    return QStringLiteral("SELECT l.tarih, l.sepetsirano, o.idno, o.idno, o.carino, o.tarih, 0, l.indirimyazi,"
                          " o.verenid, o.verenid, COALESCE(m.adi, ''), substr(l.tarih, 12, 8), o.teslimid, o.kargoid,"
                          " COALESCE(d.adi, ''), COALESCE(k.adi, ''), s.adi, l.stokhar_no, l.ilkfiyat, l.teslimedilen,"
                          " l.miktar - l.teslimedilen - l.iptal, s.kalan, s.alinansiparis, s.verilensiparis, ") +
           lineColumnsSql(QStringLiteral("l")) +
           QStringLiteral(" FROM order_lines l JOIN orders o ON o.idno = l.idno JOIN stock s ON s.stokno = l.stokno"
                          " JOIN customers cu ON cu.carino = o.carino LEFT JOIN machines m ON m.sirano = o.verenid"
                          " LEFT JOIN delivery_kinds d ON d.id = o.teslimid LEFT JOIN cargo_kinds k ON k.id = o.kargoid"
                          " WHERE ") +
           where + QStringLiteral(" ORDER BY o.tarih, l.stokhar_no");
}

} // namespace dealer
