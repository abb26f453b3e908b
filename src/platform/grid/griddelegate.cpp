/*
 * Paints every grid cell and measures cells for the best fit. `paint()` chooses by the row kind
 * the model reports. Data cells are drawn according to their column's CellKind. Group headers are
 * drawn as one band with an expander and a bold caption, and group footers as aligned single-line
 * text. Grid lines come last. Column set-up comes from the columns model and colours and fonts
 * from the style. Text widths and decoded pictures are cached between calls, so the const paint
 * and size paths reuse earlier work.
 */
#include "griddelegate.h"

#include "fittedtext.h"
#include "gridcolumnsmodel.h"
#include "gridroles.h"
#include "gridrow.h"
#include "gridstyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>
#include <QToolTip>

namespace grid {
namespace {

// Amounts are never broken over lines ("3." above "825,84" reads as two numbers).
bool isAmount(const QModelIndex &index)
{
    // Only Double, Int and LongLong raw values count as amounts; a number held as text wraps like
    // any other text.
    const auto raw = static_cast<QMetaType::Type>(index.data(RawValueRole).typeId());
    return raw == QMetaType::Double || raw == QMetaType::Int || raw == QMetaType::LongLong;
}

bool isChecked(const QVariant &raw)
{
    // Bools are taken as they are. Texts count only when they are "1" (spaces trimmed) or "true"
    // in any case, so "yes" stays unchecked. Any other valid value is checked when its number is
    // non-zero, e.g. 2 checks and 0 does not.
    if (raw.typeId() == QMetaType::Bool)
        return raw.toBool();
    if (raw.typeId() == QMetaType::QString)
        return raw.toString().trimmed() == QLatin1String("1") ||
               raw.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return raw.isValid() && raw.toDouble() != 0;
}

QRect centred(const QRect &area, QSize size)
{
    // The size is first bounded by the area. A 16×16 box in a 40×12 area becomes 16×12 at x 12, y
    // 0.
    size = size.boundedTo(area.size());
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

// A small triangle pointing right (collapsed) or down (expanded).
void paintExpander(QPainter *painter, const QRect &box, bool expanded, const QColor &color)
{
    QPainterPath path;
    // Expanded, the triangle is 8 wide and 5 high, pointing down. Collapsed, it is 5 wide and 8
    // high, pointing right. Both sit around the box's centre.
    const QPointF c = QRectF(box).center();
    if (expanded) {
        path.moveTo(c.x() - 4, c.y() - 2);
        path.lineTo(c.x() + 4, c.y() - 2);
        path.lineTo(c.x(), c.y() + 3);
    } else {
        path.moveTo(c.x() - 2, c.y() - 4);
        path.lineTo(c.x() + 3, c.y());
        path.lineTo(c.x() - 2, c.y() + 4);
    }
    path.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(path, color);
    // Antialiasing is switched back off so the grid lines that `paint()` draws afterwards stay
    // single crisp pixels.
    painter->setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

GridDelegate::GridDelegate(const GridColumnsModel &columns, const GridStyle &style, QObject *parent)
    : QStyledItemDelegate(parent), m_columns(columns), m_style(style)
{
    // Costs are counted in kilobytes (see `picture()`), so the cache holds about 64 MB of decoded
    // images.
    m_pictures.setMaxCost(64 * 1024); // kilobytes of decoded pixels
}

GridDelegate::~GridDelegate() = default;

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    // The clip keeps text, group captions and custom painting inside this cell. The save and
    // restore undo the clip, font, pen and hints for the view.
    painter->setClipRect(option.rect);
    const RowKind kind = index.data(RowKindRole).value<RowKind>();
    switch (kind) {
    case RowKind::Data:
        paintData(painter, option, index);
        break;
    case RowKind::GroupHeader:
        paintGroupHeader(painter, option, index);
        break;
    case RowKind::GroupFooter:
        paintGroupFooter(painter, option, index);
        break;
    }
    // A group's caption row is one band: no lines between its cells.
    painter->setPen(m_style.gridLine);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    if (kind != RowKind::GroupHeader)
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

void GridDelegate::paintData(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const GridColumn &column = m_columns.column(index.column());
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const int sourceRow = index.data(SourceRowRole).toInt();

    // The copy carries the grid's font, or the selection font for a selected row when the style
    // has one, so a custom painter and the elided text measure with it.
    QStyleOptionViewItem opt = option;
    opt.font = selected && m_style.selectionFont ? *m_style.selectionFont : m_style.font;
    opt.fontMetrics = QFontMetrics(opt.font);
    // A custom painter goes first, on the bare cell. Returning true skips the background, the
    // content and the focus rectangle below.
    if (column.customDraw) {
        const GridRow row(m_columns, m_style, sourceRow, index.row(), selected);
        if (column.customDraw(painter, opt, row))
            return;
    }

    // Stripes alternate by view row, so they follow what is shown rather than the record number.
    const QColor background =
        selected ? m_style.selectionBackground : (index.row() % 2 == 0 ? m_style.evenRow : m_style.oddRow);
    painter->fillRect(option.rect, background);
    painter->setFont(opt.font);
    painter->setPen(selected ? m_style.selectionText : m_style.text);

    // The text area is inset by `textMargin` on the left, `textMargin` plus one on the right, one
    // pixel at the top and two at the bottom.
    const QRect area = option.rect.adjusted(textMargin, 1, -textMargin - 1, -2);
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    switch (column.kind) {
    case CellKind::CheckBox: {
        QStyleOptionButton box;
        box.rect = centred(option.rect, QSize(16, 16));
        box.state =
            QStyle::State_Enabled | (isChecked(index.data(RawValueRole)) ? QStyle::State_On : QStyle::State_Off);
        const QWidget *widget = option.widget;
        // The view's own style draws the box, so it matches the other controls; without a widget,
        // the application style does.
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        break;
    }
    case CellKind::Icon:
        if (const IconItem *item = column.iconFor(index.data(RawValueRole)); item && !item->icon.isNull())
            item->icon.paint(painter, centred(option.rect, QSize(iconSize, iconSize)));
        break;
    case CellKind::Picture: {
        const QImage image = picture(sourceRow, index.column());
        if (!image.isNull()) {
            // The image is scaled to fit while keeping its shape: a 200×100 image in a 50×50 area
            // becomes 50×25, centred vertically.
            const QRect target = centred(area, image.size().scaled(area.size(), Qt::KeepAspectRatio));
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter->drawImage(target, image);
        }
        break;
    }
    case CellKind::PlainText: {
        const QString text = index.data(Qt::DisplayRole).toString();
        painter->drawText(area, int(alignment) | Qt::TextSingleLine,
                          opt.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
        break;
    }
    case CellKind::Label:
    case CellKind::Memo:
    case CellKind::Custom: {
        // Amounts pass false as the last argument, in line with the rule at `isAmount` that
        // amounts are not broken over lines.
        drawCellText(painter, area, int(alignment), index.data(Qt::DisplayRole).toString(), !isAmount(index));
        break;
    }
    }
    // The dotted focus rectangle is drawn on top of any content and only when the style asks for
    // it.
    if (m_style.focusRect && option.state.testFlag(QStyle::State_HasFocus)) {
        painter->setPen(QPen(m_style.text, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
}

bool GridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    // Any other help event, or an invalid index, goes to the base class. Tooltips are handled here
    // only to show text that the cell cuts off.
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect area = option.rect.adjusted(textMargin, 1, -textMargin - 1, -2);
    // Measured the way the cell lays the text out: one line for amounts, word wrap for the rest,
    // in the grid's font.
    const QRect needed =
        QFontMetrics(m_style.font).boundingRect(area, isAmount(index) ? Qt::TextSingleLine : Qt::TextWordWrap, text);
    if (text.isEmpty() || (needed.width() <= area.width() && needed.height() <= area.height())) {
        QToolTip::hideText();
        return true;
    }
    // Passing the cell's rect makes the tooltip close once the mouse leaves this cell.
    QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    return true;
}

void GridDelegate::paintGroupHeader(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    // The caption runs across the whole row. Each cell paints its own slice of that row, so a
    // cell repainted alone still shows the right part of the caption.
    QRect row = option.rect;
    if (const auto *view = qobject_cast<const QTableView *>(option.widget)) {
        // The row rect starts at the header's scroll offset and spans the header's full length.
        // The caption is laid out in row coordinates, while only this cell's rect is filled and
        // the clip from `paint()` cuts the text to this cell.
        row.setLeft(-view->horizontalHeader()->offset());
        row.setWidth(view->horizontalHeader()->length());
    }
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->fillRect(option.rect, selected ? m_style.selectionBackground : m_style.groupBackground);
    const QColor ink = selected ? m_style.selectionText : m_style.text;
    // The expander gets a 14-pixel box 4 pixels in from the row's left edge; the caption starts 6
    // pixels after that box.
    const QRect box(row.left() + 4, row.top(), 14, row.height());
    paintExpander(painter, box, index.data(GroupExpandedRole).toBool(), ink);
    QFont bold = m_style.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(ink);
    painter->drawText(row.adjusted(box.right() + 6, 0, -textMargin, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
}

void GridDelegate::paintGroupFooter(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    // The background is filled even when there is no summary text, so empty footer cells keep the
    // footer's colour.
    painter->fillRect(option.rect, m_style.footerBackground);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    painter->setFont(m_style.font);
    painter->setPen(m_style.text);
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    painter->drawText(option.rect.adjusted(textMargin, 0, -textMargin - 1, -1),
                      int(alignment) | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option);
    // Heights are the grid's row height; widths serve the best fit: the content on one line.
    const int height = m_style.rowHeight;
    if (index.data(RowKindRole).value<RowKind>() == RowKind::GroupHeader)
        return QSize(0, height); // the caption spans the row; it must not widen a column
    const GridColumn &column = m_columns.column(index.column());
    switch (column.kind) {
    case CellKind::CheckBox:
        // Check boxes and icons have fixed widths: the 16-pixel box or `iconSize`, plus both
        // margins and 4 pixels.
        return QSize(16 + 2 * textMargin + 4, height);
    case CellKind::Icon:
        return QSize(iconSize + 2 * textMargin + 4, height);
    case CellKind::Picture: {
        // Pictures ask for their natural width, not the scaled one, and a missing picture asks for
        // none.
        const QImage image = picture(index.data(SourceRowRole).toInt(), index.column());
        return QSize(image.isNull() ? 0 : image.width() + 2 * textMargin, height);
    }
    default:
        break;
    }
    QString text;
    // A custom column measures the text its `customText` builds for the row, because its display
    // text may not be what it paints.
    if (column.customText)
        text = column.customText(GridRow(m_columns, m_style, index.data(SourceRowRole).toInt(), index.row(), false));
    else
        text = index.data(Qt::DisplayRole).toString();
    return QSize(textCellWidth(text), height);
}

int GridDelegate::textCellWidth(const QString &text) const
{
    // The widest line plus margins is returned, so "12\n12345" measures "12345". Lines are trimmed
    // so that spaces at their ends do not widen the column.
    if (!text.contains(u'\n')) // the common case: one line
        return textWidth(text.trimmed()) + 2 * textMargin + 2;
    int width = 0;
    for (const QStringView line : QStringView(text).split(u'\n'))
        width = qMax(width, textWidth(line.trimmed().toString()));
    return width + 2 * textMargin + 2;
}

int GridDelegate::textWidth(const QString &text) const
{
    // Digits have one width and no kerning in the fonts grids use, so a text of digits and
    // separators is as wide as its characters' advances added up; anything else is shaped.
    const auto simple = [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'-' || c == u'+' || c == u' ' || c == u'%' ||
               c == u':' || c == u'/';
    };
    // Both caches hold widths in one font, so a change of the style's font empties them and builds
    // new metrics.
    if (!m_metrics || m_measuredFont != m_style.font) {
        m_measuredFont = m_style.font;
        m_metrics.emplace(m_style.font);
        m_advances.clear();
        m_widths.clear();
    }
    // Shaped texts are cached whole. The cache is emptied at 20000 entries to keep it bounded.
    if (!std::all_of(text.begin(), text.end(), simple)) {
        if (const auto it = m_widths.constFind(text); it != m_widths.constEnd())
            return *it;
        if (m_widths.size() >= 20000)
            m_widths.clear();
        return *m_widths.insert(text, m_metrics->horizontalAdvance(text));
    }
    // A simple text adds up cached per-character advances: "1.234,56" costs eight lookups and no
    // shaping.
    int width = 0;
    for (const QChar c : text) {
        auto it = m_advances.find(c.unicode());
        if (it == m_advances.end())
            it = m_advances.insert(c.unicode(), m_metrics->horizontalAdvance(c));
        width += *it;
    }
    return width;
}

QImage GridDelegate::picture(int sourceRow, int column) const
{
    if (sourceRow < 0)
        return QImage();
    // The source row goes in the high 32 bits and the grid column in the low 32, so row 3, column
    // 2 gives (3 << 32) | 2.
    const quint64 key = (quint64(quint32(sourceRow)) << 32) | quint32(column);
    if (const QImage *cached = m_pictures.object(key))
        return *cached;
    const QVariant raw = m_columns.fieldValue(sourceRow, m_columns.fieldIndex(column));
    // Broken or foreign bytes give a null image: the cell stays empty. It is cached too, so a
    // bad picture is not decoded again on every paint.
    const QImage image = raw.typeId() == QMetaType::QByteArray ? QImage::fromData(raw.toByteArray()) : QImage();
    // The cost is in kilobytes and at least 1, so even a null image is cached; the cache owns the
    // copy inserted here.
    m_pictures.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

} // namespace grid
