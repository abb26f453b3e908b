#pragma once

#include <QString>

namespace dealer {

struct SeedOptions
{
    int stockItems = 5000;
    quint32 seed = 1;
};

/// Fills a new database (made by createDatabase) with a believable dealer, the same every
/// time for the same options: brands and parts with OEM numbers, pack quantities, VAT rates,
/// every stock status, campaigns and new items, representatives and customers with discounts,
/// past orders with partial deliveries, invoices and collections (some paid by virtual POS),
/// banners, announcements and advertisements with their links, each customer's notice counts,
/// the scrolling text, delivery
/// and cargo kinds, cargo companies with notices, and two demo logins ("DEMO-MUSTERI" and
/// "DEMO-SATICI", password "1234").
void seedDatabase(const QString &file, const SeedOptions &options);

} // namespace dealer
