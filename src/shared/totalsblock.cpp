/*
 * Adds up an order's lines into totals and shows them in a block of five rows of labels.
 * orderTotals walks the data set from its first row and rounds with Yuvarla after each step.
 * TotalsBlock builds pairs of caption and value labels, and setTotals writes the amounts in the
 * amount format, except the grand total, which uses the caller's format.
 */
#include "totalsblock.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "style.h"
#include "utils.h"

#include <QGridLayout>
#include <QLabel>

Totals orderTotals(dataset::ClientDataSet &lines)
{
    Totals t;
    // An inactive data set gives a default-constructed Totals. Otherwise the walk leaves the
    // cursor past the last row.
    if (!lines.Active())
        return t;
    lines.First();
    while (!lines.Eof()) {
        t.gross = Yuvarla(t.gross + lines.FieldByName(QStringLiteral("TUTAR")).AsFloat());
        t.discount = Yuvarla(t.discount + lines.FieldByName(QStringLiteral("INDIRIMTUTAR")).AsFloat());
        lines.Next();
    }
    t.net = Yuvarla(t.gross - t.discount);
    // vat is the rounded product minus net: with net 100 it is Yuvarla(120) − 100.
    t.vat = Yuvarla(t.net * 1.2) - t.net;
    t.grand = Yuvarla(t.net + t.vat);
    return t;
}

TotalsBlock::TotalsBlock(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    const auto label = [this](const char *name, const char *text, bool bold) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        if (name)
            l->setObjectName(QString::fromLatin1(name));
        l->setFont(tahoma(13, bold));
        l->setStyleSheet(QStringLiteral("color: #434C58;"));
        return l;
    };
    // Each row places a caption in column 0 and a named, right-aligned value label in column 1.
    // The value label keeps its design text until setTotals replaces it.
    const auto row = [&](int r, const char *caption, const char *name, const char *designText, bool bold) {
        grid->addWidget(label(nullptr, caption, bold), r, 0);
        QLabel *value = label(name, designText, bold);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(value, r, 1);
        return value;
    };
    aratoplaml = row(0, "Toplam:", "aratoplaml", "Aratoplam:", false);
    indiriml = row(1, "İndirim Toplam:", "indiriml", "İndirim Toplam:", false);
    nettutarl = row(2, "Ara Toplam:", "nettutarl", "İndirim Toplam:", false);
    vergil = row(3, "Vergi:", "vergil", "Vergi:", false);
    geneltoplaml = row(4, "Genel Toplam:", "geneltoplaml", "Genel Toplam:", true);
}

void TotalsBlock::setTotals(const Totals &totals, const QString &grandFormat)
{
    const auto amount = [](double v) { return dataset::formatFloat(dataset::AmountFormat, v); };
    aratoplaml->setText(amount(totals.gross));
    indiriml->setText(amount(totals.discount));
    nettutarl->setText(amount(totals.net));
    vergil->setText(amount(totals.vat));
    geneltoplaml->setText(dataset::formatFloat(grandFormat, totals.grand));
}
