// The grid with every column kind on a few hundred rows, with a footer, and a second grid
// grouped with group footers. Look at it under xvfb-run, or take a picture and leave:
//
//     grid_gallery [--screenshot file.png] [--rows N]

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/grid/fontsubstitutions.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridrow.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QDate>
#include <QLinearGradient>
#include <QPainter>
#include <QSplitter>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using dataset::FieldType;

namespace {

// Draws a 24x24 transparent pixmap as an icon: a filled disc with an edge 140% darker by default,
// or with ring set a 2 px outline circle inset by 4 px, so two icons can share a color and still
// be told apart.
QIcon dot(const QColor &color, bool ring = false)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (ring) {
        p.setPen(QPen(color, 2));
        p.drawEllipse(QRectF(4, 4, 16, 16));
    } else {
        p.setPen(color.darker(140));
        p.setBrush(color);
        p.drawEllipse(QRectF(3, 3, 18, 18));
    }
    return QIcon(pixmap);
}

// Returns 120x80 gradient image bytes encoded in the given format; the hue steps by 37 degrees per
// row, e.g. row 3 runs from hue 111 to hue 231, and the row number is drawn in the middle so each
// picture can be matched to its row.
QByteArray picture(int row, const char *format)
{
    QImage image(120, 80, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 120, 80);
    gradient.setColorAt(0, QColor::fromHsv((row * 37) % 360, 160, 230));
    gradient.setColorAt(1, QColor::fromHsv((row * 37 + 120) % 360, 200, 120));
    p.fillRect(image.rect(), gradient);
    p.setPen(Qt::white);
    p.setFont(QFont(u"DejaVu Sans"_s, 14, QFont::Bold));
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(row));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Defines the fields by position, and the values list below must keep the same order because
// setValue addresses columns by index c.
void fill(dataset::ClientDataSet &set, int rows)
{
    set.CreateDataSet({{u"STOK_STOKNO"_s, FieldType::Integer},
                       {u"DURUM"_s, FieldType::Integer},
                       {u"BARKOD"_s, FieldType::String, 30},
                       {u"ADI"_s, FieldType::String, 100},
                       {u"MARKA"_s, FieldType::String, 30},
                       {u"OZELKOD1"_s, FieldType::Integer},
                       {u"SEC"_s, FieldType::Integer},
                       {u"NOTU"_s, FieldType::Memo},
                       {u"RESIMVERI"_s, FieldType::Blob},
                       {u"TARIH"_s, FieldType::Date},
                       {u"MIKTAR"_s, FieldType::Float},
                       {u"LISTEFIYAT1"_s, FieldType::Float},
                       {u"KAMPFIYAT"_s, FieldType::Float},
                       {u"NETFIYAT"_s, FieldType::Float},
                       {u"KDVDAHIL"_s, FieldType::Float}});
    const QStringList names = {u"FREN BALATASI ÖN"_s,  u"ŞANZIMAN YAĞ FİLTRESİ"_s,      u"AMORTİSÖR ARKA SAĞ"_s,
                               u"DEVİRDAİM POMPASI"_s, u"RADYATÖR HORTUMU ÜST ÇIKIŞ"_s, u"SİLİNDİR KAPAK CONTASI"_s};
    const QStringList brands = {u"BOSCH"_s, u"VALEO"_s, u"SACHS"_s, u"İNA"_s, u"ÇAĞLAR OTO"_s};
    // Paired with EnableControls after the loop; every Append and setValue in between runs while
    // the set is in that state.
    set.DisableControls();
    for (int r = 0; r < rows; ++r) {
        set.Append();
        // Worked example for r = 3: 3*7919 = 23757, so list = 337.57, campaign = 286.93 (every
        // third row), net = 258.24 and the tax-included value is 309.89; for r = 1 there is no
        // campaign, so net = 179.19*0.9 = 161.27.
        const double list = 100 + (r * 7919 % 250000) / 100.0;
        const double campaign = r % 3 == 0 ? list * 0.85 : 0;
        const double net = (campaign > 0 ? campaign : list) * 0.9;
        // Row r = 3 gives barcode 111 padded to seven digits as "0000111", status 3, the fourth
        // name, the fourth brand, pack size 24 and the checkbox set.
        const QList<QVariant> values = {
            r + 1,
            r % 6,
            u"%1"_s.arg(r * 37 % 100000, 7, 10, QChar(u'0')), // part numbers look like numbers
            names.at(r % names.size()),
            brands.at(r % brands.size()),
            (r % 4 + 1) * 6,
            r % 2,
            r % 5 == 0 ? u"Kargo ile gönderilecek.\nAcil!"_s : QString(),
            r % 7 == 3 ? QByteArray("kırık resim") : QByteArray(picture(r, r % 2 ? "PNG" : "JPEG")),
            QDate(2024, 1, 1).addDays(r % 200),
            (r % 9 + 1) * 1.5,
            list,
            campaign,
            net,
            net * 1.2,
        };
        for (int c = 0; c < values.size(); ++c)
            set.setValue(r, c, values.at(c));
    }
    // Only the Float fields get the amount display format: quantity, list, campaign, net and
    // tax-included price.
    for (int c = 0; c < set.FieldCount(); ++c) {
        if (set.fieldDef(c).type == FieldType::Float)
            set.setDisplayFormat(c, dataset::AmountFormat);
    }
    set.EnableControls();
}

// The price cell of the stock list: right-aligned lines with 10 px margins.
bool drawPriceCell(QPainter *painter, const QStyleOptionViewItem &option, const grid::GridRow &row)
{
    // Reads values by field name, so this drawer works only on a data set that has these four
    // price fields.
    const auto amount = [&](const QString &field) {
        return dataset::formatFloat(dataset::AmountFormat, row.value(field).toDouble());
    };
    // Lines are joined with \r\n and changed to \n just before drawing; trimmed() then drops the
    // final line break so vertical centering does not count an empty last line.
    QString text = u"Liste Fiyatı: "_s + amount(u"LISTEFIYAT1"_s) + u"\r\n"_s;
    // The campaign line appears only when the campaign price is above zero, so rows where r%3 == 0
    // show four lines and the others show three.
    if (row.value(u"KAMPFIYAT"_s).toDouble() > 0)
        text += u"Kampanyalı Fiyat: "_s + amount(u"KAMPFIYAT"_s) + u"\r\n"_s;
    text += u"NetFiyat: "_s + amount(u"NETFIYAT"_s) + u"\r\n"_s;
    text += u"KDV li Fiyat: "_s + amount(u"KDVDAHIL"_s) + u"\r\n"_s;
    // Paints the whole cell with the row's own background and text color, so the drawer follows
    // the row's selection and striping and not fixed colors.
    painter->fillRect(option.rect, row.background());
    painter->setFont(option.font);
    painter->setPen(row.textColor());
    painter->drawText(option.rect.adjusted(10, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter,
                      text.replace(u"\r\n"_s, u"\n"_s).trimmed());
    return true;
}

// Keys 0 to 5 cover every status value r%6 that fill() writes; only key 5 uses the ring style.
QList<grid::IconItem> statusIcons()
{
    return {{0, dot(QColor(0xC6, 0x28, 0x28)), u"Yok"_s},
            {1, dot(QColor(0x2E, 0x7D, 0x32)), u"Var"_s},
            {2, dot(QColor(0xF9, 0xA8, 0x25)), u"Telefon Açınız"_s},
            {3, dot(QColor(0x15, 0x65, 0xC0)), u"Yolda"_s},
            {4, dot(QColor(0x6A, 0x1B, 0x9A)), u"Özel Sipariş"_s},
            {5, dot(QColor(0x00, 0x83, 0x8F), true), u"Tedarik Sürecinde"_s}};
}

grid::Grid *stockGrid(dataset::ClientDataSet *set, QWidget *parent)
{
    using grid::CellKind;
    using grid::GridColumn;
    auto *g = new grid::Grid(parent);
    g->setObjectName(u"cxGrid1"_s);
    // The last column is bound to no field and has an id instead, so its whole content comes from
    // drawPriceCell; the stock number column is present but hidden.
    g->setColumns({
        GridColumn(u"DURUM"_s, u"Durum"_s).withIcons(statusIcons()).withWidth(60),
        GridColumn(u"SEC"_s, u"Seç"_s).as(CellKind::CheckBox).withWidth(40),
        GridColumn(u"BARKOD"_s, u"Barkod"_s).withWeight(2).withWidth(110),
        GridColumn(u"ADI"_s, u"Açıklama"_s).withWeight(3).withWidth(160),
        GridColumn(u"MARKA"_s, u"Marka"_s).withWeight(2).as(CellKind::PlainText).withWidth(100),
        GridColumn(u"OZELKOD1"_s, u"Koli Adet"_s).as(CellKind::PlainText).withWidth(70),
        GridColumn(u"NOTU"_s, u"Not"_s).as(CellKind::Memo).withWeight(2).withWidth(150),
        GridColumn(u"RESIMVERI"_s, u"Resim"_s).as(CellKind::Picture).withWidth(110),
        GridColumn(u"STOK_STOKNO"_s).hiddenFixed(),
        GridColumn(u"KDVDAHIL"_s, u"KDV Dahil Fiyat"_s).withWeight(3).withWidth(110),
        GridColumn(QString(), u"Fiyat Bilgisi"_s)
            .withId(u"FIYATBILGISI"_s)
            .drawnBy(drawPriceCell)
            .withWeight(2)
            .withWidth(200),
    });
    // 100 px leaves room for the 80 px pictures and for the four-line price text.
    g->setRowHeight(100);
    // The footer shows a row count under the barcode column and a total under the tax-included
    // price.
    g->setFooterSummaries({{u"BARKOD"_s, grid::GridSummary::Count}, {u"KDVDAHIL"_s, grid::GridSummary::Sum}});
    g->setDataSet(set);
    return g;
}

grid::Grid *reportGrid(dataset::ClientDataSet *set, QWidget *parent)
{
    using grid::GridColumn;
    auto *g = new grid::Grid(parent);
    g->setObjectName(u"raporGrid"_s);
    grid::GridStyle style;
    style.font = grid::GridStyle::makeFont(u"Tahoma"_s, 13);
    style.rowHeight = 24;
    style.headerHeight = 28;
    style.gridLine = QColor(143, 170, 220);
    g->setGridStyle(style);
    // The brand column is hidden, but the grid is still grouped by it below.
    g->setColumns({GridColumn(u"MARKA"_s).hidden(), GridColumn(u"TARIH"_s).withWidth(100),
                   GridColumn(u"BARKOD"_s).withWidth(110), GridColumn(u"ADI"_s).withWidth(260),
                   GridColumn(u"MIKTAR"_s).withWidth(90), GridColumn(u"NETFIYAT"_s).withWidth(110),
                   GridColumn(u"KDVDAHIL"_s).withWidth(110)});
    // The same list feeds the overall footer and each group footer, so each brand group shows the
    // same three totals as the grid as a whole.
    const QList<grid::GridSummary> sums = {{u"KDVDAHIL"_s, grid::GridSummary::Sum},
                                           {u"MIKTAR"_s, grid::GridSummary::Sum},
                                           {u"TARIH"_s, grid::GridSummary::Count}};
    g->setFooterSummaries(sums);
    g->setGroupSummaries(sums);
    g->setGroupBy(u"MARKA"_s);
    g->setDataSet(set);
    return g;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(u"Fusion"_s);
    grid::installFontSubstitutions();
    // Set before any data is built or grid created, so every later QLocale() default use in this
    // process sees the Turkish locale.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshot(u"screenshot"_s, u"Save a picture of the window and exit."_s, u"file"_s);
    const QCommandLineOption rowsOption(u"rows"_s, u"Rows in the stock grid."_s, u"count"_s, u"300"_s);
    parser.addOptions({screenshot, rowsOption});
    parser.process(app);

    dataset::ClientDataSet stock, report;
    // toInt() gives 0 for text that is not a number, and qMax turns that or any negative count
    // into a single row.
    fill(stock, qMax(1, parser.value(rowsOption).toInt()));
    // With 60 rows and five brands cycling by r%5, each brand group in the report holds 12 rows.
    fill(report, 60);

    QWidget window;
    window.setWindowTitle(u"Tablo örnekleri"_s);
    auto *layout = new QVBoxLayout(&window);
    auto *splitter = new QSplitter(Qt::Vertical, &window);
    layout->addWidget(splitter);
    grid::Grid *stockView = stockGrid(&stock, splitter);
    grid::Grid *reportView = reportGrid(&report, splitter);
    splitter->addWidget(stockView);
    splitter->addWidget(reportView);
    splitter->setSizes({520, 380});
    window.resize(1342, 940);
    // Filter one column and collapse one group so those looks show too.
    stockView->setColumnFilter(u"DURUM"_s, {0, 1, 2, 3, 5});
    window.show();
    // A zero timeout runs these calls on the first pass of the event loop, after show() has been
    // processed.
    QTimer::singleShot(0, &window, [&] {
        stockView->arrangeByWeight();
        stockView->focusRow(1);
        // Collapses the group keyed by the first name in the brands list.
        reportView->setGroupExpanded(u"BOSCH"_s, false);
    });

    if (parser.isSet(screenshot)) {
        // The 200 ms delay comes after the zero-delay setup above. The exit code is 0 only when
        // the image file was written, and 1 otherwise.
        QTimer::singleShot(200, &window, [&] {
            const bool ok = window.grab().save(parser.value(screenshot));
            QCoreApplication::exit(ok ? 0 : 1);
        });
    }
    // The lambdas hold references to window, the grids and parser, which stay alive because they
    // live in main until exec() returns.
    return app.exec();
}
