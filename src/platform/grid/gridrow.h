#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

namespace grid {

class GridColumnsModel;
struct GridStyle;

/// The row a custom-drawn cell belongs to: its values by field name, its position in the
/// view and whether it is selected. Valid only during the drawing call.
class GridRow
{
public:
    GridRow(const GridColumnsModel &model, const GridStyle &style, int sourceRow, int viewRow, bool selected)
        : m_model(model), m_style(style), m_sourceRow(sourceRow), m_viewRow(viewRow), m_selected(selected)
    {}

    /// The raw value of a field (invalid for null or an unknown field).
    QVariant value(const QString &fieldName) const;
    /// The display text of a field (display format, user's locale).
    QString displayText(const QString &fieldName) const;
    /// The row of the data set.
    int sourceRow() const { return m_sourceRow; }
    /// The position in the view, counting from 0 (even and odd rows have their colours).
    int viewRow() const { return m_viewRow; }
    bool isSelected() const { return m_selected; }
    /// The background the grid gives this row: the selection, the even-row or the odd-row colour.
    QColor background() const;
    /// The text colour the grid uses for this row.
    QColor textColor() const;
    const GridStyle &style() const { return m_style; }

private:
    const GridColumnsModel &m_model;
    const GridStyle &m_style;
    int m_sourceRow;
    int m_viewRow;
    bool m_selected;
};

} // namespace grid
