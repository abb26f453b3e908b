#pragma once

#include "shared/tabpage.h"

namespace dataset {
class ClientDataSet;
}
namespace grid {
class Grid;
}
class QAction;
class QMenu;

/// The previous orders tab (`sonceki`, "Önceki Siparişler"): one row per order sent, fetched on
/// every show of the tab into `ONCEKILER`; its caption never changes. "Siparişi İncele" (or a
/// double-click) opens the order's detail window, "Tüm Siparişler" the order movements of every
/// stock, "Sipariş Bakiyeleriniz" the customer's open balances where that window is available.
class PreviousOrdersPage final : public TabPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviousOrdersPage)

public:
    explicit PreviousOrdersPage(ClientSession &session, QWidget *parent = nullptr);

    grid::Grid *grid() const { return cxGrid3; }
    QMenu *popupMenu() const { return poponceki; }

    /// Every show fetches the orders again; a show while the fetch runs is ignored.
    void pageShown() override;
    bool isFetching() const;

signals:
    /// "Siparişi İncele" or a double-click on an order.
    void orderDetailRequested(int idno);
    /// "Tüm Siparişler": the movements of every stock.
    void movementsRequested(int stokno);
    /// "Sipariş Bakiyeleriniz".
    void balancesRequested();

private:
    void S1Click();

    dataset::ClientDataSet *ONCEKILER;
    grid::Grid *cxGrid3;
    QMenu *poponceki;
};
