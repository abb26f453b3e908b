#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace assets {

/// The one-page receipt of a virtual POS card payment ("Sanal POS Tahsilat Makbuzu") as an A4
/// PDF: customer, receipt number, date and time, the amount in Turkish format ("1.234,50 TL"), the
/// card number and the authorisation code. A card number that arrives unmasked is masked here
/// (first six and last four digits shown) so a full card number never reaches paper. Empty for
/// an amount that is not a finite number. The same arguments give the same bytes; callable
/// from any thread.
QByteArray receiptPdf(const QString &customer, const QString &number, const QDateTime &when, double amount,
                      const QString &cardMasked, const QString &authCode);

} // namespace assets
