/*
 * Turns a list of order-column specs into grid columns, giving repeated field names a distinct id
 * and special cells to DURUM and INDIRIMYAZI.
 */
#include "ordercolumns.h"

#include "shared/pictures.h"

#include <QSet>

QList<grid::GridColumn> orderColumns(std::initializer_list<OrderColumn> spec)
{
    QList<grid::GridColumn> columns;
    QSet<QString> seen;
    for (const OrderColumn &c : spec) {
        const QString field = QString::fromLatin1(c.field);
        grid::GridColumn column(field, QString::fromUtf8(c.caption));
        // Only the field name is checked, so a third IDNO would also get the id IDNO2.
        if (seen.contains(field))
            column.withId(field + u'2');
        seen.insert(field);
        column.weight = c.weight;
        column.visible = c.shown;
        column.offered = c.offered;
        if (field == u"DURUM")
            column.withIcons(pictures::stockStatusItems()).aligned(Qt::AlignHCenter);
        else if (field == u"INDIRIMYAZI")
            column.aligned(Qt::AlignHCenter);
        columns << column;
    }
    return columns;
}
