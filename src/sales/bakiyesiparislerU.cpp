/*
 * Lists a customer's open order balances in a grid fed by a client dataset, with a bottom panel
 * for the focused line's order details, its two messages, the totals and the buttons. BakiyeAlalim
 * loads the rows from the server, formats them and recomputes the totals. A zero-time timer turns
 * focus changes into one order-detail fetch per idle moment. Each server call goes through call(),
 * which marks m_inCall so that a focus change arriving during a call is deferred. The context menu
 * deletes, changes the balance of or reprices the focused line and reloads the list after a
 * successful call.
 */
#include "bakiyesiparislerU.h"

#include "bakiyedegistirU.h"
#include "fiyatdegistirU.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/grid/grid.h"
#include "platform/grid/xlsexport.h"
#include "server/proxim.h"
#include "shared/legend.h"
#include "shared/menus.h"
#include "shared/pictures.h"
#include "shared/servercalls.h"
#include "shared/style.h"
#include "shared/totalsblock.h"
#include "shared/utils.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using grid::GridColumn;

namespace {

// Screens this wide or narrower get best-fit column widths; wider ones are arranged by weight.
constexpr int NarrowScreenUpTo = 1152;

// How a column starts: Hidden columns can be turned on from the grid's column menu, while
// HiddenFixed ones are shown only through prepareFor.
enum class Shown {
    Yes,
    Hidden,      ///< hidden, offered in the column menu
    HiddenFixed, ///< hidden and not offered
};

// One row of the column table; balanceColumns turns each row into a GridColumn, in table order.
struct ColumnSpec
{
    const char *field;
    const char *caption; ///< null: the field name is the header
    Shown shown;
    int width; ///< 0: the grid's default
    int weight;
};

// Every column in order. The opener shows ILKFIYAT, ELDEKI, ALINANSIPARIS and VERILENSIPARIS
// for sales staff (prepareFor).
const ColumnSpec Columns[] = {
    {"VERILISTARIHI", "Sipariş Tarihi", Shown::Yes, 84, 1},
    {"SIRANO", nullptr, Shown::HiddenFixed, 84, 0},
    {"SIPARISNO", "Sipariş No", Shown::HiddenFixed, 84, 0},
    {"TARIH", "Tarih", Shown::Hidden, 84, 1},
    {"AKTAR", nullptr, Shown::HiddenFixed, 84, 0},
    {"STOKNO", nullptr, Shown::HiddenFixed, 84, 0},
    {"BARKOD", "Barkod", Shown::Yes, 196, 2},
    {"FINISHKOD", "FinishKod", Shown::Yes, 169, 2},
    {"OEMNO", "OEMNo", Shown::Yes, 178, 2},
    {"STOKADI", "Stok Açıklama", Shown::Yes, 291, 3},
    {"MIKTAR", "Miktar", Shown::Yes, 84, 1},
    {"BIRIMFIYAT", "Birim Fiyat", Shown::Yes, 84, 1},
    {"ILKFIYAT", "İlk Fiyat", Shown::HiddenFixed, 0, 1},
    {"TUTAR", "Tutar", Shown::Yes, 84, 1},
    {"INDIRIMYAZI", "İn.Oranı%", Shown::Yes, 0, 2},
    {"INDIRIMORANI1", "İn.Oranı%", Shown::Hidden, 84, 1},
    {"INDIRIMORANI2", nullptr, Shown::Hidden, 84, 1},
    {"INDIRIMORANI3", nullptr, Shown::Hidden, 84, 1},
    {"INDIRIMORANI4", nullptr, Shown::Hidden, 0, 1},
    {"INDIRIMTUTAR", "İndirim Tutar", Shown::HiddenFixed, 84, 1},
    {"NETBIRIMFIYAT", "Net Fiyat", Shown::Yes, 84, 1},
    {"KDV", nullptr, Shown::Yes, 84, 1},
    {"VERGITUTARI", "Vergi Tutarı", Shown::Yes, 84, 1},
    {"NETTUTAR", "Net Tutar", Shown::Yes, 84, 1},
    {"KUR", "Kur", Shown::Hidden, 44, 1},
    {"KURTL", nullptr, Shown::HiddenFixed, 84, 1},
    {"VERENIDNO", nullptr, Shown::HiddenFixed, 84, 1},
    {"SAAT", "Saat", Shown::Hidden, 84, 1},
    {"TESLIMID", nullptr, Shown::HiddenFixed, 84, 1},
    {"KARGOID", nullptr, Shown::HiddenFixed, 84, 1},
    {"ACIKLAMA", "Açıklama", Shown::Hidden, 84, 1},
    {"IDNO", nullptr, Shown::HiddenFixed, 84, 1},
    {"VERENSIRANO", nullptr, Shown::HiddenFixed, 84, 1},
    {"VEREN", "Veren", Shown::Yes, 133, 1},
    {"CARIKOD", "Cari Kod", Shown::HiddenFixed, 204, 1},
    {"CARIADI", "Cari Adı", Shown::HiddenFixed, 404, 1},
    {"OEM1", nullptr, Shown::Hidden, 244, 1},
    {"OEM3", nullptr, Shown::Hidden, 244, 1},
    {"OEM2", nullptr, Shown::Hidden, 244, 1},
    {"OEM4", nullptr, Shown::Hidden, 244, 1},
    {"STOK_STOKNO", nullptr, Shown::HiddenFixed, 84, 1},
    {"URETICIKODU", nullptr, Shown::HiddenFixed, 404, 1},
    {"DIGERADI", nullptr, Shown::Hidden, 404, 1},
    {"DPKOD", nullptr, Shown::Hidden, 404, 1},
    {"MARKA", "Marka", Shown::Hidden, 404, 1},
    {"MODEL", "Model", Shown::Hidden, 404, 1},
    {"ANAGRUP", "Ana Grup", Shown::Hidden, 404, 1},
    {"OZELKOD", "Özel Kod", Shown::Hidden, 204, 1},
    {"PKOD", nullptr, Shown::Hidden, 404, 1},
    {"TESLIM", nullptr, Shown::HiddenFixed, 354, 0},
    {"KARGO", nullptr, Shown::HiddenFixed, 354, 0},
    {"TESLIMEDILEN", "Teslim Edilen", Shown::Yes, 74, 1},
    {"KALAN", "Kalan Bakiye", Shown::Yes, 74, 1},
    {"IDNO", nullptr, Shown::HiddenFixed, 0, 0}, // a second column on the order number
    {"STOKHAR_NO", nullptr, Shown::HiddenFixed, 0, 0},
    {"ELDEKI", "Eldeki", Shown::HiddenFixed, 0, 1},
    {"DURUM", "Durum", Shown::Yes, 0, 1},
    {"ALINANSIPARIS", nullptr, Shown::HiddenFixed, 0, 1},
    {"VERILENSIPARIS", nullptr, Shown::HiddenFixed, 0, 1},
};

// Builds the grid's columns in the table's order, applying caption, width, weight, visibility and
// the two special cell kinds.
QList<GridColumn> balanceColumns()
{
    QList<GridColumn> columns;
    QStringList ids;
    for (const ColumnSpec &s : Columns) {
        const QString field = QString::fromLatin1(s.field);
        GridColumn c(field, s.caption ? QString::fromUtf8(s.caption) : field);
        // A field shown twice gets a second id: IDNO, then IDNO_2.
        const int seen = ids.count(field);
        ids << field;
        if (seen > 0)
            c.withId(field + QStringLiteral("_") + QString::number(seen + 1));
        c.weight = s.weight;
        // A width of 0 leaves the GridColumn's own default width.
        if (s.width > 0)
            c.width = s.width;
        // Both kinds of hidden column are hidden; only HiddenFixed is also kept out of the menu,
        // which is why showColumn re-offers a column as well as showing it.
        if (s.shown != Shown::Yes)
            c.hidden();
        if (s.shown == Shown::HiddenFixed)
            c.notOffered();
        // DURUM draws the stock-status icons instead of its value; INDIRIMYAZI is drawn as plain
        // text; both are centred.
        if (field == u"DURUM")
            c.withIcons(pictures::stockStatusItems()).aligned(Qt::AlignHCenter);
        else if (field == u"INDIRIMYAZI")
            c.as(grid::CellKind::PlainText).aligned(Qt::AlignHCenter);
        columns << c;
    }
    return columns;
}

QLabel *valueLabel(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

// bagim and bilgi point at the caller's connection and session record rather than copies. Both
// must outlive the window, and a customer chosen later in the session is the one the next load
// reads.
Tbakiyesiparisler::Tbakiyesiparisler(QWidget *owner, datasnap::DataSnapConnection &connection, TSonucBilgisi &session)
    : QDialog(owner), bagim(&connection), bilgi(&session)
{
    setObjectName(QStringLiteral("bakiyesiparisler"));
    setWindowTitle(QStringLiteral("Bakiye Siparişler"));
    resize(1284, 636);
    setFont(tahoma(11));
    bakiyesepet = new dataset::ClientDataSet(this);
    bakiyesepet->setObjectName(QStringLiteral("bakiyesepet"));
    buildWindow();

    // The focused line's order details are fetched when the event loop is next free, not
    // inside every focus change: a focus change (re)starts a zero-time timer, and the line
    // focused when it fires is fetched. Key repeats that pile up while a fetch blocks (the
    // down arrow held through a long list on a slow line) are all handled before the next
    // fetch, so calls never queue up behind each other: one fetch per idle moment, for the
    // line focused then. A single click still fetches at once, and the labels always end up
    // showing the focused line's order.
    m_focusTimer.setSingleShot(true);
    m_focusTimer.setInterval(0);
    connect(&m_focusTimer, &QTimer::timeout, this, &Tbakiyesiparisler::cxGridDBTableView1FocusedRecordChanged);
    // Each focus change restarts the single-shot timer, so changes made before it fires merge into
    // one fetch.
    connect(cxGrid2, &grid::Grid::focusedRowChanged, &m_focusTimer, qOverload<>(&QTimer::start));
}

Tbakiyesiparisler::~Tbakiyesiparisler() = default;

void Tbakiyesiparisler::buildWindow()
{
    cxGrid2 = new grid::Grid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    grid::GridStyle style;
    style.font = tahoma(13);
    style.rowHeight = 40;
    style.headerHeight = 40;
    cxGrid2->setGridStyle(style);
    cxGrid2->setColumns(balanceColumns());
    cxGrid2->setFooterVisible(true);
    // The date column gets a summary of the default kind; MIKTAR and KALAN are summed over the
    // loaded rows.
    cxGrid2->setFooterSummaries({grid::GridSummary(QStringLiteral("VERILISTARIHI")),
                                 grid::GridSummary(QStringLiteral("MIKTAR"), grid::GridSummary::Sum),
                                 grid::GridSummary(QStringLiteral("KALAN"), grid::GridSummary::Sum)});
    cxGrid2->setIncrementalSearch(true);
    cxGrid2->setDataSet(bakiyesepet);
    // The filter lets eventFilter see the grid's resizes and rearrange its columns.
    cxGrid2->installEventFilter(this);

    PopupMenu1 = menus::named(this, "PopupMenu1");
    B1 = menus::entry(PopupMenu1, "B1", "Bakiyeyi Sil");
    menus::separator(PopupMenu1, "N1");
    B2 = menus::entry(PopupMenu1, "B2", "Bakiye Değiştir");
    menus::separator(PopupMenu1, "N2");
    F1 = menus::entry(PopupMenu1, "F1", "Fiyat Değiştir");
    F1->setVisible(false); // the opener shows it to type 2
    // The menu opens on the grid; each entry acts on the focused line only and does nothing when
    // none is focused.
    cxGrid2->setContextMenu(PopupMenu1);
    connect(B1, &QAction::triggered, this, &Tbakiyesiparisler::B1Click);
    connect(B2, &QAction::triggered, this, &Tbakiyesiparisler::B2Click);
    connect(F1, &QAction::triggered, this, &Tbakiyesiparisler::F1Click);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cxGrid2, 1);
    layout->addWidget(stockStatusLegend(this));
    layout->addWidget(buildBottom());
}

QWidget *Tbakiyesiparisler::buildBottom()
{
    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel1"));
    bottom->setFixedHeight(138);
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(4, 2, 4, 4);
    row->setSpacing(6);
    const QString textColour = QStringLiteral("color: #434C58;");

    // The focused line's order.
    auto *order = new QGroupBox(QStringLiteral("Sipariş Bilgileri"), bottom);
    order->setObjectName(QStringLiteral("GroupBox1"));
    order->setMinimumWidth(180);
    auto *orderGrid = new QGridLayout(order);
    orderGrid->setContentsMargins(6, 2, 6, 2);
    orderGrid->setVerticalSpacing(1);
    orderGrid->setColumnStretch(1, 1);
    const auto orderRow = [&](int r, const char *caption, const char *name) {
        auto *c = new QLabel(QString::fromUtf8(caption), order);
        c->setFont(tahoma(11, true));
        c->setStyleSheet(textColour);
        orderGrid->addWidget(c, r, 0);
        QLabel *v = valueLabel(name, order);
        v->setStyleSheet(textColour);
        v->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // a long name never widens the window
        orderGrid->addWidget(v, r, 1);
        return v;
    };
    _sipdurun = orderRow(0, "Sipariş Durumu:", "_sipdurun");
    _teslimcinsi = orderRow(1, "Teslim Cinsi:", "_teslimcinsi");
    _kargocinsi = orderRow(2, "Kargo Cinsi:", "_kargocinsi");
    _kargo = orderRow(3, "Kargo:", "_kargo");
    _veren = orderRow(4, "Veren:", "_veren");
    // The order box takes stretch 3 and each memo takes 2, so the two memos together take somewhat
    // more of the spare width than the order details.
    row->addWidget(order, 3);

    // The two messages of the order, side by side.
    const auto memo = [&](const char *caption, const char *name) {
        auto *column = new QVBoxLayout;
        column->setSpacing(1);
        auto *c = new QLabel(QString::fromUtf8(caption), bottom);
        c->setFont(tahoma(11, true));
        c->setStyleSheet(textColour);
        c->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // the memo decides the width
        auto *m = new QPlainTextEdit(bottom);
        m->setObjectName(QString::fromLatin1(name));
        m->setReadOnly(true);
        m->setMinimumWidth(60);
        column->addWidget(c);
        column->addWidget(m, 1);
        row->addLayout(column, 2);
        return m;
    };
    _sizin = memo("Mesajınız:", "_sizin");
    _bizim = memo("Siparişi Alanın Notu:", "_bizim");

    // The totals over every line.
    auto *totals = new QGroupBox(QStringLiteral("Tutar"), bottom);
    totals->setObjectName(QStringLiteral("GroupBox2"));
    // The totals box keeps a fixed width of 240, so only the order and memo columns share the rest
    // of the row.
    totals->setFixedWidth(240);
    auto *totalsColumn = new QVBoxLayout(totals);
    totalsColumn->setContentsMargins(6, 2, 6, 2);
    m_totals = new TotalsBlock(totals);
    totalsColumn->addWidget(m_totals);
    row->addWidget(totals);

    auto *buttons = new QVBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Kapat"), bottom);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"), bottom);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setFixedWidth(110);
        // The buttons expand vertically to split the 138-pixel panel height between them.
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        buttons->addWidget(b);
    }
    row->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &Tbakiyesiparisler::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tbakiyesiparisler::Button2Click);
    return bottom;
}

// The column choice comes before the load and Goster before exec, so the modal opens at the
// screen-based size with its columns set. The window lives on the stack and is gone once exec
// returns.
void Tbakiyesiparisler::openModal(QWidget *owner, datasnap::DataSnapConnection &connection, TSonucBilgisi &session)
{
    Tbakiyesiparisler window(owner, connection, session);
    window.prepareFor(Opener::PreviousOrders);
    window.BakiyeAlalim();
    window.Goster();
    window.exec();
}

void Tbakiyesiparisler::embed()
{
    m_embedded = true;
    // Qt::Widget turns the dialog into an ordinary child widget for the tab's layout.
    setWindowFlags(Qt::Widget);
    Button1->hide();
}

// Escape in a QDialog arrives here; when embedded it is ignored, so the widget cannot hide itself
// inside the tab.
void Tbakiyesiparisler::reject()
{
    if (!m_embedded)
        QDialog::reject();
}

void Tbakiyesiparisler::prepareFor(Opener opener)
{
    // Types 1 and 2 count as staff, and only type 2 also gets ILKFIYAT and Fiyat Değiştir. Type 1
    // from BalancesTab shows ELDEKI, ALINANSIPARIS and VERILENSIPARIS, while from PreviousOrders
    // it shows ELDEKI only. Type 3 from either of those shows none of them and loses DURUM. From
    // CustomerSelection, every type gets all three and keeps DURUM.
    const int type = bilgi->MusteriTipi();
    const bool staff = type == 1 || type == 2;
    if (type == 2) {
        showColumn(QStringLiteral("ILKFIYAT"));
        F1->setVisible(true);
    }
    QStringList shown;
    switch (opener) {
    case Opener::BalancesTab:
        if (staff)
            shown = {QStringLiteral("ELDEKI"), QStringLiteral("ALINANSIPARIS"), QStringLiteral("VERILENSIPARIS")};
        break;
    case Opener::PreviousOrders:
        if (staff)
            shown = {QStringLiteral("ELDEKI")};
        break;
    case Opener::CustomerSelection:
        shown = {QStringLiteral("ELDEKI"), QStringLiteral("ALINANSIPARIS"), QStringLiteral("VERILENSIPARIS")};
        break;
    }
    for (const QString &field : std::as_const(shown))
        showColumn(field);
    if (type == 3 && opener != Opener::CustomerSelection)
        hideColumn(QStringLiteral("DURUM"));
}

void Tbakiyesiparisler::showColumn(const QString &field)
{
    cxGrid2->setColumnVisible(field, true);
    cxGrid2->setColumnOffered(field, true);
}

void Tbakiyesiparisler::hideColumn(const QString &field)
{
    cxGrid2->setColumnVisible(field, false);
    cxGrid2->setColumnOffered(field, false);
}

// Passes the call to ForegroundCall on the shared connection and returns its result unchanged;
// callers test that result to know whether the call went through.
template <typename Call> auto Tbakiyesiparisler::call(Call &&c)
{
    // A message of the reconnect routine runs an event loop: a focus change seen meanwhile
    // waits for the end of this call instead of using the connection in the middle of it.
    m_inCall = true;
    auto result = ForegroundCall(*bagim, std::forward<Call>(c));
    m_inCall = false;
    if (m_focusPending) {
        m_focusPending = false;
        // Restarting the timer instead of fetching directly keeps the fetch out of this call and
        // lets it use whichever line is focused when the timer fires.
        m_focusTimer.start();
    }
    return result;
}

void Tbakiyesiparisler::BakiyeAlalim()
{
    // The customer number is read at each load, so the session's current customer is the one
    // listed.
    const int carino = bilgi->CARINO();
    std::optional<dataset::Table> lines =
        call([carino](datasnap::DataSnapConnection &c) { return TServerMethods1Client(&c).BakiyelerVer2(carino); });
    if (!lines)
        return; // the list stays as it was
    // The rows and their formats reach the grid as one reset.
    cxGrid2->beginUpdate();
    bakiyesepet->DisableControls();
    bakiyesepet->LoadTable(std::move(*lines));
    SayiFormatla(*bakiyesepet);
    bakiyesepet->EnableControls();
    cxGrid2->endUpdate();
    // Totals are recomputed only after the new rows are in, so they always match the list shown.
    ToplamHesapla();
}

void Tbakiyesiparisler::ToplamHesapla()
{
    // Every line, rounded after each addition; the tax a flat 20 % of the net amount whatever
    // the lines' own VAT; the grand total with at least two integer digits (05,50).
    m_totals->setTotals(orderTotals(*bakiyesepet), GrandTotalFormat);
    // The order details as they stand: the totals do not fetch them.
    showOrderDetails();
}

void Tbakiyesiparisler::showOrderDetails()
{
    // asagi holds the footer last copied in by the focus handler, so these labels can lag behind a
    // reload until the next focus change.
    _sipdurun->setText(asagi.Durumu());
    _teslimcinsi->setText(asagi.TeslimCinsi());
    _kargocinsi->setText(asagi.KargoCinsi());
    _kargo->setText(asagi.Kargo());
    _veren->setText(asagi.Veren());
    _sizin->setPlainText(asagi.SizinMesaj());
    _bizim->setPlainText(asagi.BizimMesaj());
}

void Tbakiyesiparisler::cxGridDBTableView1FocusedRecordChanged()
{
    if (m_inCall) {
        // The row focused at the end of the running call is fetched once call() restarts the
        // timer.
        m_focusPending = true;
        return;
    }
    if (!cxGrid2->hasFocusedRow())
        return; // nothing focused: the labels keep what they show
    // A null value gives 0 here, which is what is then sent as the order number.
    const int idno = cxGrid2->focusedValue(QStringLiteral("IDNO")).toInt();
    const auto footer = call(
        [idno](datasnap::DataSnapConnection &c) { return TServerMethods1Client(&c).SiparisAytintisiDip(0, idno); });
    // When the call failed, the labels keep the previous line's details. When the server has no
    // footer, a default TSiparisDipAyrinti is copied in and shown instead.
    if (!footer)
        return;
    asagi.Kopyala(footer->value_or(TSiparisDipAyrinti()));
    showOrderDetails();
    // Emitted only after a fetch that went through, with the order number just shown.
    emit orderDetailsShown(idno);
}

void Tbakiyesiparisler::Goster()
{
    // On a 1920×1080 screen at the origin, the window height is 930, the top is (1080−930)/2 = 75,
    // the left is 50 and the width is 1820.
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->geometry();
    const int height = area.height() - 150;
    setGeometry(area.left() + 50, area.top() + (area.height() - height) / 2, area.width() - 100, height);
}

void Tbakiyesiparisler::arrangeColumns(int screenWidth)
{
    // The screen width decides, not the grid's: 1152 gives bestFit and 1280 gives arrangeByWeight.
    if (screenWidth > NarrowScreenUpTo)
        cxGrid2->arrangeByWeight();
    else
        cxGrid2->bestFit();
}

bool Tbakiyesiparisler::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxGrid2 && event->type() == QEvent::Resize) { // cxGrid2Resize
        if (const QScreen *s = cxGrid2->screen())
            arrangeColumns(s->geometry().width());
    }
    return QDialog::eventFilter(watched, event);
}

void Tbakiyesiparisler::B1Click()
{
    if (!cxGrid2->hasFocusedRow())
        return;
    // All values are read before the confirmation box, whose event loop could let the focus move
    // to another line.
    const auto value = [this](const char *field) { return cxGrid2->focusedValue(QString::fromLatin1(field)); };
    const int stokno = value("STOK_STOKNO").toInt();
    const int sepetsirano = value("SIRANO").toInt();
    const int siparissirano = value("STOKHAR_NO").toInt();
    const double adet = value("MIKTAR").toDouble();
    const double bakiye = value("KALAN").toDouble();
    const QString barkod = value("BARKOD").toString();
    // Deletion defaults to Hayır, while the balance change below defaults to Evet.
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"), mtSoru, mbEvetHayirSet, mbHayir) !=
        mrEvet)
        return;
    // The server call receives a copy of the session record taken at this moment.
    const TSonucBilgisi copy = *bilgi;
    // The list is reloaded only when the call went through; otherwise it stays as it was.
    if (call([&](datasnap::DataSnapConnection &c) {
            TServerMethods1Client(&c).BakiyeDuzenle(copy, stokno, sepetsirano, siparissirano, adet, bakiye, barkod);
        }))
        BakiyeAlalim();
}

void Tbakiyesiparisler::B2Click()
{
    if (!cxGrid2->hasFocusedRow())
        return;
    const auto value = [this](const char *field) { return cxGrid2->focusedValue(QString::fromLatin1(field)); };
    // text gives the grid's shown texts for the dialog's labels, while value gives the raw values
    // sent to the server.
    const auto text = [this](const char *field) { return cxGrid2->focusedText(QString::fromLatin1(field)); };
    const int stokno = value("STOK_STOKNO").toInt();
    const int sepetsirano = value("SIRANO").toInt();
    const int siparissirano = value("STOKHAR_NO").toInt();
    const QString barkod = value("BARKOD").toString();
    Tbakiyedegistir::Line line;
    line.barkod = text("BARKOD");
    line.aciklama = text("ACIKLAMA");
    line.finishkod = text("FINISHKOD");
    line.marka = text("MARKA");
    line.model = text("MODEL");
    line.alinan = value("MIKTAR").toDouble();
    line.teslim = value("TESLIMEDILEN").toDouble();
    line.eldeki = value("ELDEKI").toDouble();
    line.bakiye = value("KALAN").toDouble();
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"), mtSoru, mbEvetHayirSet,
                    mbEvet) != mrEvet)
        return;
    Tbakiyedegistir dialog(this);
    // The on-hand quantity is shown for every customer type but 0.
    dialog.setLine(line, bilgi->MusteriTipi() != 0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The integer answer is widened to double and sent as both quantity arguments.
    const double yeni = dialog.yeniBakiye();
    const TSonucBilgisi copy = *bilgi;
    if (!call([&](datasnap::DataSnapConnection &c) {
            TServerMethods1Client(&c).BakiyeDegistir(copy, stokno, sepetsirano, siparissirano, yeni, yeni, barkod);
        }))
        return;
    // The reload runs before the message, so the new balance is already listed when the box
    // appears.
    BakiyeAlalim();
    MesajGoster(QStringLiteral("Bakiye Değiştirildi !"), mtBilgi, mbTamamSet, mbTamam);
}

void Tbakiyesiparisler::F1Click()
{
    if (!cxGrid2->hasFocusedRow())
        return;
    const auto value = [this](const char *field) { return cxGrid2->focusedValue(QString::fromLatin1(field)); };
    const int sepetsirano = value("SIRANO").toInt();
    const int siparissirano = value("STOKHAR_NO").toInt();
    const double adet = value("MIKTAR").toDouble();
    const QString barkod = value("BARKOD").toString();
    Tfiyatdegistir dialog(this);
    // The dialog starts from the line's unit price and its first discount rate only.
    dialog.setValues(value("BIRIMFIYAT").toDouble(), value("INDIRIMORANI1").toDouble());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const double fiyat = dialog.fiyat();
    const double ind = dialog.iskonto();
    const TSonucBilgisi copy = *bilgi;
    // The stock number goes as 0 and the ordered quantity in both quantities.
    if (!call([&](datasnap::DataSnapConnection &c) {
            TServerMethods1Client(&c).BakiyeFiyatDegistir(copy, 0, sepetsirano, siparissirano, adet, adet, barkod,
                                                          fiyat, ind);
        }))
        return;
    BakiyeAlalim();
    MesajGoster(QStringLiteral("Fiyat Değiştirildi !"), mtBilgi, mbTamamSet, mbTamam);
}

void Tbakiyesiparisler::Button1Click()
{
    // When embedded, this button is hidden, so this runs only for the separate window.
    close();
}

void Tbakiyesiparisler::Button2Click()
{
    // Exports the grid as it stands, with its current column visibility, through the export
    // dialog.
    grid::exportWithDialog(*cxGrid2);
}
