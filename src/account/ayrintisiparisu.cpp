/*
 * Builds and fills the dialog for one earlier order: a grid over its lines and a bottom strip with
 * five info labels, two read-only notes, a totals block and buttons. open fetches the lines and
 * the footer on two separate openings of the connection. It loads and number-formats the lines,
 * stores the footer in `asagi`, then calls SepetHesapla, which computes the totals from the lines,
 * copies the footer fields into the labels and notes and places the window before exec. The grid's
 * resize events are watched by the dialog so that its columns are re-spread by weight at every
 * size.
 */
#include "ayrintisiparisu.h"

#include "documentpanel.h"
#include "ordercolumns.h"
#include "platform/dataset/clientdataset.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/grid/grid.h"
#include "server/proxim.h"
#include "shared/beklesinu.h"
#include "shared/servercalls.h"
#include "shared/totalsblock.h"
#include "shared/utils.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The order's columns in grid order, each entry handed as it stands to orderColumns. INDIRIMYAZI
// and INDIRIMORANI1 carry the same caption "İn.Oranı%".
QList<grid::GridColumn> detailColumns()
{
    return orderColumns({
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
        {"INDIRIMYAZI", "İn.Oranı%", 2, true, true},
        {"INDIRIMORANI1", "İn.Oranı%", 1, false, true},
        {"INDIRIMORANI2", "", 1, false, true},
        {"INDIRIMORANI3", "", 1, false, true},
        {"INDIRIMORANI4", "", 1, false, true},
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
        {"TESLIM", "", 0, false, false},
        {"KARGO", "", 0, false, false},
        {"TESLIMEDILEN", "Teslim Edilen", 1, true, true},
        {"KALAN", "Kalan Bakiye", 1, true, true},
    });
}

} // namespace

// The lines dataset is a child of the dialog and lives as long as it does.
Tayrinti_siparis::Tayrinti_siparis(QWidget *owner) : QDialog(owner), m_sepet(new dataset::ClientDataSet(this))
{
    setObjectName(QStringLiteral("ayrinti_siparis"));
    setWindowTitle(QStringLiteral("Sipariş Ayrıntısı"));
    resize(1284, 602);
    m_sepet->setObjectName(QStringLiteral("sepet"));

    cxGrid2 = new grid::Grid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    grid::GridStyle style;
    style.font = grid::GridStyle::makeFont(QStringLiteral("Tahoma"), 13);
    cxGrid2->setGridStyle(style);
    cxGrid2->setColumns(detailColumns());
    cxGrid2->setIncrementalSearch(true);
    cxGrid2->setFooterVisible(true);
    // The footer shows a default summary under VERILISTARIHI and the sums of the ordered quantity
    // (MIKTAR) and the remaining balance (KALAN).
    cxGrid2->setFooterSummaries({grid::GridSummary(QStringLiteral("VERILISTARIHI")),
                                 grid::GridSummary(QStringLiteral("MIKTAR"), grid::GridSummary::Sum),
                                 grid::GridSummary(QStringLiteral("KALAN"), grid::GridSummary::Sum)});
    cxGrid2->setDataSet(m_sepet);
    // The dialog filters the grid's events so that eventFilter sees each of its resizes.
    cxGrid2->installEventFilter(this);

    // The bottom panel: order information, the two notes, the totals, the buttons.
    auto *bottom = new QWidget(this);
    // The bottom strip has a fixed height, so the grid, added with stretch 1, takes all extra
    // height.
    bottom->setFixedHeight(138);
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(4, 2, 4, 2);

    auto *info = new InfoFrame(QStringLiteral("Sipariş Bilgileri"), 256, bottom);
    _sipdurun = info->addRow("Sipariş Durumu:", "_sipdurun");
    _teslimcinsi = info->addRow("Teslim Cinsi:", "_teslimcinsi");
    _kargocinsi = info->addRow("Kargo Cinsi:", "_kargocinsi");
    _kargo = info->addRow("Kargo:", "_kargo");
    _veren = info->addRow("Veren:", "_veren");
    row->addWidget(info);

    // Each note is a read-only plain-text box inside a captioned group box, added with stretch 1,
    // so the two notes share the width the other widgets leave. The box is returned so
    // SepetHesapla can fill it later.
    const auto memo = [&](const char *caption, const char *name) {
        auto *frame = new QGroupBox(QString::fromUtf8(caption), bottom);
        auto *box = new QPlainTextEdit(frame);
        box->setObjectName(QString::fromLatin1(name));
        box->setReadOnly(true);
        auto *l = new QVBoxLayout(frame);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(box);
        row->addWidget(frame, 1);
        return box;
    };
    _sizin = memo("Mesajınız:", "_sizin");
    _bizim = memo("Siparişi Alanın Notu:", "_bizim");

    // The totals block sits inside its own "Tutar" group box, which keeps its natural width
    // because it is added without stretch.
    auto *totalsFrame = new QGroupBox(QStringLiteral("Tutar"), bottom);
    m_totals = new TotalsBlock(totalsFrame);
    auto *totalsLayout = new QVBoxLayout(totalsFrame);
    totalsLayout->addWidget(m_totals);
    row->addWidget(totalsFrame);

    row->addLayout(closeAndExcelButtons(*this, *cxGrid2, "Button1"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(cxGrid2, 1);
    column->addWidget(bottom);
}

Tayrinti_siparis::~Tayrinti_siparis() = default;

// Events are only observed here, never consumed: every event goes on to the base filter after any
// rearrangement.
bool Tayrinti_siparis::eventFilter(QObject *watched, QEvent *event)
{
    // The columns share the grid's width by weight at every size.
    if (watched == cxGrid2 && event->type() == QEvent::Resize)
        cxGrid2->arrangeByWeight();
    return QDialog::eventFilter(watched, event);
}

void Tayrinti_siparis::SepetHesapla()
{
    // The totals come from the loaded lines through orderTotals, not from the footer, and are
    // shown in GrandTotalFormat.
    m_totals->setTotals(orderTotals(*m_sepet), GrandTotalFormat);
    _sipdurun->setText(asagi.Durumu());
    _teslimcinsi->setText(asagi.TeslimCinsi());
    _kargocinsi->setText(asagi.KargoCinsi());
    _kargo->setText(asagi.Kargo());
    _veren->setText(asagi.Veren());
    _sizin->setPlainText(asagi.SizinMesaj());
    // The seller's note is appended only when it is not blank after trimming, and it is appended
    // untrimmed. With BizimMesaj "X" and SaticiNotu "  ", the box shows "X"; with SaticiNotu
    // "Acil", it shows "X", the dashed line, "Satıcı Notu:" and "Acil".
    QString ours = asagi.BizimMesaj();
    if (!asagi.SaticiNotu().trimmed().isEmpty())
        ours += QStringLiteral("\n----------------------\nSatıcı Notu:\n") + asagi.SaticiNotu();
    _bizim->setPlainText(ours);
    // The window is placed against the screen's geometry while keeping its current top. On a
    // 1920×1080 screen at x 0 this gives x 50, width 1820 and height 930.
    if (const QScreen *s = screen()) {
        const QRect area = s->geometry();
        setGeometry(area.left() + 50, geometry().top(), area.width() - 100, area.height() - 150);
    }
}

// The window is built first because the footer fetch writes straight into window.asagi. It is
// destroyed when open returns, after exec.
void Tayrinti_siparis::open(QWidget *owner, datasnap::DataSnapConnection &connection, int carino, int idno)
{
    Tayrinti_siparis window(owner);
    // The two fetches each open the connection (with the reconnect routine's messages) and close
    // it; one that cannot connect leaves its part empty.
    std::optional<dataset::Table> lines;
    try {
        if (BaglantiAc(connection, ConnectFailure::ShowBox)) {
            // Each fetch builds its own proxy on the connection, which is freshly opened for it.
            lines = TServerMethods1Client(&connection).SiparisAyrintisi2(carino, idno);
            connection.Close();
        }
        if (BaglantiAc(connection, ConnectFailure::ShowBox)) {
            // A call that returns no footer leaves a default-constructed TSiparisDipAyrinti, so
            // the labels and notes come out from that default.
            window.asagi =
                TServerMethods1Client(&connection).SiparisAytintisiDip(0, idno).value_or(TSiparisDipAyrinti());
            connection.Close();
        }
    } catch (...) {
        connection.Close();
        ReportException(std::current_exception());
        return;
    }
    // Numbers are formatted only on a loaded table; when the lines fetch could not connect, the
    // grid stays empty.
    if (lines) {
        window.m_sepet->LoadTable(std::move(*lines));
        SayiFormatla(*window.m_sepet);
    }
    // SepetHesapla runs whether or not anything was fetched, so the footer and the placement are
    // always applied before the window opens.
    window.SepetHesapla();
    window.exec();
}
