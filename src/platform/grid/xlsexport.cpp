/*
 * Writes the grid's visible content to an Excel sheet through xls::XlsWriter, and turns the
 * dataset's display number formats into Excel ones. exportToXls collects the visible columns in
 * header order and writes the caption row. It also precomputes one Excel format per shown column,
 * then hands each filtered source row to writeRow and each summary row to writeSummaries. Both
 * place cells by the column's position in that shown list. excelNumberFormat rebuilds each
 * display-format section through excelSection, and exportWithDialog wraps the export with the file
 * dialog and the error report.
 */
#include "xlsexport.h"

#include "grid.h"
#include "gridcolumnsmodel.h"
#include "gridfilterproxy.h"
#include "gridfooter.h"
#include "gridview.h"
#include "groupingmodel.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/ui/uihooks.h"
#include "platform/xls/xlswriter.h"

#include <QHeaderView>

namespace grid {
namespace {

// Wraps a literal in double quotes for an Excel format and doubles any embedded double quote. An
// empty literal gives nothing, so no empty pair of quotes appears.
QString quoted(const QString &literal)
{
    if (literal.isEmpty())
        return {};
    QString escaped = literal;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// Splits one display-format section into prefix, digit pattern and suffix. The pattern is the
// first run of #, 0, comma and point. Once a literal or any other character ends it, later digit
// characters count as suffix text.
QString excelSection(const QString &section)
{
    QString prefix, suffix, number;
    bool inNumber = false, numberDone = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        // Text in single or double quotes is copied without its quotes, and an unterminated quote
        // takes the rest of the section. A literal right after the pattern ends the pattern.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = section.indexOf(c, i + 1);
            const QString literal = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            (inNumber || numberDone ? suffix : prefix) += literal;
            if (inNumber) {
                inNumber = false;
                numberDone = true;
            }
            // Moves to the closing quote so that the loop's increment steps past it.
            i = end < 0 ? section.size() : end;
            continue;
        }
        const bool digit = c == u'#' || c == u'0' || c == u',' || c == u'.';
        if (digit && !numberDone) {
            inNumber = true;
            number += c;
            continue;
        }
        if (inNumber) {
            inNumber = false;
            numberDone = true;
        }
        (numberDone ? suffix : prefix) += c;
    }
    // A comma only matters in the integer part, where it switches on grouping. Commas and further
    // points after the first point are dropped from the decimals.
    const qsizetype point = number.indexOf(u'.');
    const QString integer = point < 0 ? number : number.left(point);
    QString decimals = point < 0 ? QString() : number.mid(point + 1);
    decimals.remove(u',');
    decimals.remove(u'.');
    // Only forced digits are counted; how many # the display format has is not kept.
    const qsizetype zeros = integer.count(u'0');
    QString excel;
    if (integer.contains(u',')) {
        // Grouped: at least four digit places ("#,##0"), the last `zeros` of them forced.
        const qsizetype places = qMax<qsizetype>(4, zeros);
        for (qsizetype k = 0; k < places; ++k) {
            // Working right to left, a comma goes before every third place. With zeros = 1 and
            // places = 4 the text grows 0, #0, ##0, #,##0.
            if (k > 0 && k % 3 == 0)
                excel.prepend(u',');
            excel.prepend(k < zeros ? u'0' : u'#');
        }
    } else {
        // Ungrouped, the result is as many 0 as the display format forces, or a single # when it
        // forces none. So "##" becomes "#" and "000" stays "000".
        excel = zeros > 0 ? QString(zeros, u'0') : QStringLiteral("#");
    }
    if (!decimals.isEmpty())
        excel += u'.' + decimals;
    return quoted(prefix) + excel + quoted(suffix);
}

// The cells of one data row.
void writeRow(xls::XlsWriter &sheet, int sheetRow, const GridColumnsModel &columns, const QList<int> &shown,
              const QStringList &formats, int sourceRow)
{
    // Each shown column goes to sheet column i, its position in view order, so hidden columns
    // leave no gap.
    const dataset::ClientDataSet *set = columns.dataSet();
    for (int i = 0; i < shown.size(); ++i) {
        const int c = shown.at(i);
        const GridColumn &col = columns.column(c);
        const int field = columns.fieldIndex(c);
        // Columns without a field and picture columns leave their cell empty.
        if (field < 0 || col.kind == CellKind::Picture)
            continue;
        if (col.kind == CellKind::Icon) {
            // Icon columns write the description of the icon matching the raw value, and fall back
            // to the displayed text when no icon matches.
            const QString text = columns.index(sourceRow, c).data(Qt::DisplayRole).toString();
            if (const IconItem *item = col.iconFor(columns.fieldValue(sourceRow, field)); item)
                sheet.setText(sheetRow, i, item->description);
            else if (!text.isEmpty())
                sheet.setText(sheetRow, i, text);
            continue;
        }
        const QVariant raw = columns.fieldValue(sourceRow, field);
        // An invalid raw value leaves the cell empty rather than writing 0 or an empty text.
        if (!raw.isValid())
            continue;
        // The field's type picks the cell type, so text that looks numeric stays text.
        switch (set->fieldDef(field).type) {
        case dataset::FieldType::Integer:
        case dataset::FieldType::LargeInt:
        case dataset::FieldType::Float:
        case dataset::FieldType::Currency:
        case dataset::FieldType::Bcd:
            // formats.at(i) is the Excel format that exportToXls precomputed for this shown
            // column.
            sheet.setNumber(sheetRow, i, raw.toDouble(), formats.at(i));
            break;
        case dataset::FieldType::Date:
            // A date becomes a midnight date-time and keeps the writer's default date format.
            sheet.setDate(sheetRow, i, QDateTime(raw.toDate(), QTime(0, 0)));
            break;
        case dataset::FieldType::DateTime: {
            const QDateTime when = raw.toDateTime();
            // A midnight time gets a date-only format, so a DateTime field that holds only dates
            // looks like a Date column.
            sheet.setDate(sheetRow, i, when,
                          when.time() == QTime(0, 0) ? QStringLiteral("dd.mm.yyyy")
                                                     : QStringLiteral("dd.mm.yyyy hh:mm:ss"));
            break;
        }
        case dataset::FieldType::String:
        case dataset::FieldType::Memo:
            sheet.setText(sheetRow, i, raw.toString());
            break;
        case dataset::FieldType::Blob:
            break;
        default: // Boolean, Time: as the grid shows them
            sheet.setText(sheetRow, i, columns.fieldText(sourceRow, field));
            break;
        }
    }
}

// A row of summaries, each under its column.
void writeSummaries(xls::XlsWriter &sheet, int sheetRow, const GridColumnsModel &columns, const QList<int> &shown,
                    const QList<GridSummary> &summaries, const QList<SummaryValue> &values)
{
    // Summaries and their values are paired by index, and extra entries on either side are
    // ignored.
    for (int s = 0; s < summaries.size() && s < values.size(); ++s) {
        const int position = static_cast<int>(shown.indexOf(columns.columnOf(summaries.at(s).columnId)));
        // A summary whose column is hidden gets no cell.
        if (position < 0)
            continue;
        const GridSummary &summary = summaries.at(s);
        QString format;
        // Only sums take the field's number format; other kinds get an empty format, which is
        // Excel's General.
        if (summary.kind == GridSummary::Sum) {
            // The summed field is the summary's own field when it names one, else the field of its
            // column.
            const int field =
                summary.field.isEmpty() ? columns.fieldIndex(shown.at(position)) : columns.fieldIndex(summary.field);
            format = excelNumberFormat(columns.fieldFormat(field));
        }
        sheet.setNumber(sheetRow, position, values.at(s).value.toDouble(), format);
    }
}

} // namespace

QString excelNumberFormat(const QString &displayFormat)
{
    if (displayFormat.isEmpty())
        return {};
    QStringList sections;
    // Each section that formatSections yields is converted alone and rejoined with ';', Excel's
    // section separator.
    for (const QString &section : dataset::formatSections(displayFormat))
        sections.append(excelSection(section));
    return sections.join(u';');
}

bool exportToXls(const Grid &grid, const QString &fileName, QString *error)
{
    const GridColumnsModel &columns = grid.columnsModel();
    const GridFilterProxy &proxy = grid.filterProxy();
    const GroupingModel &grouping = grid.groupingModel();
    const QHeaderView *header = grid.view()->horizontalHeader();

    QList<int> shown;
    // Visual order follows the user's column moves, but logical indices are kept because the model
    // and the header sizes are addressed by them.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            shown.append(logical);
    }
    xls::XlsWriter sheet;
    QStringList formats;
    for (int i = 0; i < shown.size(); ++i) {
        const int c = shown.at(i);
        sheet.setText(0, i, columns.headerData(c, Qt::Horizontal).toString());
        // The header's pixel width divided by 7 is clamped to 4..255. For example, a 100-pixel
        // column becomes 14 and a 10-pixel one becomes 4.
        sheet.setColumnWidth(i, qBound(4, header->sectionSize(c) / 7, 255));
        formats.append(excelNumberFormat(columns.fieldFormat(columns.fieldIndex(c))));
    }
    // Row 0 holds the captions, and data starts at row 1.
    sheet.setBold(0, true);

    int row = 1;
    // Without a dataset, only the caption row and the footer summaries are written.
    if (columns.dataSet()) {
        if (!grid.groupBy().isEmpty()) {
            // Each group takes a bold caption row in the first column, then its rows, then a
            // summary row when summaries are defined. row advances past each of these.
            for (int g = 0; g < grouping.groupCount(); ++g) {
                sheet.setText(row, 0, grouping.groupCaption(g));
                sheet.setBold(row++, true);
                // Group rows are proxy rows, and sourceRow maps them to rows of the columns model.
                for (int proxyRow : grouping.groupRows(g))
                    writeRow(sheet, row++, columns, shown, formats, proxy.sourceRow(proxyRow));
                if (!grouping.summaryDefinitions().isEmpty())
                    writeSummaries(sheet, row++, columns, shown, grouping.summaryDefinitions(),
                                   grouping.groupSummaries(g));
            }
        } else {
            for (int r = 0; r < proxy.rowCount(); ++r)
                writeRow(sheet, row++, columns, shown, formats, proxy.sourceRow(r));
        }
    }
    // Footer summaries go on the row right after the last data or group row.
    if (grid.isFooterVisible() && !grid.footer()->summaries().isEmpty())
        writeSummaries(sheet, row, columns, shown, grid.footer()->summaries(), grid.footer()->values());
    return sheet.save(fileName, error);
}

bool exportWithDialog(const Grid &grid)
{
    const QString typed = uihooks::askSaveFileName(QStringLiteral("Excel (*.xls*)"));
    // An empty name means the dialog was cancelled.
    if (typed.isEmpty())
        return false;
    QString error;
    // xlsFileName adjusts the typed name before writing. A failed write is shown to the user and
    // returns false.
    if (!exportToXls(grid, xls::xlsFileName(typed), &error)) {
        uihooks::reportError(error);
        return false;
    }
    return true;
}

} // namespace grid
