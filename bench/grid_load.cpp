// The stock grid over 100,000 rows against a bare QTableView on the same data set model (the
// baseline): load and first paint, a paint after scrolling to the end, the filter list, a header
// filter, the footer sum over the filtered rows, and sorting them by a text column. Plain timer
// program, offscreen; run it by hand:
//
//     QT_QPA_PLATFORM=offscreen grid_load [rows]
//
// Each step is timed five times and the median reported, with ours ÷ baseline.

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasetmodel.h"
#include "platform/dataset/numberformat.h"
#include "platform/grid/filterpopup.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridfilterproxy.h"
#include "platform/grid/gridrow.h"
#include "platform/grid/gridview.h"
#include "stats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

using namespace Qt::StringLiterals;
using dataset::FieldType;

using bench::median;

namespace {

constexpr int Runs = 5;

dataset::Table stockTable(int rows)
{
    static const char *const brands[] = {"BOSCH", "VALEO", "MANN", "SACHS", "FEBİ", "LEMFÖRDER", "MAHLE", "GATES"};
    static const char *const words[] = {"FREN",  "BALATASI",  "ŞANZIMAN", "YAĞ",    "FİLTRESİ",
                                        "DİSKİ", "AMORTİSÖR", "ÖN",       "ARKA",   "SAĞ",
                                        "SOL",   "ROTİL",     "BUJİ",     "KAYIŞI", "RADYATÖR"};
    const QList<dataset::FieldDef> defs = {{u"STOK_STOKNO"_s, FieldType::Integer}, {u"DURUM"_s, FieldType::Integer},
                                           {u"BARKOD"_s, FieldType::String},       {u"ADI"_s, FieldType::String},
                                           {u"MARKA"_s, FieldType::String},        {u"OEM1"_s, FieldType::String},
                                           {u"OZELKOD1"_s, FieldType::Integer},    {u"RESIM"_s, FieldType::Integer},
                                           {u"Y"_s, FieldType::Integer},           {u"K"_s, FieldType::Integer},
                                           {u"INDIRIMYAZI"_s, FieldType::String},  {u"LISTEFIYAT1"_s, FieldType::Float},
                                           {u"KAMPFIYAT"_s, FieldType::Float},     {u"NETFIYAT"_s, FieldType::Float},
                                           {u"KDVDAHIL"_s, FieldType::Float}};
    dataset::Table table(defs);
    std::mt19937 random(20240115);
    const auto number = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int c = 0; c < table.columnCount(); ++c) {
        dataset::Column &column = table.column(c);
        const QString name = defs.at(c).name;
        for (int row = 0; row < rows; ++row) {
            if (name == u"STOK_STOKNO")
                column.appendInt32(100000 + row);
            else if (name == u"DURUM")
                column.appendInt32(number(0, 5));
            else if (name == u"OZELKOD1")
                column.appendInt32(number(1, 50));
            else if (column.type() == FieldType::Integer)
                column.appendInt32(number(0, 1));
            else if (column.type() == FieldType::Float)
                column.appendDouble(number(100, 2'500'000) / 100.0);
            else if (name == u"MARKA")
                column.appendText(brands[number(0, 7)]);
            else if (name == u"ADI") {
                std::string text;
                for (int w = number(3, 6); w > 0; --w)
                    text += std::string(words[number(0, 14)]) + (w > 1 ? " " : "");
                column.appendText(text);
            } else
                column.appendText("TR-" + std::to_string(number(10'000'000, 99'999'999)));
        }
    }
    table.finishAppending();
    return table;
}

void formatAmounts(dataset::ClientDataSet &set)
{
    for (int c = 0; c < set.FieldCount(); ++c) {
        if (set.fieldDef(c).type == FieldType::Float)
            set.setDisplayFormat(c, dataset::AmountFormat);
    }
}

bool drawPrice(QPainter *painter, const QStyleOptionViewItem &option, const grid::GridRow &row)
{
    const auto amount = [&](const QString &field) {
        return dataset::formatFloat(dataset::AmountFormat, row.value(field).toDouble());
    };
    QString text = u"Liste Fiyatı: "_s + amount(u"LISTEFIYAT1"_s);
    if (row.value(u"KAMPFIYAT"_s).toDouble() > 0)
        text += u"\nKampanyalı Fiyat: "_s + amount(u"KAMPFIYAT"_s);
    text += u"\nNetFiyat: "_s + amount(u"NETFIYAT"_s) + u"\nKDV li Fiyat: "_s + amount(u"KDVDAHIL"_s);
    painter->fillRect(option.rect, row.background());
    painter->setPen(row.textColor());
    painter->drawText(option.rect.adjusted(10, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    return true;
}

QList<grid::GridColumn> stockColumns()
{
    using grid::CellKind;
    using grid::GridColumn;
    QList<grid::IconItem> status;
    for (int v = 0; v <= 5; ++v) {
        QPixmap pixmap(24, 24);
        pixmap.fill(QColor::fromHsv(v * 60, 200, 200));
        status.append({v, QIcon(pixmap), u"Durum %1"_s.arg(v)});
    }
    return {GridColumn(u"DURUM"_s, u"Durum"_s).withIcons(status),
            GridColumn(u"OEM1"_s, u"Oem1"_s).withWeight(2),
            GridColumn(u"BARKOD"_s, u"Barkod"_s).withWeight(2),
            GridColumn(u"ADI"_s, u"Açıklama"_s).withWeight(3),
            GridColumn(u"STOK_STOKNO"_s).hiddenFixed(),
            GridColumn(u"RESIM"_s, u"Resim"_s).withIcons({{1, status.at(1).icon, u"Var"_s}}),
            GridColumn(u"OZELKOD1"_s, u"Koli Adet"_s).as(CellKind::PlainText),
            GridColumn(u"MARKA"_s, u"Marka"_s).withWeight(2),
            GridColumn(u"Y"_s, u"Yeni"_s).withIcons({{1, status.at(2).icon, u"Evet"_s}}),
            GridColumn(u"K"_s, u"Kampanyalı"_s).withIcons({{1, status.at(3).icon, u"Evet"_s}}),
            GridColumn(u"INDIRIMYAZI"_s, u"İndirim Oran"_s).withWeight(2).aligned(Qt::AlignHCenter),
            GridColumn(u"KDVDAHIL"_s, u"KDV Dahil Fiyat"_s).withWeight(3),
            GridColumn(QString(), u"Fiyat Bilgisi"_s).withId(u"FIYATBILGISI"_s).drawnBy(drawPrice).withWeight(2)};
}

struct Timing
{
    std::vector<double> ours, base;
};

double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char *step, const Timing &t)
{
    const double ours = median(t.ours), base = median(t.base);
    std::printf("%-34s %10.1f ms %10.1f ms %8.2f\n", step, ours, base, base > 0 ? ours / base : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100'000;
    const dataset::Table table = stockTable(rows);

    dataset::ClientDataSet oursSet, baseSet;
    grid::Grid grid;
    grid.setColumns(stockColumns());
    grid.setRowHeight(80);
    grid.setFooterSummaries({{u"OEM1"_s, grid::GridSummary::Count}, {u"KDVDAHIL"_s, grid::GridSummary::Sum}});
    grid.setDataSet(&oursSet);
    grid.resize(1342, 800);
    grid.show();

    // The baseline: the same data set model in a bare table view with a plain filter proxy.
    dataset::DataSetModel baseModel(&baseSet);
    QSortFilterProxyModel baseProxy;
    baseProxy.setSourceModel(&baseModel);
    QTableView bare;
    bare.setModel(&baseProxy);
    bare.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    bare.verticalHeader()->setDefaultSectionSize(80);
    bare.resize(1342, 800);
    bare.show();
    QCoreApplication::processEvents();

    Timing load, scroll, filter, sum, popup, sort;
    for (int run = 0; run < Runs; ++run) {
        // Load: detached while the data set is filled, one reset on re-attaching, first paint.
        dataset::Table forOurs = table, forBase = table;
        grid.clearFilters();
        grid.view()->sortByColumn(-1, Qt::AscendingOrder);
        baseProxy.sort(-1);
        grid.beginUpdate();
        grid.detach();
        oursSet.DisableControls();
        oursSet.LoadTable(std::move(forOurs));
        formatAmounts(oursSet);
        oursSet.EnableControls();
        load.ours.push_back(elapsedMs([&] {
            grid.attach();
            grid.endUpdate();
            grid.arrangeByWeight();
            grid.grab();
        }));
        baseProxy.setFilterFixedString(QString());
        baseSet.DisableControls();
        baseSet.LoadTable(std::move(forBase));
        formatAmounts(baseSet);
        load.base.push_back(elapsedMs([&] {
            baseSet.EnableControls();
            bare.grab();
        }));

        scroll.ours.push_back(elapsedMs([&] {
            grid.view()->verticalScrollBar()->setValue(grid.view()->verticalScrollBar()->maximum());
            grid.grab();
        }));
        scroll.base.push_back(elapsedMs([&] {
            bare.verticalScrollBar()->setValue(bare.verticalScrollBar()->maximum());
            bare.grab();
        }));

        // The header filter list: distinct values of a column, computed when it opens.
        popup.ours.push_back(elapsedMs([&] {
            auto *list = grid.openFilterPopup(u"MARKA"_s);
            list->close();
        }));
        popup.base.push_back(elapsedMs([&] {
            // The naive way: every display text of the column into a set.
            QSet<QString> seen;
            for (int r = 0; r < baseModel.rowCount(); ++r)
                seen.insert(baseModel.index(r, baseModel.columnOf(u"MARKA"_s)).data().toString());
        }));

        filter.ours.push_back(elapsedMs([&] {
            grid.setColumnFilter(u"MARKA"_s, {u"BOSCH"_s, u"VALEO"_s});
            grid.grab();
        }));
        filter.base.push_back(elapsedMs([&] {
            baseProxy.setFilterKeyColumn(baseModel.columnOf(u"MARKA"_s));
            baseProxy.setFilterRegularExpression(u"^(BOSCH|VALEO)$"_s);
            bare.grab();
        }));

        // Sorting by the description: ours in the user's locale, the baseline by code points.
        sort.ours.push_back(elapsedMs([&] {
            grid.view()->sortByColumn(3, run % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
            grid.grab();
        }));
        sort.base.push_back(elapsedMs([&] {
            baseProxy.sort(baseModel.columnOf(u"ADI"_s), run % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
            bare.grab();
        }));

        QString oursText;
        sum.ours.push_back(elapsedMs([&] {
            grid.setFooterSummaries({{u"OEM1"_s, grid::GridSummary::Count}, {u"KDVDAHIL"_s, grid::GridSummary::Sum}});
            oursText = grid.footerText(u"KDVDAHIL"_s);
        }));
        double total = 0;
        sum.base.push_back(elapsedMs([&] {
            total = 0;
            const int column = baseModel.columnOf(u"KDVDAHIL"_s);
            for (int r = 0; r < baseProxy.rowCount(); ++r)
                total += baseProxy.index(r, column).data(dataset::DataSetModel::RawValueRole).toDouble();
        }));
        if (oursText != dataset::formatFloat(dataset::AmountFormat, total) || grid.rowCount() != baseProxy.rowCount())
            std::fprintf(stderr, "results differ: %s vs %s\n", qPrintable(oursText),
                         qPrintable(dataset::formatFloat(dataset::AmountFormat, total)));
    }

    std::printf("%d rows, median of %d runs\n", rows, Runs);
    std::printf("%-34s %13s %13s %8s\n", "step", "grid", "bare view", "ratio");
    report("load + first paint", load);
    report("scroll to the end + paint", scroll);
    report("filter list (distinct values)", popup);
    report("filter two brands + paint", filter);
    report("footer sum over filtered rows", sum);
    report("sort 25% of rows by text + paint", sort);
    return 0;
}
