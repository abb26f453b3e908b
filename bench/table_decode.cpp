// Decoding a large stock-search answer: our table decoder against a bare simdjson walk of the
// same bytes (the floor) and against QJsonDocument with a QVariant per cell (the naive way).
// Plain timer program; run it by hand on a quiet machine:  table_decode [rows]

#include "platform/dataset/clientdataset.h"
#include "platform/datasnap/tablecodec.h"
#include "platform/datasnap/tablecodec_p.h"
#include "stats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <simdjson.h>
#include <vector>

using dataset::FieldType;

using bench::median;

namespace {

// The columns of the stock list, with the kinds the server declares for them.
struct StockColumn
{
    const char *name;
    FieldType type;
};
// The table's columns follow this array's order, and stockAnswer reads stockColumns[c] for table
// column c, so the order here decides both the JSON layout and the order in which the generator is
// drawn from.
const StockColumn stockColumns[] = {
    {"STOK_STOKNO", FieldType::Integer},
    {"BARKOD", FieldType::String},
    {"ADI", FieldType::String},
    {"DIGERADI", FieldType::String},
    {"MARKA", FieldType::String},
    {"MODEL", FieldType::String},
    {"ANAGRUP", FieldType::String},
    {"PKOD", FieldType::String},
    {"DPKOD", FieldType::String},
    {"OEM1", FieldType::String},
    {"OEM2", FieldType::String},
    {"OEM3", FieldType::String},
    {"OEM4", FieldType::String},
    {"OEMNO", FieldType::String},
    {"FINISHKOD", FieldType::String},
    {"URETICIKODU", FieldType::String},
    {"BARKOD_BARKODNO", FieldType::String},
    {"OZELKOD1", FieldType::Integer},
    {"BIRIM", FieldType::String},
    {"KDV", FieldType::Float},
    {"DURUM", FieldType::Integer},
    {"RESIM", FieldType::Integer},
    {"Y", FieldType::Integer},
    {"K", FieldType::Integer},
    {"KALAN", FieldType::Float},
    {"ALINANSIPARIS", FieldType::Float},
    {"VERILENSIPARIS", FieldType::Float},
    {"LISTEFIYAT1", FieldType::Float},
    {"FIYAT", FieldType::Float},
    {"KAMPFIYAT", FieldType::Float},
    {"NETFIYAT", FieldType::Float},
    {"KDVDAHIL", FieldType::Float},
    {"INDIRIMYAZI", FieldType::String},
    {"IND1", FieldType::Float},
    {"IND2", FieldType::Float},
    {"IND3", FieldType::Float},
    {"IND4", FieldType::Float},
};

// Draws every generated value from one seeded std::mt19937, so the same seed and the same order of
// calls give the same answer bytes on every run.
class Generator
{
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    // Both bounds are inclusive, so number(0, 1) yields 0 or 1; a fresh distribution is built for
    // each call and only the engine's state carries over.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    // Whole cents from 100 to 2,500,000 divided by 100 give prices with at most two decimals:
    // 123456 becomes 1234.56.
    double price() { return number(100, 2'500'000) / 100.0; }
    // N is deduced from the array's size, and number(0, N - 1) keeps the index inside it.
    template <std::size_t N> const char *pick(const char *const (&list)[N]) { return list[number(0, N - 1)]; }

    // One draw per digit: code("TR-", 3) gives "TR-" followed by three digits 0–9.
    std::string code(const char *prefix, int digits)
    {
        std::string s = prefix;
        for (int i = 0; i < digits; ++i)
            s.push_back(char('0' + number(0, 9)));
        return s;
    }
    // Joins `count` picks with single blanks and adds none before the first or after the last
    // word.
    std::string words(int count)
    {
        static const char *const list[] = {"FREN",      "BALATASI", "ŞANZIMAN", "YAĞ",      "FİLTRESİ",  "DİSKİ",
                                           "AMORTİSÖR", "ÖN",       "ARKA",     "SAĞ",      "SOL",       "KÜTÜK",
                                           "ROTİL",     "SALINCAK", "BUJİ",     "KAYIŞI",   "DEVİRDAİM", "POMPASI",
                                           "RADYATÖR",  "HORTUMU",  "CONTA",    "SİLİNDİR", "KAPAĞI",    "ÇAMURLUK"};
        std::string s;
        for (int i = 0; i < count; ++i) {
            if (i)
                s.push_back(' ');
            s += pick(list);
        }
        return s;
    }

private:
    std::mt19937 m_random;
};

// A deterministic answer of `rows` stock items in the DataSnap table form.
QByteArray stockAnswer(int rows)
{
    static const char *const brands[] = {"BOSCH", "VALEO", "MANN", "SACHS", "FEBİ", "LEMFÖRDER", "MAHLE", "GATES"};
    static const char *const models[] = {"DOĞAN", "ŞAHİN", "KARTAL", "FIESTA", "CORSA", "MEGANE", "GOLF", "LINEA"};
    static const char *const groups[] = {"FREN SİSTEMİ", "MOTOR", "SÜSPANSİYON", "ELEKTRİK", "KAPORTA", "ŞANZIMAN"};
    static const char *const units[] = {"ADET", "TAKIM", "LİTRE", "METRE"};
    // String columns are declared 60 wide and the others 0, the third member of each FieldDef.
    QList<dataset::FieldDef> defs;
    for (const StockColumn &c : stockColumns)
        defs.append({QString::fromLatin1(c.name), c.type, c.type == FieldType::String ? 60 : 0});
    dataset::Table table(defs);
    Generator g(20240115);
    // Fills one whole column before the next, so the draws of a column depend on how many draws
    // the columns before it took.
    for (int c = 0; c < table.columnCount(); ++c) {
        dataset::Column &column = table.column(c);
        const std::string_view name = stockColumns[c].name;
        for (int row = 0; row < rows; ++row) {
            // The name checks must come before the kind checks: OZELKOD1 and DURUM are Integer
            // columns that the generic Integer branch would fill with only 0 or 1, and KDV would
            // otherwise get a price.
            if (name == "STOK_STOKNO")
                column.appendInt32(100000 + row);
            else if (name == "OZELKOD1")
                column.appendInt32(g.number(1, 50));
            else if (name == "DURUM")
                column.appendInt32(g.number(0, 5));
            else if (column.type() == FieldType::Integer)
                column.appendInt32(g.number(0, 1));
            else if (name == "KDV")
                column.appendDouble(g.number(0, 3) == 0 ? 10 : 20);
            else if (name.substr(0, 3) == "IND" && column.type() == FieldType::Float)
                column.appendDouble(g.number(0, 40) / 2.0);
            else if (column.type() == FieldType::Float)
                column.appendDouble(g.price());
            else if (name == "ADI")
                column.appendText(g.words(g.number(3, 6)));
            else if (name == "DIGERADI")
                column.appendText(g.words(g.number(1, 4)));
            else if (name == "MARKA")
                column.appendText(g.pick(brands));
            else if (name == "MODEL")
                column.appendText(g.pick(models));
            else if (name == "ANAGRUP")
                column.appendText(g.pick(groups));
            else if (name == "BIRIM")
                column.appendText(g.pick(units));
            else if (name == "INDIRIMYAZI")
                column.appendText("%" + std::to_string(g.number(0, 40)) + " + %" + std::to_string(g.number(0, 10)));
            else if (name.substr(0, 3) == "OEM" && g.number(0, 3) == 0)
                column.appendText("");
            else
                column.appendText(g.code(name.substr(0, 3) == "OEM" ? "A" : "TR-", g.number(8, 13)));
        }
    }
    // Appending ends before the table is encoded into the JSON answer.
    table.finishAppending();
    return datasnap::encodeTable(table);
}

// ---- The three ways

qsizetype decodeOurs(simdjson::ondemand::parser &parser, const simdjson::padded_string &json,
                     dataset::ClientDataSet &target)
{
    // The parser is passed in and reused on every call, so its buffers are not rebuilt for each
    // timed run.
    simdjson::ondemand::document document = parser.iterate(json);
    target.DisableControls();
    // The loaded record count is returned so measure can add it to the sink.
    target.LoadTable(datasnap::decodeTable(document.get_value()));
    target.EnableControls();
    return target.RecordCount();
}

// The floor: every value read once in its column's kind, nothing kept.
qsizetype walkFloor(simdjson::ondemand::parser &parser, const simdjson::padded_string &json)
{
    // Summing what is read makes each value's result used; doubles are truncated into the sum.
    qsizetype checksum = 0;
    simdjson::ondemand::document document = parser.iterate(json);
    simdjson::ondemand::object object = document.get_object();
    std::vector<std::pair<std::string, int64_t>> columns;
    std::size_t next = 0;
    for (auto field : object) {
        const std::string_view key = field.unescaped_key();
        // The "table" field holds one array per column: its first item is the name, the second the
        // kind code kept for the value arrays, and any later items are only touched.
        if (key == "table") {
            for (auto meta : field.value().get_array()) {
                int position = 0;
                std::string name;
                for (auto item : meta.get_array()) {
                    if (position == 0)
                        name = std::string_view(item.get_string());
                    else if (position == 1)
                        columns.emplace_back(name, int64_t(item.get_int64()));
                    else
                        item.value().type().value(); // touched, informational
                    ++position;
                }
            }
            continue;
        }
        // Every other field is taken as the next column's values, in the order of the metadata; a
        // field beyond the declared columns makes at() throw std::out_of_range.
        const int64_t code = columns.at(next++).second;
        for (auto cell : field.value().get_array()) {
            simdjson::ondemand::value v = cell.value();
            // Code 26 is read as a string and counted by its byte length, code 6 as a 64-bit
            // integer, anything else as a double.
            if (code == 26)
                checksum += qsizetype(std::string_view(v.get_string()).size());
            else if (code == 6)
                checksum += qsizetype(int64_t(v.get_int64()));
            else
                checksum += qsizetype(double(v.get_double()));
        }
    }
    return checksum;
}

// The naive way: a DOM of QJsonValues, then a QVariant per cell.
qsizetype decodeNaive(const QByteArray &json, std::vector<std::vector<QVariant>> &cells)
{
    cells.clear();
    // The whole document becomes a QJsonDocument tree before any cell is converted.
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    const QJsonArray meta = object.value(QLatin1String("table")).toArray();
    for (const QJsonValue &column : meta) {
        // Each column's values are looked up by the name in its metadata array, not by field
        // order.
        const QJsonArray values = object.value(column.toArray().at(0).toString()).toArray();
        std::vector<QVariant> &out = cells.emplace_back();
        out.reserve(std::size_t(values.size()));
        for (const QJsonValue &value : values)
            out.push_back(value.toVariant());
    }
    // Returns the number of columns, not rows.
    return qsizetype(cells.size());
}

// Wall time (what the user waits) and this thread's processor time (less disturbed when
// other programs share the machine), in milliseconds.
struct Times
{
    // One entry per repetition in each vector; main reports their medians.
    std::vector<double> wall, cpu;
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds combined into milliseconds: 2 s and 500,000 ns give 2000.5 ms.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Times one run of `run` after an untimed `prepare`.
void measure(Times &times, const std::function<void()> &prepare, const std::function<qsizetype()> &run, qsizetype &sink)
{
    // Runs before both clocks start, so clearing the previous result is not counted.
    prepare();
    QElapsedTimer timer;
    const double cpuStart = threadCpuMs();
    timer.start();
    // Adding the result to the caller's sink keeps it used.
    sink += run();
    times.wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    times.cpu.push_back(threadCpuMs() - cpuStart);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives 0 rows through std::atoi.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100'000;
    constexpr int repetitions = 5;

    // Built once; every way decodes these same bytes in every repetition.
    const QByteArray json = stockAnswer(rows);
    // simdjson's on-demand parser needs input with padding after its end, hence this copy.
    const simdjson::padded_string padded(json.constData(), std::size_t(json.size()));
    simdjson::ondemand::parser parser;
    dataset::ClientDataSet target;
    std::vector<std::vector<QVariant>> naiveCells;

    // The ways take turns, so that a busy machine slows them alike.
    Times ours, walked, copied, naive;
    qsizetype sink = 0;
    // Each repetition runs all four ways one after another, so a disturbance in one round reaches
    // them alike.
    for (int i = 0; i < repetitions; ++i) {
        // Closing the dataset first makes each load start from an empty target, as in the final
        // load below.
        measure(
            ours, [&] { target.Close(); }, [&] { return decodeOurs(parser, padded, target); }, sink);
        measure(
            walked, [] {}, [&] { return walkFloor(parser, padded); }, sink);
        measure(
            copied, [&] { target.Close(); },
            [&] {
                // Decodes from the QByteArray itself rather than the padded copy and shared
                // parser.
                target.LoadTable(datasnap::decodeTable(QByteArrayView(json)));
                return qsizetype(target.RecordCount());
            },
            sink);
        measure(
            naive, [&] { naiveCells.clear(); }, [&] { return decodeNaive(json, naiveCells); }, sink);
    }
    // Only all four ways returning zero every time leaves the sink at 0.
    if (sink == 0)
        std::printf("nothing was decoded\n");
    const double a = median(ours.wall), b = median(walked.wall), c = median(naive.wall);

    // One more untimed load leaves the dataset filled, for the row, column and memory figures
    // below.
    target.Close();
    decodeOurs(parser, padded, target);
    const double mb = double(json.size()) / (1024.0 * 1024.0);
    const double kept = double(target.table().memoryBytes());
    std::printf("table_decode: %d rows x %d columns, JSON %.1f MiB, median of %d\n", target.RecordCount(),
                target.FieldCount(), mb, repetitions);
    std::printf("                                           wall ms   MiB/s   cpu ms\n");
    const auto line = [&](const char *name, const Times &t) {
        const double wall = median(t.wall);
        // Throughput is MiB divided by milliseconds, times 1000: 50 MiB in 250 ms gives 200 MiB/s.
        std::printf("  %-40s %7.1f %7.0f %8.1f\n", name, wall, mb / wall * 1000, median(t.cpu));
    };
    line("(a) decodeTable -> ClientDataSet", ours);
    line("(b) simdjson on-demand walk (floor)", walked);
    line("(c) QJsonDocument + QVariant per cell", naive);
    line("    (a) from a QByteArray: copy, new parser", copied);
    // The decoder's median wall time over the walk's; 1.5 would mean half again as long as the
    // bare read.
    std::printf("  a/b = %.2f (cpu %.2f)   goal <= 1.5\n", a / b, median(ours.cpu) / median(walked.cpu));
    // How many times longer the QJsonDocument way takes than ours; the goal asks for at least 6.
    std::printf("  c/a = %.1f (cpu %.1f)   goal >= 6\n", c / a, median(naive.cpu) / median(ours.cpu));
    // Memory held by the loaded table against the JSON size in bytes, so 1.25 means a quarter more
    // than the answer itself.
    std::printf("  kept memory %.1f MiB = %.2f x JSON   (goal <= 1.25)\n", kept / (1024.0 * 1024.0),
                kept / double(json.size()));
    return 0;
}
