#pragma once

#include <QString>

namespace dealer {

/// Upper case with the Turkish letters folded to their plain forms (Ğ→G, Ü→U, Ş→S, İ/ı/i→I,
/// Ö→O, Ç→C), so that "çelik", "ÇELİK" and "CELIK" compare equal.
QString foldTurkish(const QString &text);

/// A code as the search compares it: folded, with blanks and punctuation removed
/// ("1K0-615 301.A" → "1K0615301A").
QString codeKey(const QString &text);

/// A LIKE pattern (with ESCAPE '\') matching texts that contain `text`: its own "%", "_" and
/// "\" match only themselves.
QString likeContaining(QString text);

/// Two-decimal rounding, halves away from zero (as the client's amounts).
double round2(double value);

/// An amount in the Turkish form the client shows, "1.250,00".
QString turkishAmount(double value);

} // namespace dealer
