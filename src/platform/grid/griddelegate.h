#pragma once

#include <QCache>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>
#include <optional>

namespace grid {

class GridColumnsModel;
struct GridStyle;

/// Paints every cell of a grid: row colours, selection, grid lines, the column's kind (label,
/// plain text, check box, icon, memo, picture, custom drawing) and the group rows. Decoded
/// pictures are cached by row; `clearPictures` drops them when the rows change.
class GridDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridDelegate)

public:
    GridDelegate(const GridColumnsModel &columns, const GridStyle &style, QObject *parent = nullptr);
    ~GridDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    /// A text the cell shows cut or in a smaller font is shown whole as the cell's tool tip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    /// The width a cell needs to show `text` (each of its lines on one line, with the margins).
    int textCellWidth(const QString &text) const;

    /// Forgets the decoded pictures (their rows changed).
    void clearPictures() { m_pictures.clear(); }
    /// The picture of a cell, decoded from its bytes; a null image for bytes that are no picture.
    QImage picture(int sourceRow, int column) const;

    static constexpr int iconSize = 24;
    static constexpr int textMargin = 3;

private:
    void paintData(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintGroupHeader(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintGroupFooter(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    /// The width of a text on one line in the grid's font.
    int textWidth(const QString &text) const;

    const GridColumnsModel &m_columns;
    const GridStyle &m_style;
    mutable QCache<quint64, QImage> m_pictures;
    // Widths measured in m_measuredFont: a best fit measures thousands of cells, most of them
    // numbers and dates (added up from their characters' advances) or texts that repeat down a
    // column (names, brands, units: kept, up to a limit).
    mutable QFont m_measuredFont;
    mutable std::optional<QFontMetrics> m_metrics;
    mutable QHash<char16_t, int> m_advances;
    mutable QHash<QString, int> m_widths;
};

} // namespace grid
