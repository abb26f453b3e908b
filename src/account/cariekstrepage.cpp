/*
 * Shows the customer's account statement as a tab page. pageShown starts a background fetch on the
 * session's background connection. The worker loads the statement and computes the running balance
 * and debit/credit marker on its own rows; when the fetch finishes, the columns are fitted. A
 * double-click or the "Hareket İncele" menu entry classifies the focused row by its TURADI text.
 * For invoices and collections it emits documentRequested with the row's IDNO, and for any other
 * row it does nothing.
 */
#include "cariekstrepage.h"

#include "platform/dataset/clientdataset.h"
#include "platform/grid/grid.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "shared/menus.h"
#include "shared/servercalls.h"

#include <QMenu>
#include <QVBoxLayout>

namespace {

// One statement column: the dataset field, its caption, whether it starts shown, whether it is
// offered, and its cell alignment.
struct Column
{
    const char *field;
    const char *caption;
    bool shown;
    bool offered;
    Qt::Alignment alignment;
};

// Amounts are right-aligned and the D marker is centred. CARINO and IDNO stay hidden and are not
// offered, yet H1Click still reads IDNO from the focused row.
const Column StatementColumns[] = {
    {"CARINO", "", false, false, Qt::AlignLeft},
    {"TARIH", "Tarih", true, true, Qt::AlignLeft},
    {"TURADI", "Tür Adı", true, true, Qt::AlignLeft},
    {"EVRAK", "Evrak No", true, true, Qt::AlignLeft},
    {"BORC", "Borç", true, true, Qt::AlignRight},
    {"ALACAK", "Alacak", true, true, Qt::AlignRight},
    {"KUR", "Kur", true, true, Qt::AlignLeft},
    {"BAKIYE", "Bakiye", true, true, Qt::AlignRight},
    {"D", "", true, true, Qt::AlignHCenter},
    {"IDNO", "", false, false, Qt::AlignLeft},
    {"ACIKLAMA", "Açıklama", true, true, Qt::AlignLeft},
};

} // namespace

StatementPage::StatementPage(ClientSession &session, QWidget *parent)
    : TabPage(session, "sccariekstre", QStringLiteral("Cari Ekstre"), "gifekstre", parent),
      EKSTRE(new dataset::ClientDataSet(this)), cxGrid5(new grid::Grid(this))
{
    EKSTRE->setObjectName(QStringLiteral("EKSTRE"));
    cxGrid5->setObjectName(QStringLiteral("cxGrid5"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid5);

    grid::GridStyle style;
    style.font = grid::GridStyle::makeFont(QStringLiteral("Tahoma"), 15);
    cxGrid5->setGridStyle(style);
    QList<grid::GridColumn> columns;
    for (const Column &c : StatementColumns) {
        grid::GridColumn column(QString::fromLatin1(c.field), QString::fromUtf8(c.caption));
        column.visible = c.shown;
        column.offered = c.offered;
        column.alignment = c.alignment;
        columns << column;
    }
    cxGrid5->setColumns(columns);
    cxGrid5->setSortingEnabled(false); // the rows stay in the server's order, as the balance runs
    cxGrid5->setIncrementalSearch(true);
    cxGrid5->setFooterVisible(true);
    cxGrid5->setFooterSummaries({grid::GridSummary(QStringLiteral("BORC"), grid::GridSummary::Sum),
                                 grid::GridSummary(QStringLiteral("ALACAK"), grid::GridSummary::Sum)});
    cxGrid5->setDataSet(EKSTRE);
    // A double-click and the context-menu entry both lead to H1Click.
    connect(cxGrid5, &grid::Grid::doubleClicked, this, &StatementPage::H1Click);

    popekstre = menus::named(this, "popekstre");
    QAction *H1 = menus::entry(popekstre, "H1", "Hareket İncele");
    cxGrid5->setContextMenu(popekstre);
    connect(H1, &QAction::triggered, this, &StatementPage::H1Click);
}

bool StatementPage::isFetching() const
{
    // True while a background fetch into EKSTRE is still pending.
    return FetchPending(EKSTRE);
}

void StatementPage::EkstreBakiyeHesapla(dataset::ClientDataSet &ekstre)
{
    // An inactive table is left untouched, and the controls are never disabled for it.
    if (!ekstre.Active())
        return;
    // Each of the two return paths below re-enables the controls after moving to the first row.
    ekstre.DisableControls();
    const dataset::Field debit = ekstre.FieldByName(QStringLiteral("BORC"));
    const dataset::Field credit = ekstre.FieldByName(QStringLiteral("ALACAK"));
    const int balanceColumn = ekstre.FieldByName(QStringLiteral("BAKIYE")).Index();
    const int markerColumn = ekstre.FieldByName(QStringLiteral("D")).Index();
    // The running balance is debit minus credit, accumulated in row order. For rows (100, 0), (0,
    // 150) and (50, 0) it gives 100 "B", −50 "A" and 0 " ". Only an exact 0 gets the blank marker.
    double balance = 0;
    // The fast path applies only when BAKIYE is stored as a double and D as text; any other typing
    // takes the cell-by-cell loop.
    if (dataset::storageOf(ekstre.fieldDef(balanceColumn).type) != dataset::Storage::Double ||
        dataset::storageOf(ekstre.fieldDef(markerColumn).type) != dataset::Storage::Text) {
        // A server that types these columns otherwise: cell by cell, in the columns' own types.
        dataset::Field running = ekstre.FieldByName(QStringLiteral("BAKIYE"));
        dataset::Field marker = ekstre.FieldByName(QStringLiteral("D"));
        for (ekstre.First(); !ekstre.Eof(); ekstre.Next()) {
            balance += debit.AsFloat() - credit.AsFloat();
            running.SetValue(balance);
            marker.SetValue(balance > 0   ? QStringLiteral("B")
                            : balance < 0 ? QStringLiteral("A")
                                          : QStringLiteral(" "));
        }
        // The cursor goes back to the first row so the grid opens at the statement's start.
        ekstre.First();
        ekstre.EnableControls();
        return;
    }
    // Both columns are made anew in one go: written cell by cell, every value would go through a
    // variant and every marker text into the column's edit overlay.
    dataset::Column balances(ekstre.fieldDef(balanceColumn));
    dataset::Column markers(ekstre.fieldDef(markerColumn));
    // Both new columns reserve one slot per record, because exactly one value is appended for each
    // row.
    balances.reserve(ekstre.RecordCount());
    markers.reserve(ekstre.RecordCount());
    for (ekstre.First(); !ekstre.Eof(); ekstre.Next()) {
        balance += debit.AsFloat() - credit.AsFloat(); // never rounded
        balances.appendDouble(balance);
        markers.appendText(balance > 0 ? "B" : balance < 0 ? "A" : " ");
    }
    // The new columns replace the old ones at their original indexes, so field order and
    // definitions stay as the server sent them.
    ekstre.replaceColumn(balanceColumn, std::move(balances));
    ekstre.replaceColumn(markerColumn, std::move(markers));
    ekstre.First();
    ekstre.EnableControls();
}

// Tediye and Tahsilat must match exactly, while Fatura matches anywhere in the text; both
// comparisons are case-sensitive. "Satış Faturası" gives Invoice, and "tahsilat" gives None.
StatementPage::DocumentKind StatementPage::EvrakTuruBul(const QString &kind)
{
    if (kind == u"Tediye" || kind == u"Tahsilat")
        return DocumentKind::Collection;
    if (kind.contains(u"Fatura"))
        return DocumentKind::Invoice;
    return DocumentKind::None;
}

void StatementPage::pageShown()
{
    // The account number is read on the user-interface thread and captured by value, so the worker
    // uses the number as it was when the page was shown.
    const qint32 carino = session().sbilgi.CARINO();
    BackgroundFetch fetch;
    fetch.window = this;
    fetch.indicator = busyIndicator();
    fetch.disabledControl = cxGrid5;
    fetch.target = EKSTRE;
    detachGridDuringFetch(fetch, cxGrid5);
    fetch.call = [carino](datasnap::DataSnapConnection &connection, dataset::ClientDataSet &into) {
        into.LoadTable(TServerMethods1Client(&connection).CariEkstreVer(carino));
        // The running balance is added on the worker, on the worker's own rows: a long statement
        // costs the window nothing.
        EkstreBakiyeHesapla(into);
    };
    fetch.formatNumbers = true;
    fetch.errors = FetchErrors::Caught;                  // any failure: the old rows stay and the box shows
    // The finish step runs on the page after the fetch, whether or not it succeeded.
    fetch.finish = [this](bool) { cxGrid5->bestFit(); }; // document numbers and amounts whole
    StartBackgroundFetch(session().bagc, fetch);
}

void StatementPage::H1Click()
{
    // Without a focused row there is nothing to open.
    if (!cxGrid5->hasFocusedRow())
        return;
    const DocumentKind kind = EvrakTuruBul(cxGrid5->focusedValue(QStringLiteral("TURADI")).toString());
    // Rows whose type is neither an invoice nor a collection emit nothing; the others pass the
    // hidden IDNO as the document's number.
    if (kind != DocumentKind::None)
        emit documentRequested(kind, cxGrid5->focusedValue(QStringLiteral("IDNO")).toInt());
}
