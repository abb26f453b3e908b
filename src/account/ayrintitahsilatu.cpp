/*
 * Shows the rows of one collection or payment in a grid and, for a payment made through the
 * virtual POS, offers a "PDF Al" button that fetches its receipt. show fetches the rows and the
 * virtual POS payment number on one opening of the connection, then builds the window with that
 * number. The constructor shows the button only when the number is positive. belgeyazClick removes
 * any earlier receipt file, fetches the PDF bytes with their announced length, and writes them
 * through QSaveFile only when the two agree. It then opens whatever file exists at the receipt's
 * path.
 */
#include "ayrintitahsilatu.h"

#include "documentpanel.h"
#include "platform/dataset/clientdataset.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/grid/grid.h"
#include "platform/machine/machineinfo.h"
#include "platform/ui/uihooks.h"
#include "server/proxim.h"
#include "shared/beklesinu.h"
#include "shared/servercalls.h"
#include "shared/utils.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

// The columns carry no captions of their own: each header shows its field name.
const std::pair<const char *, int> CollectionColumns[] = {
    // 0 hidden, 1 shown, 2 hidden but offered
    {"Tarih", 1}, {"Türü", 1},  {"Cins", 1},     {"EvrakNo", 2},     {"Vade", 1}, {"Tutar", 1},
    {"Kur", 0},   {"KurTL", 0}, {"Açıklama", 1}, {"Döviz Tutar", 0}, {"Ref", 2},  {"Saat", 2},
};

} // namespace

// The connection is held by reference and used again by belgeyazClick, so it must outlive the
// dialog.
Tayrinti_tahsilat::Tayrinti_tahsilat(QWidget *owner, datasnap::DataSnapConnection &connection, int payment)
    : QDialog(owner), con(connection), sirano(payment), m_tah(new dataset::ClientDataSet(this))
{
    setObjectName(QStringLiteral("ayrinti_tahsilat"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntı"));
    resize(1064, 529);
    m_tah->setObjectName(QStringLiteral("TAH"));

    cxGrid2 = new grid::Grid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    grid::GridStyle style;
    style.font = grid::GridStyle::makeFont(QStringLiteral("Tahoma"), 13);
    cxGrid2->setGridStyle(style);
    QList<grid::GridColumn> columns;
    for (const auto &[field, state] : CollectionColumns) {
        // The field name serves as both the name and the caption and is read as UTF-8, because
        // names such as "Türü" hold Turkish letters.
        grid::GridColumn column(QString::fromUtf8(field), QString::fromUtf8(field));
        column.visible = state == 1;
        column.offered = state != 0;
        columns << column;
    }
    cxGrid2->setColumns(columns);
    cxGrid2->setIncrementalSearch(true);
    cxGrid2->setFooterVisible(true); // an empty footer
    cxGrid2->setDataSet(m_tah);

    auto *bottom = new QWidget(this);
    bottom->setFixedHeight(92);
    auto *row = new QHBoxLayout(bottom);
    belgeyaz = new QPushButton(QStringLiteral("PDF Al"), bottom);
    belgeyaz->setObjectName(QStringLiteral("belgeyaz"));
    belgeyaz->setFixedWidth(177);
    // A payment number of 0 or less means the collection has no virtual POS receipt, so the button
    // never appears.
    belgeyaz->setVisible(sirano > 0);
    row->addWidget(belgeyaz, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);
    // Without auto-default the button never becomes the dialog's default, so pressing Enter does
    // not start a download.
    belgeyaz->setAutoDefault(false);
    row->addLayout(closeAndExcelButtons(*this, *cxGrid2, "Kapat"));
    connect(belgeyaz, &QPushButton::clicked, this, &Tayrinti_tahsilat::belgeyazClick);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(cxGrid2, 1);
    column->addWidget(bottom);
}

Tayrinti_tahsilat::~Tayrinti_tahsilat() = default;

QString Tayrinti_tahsilat::receiptPath(int payment)
{
    // The file name depends only on the payment number. For payment 17 this is sanalposodeme17.pdf
    // in the folder BelgelerKlasoruAl returns, so a second download overwrites the first.
    return QDir(BelgelerKlasoruAl()).filePath(QStringLiteral("sanalposodeme%1.pdf").arg(payment));
}

void Tayrinti_tahsilat::belgeyazClick()
{
    const QString path = receiptPath(sirano);
    // An older receipt of this payment goes first: the user must never see it as the new one.
    if (QFile::exists(path) && !QFile::remove(path)) {
        MesajGoster(QStringLiteral("Dosya değiştirilemedi: ") + QDir::toNativeSeparators(path), mtHata, mbTamamSet,
                    mbTamam);
        return;
    }
    con.Open(); // plainly: an error here reaches the error report
    QByteArray bytes;
    qint64 boy = 0;
    try {
        bytes = TServerMethods1Client(&con).SAnalPosPdfVer(sirano, boy);
    } catch (...) {
        boy = 0; // a failed transfer leaves no file and says nothing
    }
    con.Close();
    // The file is written only when a positive length was announced and exactly that many bytes
    // arrived. If 5000 are announced but 4000 arrive, nothing is written, and since the older file
    // was removed, nothing opens.
    if (boy > 0 && bytes.size() == boy) {
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed
        // write leaves no partial PDF at the path.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            MesajGoster(QStringLiteral("Dosya yazılamadı: ") + QDir::toNativeSeparators(path), mtHata, mbTamamSet,
                        mbTamam);
            return;
        }
    }
    // A file is opened only when one exists at this point, that is after a successful write; a
    // failed transfer opens nothing.
    if (QFile::exists(path))
        uihooks::shellOpen(path);
}

void Tayrinti_tahsilat::show(QWidget *owner, datasnap::DataSnapConnection &connection, int idno)
{
    std::optional<dataset::Table> rows;
    // Both values keep their defaults when the connection cannot be opened: the window then has no
    // rows and, with payment 0, no "PDF Al".
    int payment = 0;
    try {
        if (BaglantiAc(connection, ConnectFailure::ShowBox)) {
            TServerMethods1Client proxy(&connection);
            rows = proxy.Tahsilat(idno);
            payment = proxy.SanalposSiranoVer(idno);
            connection.Close();
        }
    } catch (...) {
        connection.Close();
        ReportException(std::current_exception());
        return;
    }
    // The window is built only after the fetch, because the payment number decides in the
    // constructor whether "PDF Al" is shown.
    Tayrinti_tahsilat window(owner, connection, payment);
    if (rows) {
        window.m_tah->LoadTable(std::move(*rows));
        SayiFormatla(*window.m_tah);
        // Numbers are formatted and columns fitted only when rows were loaded; otherwise the grid
        // keeps its predefined columns empty.
        window.cxGrid2->bestFit();
    }
    window.exec();
}
