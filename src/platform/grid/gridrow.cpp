/*
 * Supplies a custom-drawn cell with facts about its row. Field values and texts come from the
 * columns model by field name, and colours come from the grid style by selection and view
 * position.
 */
#include "gridrow.h"

#include "gridcolumnsmodel.h"
#include "gridstyle.h"

namespace grid {

QVariant GridRow::value(const QString &fieldName) const
{
    return m_model.fieldValue(m_sourceRow, m_model.fieldIndex(fieldName));
}

QString GridRow::displayText(const QString &fieldName) const
{
    return m_model.fieldText(m_sourceRow, m_model.fieldIndex(fieldName));
}

QColor GridRow::background() const
{
    if (m_selected)
        return m_style.selectionBackground;
    // Only unselected rows alternate: view row 3 is odd and gets oddRow, while row 0 gets evenRow.
    return m_viewRow % 2 == 0 ? m_style.evenRow : m_style.oddRow;
}

QColor GridRow::textColor() const
{
    return m_selected ? m_style.selectionText : m_style.text;
}

} // namespace grid
