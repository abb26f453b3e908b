#pragma once

#include <QString>

namespace grid {

class Grid;

/// The Excel number format of a display format: "#,###,##0.00" → "#,##0.00", ",0.00 TL" →
/// "#,##0.00\" TL\"". An empty display format gives "" (Excel's General).
QString excelNumberFormat(const QString &displayFormat);

/// Writes what the grid shows to an Excel 97-2003 file: a bold caption row of the visible
/// columns in view order, then every filtered row (groups expanded, each group under its
/// caption row and followed by its summaries), then the footer summaries. Numbers are written
/// as numbers with their display format, dates as dates, texts as texts: the field's type
/// decides, never the look of the text, so a part number "0012" stays text. Icon columns give
/// their descriptions; pictures and drawn columns stay empty. On failure returns false and
/// sets `error` to a Turkish message.
bool exportToXls(const Grid &grid, const QString &fileName, QString *error = nullptr);

/// The "Excel Kaydet" button: asks for a file name (filter "Excel (*.xls*)"), makes its
/// extension "xls" and exports. Returns false when the user cancelled or writing failed
/// (reported through the application's error report).
bool exportWithDialog(const Grid &grid);

} // namespace grid
