/*
 * Builds and runs the cart tab: a grid bound to the session's cart data set, a bar to mark all or
 * no lines that also shows the overdue warning, and a bottom panel with the totals and the send
 * and Excel buttons. Showing the page fetches the cart in the background and then refreshes the
 * caption and totals; SepetYukle reloads the cart in the foreground after changes. Marks are
 * changed on the server first and copied into the data set by setMarks only for the lines the
 * server took; SepetToplamHesapla then recomputes the totals from the marked lines.
 */
#include "sepetsayfasi.h"

#include "ONAYSIPU.h"
#include "carttotals.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/datasnap/datasnaperror.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/grid/xlsexport.h"
#include "platform/ui/uihooks.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "shared/menus.h"
#include "shared/pictures.h"
#include "shared/servercalls.h"
#include "shared/style.h"
#include "shared/totalsblock.h"
#include "shared/utils.h"
#include "stokayarintiU.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

using grid::GridColumn;

namespace {

// Describes each cart column once: field, caption, weight, whether it is shown at start, and the
// `offered` flag, all copied into a GridColumn in table order.
QList<GridColumn> cartColumns()
{
    struct Spec
    {
        const char *field;
        const char *caption;
        int weight;
        bool shown;
        bool offered;
    };
    static const Spec specs[] = {
        {"SEC", "Seç", 1, true, false},
        {"VERILISTARIHI", "Sipariş Tarihi", 1, true, true},
        {"SIRANO", "", 0, false, false},
        {"SIPARISNO", "Sipariş No", 0, false, true},
        {"CARINO", "", 0, false, false},
        {"TARIH", "Tarih", 1, false, true},
        {"AKTAR", "", 0, false, false},
        {"STOKNO", "", 0, false, false},
        {"BARKOD", "Barkod", 2, true, true},
        {"FINISHKOD", "FinishKod", 2, true, true},
        {"OEMNO", "OEMNo", 2, true, true},
        {"STOKADI", "Stok Açıklama", 3, true, true},
        {"MIKTAR", "Miktar", 1, true, true},
        {"BIRIMFIYAT", "Birim Fiyat", 1, true, true},
        {"TUTAR", "Tutar", 1, true, true},
        {"INDIRIMYAZI", "İndirim Oran", 2, true, true},
        {"INDIRIMORANI1", "İndirim Oranı %", 1, false, false},
        {"INDIRIMORANI2", "", 1, false, false},
        {"INDIRIMORANI3", "", 1, false, false},
        {"INDIRIMTUTAR", "İndirim Tutar", 1, false, false},
        {"NETBIRIMFIYAT", "Net Fiyat", 1, true, true},
        {"KDV", "", 1, true, true},
        {"VERGITUTARI", "Vergi Tutarı", 1, true, true},
        {"NETTUTAR", "Net Tutar", 1, true, true},
        {"KUR", "Kur", 1, false, true},
        {"KURTL", "", 1, false, false},
        {"VERENIDNO", "", 1, false, false},
        {"SAAT", "Saat", 1, false, true},
        {"TESLIMID", "", 1, false, false},
        {"KARGOID", "", 1, false, false},
        {"ACIKLAMA", "Açıklama", 1, false, true},
        {"IDNO", "", 1, false, false},
        {"VERENSIRANO", "", 1, false, false},
        {"VEREN", "Veren", 1, true, true},
        {"CARIKOD", "Cari Kod", 1, false, false},
        {"CARIADI", "Cari Adı", 1, false, false},
        {"OEM1", "", 1, false, true},
        {"OEM2", "", 1, false, true},
        {"OEM3", "", 1, false, true},
        {"OEM4", "", 1, false, true},
        {"STOK_STOKNO", "", 1, false, false},
        {"URETICIKODU", "", 1, false, false},
        {"DIGERADI", "", 1, false, true},
        {"DPKOD", "", 1, false, true},
        {"MARKA", "Marka", 1, false, true},
        {"MODEL", "Model", 1, false, true},
        {"ANAGRUP", "Ana Grup", 1, false, true},
        {"OZELKOD", "Özel Kod", 1, false, true},
        {"PKOD", "", 1, false, true},
        {"DURUM", "Durum", 1, true, true},
        {"KALAN", "Kalan", 1, false, false},
        {"INDIRIMORANI4", "", 0, false, true},
    };
    QList<GridColumn> columns;
    for (const Spec &s : specs) {
        GridColumn c(QString::fromLatin1(s.field), QString::fromUtf8(s.caption));
        c.weight = s.weight;
        c.visible = s.shown;
        c.offered = s.offered;
        // Only three fields get special cells: SEC a check box, DURUM the stock status icons
        // centred, and INDIRIMYAZI centred text.
        if (QByteArrayView(s.field) == "SEC")
            c.kind = grid::CellKind::CheckBox;
        else if (QByteArrayView(s.field) == "DURUM")
            c.withIcons(pictures::stockStatusItems()).aligned(Qt::AlignHCenter);
        else if (QByteArrayView(s.field) == "INDIRIMYAZI")
            c.aligned(Qt::AlignHCenter);
        columns << c;
    }
    return columns;
}

} // namespace

CartPage::CartPage(ClientSession &session, QWidget *parent)
    : TabPage(session, "ssepet", QStringLiteral("Sepet"), "gifsepet", parent)
{
    buildPage();
}

// Builds the grid, its popup menu, the selection bar and the bottom panel; no cart data is fetched
// here, since pageShown starts the fetch.
void CartPage::buildPage()
{
    QWidget *page = this;
    cxGrid2 = new grid::Grid(page);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    grid::GridStyle style;
    style.font = tahoma(13);
    style.rowHeight = 60;
    cxGrid2->setGridStyle(style);
    cxGrid2->setColumns(cartColumns());
    cxGrid2->setFooterVisible(true);
    // The footer summaries are set on the grid and are separate from the totals block, which
    // cartTotals computes over marked lines only.
    cxGrid2->setFooterSummaries({grid::GridSummary(QStringLiteral("VERILISTARIHI")),
                                 grid::GridSummary(QStringLiteral("MIKTAR"), grid::GridSummary::Sum),
                                 grid::GridSummary(QStringLiteral("NETTUTAR"), grid::GridSummary::Sum)});
    cxGrid2->setIncrementalSearch(true);
    cxGrid2->setDataSet(session().sepet);
    // The filter lets eventFilter see the grid's resizes and refit its columns.
    cxGrid2->installEventFilter(this);
    // A double-click runs the same handler as "Satır Değiştir"; in the SEC column that handler
    // toggles the mark instead of opening the editor.
    connect(cxGrid2, &grid::Grid::doubleClicked, this, &CartPage::Deitir1Click);

    PopupMenu1 = menus::named(this, "PopupMenu1");
    QAction *Deitir1 = menus::entry(PopupMenu1, "Deitir1", "Satır Değiştir");
    menus::separator(PopupMenu1, "N1");
    QAction *SatrSil1 = menus::entry(PopupMenu1, "SatrSil1", "Satır Sil");
    menus::separator(PopupMenu1, "N2");
    QAction *HepsiniSil1 = menus::entry(PopupMenu1, "HepsiniSil1", "Hepsini Sil");
    cxGrid2->setContextMenu(PopupMenu1);
    connect(Deitir1, &QAction::triggered, this, &CartPage::Deitir1Click);
    connect(SatrSil1, &QAction::triggered, this, &CartPage::SatrSil1Click);
    connect(HepsiniSil1, &QAction::triggered, this, &CartPage::HepsiniSil1Click);

    // The selection bar and the overdue warning.
    auto *panelsec = new QWidget(page);
    panelsec->setObjectName(QStringLiteral("panelsec"));
    panelsec->setFixedHeight(41);
    auto *bar = new QHBoxLayout(panelsec);
    bar->setContentsMargins(4, 2, 4, 2);
    Button4 = new QPushButton(pictures::marker("new"), QStringLiteral("Hepsini Seç"), panelsec);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button5 = new QPushButton(pictures::marker("none"), QStringLiteral("Seçimleri Kaldır"), panelsec);
    Button5->setObjectName(QStringLiteral("Button5"));
    for (QPushButton *b : {Button4, Button5}) {
        b->setFixedWidth(150);
        bar->addWidget(b);
    }
    // Both buttons go through markAll, which ignores clicks while a previous run is still in
    // flight.
    connect(Button4, &QPushButton::clicked, this, [this] { markAll(1); });
    connect(Button5, &QPushButton::clicked, this, [this] { markAll(0); });
    lbluyarbakiye = new QLabel(panelsec);
    lbluyarbakiye->setObjectName(QStringLiteral("lbluyarbakiye"));
    lbluyarbakiye->setFont(tahoma(16, true));
    lbluyarbakiye->setStyleSheet(QStringLiteral("color: red;"));
    bar->addWidget(lbluyarbakiye, 1);

    // The bottom panel: the "Mesaj" frame with the totals block, and the two buttons.
    auto *bottom = new QWidget(page);
    bottom->setFixedHeight(131);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(4, 2, 4, 2);
    auto *message = new QGroupBox(QStringLiteral("Mesaj"), bottom);
    auto *messageRow = new QHBoxLayout(message);
    messageRow->addStretch(1);
    m_totals = new TotalsBlock(message);
    m_totals->setFixedWidth(280);
    messageRow->addWidget(m_totals);
    bottomRow->addWidget(message, 1);
    auto *buttons = new QVBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Gönder"), bottom);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto *excel = new QPushButton(QStringLiteral("Excel Kaydet"), bottom);
    excel->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(Button1);
    buttons->addWidget(excel);
    bottomRow->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &CartPage::Button1Click);
    connect(excel, &QPushButton::clicked, this, &CartPage::Button2Click);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cxGrid2, 1);
    layout->addWidget(panelsec);
    layout->addWidget(bottom);
}

bool CartPage::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes that arrive while the grid is disabled do not refit the columns; every event still
    // passes on to the base filter.
    if (watched == cxGrid2 && event->type() == QEvent::Resize && cxGrid2->isEnabled())
        cxGrid2Resize();
    return TabPage::eventFilter(watched, event);
}

void CartPage::pageShown()
{
    // Each showing clears the old warning and starts two background jobs on the session
    // connection: the overdue check and the cart fetch.
    lbluyarbakiye->clear();
    // The overdue warning runs beside the fetch; neither waits for the other.
    CariBakiyeUyariBak();

    // CARINO is read now and captured by value, so the worker needs nothing from the session.
    const int carino = session().sbilgi.CARINO();
    BackgroundFetch fetch;
    fetch.window = this;
    fetch.indicator = busyIndicator();
    fetch.disabledControl = cxGrid2;
    fetch.target = session().sepet;
    // detach and reattach pair beginUpdate with endUpdate around the replacement of the data set,
    // so the grid does not read the table while it is being loaded.
    fetch.detach = [this] {
        cxGrid2->beginUpdate();
        cxGrid2->detach();
    };
    fetch.reattach = [this] {
        cxGrid2->attach();
        cxGrid2->endUpdate();
    };
    fetch.call = [carino](datasnap::DataSnapConnection &connection, dataset::ClientDataSet &into) {
        into.LoadTable(TServerMethods1Client(&connection).SepetVer2(carino));
    };
    fetch.formatNumbers = true;
    fetch.errors = FetchErrors::Reported;           // errors reach the error report after the completion
    fetch.connectFailure = ConnectFailure::ShowBox; // the connection box comes from BaglantiAc itself
    fetch.failureMessage = FailureMessage::None;    // no message of its own
    // Only a fetch that did not fail refreshes the caption and totals; after a failure they keep
    // their previous values.
    fetch.finish = [this](bool failed) {
        if (!failed)
            refresh();
    };
    StartBackgroundFetch(session().bagc, fetch);
}

void CartPage::CariBakiyeUyariBak()
{
    // Any failure means no warning and no message: the label stays empty.
    const int carino = session().sbilgi.CARINO();
    // The text is held in a shared_ptr because the worker and the finish handler run at different
    // times and both capture it. Any exception leaves it empty, and finish writes it as it is, so
    // a failure clears the label.
    auto text = std::make_shared<QString>();
    BackgroundAction action;
    action.owner = lbluyarbakiye;
    action.connectFailure = ConnectFailure::Silent;
    action.work = [carino, text](datasnap::DataSnapConnection &connection) {
        try {
            *text = TServerMethods1Client(&connection).CariVadeGunGecmismiBul(carino);
        } catch (const std::exception &) {
            text->clear();
        }
    };
    action.finish = [this, text](bool) { lbluyarbakiye->setText(*text); };
    StartBackgroundAction(session().bagc, std::move(action));
}

// Reloads the cart synchronously on a clone and formats its numbers. refresh runs even when the
// call failed, so the caption and totals reflect whatever the data set holds at that point.
void CartPage::SepetYukle()
{
    const int carino = session().sbilgi.CARINO();
    const std::unique_ptr<datasnap::DataSnapConnection> clone = session().bagc.Clone();
    dataset::ClientDataSet *sepet = session().sepet;
    ForegroundCall(*clone, [&](datasnap::DataSnapConnection &c) {
        sepet->LoadTable(TServerMethods1Client(&c).SepetVer2(carino));
        SayiFormatla(*sepet);
    });
    refresh();
}

void CartPage::refresh()
{
    // Example: a cart of 3 lines gives the caption "3=Sepet".
    setCaption(QString::number(session().sepet->RecordCount()) + QStringLiteral("=Sepet"));
    SepetToplamHesapla();
}

// Recomputes the totals from the data set, which moves the cart's cursor to its end, and keeps the
// grand total for the order dialog's summary.
void CartPage::SepetToplamHesapla()
{
    const CartTotals totals = cartTotals(cartLines(*session().sepet));
    m_totals->setTotals({totals.gross, totals.discount, totals.net, totals.vat, totals.grand}, dataset::AmountFormat);
    m_grandTotal = totals.grand;
}

bool CartPage::SepetSecimKaydet(int sirano, int mark)
{
    // A clone of its own, as the marks are stored while other calls may use the template.
    const std::unique_ptr<datasnap::DataSnapConnection> clone = session().bagc.Clone();
    // True only when the server call completed; callers change the local mark only in that case.
    return ForegroundCall(
        *clone, [&](datasnap::DataSnapConnection &c) { TServerMethods1Client(&c).SepetSecimGuncelle(sirano, mark); });
}

// Writes `mark` into SEC of each line whose SIRANO is in the set, with the grid in update mode so
// it repaints once. An inactive data set or an empty set changes nothing.
void CartPage::setMarks(const QSet<int> &siranos, int mark)
{
    dataset::ClientDataSet &sepet = *session().sepet;
    if (!sepet.Active() || siranos.isEmpty())
        return;
    // Not const, because SetValue writes through it.
    dataset::Field sec = sepet.FieldByName(QStringLiteral("SEC"));
    const dataset::Field sirano = sepet.FieldByName(QStringLiteral("SIRANO"));
    cxGrid2->beginUpdate();
    for (sepet.First(); !sepet.Eof(); sepet.Next())
        if (siranos.contains(int(sirano.AsInteger())))
            sec.SetValue(mark);
    cxGrid2->endUpdate();
}

void CartPage::markAll(int mark)
{
    // `m_marking` blocks a second run while one is in flight; it is set just before the action
    // starts and cleared first thing in finish.
    if (m_marking)
        return;
    // The lines in the grid's data order; the worker gets the numbers, never the data set.
    QList<int> lines;
    dataset::ClientDataSet &sepet = *session().sepet;
    if (sepet.Active()) {
        const dataset::Field sirano = sepet.FieldByName(QStringLiteral("SIRANO"));
        for (sepet.First(); !sepet.Eof(); sepet.Next())
            lines << int(sirano.AsInteger());
    }
    // Runs on every path, including an empty cart: the totals are recomputed and the search field
    // is asked for focus.
    const auto done = [this] {
        SepetToplamHesapla();
        emit searchFocusRequested();
    };
    if (lines.isEmpty()) {
        done();
        return;
    }

    // The worker stops at the first line the server does not take: the lines before it carry
    // the new mark, that line and the rest keep theirs, so the totals always show what the
    // server will order.
    struct Outcome
    {
        QSet<int> stored;
        QString error;
    };
    auto outcome = std::make_shared<Outcome>();
    BackgroundAction action;
    action.owner = this;
    action.indicator = busyIndicator();
    action.disabledControls = {cxGrid2, Button1, Button4, Button5};
    action.connectFailure = ConnectFailure::ShowBox;
    // The worker captures only copies and the shared outcome, never `this`, so it never touches
    // the page or the data set.
    action.work = [lines, mark, outcome](datasnap::DataSnapConnection &connection) {
        TServerMethods1Client proxy(&connection);
        for (const int sirano : lines) {
            try {
                proxy.SepetSecimGuncelle(sirano, mark);
            } catch (const std::exception &e) {
                outcome->error = datasnap::errorText(e);
                return;
            }
            outcome->stored.insert(sirano);
        }
    };
    // The success flag is ignored; finish relies on the outcome, first applying whatever was
    // stored and recomputing the totals, then reporting any error.
    action.finish = [this, mark, outcome, done](bool) {
        m_marking = false;
        setMarks(outcome->stored, mark);
        done();
        if (!outcome->error.isEmpty())
            uihooks::reportError(outcome->error);
    };
    m_marking = true;
    StartBackgroundAction(session().bagc, std::move(action));
}

// Moves the cart's cursor to the grid's focused line by SIRANO, because the grid's row and the
// data set's cursor can differ. Returns false when no row is focused or the number is not found.
bool CartPage::focusLine()
{
    if (!cxGrid2->hasFocusedRow())
        return false;
    return session().sepet->Locate(QStringLiteral("SIRANO"), cxGrid2->focusedValue(QStringLiteral("SIRANO")));
}

void CartPage::Deitir1Click()
{
    if (!focusLine())
        return;
    dataset::ClientDataSet &sepet = *session().sepet;
    if (cxGrid2->focusedColumn() == QStringLiteral("SEC")) {
        // Double-click into the "Seç" column flips the line's mark: first on the server, then
        // here, so that a mark the server did not take is never shown as set.
        const int sirano = int(sepet.FieldByName(QStringLiteral("SIRANO")).AsInteger());
        // Example: SEC 0 becomes 1; any other value, 1 included, becomes 0.
        const int mark = sepet.FieldByName(QStringLiteral("SEC")).AsInteger() == 0 ? 1 : 0;
        if (SepetSecimKaydet(sirano, mark))
            setMarks({sirano}, mark);
        // The totals are recomputed even when the server refused, in which case the marks stay as
        // they were.
        SepetToplamHesapla();
        return;
    }
    // In any other column, the line editor opens on the located line with no source rows and
    // reloads the cart through SepetYukle.
    Tstokayarinti::SepetSatirDegistir(this, session().bagc, session().sbilgi, sepet, nullptr, [this] { SepetYukle(); });
}

void CartPage::SatrSil1Click()
{
    if (!focusLine())
        return;
    // "Hayır" is the default button, so Enter keeps the line.
    if (MesajGoster(QStringLiteral("Satırı silmek istiyor musunuz "), mtSoru, mbEvetHayirSet, mbHayir) != mrEvet)
        return;
    dataset::ClientDataSet &sepet = *session().sepet;
    const int sirano = static_cast<int>(sepet.FieldByName(QStringLiteral("SIRANO")).AsInteger());
    // The note sent with the deletion is BARKOD, a dash, then STOKADI of the located line; barcode
    // 123 with name Filtre gives "123-Filtre".
    const QString note = sepet.FieldByName(QStringLiteral("BARKOD")).DisplayText() + u'-' +
                         sepet.FieldByName(QStringLiteral("STOKADI")).DisplayText();
    // The call receives a local copy of the session record, not the session's own one.
    const TSonucBilgisi copy = session().sbilgi;
    const bool done = ForegroundCall(session().bagc, [&](datasnap::DataSnapConnection &c) {
        TServerMethods1Client(&c).SepetSatirSil(copy, sirano, note);
    });
    // If the call failed, the cart is not reloaded and no confirmation box appears.
    if (!done)
        return;
    SepetYukle();
    MesajGoster(QStringLiteral("Satır silindi !"), mtBilgi, mbTamamSet, mbTamam);
}

void CartPage::HepsiniSil1Click()
{
    dataset::ClientDataSet &sepet = *session().sepet;
    // Does nothing for an inactive or empty cart, so no question is asked then.
    if (!sepet.Active() || sepet.IsEmpty())
        return;
    if (MesajGoster(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), mtSoru, mbEvetHayirSet, mbHayir) != mrEvet)
        return;
    const TSonucBilgisi copy = session().sbilgi;
    const bool done = ForegroundCall(session().bagc, [&](datasnap::DataSnapConnection &c) {
        TServerMethods1Client(&c).SepetHepsiniSil(copy);
        // The confirmation is shown inside the call, only after SepetHepsiniSil returns without
        // raising and before the cart is reloaded.
        MesajGoster(QStringLiteral("Sepet Silindi !"), mtBilgi, mbTamamSet, mbTamam);
    });
    if (done)
        SepetYukle();
}

void CartPage::Button1Click()
{
    // The overdue warning is passed as the label shows it now, and the total is the grand total
    // last computed by SepetToplamHesapla.
    SiparisGonder(this, *session().sepet, session().bagc, session().sbilgi, lbluyarbakiye->text(), m_grandTotal,
                  [this] { SepetYukle(); });
}

void CartPage::Button2Click()
{
    grid::exportWithDialog(*cxGrid2);
}

void CartPage::cxGrid2Resize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // On a primary screen at least 1153 pixels wide the columns are arranged by weight; on a
    // narrower screen, or when no screen is found, bestFit is used instead.
    if (screen && screen->geometry().width() >= 1153)
        cxGrid2->arrangeByWeight();
    else
        cxGrid2->bestFit();
}

// If the stock item is already in the cart, that line is edited instead of a second one being
// added; otherwise the add dialog for the given source opens. Every path hands over SepetYukle as
// the reload.
void CartPage::openAddToCart(int stokno, const dataset::ClientDataSet &rows, Tstokayarinti::Source source)
{
    dataset::ClientDataSet &sepet = *session().sepet;
    if (!sepet.Active())
        SepetYukle();
    const auto reload = [this] { SepetYukle(); };
    ClientSession &s = session();
    if (sepet.Active() && sepet.Locate(QStringLiteral("STOKNO"), stokno)) {
        Tstokayarinti::SepetSatirDegistir(this, s.bagc, s.sbilgi, sepet, &rows, reload);
        return;
    }
    switch (source) {
    case Tstokayarinti::Source::StockList:
        Tstokayarinti::StokSepeteEkle(this, s.bagc, s.sbilgi, rows, reload);
        break;
    case Tstokayarinti::Source::NewItems:
        Tstokayarinti::YeniSepeteEkle(this, s.bagc, s.sbilgi, rows, reload);
        break;
    case Tstokayarinti::Source::CampaignItems:
        Tstokayarinti::KampanyaliSepeteEkle(this, s.bagc, s.sbilgi, rows, reload);
        break;
    }
}
