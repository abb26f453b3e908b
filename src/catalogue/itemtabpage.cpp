/*
 * Builds one stock tab page that serves two views, new items or campaign items, chosen by Kind in
 * the constructor. The Look table supplies each view's object names, caption, count suffix and
 * indicator. The column builders give each view its grid columns on top of a shared leading set.
 * pageShown starts a background fetch of the view's server table into m_rows and writes the row
 * count into the caption. Grid resizes rearrange the columns by screen width, and a double-click
 * locates the focused item in m_rows and emits addToCartRequested.
 */
#include "itemtabpage.h"

#include "platform/dataset/clientdataset.h"
#include "platform/grid/grid.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "shared/pictures.h"
#include "shared/servercalls.h"

#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>

using grid::CellKind;
using grid::GridColumn;

namespace {

// Screens up to 1152 px wide get best-fit column widths and wider ones get weight-based widths;
// for example, a 1280 px screen is arranged by weight.
constexpr int NarrowScreenUpTo = 1152;

struct Look
{
    const char *name;
    const char *caption;
    const char *countSuffix;
    const char *indicator;
    const char *dataSet;
    const char *grid;
};

const Look NewItemsLook{"syeniler", "Yeni Stoklar", "=Yeni Stoklar", "gifyeniler", "YENILER", "cxGrid6"};
const Look CampaignLook{"skampanyali",   "Kampanyalı Stoklar", "=Kampanyalı",
                        "gifkampanyali", "kampstok",           "cxkampanyali"};

const Look &lookOf(ItemTabPage::Kind kind)
{
    // Any kind other than NewItems gets the campaign look.
    return kind == ItemTabPage::Kind::NewItems ? NewItemsLook : CampaignLook;
}

GridColumn col(const char *field, const char *caption, int weight)
{
    // Field names are read as Latin-1 and captions as UTF-8, since the captions carry Turkish
    // letters.
    return GridColumn(QString::fromLatin1(field), QString::fromUtf8(caption)).withWeight(weight);
}

// The columns both views share up to the representatives' columns, with the picture marker
// only in the campaign view.
QList<GridColumn> leadingColumns(bool pictureMarker)
{
    QList<GridColumn> c;
    c << col("OEM1", "Oem1", 2).hidden() << col("OEM2", "Oem2", 2).hidden() << col("OEM3", "Oem3", 2).hidden();
    c << col("BARKOD", "Barkod", 2) << col("ADI", "Açıklama", 3) << col("OEM4", "Oem4", 2).hidden();
    c << col("STOK_STOKNO", "", 1).hiddenFixed().notFilterable();
    if (pictureMarker)
        c << col("RESIM", "Resim", 1).withIcons(pictures::pictureMarkers()).aligned(Qt::AlignHCenter);
    c << col("PKOD", "Finish Kod", 2) << col("URETICIKODU", "Üretici Kod", 2).hidden();
    c << col("BARKOD_BARKODNO", "", 1).hiddenFixed() << col("DIGERADI", "Diğer Adı", 3).hidden();
    c << col("DPKOD", "", 2).hiddenFixed() << col("OEMNO", "Oem No", 2).hidden() << col("BIRIM", "Birim", 1);
    c << col("MARKA", "Marka", 2) << col("MODEL", "Model", 2) << col("ANAGRUP", "Ana Grup", 2).hidden();
    c << col("OZELKOD", "Özel Kod", 2).hidden();
    // Representatives' columns: shown and offered only for user types 1 and 2 (the set-up after
    // login).
    c << col("KALAN", "", 1).hiddenFixed();
    // PKOD is already in the list as Finish Kod. This second column on the same field gets its own
    // id, PKOD2, so the two can be told apart.
    c << col("PKOD", "", 1).withId(QStringLiteral("PKOD2")).withoutCaption().hiddenFixed();
    c << col("KDV", "", 1).hidden();
    c << col("ALINANSIPARIS", "", 1).hiddenFixed() << col("VERILENSIPARIS", "", 1).hiddenFixed();
    return c;
}

QList<GridColumn> newItemColumns()
{
    QList<GridColumn> c = leadingColumns(false);
    c << col("FIYAT", "Liste Fiyatı2", 2).hidden();
    c << col("K", "Kampanyalı", 1).withIcons(pictures::campaignMarkers(true)).aligned(Qt::AlignHCenter);
    c << col("LISTEFIYAT1", "Liste Fiyatı", 2) << col("KAMPFIYAT", "Kampanyalı Fiyatı", 2);
    c << col("INDIRIMYAZI", "Indirim Oran", 2).aligned(Qt::AlignHCenter);
    c << col("INDIRIM", "İndirim Oran", 1).hiddenFixed();
    c << col("NETFIYAT", "Net Fiyatı", 2) << col("KDVDAHIL", "KDV Dahil Fiyat", 2);
    // Plain single-line text in the new items view.
    for (GridColumn &column : c)
        if (column.kind == CellKind::Label)
            column.kind = CellKind::PlainText;
    return c;
}

QList<GridColumn> campaignColumns()
{
    QList<GridColumn> c = leadingColumns(true);
    c << col("ESKIFIYAT", "Liste Fiyatı", 2) << col("FIYAT", "Kampanyalı Fiyatı", 2);
    c << col("Y", "Yeni", 1).withIcons(pictures::newItemMarkers(), 1).aligned(Qt::AlignHCenter);
    c << col("K", "Kampanyalı", 1).withIcons(pictures::campaignMarkers(), 1).aligned(Qt::AlignHCenter);
    c << col("INDIRIM", "İndirim Oran", 1).hiddenFixed();
    c << col("INDIRIMYAZI", "İndirim Oran", 2).aligned(Qt::AlignHCenter);
    c << col("NETFIYAT", "Net Fiyatı", 2) << col("KDVDAHIL", "KDV Dahil Fiyat", 2);
    c << col("DURUM", "Durum", 1).withIcons(pictures::stockStatusItems()).aligned(Qt::AlignHCenter);
    return c;
}

} // namespace

ItemTabPage::ItemTabPage(ClientSession &session, Kind kind, QWidget *parent)
    : TabPage(session, lookOf(kind).name, QString::fromUtf8(lookOf(kind).caption), lookOf(kind).indicator, parent),
      m_kind(kind), m_rows(new dataset::ClientDataSet(this)), m_grid(new grid::Grid(this))
{
    const Look &look = lookOf(kind);
    m_rows->setObjectName(QString::fromLatin1(look.dataSet));
    m_grid->setObjectName(QString::fromLatin1(look.grid));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    // The stock grid's look; the new items view has its row colours the other way round.
    grid::GridStyle style;
    style.rowHeight = 40;
    style.headerHeight = 40;
    style.indicatorWidth = 0;
    if (kind == Kind::NewItems) {
        style.font = grid::GridStyle::makeFont(QStringLiteral("Tahoma"), 13);
        std::swap(style.evenRow, style.oddRow);
    } else {
        style.font = grid::GridStyle::makeFont(QStringLiteral("Arial"), 11);
    }
    m_grid->setGridStyle(style);
    m_grid->setColumns(kind == Kind::NewItems ? newItemColumns() : campaignColumns());
    m_grid->setFooterVisible(true);
    // The footer summarises the OEM1 column, which is hidden by default.
    m_grid->setFooterSummaries({grid::GridSummary(QStringLiteral("OEM1"))});
    m_grid->setIncrementalSearch(true);
    m_grid->setDataSet(m_rows);
    // The filter lets the page see the grid's resize events, which drive arrangeColumns.
    m_grid->installEventFilter(this);
    connect(m_grid, &grid::Grid::doubleClicked, this, &ItemTabPage::openFocusedItem);
}

bool ItemTabPage::isFetching() const
{
    return FetchPending(m_rows);
}

void ItemTabPage::pageShown()
{
    const ClientSession &s = session();
    const qint32 carino = s.sbilgi.CARINO();
    const qint32 userType = s.sbilgi.MusteriTipi();
    // The kind and the session values are copied into the call, so the worker uses them as of this
    // show and never reads the page.
    const Kind kind = m_kind;
    BackgroundFetch fetch;
    fetch.window = this;
    fetch.indicator = busyIndicator();
    fetch.disabledControl = m_grid;
    fetch.target = m_rows;
    detachGridDuringFetch(fetch, m_grid);
    fetch.call = [kind, carino, userType](datasnap::DataSnapConnection &connection, dataset::ClientDataSet &into) {
        TServerMethods1Client proxy(&connection);
        // userType is sent only for campaign items; the new items call takes only carino.
        into.LoadTable(kind == Kind::NewItems ? proxy.YenilerVer2(carino) : proxy.KampanyaliVer2(carino, userType));
    };
    fetch.formatNumbers = true;
    const QString suffix = QString::fromUtf8(lookOf(kind).countSuffix);
    // The caption becomes the row count followed by the suffix; for example, 37 rows give "37=Yeni
    // Stoklar".
    fetch.caption = [this, suffix](int rows) { setCaption(QString::number(rows) + suffix); };
    // An error of the call itself is reported after the completion; only a connection that
    // cannot be opened counts as a failed fetch, with its message box. Either way the old rows
    // and caption stay.
    fetch.errors = FetchErrors::Reported;
    StartBackgroundFetch(s.bagc, fetch);
}

void ItemTabPage::arrangeColumns(int screenWidth)
{
    // A disabled campaign grid keeps its columns as they are, while the new items grid is arranged
    // whether enabled or not.
    if (m_kind == Kind::Campaign && !m_grid->isEnabled())
        return;
    if (screenWidth > NarrowScreenUpTo)
        m_grid->arrangeByWeight();
    else
        m_grid->bestFit();
}

bool ItemTabPage::eventFilter(QObject *watched, QEvent *event)
{
    // The screen's width, not the grid's, decides the arrangement, and a grid not yet on a screen
    // is left alone.
    if (watched == m_grid && event->type() == QEvent::Resize)
        if (const QScreen *screen = m_grid->screen())
            arrangeColumns(screen->geometry().width());
    return TabPage::eventFilter(watched, event);
}

void ItemTabPage::openFocusedItem()
{
    if (!m_grid->hasFocusedRow())
        return;
    const int stokno = m_grid->focusedValue(QStringLiteral("STOK_STOKNO")).toInt();
    // Locate makes the item the data set's current row, which the receiver reads; when no row
    // matches, nothing is emitted. An unreadable stock number becomes 0 through toInt.
    if (m_rows->Locate(QStringLiteral("STOK_STOKNO"), stokno))
        emit addToCartRequested(stokno, *m_rows, m_kind);
}
