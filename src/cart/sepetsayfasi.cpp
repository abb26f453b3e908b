#include "sepetsayfasi.h"

#include "ONAYSIPU.h"
#include "app/Unit1.h"
#include "app/pictures.h"
#include "app/servercalls.h"
#include "app/style.h"
#include "app/utils.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/grid/xlsexport.h"
#include "platform/ui/uihooks.h"
#include "platform/ui/uithread.h"
#include "server/proxim.h"
#include "stokayarintiU.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

using grid::GridColumn;

namespace {

QList<GridColumn> cartColumns()
{
    struct Spec
    {
        const char *field;
        const char *caption;
        int weight;
        bool shown;
        bool offered;
    };
    static const Spec specs[] = {
        {"SEC", "Seç", 1, true, false},
        {"VERILISTARIHI", "Sipariş Tarihi", 1, true, true},
        {"SIRANO", "", 0, false, false},
        {"SIPARISNO", "Sipariş No", 0, false, true},
        {"CARINO", "", 0, false, false},
        {"TARIH", "Tarih", 1, false, true},
        {"AKTAR", "", 0, false, false},
        {"STOKNO", "", 0, false, false},
        {"BARKOD", "Barkod", 2, true, true},
        {"FINISHKOD", "FinishKod", 2, true, true},
        {"OEMNO", "OEMNo", 2, true, true},
        {"STOKADI", "Stok Açıklama", 3, true, true},
        {"MIKTAR", "Miktar", 1, true, true},
        {"BIRIMFIYAT", "Birim Fiyat", 1, true, true},
        {"TUTAR", "Tutar", 1, true, true},
        {"INDIRIMYAZI", "İndirim Oran", 2, true, true},
        {"INDIRIMORANI1", "İndirim Oranı %", 1, false, false},
        {"INDIRIMORANI2", "", 1, false, false},
        {"INDIRIMORANI3", "", 1, false, false},
        {"INDIRIMTUTAR", "İndirim Tutar", 1, false, false},
        {"NETBIRIMFIYAT", "Net Fiyat", 1, true, true},
        {"KDV", "", 1, true, true},
        {"VERGITUTARI", "Vergi Tutarı", 1, true, true},
        {"NETTUTAR", "Net Tutar", 1, true, true},
        {"KUR", "Kur", 1, false, true},
        {"KURTL", "", 1, false, false},
        {"VERENIDNO", "", 1, false, false},
        {"SAAT", "Saat", 1, false, true},
        {"TESLIMID", "", 1, false, false},
        {"KARGOID", "", 1, false, false},
        {"ACIKLAMA", "Açıklama", 1, false, true},
        {"IDNO", "", 1, false, false},
        {"VERENSIRANO", "", 1, false, false},
        {"VEREN", "Veren", 1, true, true},
        {"CARIKOD", "Cari Kod", 1, false, false},
        {"CARIADI", "Cari Adı", 1, false, false},
        {"OEM1", "", 1, false, true},
        {"OEM2", "", 1, false, true},
        {"OEM3", "", 1, false, true},
        {"OEM4", "", 1, false, true},
        {"STOK_STOKNO", "", 1, false, false},
        {"URETICIKODU", "", 1, false, false},
        {"DIGERADI", "", 1, false, true},
        {"DPKOD", "", 1, false, true},
        {"MARKA", "Marka", 1, false, true},
        {"MODEL", "Model", 1, false, true},
        {"ANAGRUP", "Ana Grup", 1, false, true},
        {"OZELKOD", "Özel Kod", 1, false, true},
        {"PKOD", "", 1, false, true},
        {"DURUM", "Durum", 1, true, true},
        {"KALAN", "Kalan", 1, false, false},
        {"INDIRIMORANI4", "", 0, false, true},
    };
    QList<GridColumn> columns;
    for (const Spec &s : specs) {
        GridColumn c(QString::fromLatin1(s.field), QString::fromUtf8(s.caption));
        c.weight = s.weight;
        c.visible = s.shown;
        c.offered = s.offered;
        if (QByteArrayView(s.field) == "SEC")
            c.kind = grid::CellKind::CheckBox;
        else if (QByteArrayView(s.field) == "DURUM")
            c.withIcons(pictures::stockStatusItems()).aligned(Qt::AlignHCenter);
        else if (QByteArrayView(s.field) == "INDIRIMYAZI")
            c.aligned(Qt::AlignHCenter);
        columns << c;
    }
    return columns;
}

QLabel *totalLabel(const char *name, const QString &text, QWidget *parent, bool bold)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    l->setFont(tahoma(13, bold));
    l->setStyleSheet(QStringLiteral("color: #434C58;"));
    return l;
}

} // namespace

CartPage::CartPage(TForm1 &form) : QObject(&form), m_form(form)
{
    sPageControl1 = form.findChild<QTabWidget *>(QStringLiteral("sPageControl1"));
    ssepet = form.findChild<QWidget *>(QStringLiteral("ssepet"));
    buildPage(ssepet);
    connect(sPageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (sPageControl1->widget(index) == ssepet)
            ssepetShow();
    });
}

void CartPage::buildPage(QWidget *page)
{
    cxGrid2 = new grid::Grid(page);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    grid::GridStyle style;
    style.font = tahoma(13);
    style.rowHeight = 60;
    cxGrid2->setGridStyle(style);
    cxGrid2->setColumns(cartColumns());
    cxGrid2->setFooterVisible(true);
    cxGrid2->setFooterSummaries({grid::GridSummary(QStringLiteral("VERILISTARIHI")),
                                 grid::GridSummary(QStringLiteral("MIKTAR"), grid::GridSummary::Sum),
                                 grid::GridSummary(QStringLiteral("NETTUTAR"), grid::GridSummary::Sum)});
    cxGrid2->setIncrementalSearch(true);
    cxGrid2->setDataSet(m_form.sepet);
    cxGrid2->installEventFilter(this);
    connect(cxGrid2, &grid::Grid::doubleClicked, this, &CartPage::Deitir1Click);

    QMenu *menu = m_form.findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    cxGrid2->setContextMenu(menu);
    connect(menu->findChild<QAction *>(QStringLiteral("Deitir1")), &QAction::triggered, this, &CartPage::Deitir1Click);
    connect(menu->findChild<QAction *>(QStringLiteral("SatrSil1")), &QAction::triggered, this,
            &CartPage::SatrSil1Click);
    connect(menu->findChild<QAction *>(QStringLiteral("HepsiniSil1")), &QAction::triggered, this,
            &CartPage::HepsiniSil1Click);

    // The selection bar and the overdue warning.
    auto *panelsec = new QWidget(page);
    panelsec->setObjectName(QStringLiteral("panelsec"));
    panelsec->setFixedHeight(41);
    auto *bar = new QHBoxLayout(panelsec);
    bar->setContentsMargins(4, 2, 4, 2);
    auto *all = new QPushButton(pictures::marker("new"), QStringLiteral("Hepsini Seç"), panelsec);
    all->setObjectName(QStringLiteral("Button4"));
    auto *none = new QPushButton(pictures::marker("none"), QStringLiteral("Seçimleri Kaldır"), panelsec);
    none->setObjectName(QStringLiteral("Button5"));
    for (QPushButton *b : {all, none}) {
        b->setFixedWidth(150);
        bar->addWidget(b);
    }
    connect(all, &QPushButton::clicked, this, [this] { markAll(1); });
    connect(none, &QPushButton::clicked, this, [this] { markAll(0); });
    lbluyarbakiye = new QLabel(panelsec);
    lbluyarbakiye->setObjectName(QStringLiteral("lbluyarbakiye"));
    lbluyarbakiye->setFont(tahoma(16, true));
    lbluyarbakiye->setStyleSheet(QStringLiteral("color: red;"));
    bar->addWidget(lbluyarbakiye, 1);

    // The bottom panel: the "Mesaj" frame with the totals block, and the two buttons.
    auto *bottom = new QWidget(page);
    bottom->setFixedHeight(131);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(4, 2, 4, 2);
    auto *message = new QGroupBox(QStringLiteral("Mesaj"), bottom);
    auto *messageRow = new QHBoxLayout(message);
    messageRow->addStretch(1);
    auto *totals = new QWidget(message);
    totals->setFixedWidth(280);
    auto *totalsGrid = new QGridLayout(totals);
    totalsGrid->setContentsMargins(0, 0, 0, 0);
    totalsGrid->setVerticalSpacing(2);
    const auto row = [&](int r, const char *caption, const char *name, const char *designText, bool bold) {
        totalsGrid->addWidget(totalLabel(nullptr, QString::fromUtf8(caption), totals, bold), r, 0);
        QLabel *value = totalLabel(name, QString::fromUtf8(designText), totals, bold);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totalsGrid->addWidget(value, r, 1);
        return value;
    };
    aratoplaml = row(0, "Toplam:", "aratoplaml", "Aratoplam:", false);
    indiriml = row(1, "İndirim Toplam:", "indiriml", "İndirim Toplam:", false);
    nettutarl = row(2, "Ara Toplam:", "nettutarl", "İndirim Toplam:", false);
    vergil = row(3, "Vergi:", "vergil", "Vergi:", false);
    geneltoplaml = row(4, "Genel Toplam:", "geneltoplaml", "Genel Toplam:", true);
    messageRow->addWidget(totals);
    bottomRow->addWidget(message, 1);
    auto *buttons = new QVBoxLayout;
    auto *send = new QPushButton(QStringLiteral("Gönder"), bottom);
    send->setObjectName(QStringLiteral("Button1"));
    auto *excel = new QPushButton(QStringLiteral("Excel Kaydet"), bottom);
    excel->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(send);
    buttons->addWidget(excel);
    bottomRow->addLayout(buttons);
    connect(send, &QPushButton::clicked, this, &CartPage::Button1Click);
    connect(excel, &QPushButton::clicked, this, &CartPage::Button2Click);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cxGrid2, 1);
    layout->addWidget(panelsec);
    layout->addWidget(bottom);
}

bool CartPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxGrid2 && event->type() == QEvent::Resize && cxGrid2->isEnabled())
        cxGrid2Resize();
    return QObject::eventFilter(watched, event);
}

void CartPage::ssepetShow()
{
    lbluyarbakiye->clear();

    // The overdue warning on a thread of its own; it does not wait for the fetch.
    const std::shared_ptr<datasnap::DataSnapConnection> warningClone = m_form.bagc.Clone();
    const int carino = m_form.sbilgi.CARINO();
    QPointer<QLabel> label = lbluyarbakiye;
    QThread *thread = QThread::create([warningClone, carino, label] {
        QString text;
        if (BaglantiAc(*warningClone, 0)) {
            try {
                text = TServerMethods1Client(warningClone.get()).CariVadeGunGecmismiBul(carino);
            } catch (const std::exception &) {
                text.clear();
            }
            warningClone->Close();
        }
        uithread::runOnUiThread([label, text] {
            if (label)
                label->setText(text);
        });
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();

    dataset::ClientDataSet *sepet = m_form.sepet;
    BackgroundFetch fetch;
    fetch.window = &m_form;
    fetch.indicator = m_form.findChild<QWidget *>(QStringLiteral("gifsepet"));
    fetch.disabledControl = cxGrid2;
    fetch.target = sepet;
    fetch.detach = [this] {
        cxGrid2->beginUpdate();
        cxGrid2->detach();
    };
    fetch.reattach = [this] {
        cxGrid2->attach();
        cxGrid2->endUpdate();
    };
    fetch.call = [carino](datasnap::DataSnapConnection &connection, dataset::ClientDataSet &into) {
        into.LoadTable(TServerMethods1Client(&connection).SepetVer2(carino));
    };
    fetch.formatNumbers = true;
    fetch.catchErrors = false;   // errors reach the error report after the completion
    fetch.connectFlag = 1;       // the connection box comes from BaglantiAc itself
    fetch.reportFailure = false; // no message of its own
    fetch.finish = [this](bool failed) {
        if (!failed)
            refresh();
    };
    StartBackgroundFetch(m_form.bagc, fetch);
}

void CartPage::SepetYukle()
{
    const int carino = m_form.sbilgi.CARINO();
    const std::unique_ptr<datasnap::DataSnapConnection> clone = m_form.bagc.Clone();
    if (!BaglantiAc(*clone, 1))
        return;
    try {
        m_form.sepet->LoadTable(TServerMethods1Client(clone.get()).SepetVer2(carino));
        SayiFormatla(*m_form.sepet);
    } catch (const std::exception &e) {
        uihooks::reportError(QString::fromUtf8(e.what()));
    }
    clone->Close();
    refresh();
}

void CartPage::refresh()
{
    sPageControl1->setTabText(sPageControl1->indexOf(ssepet),
                              QString::number(m_form.sepet->RecordCount()) + QStringLiteral("=Sepet"));
    SepetToplamHesapla();
}

void CartPage::SepetToplamHesapla()
{
    dataset::ClientDataSet &sepet = *m_form.sepet;
    double gross = 0, discount = 0, vat = 0;
    if (sepet.Active()) {
        const dataset::Field sec = sepet.FieldByName(QStringLiteral("SEC"));
        const dataset::Field tutar = sepet.FieldByName(QStringLiteral("TUTAR"));
        const dataset::Field indirim = sepet.FieldByName(QStringLiteral("INDIRIMTUTAR"));
        const dataset::Field vergi = sepet.FieldByName(QStringLiteral("VERGITUTARI"));
        // Each sum is rounded after every addition, as the dealer's documents are.
        for (sepet.First(); !sepet.Eof(); sepet.Next()) {
            if (sec.AsInteger() != 1)
                continue;
            gross = Yuvarla(gross + tutar.AsFloat());
            discount = Yuvarla(discount + indirim.AsFloat());
            vat = Yuvarla(vat + vergi.AsFloat());
        }
    }
    const double net = Yuvarla(gross - discount);
    const double grand = Yuvarla(vat + net);
    const auto show = [](QLabel *l, double v) { l->setText(dataset::formatFloat(dataset::AmountFormat, v)); };
    show(aratoplaml, gross);
    show(indiriml, discount);
    show(nettutarl, net);
    show(vergil, vat);
    show(geneltoplaml, grand);
}

bool CartPage::SepetSecimKaydet(int sirano, int mark)
{
    const std::unique_ptr<datasnap::DataSnapConnection> clone = m_form.bagc.Clone();
    if (!BaglantiAc(*clone, 1))
        return false;
    try {
        TServerMethods1Client(clone.get()).SepetSecimGuncelle(sirano, mark);
    } catch (const std::exception &) {
        clone->Close();
        return false;
    }
    clone->Close();
    return true;
}

void CartPage::markAll(int mark)
{
    dataset::ClientDataSet &sepet = *m_form.sepet;
    if (sepet.Active()) {
        dataset::Field sec = sepet.FieldByName(QStringLiteral("SEC"));
        const dataset::Field sirano = sepet.FieldByName(QStringLiteral("SIRANO"));
        for (sepet.First(); !sepet.Eof(); sepet.Next()) {
            sec.SetValue(mark);
            SepetSecimKaydet(static_cast<int>(sirano.AsInteger()), mark);
        }
    }
    SepetToplamHesapla();
    auto *araedit = m_form.findChild<QLineEdit *>(QStringLiteral("araedit"));
    if (araedit->isEnabled()) {
        araedit->selectAll();
        araedit->setFocus();
    }
}

bool CartPage::focusLine()
{
    if (!cxGrid2->hasFocusedRow())
        return false;
    return m_form.sepet->Locate(QStringLiteral("SIRANO"), cxGrid2->focusedValue(QStringLiteral("SIRANO")));
}

void CartPage::Deitir1Click()
{
    if (!focusLine())
        return;
    const QModelIndex current = cxGrid2->view()->currentIndex();
    const bool onMark =
        current.isValid() &&
        cxGrid2->view()->model()->headerData(current.column(), Qt::Horizontal).toString() == QStringLiteral("Seç");
    dataset::ClientDataSet &sepet = *m_form.sepet;
    if (onMark) {
        // Double-click into the "Seç" column flips the line's mark.
        dataset::Field sec = sepet.FieldByName(QStringLiteral("SEC"));
        const int mark = sec.AsInteger() == 0 ? 1 : 0;
        sec.SetValue(mark);
        SepetSecimKaydet(static_cast<int>(sepet.FieldByName(QStringLiteral("SIRANO")).AsInteger()), mark);
        SepetToplamHesapla();
        return;
    }
    Tstokayarinti::SepetSatirDegistir(&m_form, m_form.bagc, m_form.sbilgi, sepet, nullptr, [this] { SepetYukle(); });
}

void CartPage::SatrSil1Click()
{
    if (!focusLine())
        return;
    if (MesajGoster(QStringLiteral("Satırı silmek istiyor musunuz "), mtSoru, mbEvetHayirSet, mbHayir) != mrEvet)
        return;
    dataset::ClientDataSet &sepet = *m_form.sepet;
    const int sirano = static_cast<int>(sepet.FieldByName(QStringLiteral("SIRANO")).AsInteger());
    const QString note = sepet.FieldByName(QStringLiteral("BARKOD")).DisplayText() + u'-' +
                         sepet.FieldByName(QStringLiteral("STOKADI")).DisplayText();
    const TSonucBilgisi copy = m_form.sbilgi;
    const bool done = ForegroundCall(m_form.bagc, [&](datasnap::DataSnapConnection &c) {
        TServerMethods1Client(&c).SepetSatirSil(copy, sirano, note);
    });
    if (!done)
        return;
    SepetYukle();
    MesajGoster(QStringLiteral("Satır silindi !"), mtBilgi, mbTamamSet, mbTamam);
}

void CartPage::HepsiniSil1Click()
{
    if (!m_form.sepet->Active() || m_form.sepet->IsEmpty())
        return;
    if (MesajGoster(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), mtSoru, mbEvetHayirSet, mbHayir) != mrEvet)
        return;
    const TSonucBilgisi copy = m_form.sbilgi;
    const bool done = ForegroundCall(m_form.bagc, [&](datasnap::DataSnapConnection &c) {
        TServerMethods1Client(&c).SepetHepsiniSil(copy);
        MesajGoster(QStringLiteral("Sepet Silindi !"), mtBilgi, mbTamamSet, mbTamam);
    });
    if (done)
        SepetYukle();
}

void CartPage::Button1Click()
{
    SiparisGonder(&m_form, *m_form.sepet, m_form.bagc, m_form.sbilgi, lbluyarbakiye->text(), geneltoplaml->text(),
                  [this] { SepetYukle(); });
}

void CartPage::Button2Click()
{
    grid::exportWithDialog(*cxGrid2);
}

void CartPage::cxGrid2Resize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && screen->geometry().width() >= 1153)
        cxGrid2->arrangeByWeight();
    else
        cxGrid2->bestFit();
}

void CartPage::openForStock(int stokno)
{
    dataset::ClientDataSet &sepet = *m_form.sepet;
    if (!sepet.Active())
        SepetYukle();
    const auto reload = [this] { SepetYukle(); };
    if (sepet.Active() && sepet.Locate(QStringLiteral("STOKNO"), stokno))
        Tstokayarinti::SepetSatirDegistir(&m_form, m_form.bagc, m_form.sbilgi, sepet, m_form.stok, reload);
    else
        Tstokayarinti::StokSepeteEkle(&m_form, m_form.bagc, m_form.sbilgi, *m_form.stok, reload);
}
