/*
 * Builds the sales staff's customer picker and carries out everything it offers. Eight status
 * buttons, the search box (Enter) and the "Tümü" button each make one server call through
 * ForegroundCall on `*bag`, passing a copy of `*bilgim`. The resulting table goes through `load`
 * into `CARILER`, which the grid shows, and each focus change refreshes the detail panel. Choosing
 * a customer writes into `*bilgim` and accepts the dialog. The context menu asks for dates in a
 * Ttarihsec dialog, downloads a PDF into the documents folder and opens it. `bag` and `bilgim` are
 * dereferenced without checks, so the opener must set both before any of these actions.
 */
#include "seccariu.h"

#include "bakiyesiparislerU.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/datasnap/streamcopy.h"
#include "platform/grid/grid.h"
#include "platform/ui/uihooks.h"
#include "server/proxim.h"
#include "shared/pictures.h"
#include "shared/servercalls.h"
#include "shared/style.h"
#include "shared/utils.h"
#include "tarihsecu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QColor DetailColour(67, 76, 88);

// One customer grid column: the server field name, which also serves as the header, whether it is
// visible at the start, and a width in pixels.
struct ColumnSpec
{
    const char *field;
    bool shown;
    int width; // 0: default
};

// The array order is the grid's column order. Eleven of these columns are visible. The hidden ones
// are still loaded, because the detail panel, CariSec and report read them from the focused row
// (CARINO among them).
const ColumnSpec CustomerColumns[] = {
    {"CARINO", false, 84},
    {"CARIKOD", true, 204},
    {"CARIADI", true, 404},
    {"SATICISI", true, 0},
    {"TLBAKIYE", true, 84},
    {"DURUM", true, 90},
    {"OZELKOD", false, 204},
    {"KOD1", false, 404},
    {"KOD2", false, 404},
    {"KOD3", false, 404},
    {"KOD4", false, 404},
    {"KOD5", false, 404},
    {"TEL1", false, 204},
    {"TEL2", false, 204},
    {"ILCE", false, 204},
    {"IL", false, 244},
    {"GSM", false, 204},
    {"SEPET", true, 84},
    {"YETKILI", false, 404},
    {"INDIRIM", false, 84},
    {"VADE", false, 84},
    {"VADEKONTROLGUN", false, 84},
    {"VADEKONTROLAY", false, 84},
    {"VERGIDAIRESI", false, 204},
    {"VERGINO", false, 204},
    {"ADRES1", false, 404},
    {"ADRES2", false, 404},
    {"ANAGRUP", false, 204},
    {"ALTGRUP", false, 204},
    {"FAX1", false, 204},
    {"FAX2", false, 204},
    {"EMAIL", false, 404},
    {"ALINDI", true, 0},
    {"ONAYLANDI", true, 0},
    {"GORULDU", true, 0},
    {"HAZIRLANDI", true, 0},
    {"PARCALIHAZIRLANDI", true, 0},
};

// Text of the named field in the grid's focused row.
QString fieldText(const grid::Grid *g, const char *field)
{
    return g->focusedText(QString::fromLatin1(field));
}

// Days from the fixed base date to `date`, as a whole number in a double. The day after the base
// date gives 1.0, and an earlier date gives a negative count. This is the form in which RaporAc
// sends both dates to the server.
double dayCount(const QDate &date)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

} // namespace

// Builds the widgets only; the list stays empty until a search or a status button loads it. The
// count captions stay blank until the opener calls SepetSayisiYaz or TusSonuclari.
Tseccari::Tseccari(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("seccari"));
    setWindowTitle(QStringLiteral("Cari Seçimi"));
    resize(1350, 775);
    setFont(tahoma(11));

    CARILER = new dataset::ClientDataSet(this);
    CARILER->setObjectName(QStringLiteral("CARILER"));

    // Top panel: the eight list buttons and the search box.
    auto *top = new QWidget(this);
    top->setFixedHeight(105);
    auto *topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(4, 4, 4, 4);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    // Every button gets stretch 1 and, from statusButton, an Expanding policy, so the eight share
    // the row equally up to their 155 px maximum.
    const auto add = [&](QPushButton *b, auto handler) {
        buttons->addWidget(b, 1); // the buttons take the room first, up to their 155 px
        connect(b, &QPushButton::clicked, this, handler);
    };
    // Clearing the box first makes CariBul send an empty search term. The text is then selected so
    // that the next keystroke replaces it.
    add(statusButton("sBitBtn2", "Tüm Carileri Listeler"), [this] {
        NEdit1->clear();
        CariBul();
        NEdit1->selectAll();
        NEdit1->setFocus();
    });
    // The numbers 1 to 7 follow the button order and are sent to the server unchanged as the
    // status to list.
    add(statusButton("sepettus", "Sipariş sepetinde \r\nstok olan carileri listeler."), [this] {
        CariDurumListele(1);
        NEdit1->selectAll();
        NEdit1->setFocus();
    });
    add(statusButton("alinditus", "Yeni Alınan \r\nSiparişleri Listeler"), [this] { CariDurumListele(2); });
    add(statusButton("onaylanditus", "Onaylanan Siparişler"), [this] { CariDurumListele(3); });
    add(statusButton("goruldutus", "Görülen Siparişler"), [this] { CariDurumListele(4); });
    add(statusButton("parcalihazirlandi", "Eksik Hazırlanan siparişler"), [this] { CariDurumListele(5); });
    add(statusButton("hazirlanditus", "Hazırlanan Siparişler"), [this] { CariDurumListele(6); });
    add(statusButton("sevktus", "Sevk Edilen Siparişler"), [this] { CariDurumListele(7); });
    // Captions are set through the name hash after creation. Only "goruldutus" starts at "0"; the
    // other count buttons stay blank until their counts arrive.
    m_statusButtons.value("sBitBtn2")->setText(QStringLiteral("Tümü"));
    m_statusButtons.value("goruldutus")->setText(QStringLiteral("0"));
    buttons->addStretch(0);
    topColumn->addLayout(buttons);

    NEdit1 = new QLineEdit(top);
    NEdit1->setObjectName(QStringLiteral("NEdit1"));
    NEdit1->setFixedSize(620, 32);
    NEdit1->setFont(tahoma(20));
    NEdit1->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(246, 249, 251); }"));
    // The filter catches Return and Enter in this box and runs the search (see eventFilter).
    NEdit1->installEventFilter(this);
    // textEdited fires only on user edits, so the setText here does not call this handler again.
    // The cursor is saved first because setText moves it to the end. For example, typing "ali"
    // shows "ALI" with the cursor still after the last letter.
    connect(NEdit1, &QLineEdit::textEdited, NEdit1, [this](const QString &text) {
        const int cursor = NEdit1->cursorPosition();
        NEdit1->setText(text.toUpper());
        NEdit1->setCursorPosition(cursor);
    });
    auto *searchRow = new QHBoxLayout;
    auto *icon = new QLabel(top);
    icon->setPixmap(pictures::glyph("search").pixmap(20, 20));
    icon->setFixedSize(20, 20);
    searchRow->addWidget(icon);
    searchRow->addWidget(NEdit1);
    searchRow->addStretch(1);
    topColumn->addLayout(searchRow);

    // The customer grid and, behind a splitter, the detail panel.
    cxGrid1 = new grid::Grid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    grid::GridStyle style;
    style.font = tahoma(15);
    style.gridLine = QColor(143, 170, 220);
    style.rowHeight = 24;
    style.headerHeight = 28;
    cxGrid1->setGridStyle(style);
    QList<grid::GridColumn> columns;
    for (const ColumnSpec &c : CustomerColumns) {
        // The customer list shows the server's field names as its headers.
        grid::GridColumn column(QString::fromLatin1(c.field), QString::fromLatin1(c.field));
        column.kind = grid::CellKind::PlainText;
        column.visible = c.shown;
        if (c.width)
            column.width = c.width;
        columns << column;
    }
    cxGrid1->setColumns(columns);
    cxGrid1->setFooterVisible(true);
    cxGrid1->setFooterSummaries({grid::GridSummary(QStringLiteral("CARIKOD"))});
    cxGrid1->setIncrementalSearch(true);
    cxGrid1->setDataSet(CARILER);
    // Every change of focused row refreshes the detail panel. Double-clicking a row chooses it
    // just as "Seç" does.
    connect(cxGrid1, &grid::Grid::focusedRowChanged, this, &Tseccari::focusedRecordChanged);
    connect(cxGrid1, &grid::Grid::doubleClicked, this, &Tseccari::CariSec);

    auto *menu = new QMenu(this);
    // Adds one context-menu entry, named so that it can be found by object name, and connects it
    // to its handler.
    const auto item = [&](const char *name, const char *caption, auto handler) {
        QAction *a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
    };
    // Report 6 for the focused customer with a single date: date2 is sent equal to date1.
    item("C1", "Cari Özeti Göster", [this] { report(6, true, true, false); });
    menu->addSeparator();
    item("B1", "Bakiyelerini Göster", [this] { B1Click(); });
    menu->addSeparator();
    // Report 7 over two dates, sent with the session's own CARINO. It still needs a focused row
    // with a positive CARINO, and takes SATICISI from that row.
    item("CariAlSatTablosuSatcl1", "Cari Alış Satış Tablosu (Satıcılı)", [this] { report(7, true, false, true); });
    // Report 6 over two dates with no row required. It sends customer number 0, so the file is
    // "rapor6.pdf".
    item("CariTopluAlacakVadeleri1", "Cari Toplu Alacak Vadeleri", [this] { report(6, false, true, false); });
    cxGrid1->setContextMenu(menu);

    auto *side = new QWidget(this);
    side->setFixedWidth(380);
    groupBox = new QGroupBox(QStringLiteral("Cari Bilgileri"), side);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *details = new QGridLayout(groupBox);
    // The value labels start 88 px into the panel: captions in a fixed column on the left, the
    // values take the rest of the width.
    constexpr int ValueLeft = 88;
    constexpr int Margin = 6, Spacing = 4;
    // Subtracts what lies left of the caption column so that the value column starts at ValueLeft.
    // With no widget margin this is 88 − 0 − 6 − 4 = 78 px.
    const int captionWidth = ValueLeft - groupBox->contentsMargins().left() - Margin - Spacing; // inside the frame
    // Only the left and right margins are replaced; the top and bottom keep the style's values.
    details->setContentsMargins(Margin, details->contentsMargins().top(), Margin, details->contentsMargins().bottom());
    details->setHorizontalSpacing(Spacing);
    details->setColumnMinimumWidth(0, captionWidth);
    details->setColumnStretch(1, 1);
    QFont captionFont(QStringLiteral("MS Sans Serif"));
    captionFont.setPixelSize(11);
    captionFont.setBold(true);
    int r = 0;
    // A horizontal rule spanning both columns; it takes a row of its own.
    const auto line = [&] {
        auto *rule = new QFrame(groupBox);
        rule->setFrameShape(QFrame::HLine);
        details->addWidget(rule, r++, 0, 1, 2);
    };
    // The caption goes into the current row, aligned to the top, and each value label takes its
    // own row with `r` advancing for each. "Adres:" therefore sits beside the first of its three
    // lines.
    const auto row = [&](const char *caption, std::initializer_list<const char *> names, bool bold = true) {
        auto *c = new QLabel(QString::fromUtf8(caption), groupBox);
        QFont f = captionFont;
        f.setBold(bold);
        c->setFont(f);
        c->setStyleSheet(QStringLiteral("color: rgb(67, 76, 88);"));
        c->setFixedWidth(captionWidth);
        details->addWidget(c, r, 0, Qt::AlignTop);
        for (const char *name : names) {
            QLabel *v = detail(name);
            details->addWidget(v, r++, 1);
        }
    };
    row("CariKod:", {"carikod"});
    row("Cari Adı:", {"cariadi"});
    row("Yetkili:", {"yetkili"});
    line();
    row("Özel Kod:", {"ozelkod"});
    row("Ana Grup:", {"anagrup"});
    row("Alt Grup:", {"altgrup"});
    line();
    row("Adres:", {"adres1", "adres2", "ilce"});
    row("Vergi D.:", {"vergi"});
    row("Telefon:", {"telefon1", "telefon2"});
    row("Fax:", {"fax1", "fax2"});
    row("Gsm:", {"gsm"});
    row("E-mail:", {"email"});
    line();
    row("İndirim %:", {"indirim"});
    row("Vade (Gün):", {"vade"});
    line();
    // The balance caption is the only one that is not bold.
    row("Bakiye:", {"bakiye"}, false);
    // The balance on one line, right-aligned in its 100 px, wider when a large balance needs it.
    QLabel *balance = m_details.value("bakiye");
    balance->setWordWrap(false);
    balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balance->setMinimumWidth(100);
    // Left alignment in the cell stops the layout from stretching the label. The label keeps its
    // own width, at least 100 px, and the text is right-aligned inside it.
    details->setAlignment(balance, Qt::AlignLeft);
    // The stretch below the last row keeps the rows packed at the top of the box.
    details->setRowStretch(r, 1);
    // The box stays hidden until focusedRecordChanged finds a focused row.
    groupBox->hide();
    auto *sideColumn = new QVBoxLayout(side);
    sideColumn->addWidget(groupBox);
    sideColumn->addStretch(1);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(cxGrid1);
    splitter->addWidget(side);
    // Only the grid grows with the window; the 380 px side panel keeps its width.
    splitter->setStretchFactor(0, 1);

    Button1 = new QPushButton(QStringLiteral("Seç"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Turning off auto-default means neither button acts as the dialog's default. Enter in the
    // search box therefore runs only the search.
    for (QPushButton *b : {Button1, Button2}) {
        b->setFixedWidth(100);
        b->setAutoDefault(false);
    }
    connect(Button1, &QPushButton::clicked, this, &Tseccari::CariSec);
    // "Vazgeç" ends the whole process with exit code 0 instead of rejecting the dialog.
    connect(Button2, &QPushButton::clicked, this, [] { uihooks::exitProcess(0); });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Button1);
    bottom->addStretch(1);
    bottom->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);
    NEdit1->setFocus();
}

// Registers the button under `name` so that later code can reach it through m_statusButtons. The
// red 27-point bold text carries the counts.
QPushButton *Tseccari::statusButton(const char *name, const char *tooltip)
{
    auto *b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    m_statusButtons.insert(name, b);
    b->setToolTip(QString::fromUtf8(tooltip));
    // 155 × 60 where there is room; narrower on a small screen, so that all eight stay in reach.
    b->setMinimumSize(100, 60);
    b->setMaximumSize(155, 60);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setAutoDefault(false);
    b->setFont(tahoma(27, true));
    b->setStyleSheet(QStringLiteral("QPushButton { color: red; }"));
    return b;
}

QLabel *Tseccari::detail(const char *name)
{
    auto *l = new QLabel(groupBox);
    l->setObjectName(QString::fromLatin1(name));
    m_details.insert(name, l);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: rgb(67, 76, 88);"));
    l->setWordWrap(true);
    return l;
}

// The file number is the sum of the two arguments: report 6 for customer 1234 gives
// "rapor1240.pdf" in the documents folder.
QString Tseccari::reportPath(int raporno, int carino)
{
    return QDir(BelgelerKlasoruAl()).filePath(QStringLiteral("rapor%1.pdf").arg(raporno + carino));
}

// Each time the dialog is shown, it is resized to the primary screen's available area less 50 px
// on every side. This replaces the constructor's 1350×775. An area of 1920×1040 at (0,0) gives
// 50,50 and 1820×940.
void Tseccari::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.left() + 50, area.top() + 50, area.width() - 100, area.height() - 100);
    }
}

// Return and Enter in the search box run the search, keep the box focused with its text selected,
// and are consumed. Every other event takes the normal path.
bool Tseccari::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NEdit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CariBul();
            NEdit1->selectAll();
            NEdit1->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Replaces the dotless "ı" with "i" and trims the ends before sending. The call works on a copy of
// the session record, and its result goes to `load`.
void Tseccari::CariBul()
{
    QString aranan = NEdit1->text();
    aranan.replace(u'ı', u'i');
    aranan = aranan.trimmed();
    const TSonucBilgisi copy = *bilgim;
    load(ForegroundCall(
        *bag, [&](datasnap::DataSnapConnection &c) { return TServerMethods1Client(&c).CariAra(copy, aranan); }));
}

// Lists the customers of status `n` (see the buttons) and loads the result the same way as a
// search.
void Tseccari::CariDurumListele(int n)
{
    const TSonucBilgisi copy = *bilgim;
    load(ForegroundCall(
        *bag, [&](datasnap::DataSnapConnection &c) { return TServerMethods1Client(&c).CariSepetVer(copy, n); }));
}

// Loading and number formatting happen between beginUpdate and endUpdate. bestFit then sizes the
// columns to the new rows, and the first row gets focus when there is one.
void Tseccari::load(std::optional<dataset::Table> table)
{
    // A failed call keeps the previous list.
    if (!table)
        return;
    cxGrid1->beginUpdate();
    CARILER->LoadTable(std::move(*table));
    SayiFormatla(*CARILER);
    cxGrid1->endUpdate();
    cxGrid1->bestFit();
    if (cxGrid1->rowCount() > 0)
        cxGrid1->focusRow(0);
    // Called directly so that the panel follows the new list, and is hidden when no row is
    // focused.
    focusedRecordChanged();
}

// A failed call leaves the caption as it was. A count of 0 blanks it, and 3 shows "3".
void Tseccari::SepetSayisiYaz()
{
    const TSonucBilgisi copy = *bilgim;
    const auto count = ForegroundCall(
        *bag, [&](datasnap::DataSnapConnection &c) { return TServerMethods1Client(&c).SepetSayisi(copy); });
    if (count)
        m_statusButtons.value("sepettus")->setText(*count < 1 ? QString() : QString::number(*count));
}

// Returns early, leaving all six captions as they were, when the call fails or returns no object.
void Tseccari::TusSonuclari()
{
    const TSonucBilgisi copy = *bilgim;
    const auto counts = ForegroundCall(
        *bag, [&](datasnap::DataSnapConnection &c) { return TServerMethods1Client(&c).TusSonuclariVer(copy); });
    if (!counts || !*counts)
        return;
    const TTusSonuclari &t = **counts;
    const auto set = [this](const char *name, int value) {
        m_statusButtons.value(name)->setText(QString::number(value));
    };
    set("alinditus", t.Alindi());
    set("onaylanditus", t.Onaylandi());
    set("goruldutus", t.Goruldu());
    set("parcalihazirlandi", t.ParcaliHazirlandi());
    set("hazirlanditus", t.Hazirlandi());
    set("sevktus", t.SevkEdildi());
}

// With no focused row the panel is hidden. Otherwise every label is refilled from the focused row.
// Joined fields always contain their "/", so if ILCE and IL are both empty the label reads "/".
// The balance is TLBAKIYE formatted as an amount, followed by a space and DURUM.
void Tseccari::focusedRecordChanged()
{
    if (!cxGrid1->hasFocusedRow()) {
        groupBox->hide();
        return;
    }
    const auto set = [this](const char *label, const QString &text) { m_details.value(label)->setText(text); };
    set("carikod", fieldText(cxGrid1, "CARIKOD"));
    set("cariadi", fieldText(cxGrid1, "CARIADI"));
    set("yetkili", fieldText(cxGrid1, "YETKILI"));
    set("ozelkod", fieldText(cxGrid1, "OZELKOD"));
    set("anagrup", fieldText(cxGrid1, "ANAGRUP"));
    set("altgrup", fieldText(cxGrid1, "ALTGRUP"));
    set("adres1", fieldText(cxGrid1, "ADRES1"));
    set("adres2", fieldText(cxGrid1, "ADRES2"));
    set("ilce", fieldText(cxGrid1, "ILCE") + u'/' + fieldText(cxGrid1, "IL"));
    set("vergi", fieldText(cxGrid1, "VERGIDAIRESI") + u'/' + fieldText(cxGrid1, "VERGINO"));
    set("telefon1", fieldText(cxGrid1, "TEL1"));
    set("telefon2", fieldText(cxGrid1, "TEL2"));
    set("fax1", fieldText(cxGrid1, "FAX1"));
    set("fax2", fieldText(cxGrid1, "FAX2"));
    set("gsm", fieldText(cxGrid1, "GSM"));
    set("email", fieldText(cxGrid1, "EMAIL"));
    set("indirim", fieldText(cxGrid1, "INDIRIM"));
    set("vade", fieldText(cxGrid1, "VADE"));
    set("bakiye",
        dataset::formatFloat(dataset::AmountFormat, cxGrid1->focusedValue(QStringLiteral("TLBAKIYE")).toDouble()) +
            u' ' + fieldText(cxGrid1, "DURUM"));
    groupBox->show();
}

// Does nothing, and the window stays open, when no row is focused or its CARINO is 0 or negative.
// Otherwise the number, code and name are written into the shared session record before accept()
// closes the dialog with Accepted.
void Tseccari::CariSec()
{
    if (!cxGrid1->hasFocusedRow())
        return;
    const int carino = cxGrid1->focusedValue(QStringLiteral("CARINO")).toInt();
    if (carino <= 0)
        return;
    bilgim->SetCARINO(carino);
    bilgim->Setcarikod(fieldText(cxGrid1, "CARIKOD"));
    bilgim->SetCariAdi(fieldText(cxGrid1, "CARIADI"));
    accept();
}

// With `needsRow`, the report needs a focused row with a positive CARINO, and the salesperson name
// comes from that row. Without it, the name is the session user's ADI when MusteriTipi is 1,
// otherwise ".". Cancelling the date dialog opens nothing.
void Tseccari::report(int raporno, bool needsRow, bool single, bool sessionCustomer)
{
    int carino = 0;
    QString saticiadi;
    if (needsRow) {
        if (!cxGrid1->hasFocusedRow() || cxGrid1->focusedValue(QStringLiteral("CARINO")).toInt() <= 0)
            return;
        carino = sessionCustomer ? bilgim->CARINO() : cxGrid1->focusedValue(QStringLiteral("CARINO")).toInt();
        saticiadi = fieldText(cxGrid1, "SATICISI");
    } else {
        saticiadi = bilgim->MusteriTipi() == 1 ? bilgim->ADI() : QStringLiteral(".");
    }
    Ttarihsec dates(this);
    dates.setSingleDate(single);
    if (dates.exec() != QDialog::Accepted)
        return;
    RaporAc(raporno, carino, saticiadi, dates.date1(), single ? dates.date1() : dates.date2());
}

// Writes the report file and opens it. The old file is deleted first, so a file present afterwards
// can only have been written by this call.
void Tseccari::RaporAc(int raporno, int carino, const QString &saticiadi, const QDate &tarih1, const QDate &tarih2)
{
    const QString path = reportPath(raporno, carino);
    QFile::remove(path);
    // Creates the documents folder if it is missing, so that the file can be opened for writing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int sirano = bilgim->Sirano();
    ForegroundCall(*bag, [&](datasnap::DataSnapConnection &c) {
        // A failed, empty or short transfer leaves no file and shows nothing.
        try {
            qint64 size = 0;
            // `raporno` goes in both of the first two parameters, and the dates go as day counts
            // from dayCount. `size` receives the stream length that CopyStream checks.
            const QByteArray stream = TServerMethods1Client(&c).RaporGetir(raporno, raporno, sirano, carino, saticiadi,
                                                                           dayCount(tarih1), dayCount(tarih2), size);
            if (const std::optional<QByteArray> pdf = datasnap::CopyStream(stream, size)) {
                QFile file(path);
                if (file.open(QIODevice::WriteOnly))
                    file.write(*pdf);
            }
        } catch (const std::exception &) {
        }
    });
    // Opens the PDF with the system's handler for the file.
    if (QFile::exists(path))
        uihooks::shellOpen(path);
}

// Works with the focused row's CARINO without the positive check that CariSec and report make. The
// balance window is prepared for this opener and filled by BakiyeAlalim before exec() shows it as
// a modal dialog.
void Tseccari::B1Click()
{
    if (!cxGrid1->hasFocusedRow())
        return;
    // The focused customer's balances on a copy of the session: the session itself keeps its
    // customer.
    TSonucBilgisi copy = *bilgim;
    copy.SetCARINO(cxGrid1->focusedValue(QStringLiteral("CARINO")).toInt());
    Tbakiyesiparisler window(this, *bag, copy);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.prepareFor(Tbakiyesiparisler::Opener::CustomerSelection);
    window.BakiyeAlalim();
    window.exec();
}
