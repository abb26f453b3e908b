/*
 * Builds and fills the dialog that shows one invoice: a grid over its lines, and under it a strip
 * with the header labels, a totals block and the close and Excel buttons. The columns come from a
 * static table that says, field by field, whether a column starts shown, is only offered, or stays
 * hidden. show fetches the lines and the totals on a single opening of the connection and loads
 * them into the two datasets. EnIyile then formats the numbers, fits the columns, reads the header
 * labels from the first line and the totals from the first row of `alt`, and places the window
 * before exec runs it modally. EnIyile reads the current rows, so it must come after the loads.
 */
#include "ayrintifaturau.h"

#include "documentpanel.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/grid/grid.h"
#include "server/proxim.h"
#include "shared/beklesinu.h"
#include "shared/servercalls.h"
#include "shared/totalsblock.h"
#include "shared/utils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Visible columns start shown and are offered; Offered ones start hidden but are offered; Hidden
// ones are neither shown nor offered.
enum Shown { Hidden, Visible, Offered };

// One row of the column table: the dataset field, its header caption and how the column starts
// out.
struct InvoiceColumn
{
    const char *field;
    const char *caption; ///< empty: the header stays empty
    Shown shown;
};

// The invoice line as the dealer's accounting writes it, in grid order.
const InvoiceColumn InvoiceColumns[] = {
    {"OEMNO", "Oem No", Visible},
    {"STOKADI", "Açıklama", Visible},
    {"FINISHKOD", "Finish Kod", Visible},
    {"MARKA", "Marka", Visible},
    {"MODEL", "Model", Visible},
    {"ANAGRUP", "Ana Grup", Visible},
    {"OZELKOD", "Özel Kod", Offered},
    {"BIRIM", "Birim", Visible},
    {"BARKOD", "Barkod", Offered},
    {"STOKHAR_HAREKETTARIHI", "Tarih", Offered},
    {"STOKHAR_HAREKETTIPI2", "Türü", Offered},
    {"EVRAKNO", "Evrak No", Offered},
    {"STOKHAR_MIKTAR", "Miktar", Visible},
    {"STOKHAR_TLBIRIMFIYATI", "Birim Fiyat", Visible},
    {"STOKHAR_TLVERGI", "Vergi", Offered},
    {"STOKHAR_TLTUTAR", "Tutar", Visible},
    {"STOKHAR_INDIRIM1", "%İnd1 ", Visible},
    {"STOKHAR_INDIRIM2", "%İnd2", Visible},
    {"STOKHAR_INDIRIM3", "%İnd3", Hidden},
    {"STOKHAR_INDIRIM4", "%İnd4", Hidden},
    {"STOKHAR_INDIRIM5", "%İnd5", Hidden},
    {"STOKHAR_INDIRIM6", "%İnd6", Hidden},
    {"STOKHAR_INDIRIM7", "%İnd7", Hidden},
    {"STOKHAR_INDIRIM8", "%İnd8", Hidden},
    {"STOKHAR_DOVIZBIRIMFIYATI", "Döviz Birim Fiyat", Hidden},
    {"STOKHAR_DOVIZVERGI", "Döviz Vergi", Hidden},
    {"STOKHAR_DOVIZTUTAR", "Döviz Tutar", Hidden},
    {"IRSALIYEEVRAKNO", "İrsaliye No", Offered},
    {"STOKHAR_IRSTARIHI", "İrsaliye Tarihi", Offered},
    {"KDV", "Kdv", Visible},
    {"STOKHAR_PARTI", "Parti", Hidden},
    {"STOKHAR_BEDEN", "Beden", Hidden},
    {"STOKHAR_RENK", "Renk", Hidden},
    {"SATIRACIKLMASI", "Açıklama", Offered},
    {"STOKHAR_TOPLAMINDIRIM", "İndirim Tutarı", Visible},
    {"STOKHAR_MASRAF1", "%Masraf1", Hidden},
    {"STOKHAR_MASRAF2", "%Masraf2", Hidden},
    {"STOKHAR_TOPLAMMASRAF", "Masraf Toplamı", Visible},
    {"STOKHAR_DOVIZTOPLAMINDIRIM", "Döviz İndirim Tutar", Hidden},
    {"STOKHAR_DOVIZTOPLAMMASRAF", "Döviz Masraf Tutarı", Hidden},
    {"STOKHAR_SAAT", "Saat", Offered},
    {"STOKHAR_NETTLBIRIMFIYATI", "Net Birim Fiyat", Visible},
    {"STOKHAR_NETDOVIZBIRIMFIYATI", "Net Döviz Birim Fiyat", Hidden},
    {"STOKHAR_NETTLTUTAR", "Net Tutar", Visible},
    {"STOKHAR_NETDOVIZTUTAR", "Net Döviz Tutar", Hidden},
    {"STOKHAR_KURTL", "KurTL", Hidden},
    {"STOKHAR_VADE", "Vade(Gün)", Offered},
    {"SIPARISTIPI", "", Hidden},
    {"SIPARISEVRAKNO", "Sipariş EvrakNo", Offered},
    {"SIPARISTARIHI", "Sipariş Tarihi", Offered},
    {"IRSALIYETIPINO", "", Hidden},
    {"IRSALIYETIP2", "İrsaliye Tipi", Offered},
    {"STOKCARIKOD", "", Hidden},
    {"SUBE_NO", "", Hidden},
    {"STOKHAR_CARINO", "", Hidden},
    {"KUR_KURSIMGE", "", Hidden},
    {"SATICIADI", "Satıcısı", Hidden},
    {"URETICIKODU", "", Hidden},
    {"DPKOD", "", Hidden},
    {"ENADI", "", Hidden},
    {"PKOD", "", Hidden},
    {"BELGENO", "", Hidden},
    {"IDNO", "", Hidden},
};

// Converts the table into grid columns in table order. For example, OEMNO becomes shown and
// offered, OZELKOD hidden but offered, and STOKHAR_INDIRIM3 neither. Field names are read as
// Latin-1; captions are read as UTF-8 because they hold Turkish letters.
QList<grid::GridColumn> invoiceColumns()
{
    QList<grid::GridColumn> columns;
    for (const InvoiceColumn &c : InvoiceColumns) {
        grid::GridColumn column(QString::fromLatin1(c.field), QString::fromUtf8(c.caption));
        column.visible = c.shown == Visible;
        column.offered = c.shown != Hidden;
        columns << column;
    }
    return columns;
}

// The display text of a field of the current row; empty when the table lacks it or has no rows.
QString currentText(dataset::ClientDataSet &data, const char *field)
{
    const QString name = QString::fromLatin1(field);
    // Each check short-circuits before FieldByName, so an inactive table, an empty one, or one
    // without this field gives an empty string and is never looked up.
    if (!data.Active() || data.RecordCount() == 0 || data.FindField(name) < 0)
        return {};
    return data.FieldByName(name).DisplayText();
}

// Uses the same guards as currentText but gives 0, so a missing or empty totals table shows zeros
// in the totals block rather than failing.
double currentAmount(dataset::ClientDataSet &data, const char *field)
{
    const QString name = QString::fromLatin1(field);
    if (!data.Active() || data.RecordCount() == 0 || data.FindField(name) < 0)
        return 0;
    return data.FieldByName(name).AsFloat();
}

} // namespace

// Both datasets are children of the dialog and go with it: m_fatura feeds the grid and the header
// labels, while m_alt only feeds the totals.
Tayrinti_fatura::Tayrinti_fatura(QWidget *owner)
    : QDialog(owner), m_fatura(new dataset::ClientDataSet(this)), m_alt(new dataset::ClientDataSet(this))
{
    setObjectName(QStringLiteral("ayrinti_fatura"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntısı"));
    resize(1284, 636);
    m_fatura->setObjectName(QStringLiteral("fatura"));
    m_alt->setObjectName(QStringLiteral("alt"));

    cxGrid2 = new grid::Grid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    grid::GridStyle style;
    style.font = grid::GridStyle::makeFont(QStringLiteral("Tahoma"), 13);
    cxGrid2->setGridStyle(style);
    // The column list is set before the data set, so the grid binds the fetched fields to these
    // predefined columns and their shown/offered states.
    cxGrid2->setColumns(invoiceColumns());
    cxGrid2->setIncrementalSearch(true);
    cxGrid2->setColumnAutoWidth(true);
    cxGrid2->setFooterVisible(true);
    // The footer shows a summary under OEMNO with the grid's default kind, and the sum of
    // quantities under STOKHAR_MIKTAR.
    cxGrid2->setFooterSummaries({grid::GridSummary(QStringLiteral("OEMNO")),
                                 grid::GridSummary(QStringLiteral("STOKHAR_MIKTAR"), grid::GridSummary::Sum)});
    cxGrid2->setDataSet(m_fatura);

    auto *bottom = new QWidget(this);
    // The bottom strip has a fixed height, so all extra height goes to the grid, which is added
    // with stretch 1.
    bottom->setFixedHeight(138);
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(4, 2, 4, 2);

    auto *info = new InfoFrame(QStringLiteral("Evrak Bilgileri"), 304, bottom);
    // addRow returns the value label of each row; EnIyile later writes into these labels.
    _tarih = info->addRow("Tarih:", "_tarih");
    _evrakcinsi = info->addRow("Evrak Cinsi:", "_evrakcinsi");
    _saticiadi = info->addRow("Temsilci:", "_saticiadi");
    _evrakno = info->addRow("Evrak No:", "_evrakno");
    _vadegun = info->addRow("Vade (Gün):", "_vadegun");
    row->addWidget(info);
    // The stretch pushes the totals block and the buttons to the right edge, and the info frame
    // stays on the left.
    row->addStretch(1);

    m_totals = new TotalsBlock(bottom);
    m_totals->setFixedWidth(280);
    row->addWidget(m_totals);

    row->addLayout(closeAndExcelButtons(*this, *cxGrid2, "Kapat"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(cxGrid2, 1);
    column->addWidget(bottom);
}

Tayrinti_fatura::~Tayrinti_fatura() = default;

void Tayrinti_fatura::EnIyile()
{
    // Numbers are formatted before bestFit, so the column widths are measured on the text the user
    // will actually see.
    SayiFormatla(*m_fatura);
    cxGrid2->bestFit();
    // Every line repeats the invoice's header; the first one speaks for all.
    if (m_fatura->Active())
        m_fatura->First();
    // A field the server's table lacks leaves its label blank rather than failing, because
    // currentText returns an empty string.
    _tarih->setText(currentText(*m_fatura, "STOKHAR_HAREKETTARIHI"));
    _evrakcinsi->setText(currentText(*m_fatura, "STOKHAR_HAREKETTIPI2"));
    _saticiadi->setText(currentText(*m_fatura, "SATICIADI"));
    _evrakno->setText(currentText(*m_fatura, "EVRAKNO"));
    _vadegun->setText(currentText(*m_fatura, "STOKHAR_VADE"));
    // The invoice's totals are read from the first row of `alt`; an inactive `alt` gives zeros
    // throughout.
    if (m_alt->Active())
        m_alt->First();
    Totals totals;
    totals.gross = currentAmount(*m_alt, "TOPLAM");
    totals.discount = currentAmount(*m_alt, "TOPLAMINDIRIM");
    totals.net = currentAmount(*m_alt, "MATRAH");
    totals.vat = currentAmount(*m_alt, "KDVTUTAR");
    totals.grand = currentAmount(*m_alt, "KDVDAHIL");
    m_totals->setTotals(totals, dataset::AmountFormat);
    // The window is placed against the screen's full geometry while keeping its current top. On a
    // 1920×1080 screen at x 0, it goes to x 40 with width 1840 and height 930. Without a screen,
    // the size from the constructor stays.
    if (const QScreen *s = screen()) {
        const QRect area = s->geometry();
        setGeometry(area.left() + 40, geometry().top(), area.width() - 80, area.height() - 150);
    }
}

// The window lives on the stack: exec blocks until it is closed, and the dialog and both datasets
// are destroyed when show returns.
void Tayrinti_fatura::show(QWidget *owner, datasnap::DataSnapConnection &connection, int carino, int idno)
{
    Tayrinti_fatura window(owner);
    std::optional<dataset::Table> lines;
    std::optional<dataset::Table> totals;
    try {
        // Both on one opening of the connection: a connection that cannot be opened is reported
        // once and leaves the window empty.
        if (BaglantiAc(connection, ConnectFailure::ShowBox)) {
            TServerMethods1Client proxy(&connection);
            // Both calls use the same proxy. If either throws, the catch returns before anything
            // is loaded, so a fetched lines table is dropped as well.
            lines = proxy.FaturaGetir(carino, idno);
            totals = proxy.FaturaAltGetir(idno);
            // The connection is closed on the success path here and in the catch on failure, so it
            // is never left open after show.
            connection.Close();
        }
    } catch (...) {
        connection.Close();
        ReportException(std::current_exception());
        return;
    }
    // lines and totals stay empty when the connection could not be opened; the window then opens
    // with an empty grid, blank labels and zero totals.
    if (lines)
        window.m_fatura->LoadTable(std::move(*lines));
    if (totals)
        window.m_alt->LoadTable(std::move(*totals));
    // EnIyile runs whether or not anything was loaded, because it guards every read itself.
    window.EnIyile();
    window.exec();
}
