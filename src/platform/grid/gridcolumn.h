#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QPainter;
class QStyleOptionViewItem;

namespace grid {

class GridRow;

/// How a column shows its value.
enum class CellKind {
    Label,     ///< word-wrapped, vertically centred text (the default)
    PlainText, ///< one line, vertically centred, cut off with an ellipsis
    CheckBox,  ///< a centred check box, checked for a non-zero value
    Icon,      ///< only the icon of the value's entry in the column's icon list, centred
    Memo,      ///< several lines from the top, line breaks kept
    Picture,   ///< the bytes decoded as an image (PNG, JPEG, GIF, BMP), fitted into the cell
    Custom,    ///< painted by the column's `customDraw`; the label is drawn when it declines
};

/// One entry of an icon column: the value, its picture and the name the filter list shows.
struct IconItem
{
    QVariant value;
    QIcon icon;
    QString description;
};

/// Paints a cell itself. Returns true when the grid must not draw the cell as well.
using CustomDraw = std::function<bool(QPainter *, const QStyleOptionViewItem &, const GridRow &)>;
/// The text a custom column shows for a row, lines separated by line breaks: what the best fit
/// makes room for.
using CustomText = std::function<QString(const GridRow &)>;

/// The set-up of one grid column, addressed by its id (the field name unless given, so a field
/// shown twice needs a second id). Built with the chaining setters:
///
///     GridColumn(u"ADI"_s, u"Açıklama"_s).withWeight(3)
///     GridColumn(u"PKOD"_s).withId(u"PKOD2"_s).withoutCaption().hiddenFixed()
struct GridColumn
{
    GridColumn() = default;
    /// A bound column; an empty caption leaves its header empty (the column menu names it by
    /// its field).
    explicit GridColumn(const QString &fieldName, const QString &headerCaption = {})
        : field(fieldName), caption(headerCaption)
    {}

    QString id;      ///< empty: the field name
    QString field;   ///< the data set field; empty for an unbound (custom-drawn) column
    QString caption; ///< empty: the field name
    bool captionShown = true;
    bool visible = true; ///< shown when the grid is set up
    bool offered = true; ///< listed in the header's column menu
    bool filterable = true;
    int weight = 1;                         ///< share of the width in the weighted arrangement
    int width = 84;                         ///< width in pixels when the grid is set up
    std::optional<Qt::Alignment> alignment; ///< horizontal; default: numbers right, others left
    CellKind kind = CellKind::Label;
    QList<IconItem> icons; ///< Icon columns
    int fallbackIcon = -1; ///< the entry shown for values not in `icons`; -1: none
    CustomDraw customDraw; ///< Custom columns
    CustomText customText; ///< Custom columns: the text the best fit measures

    /// The id the grid knows the column by.
    QString key() const { return id.isEmpty() ? field : id; }
    /// The header text: the caption; empty when there is none or it is hidden.
    QString headerText() const;
    /// The icon list's entry for a value, or null when the value has none.
    const IconItem *iconFor(const QVariant &value) const;

    GridColumn &withId(const QString &columnId)
    {
        id = columnId;
        return *this;
    }
    GridColumn &withWeight(int w)
    {
        weight = w;
        return *this;
    }
    GridColumn &withWidth(int w)
    {
        width = w;
        return *this;
    }
    GridColumn &as(CellKind k)
    {
        kind = k;
        return *this;
    }
    GridColumn &aligned(Qt::Alignment horizontal)
    {
        alignment = horizontal;
        return *this;
    }
    /// Hidden at start but offered to the user.
    GridColumn &hidden()
    {
        visible = false;
        return *this;
    }
    /// Never listed in the column menu (it may still be shown by the program).
    GridColumn &notOffered()
    {
        offered = false;
        return *this;
    }
    /// Hidden and never offered.
    GridColumn &hiddenFixed() { return hidden().notOffered(); }
    /// The header stays empty.
    GridColumn &withoutCaption()
    {
        captionShown = false;
        return *this;
    }
    GridColumn &withIcons(const QList<IconItem> &items, int fallback = -1)
    {
        kind = CellKind::Icon;
        icons = items;
        fallbackIcon = fallback;
        return *this;
    }
    GridColumn &drawnBy(CustomDraw draw, CustomText text = {})
    {
        kind = CellKind::Custom;
        customDraw = std::move(draw);
        customText = std::move(text);
        return *this;
    }
    GridColumn &notFilterable()
    {
        filterable = false;
        return *this;
    }
};

/// A footer or group-footer summary placed under a column.
struct GridSummary
{
    enum Kind { Count, Sum };

    GridSummary(const QString &column, Kind summaryKind = Count, const QString &summedField = {})
        : columnId(column), kind(summaryKind), field(summedField)
    {}

    QString columnId; ///< the column it stands under
    Kind kind = Count;
    QString field; ///< summed field; empty: the column's own field
};

} // namespace grid
