/*
 * Builds the stock list tab: a grid bound to the session's `stok` data set, its right-click menu,
 * and a search that refills `stok` on a background fetch. `search` sets `m_searching` and emits
 * `searchRunning(true)`, and the fetch's finish callback clears both. While the flag is set,
 * `clear`, a second `search` and the resize-driven `StokKolonDuzenle` are skipped. Double-click
 * and "Sepete Ekle" locate the focused stock number in `stok` and emit it with the data set.
 * "Siparişleri Göster" and "Sipariş Bakiyeleriniz" only emit signals for other windows to handle.
 */
#include "stoklistesi.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/grid/fittedtext.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridrow.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "shared/menus.h"
#include "shared/pictures.h"
#include "shared/servercalls.h"
#include "shared/utils.h"

#include <QEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

using grid::CellKind;
using grid::GridColumn;

namespace {

// Caption restored whenever the list is emptied or a search fails. A successful fetch replaces it
// with "N=Stok Listesi".
const QString StockCaption = QStringLiteral("Stok Listesi");
// Window widths up to and including this value count as narrow; 1153 px and more count as wide.
constexpr int NarrowUpTo = 1152;

// Lists every column the grid knows, hidden ones included, so that the arrangement can switch them
// on by id. A column's weight is its share of the grid's width when arrangeByWeight runs.
QList<GridColumn> stockColumns(const grid::CustomDraw &priceCell, const grid::CustomText &prices)
{
    const auto col = [](const char *field, const char *caption, int weight) {
        return GridColumn(QString::fromLatin1(field), QString::fromUtf8(caption)).withWeight(weight);
    };
    QList<GridColumn> c;
    c << col("DURUM", "Durum", 1).withIcons(pictures::stockStatusItems()).aligned(Qt::AlignHCenter);
    c << col("OEM1", "Oem1", 2).hidden() << col("OEM2", "Oem2", 2).hidden() << col("OEM3", "Oem3", 2).hidden();
    c << col("BARKOD", "Barkod", 2) << col("ADI", "Açıklama", 3) << col("OEM4", "Oem4", 2).hidden();
    c << col("STOK_STOKNO", "", 1).hiddenFixed().notFilterable();
    c << col("FINISHKOD", "Finish Kod", 2).hidden() << col("URETICIKODU", "Üretici Kod", 2).hidden();
    c << col("RESIM", "Resim", 1).withIcons(pictures::pictureMarkers()).aligned(Qt::AlignHCenter);
    c << col("BARKOD_BARKODNO", "", 1).hiddenFixed();
    c << col("OZELKOD1", "Koli Adet", 1).as(CellKind::PlainText);
    c << col("DIGERADI", "Diğer Adı", 3).hidden() << col("DPKOD", "", 2).hiddenFixed();
    c << col("OEMNO", "Oem No", 2).hidden() << col("BIRIM", "Birim", 1).hidden() << col("MARKA", "Marka", 2);
    c << col("MODEL", "Model", 2).hidden() << col("ANAGRUP", "Ana Grup", 2).hidden() << col("PKOD", "Özel Kod", 2);
    // Representative columns: shown and offered only for user types 1 and 2 (the set-up after login).
    c << col("KALAN", "", 1).hiddenFixed();
    // PKOD appears twice. This second copy gets its own id, "PKOD2", so that visibility calls can
    // address it apart from the captioned "Özel Kod" column.
    c << col("PKOD", "", 1).withId(QStringLiteral("PKOD2")).withoutCaption().hiddenFixed();
    c << col("KDV", "", 1).hidden();
    c << col("ALINANSIPARIS", "", 1).hiddenFixed() << col("VERILENSIPARIS", "", 1).hiddenFixed();
    c << col("LISTEFIYAT1", "Liste Fiyatı", 2).hidden() << col("KAMPFIYAT", "Kampanyalı Fiyat", 2).hidden();
    c << col("FIYAT", "Liste Fiyatı", 2).hidden();
    c << col("Y", "Yeni", 1).withIcons(pictures::newItemMarkers(), 1).aligned(Qt::AlignHCenter);
    c << col("K", "Kampanyalı", 1).withIcons(pictures::campaignMarkers(), 1).aligned(Qt::AlignHCenter);
    c << col("INDIRIMYAZI", "İndirim Oran", 2).aligned(Qt::AlignHCenter);
    c << col("NETFIYAT", "Net Fiyatı", 2).hidden() << col("KDVDAHIL", "KDV Dahil Fiyat", 3);
    // This column has no data field: `priceCell` paints the cell and `prices` supplies its text.
    // It is excluded from filtering.
    c << GridColumn(QString(), QStringLiteral("Fiyat Bilgisi"))
             .withId(QStringLiteral("FiyatBilgisi"))
             .withWeight(2)
             .drawnBy(priceCell, prices)
             .notFilterable();
    return c;
}

} // namespace

StockListPage::StockListPage(ClientSession &session, QWidget *parent)
    : TabPage(session, "sstoklistesi", StockCaption, "gifstokara", parent)
{
    buildGrid();
}

void StockListPage::buildGrid()
{
    cxGrid1 = new grid::Grid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);
    grid::GridStyle style; // the stock grid's colours are the grid's defaults
    // 80 matches the row height StokKolonDuzenle uses for wide windows; narrow windows get 100.
    style.rowHeight = 80;
    cxGrid1->setGridStyle(style);

    // "Fiyat Bilgisi": the row's prices drawn right-aligned, three or four lines.
    const grid::CustomText prices = [](const grid::GridRow &row) {
        return priceText(
            row.value(QStringLiteral("LISTEFIYAT1")).toDouble(), row.value(QStringLiteral("KAMPFIYAT")).toDouble(),
            row.value(QStringLiteral("NETFIYAT")).toDouble(), row.value(QStringLiteral("KDVDAHIL")).toDouble());
    };
    const grid::CustomDraw priceCell = [prices](QPainter *p, const QStyleOptionViewItem &option,
                                                const grid::GridRow &row) {
        // Paints with the row's own background and text colour, so the drawn cell matches the
        // other cells of the same row.
        p->fillRect(option.rect, row.background());
        p->setPen(row.textColor());
        p->setFont(option.font);
        // A line wider than the cell ("Kampanyalı Fiyat: 884,94" in 150 px) shrinks the lines
        // together rather than losing its first letters.
        grid::drawCellText(p, option.rect.adjusted(6, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, prices(row), false);
        return true;
    };
    cxGrid1->setColumns(stockColumns(priceCell, prices));
    cxGrid1->setColumnsMovable(false);
    cxGrid1->setFooterVisible(true);
    cxGrid1->setFooterSummaries({grid::GridSummary(QStringLiteral("OEM1"))});
    cxGrid1->setIncrementalSearch(true);
    // The grid shows the session's shared `stok`. `search` refills that same data set, so the grid
    // is never bound to another one.
    cxGrid1->setDataSet(session().stok);
    // The page watches its own grid's events to catch resizes; see eventFilter.
    cxGrid1->installEventFilter(this);
    connect(cxGrid1, &grid::Grid::doubleClicked, this, &StockListPage::cxGrid1DBTableView1DblClick);

    popstok = menus::named(this, "popstok");
    QAction *S2 = menus::entry(popstok, "S2", "Sepete Ekle");
    menus::separator(popstok, "N5");
    QAction *B1 = menus::entry(popstok, "B1", "Sipariş Bakiyeleriniz");
    menus::separator(popstok, "N9");
    QAction *S3 = menus::entry(popstok, "S3", "Siparişleri Göster");
    cxGrid1->setContextMenu(popstok);
    // "Sepete Ekle" runs the same slot as a double-click, so both share the focused-row check and
    // the Locate.
    connect(S2, &QAction::triggered, this, &StockListPage::cxGrid1DBTableView1DblClick);
    connect(B1, &QAction::triggered, this, &StockListPage::balancesRequested);
    connect(S3, &QAction::triggered, this, &StockListPage::S3Click);
    // The entries that open other windows are greyed out while nobody opens them (the page on
    // its own), rather than doing nothing.
    connect(popstok, &QMenu::aboutToShow, this, [this, B1, S3] {
        B1->setEnabled(isSignalConnected(QMetaMethod::fromSignal(&StockListPage::balancesRequested)));
        S3->setEnabled(isSignalConnected(QMetaMethod::fromSignal(&StockListPage::orderMovementsRequested)));
    });
}

// Example: priceText(100, 0, 90, 108) gives three lines (list, net and with-VAT price), because a
// campaign price of 0 or less is left out. A positive campaign price adds its line after the list
// price. Every line ends with CR LF, the last one included.
QString StockListPage::priceText(double list, double campaign, double net, double withVat)
{
    const auto amount = [](double v) { return dataset::formatFloat(dataset::AmountFormat, v); };
    QString text = QStringLiteral("Liste Fiyatı: ") + amount(list) + QStringLiteral("\r\n");
    if (campaign > 0)
        text += QStringLiteral("Kampanyalı Fiyat: ") + amount(campaign) + QStringLiteral("\r\n");
    text += QStringLiteral("NetFiyat: ") + amount(net) + QStringLiteral("\r\n");
    text += QStringLiteral("KDV li Fiyat: ") + amount(withVat) + QStringLiteral("\r\n");
    return text;
}

bool StockListPage::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes during a search are ignored while the fetch works on the grid. The next resize after
    // the search runs the arrangement again.
    if (watched == cxGrid1 && event->type() == QEvent::Resize && !m_searching)
        StokKolonDuzenle(); // cxGrid1Resize
    // The event is always passed on; this filter never consumes it.
    return TabPage::eventFilter(watched, event);
}

bool StockListPage::search(const QString &text)
{
    if (m_searching)
        return false;
    // The page is made current even when the text is then rejected.
    emit activationRequested();
    // Example: " ab " trims to two characters and is rejected with a warning. " abc" passes and is
    // sent with its leading blank.
    if (text.trimmed().size() < 3) {
        MesajGoster(QStringLiteral("Lütfen en az 3 harf giriniz !"), mtUyari, mbTamamSet, mbTamam);
        return false;
    }
    // StokListesiAl on a background fetch: the text goes as typed (a leading blank included),
    // with a copy of the session record.
    const TSonucBilgisi copy = session().sbilgi;
    dataset::ClientDataSet *stok = session().stok;
    BackgroundFetch fetch;
    fetch.window = this;
    fetch.indicator = busyIndicator();
    fetch.target = stok;
    // `detach` suspends updates, detaches the grid and clears its filters, so the new rows are not
    // hidden by earlier filters. `reattach` undoes the first two steps in reverse order, so each
    // beginUpdate is paired with one endUpdate.
    fetch.detach = [this] {
        cxGrid1->beginUpdate();
        cxGrid1->detach();
        cxGrid1->clearFilters();
    };
    fetch.reattach = [this] {
        cxGrid1->attach();
        cxGrid1->endUpdate();
    };
    // The text and the session record are captured by value, so the call reads nothing from the
    // page or the live session when it runs.
    fetch.call = [text, copy](datasnap::DataSnapConnection &connection, dataset::ClientDataSet &into) {
        into.LoadTable(TServerMethods1Client(&connection).StokAraGetir(text, copy));
    };
    fetch.formatNumbers = true;
    // Example: a fetch of 250 rows sets the caption "250=Stok Listesi".
    fetch.caption = [this](int rows) { setCaption(QString::number(rows) + QStringLiteral("=Stok Listesi")); };
    // On failure, rows already loaded are dropped (only if the data set is open) and the plain
    // caption returns. In every case the flag is cleared and searchRunning(false) is emitted.
    fetch.finish = [this, stok](bool failed) {
        if (failed) {
            if (stok->Active())
                stok->EmptyDataSet();
            setCaption(StockCaption);
        }
        m_searching = false;
        emit searchRunning(false);
    };
    // The flag is set before the fetch starts, so a second Enter during the fetch is refused at
    // the top of search.
    m_searching = true;
    emit searchRunning(true);
    StartBackgroundFetch(session().bagc, fetch);
    return true;
}

void StockListPage::clear()
{
    if (m_searching)
        return;
    // Only an open data set is emptied; a closed one leaves the caption as it is. Filters and the
    // page activation happen either way.
    if (session().stok->Active()) {
        session().stok->EmptyDataSet();
        setCaption(StockCaption);
    }
    emit activationRequested();
    cxGrid1->clearFilters();
}

void StockListPage::StokKolonDuzenle()
{
    cxGrid1->beginUpdate();
    // Measures the top-level window's frame, not the grid: a 1152 px window is narrow, a 1153 px
    // window is wide.
    const bool narrow = window()->frameGeometry().width() <= NarrowUpTo;
    // A narrow window swaps the "KDV Dahil Fiyat" column for the drawn price cell, whose three or
    // four lines need the taller 100 px row.
    cxGrid1->setColumnVisible(QStringLiteral("KDVDAHIL"), !narrow);
    cxGrid1->setColumnVisible(QStringLiteral("FiyatBilgisi"), narrow);
    // These three price columns stay hidden at both widths; the price cell shows their values.
    for (const char *hidden : {"NETFIYAT", "KAMPFIYAT", "LISTEFIYAT1"})
        cxGrid1->setColumnVisible(QString::fromLatin1(hidden), false);
    cxGrid1->setRowHeight(narrow ? 100 : 80);
    // Weights divide the width first. For narrow windows, fixed widths then override four columns
    // and fitArrangement squeezes the rest to fit.
    cxGrid1->arrangeByWeight();
    if (narrow) {
        for (const char *oem : {"OEM1", "OEM2", "OEM3"})
            cxGrid1->setColumnWidth(QString::fromLatin1(oem), 80);
        cxGrid1->setColumnWidth(QStringLiteral("FiyatBilgisi"), 150);
        // The price cell is wider than its weighted share: the other columns give up the
        // difference, or the row would run past the view and cut the prices off.
        cxGrid1->fitArrangement(
            {QStringLiteral("FiyatBilgisi"), QStringLiteral("OEM1"), QStringLiteral("OEM2"), QStringLiteral("OEM3")});
    }
    cxGrid1->endUpdate();
}

// Locate moves `stok` to the focused row's stock, so the receiver finds the data set on that
// record. A stock number that is not found sends nothing.
void StockListPage::cxGrid1DBTableView1DblClick()
{
    if (!cxGrid1->hasFocusedRow())
        return;
    const int stokno = cxGrid1->focusedValue(QStringLiteral("STOK_STOKNO")).toInt();
    if (session().stok->Locate(QStringLiteral("STOK_STOKNO"), stokno))
        emit addToCartRequested(stokno, *session().stok);
}

void StockListPage::S3Click()
{
    // Without a focused row nothing is emitted.
    if (cxGrid1->hasFocusedRow())
        emit orderMovementsRequested(cxGrid1->focusedValue(QStringLiteral("STOK_STOKNO")).toInt());
}
