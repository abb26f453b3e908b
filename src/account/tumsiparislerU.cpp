/*
 * Shows a customer's order lines in a modal dialog that owns a cloned connection and its own copy
 * of the session data. The static show builds the window and runs Getir, which opens the clone,
 * loads TumSiparislerVer into bakiyesepet and closes it. Goster then sizes the window to the
 * screen, and the window runs modally. Getir comes before Goster and exec, so a failed fetch ends
 * show before anything appears. The customer type decides whether the ELDEKI and DURUM columns
 * appear.
 */
#include "tumsiparislerU.h"

#include "ordercolumns.h"
#include "platform/dataset/clientdataset.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/grid/grid.h"
#include "platform/grid/xlsexport.h"
#include "server/proxim.h"
#include "shared/beklesinu.h"
#include "shared/utils.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The columns follow the server table's order. IDNO appears twice, so the second one gets the id
// IDNO2 from orderColumns. Every weight is 1.
QList<grid::GridColumn> movementColumns()
{
    return orderColumns({
        {"VERILISTARIHI", "Sipariş Tarihi", 1, true, true},
        {"SIRANO", "", 1, false, false},
        {"SIPARISNO", "Sipariş No", 1, false, false},
        {"TARIH", "Tarih", 1, false, true},
        {"AKTAR", "", 1, false, false},
        {"STOKNO", "", 1, false, false},
        {"BARKOD", "Barkod", 1, true, true},
        {"FINISHKOD", "FinishKod", 1, true, true},
        {"OEMNO", "OEMNo", 1, true, true},
        {"STOKADI", "Stok Açıklama", 1, true, true},
        {"MIKTAR", "Miktar", 1, true, true},
        {"BIRIMFIYAT", "Birim Fiyat", 1, true, true},
        {"ILKFIYAT", "İlk Fiyat", 1, false, false},
        {"TUTAR", "Tutar", 1, true, true},
        {"INDIRIMORANI1", "İn.Oranı%", 1, true, true},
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
        {"TESLIM", "", 1, false, false},
        {"KARGO", "", 1, false, false},
        {"TESLIMEDILEN", "Teslim Edilen", 1, true, true},
        {"KALAN", "Kalan Bakiye", 1, true, true},
        {"IDNO", "", 1, false, false},
        {"STOKHAR_NO", "", 1, false, false},
        {"ELDEKI", "Eldeki", 1, false, false},
        {"ALINANSIPARIS", "", 1, false, false},
        {"VERILENSIPARIS", "", 1, false, false},
        {"DURUM", "Durum", 1, true, true},
    });
}

} // namespace

Ttumsiparisler::Ttumsiparisler(QWidget *owner, const datasnap::DataSnapConnection &connection,
                               const TSonucBilgisi &session, int stokno)
    : QDialog(owner), m_connection(connection.Clone()), m_session(session), m_stokno(stokno),
      bakiyesepet(new dataset::ClientDataSet(this))
{
    setObjectName(QStringLiteral("tumsiparisler"));
    setWindowTitle(QStringLiteral("Sipariş Hareketleri"));
    resize(1284, 661);
    bakiyesepet->setObjectName(QStringLiteral("bakiyesepet"));

    cxGrid1 = new grid::Grid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    grid::GridStyle style;
    style.font = grid::GridStyle::makeFont(QStringLiteral("Tahoma"), 13);
    cxGrid1->setGridStyle(style);
    cxGrid1->setColumns(movementColumns());
    cxGrid1->setIncrementalSearch(true);
    cxGrid1->setColumnAutoWidth(true); // the columns always fill the grid's width
    cxGrid1->setFooterVisible(true);
    // VERILISTARIHI gets a summary with no kind given; MIKTAR and KALAN are totalled over the
    // loaded rows.
    cxGrid1->setFooterSummaries({grid::GridSummary(QStringLiteral("VERILISTARIHI")),
                                 grid::GridSummary(QStringLiteral("MIKTAR"), grid::GridSummary::Sum),
                                 grid::GridSummary(QStringLiteral("KALAN"), grid::GridSummary::Sum)});
    cxGrid1->setDataSet(bakiyesepet);

    // Types 1 and 2 make the hidden ELDEKI column visible and offered. Type 3 makes DURUM neither
    // visible nor offered. Any other type keeps the defaults from movementColumns.
    const int type = m_session.MusteriTipi();
    if (type == 1 || type == 2) {
        cxGrid1->setColumnVisible(QStringLiteral("ELDEKI"), true);
        cxGrid1->setColumnOffered(QStringLiteral("ELDEKI"), true);
    } else if (type == 3) {
        cxGrid1->setColumnVisible(QStringLiteral("DURUM"), false);
        cxGrid1->setColumnOffered(QStringLiteral("DURUM"), false);
    }

    auto *bottom = new QWidget(this);
    bottom->setFixedHeight(68);
    auto *row = new QHBoxLayout(bottom);
    row->addStretch(1);
    auto *excel = new QPushButton(QStringLiteral("Excel Kaydet"), bottom);
    excel->setObjectName(QStringLiteral("Button2"));
    auto *close = new QPushButton(QStringLiteral("Kapat"), bottom);
    close->setObjectName(QStringLiteral("Button1"));
    // Neither button is auto-default, so Enter does not press either one; Excel stands left of
    // Kapat in the row.
    for (QPushButton *b : {excel, close}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(excel, &QPushButton::clicked, this, [this] { grid::exportWithDialog(*cxGrid1); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(cxGrid1, 1);
    column->addWidget(bottom);
}

Ttumsiparisler::~Ttumsiparisler() = default;

void Ttumsiparisler::Getir()
{
    // Opened plainly: a connection error goes to the caller like any other.
    m_connection->Open();
    dataset::Table rows = TServerMethods1Client(m_connection.get()).TumSiparislerVer(m_session.CARINO(), m_stokno);
    m_connection->Close();
    bakiyesepet->LoadTable(std::move(rows));
    SayiFormatla(*bakiyesepet);
    // Widths in proportion to the content: the description gets room, a date no more than it needs.
    cxGrid1->bestFit();
}

void Ttumsiparisler::Goster()
{
    // screen() can be null; then the size set by resize in the constructor stays. For example, a
    // 1920×1080 screen at the origin gives the window a position of 50,50 and a size of 1820×930.
    if (const QScreen *s = screen()) {
        const QRect area = s->geometry();
        setGeometry(area.left() + 50, area.top() + 50, area.width() - 100, area.height() - 150);
    }
}

void Ttumsiparisler::show(QWidget *owner, const datasnap::DataSnapConnection &connection, const TSonucBilgisi &session,
                          int stokno)
{
    // The window lives on the stack, so it is destroyed, together with its cloned connection, when
    // show returns on either path.
    Ttumsiparisler window(owner, connection, session, stokno);
    try {
        window.Getir();
    } catch (...) {
        ReportException(std::current_exception());
        return;
    }
    window.Goster();
    // exec blocks until Kapat accepts the dialog or the window is closed another way.
    window.exec();
}
