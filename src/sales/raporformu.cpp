/*
 * Shows the "Raporlar" window: two date pickers, a "Göster" button and two tabs, each with a grid
 * bound to its own client data set. "Göster" asks the server for the report of the current tab
 * over the chosen days, using the connection returned by Clone() in the constructor, and loads the
 * returned table into that tab's data set. The orders grid groups rows by SATICIADI and shows the
 * sum of TUTAR and the count of TARIH both for each group and in the footer; the stock grid only
 * sums four fields in its footer. The column tables become grid columns through columnsOf.
 */
#include "raporformu.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/daycount.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/grid/grid.h"
#include "server/proxim.h"
#include "shared/servercalls.h"
#include "shared/utils.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One row of a column table: the field name, which is also the header, its starting width and
// whether it starts visible.
struct Column
{
    const char *field;
    int width;
    bool shown;
};

// Received orders, in the grid's order; the grid groups by the representative.
const Column OrderColumns[] = {
    {"SATICIADI", 68, false}, {"TARIH", 60, true},      {"IDNO", 42, false},    {"VERGI", 120, true},
    {"NETTUTAR", 114, true},  {"TUTAR", 114, true},     {"CARINO", 46, false},  {"KUR", 28, false},
    {"KURTL", 41, false},     {"VERENIDNO", 69, false}, {"KARGO", 90, true},    {"TESLIM", 52, true},
    {"VEREN", 130, true},     {"CARIKOD", 136, true},   {"CARIADI", 415, true}, {"DURUM", 119, true},
    {"KARGOADI", 158, true},
};

const Column StockColumns[] = {
    {"BARKOD", 200, true}, {"KOD", 133, true},      {"ADI", 317, true},     {"DEPARTMAN", 94, true},
    {"MIKTAR", 86, true},  {"NETTUTAR", 120, true}, {"TLVERGI", 113, true}, {"TUTAR", 150, true},
};

// N is deduced from the array, so a row added to a table needs no count kept elsewhere; every
// column is plain text.
template <std::size_t N> QList<grid::GridColumn> columnsOf(const Column (&spec)[N])
{
    // The headers are the field names.
    QList<grid::GridColumn> columns;
    for (const Column &c : spec) {
        grid::GridColumn column(QString::fromLatin1(c.field), QString::fromLatin1(c.field));
        column.width = c.width;
        column.visible = c.shown;
        column.kind = grid::CellKind::PlainText;
        columns << column;
    }
    return columns;
}

} // namespace

// Every report call runs on bag, which holds what connection.Clone() returned, never on the
// connection passed in.
Traporform::Traporform(QWidget *owner, const datasnap::DataSnapConnection &connection, const TSonucBilgisi &session)
    : QDialog(owner), bag(connection.Clone()), sbilgi(session), siparis(new dataset::ClientDataSet(this)),
      stok(new dataset::ClientDataSet(this))
{
    setObjectName(QStringLiteral("raporform"));
    setWindowTitle(QStringLiteral("Raporlar"));
    resize(1106, 616);
    // The window opens maximised; the size from resize is what it returns to when restored.
    setWindowState(windowState() | Qt::WindowMaximized);
    siparis->setObjectName(QStringLiteral("siparis"));
    stok->setObjectName(QStringLiteral("stok"));

    // FormCreate: both dates today.
    tarih1 = new QDateEdit(QDate::currentDate(), this);
    tarih1->setObjectName(QStringLiteral("tarih1"));
    tarih2 = new QDateEdit(QDate::currentDate(), this);
    tarih2->setObjectName(QStringLiteral("tarih2"));
    for (QDateEdit *d : {tarih1, tarih2}) {
        d->setCalendarPopup(true);
        d->setFixedWidth(113);
    }
    Button1 = new QPushButton(QStringLiteral("Göster"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Tarihler"), this));
    top->addWidget(tarih1);
    top->addWidget(tarih2);
    top->addWidget(Button1);
    top->addStretch(1);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    auto *tabsiparis = new QWidget;
    tabsiparis->setObjectName(QStringLiteral("tabsiparis"));
    auto *tabstok = new QWidget;
    tabstok->setObjectName(QStringLiteral("tabstok"));
    pages->addTab(tabsiparis, QStringLiteral("Alınan Siparişler"));
    pages->addTab(tabstok, QStringLiteral("Satılan Stoklar"));

    siparisGrid = makeGrid(tabsiparis, "siparisGrid");
    siparisGrid->setColumns(columnsOf(OrderColumns));
    // SATICIADI is hidden in OrderColumns yet still groups the rows, so each representative's name
    // appears as a group header rather than as a column.
    siparisGrid->setGroupBy(QStringLiteral("SATICIADI"));
    // One list serves both footer and groups: the footer gives the total of TUTAR and the number
    // of orders over all rows, each group the same for one representative.
    const QList<grid::GridSummary> orderSums{grid::GridSummary(QStringLiteral("TUTAR"), grid::GridSummary::Sum),
                                             grid::GridSummary(QStringLiteral("TARIH"), grid::GridSummary::Count)};
    siparisGrid->setFooterSummaries(orderSums);
    siparisGrid->setGroupSummaries(orderSums);
    siparisGrid->setDataSet(siparis);

    stokGrid = makeGrid(tabstok, "stokGrid");
    stokGrid->setColumns(columnsOf(StockColumns));
    QList<grid::GridSummary> stockSums;
    for (const char *field : {"MIKTAR", "NETTUTAR", "TLVERGI", "TUTAR"})
        stockSums << grid::GridSummary(QString::fromLatin1(field), grid::GridSummary::Sum);
    stokGrid->setFooterSummaries(stockSums);
    stokGrid->setDataSet(stok);

    auto *column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(pages, 1);
    connect(Button1, &QPushButton::clicked, this, &Traporform::Button1Click);
}

Traporform::~Traporform() = default;

// Gives the page a layout with no margins that holds only the grid, so the grid fills the tab;
// call it once per page, since Qt lets a widget have only one layout.
grid::Grid *Traporform::makeGrid(QWidget *page, const char *name)
{
    auto *g = new grid::Grid(page);
    g->setObjectName(QString::fromLatin1(name));
    g->setFooterVisible(true);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(g);
    return g;
}

void Traporform::Button1Click()
{
    // Index 0 is "Alınan Siparişler" because that tab was added first; moving the tabs would
    // change which report each tab asks for.
    const bool orders = pages->currentIndex() == 0;
    // The lambda captures copy, from and to by reference; they are locals that live until
    // ForegroundCall returns.
    const TSonucBilgisi copy = sbilgi;
    // Whole days; an end before the start goes as it is.
    const double from = dataset::dayCount(tarih1->date());
    const double to = dataset::dayCount(tarih2->date());
    bag->Close();
    auto table = ForegroundCall(
        *bag,
        [&](datasnap::DataSnapConnection &c) {
            TServerMethods1Client proxy(&c);
            return orders ? proxy.RaporAlinanSiparisler(copy, from, to)
                          : proxy.RaporEnCokSatilanStoklar(copy, from, to);
        },
        ConnectFailure::Silent);
    // An empty result means the call failed; nothing is loaded and the grid keeps the rows it
    // showed before.
    if (!table)
        return;
    // orders chooses the grid and its data set together, so a report always lands in the tab that
    // asked for it.
    grid::Grid *g = orders ? siparisGrid : stokGrid;
    dataset::ClientDataSet *target = orders ? siparis : stok;
    // The rows and their formats reach the grid as one reset: a reset per formatted field
    // would regroup the whole list each time.
    g->beginUpdate();
    target->DisableControls();
    target->LoadTable(std::move(*table));
    SayiFormatla(*target);
    target->EnableControls();
    g->endUpdate();
    // Orders end collapsed to one row per representative; the stock list focuses its first row
    // only when it has one, so an empty result leaves no row focused.
    if (orders)
        g->collapseAll(); // one collapsed row per representative, with its sums
    else if (g->rowCount() > 0)
        g->focusRow(0);
}
