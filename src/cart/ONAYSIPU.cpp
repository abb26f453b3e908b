/*
 * Builds and drives the order confirmation dialog and the routine that sends the order through it.
 * Ac creates the window, stores the connection and session record, writes the summary and loads
 * the delivery and cargo kinds. Checking a cargo kind loads that kind's companies into `kargo` and
 * the drop-down, and choosing a company shows its notice. "Evet" checks the three choices, copies
 * their ids into td, kt and KN and accepts. SiparisGonder opens the dialog only when the cart has
 * a marked line; after acceptance it sends those ids with the note and reloads the cart on
 * success.
 */
#include "ONAYSIPU.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/grid/gridstyle.h"
#include "server/proxim.h"
#include "shared/servercalls.h"
#include "shared/style.h"
#include "shared/utils.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Dynamic property name under which each kind radio button carries its integer id; fillKinds
// writes it and kindId reads it back, so both must use this same key.
const char *const KindIdProperty = "id";

// Replaces the radio buttons of a kind group with one per row: the name (second column) as
// caption, the integer id (first column) carried by the button.
void fillKinds(QGroupBox *box, QButtonGroup *buttons, const dataset::Table &kinds)
{
    // Removing each button from the group before deleting it keeps the group from holding a
    // deleted pointer, and deleting the widget also takes it out of the box layout, so a refill
    // never leaves the previous kinds behind.
    for (QAbstractButton *b : buttons->buttons()) {
        buttons->removeButton(b);
        delete b;
    }
    // Buttons are added in row order, so the group's button list follows the server's order;
    // TeslimKargoDoldur relies on this to preselect the second kind.
    for (int row = 0; row < kinds.rowCount(); ++row) {
        auto *radio = new QRadioButton(kinds.value(row, 1).toString(), box);
        radio->setProperty(KindIdProperty, kinds.value(row, 0).toInt());
        buttons->addButton(radio);
        box->layout()->addWidget(radio);
    }
}

// Reads back the id stored by fillKinds; a button without the property yields 0, because an
// invalid QVariant converts to 0.
qint32 kindId(const QAbstractButton *radio)
{
    return radio->property(KindIdProperty).toInt();
}

} // namespace

// Lays out the fixed 894×526 tool window from top to bottom: the choice strip, the summary, the
// red warning, the question and the Evet/Hayır row. The kind groups are created empty here and are
// filled by Ac once the connection is known.
TONAYSIP::TONAYSIP(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ONAYSIP"));
    setWindowTitle(QStringLiteral("Sipariş Onay"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(894, 526);

    // `kargo` is parented to the dialog, so it is destroyed with the window; it is reloaded on
    // every cargo-kind change.
    kargo = new dataset::ClientDataSet(this);
    kargo->setObjectName(QStringLiteral("kargo"));

    // Choice strip: delivery kinds, cargo kinds, cargo company with its notice, the note.
    auto *strip = new QWidget(this);
    strip->setFixedHeight(171);
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(4, 4, 4, 4);

    // Creates one titled, fixed-width group box with a vertical layout and an exclusive button
    // group, adds it to the strip, and hands the group back through the reference. fillKinds later
    // relies on the box having this layout.
    const auto kindGroup = [&](const QString &caption, const QString &name, int width, QButtonGroup *&buttons) {
        auto *box = new QGroupBox(caption, strip);
        box->setObjectName(name);
        box->setFixedWidth(width);
        new QVBoxLayout(box);
        buttons = new QButtonGroup(box);
        stripRow->addWidget(box);
        return box;
    };
    teslimbox = kindGroup(QStringLiteral("Teslim Durumu"), QStringLiteral("teslimbox"), 135, teslimButtons);
    boxkargo = kindGroup(QStringLiteral("Kargo Türleri"), QStringLiteral("boxkargo"), 208, kargoButtons);

    auto *companyBox = new QGroupBox(QStringLiteral("Kargo"), strip);
    companyBox->setFixedWidth(224);
    auto *companyColumn = new QVBoxLayout(companyBox);
    kargocombo = new QComboBox(companyBox);
    kargocombo->setObjectName(QStringLiteral("kargocombo"));
    kargocombo->setFixedWidth(212);
    uyarikargo = new QLabel(companyBox);
    uyarikargo->setObjectName(QStringLiteral("uyarikargo"));
    uyarikargo->setFixedSize(210, 59);
    uyarikargo->setWordWrap(true);
    uyarikargo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    companyColumn->addWidget(kargocombo);
    companyColumn->addWidget(uyarikargo);
    companyColumn->addStretch(1);
    stripRow->addWidget(companyBox);

    auto *noteBox = new QGroupBox(QStringLiteral("Mesaj"), strip);
    auto *noteColumn = new QVBoxLayout(noteBox);
    aciklamagir = new QPlainTextEdit(noteBox);
    aciklamagir->setObjectName(QStringLiteral("aciklamagir"));
    aciklamagir->setFont(tahoma(11, true));
    aciklamagir->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #F6F9FB; }"));
    noteColumn->addWidget(aciklamagir);
    stripRow->addWidget(noteBox, 1);

    // Courier New keeps the three captions equally wide, so the values line up.
    QFont fixed = grid::GridStyle::makeFont(QStringLiteral("Courier New"), 16, true);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    summaryLabel->setFont(fixed);
    // Plain text keeps user, customer or warning text from being read as rich-text markup.
    summaryLabel->setTextFormat(Qt::PlainText);
    summaryLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    summaryLabel->setContentsMargins(8, 0, 8, 0);

    warningLabel = new QLabel(this);
    warningLabel->setObjectName(QStringLiteral("warningLabel"));
    warningLabel->setFont(fixed);
    warningLabel->setTextFormat(Qt::PlainText);
    warningLabel->setWordWrap(true);
    warningLabel->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    warningLabel->setContentsMargins(8, 0, 8, 0);

    auto *question = new QLabel(QStringLiteral("Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?"), this);
    question->setObjectName(QStringLiteral("questionLabel"));
    question->setFont(tahoma(20, true));
    question->setAlignment(Qt::AlignCenter);

    auto *buttonStrip = new QWidget(this);
    buttonStrip->setFixedHeight(81);
    auto *buttonRow = new QHBoxLayout(buttonStrip);
    buttonRow->setContentsMargins(4, 3, 4, 3);
    Button1 = new QPushButton(QStringLiteral("Evet"), buttonStrip);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Hayır"), buttonStrip);
    Button2->setObjectName(QStringLiteral("Button2"));
    // With auto-default off, neither button becomes the dialog's default, so Enter in the note box
    // or the drop-down does not press Evet or Hayır.
    for (QPushButton *b : {Button1, Button2}) {
        b->setFixedSize(128, 75);
        b->setFont(tahoma(16, true));
        b->setAutoDefault(false);
    }
    buttonRow->addWidget(Button1);
    buttonRow->addStretch(1);
    buttonRow->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(strip);
    layout->addWidget(summaryLabel, 1);
    layout->addWidget(warningLabel);
    layout->addWidget(question);
    layout->addWidget(buttonStrip);

    // Only a change of cargo kind fetches its companies; a click on the chosen kind does not.
    connect(kargoButtons, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool checked) {
        if (checked)
            boxkargoClick();
    });
    // Every index change fires this handler, including the reset to -1 by clear() and the
    // automatic pick of a sole company, so the notice always follows the drop-down.
    connect(kargocombo, &QComboBox::currentIndexChanged, this, &TONAYSIP::kargocomboChange);
    connect(Button1, &QPushButton::clicked, this, &TONAYSIP::Button1Click);
    // Hayır rejects at once; nothing is written, so td, kt and KN stay 0.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// The connection and record pointers are set before TeslimKargoDoldur because that call clones
// `bagc`. The total is formatted once with AmountFormat and kept in `toplam`, so the summary and
// any later reader see the same text.
std::unique_ptr<TONAYSIP> TONAYSIP::Ac(QWidget *owner, datasnap::DataSnapConnection &connection, const QString &uyari,
                                       TSonucBilgisi &bilgi, double toplam)
{
    std::unique_ptr<TONAYSIP> window(new TONAYSIP(owner));
    window->sbilgi = &bilgi;
    window->bagc = &connection;
    window->toplam = dataset::formatFloat(dataset::AmountFormat, toplam);
    window->warningLabel->setText(uyari);
    // The captions are padded to the same length, so in the fixed-pitch font the three values
    // start in the same column.
    window->summaryLabel->setText(QStringLiteral("Kullanıcı: ") + bilgi.ADI() + QStringLiteral("\r\n") +
                                  QStringLiteral("Cari     : ") + bilgi.CariAdi() + QStringLiteral("\r\n") +
                                  QStringLiteral("Tutar    : ") + window->toplam);
    window->TeslimKargoDoldur();
    return window;
}

// QPlainTextEdit separates lines with '\n'; splitting and rejoining turns "a\nb" into "a\r\nb".
QString TONAYSIP::aciklama() const
{
    return aciklamagir->toPlainText().split(u'\n').join(QStringLiteral("\r\n"));
}

// Loads both kind lists in one foreground call. The delivery group gets a default choice but the
// cargo group does not, so no company list is fetched until the user checks a cargo kind.
void TONAYSIP::TeslimKargoDoldur()
{
    // The lists come over a clone, so the main connection stays as the opener left it.
    const std::unique_ptr<datasnap::DataSnapConnection> clone = bagc->Clone();
    ForegroundCall(*clone, [this](datasnap::DataSnapConnection &c) {
        fillKinds(teslimbox, teslimButtons, TServerMethods1Client(&c).TeslimVer());
        // The second delivery kind is the usual one; with a single kind, that one.
        const QList<QAbstractButton *> delivery = teslimButtons->buttons();
        // With no delivery kinds nothing is checked, and Evet will then ask for one. Example:
        // three kinds pick index 1; one kind picks qMin(1, 0) = 0.
        if (!delivery.isEmpty())
            delivery.at(qMin(1, delivery.size() - 1))->setChecked(true);
        fillKinds(boxkargo, kargoButtons, TServerMethods1Client(&c).KargoVer());
    });
}

// Fetches the companies of one cargo kind on the main connection and rebuilds the drop-down. The
// table is checked for the three columns the dialog reads, so a table missing one is handled like
// a failed call rather than failing later in FindField or FieldByName.
void TONAYSIP::KargolarDoldur(qint32 kargoTuru)
{
    auto companies = ForegroundCall(*bagc, [kargoTuru](datasnap::DataSnapConnection &c) {
        dataset::Table t = TServerMethods1Client(&c).KargolarVer(kargoTuru);
        for (const char *name : {"ADI", "SIRANO", "UYARI"}) {
            if (t.findColumn(QString::fromLatin1(name)) < 0)
                throw std::runtime_error(std::string("KargolarVer: '") + name + "' sütunu yok");
        }
        return t;
    });
    // Clearing emits an index change to -1, which empties the notice through kargocomboChange
    // before the new list arrives.
    kargocombo->clear();
    if (!companies) {
        // The previous kind's companies must not stay choosable under the new kind: the order
        // would carry a company of another cargo kind.
        kargo->Close();
        return;
    }
    kargo->LoadTable(std::move(*companies));
    const int adi = kargo->FindField(QStringLiteral("ADI"));
    // The blank first entry keeps index 0 meaning "no company", so entry n stands for row n-1 of
    // `kargo`; chosenCompanyRow depends on this offset.
    kargocombo->addItem(QStringLiteral(" "));
    for (int row = 0; row < kargo->RecordCount(); ++row)
        kargocombo->addItem(kargo->displayText(row, adi));
    // A kind served by one company needs no choice.
    if (kargocombo->count() == 2)
        kargocombo->setCurrentIndex(1);
}

// Runs only when a cargo kind becomes checked. The notice is cleared first, so the previous
// company's text never stays under the new kind.
void TONAYSIP::boxkargoClick()
{
    uyarikargo->clear();
    if (const QAbstractButton *kind = kargoButtons->checkedButton())
        KargolarDoldur(kindId(kind));
}

int TONAYSIP::chosenCompanyRow() const
{
    // The entries after the blank one are the rows of `kargo` in order; going by position
    // rather than by name keeps two companies of the same name apart.
    const int row = kargocombo->currentIndex() - 1;
    // Examples: index 0 (the blank entry) gives -1; index 3 gives row 2; index -1 after clear()
    // gives -2, which is reported as -1.
    return row >= 0 && row < kargo->RecordCount() ? row : -1;
}

// Shows the UYARI text of the chosen company under the drop-down, or nothing for the blank entry.
void TONAYSIP::kargocomboChange()
{
    const int row = chosenCompanyRow();
    uyarikargo->setText(row < 0 ? QString() : kargo->displayText(row, kargo->FindField(QStringLiteral("UYARI"))));
}

// Checks the delivery kind, then the cargo kind, then the company, and stops at the first one
// missing with a warning; only the company case moves focus, to the drop-down. On success it moves
// `kargo`'s cursor to the chosen row so FieldByName reads that company's SIRANO, stores the three
// ids and accepts.
void TONAYSIP::Button1Click()
{
    const QAbstractButton *teslim = teslimButtons->checkedButton();
    if (!teslim) {
        MesajGoster(QStringLiteral("Lütfen Teslim Durumu Seçiniz !"), mtUyari, mbTamamSet, mbTamam);
        return;
    }
    const QAbstractButton *tur = kargoButtons->checkedButton();
    if (!tur) {
        MesajGoster(QStringLiteral("Lütfen Kargo Türünü Seçiniz !"), mtUyari, mbTamamSet, mbTamam);
        return;
    }
    const int row = chosenCompanyRow();
    if (row < 0) {
        MesajGoster(QStringLiteral("Lütfen Kargo  Seçiniz !"), mtUyari, mbTamamSet, mbTamam);
        kargocombo->setFocus();
        return;
    }
    kargo->SetRecNo(row);
    KN = static_cast<qint32>(kargo->FieldByName(QStringLiteral("SIRANO")).AsInteger());
    td = kindId(teslim);
    kt = kindId(tur);
    accept();
}

bool SiparisGonder(QWidget *owner, dataset::ClientDataSet &sepet, datasnap::DataSnapConnection &bagc,
                   TSonucBilgisi &sbilgi, const QString &uyari, double toplam, const std::function<void()> &sepetYukle)
{
    // A cart without the mark column has no marked line either.
    if (sepet.FindField(QStringLiteral("SEC")) < 0 || !SeciliVarMi(sepet)) {
        MesajGoster(QStringLiteral("Gönderilecek Parça Yok "), mtUyari, mbTamamSet, mbTamam);
        return false;
    }
    // The window is held in a unique_ptr, so it is destroyed when this function returns, after its
    // td, kt, KN and note have been read in the call below.
    const std::unique_ptr<TONAYSIP> window = TONAYSIP::Ac(owner, bagc, uyari, sbilgi, toplam);
    if (window->exec() != QDialog::Accepted)
        return false;

    // The server orders the lines it holds as marked; the proxy consumes the record it sends.
    const TSonucBilgisi bilgi = sbilgi;
    // `called` separates three outcomes: the lambda never ran (the connection failed), it ran and
    // raised, or it returned the server's answer.
    bool called = false;
    const std::optional<bool> recorded = ForegroundCall(bagc, [&](datasnap::DataSnapConnection &c) {
        called = true;
        return TServerMethods1Client(&c).SiparisKaydet(bilgi, sbilgi.CARINO(), window->td, window->kt,
                                                       window->aciklama(), sbilgi.Sirano(), window->KN);
    });
    // Only a true answer counts as recorded; the cart is then fetched again so the ordered lines
    // show their new state.
    if (recorded.value_or(false)) {
        MesajGoster(QStringLiteral("Siparişiniz Gönderildi !"), mtBilgi, mbTamamSet, mbTamam);
        if (sepetYukle)
            sepetYukle();
        return true;
    }
    // An error of the call itself has gone to the error report already.
    const bool callRaised = called && !recorded;
    // The error box appears when the lambda never ran or the server answered false, but not when
    // the call itself raised.
    if (!callRaised)
        MesajGoster(QStringLiteral("Sipariş Göndermede Hata"), mtHata, mbTamamSet, mbTamam);
    return false;
}
