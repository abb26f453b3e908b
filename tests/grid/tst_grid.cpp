#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/grid/columnlayout.h"
#include "platform/grid/filterpopup.h"
#include "platform/grid/fittedtext.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridcolumnsmodel.h"
#include "platform/grid/griddelegate.h"
#include "platform/grid/gridfilterproxy.h"
#include "platform/grid/gridfooter.h"
#include "platform/grid/gridroles.h"
#include "platform/grid/gridrow.h"
#include "platform/grid/gridview.h"
#include "platform/grid/groupingmodel.h"
#include "platform/grid/xlsexport.h"
#include "platform/ui/uihooks.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolTip>
#include <memory>

using namespace Qt::StringLiterals;
using dataset::FieldType;
using grid::GridColumn;
using grid::GridSummary;

namespace {

// Six order lines: a part number that looks like a number, Turkish letters, a null amount, two
// amounts whose displayed (rounded) texts would add up to more than their raw values.
struct Line
{
    int no;
    QString barkod;
    QString adi;
    QString marka;
    int durum;
    QVariant tutar;
    QDate tarih;
};
const QList<Line> lines = {
    {1, u"0012"_s, u"Şanzıman yağı"_s, u"VALEO"_s, 1, 0.125, QDate(2024, 1, 15)},
    {2, u"0100"_s, u"Conta"_s, u"BOSCH"_s, 0, 0.125, QDate(2024, 1, 16)},
    {3, u"A-7"_s, u"Çamurluk"_s, u"İNA"_s, 3, 1234.5, QDate(2024, 2, 1)},
    {4, u"0012"_s, u"Disk"_s, u"BOSCH"_s, 1, QVariant(), QDate(2024, 2, 2)},
    {5, u"99"_s, u"Ön fren balatası"_s, u"ÇAĞLAR"_s, 1, 10.0, QDate(2024, 3, 1)},
    {6, u"7"_s, u"Buji"_s, u"BOSCH"_s, 5, 2.0, QDate(2024, 3, 2)},
};

void load(dataset::ClientDataSet &set, const QList<Line> &rows)
{
    set.DisableControls();
    set.CreateDataSet({{u"NO"_s, FieldType::Integer},
                       {u"BARKOD"_s, FieldType::String, 20},
                       {u"ADI"_s, FieldType::String, 50},
                       {u"MARKA"_s, FieldType::String, 20},
                       {u"DURUM"_s, FieldType::Integer},
                       {u"TUTAR"_s, FieldType::Float},
                       {u"TARIH"_s, FieldType::Date},
                       {u"RESIM"_s, FieldType::Blob}});
    for (const Line &line : rows) {
        set.Append();
        const int r = set.RecNo();
        const QVariantList values = {line.no, line.barkod, line.adi, line.marka, line.durum, line.tutar, line.tarih};
        for (int c = 0; c < values.size(); ++c)
            set.setValue(r, c, values.at(c));
    }
    set.setDisplayFormat(set.FindField(u"TUTAR"_s), dataset::AmountFormat);
    set.First();
    set.EnableControls();
}

QList<grid::IconItem> statusIcons()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::green);
    return {{0, QIcon(), u"Yok"_s}, {1, QIcon(pixmap), u"Var"_s}, {3, QIcon(pixmap), u"Yolda"_s}};
}

QList<GridColumn> lineColumns()
{
    return {GridColumn(u"DURUM"_s, u"Durum"_s).withIcons(statusIcons()),
            GridColumn(u"NO"_s).hiddenFixed(),
            GridColumn(u"BARKOD"_s, u"Barkod"_s).withWeight(2),
            GridColumn(u"ADI"_s, u"Açıklama"_s).withWeight(3),
            GridColumn(u"MARKA"_s, u"Marka"_s).hidden(),
            GridColumn(u"TUTAR"_s, u"Tutar"_s),
            GridColumn(u"TARIH"_s, u"Tarih"_s),
            GridColumn(u"BARKOD"_s).withId(u"BARKOD2"_s).withoutCaption().hiddenFixed()};
}

// A grid over the lines, with a model tester on each of its models.
struct Fixture
{
    Fixture()
    {
        load(set, lines);
        g.setColumns(lineColumns());
        g.setFooterSummaries({{u"BARKOD"_s, GridSummary::Count}, {u"TUTAR"_s, GridSummary::Sum}});
        g.setDataSet(&set);
        g.resize(800, 400);
        const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
        testers.emplace_back(
            new QAbstractItemModelTester(const_cast<grid::GridColumnsModel *>(&g.columnsModel()), mode));
        testers.emplace_back(new QAbstractItemModelTester(&g.filterProxy(), mode));
        testers.emplace_back(new QAbstractItemModelTester(const_cast<grid::GroupingModel *>(&g.groupingModel()), mode));
    }
    QStringList column(const QString &field) const
    {
        QStringList values;
        const QAbstractItemModel *model = g.view()->model();
        const int c = g.columnsModel().columnOf(field);
        for (int r = 0; r < model->rowCount(); ++r)
            values.append(model->index(r, c).data().toString());
        return values;
    }

    dataset::ClientDataSet set;
    grid::Grid g;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

// Reads an .xls file back with xlrd: per cell [type, value], type 1 text, 2 number, 3 date.
QJsonObject readXls(const QString &path)
{
    const QString script = uR"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
cells = {}
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_EMPTY:
            continue
        fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
        value = cell.value
        if cell.ctype == xlrd.XL_CELL_DATE:
            value = '%04d-%02d-%02d' % xlrd.xldate_as_tuple(value, book.datemode)[:3]
        cells['%d,%d' % (r, c)] = [cell.ctype, value, fmt]
print(json.dumps({'rows': sheet.nrows, 'cols': sheet.ncols, 'cells': cells}))
)"_s;
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, script, path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning().noquote() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonArray xlsCell(const QJsonObject &book, int row, int column)
{
    return book.value(u"cells").toObject().value(u"%1,%2"_s.arg(row).arg(column)).toArray();
}

} // namespace

class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void weightedUnit_data();
    void weightedUnit();
    void weightedArrangementOfTheStockGrid();
    void filterAndFooter_data();
    void filterAndFooter();
    void wideFooterValueTakesTheRoomToItsLeft_data();
    void wideFooterValueTakesTheRoomToItsLeft();
    void sameFilterTwiceDoesNotInvalidate();
    void filterPopupListsValuesAndFilters();
    void columnMenuRules();
    void sortingFollowsTheLocaleAndSurvivesReloads();
    void groupsAndGroupFooters();
    void focusedValueIgnoresTheCursor();
    void detachedGridNeverReadsTheDataSet();
    void dataSetGoingFirstIsNotReported();
    void typingClicksAndMenus();
    void bestFitFitsTheContent();
    void narrowAutoWidthWrapsTextFirst();
    void cellKindsPaint();
    void textsWiderThanTheCell_data();
    void textsWiderThanTheCell();
    void cutTextsHaveTheirToolTip();
    void excelNumberFormat_data();
    void excelNumberFormat();
    void exportReadBackByXlrd();
    void exportGroupedAndThroughTheDialog();
};

void TestGrid::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TestGrid::weightedUnit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("weights");
    QTest::addColumn<int>("unit");
    QTest::newRow("stock list, wide") << 1342 << 19 << 69;
    QTest::newRow("new items") << 1342 << 23 << 57;
    QTest::newRow("cart") << 1342 << 22 << 59;
    QTest::newRow("no weight") << 1342 << 0 << 0;
    QTest::newRow("narrower than the margin") << 20 << 5 << 0;
}

void TestGrid::weightedUnit()
{
    QFETCH(int, width);
    QFETCH(int, weights);
    QFETCH(int, unit);
    QCOMPARE(grid::weightedUnit(width, weights), unit);
}

void TestGrid::weightedArrangementOfTheStockGrid()
{
    // The stock grid's columns with their weights and start visibility, wide layout: the price
    // information hidden, "KDV Dahil Fiyat" shown. Hidden columns must not count.
    struct C
    {
        const char16_t *id;
        int weight;
        bool visible;
    };
    const C stock[] = {{u"DURUM", 1, true},
                       {u"OEM1", 2, false},
                       {u"OEM2", 2, false},
                       {u"OEM3", 2, false},
                       {u"BARKOD", 2, true},
                       {u"ADI", 3, true},
                       {u"OEM4", 2, false},
                       {u"STOK_STOKNO", 1, false},
                       {u"FINISHKOD", 2, false},
                       {u"URETICIKODU", 2, false},
                       {u"RESIM", 1, true},
                       {u"BARKOD_BARKODNO", 1, false},
                       {u"OZELKOD1", 1, true},
                       {u"DIGERADI", 3, false},
                       {u"DPKOD", 2, false},
                       {u"OEMNO", 2, false},
                       {u"BIRIM", 1, false},
                       {u"MARKA", 2, true},
                       {u"MODEL", 2, false},
                       {u"ANAGRUP", 2, false},
                       {u"PKOD", 2, true},
                       {u"KALAN", 1, false},
                       {u"KDV", 1, false},
                       {u"LISTEFIYAT1", 2, false},
                       {u"FIYAT", 2, false},
                       {u"Y", 1, true},
                       {u"K", 1, true},
                       {u"INDIRIMYAZI", 2, true},
                       {u"NETFIYAT", 2, false},
                       {u"KDVDAHIL", 3, true},
                       {u"FIYATBILGISI", 2, false}};
    QList<GridColumn> columns;
    for (const C &c : stock) {
        GridColumn column(QString::fromUtf16(c.id));
        column.weight = c.weight;
        column.visible = c.visible;
        columns.append(column);
    }
    columns.append(GridColumn(u"PKOD"_s).withId(u"PKOD2"_s).hiddenFixed()); // the same field again
    grid::Grid g;
    g.setColumns(columns);
    g.resize(1342, 600);
    g.setColumnWidth(u"OEM1"_s, 80); // a hidden column keeps its own width
    g.arrangeByWeight();
    QCOMPARE(g.columnWidth(u"ADI"_s), 207);
    QCOMPARE(g.columnWidth(u"KDVDAHIL"_s), 207);
    QCOMPARE(g.columnWidth(u"DURUM"_s), 69);
    g.setColumnVisible(u"OEM1"_s, true);
    QCOMPARE(g.columnWidth(u"OEM1"_s), 80);
    // One more visible weight-2 column: 21 in all, unit 62.
    g.arrangeByWeight();
    QCOMPARE(g.columnWidth(u"ADI"_s), 3 * 62);
}

void TestGrid::filterAndFooter_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("barkods");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("sum");
    // 0.125 + 0.125 is 0,25 from raw values; from the shown texts it would be 0,13 + 0,13.
    QTest::newRow("no filter") << QString() << QVariantList()
                               << QStringList{u"0012"_s, u"0100"_s, u"A-7"_s, u"0012"_s, u"99"_s, u"7"_s} << u"6"_s
                               << u"1.246,75"_s;
    QTest::newRow("one text") << u"MARKA"_s << QVariantList{u"BOSCH"_s} << QStringList{u"0100"_s, u"0012"_s, u"7"_s}
                              << u"3"_s << u"2,13"_s;
    QTest::newRow("two texts") << u"MARKA"_s << QVariantList{u"VALEO"_s, u"BOSCH"_s}
                               << QStringList{u"0012"_s, u"0100"_s, u"0012"_s, u"7"_s} << u"4"_s << u"2,25"_s;
    QTest::newRow("icon values") << u"DURUM"_s << QVariantList{1} << QStringList{u"0012"_s, u"0012"_s, u"99"_s}
                                 << u"3"_s << u"10,13"_s;
    QTest::newRow("a null amount") << u"TUTAR"_s << QVariantList{QVariant()} << QStringList{u"0012"_s} << u"1"_s
                                   << u"0,00"_s;
    QTest::newRow("a number") << u"TUTAR"_s << QVariantList{1234.5} << QStringList{u"A-7"_s} << u"1"_s << u"1.234,50"_s;
    QTest::newRow("dates") << u"TARIH"_s << QVariantList{QDate(2024, 3, 1), QDate(2024, 1, 15)}
                           << QStringList{u"0012"_s, u"99"_s} << u"2"_s << u"10,13"_s;
    QTest::newRow("nothing matches") << u"MARKA"_s << QVariantList{u"YOK"_s} << QStringList() << u"0"_s << u"0,00"_s;
    QTest::newRow("empty list") << u"MARKA"_s << QVariantList() << QStringList() << u"0"_s << u"0,00"_s;
}

void TestGrid::filterAndFooter()
{
    QFETCH(QString, column);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, barkods);
    QFETCH(QString, count);
    QFETCH(QString, sum);
    Fixture f;
    if (!column.isEmpty())
        f.g.setColumnFilter(column, values);
    QCOMPARE(f.column(u"BARKOD"_s), barkods);
    QCOMPARE(f.g.rowCount(), barkods.size());
    QCOMPARE(f.g.footerText(u"BARKOD"_s), count);
    QCOMPARE(f.g.footerText(u"TUTAR"_s), sum);
    f.g.clearFilters();
    QCOMPARE(f.g.footerText(u"BARKOD"_s), u"6"_s);
}

// A right-aligned footer value wider than its column ("18.1…" under a narrow "Net Tutar") uses the
// empty footer room to its left; only a neighbour's own summary stops it.
void TestGrid::wideFooterValueTakesTheRoomToItsLeft_data()
{
    QTest::addColumn<bool>("descriptionShown");
    QTest::addColumn<bool>("fits");
    QTest::newRow("description column without a summary on the left") << true << true;
    QTest::newRow("the count right next to it") << false << false;
}

void TestGrid::wideFooterValueTakesTheRoomToItsLeft()
{
    QFETCH(bool, descriptionShown);
    QFETCH(bool, fits);
    Fixture f;
    f.g.setColumnVisible(u"ADI"_s, descriptionShown);
    f.g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.g));
    QHeaderView *header = f.g.view()->horizontalHeader();
    const int tutar = f.g.columnsModel().columnOf(u"TUTAR"_s);
    header->resizeSection(f.g.columnsModel().columnOf(u"BARKOD"_s), 60);
    header->resizeSection(tutar, 30);
    const grid::GridFooter *footer = f.g.footer();
    const QRect sum = footer->boxOf(u"TUTAR"_s);
    const QRect count = footer->boxOf(u"BARKOD"_s);
    const int needed = QFontMetrics(f.g.gridStyle().font).horizontalAdvance(f.g.footerText(u"TUTAR"_s)) + 8;
    const int columnLeft = f.g.view()->viewport()->mapTo(footer->parentWidget(), QPoint(0, 0)).x() - footer->x() +
                           header->sectionViewportPosition(tutar);
    QCOMPARE(sum.left() < columnLeft, fits); // it grew to the left
    QVERIFY(sum.left() > count.right());
    QCOMPARE(sum.width() >= needed, fits);
    QCOMPARE(footer->boxOf(u"MARKA"_s), QRect()); // hidden, or without a summary
}

void TestGrid::sameFilterTwiceDoesNotInvalidate()
{
    Fixture f;
    grid::GridFilterProxy &proxy = f.g.filterProxy();
    QSignalSpy removed(&proxy, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&proxy, &QAbstractItemModel::rowsInserted);
    QSignalSpy layout(&proxy, &QAbstractItemModel::layoutChanged);
    QSignalSpy reset(&proxy, &QAbstractItemModel::modelReset);
    const auto changes = [&] { return removed.size() + inserted.size() + layout.size() + reset.size(); };
    f.g.setColumnFilter(u"MARKA"_s, {u"BOSCH"_s, u"VALEO"_s});
    const int afterFirst = changes();
    QVERIFY(afterFirst > 0);
    f.g.setColumnFilter(u"MARKA"_s, {u"VALEO"_s, u"BOSCH"_s}); // same set, other order
    f.g.clearColumnFilter(u"ADI"_s);                           // never filtered
    QCOMPARE(changes(), afterFirst);
    f.g.clearFilters();
    QVERIFY(changes() > afterFirst);
    const int afterClear = changes();
    f.g.clearFilters();
    QCOMPARE(changes(), afterClear);
}

void TestGrid::filterPopupListsValuesAndFilters()
{
    Fixture f;
    grid::FilterPopup *popup = f.g.openFilterPopup(u"MARKA"_s);
    QVERIFY(popup);
    QListWidget *list = popup->list();
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    // Distinct values, in Turkish order (Ç after C, İ after I).
    QCOMPARE(texts, (QStringList{u"(Tümü)"_s, u"BOSCH"_s, u"ÇAĞLAR"_s, u"İNA"_s, u"VALEO"_s}));
    list->item(1)->setCheckState(Qt::Unchecked); // BOSCH out
    QCOMPARE(f.g.rowCount(), 3);
    QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
    QVERIFY(f.g.hasFilters());
    list->item(0)->setCheckState(Qt::Checked); // "(Tümü)" again: no filter at all
    QVERIFY(!f.g.hasFilters());
    QCOMPARE(f.g.rowCount(), 6);
    popup->close();

    // An icon column lists descriptions; a value without an entry shows its own text.
    popup = f.g.openFilterPopup(u"DURUM"_s);
    texts.clear();
    for (int i = 0; i < popup->list()->count(); ++i)
        texts.append(popup->list()->item(i)->text());
    QCOMPARE(texts, (QStringList{u"(Tümü)"_s, u"Yok"_s, u"Var"_s, u"Yolda"_s, u"5"_s}));
    // Reopened while filtered, the list shows what is let through.
    popup->list()->item(2)->setCheckState(Qt::Unchecked);
    popup->close();
    popup = f.g.openFilterPopup(u"DURUM"_s);
    QCOMPARE(popup->list()->item(1)->checkState(), Qt::Checked);
    QCOMPARE(popup->list()->item(2)->checkState(), Qt::Unchecked);
    QCOMPARE(f.g.rowCount(), 3);
    popup->close();
}

void TestGrid::columnMenuRules()
{
    Fixture f;
    std::unique_ptr<QMenu> menu(f.g.createColumnMenu());
    QStringList listed;
    for (QAction *action : menu->actions())
        listed.append(action->objectName());
    // Hidden-and-fixed NO and the second BARKOD column are never offered; hidden MARKA is.
    QCOMPARE(listed, (QStringList{u"DURUM"_s, u"BARKOD"_s, u"ADI"_s, u"MARKA"_s, u"TUTAR"_s, u"TARIH"_s}));
    QAction *marka = menu->actions().at(3);
    QVERIFY(!marka->isChecked());
    marka->trigger();
    QVERIFY(f.g.isColumnVisible(u"MARKA"_s));

    // Down to one visible column: its entry cannot hide it.
    for (const QString &id : {u"DURUM"_s, u"BARKOD"_s, u"ADI"_s, u"MARKA"_s, u"TUTAR"_s})
        f.g.setColumnVisible(id, false);
    menu.reset(f.g.createColumnMenu());
    QAction *tarih = menu->findChild<QAction *>(u"TARIH"_s);
    QVERIFY(tarih && tarih->isChecked());
    QVERIFY(!tarih->isEnabled());
    QVERIFY(menu->findChild<QAction *>(u"ADI"_s)->isEnabled());

    // A column shown but not offered is not listed, and it counts as visible.
    f.g.setColumnOffered(u"TARIH"_s, false);
    f.g.setColumnVisible(u"ADI"_s, true);
    menu.reset(f.g.createColumnMenu());
    QVERIFY(!menu->findChild<QAction *>(u"TARIH"_s));
    QVERIFY(menu->findChild<QAction *>(u"ADI"_s)->isEnabled());

    // A column without a caption has an empty header; the menu names it by its field.
    f.g.setColumnCaption(u"MARKA"_s, QString());
    const int markaColumn = f.g.columnsModel().columnOf(u"MARKA"_s);
    QCOMPARE(f.g.columnsModel().headerData(markaColumn, Qt::Horizontal).toString(), QString());
    menu.reset(f.g.createColumnMenu());
    QCOMPARE(menu->findChild<QAction *>(u"MARKA"_s)->text(), u"MARKA"_s);
}

void TestGrid::sortingFollowsTheLocaleAndSurvivesReloads()
{
    Fixture f;
    f.g.view()->sortByColumn(f.g.columnsModel().columnOf(u"ADI"_s), Qt::AscendingOrder);
    QCOMPARE(f.column(u"ADI"_s),
             (QStringList{u"Buji"_s, u"Conta"_s, u"Çamurluk"_s, u"Disk"_s, u"Ön fren balatası"_s, u"Şanzıman yağı"_s}));
    // A new load while sorted: the new rows are sorted too (no order left over from the old rows).
    QList<Line> other = lines;
    other.removeAt(1);
    other.append({7, u"8"_s, u"Ayna"_s, u"BOSCH"_s, 1, 1.0, QDate(2024, 4, 1)});
    other.append({8, u"9"_s, QString(), u"BOSCH"_s, 1, 1.0, QDate(2024, 4, 1)});
    load(f.set, other);
    QCOMPARE(f.column(u"ADI"_s), (QStringList{QString(), u"Ayna"_s, u"Buji"_s, u"Çamurluk"_s, u"Disk"_s,
                                              u"Ön fren balatası"_s, u"Şanzıman yağı"_s}));
    f.g.view()->sortByColumn(f.g.columnsModel().columnOf(u"TUTAR"_s), Qt::DescendingOrder);
    QCOMPARE(f.column(u"TUTAR"_s).first(), u"1.234,50"_s);
    f.g.setSortingEnabled(false); // the data set's order again
    QCOMPARE(f.column(u"BARKOD"_s).first(), u"0012"_s);
}

void TestGrid::groupsAndGroupFooters()
{
    Fixture f;
    f.g.setGroupSummaries({{u"TUTAR"_s, GridSummary::Sum}, {u"TARIH"_s, GridSummary::Count}});
    f.g.setGroupBy(u"MARKA"_s);
    const grid::GroupingModel &groups = f.g.groupingModel();
    QCOMPARE(f.g.view()->model(), &groups);
    QCOMPARE(groups.groupCount(), 4);
    QStringList captions;
    for (int g = 0; g < groups.groupCount(); ++g)
        captions.append(groups.groupCaption(g));
    QCOMPARE(captions, (QStringList{u"Marka : BOSCH"_s, u"Marka : ÇAĞLAR"_s, u"Marka : İNA"_s, u"Marka : VALEO"_s}));
    // BOSCH: caption, its three rows in proxy order, footer with the sum over those rows only.
    const auto kindOf = [&](int row) { return groups.rowKind(row); };
    QCOMPARE(kindOf(0), grid::RowKind::GroupHeader);
    QCOMPARE(f.column(u"BARKOD"_s).mid(1, 3), (QStringList{u"0100"_s, u"0012"_s, u"7"_s}));
    QCOMPARE(kindOf(4), grid::RowKind::GroupFooter);
    const int tutar = f.g.columnsModel().columnOf(u"TUTAR"_s);
    const int tarih = f.g.columnsModel().columnOf(u"TARIH"_s);
    QCOMPARE(groups.index(4, tutar).data().toString(), u"2,13"_s);
    QCOMPARE(groups.index(4, tarih).data().toString(), u"3"_s);
    QCOMPARE(groups.index(4, tutar).data(grid::RawValueRole).toDouble(), 2.125);
    QCOMPARE(groups.rowCount(), 4 * 2 + 6);

    // Collapsed, every group keeps its caption and footer; the grid footer still counts all.
    f.g.collapseAll();
    QCOMPARE(groups.rowCount(), 4 * 2);
    QCOMPARE(kindOf(1), grid::RowKind::GroupFooter);
    QCOMPARE(f.g.footerText(u"TUTAR"_s), u"1.246,75"_s);
    f.g.setGroupExpanded(u"VALEO"_s, true);
    QCOMPARE(groups.rowCount(), 4 * 2 + 1);
    // A filter regroups; collapsed groups stay collapsed.
    f.g.setColumnFilter(u"DURUM"_s, {1});
    QCOMPARE(groups.groupCount(), 3);
    QCOMPARE(groups.rowCount(), 3 * 2 + 1);
    QCOMPARE(groups.index(1, tutar).data().toString(), u"0,00"_s); // BOSCH: only the null amount
    // Keyboard: the focused caption row opens with +.
    f.g.view()->setCurrentIndex(groups.index(0, tutar));
    QTest::keyClick(f.g.view(), Qt::Key_Plus);
    QVERIFY(groups.isExpanded(0));
    QCOMPARE(f.g.focusedValue(u"BARKOD"_s), QVariant()); // a caption row is no data row
    f.g.setGroupBy(QString());
    QCOMPARE(f.g.view()->model(), &f.g.filterProxy());
    QVERIFY(!f.g.isColumnVisible(u"MARKA"_s)); // the header kept its state across the switch
}

void TestGrid::focusedValueIgnoresTheCursor()
{
    Fixture f;
    QSignalSpy focused(&f.g, &grid::Grid::focusedRowChanged);
    QVERIFY(f.g.hasFocusedRow()); // the first row gets the focus on load
    QCOMPARE(f.g.focusedValue(u"BARKOD"_s).toString(), u"0012"_s);
    f.g.view()->sortByColumn(f.g.columnsModel().columnOf(u"NO"_s), Qt::DescendingOrder);
    f.g.focusRow(1);
    QVERIFY(focused.size() > 0);
    f.set.SetRecNo(0);
    QCOMPARE(f.g.focusedValue(u"NO"_s).toInt(), 5);
    QCOMPARE(f.g.focusedValue(u"barkod"_s).toString(), u"99"_s); // names ignore case
    QCOMPARE(f.g.focusedText(u"TUTAR"_s), u"10,00"_s);
    QCOMPARE(f.set.RecNo(), 0);
    QCOMPARE(f.g.focusedValue(u"YOKBOYLEALAN"_s), QVariant());
    // Emptied: no focused row, and the window hears of it.
    focused.clear();
    f.set.EmptyDataSet();
    QVERIFY(!f.g.hasFocusedRow());
    QCOMPARE(f.g.focusedValue(u"NO"_s), QVariant());
    QVERIFY(focused.size() > 0);
}

void TestGrid::detachedGridNeverReadsTheDataSet()
{
    Fixture f;
    f.g.show();
    f.g.setColumnFilter(u"MARKA"_s, {u"BOSCH"_s});
    f.g.beginUpdate();
    f.g.detach();
    QVERIFY(!f.g.isAttached());
    QCOMPARE(f.g.view()->model()->rowCount(), 0);
    QCOMPARE(f.g.footerText(u"BARKOD"_s), u"0"_s);

    // A worker fills the data set meanwhile, as a background fetch does, while the grid keeps
    // painting and answering. No signal of the load may reach the grid.
    QList<Line> many;
    for (int i = 0; i < 20000; ++i)
        many.append({i, QString::number(i), u"Parça"_s, i % 2 ? u"BOSCH"_s : u"VALEO"_s, 1, 1.0, QDate(2024, 1, 1)});
    std::unique_ptr<QThread> worker(QThread::create([&] { load(f.set, many); }));
    worker->start();
    while (!worker->isFinished()) {
        f.g.grab();
        QCOMPARE(f.g.rowCount(), 0);
        QCOMPARE(f.g.focusedValue(u"NO"_s), QVariant());
        QCoreApplication::processEvents();
    }
    worker->wait();
    QCoreApplication::processEvents();
    QCOMPARE(f.g.view()->model()->rowCount(), 0);

    f.g.clearFilters();
    f.g.attach();
    f.g.endUpdate();
    QVERIFY(!f.g.isUpdating());
    QCOMPARE(f.g.rowCount(), 20000);
    QCOMPARE(f.g.footerText(u"TUTAR"_s), u"20.000,00"_s);
    QCOMPARE(f.g.focusedValue(u"NO"_s).toInt(), 0);
}

namespace {

// A window as windows are built: its data set first, then the grid that shows it, so its
// children go in that order. Its slot counts the calls that arrive once its destructor has run.
int callsToAGoneWindow = 0;
bool windowGone = false;

struct OwningWindow : QWidget
{
    OwningWindow()
    {
        set = new dataset::ClientDataSet(this);
        load(*set, lines);
        g = new grid::Grid(this);
        g->setColumns(lineColumns());
        g->setDataSet(set);
        connect(g, &grid::Grid::focusedRowChanged, this, &OwningWindow::focusedRowChanged);
    }
    ~OwningWindow() override { windowGone = true; }
    void focusedRowChanged()
    {
        if (windowGone)
            ++callsToAGoneWindow;
    }

    dataset::ClientDataSet *set;
    grid::Grid *g;
};

} // namespace

void TestGrid::dataSetGoingFirstIsNotReported()
{
    // The data set's end reaches no slot of the half-destroyed window.
    windowGone = false;
    callsToAGoneWindow = 0;
    auto window = std::make_unique<OwningWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->g->rowCount(), int(lines.size()));
    window.reset();
    QCOMPARE(callsToAGoneWindow, 0);

    // In a living window the grid lets go of a data set deleted on its own, and takes the next.
    windowGone = false;
    OwningWindow living;
    delete living.set;
    QVERIFY(!living.g->isAttached());
    QCOMPARE(living.g->rowCount(), 0);
    dataset::ClientDataSet next;
    load(next, lines.mid(0, 2));
    living.g->setDataSet(&next);
    QCOMPARE(living.g->rowCount(), 2);
}

void TestGrid::typingClicksAndMenus()
{
    Fixture f;
    f.g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.g));
    QSignalSpy keys(&f.g, &grid::Grid::keyPressed);
    QSignalSpy doubleClicks(&f.g, &grid::Grid::doubleClicked);
    grid::GridView *view = f.g.view();
    const int adi = f.g.columnsModel().columnOf(u"ADI"_s);
    view->setCurrentIndex(view->model()->index(0, adi));
    view->setFocus();
    // Typing searches the focused column's texts, case aside.
    QTest::keyClicks(view, u"di"_s);
    QCOMPARE(f.g.focusedValue(u"ADI"_s).toString(), u"Disk"_s);
    QCOMPARE(keys.size(), 2);
    QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_D));
    f.g.setIncrementalSearch(false);
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(view, u"b"_s);
    QCOMPARE(f.g.focusedValue(u"ADI"_s).toString(), u"Disk"_s);

    const QRect row2 = view->visualRect(view->model()->index(2, adi));
    // The events a real double click sends: a click, then the double click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row2.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row2.center());
    QCOMPARE(doubleClicks.size(), 1);
    QCOMPARE(f.g.focusedValue(u"NO"_s).toInt(), 3);

    // A right click focuses the row under the pointer, then opens the grid's menu.
    QMenu menu;
    menu.addAction(u"Sepete Ekle"_s);
    f.g.setContextMenu(&menu);
    const QRect row4 = view->visualRect(view->model()->index(4, adi));
    QContextMenuEvent event(QContextMenuEvent::Mouse, row4.center(), view->viewport()->mapToGlobal(row4.center()));
    QCoreApplication::sendEvent(view->viewport(), &event);
    QCOMPARE(f.g.focusedValue(u"NO"_s).toInt(), 5);
    QTRY_VERIFY(menu.isVisible());
    menu.close();
}

void TestGrid::bestFitFitsTheContent()
{
    Fixture f;
    f.g.show();
    f.g.bestFit();
    const QFontMetrics metrics(f.g.gridStyle().font);
    const QFontMetrics header(f.g.gridStyle().headerFont);
    QVERIFY(f.g.columnWidth(u"ADI"_s) >= metrics.horizontalAdvance(u"Ön fren balatası"_s));
    QVERIFY(f.g.columnWidth(u"ADI"_s) < metrics.horizontalAdvance(u"Ön fren balatası"_s) + 60);
    // A short column is as wide as its caption (and filter button), an icon column at least its icon.
    QVERIFY(f.g.columnWidth(u"TUTAR"_s) >= header.horizontalAdvance(u"Tutar"_s) + 14);
    QVERIFY(f.g.columnWidth(u"DURUM"_s) >= grid::GridDelegate::iconSize);
    QCOMPARE(f.g.columnWidth(u"NO"_s), 0); // hidden columns stay hidden

    // An amount column is as wide as its widest text, the most negative value's included, and
    // as its footer sum.
    const int tutar = f.set.FindField(u"TUTAR"_s);
    f.set.setDisplayFormat(tutar, u"#,###,##0.00"_s);
    f.set.setValue(0, tutar, -1234567.5);
    f.set.setValue(1, tutar, 999.995);
    f.g.bestFit();
    for (const QString &text : {f.set.displayText(0, tutar), f.set.displayText(1, tutar), f.g.footerText(u"TUTAR"_s)})
        QVERIFY2(f.g.columnWidth(u"TUTAR"_s) >= metrics.horizontalAdvance(text) + 8, qPrintable(text));

    // A drawn column is as wide as the widest line of the text it draws.
    QList<GridColumn> columns = lineColumns();
    columns << GridColumn(QString(), u"Fiyat"_s)
                   .withId(u"FIYAT"_s)
                   .drawnBy([](QPainter *, const QStyleOptionViewItem &, const grid::GridRow &) { return true; },
                            [](const grid::GridRow &row) -> QString {
                                return u"Liste: 1\r\nKampanyalı fiyat: "_s + row.displayText(u"ADI"_s);
                            });
    f.g.setColumns(columns);
    f.g.bestFit();
    QVERIFY(f.g.columnWidth(u"FIYAT"_s) >= metrics.horizontalAdvance(u"Kampanyalı fiyat: Ön fren balatası"_s));
}

// Columns that fill the view, in a view too narrow for their best fit: the description, which
// wraps at its blanks, gives up room first (never below its longest word); amounts, dates and
// codes keep their width; wider again, every column is back to its fit.
void TestGrid::narrowAutoWidthWrapsTextFirst()
{
    Fixture f;
    f.g.setColumnAutoWidth(true);
    f.g.resize(2000, 400);
    f.g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.g));
    f.g.setColumnAutoWidth(false);
    f.g.bestFit();
    QHash<QString, int> fitted;
    int total = 0;
    for (const QString &id : f.g.visibleColumns()) {
        fitted.insert(id, f.g.columnWidth(id));
        total += fitted[id];
    }
    f.g.setColumnAutoWidth(true);
    const int viewport = f.g.view()->viewport()->width();
    f.g.resize(f.g.width() - (viewport - total) - 8, 400); // 8 px short of the fit
    QTRY_COMPARE(f.g.view()->viewport()->width(), total - 8);
    for (const QString &id : {u"DURUM"_s, u"TUTAR"_s, u"TARIH"_s, u"BARKOD"_s})
        QVERIFY2(f.g.columnWidth(id) == fitted[id], qPrintable(id + u" "_s + QString::number(f.g.columnWidth(id))));
    QCOMPARE(f.g.columnWidth(u"ADI"_s), fitted[u"ADI"_s] - 8);
    f.g.resize(2000, 400); // wide again: every column in proportion to its fit
    QTRY_VERIFY(f.g.columnWidth(u"ADI"_s) > fitted[u"ADI"_s]);
    QVERIFY(qAbs(f.g.columnWidth(u"ADI"_s) * fitted[u"TUTAR"_s] - f.g.columnWidth(u"TUTAR"_s) * fitted[u"ADI"_s]) <
            2 * fitted[u"ADI"_s]);
    const QFontMetrics metrics(f.g.gridStyle().font);
    QVERIFY(f.g.columnWidth(u"ADI"_s) >= metrics.horizontalAdvance(u"balatası"_s));
}

void TestGrid::textsWiderThanTheCell_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wrap");   // false for an amount: one line
    QTest::addColumn<double>("room"); // the cell's width as a share of the text's widest part
    QTest::addColumn<bool>("pixels"); // a font sized in pixels rather than points
    const QString amount = u"3.500,88"_s;
    const QString date = u"12.12.2026 20:41:51"_s;
    QTest::newRow("amount fits") << amount << false << 1.2 << false;
    QTest::newRow("amount a little too wide: smaller font") << amount << false << 0.85 << false;
    QTest::newRow("amount a little too wide, pixel font") << amount << false << 0.85 << true;
    QTest::newRow("amount far too wide: cut at the right") << amount << false << 0.4 << false;
    QTest::newRow("date wider than the cell: smaller font") << date << true << 0.85 << false;
    QTest::newRow("date far wider than the cell: cut at the right") << date << true << 0.5 << false;
    // Lines of amounts (the stock list's price cell) keep their lines and shrink together.
    const QString prices = u"Liste Fiyatı: 1.106,18\r\nKampanyalı Fiyat: 884,94\r\nNetFiyat: 884,94"_s;
    QTest::newRow("price lines a little too wide: smaller font") << prices << false << 0.85 << false;
    QTest::newRow("price lines far too wide: each cut at the right") << prices << false << 0.5 << false;
}

// An amount too wide for its cell used to lose its first digits ("3.500,88" read as "500,88"),
// and a date its last ones ("12.12.20"). Both are now drawn smaller, an amount far too wide is cut
// at the right with an ellipsis: the ink stays inside the cell and never runs into the edge
// where a clipped text would end.
void TestGrid::textsWiderThanTheCell()
{
    QFETCH(QString, text);
    QFETCH(bool, wrap);
    QFETCH(double, room);
    QFETCH(bool, pixels);
    QFont font(u"DejaVu Sans"_s);
    if (pixels)
        font.setPixelSize(13);
    else
        font.setPointSizeF(10);
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString &part : wrap ? text.split(u' ') : text.split(u"\r\n"_s))
        widest = std::max(widest, metrics.horizontalAdvance(part));
    const int lines = int(text.count(u'\n')) + 1;
    const QRect cell(20, 5, int(widest * room), 40 * lines);
    const Qt::Alignment alignment = (wrap ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    QImage image(cell.width() + 40, cell.height() + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    grid::drawCellText(&painter, cell, int(alignment), text, wrap);
    painter.end();
    int first = -1, last = -1, top = image.height(), bottom = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                first = first < 0 ? x : first;
                last = x;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QVERIFY(first >= cell.left() && last <= cell.right());
    if (lines > 1) // the lines stay lines
        QVERIFY(bottom - top > (lines - 1) * QFontMetrics(font).height() * grid::SmallestTextScale);
    if (alignment & Qt::AlignRight)
        QVERIFY(first > cell.left());
    else
        QVERIFY(last < cell.right());
}

// A cell that cannot show its whole text shows it as a tool tip; a cell that shows it whole
// has none.
void TestGrid::cutTextsHaveTheirToolTip()
{
    dataset::ClientDataSet set;
    load(set, lines);
    grid::Grid g;
    g.setColumns({GridColumn(u"ADI"_s), GridColumn(u"MARKA"_s)});
    g.setDataSet(&set);
    g.resize(600, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setColumnWidth(u"ADI"_s, 30);
    g.setColumnWidth(u"MARKA"_s, 200);
    const auto tipAt = [&](int column) {
        QToolTip::hideText(); // hides after a short delay
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); });
        const QRect cell = g.view()->visualRect(g.view()->model()->index(4, column));
        QHelpEvent help(QEvent::ToolTip, cell.center(), g.view()->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(g.view()->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(tipAt(0), u"Ön fren balatası"_s);
    QCOMPARE(tipAt(1), QString());
}

void TestGrid::cellKindsPaint()
{
    // Every kind paints, a broken picture draws nothing, and a drawn cell sees its row's values
    // and position and can keep the grid from drawing over it.
    dataset::ClientDataSet set;
    load(set, lines);
    QImage image(10, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    set.setValue(0, set.FindField(u"RESIM"_s), png);
    set.setValue(1, set.FindField(u"RESIM"_s), QByteArray("\x89PNG\r\n\x1a\nbroken"));

    struct Seen
    {
        int viewRow;
        QString barkod;
        bool selected;
    };
    QList<Seen> seen;
    grid::Grid g;
    g.setColumns({GridColumn(u"DURUM"_s).withIcons(statusIcons(), 0), GridColumn(u"NO"_s).as(grid::CellKind::CheckBox),
                  GridColumn(u"ADI"_s).as(grid::CellKind::PlainText), GridColumn(u"MARKA"_s).as(grid::CellKind::Memo),
                  GridColumn(u"RESIM"_s).as(grid::CellKind::Picture),
                  GridColumn(QString(), u"Fiyat Bilgisi"_s)
                      .withId(u"FIYAT"_s)
                      .drawnBy([&](QPainter *painter, const QStyleOptionViewItem &option, const grid::GridRow &row) {
                          seen.append({row.viewRow(), row.value(u"BARKOD"_s).toString(), row.isSelected()});
                          painter->fillRect(option.rect, Qt::magenta);
                          return row.viewRow() != 1; // row 1 left to the grid
                      })});
    g.setDataSet(&set);
    g.resize(700, 400);
    g.show();
    const QImage shot = g.grab().toImage();
    QVERIFY(!shot.isNull());

    std::sort(seen.begin(), seen.end(), [](const Seen &a, const Seen &b) { return a.viewRow < b.viewRow; });
    seen.erase(
        std::unique(seen.begin(), seen.end(), [](const Seen &a, const Seen &b) { return a.viewRow == b.viewRow; }),
        seen.end());
    QVERIFY(seen.size() >= 3);
    QCOMPARE(seen.at(0).barkod, u"0012"_s);
    QVERIFY(seen.at(0).selected); // the focused first row
    QCOMPARE(seen.at(2).barkod, u"A-7"_s);
    QVERIFY(!seen.at(2).selected);

    const auto delegate = qobject_cast<grid::GridDelegate *>(g.view()->itemDelegate());
    const int resim = g.columnsModel().columnOf(u"RESIM"_s);
    QCOMPARE(delegate->picture(0, resim).size(), QSize(10, 6));
    QVERIFY(delegate->picture(1, resim).isNull());
    QVERIFY(delegate->picture(2, resim).isNull()); // null bytes

    // Row 0 kept its magenta cell, row 1 was painted over by the grid.
    const QRect cell0 = g.view()->visualRect(g.view()->model()->index(0, g.columnsModel().columnOf(u"FIYAT"_s)));
    const QRect cell1 = g.view()->visualRect(g.view()->model()->index(1, g.columnsModel().columnOf(u"FIYAT"_s)));
    const QPoint offset = g.view()->viewport()->mapTo(&g, QPoint(0, 0));
    QCOMPARE(shot.pixelColor(cell0.center() + offset), QColor(Qt::magenta));
    QCOMPARE(shot.pixelColor(cell1.center() + offset), QColor(0xFF, 0xFF, 0xFF)); // odd row colour
}

void TestGrid::excelNumberFormat_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("excel");
    QTest::newRow("amount") << u"#,###,##0.00"_s << u"#,##0.00"_s;
    QTest::newRow("plain") << QString() << QString();
    QTest::newRow("no grouping") << u"0.00"_s << u"0.00"_s;
    QTest::newRow("two forced digits") << u"#,###,##00.00"_s << u"#,#00.00"_s;
    QTest::newRow("optional decimals") << u"#,##0.##"_s << u"#,##0.##"_s;
    QTest::newRow("quoted suffix, sections") << u",0.00 'TL';-,0.00 'TL'"_s << uR"(#,##0.00" TL";"-"#,##0.00" TL")"_s;
}

void TestGrid::excelNumberFormat()
{
    QFETCH(QString, display);
    QFETCH(QString, excel);
    QCOMPARE(grid::excelNumberFormat(display), excel);
}

void TestGrid::exportReadBackByXlrd()
{
    Fixture f;
    f.g.setColumnVisible(u"MARKA"_s, true);
    f.g.view()->horizontalHeader()->moveSection(
        f.g.view()->horizontalHeader()->visualIndex(f.g.columnsModel().columnOf(u"MARKA"_s)),
        0); // the user moved it first
    f.g.setColumnFilter(u"MARKA"_s, {u"BOSCH"_s, u"VALEO"_s, u"İNA"_s});
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sepet.xls"_s);
    QString error;
    QVERIFY2(grid::exportToXls(f.g, path, &error), qPrintable(error));
    const QJsonObject book = readXls(path);
    QVERIFY(!book.isEmpty());
    // Captions of the visible columns in view order; hidden and fixed ones left out.
    QStringList captions;
    for (int c = 0; c < book.value(u"cols").toInt(); ++c)
        captions.append(xlsCell(book, 0, c).at(1).toString());
    QCOMPARE(captions, (QStringList{u"Marka"_s, u"Durum"_s, u"Barkod"_s, u"Açıklama"_s, u"Tutar"_s, u"Tarih"_s}));
    QCOMPARE(book.value(u"rows").toInt(), 1 + 5 + 1); // captions, filtered rows, footer

    const auto cell = [&](int row, int column) { return xlsCell(book, row, column); };
    // Row 1: VALEO, Var, "0012" (a text, though it looks numeric), Turkish text, 0.125, a date.
    QCOMPARE(cell(1, 0), (QJsonArray{1, u"VALEO"_s, u"General"_s}));
    QCOMPARE(cell(1, 1).at(1).toString(), u"Var"_s);
    QCOMPARE(cell(1, 2).at(0).toInt(), 1);
    QCOMPARE(cell(1, 2).at(1).toString(), u"0012"_s);
    QCOMPARE(cell(1, 3).at(1).toString(), u"Şanzıman yağı"_s);
    QCOMPARE(cell(1, 4), (QJsonArray{2, 0.125, u"#,##0.00"_s}));
    QCOMPARE(cell(1, 5).at(0).toInt(), 3);
    QCOMPARE(cell(1, 5).at(1).toString(), u"2024-01-15"_s);
    // Row 3 is İNA; row 4 has no amount: an empty cell, not 0.
    QCOMPARE(cell(3, 0).at(1).toString(), u"İNA"_s);
    QCOMPARE(cell(3, 4).at(1).toDouble(), 1234.5);
    QVERIFY(cell(4, 4).isEmpty());
    // Footer: the count under Barkod and the sum under Tutar, as numbers.
    QCOMPARE(cell(6, 2).at(1).toDouble(), 5.0);
    QCOMPARE(cell(6, 4), (QJsonArray{2, 1236.75, u"#,##0.00"_s}));
}

void TestGrid::exportGroupedAndThroughTheDialog()
{
    Fixture f;
    f.g.setGroupSummaries({{u"TUTAR"_s, GridSummary::Sum}});
    f.g.setGroupBy(u"MARKA"_s);
    f.g.collapseAll(); // exported expanded all the same
    f.g.setFooterVisible(false);
    QTemporaryDir dir;
    QString asked;
    uihooks::setSaveFileHandler([&](const QString &filter) {
        asked = filter;
        return dir.filePath(u"rapor.xlsx"_s);
    });
    QVERIFY(grid::exportWithDialog(f.g));
    uihooks::setSaveFileHandler({});
    QCOMPARE(asked, u"Excel (*.xls*)"_s);
    QVERIFY(!QFile::exists(dir.filePath(u"rapor.xlsx"_s)));
    const QJsonObject book = readXls(dir.filePath(u"rapor.xls"_s));
    QVERIFY(!book.isEmpty());
    // BOSCH caption, its three rows, its sum; then the next group. No grid footer.
    QCOMPARE(xlsCell(book, 1, 0).at(1).toString(), u"Marka : BOSCH"_s);
    QCOMPARE(xlsCell(book, 2, 1).at(1).toString(), u"0100"_s);
    QCOMPARE(xlsCell(book, 5, 3).at(1).toDouble(), 2.125);
    QCOMPARE(xlsCell(book, 6, 0).at(1).toString(), u"Marka : ÇAĞLAR"_s);
    QCOMPARE(book.value(u"rows").toInt(), 1 + 4 * 2 + 6);

    // Cancelled: nothing written.
    uihooks::setSaveFileHandler([](const QString &) { return QString(); });
    QVERIFY(!grid::exportWithDialog(f.g));
    uihooks::setSaveFileHandler({});
}

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
