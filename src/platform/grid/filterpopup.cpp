/*
 * Builds a check-box list of one column's distinct values and turns each check change at once into
 * a value filter on the proxy. The values are fetched once in the constructor, so list row i + 1
 * matches m_values[i]. m_updating keeps the popup's own check changes from re-entering the
 * handler.
 */
#include "filterpopup.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace grid {

FilterPopup::FilterPopup(GridFilterProxy &proxy, int column, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_proxy(proxy), m_column(column), m_values(proxy.distinctValues(column)),
      m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("filterPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);
    m_list->setObjectName(QStringLiteral("filterList"));
    m_list->setUniformItemSizes(true);

    m_updating = true;
    auto *all = new QListWidgetItem(allText(), m_list);
    all->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    bool every = true;
    for (const FilterValue &value : std::as_const(m_values)) {
        auto *item = new QListWidgetItem(value.text.isEmpty() ? emptyText() : value.text, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // A value starts checked when the proxy's current filter lets it through.
        const bool on = proxy.accepts(column, value.raw);
        every = every && on;
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    all->setCheckState(every ? Qt::Checked : Qt::Unchecked);
    m_updating = false;
    connect(m_list, &QListWidget::itemChanged, this, &FilterPopup::itemChanged);

    const int rows = qMin(m_list->count(), 15);
    // For example, 20 values with 18 px rows give a height of 15 × 19 + 8 = 293 px.
    resize(220, qMax(rows, 1) * (m_list->sizeHintForRow(0) + 1) + 8);
}

FilterPopup::~FilterPopup() = default;

void FilterPopup::itemChanged(QListWidgetItem *item)
{
    if (m_updating)
        return;
    m_updating = true;
    const int row = m_list->row(item);
    // Toggling row 0 copies its state to every value row before the allowed list is rebuilt.
    if (row == 0) {
        for (int i = 1; i < m_list->count(); ++i)
            m_list->item(i)->setCheckState(item->checkState());
    }
    QVariantList allowed;
    bool every = true;
    for (int i = 1; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            allowed.append(m_values.at(i - 1).raw);
        else
            every = false;
    }
    // Row 0 is re-derived from the value rows, so unchecking one value unchecks it.
    m_list->item(0)->setCheckState(every ? Qt::Checked : Qt::Unchecked);
    m_updating = false;
    // With every value checked the filter is cleared rather than set to the full list.
    if (every)
        m_proxy.clearValueFilter(m_column);
    else
        m_proxy.setValueFilter(m_column, allowed);
}

} // namespace grid
