#pragma once

#include "shared/tabpage.h"

namespace dataset {
class ClientDataSet;
}
namespace grid {
class Grid;
}

/// A tab of items the dealer promotes, "Yeni Stoklar" (`syeniler`) or "Kampanyalı Stoklar"
/// (`skampanyali`): a stock list without a search, fetched on every show of the tab into the
/// page's own data set (`YENILER` or `kampstok`), with the caption "N=Yeni Stoklar" or
/// "N=Kampanyalı" after each successful fetch. A double-click hands the row to the
/// add-to-cart dialog.
///
/// The columns are arranged by the width of the screen, not the window's: from 1153 px they
/// share the grid's width by weight, up to 1152 px they fit their content.
class ItemTabPage final : public TabPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ItemTabPage)

public:
    enum class Kind {
        NewItems, ///< `YenilerVer2`, the dealer's new items
        Campaign, ///< `KampanyaliVer2`, items on campaign
    };

    ItemTabPage(ClientSession &session, Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    grid::Grid *grid() const { return m_grid; }
    const dataset::ClientDataSet &rows() const { return *m_rows; }

    /// Every show fetches the tab again; a show while the fetch runs is ignored.
    void pageShown() override;
    /// True while the tab's fetch runs.
    bool isFetching() const;

    /// The column arrangement for a screen this wide (`YenilerKolonDuzenle`,
    /// `KampanyaliKolonDuzenle`); the page runs it on every resize of its grid with the
    /// screen's width. The campaign grid is arranged only while it is enabled.
    void arrangeColumns(int screenWidth);

signals:
    /// Double-click on an item: `rows` stands on the row of stock `stokno`.
    void addToCartRequested(int stokno, const dataset::ClientDataSet &rows, ItemTabPage::Kind kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openFocusedItem();

    const Kind m_kind;
    dataset::ClientDataSet *m_rows;
    grid::Grid *m_grid;
};
