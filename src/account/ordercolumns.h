#pragma once

#include "platform/grid/gridcolumn.h"

#include <QList>

/// One column of an order-lines grid as the windows describe it.
struct OrderColumn
{
    const char *field;
    const char *caption; ///< empty: an empty header
    int weight;
    bool shown;
    bool offered;
};

/// The grid columns for such a table, in its order; the id of a second column on the same field
/// is the field name with "2" appended. DURUM shows the stock status icons; INDIRIMYAZI is
/// centred.
QList<grid::GridColumn> orderColumns(std::initializer_list<OrderColumn> spec);
