#pragma once

#include "gridfilterproxy.h"

#include <QFrame>

class QListWidget;
class QListWidgetItem;

namespace grid {

/// The list a header's filter button opens: "(Tümü)" and the column's distinct values (icon
/// columns by description), each with a check box. Every change applies at once; checking
/// all values removes the column's filter.
class FilterPopup final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilterPopup)

public:
    /// Lists the values of `column`, computed now from the raw values of all rows.
    FilterPopup(GridFilterProxy &proxy, int column, QWidget *parent = nullptr);
    ~FilterPopup() override;

    /// The list: row 0 is "(Tümü)", then one row per value.
    QListWidget *list() const { return m_list; }

    static QString allText() { return QStringLiteral("(Tümü)"); }
    static QString emptyText() { return QStringLiteral("(Boş)"); }

private:
    void itemChanged(QListWidgetItem *item);

    GridFilterProxy &m_proxy;
    int m_column;
    QList<FilterValue> m_values;
    QListWidget *m_list;
    bool m_updating = false;
};

} // namespace grid
