#include "Unit1.h"

#include "beklesinu.h"
#include "cart/sepetsayfasi.h"
#include "catalogue/stoklistesi.h"
#include "girisformu.h"
#include "pictures.h"
#include "platform/config/appconfig.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/grid.h"
#include "platform/ui/messagedialog.h"
#include "platform/ui/uihooks.h"
#include "platform/ui/uithread.h"
#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/busyindicator.h"
#include "platform/widgets/htmlmarquee.h"
#include "platform/widgets/picturemarquee.h"
#include "sales/seccariu.h"
#include "style.h"
#include "utils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

struct PageInfo
{
    const char *name;
    const char *caption;
    int picture;
};

const PageInfo Pages[] = {
    {"sstoklistesi", "Stok Listesi", 0},
    {"ssepet", "Sepet", 8},
    {"sonceki", "Önceki Siparişler", 3},
    {"sccariekstre", "Cari Ekstre", 1},
    {"syeniler", "Yeni Stoklar", 10},
    {"skampanyali", "Kampanyalı Stoklar", 6},
    {"sTabSheetduyuru", "Duyurular", 5},
    {"sTabbakiyeler", "Bakiyeler", 7},
    {"ss", "Sanal Pos", 12},
};

const char *const BusyIndicators[] = {"gifstokara",   "gifyeniler", "gifkampanyali", "gifduyuru",
                                      "gifoncekiler", "gifsepet",   "gifekstre"};

// One menu entry: a name, a caption, or a separator (null caption).
struct Entry
{
    const char *name;
    const char *caption;
};

QMenu *makeMenu(QWidget *parent, const char *name, std::initializer_list<Entry> entries)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    for (const Entry &e : entries) {
        QAction *action = e.caption ? menu->addAction(QString::fromUtf8(e.caption)) : menu->addSeparator();
        action->setObjectName(QString::fromLatin1(e.name));
    }
    return menu;
}

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    // Window creation, steps 1 to 5 (the login and the start-up batch follow in FormCreate).
    _acilisadet = 0;
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvel Otomotiv B2B"));
    setWindowTitle(QStringLiteral("Tarvel Otomotiv B2B Programı"));
    QFont messageFont = QApplication::font();
    messageFont.setPointSize(15);
    messagedialog::setMessageFont(messageFont);
    setFont(tahoma(13, true));
    resize(1350, 652);

    sbilgi.SetBilgiSayarAdi(BilgisayarAdiAl());
    sbilgi.SetBilgisayarKullanici(KullaniciAdiAl());
    sbilgi.SetIcip(IcIpAl());
    sbilgi.SetBILGISAYARID(BilgisayarIdAl());
    bagc.setParam(datasnap::DataSnapConnection::HostName, SunucuAdresi());
    bagc.setParam(datasnap::DataSnapConnection::Port, QStringLiteral("9090"));

    const auto dataSet = [this](const char *name) {
        auto *ds = new dataset::ClientDataSet(this);
        ds->setObjectName(QString::fromLatin1(name));
        return ds;
    };
    stok = dataSet("stok");
    sepet = dataSet("sepet");
    ONCEKILER = dataSet("ONCEKILER");
    EKSTRE = dataSet("EKSTRE");
    YENILER = dataSet("YENILER");
    kampstok = dataSet("kampstok");

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    RxGIFAnimator2 = new widgets::AnimatedPicture(central);
    RxGIFAnimator2->setObjectName(QStringLiteral("RxGIFAnimator2"));
    RxGIFAnimator2->setAutoHeight(true);
    RxGIFAnimator2->setFixedHeight(0);
    column->addWidget(RxGIFAnimator2);

    buildHeader(central);
    buildSearchStrip(central);
    sPageControl1 = new QTabWidget(central);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    column->addWidget(findChild<QWidget *>(QStringLiteral("Panel1")));
    column->addWidget(findChild<QWidget *>(QStringLiteral("Panel2")));
    column->addWidget(sPageControl1, 1);
    buildPages();
    buildLegend(central);
    buildBottom(central);
    column->addWidget(findChild<QWidget *>(QStringLiteral("legend")));
    column->addWidget(findChild<QWidget *>(QStringLiteral("Panel5")));
    setCentralWidget(central);
    buildMenus();
    m_stockList = new StockListPage(*this);
    m_cartPage = new CartPage(*this);
    m_stockList->openCartDialog = [this](int stokno) { m_cartPage->openForStock(stokno); };

    connect(musteritus, &QPushButton::clicked, this, &TForm1::musteritusClick);
    showLogin = [this] {
        Tgirisform login(&bagc, &sbilgi);
        return login.exec() == QDialog::Accepted;
    };
    araedit->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::buildHeader(QWidget *parent)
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
    // At least the designed width; the representative's line (name, telephone, mail) takes the
    // free room up to the banner instead of being cut off.
    labels->setMinimumWidth(442);
    auto *grid = new QGridLayout(labels);
    grid->setContentsMargins(6, 4, 0, 4);
    // The captions keep their designed share of the designed width; the values take the rest.
    grid->setColumnMinimumWidth(0, 442 * 1827 / 10000);
    grid->setColumnStretch(1, 1);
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

    RxGIFAnimator1 = new widgets::AnimatedPicture(panel);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setStretch(true);
    RxGIFAnimator1->setFixedWidth(409);
    row->addWidget(RxGIFAnimator1);

    Button3 = new QToolButton(panel);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setFixedSize(84, 94);
    Button3->setIcon(pictures::glyph("menu"));
    Button3->setIconSize(QSize(40, 40));
    Button3->setPopupMode(QToolButton::MenuButtonPopup);
    row->addWidget(Button3);
}

void TForm1::buildSearchStrip(QWidget *parent)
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

    araedit = new QLineEdit(panel);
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
    for (QToolButton *b : {SpeedButton2, SpeedButton1}) {
        b->setFixedSize(40, 33);
        b->setAutoRaise(true);
        row->addWidget(b);
    }

    musteritus = new QPushButton(QStringLiteral("Başka Cari Seç"), panel);
    musteritus->setObjectName(QStringLiteral("musteritus"));
    musteritus->hide();
    row->addWidget(musteritus);

    for (const char *name : BusyIndicators) {
        auto *indicator = new widgets::BusyIndicator(panel);
        indicator->setObjectName(QString::fromLatin1(name));
        indicator->setFixedSize(28, 27);
        indicator->hide();
        row->addWidget(indicator);
    }
    row->addStretch(1);
}

void TForm1::buildPages()
{
    sPageControl1->setIconSize(QSize(28, 28));
    sPageControl1->setStyleSheet(QStringLiteral(
        "QTabBar::tab { min-width: 120px; min-height: 45px; color: white; background: #3D414A; padding: 0 8px; }"
        "QTabBar::tab:selected { background: #5A6170; }"));
    for (const PageInfo &p : Pages) {
        auto *page = new QWidget(sPageControl1);
        page->setObjectName(QString::fromLatin1(p.name));
        sPageControl1->addTab(page, pictures::tab(p.picture), QString::fromUtf8(p.caption));
    }
    // The virtual POS page exists from the start, but its tab is never shown.
    sPageControl1->setTabVisible(sPageControl1->count() - 1, false);
    sPageControl1->setCurrentIndex(0);
}

void TForm1::buildLegend(QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("legend"));
    strip->setFixedHeight(27);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    f.setBold(true);
    strip->setFont(f);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    row->addWidget(new QLabel(QStringLiteral("Durum Açıklaması:    "), strip));
    // Picture and label pairs in the legend's own order.
    const std::pair<int, const char *> pairs[] = {{1, " Stok mevcut  "},      {2, " Telefon Açınız  "}, {3, " Yolda  "},
                                                  {5, " Tedarik Sürecinde "}, {4, " Özel Sipariş  "},   {0, " Yok  "}};
    for (const auto &[code, text] : pairs) {
        auto *icon = new QLabel(strip);
        icon->setPixmap(pictures::stockStatus(code).scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        row->addWidget(icon);
        row->addWidget(new QLabel(QString::fromUtf8(text), strip));
    }
    row->addStretch(1);
}

void TForm1::buildBottom(QWidget *parent)
{
    auto *panel = new QWidget(parent);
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
}

void TForm1::buildMenus()
{
    popstok = makeMenu(this, "popstok",
                       {{"S2", "Sepete Ekle"},
                        {"N5", nullptr},
                        {"B1", "Sipariş Bakiyeleriniz"},
                        {"N9", nullptr},
                        {"S3", "Siparişleri Göster"}});
    PopupMenu1 = makeMenu(this, "PopupMenu1",
                          {{"Deitir1", "Satır Değiştir"},
                           {"N1", nullptr},
                           {"SatrSil1", "Satır Sil"},
                           {"N2", nullptr},
                           {"HepsiniSil1", "Hepsini Sil"}});
    poponceki = makeMenu(this, "poponceki",
                         {{"S1", "Siparişi İncele"},
                          {"N6", nullptr},
                          {"SipariBakiyeleriniz1", "Sipariş Bakiyeleriniz"},
                          {"N7", nullptr},
                          {"T1", "Tüm Siparişler"}});
    popekstre = makeMenu(this, "popekstre", {{"H1", "Hareket İncele"}});
    Genelmenu = makeMenu(this, "Genelmenu",
                         {{"M1", "Mail Gönder"},
                          {"N3", nullptr},
                          {"N4", "Şifre Değiştirme İsteği"},
                          {"N8", nullptr},
                          {"WebSitesi1", "web"},
                          {"N10", nullptr},
                          {"Cikis1", "Çıkış"},
                          {"N11", nullptr},
                          {"R1", "Raporlar"}});
    Button3->setMenu(Genelmenu);

    WebSitesi1 = Genelmenu->findChild<QAction *>(QStringLiteral("WebSitesi1"));
    WebSitesi1->setText(QUrl(appconfig::value(appconfig::Key::WebSitesi)).host());
    connect(WebSitesi1, &QAction::triggered, this, &TForm1::WebSitesi1Click);
    connect(Genelmenu->findChild<QAction *>(QStringLiteral("Cikis1")), &QAction::triggered, this, &QWidget::close);
    R1 = Genelmenu->findChild<QAction *>(QStringLiteral("R1"));
    R1->setVisible(false);
    // The separator before "Raporlar" goes and comes with it.
    Genelmenu->findChild<QAction *>(QStringLiteral("N11"))->setVisible(false);
}

void TForm1::FormCreate()
{
    GirisYap();
    startStartupBatch();
}

void TForm1::GirisYap()
{
    if (!showLogin()) {
        uihooks::exitProcess(0);
        return;
    }
    if (sbilgi.Disip().trimmed().isEmpty()) {
        uihooks::exitProcess(0);
        return;
    }
    applyUserType();
}

void TForm1::applyUserType()
{
    const int type = sbilgi.MusteriTipi();
    const bool representative = type == 1 || type == 2;
    musteritus->setVisible(representative);
    R1->setVisible(representative);
    Genelmenu->findChild<QAction *>(QStringLiteral("N11"))->setVisible(representative);
    grid::Grid *stockGrid = m_stockList->grid();
    if (representative) {
        for (const char *column : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"}) {
            stockGrid->setColumnVisible(QString::fromLatin1(column), true);
            stockGrid->setColumnOffered(QString::fromLatin1(column), true);
        }
        stockGrid->setColumnCaption(QStringLiteral("KALAN"), QStringLiteral("Kalan"));
        m_cartPage->grid()->setColumnVisible(QStringLiteral("KALAN"), true);
        m_cartPage->grid()->setColumnOffered(QStringLiteral("KALAN"), true);
    }
    if (type == 3) {
        m_cartPage->grid()->setColumnVisible(QStringLiteral("DURUM"), false);
        m_cartPage->grid()->setColumnOffered(QStringLiteral("DURUM"), false);
    }
    if (type == 4) {
        sPageControl1->setTabVisible(sPageControl1->indexOf(findChild<QWidget *>(QStringLiteral("skampanyali"))),
                                     false);
        for (const char *column : {"KAMPFIYAT", "K"}) {
            stockGrid->setColumnVisible(QString::fromLatin1(column), false);
            stockGrid->setColumnOffered(QString::fromLatin1(column), false);
        }
    }
}

void TForm1::startStartupBatch()
{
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
    kullanicilbl->setText(sbilgi.ADI());
    cariadilbl->setText(sbilgi.CariAdi());
    saticilbl->setText(sbilgi.SaticiAdi() + QStringLiteral(" Telefonu: ") + sbilgi.SaticiTelefon() +
                       QStringLiteral(" email: ") + sbilgi.SaticiMail());
}

bool TForm1::FormCloseQuery()
{
    return MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), mtSoru, mbEvetHayirSet, mbEvet) == mrEvet;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // "Evet" ends the process at once: no window is closed one by one, no worker awaited.
    event->ignore();
    if (FormCloseQuery())
        uihooks::exitProcess(0);
}

void TForm1::musteritusClick()
{
    {
        Tseccari window(this);
        window.bag = &bagc;
        window.bilgim = &sbilgi;
        window.SepetSayisiYaz();
        window.TusSonuclari();
        window.exec();
    }
    AnaBilgiAl();
    // The stock list belonged to the previous customer's prices.
    if (stok->Active())
        stok->EmptyDataSet();
    QWidget *stockPage = findChild<QWidget *>(QStringLiteral("sstoklistesi"));
    sPageControl1->setTabText(sPageControl1->indexOf(stockPage), QStringLiteral("0=Stok Listesi"));
    sPageControl1->setCurrentWidget(stockPage);
    araedit->selectAll();
    araedit->setFocus();
}

void TForm1::WebSitesi1Click()
{
    uihooks::shellOpen(appconfig::value(appconfig::Key::WebSitesi));
    araedit->selectAll();
    araedit->setFocus();
}
