/*
 * Shows the dealer's announcements as one picture per tall row in a grid with no header or
 * indicator, backed by a client data set with picture, title and link fields. pageShown hands a
 * background fetch a call that rebuilds the data set from the server's list on the worker. The
 * grid's double-click turns the focused row's link into linkRequested.
 */
#include "announcementspage.h"

#include "platform/dataset/clientdataset.h"
#include "platform/grid/grid.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "shared/hexpicture.h"
#include "shared/servercalls.h"

#include <QVBoxLayout>

using grid::CellKind;
using grid::GridColumn;

namespace {

const QString Picture = QStringLiteral("duyuru");
const QString Title = QStringLiteral("baslik");
const QString Link = QStringLiteral("arama");

} // namespace

AnnouncementsPage::AnnouncementsPage(ClientSession &session, QWidget *parent)
    : TabPage(session, "sTabSheetduyuru", QStringLiteral("Duyurular"), "gifduyuru", parent),
      m_rows(new dataset::ClientDataSet(this)), m_grid(new grid::Grid(this))
{
    m_grid->setObjectName(QStringLiteral("cxGridduyuru"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    grid::GridStyle style;
    style.font = grid::GridStyle::makeFont(QStringLiteral("Arial"), 11);
    style.headerHeight = 0;
    style.indicatorWidth = 0;
    // Each row is 405 px high and the picture column 605 px wide. Sorting, filtering, moving and
    // resizing are all turned off so the rows stay in the order received.
    style.rowHeight = 405;
    style.focusRect = false;
    m_grid->setGridStyle(style);
    GridColumn picture(Picture);
    picture.kind = CellKind::Picture;
    picture.width = 605;
    picture.filterable = false;
    m_grid->setColumns({picture, GridColumn(Title).hiddenFixed(), GridColumn(Link).hiddenFixed()});
    m_grid->setSortingEnabled(false);
    m_grid->setFilterButtons(false);
    m_grid->setColumnCustomisation(false);
    m_grid->setColumnsMovable(false);
    m_grid->setColumnsResizable(false);
    m_grid->setPixelScrolling(true);
    // The fields exist before the first fetch, so the grid can bind its columns to them right
    // away.
    m_rows->CreateDataSet(
        {{Picture, dataset::FieldType::Blob}, {Title, dataset::FieldType::String}, {Link, dataset::FieldType::String}});
    m_grid->setDataSet(m_rows);
    m_grid->setColumnWidth(Picture, 605);
    connect(m_grid, &grid::Grid::doubleClicked, this, [this] {
        if (m_grid->hasFocusedRow())
            emit linkRequested(m_grid->focusedValue(Link).toString());
    });
}

bool AnnouncementsPage::isFetching() const
{
    return FetchPending(m_rows);
}

void AnnouncementsPage::pageShown()
{
    BackgroundFetch fetch;
    fetch.window = this;
    fetch.indicator = busyIndicator();
    fetch.disabledControl = m_grid;
    fetch.target = m_rows;
    detachGridDuringFetch(fetch, m_grid);
    fetch.call = [](datasnap::DataSnapConnection &connection, dataset::ClientDataSet &into) {
        const std::optional<TAcilisEkranlariki> screens = TServerMethods1Client(&connection).AcilisEkranlarVer2();
        // The data set is recreated on each fetch, so a missing answer leaves into with no rows.
        into.CreateDataSet({{Picture, dataset::FieldType::Blob},
                            {Title, dataset::FieldType::String},
                            {Link, dataset::FieldType::String}});
        if (!screens)
            return;
        for (const TAcilisEkran &screen : screens->Ekranlar()) {
            into.Append();
            // The picture is decoded here, on the worker: the grid gets bytes it can show.
            if (const std::optional<QByteArray> bytes = HexResimCoz(screen.Resim()); bytes && !bytes->isEmpty())
                into.FieldByName(Picture).SetValue(*bytes);
            into.FieldByName(Title).SetValue(screen.Baslik());
            into.FieldByName(Link).SetValue(screen.Arama());
        }
    };
    fetch.errors = FetchErrors::Reported;
    StartBackgroundFetch(session().bagc, fetch);
}
