/*
 * Computes the cart's totals from a plain list of line amounts. cartLines copies the four needed
 * fields out of the data set by walking its cursor, and cartTotals adds up the lines marked 1,
 * rounding after each step.
 */
#include "carttotals.h"

#include "platform/dataset/clientdataset.h"
#include "shared/utils.h"

CartTotals cartTotals(const QList<CartLine> &lines)
{
    CartTotals t;
    for (const CartLine &line : lines) {
        if (line.sec != 1)
            continue;
        t.gross = Yuvarla(t.gross + line.tutar);
        t.discount = Yuvarla(t.discount + line.indirimTutar);
        t.vat = Yuvarla(t.vat + line.vergiTutari);
    }
    t.net = Yuvarla(t.gross - t.discount);
    t.grand = Yuvarla(t.vat + t.net);
    return t;
}

QList<CartLine> cartLines(dataset::ClientDataSet &sepet)
{
    QList<CartLine> lines;
    if (!sepet.Active())
        return lines;
    const dataset::Field sec = sepet.FieldByName(QStringLiteral("SEC"));
    const dataset::Field tutar = sepet.FieldByName(QStringLiteral("TUTAR"));
    const dataset::Field indirim = sepet.FieldByName(QStringLiteral("INDIRIMTUTAR"));
    const dataset::Field vergi = sepet.FieldByName(QStringLiteral("VERGITUTARI"));
    lines.reserve(sepet.RecordCount());
    // The walk moves the data set's shared cursor to its end; a caller that needs a particular
    // position must set it again.
    for (sepet.First(); !sepet.Eof(); sepet.Next())
        lines.append({int(sec.AsInteger()), tutar.AsFloat(), indirim.AsFloat(), vergi.AsFloat()});
    return lines;
}
