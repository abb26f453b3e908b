#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

// What the dealer's PDF documents share: an A4 writer into memory, sizes in millimetres and
// points, the letterhead and the page footer.
namespace assets::pdf {

class PdfDocument
{
public:
    explicit PdfDocument(const QString &title);
    Q_DISABLE_COPY_MOVE(PdfDocument)

    /// Measuring works before `begin`, so a layout can choose the orientation first.
    const QPdfWriter &writer() const { return m_writer; }
    void begin(QPageLayout::Orientation orientation);
    QPainter &painter() { return m_painter; }
    void newPage() { m_writer.newPage(); }

    /// Millimetres in device units.
    qreal mm(qreal millimetres) const { return millimetres * m_writer.resolution() / 25.4; }
    qreal pageWidth() const { return m_writer.width(); }
    qreal pageHeight() const { return m_writer.height(); }

    /// Ends the document and returns its bytes. The writer stamps the time of writing into the
    /// file; it is blanked so the same document is the same file.
    QByteArray finish();

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfWriter m_writer;
    QPainter m_painter;
};

/// DejaVu Sans at a point size (it has every Turkish letter).
QFont documentFont(qreal points, bool bold = false);

inline constexpr qreal MarginMm = 15;

/// Draws the dealer's letterhead at the top of the current page.
void drawLetterhead(PdfDocument &document);
/// Where a page's content starts, below the letterhead.
qreal belowLetterhead(const PdfDocument &document);

/// Writes "Sayfa n / total" at the foot of the current page.
void drawPageFooter(PdfDocument &document, int page, int total);

} // namespace assets::pdf
