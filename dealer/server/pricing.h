#pragma once

#include <QString>
#include <array>

namespace dealer {

/// A customer's four discount rates in per cent.
using Discounts = std::array<double, 4>;

/// What a customer pays for one unit of a stock item.
struct UnitPrice
{
    double price = 0;      // the unit price before discounts: the campaign price on campaign, else the list price
    Discounts discounts{}; // the customer's rates; none on campaign items
    double net = 0;        // after the discounts, rounded to kuruş
    double withVat = 0;    // net with VAT, rounded to kuruş
    QString discountText;  // "10+5", empty without discount
};

/// The customer's discounts; throws CallError for an unknown customer.
Discounts customerDiscounts(int carino);

/// Prices one unit: campaign items at their campaign price without customer discounts, other
/// items at the list price less the customer's discounts one after another.
UnitPrice unitPrice(double listPrice, double campaignPrice, bool onCampaign, double vatRate,
                    const Discounts &discounts);

/// The amounts of a line of `quantity` units at `unit`: gross, discount, net and VAT.
struct LineAmounts
{
    double gross = 0;
    double discount = 0;
    double net = 0;
    double vat = 0;
};
LineAmounts lineAmounts(double quantity, const UnitPrice &unit, double vatRate);

} // namespace dealer
