/*
 * Draws a one-page card-payment receipt as a PDF. It formats the amount and time with a Turkish
 * locale, then draws the letterhead, footer, a title, a bordered table of label/value rows, a
 * total bar and a closing note, moving a running y down the page. Card numbers pass through
 * maskedCardNumber before they are shown. A non-finite amount gives an empty array instead of a
 * document.
 */
#include "dealer/assets/receiptpdf.h"

#include "dealer/assets/drawingkit.h"
#include "dealer/assets/pdfpage.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace assets {

namespace {

// Every digit but the first six and the last four replaced by '*' when the text shows more than
// ten digits; a card number that arrives masked is left as it is.
QString maskedCardNumber(const QString &card)
{
    // Counts only digits, so separators are kept. "4543 1234 5678 9012" has 16 digits; digits 6 to
    // 11 become '*', giving "4543 12** **** 9012".
    const auto digits = std::count_if(card.cbegin(), card.cend(), [](QChar c) { return c.isDigit(); });
    if (digits <= 10)
        return card;
    QString masked = card;
    qsizetype seen = 0;
    for (QChar &c : masked) {
        if (!c.isDigit())
            continue;
        if (seen >= 6 && seen < digits - 4)
            c = u'*';
        ++seen;
    }
    return masked;
}

} // namespace

QByteArray receiptPdf(const QString &customer, const QString &number, const QDateTime &when, double amount,
                      const QString &cardMasked, const QString &authCode)
{
    // NaN and infinity are rejected before any page is started.
    if (!std::isfinite(amount))
        return {};
    // The dealer's documents are Turkish whatever the server machine's settings are.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QString amountText = turkish.toString(amount, 'f', 2) + u" TL"_s;
    const QString whenText = when.isValid() ? turkish.toString(when, u"dd.MM.yyyy HH:mm"_s) : u"-"_s;
    const QString title = u"Sanal POS Tahsilat Makbuzu"_s;

    pdf::PdfDocument document(title);
    document.begin(QPageLayout::Portrait);
    QPainter &p = document.painter();
    pdf::drawLetterhead(document);
    // The page count is fixed at one, so the footer can be drawn before the content.
    pdf::drawPageFooter(document, 1, 1);

    const qreal left = document.mm(pdf::MarginMm);
    const qreal width = document.pageWidth() - 2 * left;
    qreal y = pdf::belowLetterhead(document) + document.mm(6);
    p.setPen(kit::Slate);
    p.setFont(pdf::documentFont(16, true));
    p.drawText(QRectF(left, y, width, document.mm(10)), Qt::AlignCenter, title);
    y += document.mm(16);

    const QList<std::pair<QString, QString>> fields = {
        {u"Müşteri"_s, customer.simplified()},
        {u"Makbuz No"_s, number.simplified()},
        {u"İşlem Tarihi"_s, whenText},
        {u"İşlem Türü"_s, u"Sanal POS ile kredi kartı tahsilatı (tek çekim)"_s},
        {u"Kart Numarası"_s, maskedCardNumber(cardMasked.simplified())},
        {u"Onay Kodu"_s, authCode.simplified()},
        {u"İşlem Sonucu"_s, u"ONAYLANDI"_s},
    };
    const qreal labelWidth = document.mm(45);
    const qreal pad = document.mm(3);
    const qreal boxTop = y;
    p.setFont(pdf::documentFont(10));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const auto &[label, value] = fields.at(i);
        // The height of 1e9 is effectively unbounded, so this measures how tall the wrapped value
        // really is. The regular font set before the loop, and set again after each bold label,
        // makes the measurement match the text drawn at 825.
        const QRectF valueRect =
            p.boundingRect(QRectF(left + labelWidth + pad, y + pad, width - labelWidth - 2 * pad, 1e9),
                           Qt::TextWordWrap, value.isEmpty() ? u"-"_s : value);
        // A row is at least one line tall plus padding above and below. With pad = mm(3) ≈ 35.4
        // units, a one-line row is lineSpacing + 70.9.
        const qreal height = std::max(valueRect.height(), p.fontMetrics().lineSpacing() * 1.0) + 2 * pad;
        // Shades the first, third, fifth and seventh rows.
        if (i % 2 == 0)
            p.fillRect(QRectF(left, y, width, height), kit::RowGrey);
        p.setPen(kit::Ink);
        p.setFont(pdf::documentFont(10, true));
        p.drawText(QRectF(left + pad, y, labelWidth, height), Qt::AlignLeft | Qt::AlignVCenter, label);
        p.setPen(Qt::black);
        p.setFont(pdf::documentFont(10));
        p.drawText(QRectF(left + labelWidth + pad, y + pad, valueRect.width(), height - 2 * pad),
                   Qt::TextWordWrap | Qt::AlignVCenter, value.isEmpty() ? u"-"_s : value);
        y += height;
    }
    p.setPen(QPen(kit::Slate, document.mm(0.3)));
    p.setBrush(Qt::NoBrush);
    // The border is drawn after the row fills so that they do not cover it.
    p.drawRect(QRectF(left, boxTop, width, y - boxTop));

    y += document.mm(6);
    const QRectF total(left, y, width, document.mm(16));
    p.fillRect(total, kit::Slate);
    p.setPen(Qt::white);
    p.setFont(pdf::documentFont(12, true));
    p.drawText(total.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter, u"Tahsil Edilen Tutar"_s);
    p.setFont(pdf::documentFont(16, true));
    p.drawText(total.adjusted(pad, 0, -pad, 0), Qt::AlignRight | Qt::AlignVCenter, amountText);

    // The note starts 10 mm below the total bar and wraps inside a box 20 mm high.
    y = total.bottom() + document.mm(10);
    p.setPen(QColor(0x6B, 0x72, 0x7A));
    p.setFont(pdf::documentFont(8.5));
    p.drawText(QRectF(left, y, width, document.mm(20)), Qt::TextWordWrap,
               u"Tutar, kart hamili tarafından sanal POS üzerinden ödenmiş ve cari hesabınıza alacak olarak "
               u"işlenmiştir. Bu makbuz elektronik ortamda oluşturulmuştur; ıslak imza gerektirmez."_s);
    return document.finish();
}

} // namespace assets
