/*
 * Builds the previous-orders tab: a grid bound to the ONCEKILER dataset, with its columns taken
 * from a fixed table, and a popup menu whose entries turn into signals. Each show of the page
 * starts a background fetch of the customer's orders into that dataset; the grid is detached and
 * disabled while the fetch runs, and its widths are refitted when it ends. Opening an order, the
 * movements or the balances is left to whoever connects the signals. The page itself only reads
 * the focused row's IDNO.
 */
#include "oncekisiparislerpage.h"

#include "platform/dataset/clientdataset.h"
#include "platform/grid/grid.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "shared/menus.h"
#include "shared/servercalls.h"

#include <QMenu>
#include <QMetaMethod>
#include <QVBoxLayout>

namespace {

// The shown flag becomes the column's visible flag and offered becomes its offered flag; a column
// with no kind given uses a plain label cell.
struct Column
{
    const char *field;
    const char *caption;
    bool shown;
    bool offered;
    grid::CellKind kind = grid::CellKind::Label;
};

// The order of this table is the grid's column order. CARINO and VERENIDNO have empty captions and
// are neither shown nor offered.
const Column OrderColumns[] = {
    {"CARINO", "", false, false},
    {"IDNO", "Sipariş No", true, true},
    {"TARIH", "Tarih", true, true},
    {"KUR", "Kur", false, false},
    {"KURTL", "Kur TL", false, false},
    {"VERENIDNO", "", false, false},
    {"KARGO", "Kargo Türü", true, true},
    {"TESLIM", "Teslim", true, true},
    {"VEREN", "Veren", true, true},
    {"CARIKOD", "Cari Kod", false, true},
    {"CARIADI", "Cari Adı", false, true},
    {"VERGI", "Vergi Tutarı", true, true},
    {"NETTUTAR", "Net Tutar", true, true},
    {"TUTAR", "Tutar", true, true},
    {"DURUM", "Durum", true, true, grid::CellKind::PlainText},
    {"KARGOADI", "Kargo Adı", true, true},
    {"VERENINNOTU", "Verenin Notu", true, true, grid::CellKind::Memo},
    {"ALANNOTU", "Alanın Notu", true, true, grid::CellKind::Memo},
};

} // namespace

PreviousOrdersPage::PreviousOrdersPage(ClientSession &session, QWidget *parent)
    : TabPage(session, "sonceki", QStringLiteral("Önceki Siparişler"), "gifoncekiler", parent),
      ONCEKILER(new dataset::ClientDataSet(this)), cxGrid3(new grid::Grid(this))
{
    ONCEKILER->setObjectName(QStringLiteral("ONCEKILER"));
    cxGrid3->setObjectName(QStringLiteral("cxGrid3"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid3);

    // Even rows #EFEFEF, odd white; headers and the selected row dark with white bold text.
    grid::GridStyle style;
    style.font = grid::GridStyle::makeFont(QStringLiteral("Tahoma"), 13);
    style.selectionBackground = style.headerBackground;
    style.selectionText = Qt::white;
    style.selectionFont = grid::GridStyle::makeFont(QStringLiteral("Arial"), 13, true);
    cxGrid3->setGridStyle(style);
    QList<grid::GridColumn> columns;
    for (const Column &c : OrderColumns) {
        grid::GridColumn column(QString::fromLatin1(c.field), QString::fromUtf8(c.caption));
        column.visible = c.shown;
        column.offered = c.offered;
        column.kind = c.kind;
        columns << column;
    }
    cxGrid3->setColumns(columns);
    cxGrid3->setIncrementalSearch(true);
    cxGrid3->setFooterVisible(true); // an empty footer row
    cxGrid3->setDataSet(ONCEKILER);
    connect(cxGrid3, &grid::Grid::doubleClicked, this, &PreviousOrdersPage::S1Click);

    poponceki = menus::named(this, "poponceki");
    QAction *S1 = menus::entry(poponceki, "S1", "Siparişi İncele");
    menus::separator(poponceki, "N6");
    QAction *balances = menus::entry(poponceki, "SipariBakiyeleriniz1", "Sipariş Bakiyeleriniz");
    menus::separator(poponceki, "N7");
    QAction *T1 = menus::entry(poponceki, "T1", "Tüm Siparişler");
    cxGrid3->setContextMenu(poponceki);
    connect(S1, &QAction::triggered, this, &PreviousOrdersPage::S1Click);
    // Stock number 0 asks for the movements of every stock rather than of one.
    connect(T1, &QAction::triggered, this, [this] { emit movementsRequested(0); });
    connect(balances, &QAction::triggered, this, &PreviousOrdersPage::balancesRequested);
    // Greyed out while nobody opens the balance window (the page on its own), never inert.
    connect(poponceki, &QMenu::aboutToShow, this, [this, balances] {
        // The receivers are checked each time the menu opens, so a handler connected to
        // balancesRequested later enables the entry from the next popup on.
        balances->setEnabled(isSignalConnected(QMetaMethod::fromSignal(&PreviousOrdersPage::balancesRequested)));
    });
}

bool PreviousOrdersPage::isFetching() const
{
    return FetchPending(ONCEKILER);
}

void PreviousOrdersPage::pageShown()
{
    // The customer number is read here and captured by value, so the call lambda never touches the
    // session.
    const qint32 carino = session().sbilgi.CARINO();
    BackgroundFetch fetch;
    fetch.window = this;
    fetch.indicator = busyIndicator();
    fetch.disabledControl = cxGrid3;
    fetch.target = ONCEKILER;
    detachGridDuringFetch(fetch, cxGrid3);
    fetch.call = [carino](datasnap::DataSnapConnection &connection, dataset::ClientDataSet &into) {
        into.LoadTable(TServerMethods1Client(&connection).OncekiSiparisler(carino));
    };
    fetch.formatNumbers = true;
    fetch.errors = FetchErrors::Caught; // any failure: the old rows stay and the box shows
    // The finish step ignores its success flag, so the widths are refitted after a failed fetch
    // too. The two note columns are set after bestFit, so the fit does not override their 200 px.
    fetch.finish = [this](bool) {
        cxGrid3->bestFit();
        cxGrid3->setColumnWidth(QStringLiteral("VERENINNOTU"), 200);
        cxGrid3->setColumnWidth(QStringLiteral("ALANNOTU"), 200);
    };
    StartBackgroundFetch(session().bagc, fetch);
}

void PreviousOrdersPage::S1Click()
{
    // With no focused row, as in an empty list, nothing is emitted. Otherwise the IDNO value is
    // converted with toInt, which gives 0 for a value that is not numeric.
    if (!cxGrid3->hasFocusedRow())
        return;
    emit orderDetailRequested(cxGrid3->focusedValue(QStringLiteral("IDNO")).toInt());
}
