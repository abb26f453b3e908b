#pragma once

#include "platform/datasnap/dsconnection.h"
#include "server/baglantiu.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class StockListPage;
class CartPage;

namespace dataset {
class ClientDataSet;
}
namespace widgets {
class AnimatedPicture;
class BusyIndicator;
class HtmlMarquee;
class PictureMarquee;
} // namespace widgets

/// The main window: header, search strip with busy indicators, the nine pages, the legend and
/// the bottom strip, and the menus. Owns the connection template `bagc`, the session record
/// `sbilgi` and the page data sets for the whole run.
class TForm1 final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    /// Builds the window and fills the session record's machine fields; does not log in.
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    /// The rest of the window's creation: the login (`GirisYap`) and then the start-up batch.
    /// The process ends inside it unless the login succeeds.
    void FormCreate();

    /// Shows the login window and sets the window up for the user type; ends the process when
    /// the login does not succeed or no public address was found.
    void GirisYap();
    /// The per-user-type set-up of the window (done once after login).
    void applyUserType();
    /// Starts the start-up batch: the header labels, then the steps added by `startupSteps`,
    /// then the completion hook `startupFinished` on the user-interface thread.
    void startStartupBatch();
    /// Fills the three header labels from the session record (on the user-interface thread).
    void AnaBilgiAl();

    /// Steps of the start-up batch after the header labels, run one after the other on the
    /// batch's worker; pages and banners add theirs.
    std::vector<std::function<void()>> startupSteps;
    /// Runs on the user-interface thread after the whole batch.
    std::function<void()> startupFinished;
    /// The login window; tests replace it. Returns true when the login succeeded.
    std::function<bool()> showLogin;

    datasnap::DataSnapConnection bagc;
    TSonucBilgisi sbilgi;
    int _acilisadet = 0;

    // Page data sets.
    dataset::ClientDataSet *stok;
    dataset::ClientDataSet *sepet;
    dataset::ClientDataSet *ONCEKILER;
    dataset::ClientDataSet *EKSTRE;
    dataset::ClientDataSet *YENILER;
    dataset::ClientDataSet *kampstok;

    /// The stock list page (search, grid, column arrangement).
    StockListPage *stockList() const { return m_stockList; }
    /// The cart page (grid, marks, totals, sending the order).
    CartPage *cart() const { return m_cartPage; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildHeader(QWidget *parent);
    void buildSearchStrip(QWidget *parent);
    void buildPages();
    void buildLegend(QWidget *parent);
    void buildBottom(QWidget *parent);
    void buildMenus();
    bool FormCloseQuery();
    void WebSitesi1Click();
    void musteritusClick();

    widgets::AnimatedPicture *RxGIFAnimator2;
    widgets::AnimatedPicture *RxGIFAnimator1;
    QLabel *Image1;
    QLabel *kullanicilbl;
    QLabel *cariadilbl;
    QLabel *saticilbl;
    QToolButton *Button3;
    QLineEdit *araedit;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton1;
    QPushButton *musteritus;
    QTabWidget *sPageControl1;
    widgets::HtmlMarquee *kayanyazi;
    widgets::PictureMarquee *RealTimeMarquee1;
    QMenu *Genelmenu;
    QMenu *popstok;
    QMenu *PopupMenu1;
    QMenu *poponceki;
    QMenu *popekstre;
    QAction *WebSitesi1;
    QAction *R1;
    StockListPage *m_stockList = nullptr;
    CartPage *m_cartPage = nullptr;
};
