#include "dealer/assets/tablepdf.h"

#include "dealer/assets/drawingkit.h"
#include "dealer/assets/pdfpage.h"

#include <QFontMetricsF>
#include <QTextOption>
#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

constexpr qreal BodyPoints = 8;
constexpr qreal PadXMm = 1.6;
constexpr qreal PadYMm = 1.1;
constexpr qreal MaxWrappedColumnMm = 70;

struct Layout
{
    QList<qreal> widths;
    qreal headerHeight = 0;
    QList<qreal> rowHeights;
    QList<int> rowPage; // page index of each row
    int pages = 1;
};

QString cell(const QStringList &row, int column)
{
    return column < row.size() ? row.at(column) : QString();
}

qreal widestLine(const QFontMetricsF &metrics, const QString &text)
{
    qreal widest = 0;
    for (const QStringView line : QStringView(text).split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line.toString()));
    return widest;
}

// Shares `available` out: columns that need less than an equal share keep their need, the
// others share what is left equally (and wrap).
QList<qreal> fitWidths(QList<qreal> widths, qreal available)
{
    const qreal needed = std::accumulate(widths.cbegin(), widths.cend(), 0.0);
    if (needed <= available) {
        for (qreal &w : widths)
            w *= available / needed;
        return widths;
    }
    QList<qreal> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    qreal left = available;
    qreal cap = sorted.last();
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const qreal share = left / qreal(sorted.size() - i);
        if (sorted.at(i) > share) {
            cap = share;
            break;
        }
        left -= sorted.at(i);
    }
    for (qreal &w : widths)
        w = std::min(w, cap);
    return widths;
}

// Long codes without blanks break anywhere instead of running into the next column.
QTextOption cellOption(Qt::Alignment horizontal)
{
    QTextOption option(horizontal | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

qreal textHeight(QPainter &painter, qreal width, const QString &text)
{
    return painter.boundingRect(QRectF(0, 0, width, 1e9), text, cellOption(Qt::AlignLeft)).height();
}

} // namespace

QByteArray tablePdf(const QString &title, const QStringList &subtitleLines, const QStringList &headers,
                    const QList<QStringList> &rows, const QList<int> &rightAligned)
{
    pdf::PdfDocument document(title);
    const QFont body = pdf::documentFont(BodyPoints);
    const QFont bold = pdf::documentFont(BodyPoints, true);
    const QFont titleFont = pdf::documentFont(14, true);
    const QFont subtitleFont = pdf::documentFont(9);
    const QFont continuedFont = pdf::documentFont(9, true);
    const qreal padX = document.mm(PadXMm);
    const qreal padY = document.mm(PadYMm);

    qsizetype columns = headers.size();
    if (columns == 0) {
        for (const QStringList &row : rows)
            columns = std::max(columns, row.size());
    }
    auto alignment = [&](qsizetype column) {
        return rightAligned.contains(int(column)) ? Qt::AlignRight : Qt::AlignLeft;
    };

    // The orientation follows from what the columns need, so it is measured before painting.
    QList<qreal> needs(columns);
    qreal portraitNeed = 0; // with long texts wrapped, which should not turn the page on its own
    {
        const QFontMetricsF bodyMetrics(body, &document.writer());
        const QFontMetricsF boldMetrics(bold, &document.writer());
        for (qsizetype c = 0; c < columns; ++c) {
            qreal need = widestLine(boldMetrics, cell(headers, int(c)));
            for (const QStringList &row : rows)
                need = std::max(need, widestLine(bodyMetrics, cell(row, int(c))));
            needs[c] = need + 2 * padX;
            portraitNeed += std::min(needs[c], document.mm(MaxWrappedColumnMm));
        }
    }
    const bool landscape = portraitNeed > document.pageWidth() - 2 * document.mm(pdf::MarginMm);
    document.begin(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter &p = document.painter();

    const qreal left = document.mm(pdf::MarginMm);
    const qreal tableWidth = document.pageWidth() - 2 * left;
    const qreal bottom = document.pageHeight() - document.mm(14);
    const qreal lineHeight = QFontMetricsF(body, &document.writer()).lineSpacing() + 2 * padY;

    Layout layout;
    layout.widths = columns > 0 ? fitWidths(needs, tableWidth) : QList<qreal>{tableWidth};
    p.setFont(bold);
    layout.headerHeight = lineHeight;
    for (qsizetype c = 0; c < columns; ++c)
        layout.headerHeight =
            std::max(layout.headerHeight, textHeight(p, layout.widths[c] - 2 * padX, cell(headers, int(c))) + 2 * padY);

    // The table starts below the title block on the first page and below a one-line reminder
    // of the title on the others.
    const qreal below = pdf::belowLetterhead(document);
    qreal firstTop = below;
    p.setFont(titleFont);
    firstTop += p.boundingRect(QRectF(0, 0, tableWidth, 1e9), Qt::TextWordWrap, title).height() + document.mm(2);
    p.setFont(subtitleFont);
    for (const QString &line : subtitleLines)
        firstTop += p.boundingRect(QRectF(0, 0, tableWidth, 1e9), Qt::TextWordWrap, line).height();
    firstTop += document.mm(4);
    const qreal continuedHeight = QFontMetricsF(continuedFont, &document.writer()).lineSpacing();
    const qreal laterTop = below + continuedHeight + document.mm(3);
    // A row taller than a whole page is cut to one page rather than pushing the table on forever.
    const qreal tallestRow = bottom - std::max(firstTop, laterTop) - layout.headerHeight;

    p.setFont(body);
    qreal y = firstTop + layout.headerHeight;
    int page = 0;
    for (const QStringList &row : rows) {
        qreal height = lineHeight;
        for (qsizetype c = 0; c < columns; ++c)
            height = std::max(height, textHeight(p, layout.widths[c] - 2 * padX, cell(row, int(c))) + 2 * padY);
        height = std::min(height, tallestRow);
        if (y + height > bottom) {
            ++page;
            y = laterTop + layout.headerHeight;
        }
        layout.rowHeights.append(height);
        layout.rowPage.append(page);
        y += height;
    }
    layout.pages = page + 1;

    auto drawHeaderRow = [&](qreal top) {
        p.fillRect(QRectF(left, top, tableWidth, layout.headerHeight), kit::Slate);
        p.setFont(bold);
        p.setPen(Qt::white);
        qreal x = left;
        for (qsizetype c = 0; c < columns; ++c) {
            p.drawText(QRectF(x + padX, top + padY, layout.widths[c] - 2 * padX, layout.headerHeight - 2 * padY),
                       cell(headers, int(c)), cellOption(alignment(c)));
            x += layout.widths[c];
        }
        return top + layout.headerHeight;
    };
    auto startPage = [&](int index) {
        if (index > 0)
            document.newPage();
        pdf::drawLetterhead(document);
        pdf::drawPageFooter(document, index + 1, layout.pages);
        if (index == 0) {
            p.setPen(kit::Slate);
            p.setFont(titleFont);
            QRectF line = p.boundingRect(QRectF(left, below, tableWidth, 1e9), Qt::TextWordWrap, title);
            p.drawText(line, Qt::TextWordWrap, title);
            qreal top = line.bottom() + document.mm(2);
            p.setPen(kit::Ink);
            p.setFont(subtitleFont);
            for (const QString &subtitle : subtitleLines) {
                line = p.boundingRect(QRectF(left, top, tableWidth, 1e9), Qt::TextWordWrap, subtitle);
                p.drawText(line, Qt::TextWordWrap, subtitle);
                top = line.bottom();
            }
            return drawHeaderRow(firstTop);
        }
        p.setPen(kit::Ink);
        p.setFont(continuedFont);
        p.drawText(QRectF(left, below, tableWidth, continuedHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(title + u" (devamı)"_s, Qt::ElideMiddle, int(tableWidth)));
        return drawHeaderRow(laterTop);
    };

    y = startPage(0);
    if (rows.isEmpty()) {
        p.setPen(kit::Ink);
        p.setFont(body);
        p.drawText(QRectF(left + padX, y, tableWidth - 2 * padX, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   u"Kayıt bulunamadı."_s);
    }
    const QPen ruling(QColor(0xD5, 0xD9, 0xDD), document.mm(0.15));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r > 0 && layout.rowPage[r] != layout.rowPage[r - 1])
            y = startPage(layout.rowPage[r]);
        const qreal height = layout.rowHeights[r];
        if (r % 2 == 1)
            p.fillRect(QRectF(left, y, tableWidth, height), kit::RowGrey);
        p.setFont(body);
        p.setPen(Qt::black);
        qreal x = left;
        for (qsizetype c = 0; c < columns; ++c) {
            const QRectF box(x, y, layout.widths[c], height);
            p.save();
            p.setClipRect(box); // only a row cut to the page's height has text to hide
            p.drawText(box.adjusted(padX, padY, -padX, -padY), cell(rows.at(r), int(c)), cellOption(alignment(c)));
            p.restore();
            x += layout.widths[c];
        }
        y += height;
        p.setPen(ruling);
        p.drawLine(QPointF(left, y), QPointF(left + tableWidth, y));
    }
    return document.finish();
}

} // namespace assets
