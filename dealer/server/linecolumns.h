#pragma once

#include "platform/dataset/table.h"

#include <QList>
#include <QString>

namespace dealer {

/// The columns every list of cart or order lines carries (stock, amounts, customer), and the
/// SELECT list that fills them from a line table aliased `line`, the stock `s` and the
/// customer `cu`.
QList<dataset::FieldDef> lineColumns();
QString lineColumnsSql(const QString &line);

/// The columns of order lines (details, movements, balances): when and by whom, delivery,
/// what is delivered and what remains, after `lineColumns`. `orderLinesSql` selects them
/// from order_lines `l`, orders `o`, stock `s`, customers `cu`; `where` narrows the lines.
QList<dataset::FieldDef> orderLineColumns();
QString orderLinesSql(const QString &where);

} // namespace dealer
