#pragma once

#include "platform/grid/gridcolumn.h"

#include <QIcon>
#include <QPixmap>

/// The program's own pictures, drawn at run time: tab pictures, stock status icons, the logo
/// and small button glyphs.
namespace pictures {

/// The tab picture with that index (0 stock list, 1 statement, 3 previous orders, 5
/// announcements, 6 campaign, 7 balances, 8 cart, 10 new items, 12 virtual POS).
QIcon tab(int index);

/// The 24 × 24 icon of a stock status code (0 none, 1 available, 2 ask by telephone, 3 on the
/// way, 4 special order, 5 being procured); a null pixmap for other codes.
QPixmap stockStatus(int code);

/// The status icons with their descriptions, for the grids' status columns.
QList<grid::IconItem> stockStatusItems();

/// The dealer's logo for the header.
QPixmap logo(int height);

/// 24 × 24 grid markers: "picture" (the item has a picture), "new", "campaign", "none" (no
/// marker).
QIcon marker(const char *name);

/// Small glyphs: "search", "clear", "menu".
QIcon glyph(const char *name);

} // namespace pictures
