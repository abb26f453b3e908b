#pragma once

#include <QString>
#include <QWidget>

class QLabel;
namespace dataset {
class ClientDataSet;
}

/// The five amounts of a totals block.
struct Totals
{
    double gross = 0;    ///< "Toplam:"
    double discount = 0; ///< "İndirim Toplam:"
    double net = 0;      ///< "Ara Toplam:"
    double vat = 0;      ///< "Vergi:"
    double grand = 0;    ///< "Genel Toplam:"
};

/// The totals of an order's lines (or of a customer's balance lines): gross and discount summed
/// over every line's TUTAR and INDIRIMTUTAR, rounded after each addition; the tax a flat 20 % of
/// the net amount, whatever VAT the lines carry (the dealer's documents count it so). No lines,
/// or no table, give zeros. The cursor is left after the last line.
Totals orderTotals(dataset::ClientDataSet &lines);

/// The grand total's format on orders and balances: at least two digits before the decimal
/// separator (4,80 shows as 04,80).
inline const QString GrandTotalFormat = QStringLiteral("#,###,##00.00");

/// The totals block of the cart, the order detail and the balance lines: the captions "Toplam:",
/// "İndirim Toplam:", "Ara Toplam:", "Vergi:" and, bold, "Genel Toplam:", with the values
/// right-aligned beside them (`aratoplaml`, `indiriml`, `nettutarl`, `vergil`, `geneltoplaml`).
/// The values show their design captions until the first totals arrive.
class TotalsBlock final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TotalsBlock)

public:
    explicit TotalsBlock(QWidget *parent = nullptr);

    /// Shows the amounts in "#,###,##0.00", the grand total in `grandFormat`.
    void setTotals(const Totals &totals, const QString &grandFormat);

private:
    QLabel *aratoplaml;
    QLabel *indiriml;
    QLabel *nettutarl;
    QLabel *vergil;
    QLabel *geneltoplaml;
};
