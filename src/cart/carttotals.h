#pragma once

#include <QList>

namespace dataset {
class ClientDataSet;
}

/// The amounts of one cart line that the totals use.
struct CartLine
{
    int sec = 0;             ///< the mark: 1 = ordered
    double tutar = 0;        ///< gross amount
    double indirimTutar = 0; ///< discount amount
    double vergiTutari = 0;  ///< VAT amount
};

/// The totals block of the cart over the marked lines.
struct CartTotals
{
    double gross = 0;    ///< "Toplam:"
    double discount = 0; ///< "İndirim Toplam:"
    double net = 0;      ///< "Ara Toplam:"
    double vat = 0;      ///< "Vergi:"
    double grand = 0;    ///< "Genel Toplam:"
};

/// The totals of the lines marked 1 (any other mark is skipped). Each sum is rounded with
/// Yuvarla after every addition, as the dealer's documents are: two lines of 0.125 make 0.26,
/// not 0.25. Then net = gross − discount and grand = VAT + net, each rounded.
CartTotals cartTotals(const QList<CartLine> &lines);

/// The lines of the cart data set in its order (SEC, TUTAR, INDIRIMTUTAR, VERGITUTARI); none
/// when it holds no table. The cursor is left after the last line.
QList<CartLine> cartLines(dataset::ClientDataSet &sepet);
