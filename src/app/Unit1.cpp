/*
 * Builds and runs the program's main window, TForm1, which owns the client session and hands it by
 * reference to every page it creates. The constructor lays out the header, search strip, banner,
 * page control, legend and bottom strip, then the menus, pages and start-up steps. FormCreate must
 * follow: it runs the login and then the start-up batch. Pages are TabPage widgets owned by the
 * page control and speak only through signals, which this window routes to the stock list, the
 * cart page's add-to-cart dialog and modal account windows. After login, applyUserType tailors
 * tabs, menu entries and grid columns to the user type.
 */
#include "Unit1.h"

#include "account/ayrintifaturau.h"
#include "account/ayrintisiparisu.h"
#include "account/ayrintitahsilatu.h"
#include "account/cariekstrepage.h"
#include "account/oncekisiparislerpage.h"
#include "account/sanalpospage.h"
#include "account/tumsiparislerU.h"
#include "cart/sepetsayfasi.h"
#include "catalogue/announcementspage.h"
#include "catalogue/itemtabpage.h"
#include "catalogue/searchedit.h"
#include "catalogue/stoklistesi.h"
#include "girisformu.h"
#include "platform/config/appconfig.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/grid.h"
#include "platform/ui/messagedialog.h"
#include "platform/ui/uihooks.h"
#include "platform/ui/uithread.h"
#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/busyindicator.h"
#include "platform/widgets/htmlmarquee.h"
#include "platform/widgets/pagecontrol.h"
#include "platform/widgets/picturemarquee.h"
#include "requests/kullanicikayitu.h"
#include "requests/mailformu.h"
#include "sales/bakiyesayfasi.h"
#include "sales/bakiyesiparislerU.h"
#include "sales/raporformu.h"
#include "sales/seccariu.h"
#include "shared/beklesinu.h"
#include "shared/clientsession.h"
#include "shared/legend.h"
#include "shared/menus.h"
#include "shared/pictures.h"
#include "shared/style.h"
#include "shared/tabpage.h"
#include "shared/utils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The busy indicators in the search strip, left to right.
const char *const IndicatorOrder[] = {"gifstokara",   "gifyeniler", "gifkampanyali", "gifduyuru",
                                      "gifoncekiler", "gifsepet",   "gifekstre"};

} // namespace

// The session is made in the initializer, before any page exists, because buildPages hands
// session() by reference to each page. The build order below matters: buildMenus attaches its menu
// to Button3 from the header, and buildPages wires araedit, the two search buttons and
// indicatorStrip from the search strip.
TForm1::TForm1(QWidget *parent) : QMainWindow(parent), m_session(std::make_unique<ClientSession>())
{
    setObjectName(QStringLiteral("Form1"));
    // Window creation, steps 1 to 5 (the login and the start-up batch follow in FormCreate);
    // the session record's machine fields and the connection's port are the session's own.
    _acilisadet = 0;
    setWindowTitle(QStringLiteral("Tarvel Otomotiv B2B Programı"));
    QFont messageFont = QApplication::font();
    messageFont.setPointSize(15);
    // Sets the font for the program's message dialogs, 15 points on the application's default
    // family, separately from the window's own Tahoma font.
    messagedialog::setMessageFont(messageFont);
    setFont(tahoma(13, true));
    resize(1350, 652);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The lower banner is created here but placed after the search strip; with a fixed height of 0
    // it takes no room in the column until its height is changed.
    RxGIFAnimator2 = new widgets::AnimatedPicture(central);
    RxGIFAnimator2->setObjectName(QStringLiteral("RxGIFAnimator2"));
    RxGIFAnimator2->setAutoHeight(true);
    RxGIFAnimator2->setFixedHeight(0);
    column->addWidget(buildHeader(central));
    column->addWidget(buildSearchStrip(central));
    column->addWidget(RxGIFAnimator2); // the strip banner between the search bar and the tabs
    sPageControl1 = new widgets::PageControl(central);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    // This is the only stretch factor in the column, so the page control takes all the spare
    // height.
    column->addWidget(sPageControl1, 1);
    column->addWidget(buildLegend(central));
    column->addWidget(buildBottom(central));
    setCentralWidget(central);
    buildMenus();
    buildPages();
    addStartupSteps();

    connect(musteritus, &QPushButton::clicked, this, &TForm1::musteritusClick);
    // Each call builds a fresh login dialog on the stack over the same session; only
    // QDialog::Accepted counts as success, so closing the dialog any other way gives false.
    showLogin = [this] {
        Tgirisform login(session());
        return login.exec() == QDialog::Accepted;
    };
    araedit->setFocus();
}

// Members are destroyed after this body, and the QWidget base deletes children after that, so
// without taking the central widget here the pages would outlive m_session.
TForm1::~TForm1()
{
    // The pages go before the session they use.
    delete takeCentralWidget();
}

QWidget *TForm1::buildHeader(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(100);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 3, 4, 3);

    Image1 = new QLabel(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(pictures::logo(94));
    Image1->setFixedWidth(169);
    row->addWidget(Image1);

    auto *labels = new QWidget(panel);
    // The designed width, and the free room up to the banner for the representative's line
    // (name, telephone, mail). On a small screen the labels and the banner give up width
    // first, so that the menu button stays on the screen.
    labels->setMinimumWidth(200);
    labels->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *grid = new QGridLayout(labels);
    grid->setContentsMargins(6, 4, 0, 4);
    // The captions keep their designed share of the designed width; the values take the rest.
    grid->setColumnMinimumWidth(0, 442 * 1827 / 10000);
    grid->setColumnStretch(1, 1);
    // Captions are right-aligned in column 0 and keep no pointer; values are left-aligned in
    // column 1, get an object name and are returned, so the three header labels can be kept as
    // members.
    const auto caption = [&](const char *text, int r) {
        auto *l = new QLabel(QString::fromUtf8(text), labels);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, r, 0);
    };
    const auto value = [&](const char *name, int r) {
        auto *l = new QLabel(labels);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(l, r, 1);
        return l;
    };
    caption("Kullanıcı: ", 0);
    caption("Firma: ", 1);
    caption("Temsilci: ", 2);
    kullanicilbl = value("kullanicilbl", 0);
    cariadilbl = value("cariadilbl", 1);
    saticilbl = value("saticilbl", 2);
    row->addWidget(labels, 1);

    // The banner keeps between 120 and 409 pixels; its Preferred policy against the labels'
    // Expanding one lets the labels take most extra width.
    RxGIFAnimator1 = new widgets::AnimatedPicture(panel);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setStretch(true);
    RxGIFAnimator1->setMinimumWidth(120);
    RxGIFAnimator1->setMaximumWidth(409);
    RxGIFAnimator1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(RxGIFAnimator1);

    Button3 = new QToolButton(panel);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setFixedSize(84, 94);
    Button3->setIcon(pictures::glyph("menu"));
    Button3->setIconSize(QSize(40, 40));
    // In MenuButtonPopup mode the button's arrow part opens the menu that buildMenus attaches.
    Button3->setPopupMode(QToolButton::MenuButtonPopup);
    row->addWidget(Button3);
    return panel;
}

QWidget *TForm1::buildSearchStrip(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFixedHeight(35);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(4);

    auto *image2 = new QLabel(panel);
    image2->setObjectName(QStringLiteral("Image2"));
    image2->setPixmap(pictures::glyph("search").pixmap(24, 24));
    row->addWidget(image2);

    araedit = new SearchEdit(panel);
    araedit->setObjectName(QStringLiteral("araedit"));
    araedit->setFixedWidth(340);
    araedit->setFont(tahoma(20, false));
    row->addWidget(araedit);

    SpeedButton2 = new QToolButton(panel);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setToolTip(QStringLiteral("Ara"));
    SpeedButton2->setIcon(pictures::glyph("search"));
    SpeedButton1 = new QToolButton(panel);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(QStringLiteral("Temizle"));
    SpeedButton1->setIcon(pictures::glyph("clear"));
    // Search and clear share one size and a flat look; they are added in this order, so search
    // stands left of clear.
    for (QToolButton *b : {SpeedButton2, SpeedButton1}) {
        b->setFixedSize(40, 33);
        b->setAutoRaise(true);
        row->addWidget(b);
    }

    musteritus = new QPushButton(QStringLiteral("Başka Cari Seç"), panel);
    musteritus->setObjectName(QStringLiteral("musteritus"));
    // Stays hidden until applyUserType shows it for user types 1 and 2.
    musteritus->hide();
    row->addWidget(musteritus);

    // The pages' busy indicators come here when the pages are added.
    indicatorStrip = new QWidget(panel);
    // The strip's layout starts empty; buildPages fills it and reads it back through
    // indicatorStrip->layout().
    auto *indicators = new QHBoxLayout(indicatorStrip);
    indicators->setContentsMargins(0, 0, 0, 0);
    indicators->setSpacing(4);
    row->addWidget(indicatorStrip);
    // The trailing stretch keeps every control of the strip packed to the left.
    row->addStretch(1);
    return panel;
}

void TForm1::buildPages()
{
    sPageControl1->setIconSize(QSize(28, 28));
    // Tabs of at least 120 × 45 with white captions on dark grey; the current one lighter.
    widgets::WrappingTabBar *tabs = sPageControl1->wrappingTabBar();
    tabs->setMinimumTabSize(QSize(120, 45));
    QPalette colours = tabs->palette();
    colours.setColor(QPalette::Dark, QColor(0x3D, 0x41, 0x4A));
    colours.setColor(QPalette::Mid, QColor(0x5A, 0x61, 0x70));
    colours.setColor(QPalette::BrightText, Qt::white);
    tabs->setPalette(colours);

    // Every page gets the same session. The second argument of addPage is the tab icon's picture
    // index, so the tab order follows the addPage calls: stock list, cart, previous orders,
    // statement, new items, campaign, announcements, balances, payment.
    m_stockList = new StockListPage(session());
    m_cartPage = new CartPage(session());
    m_newItems = new ItemTabPage(session(), ItemTabPage::Kind::NewItems);
    m_campaign = new ItemTabPage(session(), ItemTabPage::Kind::Campaign);
    m_announcements = new AnnouncementsPage(session());
    m_previousOrders = new PreviousOrdersPage(session());
    addPage(m_stockList, 0);
    addPage(m_cartPage, 8);
    addPage(m_previousOrders, 3);
    auto *statement = new StatementPage(session());
    addPage(statement, 1);
    // Only the collection and invoice kinds open a window; any other kind is ignored. The invoice
    // window also needs the customer number from the session record.
    connect(statement, &StatementPage::documentRequested, this, [this](StatementPage::DocumentKind kind, int idno) {
        if (kind == StatementPage::DocumentKind::Collection)
            Tayrinti_tahsilat::show(this, session().bagc, idno);
        else if (kind == StatementPage::DocumentKind::Invoice)
            Tayrinti_fatura::show(this, session().bagc, session().sbilgi.CARINO(), idno);
    });
    addPage(m_newItems, 10);
    addPage(m_campaign, 6);
    addPage(m_announcements, 5);
    addPage(new BalancesPage(session()), 7);
    m_virtualPos = new VirtualPosPage(session());
    addPage(m_virtualPos, 12);
    // The payment page is reached from the main menu; its tab shows only while it is current.
    sPageControl1->setTabVisible(sPageControl1->indexOf(m_virtualPos), false);
    sPageControl1->setCurrentIndex(0);
    // The currentChanged connection is made only below, so no handler runs for the stock list
    // becoming current. The shown page is therefore recorded here by hand, without a pageShown
    // call.
    m_shownPage = m_stockList;

    // The busy indicators stand in the search strip in their own order, not the tabs'.
    QLayout *indicators = indicatorStrip->layout();
    // The outer loop over IndicatorOrder fixes the strip's order, and the inner loop finds pages
    // by their indicator's object name. An indicator named gifsepet thus stands sixth whatever its
    // tab's place, and an indicator whose name is not listed never enters the strip.
    for (const char *name : IndicatorOrder) {
        for (int i = 0; i < sPageControl1->count(); ++i) {
            auto *page = static_cast<TabPage *>(sPageControl1->widget(i));
            if (page->busyIndicator() && page->busyIndicator()->objectName() == QLatin1StringView(name))
                indicators->addWidget(page->busyIndicator());
        }
    }

    // The page that is left gets pageHidden and the arriving one gets pageShown; leaving the
    // payment page hides its tab again. If the same page is shown again, pageHidden is skipped but
    // pageShown still runs. Index -1 gives a null widget, which is recorded and skips pageShown.
    connect(sPageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        auto *shown = static_cast<TabPage *>(sPageControl1->widget(index));
        if (m_shownPage && m_shownPage != shown)
            m_shownPage->pageHidden();
        if (shown != m_virtualPos)
            sPageControl1->setTabVisible(sPageControl1->indexOf(m_virtualPos), false);
        m_shownPage = shown;
        if (shown)
            shown->pageShown();
    });

    // The search strip drives the stock list; the stock list hands rows to the cart dialog.
    connect(araedit, &QLineEdit::returnPressed, this, [this] { m_stockList->search(araedit->text()); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { m_stockList->search(araedit->text()); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    // The box is disabled while a search runs. It is re-enabled before focusSearch is called,
    // because focusSearch returns at once on a disabled box.
    connect(m_stockList, &StockListPage::searchRunning, this, [this](bool running) {
        araedit->setEnabled(!running);
        if (!running)
            focusSearch();
    });
    // The stock list's request reaches the cart page's add-to-cart dialog with the source marked
    // as the stock list.
    connect(m_stockList, &StockListPage::addToCartRequested, this,
            [this](int stokno, const dataset::ClientDataSet &rows) {
                m_cartPage->openAddToCart(stokno, rows, Tstokayarinti::Source::StockList);
            });
    connect(m_announcements, &AnnouncementsPage::linkRequested, this, &TForm1::AramaYonlendir);
    // Because the connection is queued, the switch to the stock list runs from the event loop
    // after the payment page's emission returns. As a result, its pageHidden and the hiding of its
    // tab do not run inside its own emitting code.
    connect(
        m_virtualPos, &VirtualPosPage::stockListRequested, this,
        [this] { sPageControl1->setCurrentWidget(m_stockList); }, Qt::QueuedConnection);
    // The account windows: an order's detail, the order movements of every stock or of the stock
    // list's row.
    connect(m_previousOrders, &PreviousOrdersPage::orderDetailRequested, this,
            [this](int idno) { Tayrinti_siparis::open(this, session().bagc, session().sbilgi.CARINO(), idno); });
    connect(m_previousOrders, &PreviousOrdersPage::movementsRequested, this, &TForm1::SiparisHareketleriGoster);
    connect(m_previousOrders, &PreviousOrdersPage::balancesRequested, this,
            [this] { Tbakiyesiparisler::openModal(this, session().bagc, session().sbilgi); });
    connect(m_stockList, &StockListPage::orderMovementsRequested, this, &TForm1::SiparisHareketleriGoster);
    connect(m_stockList, &StockListPage::balancesRequested, this,
            [this] { Tbakiyesiparisler::openModal(this, session().bagc, session().sbilgi); });
    // The two item pages share one handler; the kind they send picks the cart source, NewItems for
    // the new items page and CampaignItems for any other kind.
    for (ItemTabPage *items : {m_newItems, m_campaign})
        connect(items, &ItemTabPage::addToCartRequested, this,
                [this](int stokno, const dataset::ClientDataSet &rows, ItemTabPage::Kind kind) {
                    m_cartPage->openAddToCart(stokno, rows,
                                              kind == ItemTabPage::Kind::NewItems
                                                  ? Tstokayarinti::Source::NewItems
                                                  : Tstokayarinti::Source::CampaignItems);
                });
}

// Adds the page as the next tab with icon pictures::tab(picture) and its current caption, then
// keeps the tab in step with the page. Caption changes rename its tab (looked up by indexOf at
// each change), an activation request makes it current, and a search focus request goes to
// focusSearch.
void TForm1::addPage(TabPage *page, int picture)
{
    sPageControl1->addTab(page, pictures::tab(picture), page->caption());
    connect(page, &TabPage::captionChanged, this,
            [this, page](const QString &caption) { sPageControl1->setTabText(sPageControl1->indexOf(page), caption); });
    connect(page, &TabPage::activationRequested, this, [this, page] { sPageControl1->setCurrentWidget(page); });
    connect(page, &TabPage::searchFocusRequested, this, &TForm1::focusSearch);
}

// Scans the tabs linearly by object name; the first match wins, and a name no page carries gives
// null. Every widget is cast to TabPage, so only TabPage widgets may be added to the page control.
TabPage *TForm1::page(QStringView name) const
{
    for (int i = 0; i < sPageControl1->count(); ++i)
        if (sPageControl1->widget(i)->objectName() == name)
            return static_cast<TabPage *>(sPageControl1->widget(i));
    return nullptr;
}

void TForm1::AramaYonlendir(const QString &link)
{
    if (link.trimmed().isEmpty())
        return;
    // The two markers are compared whole and case-sensitively, so text around a marker, or a
    // different case, sends the link to the stock search instead.
    if (link == u"#KAMPANYA#")
        sPageControl1->setCurrentWidget(m_campaign);
    else if (link == u"#YENİ#")
        sPageControl1->setCurrentWidget(m_newItems);
    else {
        // "Ara" with the link in the search box: the stock page comes forward and searches, or
        // warns that three letters are needed.
        araedit->setText(link);
        m_stockList->search(link);
    }
}

void TForm1::SiparisHareketleriGoster(int stokno)
{
    // Stock number 0 stands for every stock; both the previous orders page and the stock list
    // request this window.
    Ttumsiparisler::show(this, session().bagc, session().sbilgi, stokno);
}

void TForm1::focusSearch()
{
    // Focus requests that arrive while a search runs, with the box disabled, are dropped.
    if (!araedit->isEnabled())
        return;
    araedit->selectAll();
    araedit->setFocus();
}

void TForm1::SpeedButton1Click()
{
    // Clearing is refused during a running search; otherwise the stock list, the box and the focus
    // are reset in that order.
    if (!araedit->isEnabled())
        return;
    m_stockList->clear();
    araedit->clear();
    araedit->setFocus();
}

QWidget *TForm1::buildLegend(QWidget *parent)
{
    return stockStatusLegend(parent);
}

QWidget *TForm1::buildBottom(QWidget *parent)
{
    // Panel5 keeps a pointer to this 40-pixel strip; because the picture marquee starts hidden at
    // height 0, the 40-pixel text marquee fills it.
    auto *panel = Panel5 = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel5"));
    panel->setFixedHeight(40);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    RealTimeMarquee1 = new widgets::PictureMarquee(panel);
    RealTimeMarquee1->setObjectName(QStringLiteral("RealTimeMarquee1"));
    RealTimeMarquee1->setFixedHeight(0);
    RealTimeMarquee1->hide();
    column->addWidget(RealTimeMarquee1, 1);

    kayanyazi = new widgets::HtmlMarquee(panel);
    kayanyazi->setObjectName(QStringLiteral("kayanyazi"));
    kayanyazi->setFixedHeight(40);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(24);
    kayanyazi->setFont(f);
    kayanyazi->setItemSpacing(5);
    column->addWidget(kayanyazi);
    return panel;
}

// Entries are created in menu order with object names and separators between them. Only
// WebSitesi1, N11 and R1 are kept as members, because their text or visibility changes later.
void TForm1::buildMenus()
{
    Genelmenu = menus::named(this, "Genelmenu");
    QAction *M1 = menus::entry(Genelmenu, "M1", "Mail Gönder");
    menus::separator(Genelmenu, "N3");
    QAction *N4 = menus::entry(Genelmenu, "N4", "Şifre Değiştirme İsteği");
    menus::separator(Genelmenu, "N12");
    QAction *SanalPos1 = menus::entry(Genelmenu, "SanalPos1", "Sanal Pos ile Ödeme");
    menus::separator(Genelmenu, "N8");
    WebSitesi1 = menus::entry(Genelmenu, "WebSitesi1", "web");
    menus::separator(Genelmenu, "N10");
    QAction *Cikis1 = menus::entry(Genelmenu, "Cikis1", "Çıkış");
    N11 = menus::separator(Genelmenu, "N11");
    R1 = menus::entry(Genelmenu, "R1", "Raporlar");
    Button3->setMenu(Genelmenu);

    // The placeholder text is replaced by the host part of the configured web address, without
    // scheme or path.
    WebSitesi1->setText(QUrl(appconfig::value(appconfig::Key::WebSitesi)).host());
    connect(WebSitesi1, &QAction::triggered, this, &TForm1::WebSitesi1Click);
    // Closing goes through closeEvent, so this entry also asks for confirmation.
    connect(Cikis1, &QAction::triggered, this, &QWidget::close);
    // The mail, reports and password request windows run modally on the stack with the session's
    // connection and record, and are destroyed when exec returns.
    connect(M1, &QAction::triggered, this, [this] {
        Tmailform window(this, session().bagc, session().sbilgi);
        window.exec();
    });
    connect(R1, &QAction::triggered, this, [this] {
        Traporform window(this, session().bagc, session().sbilgi);
        window.exec();
    });
    connect(N4, &QAction::triggered, this, [this] {
        Tkullanicikayit window(this, session().bagc, session().sbilgi);
        window.exec();
    });
    connect(SanalPos1, &QAction::triggered, this, &TForm1::showVirtualPos);
    // "Raporlar" and the separator before it are for sales staff only (the set-up after login).
    R1->setVisible(false);
    N11->setVisible(false);
}

void TForm1::showVirtualPos()
{
    // When the payment page is already current, only pageShown is repeated. Otherwise its tab is
    // shown and made current, and the currentChanged handler keeps that tab visible until another
    // page becomes current.
    const int index = sPageControl1->indexOf(m_virtualPos);
    if (sPageControl1->currentIndex() == index) {
        m_virtualPos->pageShown(); // asked again: a fresh balance
        return;
    }
    sPageControl1->setTabVisible(index, true);
    sPageControl1->setCurrentIndex(index);
}

void TForm1::FormCreate()
{
    GirisYap();
    startStartupBatch();
}

void TForm1::GirisYap()
{
    // A rejected login and a record with a blank public address both end the process with code 0;
    // applyUserType runs only after both checks pass.
    if (!showLogin()) {
        uihooks::exitProcess(0);
        return;
    }
    if (session().sbilgi.Disip().trimmed().isEmpty()) {
        uihooks::exitProcess(0);
        return;
    }
    applyUserType();
}

void TForm1::applyUserType()
{
    // Types 1 and 2 get the customer choice button, the reports entry with its separator, three
    // order columns in the stock and item grids and KALAN in the cart. Type 3 loses the cart's
    // DURUM column; type 4 loses the campaign tab and the KAMPFIYAT and K columns of the stock and
    // new items grids. Other types keep the construction state. Column changes are never undone
    // here, so a second call can only add to them.
    const int type = session().sbilgi.MusteriTipi();
    const bool representative = type == 1 || type == 2;
    musteritus->setVisible(representative);
    R1->setVisible(representative);
    N11->setVisible(representative);
    grid::Grid *stockGrid = m_stockList->grid();
    if (representative) {
        for (const char *column : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"}) {
            stockGrid->setColumnVisible(QString::fromLatin1(column), true);
            stockGrid->setColumnOffered(QString::fromLatin1(column), true);
        }
        stockGrid->setColumnCaption(QStringLiteral("KALAN"), QStringLiteral("Kalan"));
        for (ItemTabPage *items : {m_newItems, m_campaign}) {
            for (const char *column : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"}) {
                items->grid()->setColumnVisible(QString::fromLatin1(column), true);
                items->grid()->setColumnOffered(QString::fromLatin1(column), true);
            }
            items->grid()->setColumnCaption(QStringLiteral("KALAN"), QStringLiteral("Kalan"));
        }
        m_cartPage->grid()->setColumnVisible(QStringLiteral("KALAN"), true);
        m_cartPage->grid()->setColumnOffered(QStringLiteral("KALAN"), true);
    }
    if (type == 3) {
        m_cartPage->grid()->setColumnVisible(QStringLiteral("DURUM"), false);
        m_cartPage->grid()->setColumnOffered(QStringLiteral("DURUM"), false);
    }
    if (type == 4) {
        sPageControl1->setTabVisible(sPageControl1->indexOf(m_campaign), false);
        for (grid::Grid *g : {stockGrid, m_newItems->grid()}) {
            for (const char *column : {"KAMPFIYAT", "K"}) {
                g->setColumnVisible(QString::fromLatin1(column), false);
                g->setColumnOffered(QString::fromLatin1(column), false);
            }
        }
    }
}

void TForm1::startStartupBatch()
{
    // The steps are copied so that changes to startupSteps after this call do not reach the
    // running batch. If a step throws, the rest are skipped, startupFinished still runs, and the
    // error is reported after it. The completion is tied to this window, so it does not run once
    // the window is gone.
    const auto steps = startupSteps;
    AsyncRun(this, [this, steps] {
        // The header labels change controls: handed over to the user-interface thread.
        uithread::runOnUiThread([this] { AnaBilgiAl(); });
        for (const auto &step : steps)
            step();
    })->Await([this] {
        if (startupFinished)
            startupFinished();
    });
}

void TForm1::AnaBilgiAl()
{
    const TSonucBilgisi &sbilgi = session().sbilgi;
    kullanicilbl->setText(sbilgi.ADI());
    cariadilbl->setText(sbilgi.CariAdi());
    // The representative line joins name, telephone and mail with fixed captions: A, 1 and B give
    // "A Telefonu: 1 email: B". Empty fields leave their captions in place.
    saticilbl->setText(sbilgi.SaticiAdi() + QStringLiteral(" Telefonu: ") + sbilgi.SaticiTelefon() +
                       QStringLiteral(" email: ") + sbilgi.SaticiMail());
}

bool TForm1::FormCloseQuery()
{
    // Evet is the preselected answer; any other answer keeps the program running.
    return MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), mtSoru, mbEvetHayirSet, mbEvet) == mrEvet;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // "Evet" ends the process at once: no window is closed one by one, no worker awaited.
    event->ignore();
    // The event is always ignored, so any answer other than Evet leaves the window open.
    if (FormCloseQuery())
        uihooks::exitProcess(0);
}

void TForm1::musteritusClick()
{
    {
        // The choice window lives only in this block and gets pointers to the session's connection
        // and record. Its exec result is not checked, and the header labels are refilled from the
        // record afterwards either way.
        Tseccari window(this);
        window.bag = &session().bagc;
        window.bilgim = &session().sbilgi;
        window.SepetSayisiYaz();
        window.TusSonuclari();
        window.exec();
    }
    AnaBilgiAl();
    // The stock list belonged to the previous customer's prices.
    m_stockList->clear();
    // The stock tab gets back the caption "0=Stok Listesi" along with the emptied list.
    sPageControl1->setTabText(sPageControl1->indexOf(m_stockList), QStringLiteral("0=Stok Listesi"));
    focusSearch();
}

void TForm1::WebSitesi1Click()
{
    // Unlike focusSearch, this returns focus to the box without checking whether a search is
    // running.
    uihooks::shellOpen(appconfig::value(appconfig::Key::WebSitesi));
    araedit->selectAll();
    araedit->setFocus();
}
