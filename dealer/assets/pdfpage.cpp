/*
 * Builds the dealer's PDF pages in memory. PdfDocument writes through a QPdfWriter into a QBuffer
 * over its own byte array, and the free functions draw the shared letterhead and footer with its
 * painter. Calls must come in this order: construct, optionally measure through writer(), begin
 * with an orientation, draw (calling newPage between pages), then finish. finish ends the painter
 * and returns the bytes.
 */
#include "dealer/assets/pdfpage.h"

#include "dealer/assets/drawingkit.h"

#include <QPageSize>

using namespace Qt::StringLiterals;

namespace assets::pdf {

namespace {
constexpr int Resolution = 300;
constexpr qreal LetterheadTopMm = 10;
constexpr qreal LetterheadRuleMm = 15; // from the letterhead's top
} // namespace

// Members are initialised in declaration order: bytes, buffer, writer, painter. That order lets
// the buffer wrap an existing array and the writer receive a constructed buffer, so it must be
// kept if the header changes.
PdfDocument::PdfDocument(const QString &title) : m_buffer(&m_bytes), m_writer(&m_buffer)
{
    // The buffer must be open for writing before begin starts the painter on the writer.
    m_buffer.open(QIODevice::WriteOnly);
    m_writer.setResolution(Resolution);
    m_writer.setPageSize(QPageSize(QPageSize::A4));
    m_writer.setPageMargins(QMarginsF(0, 0, 0, 0)); // margins are drawn by the layouts
    m_writer.setTitle(title);
    m_writer.setCreator(QString::fromUtf16(kit::DealerName));
}

void PdfDocument::begin(QPageLayout::Orientation orientation)
{
    m_writer.setPageOrientation(orientation);
    m_painter.begin(&m_writer);
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
}

QByteArray PdfDocument::finish()
{
    m_painter.end();
    m_buffer.close();
    // Blanks rather than removes, so the cross-reference offsets stay right.
    const QByteArray key = "/CreationDate (";
    // Looks for the first "/CreationDate (" and the first ')' after it. With the key at offset 100
    // and ')' at 130, the 31 bytes from 100 to 130 become spaces and the length stays the same. If
    // the key or the ')' is missing, end is not greater than start and nothing is replaced.
    const qsizetype start = m_bytes.indexOf(key);
    const qsizetype end = start < 0 ? -1 : m_bytes.indexOf(')', start);
    if (end > start)
        m_bytes.replace(start, end - start + 1, QByteArray(end - start + 1, ' '));
    return m_bytes;
}

QFont documentFont(qreal points, bool bold)
{
    QFont font(u"DejaVu Sans"_s);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

qreal belowLetterhead(const PdfDocument &document)
{
    // Content starts below the 10 mm letterhead top, the rule 15 mm below that and a further 5 mm
    // gap: 30 mm from the top of the page. At 300 dpi that is 30 × 300 / 25.4 ≈ 354.3 device
    // units.
    return document.mm(LetterheadTopMm + LetterheadRuleMm + 5);
}

void drawLetterhead(PdfDocument &document)
{
    QPainter &p = document.painter();
    const qreal left = document.mm(MarginMm);
    const qreal right = document.pageWidth() - document.mm(MarginMm);
    const qreal top = document.mm(LetterheadTopMm);

    p.setPen(kit::Slate);
    p.setFont(documentFont(17, true));
    p.drawText(QRectF(left, top, right - left, document.mm(9)), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf16(kit::DealerName));
    p.setPen(QColor(0x6B, 0x72, 0x7A));
    p.setFont(documentFont(8));
    p.drawText(QRectF(left, top + document.mm(9), right - left, document.mm(4.5)), Qt::AlignLeft | Qt::AlignVCenter,
               u"Otomotiv Yedek Parça Toptan Satış"_s);
    // The right-hand line is centred over 13.5 mm, the height of the name (9 mm) plus the subtitle
    // (4.5 mm) together, so it sits level with the middle of both.
    p.drawText(QRectF(left, top, right - left, document.mm(13.5)), Qt::AlignRight | Qt::AlignVCenter,
               u"B2B Sipariş Sistemi"_s);
    p.fillRect(QRectF(left, top + document.mm(LetterheadRuleMm), right - left, document.mm(0.7)), kit::Orange);
}

void drawPageFooter(PdfDocument &document, int page, int total)
{
    QPainter &p = document.painter();
    const qreal left = document.mm(MarginMm);
    const qreal width = document.pageWidth() - 2 * left;
    // The page margins are zero, so pageHeight is the full sheet and the footer rule lies 11 mm
    // above its bottom edge.
    const qreal y = document.pageHeight() - document.mm(11);
    p.fillRect(QRectF(left, y, width, document.mm(0.25)), QColor(0xB0, 0xB6, 0xBC));
    p.setPen(QColor(0x6B, 0x72, 0x7A));
    p.setFont(documentFont(7.5));
    const QRectF line(left, y + document.mm(1), width, document.mm(5));
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf16(kit::DealerName));
    p.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
               u"Sayfa "_s + QString::number(page) + u" / "_s + QString::number(total));
}

} // namespace assets::pdf
