#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QToolButton;
class AnnouncementsPage;
class PreviousOrdersPage;
class VirtualPosPage;
class CartPage;
class ClientSession;
class ItemTabPage;
class SearchEdit;
class StockListPage;
class TabPage;

namespace widgets {
class AnimatedPicture;
class HtmlMarquee;
class PageControl;
class PictureMarquee;
} // namespace widgets

/// The main window: composes the pages on the page control and owns the shared strips around
/// them — the header, the search strip (the search box, its buttons and the pages' busy
/// indicators), the legend and the bottom strip — and the general menu. Owns the client
/// session for the whole run; the pages get it by reference and talk back through signals.
class TForm1 final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    /// Builds the window and its session (machine fields filled); does not log in.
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

    int _acilisadet = 0;

    // The start-up steps after the header labels (startup.cpp), in this order on the batch's
    // worker. Each opens a clone of its own and changes controls only on the user-interface
    // thread, waiting until that is done; the window outlives its batch.
    void KayanYaziAl();
    void BannerREsimAl();
    void BannerREsimAlUst();
    void BannerREsimAlAlt();
    void AcilisReklamAdetAl();
    void BalonYaz();
    /// After the batch, on the user-interface thread: the opening advertisements window when
    /// the dealer has any, and its link followed when the user clicked one.
    void AcilisReklamGoster();

    /// The connection template, the session record and the shared data sets.
    ClientSession &session() const { return *m_session; }
    /// The stock list page (search, grid, column arrangement).
    StockListPage *stockList() const { return m_stockList; }
    /// The cart page (grid, marks, totals, sending the order).
    CartPage *cart() const { return m_cartPage; }
    /// The "Yeni Stoklar" and "Kampanyalı Stoklar" pages.
    ItemTabPage *newItems() const { return m_newItems; }
    ItemTabPage *campaign() const { return m_campaign; }
    /// The page with that name ("syeniler", "skampanyali", "sTabSheetduyuru", …), or null.
    TabPage *page(QStringView name) const;

    /// The link of an announcement or an opening advertisement: "#KAMPANYA#" opens the campaign
    /// tab, "#YENİ#" the new items tab (both compared exactly); any other text that is not
    /// blank is searched for in the stock list as it stands, blanks included; a blank link
    /// does nothing.
    void AramaYonlendir(const QString &link);
    /// The order movements window for a stock (0: every stock), modal.
    void SiparisHareketleriGoster(int stokno);
    /// The previous orders page.
    PreviousOrdersPage *previousOrders() const { return m_previousOrders; }
    /// "Sanal Pos ile Ödeme": the payment page becomes the current page (its tab shows while it
    /// is); chosen again while current, it asks for the balance again.
    void showVirtualPos();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildSearchStrip(QWidget *parent);
    void buildPages();
    void addPage(TabPage *page, int picture);
    QWidget *buildLegend(QWidget *parent);
    QWidget *buildBottom(QWidget *parent);
    void buildMenus();
    void focusSearch();
    bool FormCloseQuery();
    void WebSitesi1Click();
    void musteritusClick();
    void SpeedButton1Click();
    void addStartupSteps();
    void RealTimeMarquee1DrawItem(QPainter *painter, const QRect &item);

    // Outlives the pages: the destructor deletes them first.
    std::unique_ptr<ClientSession> m_session;

    widgets::AnimatedPicture *RxGIFAnimator2;
    widgets::AnimatedPicture *RxGIFAnimator1;
    QLabel *Image1;
    QLabel *kullanicilbl;
    QLabel *cariadilbl;
    QLabel *saticilbl;
    QToolButton *Button3;
    SearchEdit *araedit;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton1;
    QPushButton *musteritus;
    QWidget *indicatorStrip;
    widgets::PageControl *sPageControl1;
    widgets::HtmlMarquee *kayanyazi;
    widgets::PictureMarquee *RealTimeMarquee1;
    QWidget *Panel5;
    QPixmap Image3; // the lower banner, drawn by RealTimeMarquee1
    QMenu *Genelmenu;
    QAction *WebSitesi1;
    QAction *N11;
    QAction *R1;
    StockListPage *m_stockList = nullptr;
    CartPage *m_cartPage = nullptr;
    ItemTabPage *m_newItems = nullptr;
    ItemTabPage *m_campaign = nullptr;
    AnnouncementsPage *m_announcements = nullptr;
    PreviousOrdersPage *m_previousOrders = nullptr;
    VirtualPosPage *m_virtualPos = nullptr;
    TabPage *m_shownPage = nullptr;
};
