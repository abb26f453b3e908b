/*
 * Builds a fixed-size tool dialog of three stacked panels. The first holds labels for the line's
 * codes and names, the second holds labels for its quantities with the spin box for the new
 * balance, and the third holds the two buttons. setLine fills the labels, and the spin box's key
 * presses pass through the dialog's event filter first. Both Enter and Değiştir store the chosen
 * number in m_confirmed before accept, and yeniBakiye reads it once exec has returned.
 */
#include "bakiyedegistirU.h"

#include "platform/dataset/displaytext.h"
#include "platform/widgets/spinedit.h"
#include "shared/style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The box's range: Enter confirms without applying it, while Değiştir applies it first.
constexpr int MinimumBalance = 1;
constexpr int MaximumBalance = 1000;

} // namespace

Tbakiyedegistir::Tbakiyedegistir(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("bakiyedegistir"));
    setWindowTitle(QStringLiteral("Bakiye Değiştir"));
    setWindowFlag(Qt::Tool);
    setFixedSize(545, 320);
    setFont(tahoma(11, true));

    // Each call adds a caption and a plain-text value label in row r of the given grid, advances r
    // and returns the value label. Plain text keeps a code or name holding markup from being
    // rendered as rich text.
    const auto rows = [this](QWidget *panel, QGridLayout *grid, int &r, const char *caption, const char *name) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), panel), r, 0);
        auto *value = new QLabel(panel);
        value->setObjectName(QString::fromLatin1(name));
        value->setTextFormat(Qt::PlainText);
        grid->addWidget(value, r++, 1);
        return value;
    };

    // The line: its codes and names.
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel1"));
    auto *topGrid = new QGridLayout(top);
    topGrid->setContentsMargins(10, 6, 10, 6);
    topGrid->setVerticalSpacing(2);
    topGrid->setColumnStretch(1, 1);
    int r = 0;
    barkod = rows(top, topGrid, r, "Barkod:", "barkod");
    adi = rows(top, topGrid, r, "Açıklama:", "adi");
    finishkod = rows(top, topGrid, r, "Finish Kod:", "finishkod");
    marka = rows(top, topGrid, r, "Marka:", "marka");
    model = rows(top, topGrid, r, "Model:", "model");

    // The quantities and the new balance.
    auto *middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("Panel2"));
    middle->setFont(tahoma(13, true));
    auto *middleGrid = new QGridLayout(middle);
    middleGrid->setContentsMargins(10, 4, 10, 4);
    middleGrid->setVerticalSpacing(2);
    middleGrid->setColumnStretch(1, 1);
    // `r` was advanced by the top panel and must restart for the middle grid.
    r = 0;
    alinansiparis = rows(middle, middleGrid, r, "Alınan sipariş:", "alinansiparis");
    teslimedilen = rows(middle, middleGrid, r, "Teslim Edilen:", "teslimedilen");
    elimizde = rows(middle, middleGrid, r, "Elimizde:", "elimizde");
    eskibakiye = rows(middle, middleGrid, r, "Eski bakiye:", "eskibakiye");
    // The new-balance row follows the four label rows, so it lands at row 4.
    middleGrid->addWidget(new QLabel(QStringLiteral("Yeni bakiye:"), middle), r, 0);
    adet = new widgets::SpinEdit(middle);
    adet->setObjectName(QStringLiteral("adet"));
    adet->setRange(MinimumBalance, MaximumBalance);
    adet->setValue(1); // not the old balance: the user types the new one
    adet->setFont(tahoma(20));
    adet->setStyleSheet(QStringLiteral("QSpinBox { background: rgb(246, 249, 251); }"));
    adet->setFixedWidth(160);
    // With the filter, the dialog's eventFilter sees the box's key presses before the box does.
    adet->installEventFilter(this);
    middleGrid->addWidget(adet, r, 1, Qt::AlignLeft);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel3"));
    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(10, 4, 10, 8);
    Button1 = new QPushButton(QStringLiteral("Değiştir"), bottom);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Vazgeç"), bottom);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false); // Enter belongs to the box
        b->setMinimumSize(120, 36);
    }
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    connect(Button1, &QPushButton::clicked, this, &Tbakiyedegistir::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tbakiyedegistir::Button2Click);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(middle, 1);
    layout->addWidget(bottom);
    adet->setFocus();
}

void Tbakiyedegistir::setLine(const Line &line, bool onHandShown)
{
    barkod->setText(line.barkod);
    adi->setText(line.aciklama);
    finishkod->setText(line.finishkod);
    marka->setText(line.marka);
    model->setText(line.model);
    alinansiparis->setText(dataset::plainNumberText(line.alinan));
    teslimedilen->setText(dataset::plainNumberText(line.teslim));
    elimizde->setText(onHandShown ? dataset::plainNumberText(line.eldeki) : QString());
    elimizde->setVisible(onHandShown);
    eskibakiye->setText(dataset::plainNumberText(line.bakiye));
}

int Tbakiyedegistir::yeniBakiye() const
{
    // Before a confirmation, a text of 25 gives 25 and a text with no number gives 1. Once set,
    // m_confirmed wins over whatever the box holds later.
    return m_confirmed ? *m_confirmed : adet->typedValue().value_or(1);
}

void Tbakiyedegistir::Button1Click()
{
    // A click takes the focus from the box, which then applies its limits; a click made by
    // code (or by a key) must do the same.
    adet->setValue(adet->typedValue().value_or(1));
    // Stored before accept, so the box's own change on losing the focus cannot alter the answer.
    m_confirmed = adet->value();
    accept();
}

void Tbakiyedegistir::Button2Click()
{
    reject();
}

bool Tbakiyedegistir::eventFilter(QObject *watched, QEvent *event)
{
    // adetKeyDown: Enter never reaches the box; it confirms what is typed, limits not applied,
    // when that is above 0.
    if (watched == adet && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Here m_confirmed is still empty, so the typed text decides. A text with no number
            // counts as 1 and is accepted; 0 or a negative number is swallowed and the dialog
            // stays open.
            if (const int typed = yeniBakiye(); typed > 0) {
                m_confirmed = typed;
                accept();
            }
            // Every Enter is consumed, accepted or not, so neither the box nor the dialog's
            // default-button handling sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tbakiyedegistir::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Typing replaces the starting 1.
    adet->setFocus();
    adet->selectAll();
}
