#pragma once

#include <QCollator>
#include <QString>
#include <QVariant>

namespace grid {

/// A text that is equal for equal raw values of one column and different otherwise, so
/// filters can keep the values they let through in a hash set. Null and the empty text share
/// the empty key: both show as an empty cell.
QString valueKey(const QVariant &raw);

/// The order of raw values in sorting and group order: null first, numbers by value, dates by
/// time, texts as the user's locale orders them.
bool rawLess(const QVariant &left, const QVariant &right);

/// The collator of the user's locale, for this thread.
QCollator &textCollator();

} // namespace grid
