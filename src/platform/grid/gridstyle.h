#pragma once

#include <QColor>
#include <QFont>
#include <optional>

namespace grid {

/// The look of a grid: sizes, fonts and colours. The defaults are the program's usual grid:
/// rows #EFEFEF at even and white at odd positions, dark headers with white bold text, a light
/// blue selection with black text, white grid lines.
struct GridStyle
{
    QFont font = defaultFont();
    QColor text = Qt::black;
    QColor background = QColor(0xEF, 0xEF, 0xEF); ///< behind the rows
    QColor evenRow = QColor(0xEF, 0xEF, 0xEF);    ///< rows at positions 0, 2, 4…
    QColor oddRow = QColor(0xFF, 0xFF, 0xFF);     ///< rows at positions 1, 3, 5…
    QColor headerBackground = QColor(0x3D, 0x41, 0x4A);
    QColor headerText = Qt::white;
    QFont headerFont = defaultFont(true);
    QColor selectionBackground = QColor(0xD2, 0xF0, 0xF9);
    QColor selectionText = Qt::black;
    std::optional<QFont> selectionFont; ///< when the selected row uses another font
    QColor indicator = QColor(0x42, 0x42, 0x42);
    QColor gridLine = Qt::white;
    QColor groupBackground = QColor(0xD9, 0xDC, 0xE1);
    QColor footerBackground = QColor(0xDD, 0xDF, 0xE3);

    int headerHeight = 40; ///< 0 hides the header row
    int rowHeight = 40;
    int indicatorWidth = 5; ///< 0: no row indicator
    bool focusRect = false;

    /// Arial 13 px (bold for headers).
    static QFont defaultFont(bool bold = false);
    /// A font by family and pixel size.
    static QFont makeFont(const QString &family, int pixelSize, bool bold = false);
};

} // namespace grid
