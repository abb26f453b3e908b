/*
 * Builds the price-change dialog: a price box and a discount box above two labels that show the
 * net price and the net price times 1.2. An event filter on both boxes runs hesapla on each key
 * release, and hesapla reads the boxes through fiyat() and iskonto() rather than directly.
 * "Değiştir" writes the discount box's value back into it before accepting, so the limits of 0 to
 * 100 hold when the caller reads iskonto() afterwards. Callers set the starting values with
 * setValues before the dialog is shown.
 */
#include "fiyatdegistirU.h"

#include "platform/dataset/numberformat.h"
#include "platform/widgets/numberedit.h"
#include "shared/style.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace {

// Positive and negative sections of the boxes' display format: grouped digits, two decimals and
// the TL suffix, with a minus sign only in the second section.
const QString BoxFormat = QStringLiteral(",0.00 TL;-,0.00 TL");
// At least two integer digits: 5,5 shows as 05,50.
const QString ResultFormat = QStringLiteral("#,###,##00.00");

// A NaN or infinite box value is reported as 0, so neither the result labels nor the caller get a
// non-finite number.
double readable(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

Tfiyatdegistir::Tfiyatdegistir(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fiyatdegistir"));
    setWindowTitle(QStringLiteral("Fiyat Değiştir"));
    setWindowFlag(Qt::Tool);
    resize(432, 246);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setColumnStretch(1, 1);
    const auto caption = [&](int r, const char *text) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        l->setFont(tahoma(20, true));
        grid->addWidget(l, r, 0);
    };
    const auto box = [&](int r, const char *name) {
        auto *b = new widgets::NumberEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setDisplayFormat(BoxFormat);
        b->setFont(tahoma(20));
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // This filter is the only thing that refreshes the result labels; a box without it would
        // never update them.
        b->installEventFilter(this);
        grid->addWidget(b, r, 1);
        return b;
    };
    const auto result = [&](int r, const char *name) {
        // The design caption stays until the first key is released in a box.
        auto *l = new QLabel(QStringLiteral("Net Fiyat:"), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(tahoma(20, true));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, r, 1);
        return l;
    };
    caption(0, "Fiyat:");
    _fiyat = box(0, "_fiyat");
    caption(1, "İndirim Oranı %:");
    _iskonto = box(1, "_iskonto");
    _iskonto->setRange(0, 100);
    caption(2, "Net Fiyat:");
    LBLNET = result(2, "LBLNET");
    caption(3, "KDV Dahil Fiyat:");
    LABELKDV = result(3, "LABELKDV");

    Button1 = new QPushButton(QStringLiteral("Değiştir"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setMinimumSize(110, 34);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setRowStretch(4, 1);
    connect(Button1, &QPushButton::clicked, this, [this] {
        // A click takes the focus from the box, which then applies its limits (the discount
        // stays within 0–100); a click made by code does the same here.
        _iskonto->setValue(_iskonto->value());
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // The price box takes the focus first, so the user can type a price at once.
    _fiyat->setFocus();
}

void Tfiyatdegistir::setValues(double fiyat, double iskonto)
{
    _fiyat->setValue(fiyat);
    _iskonto->setValue(iskonto);
}

double Tfiyatdegistir::fiyat() const
{
    return readable(_fiyat->value());
}

double Tfiyatdegistir::iskonto() const
{
    return readable(_iskonto->value());
}

double Tfiyatdegistir::netFiyat(double fiyat, double iskonto)
{
    // Only a discount above 0 is applied: price 150 with discount 10 gives 150 − 15 = 135, while a
    // discount of 0 or a negative one returns 150 unchanged.
    return iskonto > 0 ? fiyat - fiyat * iskonto / 100 : fiyat;
}

void Tfiyatdegistir::hesapla()
{
    const double net = netFiyat(fiyat(), iskonto());
    LBLNET->setText(dataset::formatFloat(ResultFormat, net));
    // The factor 1.2 adds 20 % tax to the net price: a net of 135 shows 162 here.
    LABELKDV->setText(dataset::formatFloat(ResultFormat, net * 1.2));
}

bool Tfiyatdegistir::eventFilter(QObject *watched, QEvent *event)
{
    // Only key releases in the two boxes count; the event is still handed to QDialog, so the box
    // handles the key as usual.
    if ((watched == _fiyat || watched == _iskonto) && event->type() == QEvent::KeyRelease)
        hesapla();
    return QDialog::eventFilter(watched, event);
}
