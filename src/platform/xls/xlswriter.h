#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <vector>

namespace xls {

/// Builds one worksheet of an Excel 97-2003 workbook (BIFF8 records in a compound document).
///
/// Cells may be set in any order; setting a cell twice keeps the last value; negative rows and
/// columns are ignored. The format holds 65,536 rows per sheet: a longer sheet continues on
/// further sheets named "<name> (2)", "<name> (3)"…, each starting with a copy of the leading
/// bold rows (the header), so no row is lost. At most 256 columns fit; cells beyond them are not
/// written and `save` refuses to write the file.
class XlsWriter
{
public:
    /// A writer for one empty sheet. Characters Excel refuses in a sheet name (: \ / ? * [ ])
    /// become '_' and the name is cut to 31 characters; an empty name becomes "Sayfa1".
    explicit XlsWriter(const QString &sheetName = QStringLiteral("Sayfa1"));

    /// A text cell; texts stay texts even when they look like numbers. Texts longer than Excel's
    /// 32,767 characters per cell are cut there.
    void setText(int row, int column, const QString &text);
    /// A number cell with an Excel number format ("#,##0.00"); empty means General. A value
    /// that is not finite (NaN, infinity) has no Excel form and leaves the cell empty.
    void setNumber(int row, int column, double value, const QString &excelFormat = {});
    /// A date cell: an Excel serial day number (1900 date system) with a date format. An invalid
    /// date leaves the cell empty; a date before 1900, which Excel cannot hold, is written as
    /// text.
    void setDate(int row, int column, const QDateTime &value,
                 const QString &excelFormat = QStringLiteral("dd.mm.yyyy"));
    /// Writes every cell of the row in bold (the header row).
    void setBold(int row, bool bold);
    /// Column width in characters of the default font (0 to 255).
    void setColumnWidth(int column, int characters);

    /// The whole file.
    QByteArray toBytes() const;
    /// Writes the file (atomically: an existing file is replaced only by a complete one). On
    /// failure returns false and, when `error` is given, a Turkish message naming the file.
    bool save(const QString &fileName, QString *error = nullptr) const;

    /// Rows of one sheet in the Excel 97-2003 format.
    static constexpr int MaxRowsPerSheet = 65536;
    /// Columns of one sheet in the Excel 97-2003 format.
    static constexpr int MaxColumns = 256;

private:
    enum class Kind : quint8 { Text, Number };
    struct Cell
    {
        quint16 column;
        Kind kind;
        int format; // 0 General, else 1 + index into m_formats
        double number;
        int string; // index into m_strings
    };

    Cell &cellAt(int row, int column);
    int formatId(const QString &excelFormat);
    QByteArray workbookStream() const;

    QString m_sheetName;
    std::map<int, std::vector<Cell>> m_rows;
    std::set<int> m_boldRows;
    std::map<int, int> m_columnWidths;
    QStringList m_strings;
    QHash<QString, int> m_stringIndex;
    QStringList m_formats;
    bool m_droppedColumns = false;
    Cell m_discard{};
};

/// The name an export is saved under: whatever extension was typed becomes "xls"
/// ("rapor.xlsx" → "rapor.xls", "rapor" → "rapor.xls", "a.b.txt" → "a.b.xls"); only the last
/// path component's extension counts ("kayıt.d/rapor" → "kayıt.d/rapor.xls").
QString xlsFileName(const QString &typed);

} // namespace xls
