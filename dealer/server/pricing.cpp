/*
 * Prices stock items for a customer: reads the customer's four discount rates, prices one unit,
 * and turns that unit price into the amounts of a line.
 */
#include "pricing.h"

#include "db.h"
#include "methodcall.h"
#include "text.h"

namespace dealer {

Discounts customerDiscounts(int carino)
{
    Result q =
        Db::current().exec(QStringLiteral("SELECT ind1, ind2, ind3, ind4 FROM customers WHERE carino = ?"), {carino});
    if (!q.next())
        throw CallError(QStringLiteral("Cari bulunamadı: %1").arg(carino));
    return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()};
}

UnitPrice unitPrice(double listPrice, double campaignPrice, bool onCampaign, double vatRate, const Discounts &discounts)
{
    UnitPrice p;
    // A campaign flag with a campaign price of 0 or below falls back to the list price with
    // discounts.
    const bool campaign = onCampaign && campaignPrice > 0;
    p.price = campaign ? campaignPrice : listPrice;
    double net = p.price;
    QStringList parts;
    if (!campaign) {
        p.discounts = discounts;
        for (const double rate : discounts) {
            if (rate <= 0)
                continue;
            // Rates are applied one after another. Example: a list price of 100 with rates 10, 5,
            // 0, 0 gives 90, then 85.5, with the text "10+5". Zero rates are skipped.
            net *= 1.0 - rate / 100.0;
            parts << QString::number(rate, 'g', 4);
        }
    }
    p.net = round2(net);
    p.withVat = round2(p.net * (1.0 + vatRate / 100.0));
    p.discountText = parts.join(u'+');
    return p;
}

LineAmounts lineAmounts(double quantity, const UnitPrice &unit, double vatRate)
{
    LineAmounts a;
    a.gross = round2(quantity * unit.price);
    // Uses the already rounded unit net, so the line net is the quantity times the unit net the
    // client sees. The discount is whatever the rounding leaves between gross and net.
    a.net = round2(quantity * unit.net);
    a.discount = round2(a.gross - a.net);
    a.vat = round2(a.net * vatRate / 100.0);
    return a;
}

} // namespace dealer
