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

/// The marker columns' icon lists: "Resim" (1 "Var" with the picture marker, 0 "Yok" blank),
/// "Yeni" (1 "Evet" new, 0 "Hayır" with the no-marker dash) and "Kampanyalı" (1 "Evet"
/// campaign, 0 "Hayır" with the dash, or blank when `blankForNo`). Values without an entry
/// show the dash as well, unless blank.
QList<grid::IconItem> pictureMarkers();
QList<grid::IconItem> newItemMarkers();
QList<grid::IconItem> campaignMarkers(bool blankForNo = false);

/// Small glyphs: "search", "clear", "menu".
QIcon glyph(const char *name);

} // namespace pictures
