#pragma once

#include <QString>

namespace dealer {

struct SeedOptions
{
    int stockItems = 5000;
    quint32 seed = 1;
    int orders = 0; ///< past orders in all, spread over the customers; 0: two to six each
};

/// Fills a new database (made by createDatabase) with a believable dealer, the same every
/// time for the same options: brands and parts with OEM numbers, pack quantities, VAT rates,
/// every stock status, campaigns and new items, representatives and customers with discounts,
/// past orders over four months with partial deliveries (open balance lines for most
/// customers, some orders given by the demo logins), invoices and collections (some paid by
/// virtual POS), banners, announcements and advertisements with their links, each customer's
/// notice counts, the scrolling text, delivery
/// and cargo kinds, cargo companies with notices, and two demo logins ("DEMO-MUSTERI" and
/// "DEMO-SATICI", password "1234").
void seedDatabase(const QString &file, const SeedOptions &options);

} // namespace dealer
