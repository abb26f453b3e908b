/*
 * Collects cells in memory and serialises them as a BIFF8 workbook stream, which toBytes wraps in
 * a compound document. The setters fill m_rows, where each row's cells are kept sorted by column;
 * texts are deduplicated into m_strings through m_stringIndex, and number formats into m_formats.
 * workbookStream makes a first pass that assigns one XF per (bold, format) pair and counts text
 * cells. It then writes the globals: fonts, formats, XFs, sheet entries with placeholder offsets,
 * and the shared string table. Finally it writes each worksheet and patches that sheet's start
 * offset into its sheet entry. Rows past 65,536 spill onto continuation sheets that repeat the
 * leading bold rows, and save refuses to write once a column past the limit was dropped.
 */
#include "xlswriter.h"

#include "compoundfile.h"
#include "littleendian_p.h"
#include "platform/dataset/displaytext.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace xls {
namespace {

// Record types.
constexpr quint16 RecBof = 0x0809;
constexpr quint16 RecEof = 0x000A;
constexpr quint16 RecCodepage = 0x0042;
constexpr quint16 RecWindow1 = 0x003D;
constexpr quint16 RecDateMode = 0x0022;
constexpr quint16 RecPrecision = 0x000E;
constexpr quint16 RecFont = 0x0031;
constexpr quint16 RecFormat = 0x041E;
constexpr quint16 RecXf = 0x00E0;
constexpr quint16 RecStyle = 0x0293;
constexpr quint16 RecBoundSheet = 0x0085;
constexpr quint16 RecSst = 0x00FC;
constexpr quint16 RecContinue = 0x003C;
constexpr quint16 RecExtSst = 0x00FF;
constexpr quint16 RecColInfo = 0x007D;
constexpr quint16 RecDimensions = 0x0200;
constexpr quint16 RecLabelSst = 0x00FD;
constexpr quint16 RecNumber = 0x0203;
constexpr quint16 RecWindow2 = 0x023E;

// Largest body of one record; sharedStrings starts a CONTINUE record before any string header or
// character would push the body past it.
constexpr int MaxRecordData = 8224;
constexpr int MaxCellText = 32767;
// A cell's format id f, counted from 1 into m_formats, is written as format record
// FirstCustomFormat + f - 1, so id 1 becomes 164.
constexpr int FirstCustomFormat = 164;
// The style XFs fill indices 0 to 14, so the first cell XF is at 15, which is also the index of
// the plain, non-bold General cell.
constexpr int StyleXfCount = 15;
constexpr int DefaultCellXf = 15;
constexpr quint16 BoldFont = 5; // font index 4 does not exist in the format, so the fifth record is 5

// The length is cut to 16 bits. sharedStrings passes 0 and patches the real length once the record
// body is known.
void header(QByteArray &out, quint16 type, int length)
{
    le::put16(out, type);
    le::put16(out, quint16(length));
}

bool fitsLatin1(const QString &s)
{
    // True when every UTF-16 unit is below 0x100, so one byte per character suffices; an empty
    // string gives true.
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

void putChars(QByteArray &out, QStringView s, bool wide)
{
    for (const QChar c : s) {
        if (wide)
            le::put16(out, c.unicode());
        else
            le::put8(out, quint8(c.unicode()));
    }
}

int stringBytes(const QString &s)
{
    // Counts the character bytes only, without length or option bytes: "Arial" gives 5, and a name
    // containing "Ş" takes 2 bytes per character.
    return int(s.size()) * (fitsLatin1(s) ? 1 : 2);
}

// Length byte, option byte, characters (sheet and font names).
void putShortString(QByteArray &out, const QString &s)
{
    const bool wide = !fitsLatin1(s);
    // The length is a single byte; callers pass the font name and sheet names already cut to 31
    // characters.
    le::put8(out, quint8(s.size()));
    le::put8(out, wide ? 1 : 0);
    putChars(out, s, wide);
}

void bof(QByteArray &out, quint16 substream)
{
    // The body is 16 bytes: four 16-bit fields and two 32-bit ones. Callers pass 0x0005 for the
    // globals and 0x0010 for each worksheet.
    header(out, RecBof, 16);
    le::put16(out, 0x0600); // BIFF8
    le::put16(out, substream);
    le::put16(out, 0x0DBB); // build
    le::put16(out, 0x07CC); // year
    le::put32(out, 0);      // file history
    le::put32(out, 0x0006); // lowest version that reads it
}

void eof(QByteArray &out)
{
    header(out, RecEof, 0);
}

void font(QByteArray &out, bool bold)
{
    const QString name = QStringLiteral("Arial");
    // The fields below take 14 bytes and putShortString adds its length and option bytes, giving
    // the 16 fixed bytes; "Arial" makes the body 21.
    header(out, RecFont, 16 + stringBytes(name));
    le::put16(out, 200);          // 10 points in twips
    le::put16(out, bold ? 1 : 0); // old readers take bold from here, Excel from the weight
    le::put16(out, 0x7FFF);       // automatic colour
    le::put16(out, bold ? 700 : 400);
    le::put16(out, 0); // no super/subscript
    le::put8(out, 0);  // no underline
    le::put8(out, 0);  // family
    le::put8(out, 0);  // character set
    le::put8(out, 0);
    putShortString(out, name);
}

// Cell XFs flag the attributes they set themselves; style XFs flag the ones they leave alone.
void xf(QByteArray &out, quint16 fontIndex, quint16 formatIndex, bool style, quint8 attributeFlags)
{
    // 2+2+2+1+1+1+1+4+4+2 bytes make the 20-byte body.
    header(out, RecXf, 20);
    le::put16(out, fontIndex);
    le::put16(out, formatIndex);
    le::put16(out, style ? 0xFFF5 : 0x0001); // locked; a style has no parent, a cell the Normal style
    le::put8(out, 0x20);                     // general alignment, bottom
    le::put8(out, 0);                        // no rotation
    le::put8(out, 0);                        // no indent, no shrinking, reading order by context
    le::put8(out, attributeFlags);
    le::put32(out, 0);      // no borders
    le::put32(out, 0);      // border colours, no diagonal, no fill
    le::put16(out, 0x20C0); // fill colours: system foreground and background
}

// Shared strings, split into CONTINUE records at the record size limit. A string's header never
// splits; when its characters do, the continuation starts with the option byte again. Every
// dsst-th string's position goes into the EXTSST index that follows.
void sharedStrings(QByteArray &out, const QStringList &strings, quint32 references)
{
    const int count = int(strings.size());
    // Each bucket covers at least 8 strings, and more when needed to keep the index to 128
    // buckets: 2000 strings give (2000+127)/128 = 16 per bucket and 125 buckets.
    const int dsst = std::max(8, (count + 127) / 128);
    QList<QPair<quint32, quint16>> buckets;

    // Offset of the current record's 4-byte header. length() measures the body after it, and
    // newContinue moves it to each new CONTINUE record.
    qsizetype recordStart = out.size();
    header(out, RecSst, 0);
    le::put32(out, references);
    le::put32(out, quint32(count));
    auto length = [&] { return int(out.size() - recordStart - 4); };
    auto closeRecord = [&] { le::patch16(out, recordStart + 2, quint16(length())); };
    auto newContinue = [&] {
        closeRecord();
        recordStart = out.size();
        header(out, RecContinue, 0);
    };

    for (int i = 0; i < count; ++i) {
        const QString s = strings[i];
        const bool wide = !fitsLatin1(s);
        const int charSize = wide ? 2 : 1;
        // Checks that the 3-byte string header plus its first character fit before writing any of
        // it. This keeps the header whole and guarantees the character loop below places at least
        // one character. With a body of 8222 bytes, a wide string needs 8222+3+2 = 8227 > 8224 and
        // so opens a CONTINUE record.
        if (length() + 3 + (s.isEmpty() ? 0 : charSize) > MaxRecordData)
            newContinue();
        if (i % dsst == 0)
            buckets.append({quint32(out.size()), quint16(out.size() - recordStart)});
        le::put16(out, quint16(s.size()));
        le::put8(out, wide ? 1 : 0);
        qsizetype done = 0;
        while (done < s.size()) {
            // Integer division drops an odd leftover byte for wide text. With a body of 8000 bytes
            // and 300 wide characters left, 112 fit here; after the CONTINUE record and its option
            // byte, the remaining 188 fit.
            const qsizetype fit = std::min<qsizetype>(s.size() - done, (MaxRecordData - length()) / charSize);
            putChars(out, QStringView(s).mid(done, fit), wide);
            done += fit;
            if (done < s.size()) {
                newContinue();
                // A continuation repeats only the option byte, not the character count.
                le::put8(out, wide ? 1 : 0);
            }
        }
    }
    closeRecord();

    // The body is the 2-byte bucket size plus 8 bytes per bucket: the stream offset, the in-record
    // offset and a reserved zero.
    header(out, RecExtSst, 2 + 8 * int(buckets.size()));
    le::put16(out, quint16(dsst));
    for (const auto &[position, offset] : buckets) {
        le::put32(out, position);
        le::put16(out, offset);
        le::put16(out, 0);
    }
}

QString sheetNameFrom(const QString &wanted)
{
    // Trimming happens before the 31-character cut, so "  Satış: Ocak " becomes "Satış_ Ocak".
    QString name = wanted.trimmed();
    for (QChar &c : name) {
        if (QStringView(u":\\/?*[]").contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    name.truncate(31);
    if (name.startsWith(u'\''))
        name[0] = u'_';
    if (name.endsWith(u'\''))
        name[name.size() - 1] = u'_';
    return name.isEmpty() ? QStringLiteral("Sayfa1") : name;
}

// Days since 1899-12-30 with the day's fraction, keeping Excel's phantom 29 February 1900 so
// that serials from March 1900 on match what Excel shows.
double excelSerial(const QDateTime &value)
{
    static const QDate epoch(1899, 12, 30);
    // 1900-01-01 is 2 days after the epoch; minus 1 gives serial 1. 1900-03-01 is 61 days after it
    // and stays 61, so the skipped day absorbs the phantom 29 February.
    qint64 days = epoch.daysTo(value.date());
    if (value.date() < QDate(1900, 3, 1))
        days -= 1;
    // Adds the time of day as a fraction: 12:00 gives +0.5.
    return double(days) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

XlsWriter::XlsWriter(const QString &sheetName) : m_sheetName(sheetNameFrom(sheetName)) {}

XlsWriter::Cell &XlsWriter::cellAt(int row, int column)
{
    // Out-of-range positions hand back m_discard, freshly cleared, so the caller's writes go
    // nowhere. Only a column past MaxColumns marks the workbook as unsaveable; rows beyond one
    // sheet are accepted and continue on later sheets.
    if (row < 0 || column < 0 || column >= MaxColumns) {
        if (column >= MaxColumns)
            m_droppedColumns = true;
        return m_discard = Cell{};
    }
    // Creates the row entry on first use. Its cells stay sorted by column with no duplicates,
    // which workbookStream relies on when it reads the first and last column.
    std::vector<Cell> &cells = m_rows[row];
    // Rows are usually filled left to right, so the end is the common insertion point.
    auto it = cells.end();
    // With columns 0, 2 and 5 present, column 7 appends at the end; column 3 is inserted before 5;
    // column 2 returns the existing cell.
    if (!cells.empty() && cells.back().column >= column)
        it =
            std::lower_bound(cells.begin(), cells.end(), column, [](const Cell &c, int col) { return c.column < col; });
    if (it != cells.end() && it->column == column)
        return *it;
    // The returned reference points into the vector, so a later insert into the same row can move
    // it; callers use it before the next cellAt.
    return *cells.insert(it, Cell{quint16(column), Kind::Number, 0, 0.0, 0});
}

int XlsWriter::formatId(const QString &excelFormat)
{
    // Empty or "General" in any case maps to 0, the built-in format, so no FORMAT record is
    // written for it.
    if (excelFormat.isEmpty() || excelFormat.compare(u"General", Qt::CaseInsensitive) == 0)
        return 0;
    qsizetype index = m_formats.indexOf(excelFormat);
    if (index < 0) {
        m_formats.append(excelFormat);
        index = m_formats.size() - 1;
    }
    // Ids are 1-based positions of exact matches: "#,##0.00" gets 1, then "dd.mm.yyyy" gets 2, and
    // "#,##0.00" again gets 1.
    return int(index) + 1;
}

void XlsWriter::setText(int row, int column, const QString &text)
{
    // The cut happens before the lookup, so two texts that agree in their first 32,767 characters
    // share one table entry.
    const QString kept = text.size() > MaxCellText ? text.left(MaxCellText) : text;
    auto found = m_stringIndex.constFind(kept);
    int index;
    if (found != m_stringIndex.constEnd()) {
        index = *found;
    } else {
        index = int(m_strings.size());
        m_strings.append(kept);
        m_stringIndex.insert(kept, index);
    }
    Cell &cell = cellAt(row, column);
    cell.kind = Kind::Text;
    cell.string = index;
    // Clears any format left from an earlier number in this cell, so text cells differ in XF only
    // by boldness.
    cell.format = 0;
}

void XlsWriter::setNumber(int row, int column, double value, const QString &excelFormat)
{
    if (!std::isfinite(value)) {
        // Uses the same range check as cellAt. The earlier cell at this position is removed, but
        // the row entry stays, possibly with no cells.
        if (row >= 0 && column >= 0 && column < MaxColumns) {
            auto it = m_rows.find(row);
            if (it != m_rows.end())
                std::erase_if(it->second, [column](const Cell &c) { return c.column == column; });
        }
        return;
    }
    const int format = formatId(excelFormat);
    Cell &cell = cellAt(row, column);
    cell.kind = Kind::Number;
    cell.number = value;
    cell.format = format;
}

void XlsWriter::setDate(int row, int column, const QDateTime &value, const QString &excelFormat)
{
    if (!value.isValid()) {
        // NaN takes setNumber's clearing path, so an invalid date removes whatever the cell held.
        setNumber(row, column, qQNaN());
        return;
    }
    if (value.date() < QDate(1900, 1, 1)) {
        setText(row, column, dataset::dateTimeText(value));
        return;
    }
    // An empty format falls back to a date format, because formatId would otherwise give General
    // and show the bare serial.
    setNumber(row, column, excelSerial(value), excelFormat.isEmpty() ? QStringLiteral("dd.mm.yyyy") : excelFormat);
}

void XlsWriter::setBold(int row, bool bold)
{
    if (row < 0)
        return;
    // Bold is kept per logical row; the unbroken run of bold rows from row 0 becomes the header
    // repeated on continuation sheets.
    if (bold)
        m_boldRows.insert(row);
    else
        m_boldRows.erase(row);
}

void XlsWriter::setColumnWidth(int column, int characters)
{
    if (column < 0 || column >= MaxColumns)
        return;
    // Stored in characters and written in COLINFO as width*256; 255*256 = 65,280 still fits in 16
    // bits.
    m_columnWidths[column] = std::clamp(characters, 0, 255);
}

QByteArray XlsWriter::workbookStream() const
{
    // Header rows repeated on continuation sheets: the bold rows from the top.
    int headerRows = 0;
    // Bold rows {0, 1, 5} give 2 header rows, because the count stops at the first row that is not
    // bold.
    while (m_boldRows.count(headerRows))
        ++headerRows;
    // A header of half a sheet or more is not repeated, so that continuation sheets keep room for
    // data.
    if (headerRows >= MaxRowsPerSheet / 2)
        headerRows = 0;
    const int lastRow = m_rows.empty() ? -1 : m_rows.rbegin()->first;
    const int rowsPerContinuation = MaxRowsPerSheet - headerRows;
    // With 1 header row and last row 140,000, each continuation holds 65,535 rows, and 1 +
    // 74,464/65,535 + 1 = 3 sheets. A last row of exactly 65,536 gives 2.
    const int sheetCount = lastRow < MaxRowsPerSheet ? 1 : 1 + (lastRow - MaxRowsPerSheet) / rowsPerContinuation + 1;

    // One cell XF per (bold, format) pair in use; plain General cells use the default XF.
    std::map<std::pair<bool, int>, quint16> xfIndex{{{false, 0}, DefaultCellXf}};
    quint32 textCells = 0;
    qsizetype cellCount = 0;
    for (const auto &[row, cells] : m_rows) {
        const bool bold = m_boldRows.count(row) != 0;
        for (const Cell &c : cells) {
            xfIndex.try_emplace({bold, c.format}, quint16(0));
            // Counts the LABELSST records to be written, which the SST reports as its total number
            // of references.
            textCells += c.kind == Kind::Text;
        }
        cellCount += qsizetype(cells.size());
    }
    // Header rows are copied into every continuation sheet, so their text cells are referenced
    // once more per extra sheet.
    if (sheetCount > 1) // header rows are written once per sheet
        for (int r = 0; r < headerRows; ++r)
            if (auto it = m_rows.find(r); it != m_rows.end())
                for (const Cell &c : it->second)
                    textCells += quint32(sheetCount - 1) * (c.kind == Kind::Text);
    // Keys (false,0), (false,1) and (true,0) get 15, 16 and 17 in map order, which matches the
    // write order of the XF loop below.
    quint16 nextXf = DefaultCellXf + 1;
    for (auto &[key, index] : xfIndex)
        if (key != std::pair<bool, int>{false, 0})
            index = nextXf++;

    QByteArray out;
    // A sizing estimate only: a NUMBER record takes 18 bytes with its header.
    out.reserve(4096 + cellCount * 18 + qsizetype(m_strings.size()) * 16);

    // Workbook globals.
    bof(out, 0x0005);
    header(out, RecCodepage, 2);
    le::put16(out, 1200); // UTF-16
    header(out, RecWindow1, 18);
    le::put16(out, 0); // position
    le::put16(out, 0);
    le::put16(out, 0x3A5C); // size
    le::put16(out, 0x23BE);
    le::put16(out, 0x0038); // horizontal and vertical scroll bars, sheet tabs
    le::put16(out, 0);      // active sheet
    le::put16(out, 0);      // first visible tab
    le::put16(out, 1);      // selected sheets
    le::put16(out, 0x0258); // tab bar width ratio
    header(out, RecDateMode, 2);
    le::put16(out, 0); // 1900 date system
    header(out, RecPrecision, 2);
    le::put16(out, 1); // full precision
    // Four regular fonts and then the bold one; this order puts the bold font at the index
    // BoldFont names.
    for (int i = 0; i < 4; ++i)
        font(out, false);
    font(out, true);
    for (int i = 0; i < m_formats.size(); ++i) {
        const QString &f = m_formats[i];
        // The body is a 2-byte format index, then 2 bytes of character count and 1 option byte,
        // then the characters.
        header(out, RecFormat, 2 + 3 + stringBytes(f));
        le::put16(out, quint16(FirstCustomFormat + i));
        le::put16(out, quint16(f.size()));
        le::put8(out, fitsLatin1(f) ? 0 : 1);
        putChars(out, f, !fitsLatin1(f));
    }
    // XF 0 is the one the STYLE record below names "Normal". Together the 15 style XFs occupy
    // indices 0 to 14, so cell XFs begin at DefaultCellXf.
    xf(out, 0, 0, true, 0);
    for (int i = 1; i < StyleXfCount; ++i)
        xf(out, 0, 0, true, 0xF4);
    // An XF's index is its position among XF records, so cell XFs must be written in the same map
    // order that assigned their indices.
    for (const auto &[key, index] : xfIndex) {
        const auto [bold, format] = key;
        const quint16 formatIndex = format ? quint16(FirstCustomFormat + format - 1) : 0;
        // Per the rule at xf, a cell XF flags the number format when it has one and the font when
        // bold.
        xf(out, bold ? BoldFont : 0, formatIndex, false, quint8((format ? 0x04 : 0) | (bold ? 0x08 : 0)));
    }
    header(out, RecStyle, 4);
    le::put16(out, 0x8000); // built-in style on XF 0
    le::put8(out, 0);       // "Normal"
    le::put8(out, 0xFF);

    QList<qsizetype> sheetOffsetFields;
    for (int s = 0; s < sheetCount; ++s) {
        QString name = m_sheetName;
        if (s > 0) {
            const QString suffix = QStringLiteral(" (%1)").arg(s + 1);
            // The base name is shortened so the whole name stays within 31 characters: " (2)" is 4
            // characters, leaving 27 for the base.
            name = m_sheetName.left(31 - suffix.size()) + suffix;
        }
        // The body holds a 4-byte stream offset, the visibility and type bytes, then the short
        // string's length byte, option byte and characters.
        header(out, RecBoundSheet, 6 + 2 + stringBytes(name));
        // Remembers where this sheet's BOF offset goes; it is filled in once that worksheet starts
        // below.
        sheetOffsetFields.append(out.size());
        le::put32(out, 0); // patched below
        le::put8(out, 0);  // visible
        le::put8(out, 0);  // worksheet
        putShortString(out, name);
    }
    // The SST must follow the sheet entries inside the globals, which EOF then closes.
    sharedStrings(out, m_strings, textCells);
    eof(out);

    // Worksheets.
    for (int s = 0; s < sheetCount; ++s) {
        // The offset is the absolute position of this sheet's BOF in the workbook stream.
        le::patch32(out, sheetOffsetFields[s], quint32(out.size()));
        // Logical rows [first, end) of this sheet land at local rows from `top`.
        const int first = s == 0 ? 0 : MaxRowsPerSheet + (s - 1) * rowsPerContinuation;
        const int end = s == 0 ? MaxRowsPerSheet : first + rowsPerContinuation;
        const int top = s == 0 ? 0 : headerRows;

        struct Placed
        {
            int local;
            int logical;
            const std::vector<Cell> *cells;
        };
        std::vector<Placed> rows;
        // Header rows go first at their own row numbers, which keeps `rows` ascending by local
        // row.
        if (s > 0)
            for (int r = 0; r < headerRows; ++r)
                if (auto it = m_rows.find(r); it != m_rows.end())
                    rows.push_back({r, r, &it->second});
        for (auto it = m_rows.lower_bound(first); it != m_rows.end() && it->first < end; ++it)
            rows.push_back({top + it->first - first, it->first, &it->second});

        // The dimensions come from rows that still hold cells, skipping rows emptied by setNumber.
        // The first and last column come from front() and back() because each row is sorted. A
        // sheet with no cells writes all zeros.
        int rowMin = -1, rowMax = -1, colMin = -1, colMax = -1;
        for (const Placed &p : rows) {
            if (p.cells->empty())
                continue;
            if (rowMin < 0)
                rowMin = p.local;
            rowMax = p.local;
            colMin = colMin < 0 ? p.cells->front().column : std::min<int>(colMin, p.cells->front().column);
            colMax = std::max<int>(colMax, p.cells->back().column);
        }

        bof(out, 0x0010);
        // Every sheet gets the same column widths, with the default cell XF.
        for (const auto &[column, width] : m_columnWidths) {
            header(out, RecColInfo, 12);
            le::put16(out, quint16(column));
            le::put16(out, quint16(column));
            le::put16(out, quint16(width * 256));
            le::put16(out, DefaultCellXf);
            le::put16(out, 0); // visible, no outline
            le::put16(out, 0);
        }
        header(out, RecDimensions, 14);
        le::put32(out, rowMin < 0 ? 0 : quint32(rowMin));
        le::put32(out, rowMin < 0 ? 0 : quint32(rowMax + 1));
        le::put16(out, colMin < 0 ? 0 : quint16(colMin));
        le::put16(out, colMin < 0 ? 0 : quint16(colMax + 1));
        le::put16(out, 0);

        for (const Placed &p : rows) {
            // Boldness is looked up by logical row, so copied header rows stay bold. at() finds
            // every pair because the first pass collected them from the same rows.
            const bool bold = m_boldRows.count(p.logical) != 0;
            for (const Cell &c : *p.cells) {
                const quint16 xfi = xfIndex.at({bold, c.format});
                if (c.kind == Kind::Text) {
                    header(out, RecLabelSst, 10);
                    le::put16(out, quint16(p.local));
                    le::put16(out, c.column);
                    le::put16(out, xfi);
                    le::put32(out, quint32(c.string));
                } else {
                    header(out, RecNumber, 14);
                    le::put16(out, quint16(p.local));
                    le::put16(out, c.column);
                    le::put16(out, xfi);
                    le::putDouble(out, c.number);
                }
            }
        }

        header(out, RecWindow2, 18);
        // grid lines, headings, zeros, automatic grid colour, outline symbols; the first sheet
        // is also selected and shown
        le::put16(out, s == 0 ? 0x06B6 : 0x00B6);
        le::put16(out, 0);  // top row
        le::put16(out, 0);  // left column
        le::put16(out, 64); // grid colour: automatic
        le::put16(out, 0);
        le::put16(out, 0); // zoom defaults
        le::put16(out, 0);
        le::put32(out, 0);
        eof(out);
    }
    return out;
}

// The workbook stream is stored under the stream name "Workbook".
QByteArray XlsWriter::toBytes() const
{
    return compoundFile(QStringLiteral("Workbook"), workbookStream());
}

bool XlsWriter::save(const QString &fileName, QString *error) const
{
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // Checked before anything is opened, so an existing file is left untouched.
    if (m_droppedColumns)
        return fail(QStringLiteral("Excel 97-2003 dosyasına en fazla %1 sütun yazılabilir; %2 kaydedilmedi.")
                        .arg(MaxColumns)
                        .arg(fileName));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1 dosyası kaydedilemedi: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = toBytes();
    // A write or commit failure leaves the target as it was, since QSaveFile replaces the file
    // only on commit.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return fail(QStringLiteral("%1 dosyası kaydedilemedi: %2").arg(fileName, file.errorString()));
    return true;
}

QString xlsFileName(const QString &typed)
{
    if (typed.isEmpty())
        return typed;
    const qsizetype nameStart = typed.lastIndexOf(u'/') + 1;
    const qsizetype dot = typed.lastIndexOf(u'.');
    // A dot that starts the name (".rapor") is part of the name, not an extension.
    const QString base = dot > nameStart ? typed.left(dot) : typed;
    return base + QStringLiteral(".xls");
}

} // namespace xls
