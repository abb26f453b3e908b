/*
 * The add-to-cart dialog and the routines that open it. It reads a stock row or a cart line from a
 * client data set by column name, shows the item, its picture and its prices, and lets the user
 * pick a quantity rounded to whole packs. On OK it sends a new line (SepetEkle2) or a changed line
 * (SepetGuncelle2) to the server. The static opening routines each load the picture with a
 * blocking foreground call, fill a modal dialog, run it, and send only when it is accepted. A
 * reload callback refreshes the cart when the server answers 1. ItemPicture shows the decoded JPEG
 * scaled down to fit, or a drawn placeholder.
 */
#include "stokayarintiU.h"

#include "platform/dataset/clientdataset.h"
#include "platform/datasnap/datasnaperror.h"
#include "platform/datasnap/streamcopy.h"
#include "platform/ui/uihooks.h"
#include "platform/widgets/numberedit.h"
#include "platform/widgets/spinedit.h"
#include "server/proxim.h"
#include "shared/servercalls.h"
#include "shared/style.h"
#include "shared/utils.h"

#include <QBuffer>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Upper limit of the quantity box; Setkoliadet lowers it to a whole number of packs, e.g. 12 per
// pack gives 10000 / 12 * 12 = 9996.
constexpr int MaxQuantity = 10000;
const QString TextColour = QStringLiteral("color: #434C58;");

// Reading the data set's current row by column name. A missing column or a data set without
// a current row reads as null, so a short row never stops the dialog.
bool hasCurrentRow(const dataset::ClientDataSet &ds)
{
    // RecNo counts from 0, so an inactive or empty data set, or a position past the last record,
    // has no current row.
    return ds.Active() && ds.RecNo() >= 0 && ds.RecNo() < ds.RecordCount();
}

QVariant cell(const dataset::ClientDataSet &ds, const char *name)
{
    const int column = ds.FindField(QString::fromLatin1(name));
    if (column < 0 || !hasCurrentRow(ds))
        return {};
    // Raw value of the current row; displayText below gives the formatted text used for the
    // labels.
    return ds.value(ds.RecNo(), column);
}

QString displayText(const dataset::ClientDataSet &ds, const char *name)
{
    const int column = ds.FindField(QString::fromLatin1(name));
    if (column < 0 || !hasCurrentRow(ds))
        return {};
    return ds.displayText(ds.RecNo(), column);
}

double number(const dataset::ClientDataSet &ds, const char *name)
{
    // A null variant converts to 0, so a missing amount column reads as 0.
    return cell(ds, name).toDouble();
}

// Whole numbers are read the way amounts are rounded: a VAT of 17.6 counts as 18.
int integer(const dataset::ClientDataSet &ds, const char *name)
{
    const double value = number(ds, name);
    // Clamping before llround keeps the result inside int, and NaN or infinity read as 0: 17.6
    // gives 18, -2.5 gives -3, 3e9 gives 2147483647.
    return std::isfinite(value) ? static_cast<int>(std::llround(std::clamp(value, -2147483648.0, 2147483647.0))) : 0;
}

// The pack quantity of a stock row; 1 when the row has none.
int packOf(const dataset::ClientDataSet &row)
{
    const QVariant v = cell(row, "OZELKOD1");
    bool ok = false;
    // Null or non-numeric text leaves ok false and gives 1; a numeric 0 or a negative value is
    // returned as is, and Setkoliadet raises it to 1.
    const int pack = v.isNull() ? 0 : v.toInt(&ok);
    return ok ? pack : 1;
}

// The values a new cart line is built from, taken while the dialog opens: a page fetch that
// finishes behind the modal dialog may reload the data set, and the line sent must be the one
// the user saw.
struct NewLine
{
    int stokno = 0;
    QString barkod;
    QString stokadi;
    // Read through integer(), so a fractional VAT is sent already rounded.
    double kdv = 0;
    double fiyat = 0;
    // IND1 to IND4 in order; ind[0] goes to a different argument position of SepetEkle2 than the
    // other three.
    double ind[4] = {};
    int k = 0;
};

NewLine newLineFrom(const dataset::ClientDataSet &row)
{
    NewLine l;
    l.stokno = integer(row, "STOK_STOKNO");
    l.barkod = cell(row, "BARKOD").toString();
    l.stokadi = cell(row, "ADI").toString();
    l.kdv = integer(row, "KDV");
    l.fiyat = number(row, "FIYAT");
    l.ind[0] = number(row, "IND1");
    l.ind[1] = number(row, "IND2");
    l.ind[2] = number(row, "IND3");
    l.ind[3] = number(row, "IND4");
    l.k = integer(row, "K");
    return l;
}

// The cart-line counterpart of NewLine: it holds no price, quantity or stock number, because the
// price comes from the dialog's birimfiyat box and the quantity from quantity().
struct ChangedLine
{
    int sirano = 0;
    QString barkod;
    QString stokadi;
    double kdv = 0;
    double ind[4] = {};
};

// sirano comes from the caller, while every other value comes from the current row of sepet.
ChangedLine changedLineFrom(const dataset::ClientDataSet &sepet, int sirano)
{
    ChangedLine l;
    l.sirano = sirano;
    // Barcode and name are read as display text here, not as the raw values newLineFrom uses.
    l.barkod = displayText(sepet, "BARKOD");
    l.stokadi = displayText(sepet, "STOKADI");
    l.kdv = integer(sepet, "KDV");
    l.ind[0] = number(sepet, "INDIRIMORANI1");
    l.ind[1] = number(sepet, "INDIRIMORANI2");
    l.ind[2] = number(sepet, "INDIRIMORANI3");
    l.ind[3] = number(sepet, "INDIRIMORANI4");
    return l;
}

int sendNewLine(datasnap::DataSnapConnection &bagc, const TSonucBilgisi &session, const NewLine &l, double miktar,
                const Tstokayarinti::CartReload &reload)
{
    // The call uses a local copy of the session, and CARINO and Sirano are read from that same
    // copy.
    const TSonucBilgisi copy = session;
    const std::optional<qint32> answer = ForegroundCall(bagc, [&](datasnap::DataSnapConnection &c) {
        return TServerMethods1Client(&c).SepetEkle2(copy, copy.CARINO(), l.stokno, l.barkod, l.stokadi, miktar, l.kdv,
                                                    l.fiyat, l.ind[0], copy.Sirano(), l.k, l.ind[1], l.ind[2],
                                                    l.ind[3]);
    });
    // Only an answer of 1 reloads the cart; an empty answer is returned as 0, like any other
    // refusal.
    if (answer == 1 && reload)
        reload();
    return answer.value_or(0);
}

int sendChangedLine(datasnap::DataSnapConnection &bagc, const TSonucBilgisi &session, const ChangedLine &l,
                    double fiyat, double miktar, const Tstokayarinti::CartReload &reload)
{
    const TSonucBilgisi copy = session;
    const std::optional<qint32> answer = ForegroundCall(bagc, [&](datasnap::DataSnapConnection &c) {
        // The stock-number argument is always 0 here; the cart line is named by l.sirano.
        return TServerMethods1Client(&c).SepetGuncelle2(copy, copy.CARINO(), 0, l.barkod, l.stokadi, miktar, l.kdv,
                                                        fiyat, l.ind[0], copy.Sirano(), l.sirano, l.ind[1], l.ind[2],
                                                        l.ind[3]);
    });
    if (answer == 1 && reload)
        reload();
    return answer.value_or(0);
}

// Shared by the three add modes: picture, fill, modal dialog, and the line on OK.
void openAddMode(QWidget *parent, datasnap::DataSnapConnection &bagc, const TSonucBilgisi &session,
                 const dataset::ClientDataSet &row, Tstokayarinti::Source source,
                 const Tstokayarinti::CartReload &reload)
{
    // Without a current row no dialog opens and nothing is sent.
    if (!hasCurrentRow(row))
        return;
    const NewLine line = newLineFrom(row);
    Tstokayarinti dialog(parent);
    // The picture is fetched before the dialog is filled and shown, so a slow server delays the
    // dialog itself.
    Tstokayarinti::StokResmiYukle(bagc, line.stokno, dialog.picture());
    dialog.fillFromStockRow(row, source);
    // On cancel nothing is sent and the cart is not reloaded.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // quantity() rounds to whole packs once more, and the server's answer is not used.
    sendNewLine(bagc, session, line, dialog.quantity(), reload);
}

} // namespace

// ---- ItemPicture ----

ItemPicture::ItemPicture(QWidget *parent) : QWidget(parent), m_image(placeholder()) {}

void ItemPicture::setImage(const QImage &image)
{
    // A null image switches back to the placeholder and sets the flag that says so.
    m_placeholder = image.isNull();
    m_image = m_placeholder ? placeholder() : image;
    update();
}

QImage ItemPicture::placeholder()
{
    // Drawn once, on first use, as a function-local static; every later call returns that same
    // image.
    static const QImage picture = [] {
        QImage image(240, 180, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink(0xB8, 0xC0, 0xCA);
        p.setPen(QPen(ink, 4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(40, 30, 160, 110), 10, 10);
        // A mountain and a sun: the usual sign for "no picture yet".
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawPolygon(
            QPolygonF{QPointF(52, 128), QPointF(100, 72), QPointF(130, 104), QPointF(150, 88), QPointF(188, 128)});
        p.drawEllipse(QPointF(160, 60), 12, 12);
        p.setPen(ink);
        p.setFont(tahoma(16, true));
        // The caption goes in a band under the frame: y 146 to 176 of the 180-pixel image.
        p.drawText(QRectF(0, 146, 240, 30), Qt::AlignCenter, QStringLiteral("Resim Yok"));
        return image;
    }();
    return picture;
}

void ItemPicture::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QSize size = m_image.size();
    // Images are only scaled down, keeping their aspect: 480x360 in a 240x240 widget becomes
    // 240x180, and a smaller image keeps its size.
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    // The target is centred both ways in the widget.
    target.moveCenter(rect().center());
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_image);
}

// ---- Tstokayarinti ----

Tstokayarinti::Tstokayarinti(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("stokayarinti"));
    setWindowTitle(QStringLiteral("Sepete Ekle"));
    // With the fixed panels of 97 and 190 pixels, the picture gets the remaining stretch of the
    // 631-pixel height.
    setFixedSize(550, 631);

    // Item panel: captions on the left, values beside them.
    auto *itemPanel = new QWidget(this);
    itemPanel->setObjectName(QStringLiteral("Panel1"));
    itemPanel->setFixedHeight(97);
    auto *items = new QGridLayout(itemPanel);
    items->setContentsMargins(10, 6, 10, 6);
    items->setVerticalSpacing(2);
    // Adds a caption and an empty value label to row r; the value label is named after the field
    // and returned for the member.
    const auto itemRow = [&](int r, const QString &caption, const char *name) {
        auto *c = new QLabel(caption, itemPanel);
        auto *v = new QLabel(itemPanel);
        v->setObjectName(QString::fromLatin1(name));
        for (QLabel *l : {c, v}) {
            l->setFont(tahoma(11));
            l->setStyleSheet(TextColour);
        }
        items->addWidget(c, r, 0);
        items->addWidget(v, r, 1);
        return v;
    };
    barkod = itemRow(0, QStringLiteral("Barkod:"), "barkod");
    adi = itemRow(1, QStringLiteral("Açıklama:"), "adi");
    finishkod = itemRow(2, QStringLiteral("Finish Kod:"), "finishkod");
    marka = itemRow(3, QStringLiteral("Marka:"), "marka");
    model = itemRow(4, QStringLiteral("Model:"), "model");
    // Only the value column stretches, so the captions keep their width.
    items->setColumnStretch(1, 1);

    m_picture = new ItemPicture(this);
    m_picture->setObjectName(QStringLiteral("picture"));

    // Entry panel: quantity, the four amounts, and the two buttons on the right.
    auto *entryPanel = new QWidget(this);
    entryPanel->setObjectName(QStringLiteral("Panel2"));
    entryPanel->setFixedHeight(190);
    auto *entry = new QGridLayout(entryPanel);
    entry->setContentsMargins(10, 6, 10, 6);
    entry->setVerticalSpacing(4);
    // Only Label2 and indirimoran get names, and their captions are the ones fillFromStockRow
    // rewrites.
    const auto caption = [&](int r, const QString &text, const char *name = nullptr) {
        auto *l = new QLabel(text, entryPanel);
        if (name)
            l->setObjectName(QString::fromLatin1(name));
        l->setFont(tahoma(20));
        l->setStyleSheet(TextColour);
        entry->addWidget(l, r, 0);
        return l;
    };
    const auto amount = [&](int r, const char *name) {
        auto *box = new widgets::NumberEdit(entryPanel);
        box->setObjectName(QString::fromLatin1(name));
        box->setFixedWidth(121);
        box->setFont(tahoma(20));
        // Amount boxes are read-only, so only the quantity is typed; the filter still sees their
        // key releases.
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->installEventFilter(this);
        entry->addWidget(box, r, 1);
        return box;
    };
    caption(0, QStringLiteral("Adet:"));
    adet = new widgets::SpinEdit(entryPanel);
    adet->setObjectName(QStringLiteral("adet"));
    adet->setFixedWidth(281);
    adet->setFont(tahoma(20));
    adet->setStyleSheet(QStringLiteral("QSpinBox { background: #F6F9FB; }"));
    // A provisional range of 1 to MaxQuantity, until Setkoliadet sets the pack limits.
    adet->setRange(1, MaxQuantity);
    adet->installEventFilter(this);
    // The quantity box spans columns 1 and 2, over the button column.
    entry->addWidget(adet, 0, 1, 1, 2);
    Label2 = caption(1, QStringLiteral("Fiyat:"), "Label2");
    birimfiyat = amount(1, "birimfiyat");
    indirimoran = caption(2, QStringLiteral("İndirim:"), "indirimoran");
    indtutar = amount(2, "indtutar");
    caption(3, QStringLiteral("KDV Dahil:"));
    kdvdahiltutar = amount(3, "kdvdahiltutar");
    caption(4, QStringLiteral("Tutar:"));
    geneltutar = amount(4, "geneltutar");

    ParcaliTus1 = new QPushButton(QStringLiteral("Sipariş ekle"), entryPanel);
    ParcaliTus1->setObjectName(QStringLiteral("ParcaliTus1"));
    ParcaliTus2 = new QPushButton(QStringLiteral("Vazgeç"), entryPanel);
    ParcaliTus2->setObjectName(QStringLiteral("ParcaliTus2"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {ParcaliTus1, ParcaliTus2}) {
        b->setFont(tahoma(14, true));
        b->setMinimumHeight(40);
        b->setAutoDefault(false); // Enter confirms only from the quantity box
        buttons->addWidget(b);
    }
    // The two buttons share one layout spanning rows 1 to 4 of column 2, beside the amounts.
    entry->addLayout(buttons, 1, 2, 4, 1);
    entry->setColumnStretch(2, 1);
    connect(ParcaliTus1, &QPushButton::clicked, this, &Tstokayarinti::ParcaliTus1Click);
    connect(ParcaliTus2, &QPushButton::clicked, this, &Tstokayarinti::ParcaliTus2Click);
    // Each text change recomputes the totals; rounding to packs waits for editingFinished.
    connect(adet, &QSpinBox::textChanged, this, &Tstokayarinti::adetChange);
    connect(adet, &QAbstractSpinBox::editingFinished, this, &Tstokayarinti::adetExit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(itemPanel);
    layout->addWidget(m_picture, 1);
    layout->addWidget(entryPanel);
    adet->setFocus();
}

void Tstokayarinti::Setkoliadet(int v)
{
    // Rounding divides by the pack, so a missing or nonsensical pack counts as single pieces.
    v = qMax(1, v);
    // Pack 12 gives step 12, value 12, minimum 12 and maximum 9996; a pack above MaxQuantity makes
    // the pack itself the maximum.
    m_koliadet = v;
    adet->setSingleStep(v);
    adet->setValue(v);
    adet->setMinimum(v);
    // The top limit is a whole number of packs, so rounding up never ends between packs.
    adet->setMaximum(qMax(v, MaxQuantity / v * v));
}

void Tstokayarinti::TutarHesapla()
{
    // The typed quantity, or 1 when unreadable, times the VAT-inclusive unit price in kdvlifiyat.
    const int q = adet->typedValue().value_or(1);
    geneltutar->setValue(Yuvarla(q * kdvlifiyat));
}

void Tstokayarinti::TutarYenile()
{
    // Uses the kdvdahiltutar box rather than kdvlifiyat, and falls back to one pack. adetChange
    // runs it after TutarHesapla, so its total is the one shown; for new items the two may differ.
    const int q = adet->typedValue().value_or(adet->minimum());
    geneltutar->setValue(Yuvarla(kdvdahiltutar->value() * q));
}

// Pack rounding: 13 pieces with 12 per box become 24; 0, negatives and unreadable text become
// one pack, and the box's limits cap the rest.
void Tstokayarinti::adetExit()
{
    // 64-bit arithmetic keeps q + p - rest from overflowing near the int limit.
    const qint64 q = adet->typedValue().value_or(adet->minimum());
    const qint64 p = m_koliadet;
    const qint64 rest = q % p;
    // rest is 0 or negative for 0 and negative input, which is left as is and raised to one pack
    // by the clamp.
    const qint64 rounded = rest > 0 ? q + p - rest : q;
    adet->setValue(static_cast<int>(std::clamp<qint64>(rounded, adet->minimum(), adet->maximum())));
}

int Tstokayarinti::quantity()
{
    // Rounds first, so the caller gets whole packs even when editingFinished never fired.
    adetExit();
    return adet->value();
}

void Tstokayarinti::fillFromStockRow(const dataset::ClientDataSet &row, Source source)
{
    barkod->setText(displayText(row, "BARKOD"));
    adi->setText(displayText(row, "ADI"));
    finishkod->setText(displayText(row, "FINISHKOD"));
    marka->setText(displayText(row, "MARKA"));
    model->setText(displayText(row, "MODEL"));
    // Setting the pack changes the quantity, and adetChange then runs before the prices are set;
    // FormShow recomputes once the dialog is shown.
    Setkoliadet(packOf(row));

    const double fiyat = number(row, "FIYAT");
    const double kdvdahil = number(row, "KDVDAHIL");
    const double netfiyat = number(row, "NETFIYAT");
    const QString indirim = displayText(row, "INDIRIMYAZI");
    const int k = integer(row, "K");
    const auto campaignCaptions = [&] {
        Label2->setText(QStringLiteral("Kampanyalı Fiyat:"));
        indirimoran->setText(QStringLiteral("Kampanyalı ") + indirim);
    };
    const auto serverPrices = [&] {
        birimfiyat->setValue(fiyat);
        kdvdahiltutar->setValue(kdvdahil);
        indtutar->setValue(netfiyat);
        // kdvlifiyat is the VAT-inclusive unit price TutarHesapla multiplies by the quantity.
        kdvlifiyat = kdvdahil;
    };

    switch (source) {
    case Source::StockList:
        if (k < 0) // no known campaign state: no prices offered
            break;
        serverPrices();
        // K of 0 shows a plain discount caption; any positive K shows the campaign captions.
        if (k == 0)
            indirimoran->setText(QStringLiteral("İndirim: %") + indirim);
        else
            campaignCaptions();
        break;
    case Source::NewItems:
        // The box holds this client's VAT computation, the first total the server's price:
        // the two may differ in the last cent.
        serverPrices();
        // Net 100 with KDV 18 gives Yuvarla(100 * 1.18) = 118.
        kdvdahiltutar->setValue(Yuvarla(netfiyat * (number(row, "KDV") / 100 + 1)));
        indirimoran->setText(QStringLiteral("İndirim:  % ") + indirim);
        // For campaign rows the server's KDVDAHIL replaces the computed value.
        if (k > 0) {
            kdvdahiltutar->setValue(kdvdahil);
            campaignCaptions();
        }
        break;
    case Source::CampaignItems:
        serverPrices();
        // Campaign items get campaign captions whatever their K.
        campaignCaptions();
        break;
    }
}

void Tstokayarinti::fillFromCartLine(const dataset::ClientDataSet &line, const dataset::ClientDataSet *stockRow)
{
    barkod->setText(displayText(line, "BARKOD"));
    adi->setText(displayText(line, "STOKADI"));
    finishkod->setText(displayText(line, "FINISHKOD"));
    marka->setText(displayText(line, "MARKA"));
    model->setText(displayText(line, "MODEL"));
    // The cart line carries no pack quantity. A stock row counts only when it is this item:
    // another item's pack would round this line to the wrong boxes.
    const bool sameItem =
        stockRow && hasCurrentRow(*stockRow) && integer(*stockRow, "STOK_STOKNO") == integer(line, "STOKNO");
    Setkoliadet(sameItem ? packOf(*stockRow) : 1);

    const double net = number(line, "NETBIRIMFIYAT");
    // Net 50 with KDV 20 gives Yuvarla(50 * 1.2) = 60, used for both the box and the total.
    const double withVat = Yuvarla(net * (number(line, "KDV") / 100 + 1));
    // This value is what SepetSatirDegistir sends back as the price.
    birimfiyat->setValue(number(line, "BIRIMFIYAT"));
    kdvdahiltutar->setValue(withVat);
    indtutar->setValue(net);
    kdvlifiyat = withVat;
    // Set after Setkoliadet, so the box's limits clamp it: MIKTAR 5 with a pack of 12 shows 12.
    // Rounding up within the range waits for adetExit.
    adet->setValue(integer(line, "MIKTAR"));
}

void Tstokayarinti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on exec's own show, not on a show coming from the window system, and computes the first
    // total once the prices are filled.
    if (!event->spontaneous())
        FormShow();
}

bool Tstokayarinti::event(QEvent *event)
{
    // Each activation selects the quantity text, so typing replaces it.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

bool Tstokayarinti::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == adet) { // adetKeyDown
            // Enter in the quantity box confirms the same way the button does, pack rounding
            // included.
            ParcaliTus1Click();
            return true;
        }
        // Enter in the price box is swallowed there and goes no further.
        if (enter && watched == birimfiyat) // birimfiyatKeyDown
            return true;
    } else if (event->type() == QEvent::KeyRelease &&
               (watched == birimfiyat || watched == indtutar || watched == kdvdahiltutar || watched == geneltutar)) {
        // A key release in any amount box recomputes the total from kdvdahiltutar; the event is
        // still passed on below.
        TutarYenile(); // birimfiyatKeyUp
    }
    return QDialog::eventFilter(watched, event);
}

void Tstokayarinti::FormShow()
{
    TutarHesapla();
}

void Tstokayarinti::FormActivate()
{
    adet->selectAll();
}

void Tstokayarinti::adetChange()
{
    TutarHesapla();
    TutarYenile();
}

// Every way of confirming rounds to whole packs first, Enter included: a quantity typed and
// confirmed at once is sent in packs too, never below one pack.
void Tstokayarinti::ParcaliTus1Click()
{
    adetExit();
    accept();
}

void Tstokayarinti::ParcaliTus2Click()
{
    reject();
}

// ---- opening routines ----

void Tstokayarinti::SepetSatirDegistir(QWidget *parent, datasnap::DataSnapConnection &bagc,
                                       const TSonucBilgisi &session, const dataset::ClientDataSet &sepet,
                                       const dataset::ClientDataSet *stockRow, const CartReload &reload)
{
    if (!hasCurrentRow(sepet))
        return;
    // The line number comes from the current row, read before the dialog opens.
    const int sirano = integer(sepet, "SIRANO");
    const ChangedLine line = changedLineFrom(sepet, sirano);
    Tstokayarinti dialog(parent);
    // The picture is looked up by the cart line's STOKNO.
    StokResmiYukle(bagc, integer(sepet, "STOKNO"), dialog.picture());
    dialog.fillFromCartLine(sepet, stockRow);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The price is the read-only birimfiyat box, which holds the line's BIRIMFIYAT as filled. On
    // an answer of 1, sendChangedLine has already reloaded, and the cart is reloaded again below.
    sendChangedLine(bagc, session, line, dialog.birimfiyat->value(), dialog.quantity(), reload);
    // Reloaded whatever the answer, so a refused change still shows the server's cart.
    if (reload)
        reload();
}

void Tstokayarinti::StokSepeteEkle(QWidget *parent, datasnap::DataSnapConnection &bagc, const TSonucBilgisi &session,
                                   const dataset::ClientDataSet &stok, const CartReload &reload)
{
    // Each add routine differs only in the Source, which picks how fillFromStockRow sets prices
    // and captions.
    openAddMode(parent, bagc, session, stok, Source::StockList, reload);
}

void Tstokayarinti::YeniSepeteEkle(QWidget *parent, datasnap::DataSnapConnection &bagc, const TSonucBilgisi &session,
                                   const dataset::ClientDataSet &YENILER, const CartReload &reload)
{
    openAddMode(parent, bagc, session, YENILER, Source::NewItems, reload);
}

void Tstokayarinti::KampanyaliSepeteEkle(QWidget *parent, datasnap::DataSnapConnection &bagc,
                                         const TSonucBilgisi &session, const dataset::ClientDataSet &kampstok,
                                         const CartReload &reload)
{
    openAddMode(parent, bagc, session, kampstok, Source::CampaignItems, reload);
}

void Tstokayarinti::StokResmiYukle(datasnap::DataSnapConnection &bagc, int stokno, ItemPicture *picture)
{
    QString failure;
    // The lambda catches its own errors and keeps their text, so a failure gives an empty image
    // and a message, never an exception.
    const std::optional<QImage> image = ForegroundCall(bagc, [&](datasnap::DataSnapConnection &c) -> QImage {
        try {
            qint64 boy = 0;
            const QByteArray stream = TServerMethods1Client(&c).ResimVer5(stokno, boy);
            // CopyStream takes the length the server reported; when it gives nothing, the image
            // stays empty and no message is shown.
            const std::optional<QByteArray> bytes = datasnap::CopyStream(stream, boy);
            if (!bytes)
                return {};
            QBuffer buffer;
            buffer.setData(*bytes);
            QImageReader reader(&buffer, "jpeg");
            reader.setAutoDetectImageFormat(false); // only a JPEG is a picture here
            QImage decoded;
            // A failed decode records the reader's error and returns the null image.
            if (!reader.read(&decoded))
                failure = QStringLiteral("Resim hatası: ") + reader.errorString();
            return decoded;
        } catch (const datasnap::DataSnapError &e) {
            failure = QStringLiteral("Aktarım hatası: ") + e.text();
        } catch (const std::exception &e) {
            failure = QStringLiteral("Hata: ") + datasnap::errorText(e);
        }
        return {};
    });
    // The message is shown only after the server call has returned.
    if (!failure.isEmpty())
        uihooks::showPlainMessage(failure);
    // A null picture pointer is allowed; the placeholder stays unless a non-null image was
    // decoded.
    if (picture && image && !image->isNull())
        picture->setImage(*image);
}

int Tstokayarinti::SepetSatirEkle(datasnap::DataSnapConnection &bagc, const TSonucBilgisi &session,
                                  const dataset::ClientDataSet &row, double miktar, const CartReload &reload)
{
    // No current row returns 0 without a server call, the same value as a call that did not go
    // through.
    if (!hasCurrentRow(row))
        return 0;
    return sendNewLine(bagc, session, newLineFrom(row), miktar, reload);
}

int Tstokayarinti::SepetSatirGuncelle(datasnap::DataSnapConnection &bagc, const TSonucBilgisi &session,
                                      const dataset::ClientDataSet &sepet, int sirano, double fiyat, double miktar,
                                      const CartReload &reload)
{
    if (!hasCurrentRow(sepet))
        return 0;
    // The caller's sirano names the line, while the barcode, name, VAT and discounts come from the
    // current row of sepet.
    return sendChangedLine(bagc, session, changedLineFrom(sepet, sirano), fiyat, miktar, reload);
}
