#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace dataset {

/// The amount format of every floating-point column: grouping and always two decimals.
inline const QString AmountFormat = QStringLiteral("#,###,##0.00");

/// Formats a number with a picture format of the kind the program's columns and number boxes
/// use ("#,###,##0.00", "#,###,##00.00", ",0.00 TL;-,0.00 TL"):
/// - up to three sections separated by ';' for positive, negative and zero values (a negative
///   value in a one-section format gets a leading minus);
/// - '0' a forced digit, '#' an optional digit, the first '.' the decimal point, any ',' in
///   the integer part turns on thousands grouping;
/// - other characters, and texts in quotes, are copied as they stand.
/// The value is rounded to the format's decimals, halves away from zero, on its 15-digit
/// decimal form (so 0.285 gives 0,29 and 1.005 gives 1,01); separators come from `locale`.
/// An empty format gives the plain form of `plainNumberText` (no grouping).
QString formatFloat(const QString &format, double value, const QLocale &locale = QLocale());

/// The sections of a picture format: split at ';' outside quotes (quotes kept).
QStringList formatSections(const QString &format);

} // namespace dataset
