/*
 * Tests the dataset layer and the DataSnap table codec. On the dataset side it covers
 * ClientDataSet's cursor, Locate, editing and change signals, Table resizing and copying, display
 * texts, ByteBuffer storage and DataSetModel on top of a data set. On the codec side, decodeTable
 * is checked for every field kind, date forms, error texts and tables embedded in a larger
 * simdjson document, and encodeTable by round trips down to bit-exact doubles. The shared fixture
 * feeds several tests. initTestCase sets a Turkish default locale, so every expected display text
 * uses a decimal comma and dot grouping.
 */
#include "platform/dataset/bytebuffer.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasetmodel.h"
#include "platform/dataset/numberformat.h"
#include "platform/datasnap/datasnaperror.h"
#include "platform/datasnap/tablecodec.h"
#include "platform/datasnap/tablecodec_p.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <bit>
#include <memory>

using namespace Qt::StringLiterals;
using dataset::ClientDataSet;
using dataset::FieldType;
using dataset::Table;

namespace {

// Every kind, "table" last, a whole double written as 20, nulls, an Int64 beyond 2^53,
// \u escapes next to raw UTF-8, and the date forms the server writes. (No backslash-quote in
// raw strings: moc misreads it and skips the test class.)
const QByteArray fixture = R"({
  "ADI": ["Fren balatas\u0131 \u0022\u00d6N\u0022", "Şanzıman \\ yağı", null],
  "ADET": [20, -7, null],
  "NO": [9007199254740993, -1, null],
  "VAR": [true, false, null],
  "FIYAT": [20, 12.5, null],
  "KDV": [0.2, 18, null],
  "ORAN": [1e2, 0, null],
  "TARIH": ["2024-01-15", "1899-12-30", null],
  "SAAT": ["13:45:30", "00:00:00", null],
  "ZAMAN": ["2024-01-15 13:45:30.250", "2024-01-16.0", null],
  "NOT": [[77, 196, 176], [], null],
  "VERI": [[0, 255], [1], null],
  "table": [["ADI",26,0,0,30,62,62,0,true,false,0,false,false],
            ["ADET",6,1,0,0,4,0,0,true,false,0,false,false],
            ["NO",18,2,0,0,8,0,0,true,false,0,false,false],
            ["VAR",4,3,0,0,2,0,0,true,false,0,false,false],
            ["FIYAT",7,4,0,0,8,0,0,true,false,0,false,false],
            ["KDV",25,5,0,0,8,0,0,true,false,0,false,false],
            ["ORAN",8,6,0,0,8,0,0,true,false,0,false,false],
            ["TARIH",2,7,0,0,4,0,0,true,false,0,false,false],
            ["SAAT",10,8,0,0,4,0,0,true,false,0,false,false],
            ["ZAMAN",11,9,0,0,8,0,0,true,false,0,false,false],
            ["NOT",3,10,32,0,0,0,0,true,false,0,false,false],
            ["VERI",3,11,0,0,0,0,0,true,false,0,false,false]]
})";

// Wraps one column's metadata and cells into a table object; the metadata must name the column A.
// For example, oneColumn(R"(["A",6])", "[1]") gives {"table":[["A",6]],"A":[1]}.
QByteArray oneColumn(const QByteArray &meta, const QByteArray &cells)
{
    return R"({"table":[)" + meta + R"(],"A":)" + cells + "}";
}

// A table of the given fields resized to rows rows before any value is set.
Table tableOf(const QList<dataset::FieldDef> &fields, int rows)
{
    Table t(fields);
    t.setRowCount(rows);
    return t;
}

} // namespace

class TestDataSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void cursor_data();
    void cursor();
    void locate_data();
    void locate();
    void editing();
    void rowCountChanges();

    void displayText_data();
    void displayText();

    void decodeEveryKind();
    void dateForms_data();
    void dateForms();
    void roundTrip();
    void numberTexts_data();
    void numberTexts();
    void byteBuffer_data();
    void byteBuffer();
    void largeTable();
    void decodeInsideAnAnswer();
    void columnsBeforeTheTable();
    void decodeErrors_data();
    void decodeErrors();

    void controlsDisabledGiveOneReset();
    void model();
};

void TestDataSet::initTestCase()
{
    // Under this locale, 1234.5 with AmountFormat displays as "1.234,50".
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

// Zero, one and three rows cover the empty, single-row and general cursor walks.
void TestDataSet::cursor_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("empty") << 0;
    QTest::newRow("one row") << 1;
    QTest::newRow("three rows") << 3;
}

// First on an empty set already reports Eof, and Last leaves RecNo at -1. Walking with Next ends
// on the last row with Eof set, and SetRecNo one past the end throws out_of_range.
void TestDataSet::cursor()
{
    QFETCH(int, rows);
    ClientDataSet ds;
    ds.CreateDataSet({{u"NO"_s, FieldType::Integer}});
    for (int i = 0; i < rows; ++i) {
        ds.Append();
        // Values 0, 10, 20, …, so the last row holds (rows - 1) * 10.
        ds.Fields(0).SetValue(i * 10);
    }

    ds.First();
    QCOMPARE(ds.Eof(), rows == 0);
    QList<int> seen;
    for (; !ds.Eof(); ds.Next())
        seen << int(ds.Fields(0).AsInteger());
    QCOMPARE(seen.size(), rows);
    if (rows > 0) {
        QCOMPARE(seen.last(), (rows - 1) * 10);
        QCOMPARE(ds.RecNo(), rows - 1); // Next past the last row stays on it
    }
    ds.Last();
    QCOMPARE(ds.Eof(), rows == 0);
    QCOMPARE(ds.RecNo(), rows - 1);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, ds.SetRecNo(rows));
}

// Locate sees edited values rather than loaded ones, matches integers whatever QVariant integer
// type is given, never matches a null cell to 0, and on failure leaves the cursor where it was.
void TestDataSet::locate_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expectedRow"); // -1: not found, the cursor stays on row 1

    QTest::newRow("text") << u"KOD"_s << QVariant(u"ŞB-2"_s) << 2;
    QTest::newRow("edited text") << u"KOD"_s << QVariant(u"YENİ"_s) << 0;
    QTest::newRow("text before its edit") << u"KOD"_s << QVariant(u"AB-1"_s) << -1;
    QTest::newRow("integer given as qlonglong") << u"NO"_s << QVariant(qlonglong(30)) << 3;
    QTest::newRow("null cell is not zero") << u"NO"_s << QVariant(0) << -1;
    QTest::newRow("not found") << u"KOD"_s << QVariant(u"YOK"_s) << -1;
}

void TestDataSet::locate()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(int, expectedRow);

    ClientDataSet ds;
    ds.LoadTable(datasnap::decodeTable(
        R"({"table":[["KOD",26,0,0,10,22,22,0,true,false,0,false,false],["NO",6,1,0,0,4,0,0,true,false,0,false,false]],
            "KOD":["AB-1","AB-2","ŞB-2","CD-3"],"NO":[null,10,20,30]})"));
    // Row 0's AB-1 becomes YENİ before the search, which the "edited text" and "text before its
    // edit" rows depend on.
    ds.setValue(0, 0, u"YENİ"_s);
    // Starting on row 1 makes that the row a failed search must leave unchanged.
    ds.SetRecNo(1);
    QCOMPARE(ds.Locate(field, value), expectedRow >= 0);
    QCOMPARE(ds.RecNo(), expectedRow >= 0 ? expectedRow : 1);
}

void TestDataSet::editing()
{
    ClientDataSet ds;
    ds.LoadTable(datasnap::decodeTable(fixture));
    // The eleven setValue calls below each emit valueChanged with (row, column).
    QSignalSpy changes(&ds, &ClientDataSet::valueChanged);

    // A loaded text cell in the middle goes to the overlay; its neighbours keep their text.
    ds.setValue(0, 0, u"Yağ filtresi"_s);
    QCOMPARE(ds.value(0, 0), QVariant(u"Yağ filtresi"_s));
    QCOMPARE(ds.value(1, 0), QVariant(u"Şanzıman \\ yağı"_s));
    ds.setValue(2, 0, u"son satır"_s); // the last row is rewritten in place
    QCOMPARE(ds.value(2, 0), QVariant(u"son satır"_s));
    QCOMPARE(ds.value(1, 0), QVariant(u"Şanzıman \\ yağı"_s));
    ds.setValue(1, 0, QVariant());
    QVERIFY(ds.isNull(1, 0));

    ds.setValue(2, 1, 42);
    QCOMPARE(ds.value(2, 1), QVariant(42));
    // 2^62 is far beyond 32 bits, so column 2 must keep a 64-bit value.
    ds.setValue(0, 2, qlonglong(1) << 62);
    QCOMPARE(ds.value(0, 2), QVariant(qlonglong(1) << 62));
    ds.setValue(2, 3, true);
    QCOMPARE(ds.value(2, 3), QVariant(true));
    ds.setValue(1, 4, 0.1);
    QCOMPARE(ds.value(1, 4), QVariant(0.1));
    ds.setValue(0, 7, QDate(2023, 5, 19));
    QCOMPARE(ds.value(0, 7), QVariant(QDate(2023, 5, 19)));
    ds.setValue(0, 8, QTime(7, 8, 9, 10));
    QCOMPARE(ds.value(0, 8), QVariant(QTime(7, 8, 9, 10)));
    // A date-time before 1899-12-30 survives a set and get unchanged.
    ds.setValue(2, 9, QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    QCOMPARE(ds.value(2, 9), QVariant(QDateTime(QDate(1899, 12, 29), QTime(6, 0))));
    ds.setValue(0, 11, QByteArray("\x01\x02", 2));
    QCOMPARE(ds.value(0, 11), QVariant(QByteArray("\x01\x02", 2)));
    QCOMPARE(changes.size(), 11);
    QCOMPARE(changes.first(), (QVariantList{0, 0}));

    // Through a field at the cursor.
    ds.SetRecNo(1);
    // FieldByName ignores case: adet finds ADET.
    ds.FieldByName(u"adet"_s).SetValue(5);
    QCOMPARE(ds.FieldByName(u"ADET"_s).AsInteger(), 5);
    // Size is the length declared in the fixture's metadata for ADI, not the length of the current
    // text.
    QCOMPARE(ds.FieldByName(u"ADI"_s).Size(), 30);

    // A whole text column replaced at once: the new texts, edits gone, the display format kept;
    // a column of another length or field is refused and changes nothing.
    ds.setDisplayFormat(0, u"x"_s);
    // The new column takes column 0's definition, which replaceColumn compares against.
    dataset::Column names(ds.fieldDef(0));
    for (const char *text : {"bir", "iki", "üç"})
        names.appendText(text);
    QSignalSpy resets(&ds, &ClientDataSet::contentReset);
    // Replacing a whole column emits one contentReset, not a valueChanged per cell.
    ds.replaceColumn(0, names);
    QCOMPARE(resets.size(), 1);
    QCOMPARE(ds.value(0, 0), QVariant(u"bir"_s));
    QCOMPARE(ds.value(2, 0), QVariant(u"üç"_s));
    QCOMPARE(ds.displayFormat(0), u"x"_s);
    dataset::Column shorter(ds.fieldDef(0));
    shorter.appendText("tek");
    // One text for three rows is refused with invalid_argument.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ds.replaceColumn(0, shorter));
    // A column built for field 0 is refused for field 1 even though its length fits.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ds.replaceColumn(1, names));
    // Both refusals left column 0 as replaceColumn set it.
    QCOMPARE(ds.value(1, 0), QVariant(u"iki"_s));
    // The three edits are redone so the encode below has overlay values to write.
    ds.setValue(0, 0, u"Yağ filtresi"_s);
    ds.setValue(1, 0, QVariant());
    ds.setValue(2, 0, u"son satır"_s);

    // Edits are what gets encoded.
    const Table back = datasnap::decodeTable(datasnap::encodeTable(ds.table()));
    QCOMPARE(back.value(0, 0), QVariant(u"Yağ filtresi"_s));
    QVERIFY(back.isNull(1, 0));
    QCOMPARE(back.value(2, 0), QVariant(u"son satır"_s));
}

// Shrinking drops rows along with their edits (row 80 is lost), and growing again adds null rows;
// edits in kept rows, like row 10, survive.
void TestDataSet::rowCountChanges()
{
    Table t = tableOf({{u"A"_s, FieldType::String}, {u"B"_s, FieldType::Integer}}, 100);
    for (int row = 0; row < 100; ++row) {
        t.setValue(row, 0, QString::number(row));
        t.setValue(row, 1, row);
    }
    t.setValue(10, 0, u"düzeltildi"_s);
    t.setValue(80, 0, u"silinecek"_s);
    t.setRowCount(70);
    t.setRowCount(90); // the rows that come back are null, not their old values
    QCOMPARE(t.value(10, 0), QVariant(u"düzeltildi"_s));
    QCOMPARE(t.value(69, 0), QVariant(u"69"_s));
    QCOMPARE(t.value(69, 1), QVariant(69));
    for (int row = 70; row < 90; ++row) {
        QVERIFY(t.isNull(row, 0));
        QVERIFY(t.isNull(row, 1));
    }
    // After growing to 90 rows, row 90 is one past the end and throws.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, t.value(90, 0));
}

// Plain numbers show no grouping and are rounded to 15 significant digits, so 0.1 + 0.2 shows
// "0,3". AmountFormat adds grouping and two decimals, a date-time at midnight shows only the date,
// a blob shows a placeholder, and a null shows empty text even with a format.
void TestDataSet::displayText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    // The type is carried as int because the data column is declared int.
    const auto t = [](FieldType type) { return int(type); };
    QTest::newRow("float, plain: no grouping") << t(FieldType::Float) << QVariant(1234.5) << QString() << u"1234,5"_s;
    QTest::newRow("float, plain: 15 digits") << t(FieldType::Float) << QVariant(0.1 + 0.2) << QString() << u"0,3"_s;
    QTest::newRow("float, plain: whole") << t(FieldType::Float) << QVariant(20.0) << QString() << u"20"_s;
    QTest::newRow("float, amount") << t(FieldType::Float) << QVariant(1234.5) << dataset::AmountFormat << u"1.234,50"_s;
    // The format ",0.00" groups and keeps two decimals, and its suffix is copied, so -2.5 shows
    // "-2,50 TL".
    QTest::newRow("currency, own format") << t(FieldType::Currency) << QVariant(-2.5) << u",0.00 TL"_s << u"-2,50 TL"_s;
    QTest::newRow("bcd, plain negative") << t(FieldType::Bcd) << QVariant(-0.75) << QString() << u"-0,75"_s;
    QTest::newRow("integer: no grouping") << t(FieldType::Integer) << QVariant(1234567) << QString() << u"1234567"_s;
    QTest::newRow("large integer") << t(FieldType::LargeInt) << QVariant(qlonglong(-9007199254740993)) << QString()
                                   << u"-9007199254740993"_s;
    QTest::newRow("boolean") << t(FieldType::Boolean) << QVariant(true) << QString() << u"True"_s;
    // Under the Turkish short date, the day has no leading zero but the month has one.
    QTest::newRow("date") << t(FieldType::Date) << QVariant(QDate(2024, 1, 5)) << QString() << u"5.01.2024"_s;
    QTest::newRow("time") << t(FieldType::Time) << QVariant(QTime(9, 5, 7)) << QString() << u"09:05:07"_s;
    QTest::newRow("date-time") << t(FieldType::DateTime) << QVariant(QDateTime(QDate(2024, 1, 15), QTime(13, 45, 30)))
                               << QString() << u"15.01.2024 13:45:30"_s;
    QTest::newRow("date-time at midnight")
        << t(FieldType::DateTime) << QVariant(QDateTime(QDate(2024, 1, 15), QTime(0, 0))) << QString()
        << u"15.01.2024"_s;
    QTest::newRow("memo") << t(FieldType::Memo) << QVariant(u"çok satırlı\nnot"_s) << QString()
                          << u"çok satırlı\nnot"_s;
    QTest::newRow("blob") << t(FieldType::Blob) << QVariant(QByteArray("x")) << QString() << u"(BLOB)"_s;
    QTest::newRow("null float") << t(FieldType::Float) << QVariant() << dataset::AmountFormat << QString();
    QTest::newRow("null date") << t(FieldType::Date) << QVariant() << QString() << QString();
}

// The format is set before the value; Value must still return the same variant, so formats change
// only the text.
void TestDataSet::displayText()
{
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    ClientDataSet ds;
    ds.CreateDataSet({{u"X"_s, FieldType(type)}});
    ds.Append();
    ds.Fields(0).SetDisplayFormat(format);
    ds.Fields(0).SetValue(value);
    QCOMPARE(ds.Fields(0).DisplayText(), expected);
    QCOMPARE(ds.Fields(0).Value(), value);
}

void TestDataSet::decodeEveryKind()
{
    const Table t = datasnap::decodeTable(fixture);
    QCOMPARE(t.rowCount(), 3);
    QCOMPARE(t.columnCount(), 12);
    const QList<FieldType> types{FieldType::String, FieldType::Integer,  FieldType::LargeInt, FieldType::Boolean,
                                 FieldType::Float,  FieldType::Currency, FieldType::Bcd,      FieldType::Date,
                                 FieldType::Time,   FieldType::DateTime, FieldType::Memo,     FieldType::Blob};
    for (int c = 0; c < t.columnCount(); ++c) {
        QCOMPARE(t.field(c).type, types[c]);
        // Every column's third row is null in the fixture, and a null reads back as an invalid
        // QVariant.
        QVERIFY2(t.isNull(2, c), qPrintable(t.field(c).name));
        QVERIFY(!t.value(2, c).isValid());
    }
    QCOMPARE(t.field(0).name, u"ADI"_s);
    QCOMPARE(t.field(0).size, 30);

    const QVariantList row0{u"Fren balatası \"ÖN\""_s,
                            20,
                            qlonglong(9007199254740993),
                            true,
                            20.0,
                            0.2,
                            100.0,
                            QDate(2024, 1, 15),
                            QTime(13, 45, 30),
                            QDateTime(QDate(2024, 1, 15), QTime(13, 45, 30, 250)),
                            u"Mİ"_s,
                            QByteArray("\x00\xff", 2)};
    // ORAN's 0 and KDV's 18 are integer tokens yet read back as doubles, while the date-time text
    // with ".0" and no time means midnight.
    const QVariantList row1{u"Şanzıman \\ yağı"_s,
                            -7,
                            qlonglong(-1),
                            false,
                            12.5,
                            18.0,
                            0.0,
                            QDate(1899, 12, 30),
                            QTime(0, 0),
                            QDateTime(QDate(2024, 1, 16), QTime(0, 0)),
                            QString(),
                            QByteArray("\x01", 1)};
    for (int c = 0; c < t.columnCount(); ++c) {
        QCOMPARE(t.value(0, c), row0[c]);
        QCOMPARE(t.value(1, c), row1[c]);
        // The natural type, whatever the JSON token looked like.
        QCOMPARE(t.value(0, c).metaType(), row0[c].metaType());
    }
}

// Each row gives a type code, one JSON cell and the value it must decode to.
void TestDataSet::dateForms_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QVariant>("expected");

    const QDate day(2024, 1, 15);
    QTest::newRow("date-time with ms") << 11 << QByteArray(R"("2024-01-15 13:45:30.250")")
                                       << QVariant(QDateTime(day, QTime(13, 45, 30, 250)));
    QTest::newRow(".5 is 5 ms, not 500") << 11 << QByteArray(R"("2024-01-15 13:45:30.5")")
                                         << QVariant(QDateTime(day, QTime(13, 45, 30, 5)));
    QTest::newRow(".0") << 11 << QByteArray(R"("2024-01-15 13:45:30.0")")
                        << QVariant(QDateTime(day, QTime(13, 45, 30)));
    QTest::newRow("midnight form") << 11 << QByteArray(R"("2024-01-15.0")") << QVariant(QDateTime(day, QTime(0, 0)));
    QTest::newRow("without seconds") << 24 << QByteArray(R"("2024-01-15 13:45")")
                                     << QVariant(QDateTime(day, QTime(13, 45)));
    QTest::newRow("date alone in a date-time")
        << 11 << QByteArray(R"("2024-01-15")") << QVariant(QDateTime(day, QTime(0, 0)));
    // The day count runs from 1899-12-30: 45306 days gives 2024-01-15, and 0.75 of a day gives
    // 18:00.
    QTest::newRow("day count") << 11 << QByteArray("45306.75") << QVariant(QDateTime(day, QTime(18, 0)));
    // The whole part counts days back, and the fraction is still a forward time of day: -1.25
    // gives 1899-12-29 plus 0.25 × 24 h = 06:00.
    QTest::newRow("before 1899-12-30") << 11 << QByteArray("-1.25")
                                       << QVariant(QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    QTest::newRow("date") << 2 << QByteArray(R"("2024-02-29")") << QVariant(QDate(2024, 2, 29));
    QTest::newRow("time") << 10 << QByteArray(R"("23:59:59")") << QVariant(QTime(23, 59, 59));
    // An empty text in a date column decodes as null rather than as an error.
    QTest::newRow("empty text is null") << 2 << QByteArray(R"("")") << QVariant();
}

void TestDataSet::dateForms()
{
    QFETCH(int, code);
    QFETCH(QByteArray, cell);
    QFETCH(QVariant, expected);
    // Builds a one-column table of the given type code holding the single cell.
    const Table t = datasnap::decodeTable(oneColumn(R"(["A",)" + QByteArray::number(code) + "]", "[" + cell + "]"));
    QCOMPARE(t.value(0, 0), expected);
}

void TestDataSet::roundTrip()
{
    Table t({{u"ADI"_s, FieldType::String, 40},
             {u"NOTU"_s, FieldType::Memo},
             {u"ADET"_s, FieldType::Integer},
             {u"NO"_s, FieldType::LargeInt},
             {u"SEC"_s, FieldType::Boolean},
             {u"FIYAT"_s, FieldType::Float},
             {u"KUR"_s, FieldType::Currency},
             {u"ORAN"_s, FieldType::Bcd},
             {u"TARIH"_s, FieldType::Date},
             {u"SAAT"_s, FieldType::Time},
             {u"ZAMAN"_s, FieldType::DateTime},
             {u"RESIM"_s, FieldType::Blob},
             {u"AÇIKLAMA"_s, FieldType::String}});
    // Quotes, a backslash, a slash, a tab, control character U+0001, Turkish letters and an emoji
    // outside the basic plane all test the string escaping.
    const QVariantList values{u"\"tırnak\" \\ / \t\u0001 İıŞşĞğ 😀"_s,
                              u"satır 1\r\nsatır 2"_s,
                              std::numeric_limits<int>::min(),
                              std::numeric_limits<qlonglong>::max(),
                              true,
                              0.1,
                              1e20,
                              -123456.789,
                              QDate(1, 1, 1),
                              QTime(23, 59, 59),
                              QDateTime(QDate(2024, 1, 16), QTime(0, 0)),
                              QByteArray("\x00\x7f\x80\xff", 4),
                              u"Çanta"_s};
    // Row 1 stays null between two full rows, so nulls in mid-table also round-trip.
    t.setRowCount(3);
    for (int c = 0; c < t.columnCount(); ++c) {
        t.setValue(0, c, values[c]);
        t.setValue(2, c, values[c]);
    }
    // 5 ms must come back as 5, not 500, which is the misreading dateForms guards against.
    t.setValue(0, 10, QDateTime(QDate(2024, 1, 15), QTime(13, 45, 30, 5)));
    t.setValue(0, 0, u"düzenlendi"_s); // an overlay edit, not the buffer

    const Table back = datasnap::decodeTable(datasnap::encodeTable(t));
    QCOMPARE(back.columnCount(), t.columnCount());
    QCOMPARE(back.rowCount(), 3);
    for (int c = 0; c < t.columnCount(); ++c) {
        QCOMPARE(back.field(c).name, t.field(c).name);
        QCOMPARE(back.field(c).type, t.field(c).type);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(back.value(row, c), t.value(row, c));
    }
    // The declared string size of 40 also survives the round trip.
    QCOMPARE(back.field(0).size, 40);
}

// An empty expected text means only the read-back is checked, not the written form.
void TestDataSet::numberTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("whole") << 20.0 << "20.0"_ba;
    QTest::newRow("zero") << 0.0 << "0.0"_ba;
    QTest::newRow("negative zero") << -0.0 << "-0.0"_ba;
    QTest::newRow("one decimal") << 12.5 << "12.5"_ba;
    QTest::newRow("cents") << 1234567.89 << "1234567.89"_ba;
    QTest::newRow("one cent") << 0.01 << "0.01"_ba;
    QTest::newRow("negative cents") << -3.07 << "-3.07"_ba;
    // Not whole cents: the general writer's text, only read back.
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << QByteArray();
    QTest::newRow("third") << 1.0 / 3 << QByteArray();
    QTest::newRow("three decimals") << 0.285 << "0.285"_ba;
    QTest::newRow("large cents") << 99999999999.99 << "99999999999.99"_ba;
    // Too large for whole cents, yet still written in plain decimal notation with ".0".
    QTest::newRow("beyond cents range") << 1e20 << "100000000000000000000.0"_ba;
}

// Amounts in whole cents take a fast path; every value must still read back exactly.
void TestDataSet::numberTexts()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    Table t({{u"FIYAT"_s, FieldType::Float}});
    t.setRowCount(1);
    t.setValue(0, 0, value);
    const QByteArray json = datasnap::encodeTable(t);
    // The expected text must be the last member of the encoded object, written exactly.
    if (!text.isEmpty())
        QVERIFY2(json.contains(QByteArray(",\"FIYAT\":[" + text + "]}")), json.constData());
    const double back = datasnap::decodeTable(json).value(0, 0).toDouble();
    // bit_cast compares the bit patterns, so -0.0 against 0.0 or a difference in the last bit
    // fails where == would not.
    QCOMPARE(std::bit_cast<quint64>(back), std::bit_cast<quint64>(value));
}

// Heap storage, arena storage, and an arena sealed mid-way so that further growth must move the
// bytes onto the heap.
void TestDataSet::byteBuffer_data()
{
    QTest::addColumn<bool>("useArena");
    QTest::addColumn<bool>("sealArena");
    QTest::newRow("heap") << false << false;
    QTest::newRow("arena") << true << false;
    QTest::newRow("arena, then the heap once sealed") << true << true;
}

void TestDataSet::byteBuffer()
{
    // Growing an empty buffer (nothing to move yet), growing within the arena and moving out of a
    // sealed arena onto the heap all keep the bytes written so far.
    QFETCH(bool, useArena);
    QFETCH(bool, sealArena);
    // create may return null when the system offers no arena memory; the arena rows are then
    // skipped.
    const std::shared_ptr<dataset::Arena> arena = useArena ? dataset::Arena::create() : nullptr;
    if (useArena && !arena)
        QSKIP("this system offers no arena memory");
    dataset::ByteBuffer b(arena);
    // A zero-length append with a null pointer is accepted and leaves the size at 0.
    b.append(nullptr, 0); // an empty cell
    QCOMPARE(b.size(), std::size_t(0));
    b.append("AB", 2);
    // Shrinking to fit first means the next 1000-byte append has to grow the buffer again, in the
    // arena or, once sealed, onto the heap.
    b.squeeze();
    if (sealArena)
        arena->seal();
    const QByteArray more(1000, 'x');
    b.append(more.constData(), std::size_t(more.size()));
    QCOMPARE(QByteArray(b.data(), qsizetype(b.size())), "AB" + more);
    // The copy must hold the same bytes as the original.
    const dataset::ByteBuffer copy(b);
    QCOMPARE(QByteArray(copy.data(), qsizetype(copy.size())), "AB" + more);
}

void TestDataSet::largeTable()
{
    // Large enough for the decoder to keep the cells in an arena.
    constexpr int rows = 200'000;
    Table t({{u"KOD"_s, FieldType::String}, {u"FIYAT"_s, FieldType::Float}, {u"ADET"_s, FieldType::Integer}});
    for (int row = 0; row < rows; ++row) {
        // Every 777th row, row 0 included, has a null text.
        if (row % 777 == 0) {
            t.column(0).appendNull();
        } else {
            // Rows 1, 1001, 2001 and so on get non-ASCII text with quotes, which the encoder must
            // escape.
            const QByteArray text = row % 1000 == 1 ? QString(u"Şanzıman \"%1\""_s).arg(row).toUtf8()
                                                    : QByteArray("STK-") + QByteArray::number(row);
            t.column(0).appendText(std::string_view(text.constData(), std::size_t(text.size())));
        }
        t.column(1).appendDouble(row / 4.0);
        // Rows divisible by 3 hold negative integers, so signs are exercised.
        t.column(2).appendInt32(row % 3 == 0 ? -row : row);
    }
    t.finishAppending();
    const QByteArray json = datasnap::encodeTable(t);

    ClientDataSet ds;
    ds.LoadTable(datasnap::decodeTable(json));
    QCOMPARE(ds.RecordCount(), rows);
    // Every 97th row is compared cell by cell against the source table, about 2062 rows.
    for (int row = 0; row < rows; row += 97)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(ds.value(row, c), t.value(row, c));
    QCOMPARE(ds.value(1001, 0), QVariant(u"Şanzıman \"1001\""_s));
    // Row 2331 = 777 × 3 was appended as null.
    QVERIFY(ds.isNull(777 * 3, 0));
    // The loaded table must take less memory than 1.5 times the JSON text it came from.
    QVERIFY2(ds.table().memoryBytes() < json.size() * 3 / 2, qPrintable(QString::number(ds.table().memoryBytes())));

    // Changes after the load: in place at the end, in the overlay elsewhere, new rows.
    ds.setValue(rows - 1, 0, u"son satır, eskisinden uzun bir metin"_s);
    ds.setValue(5, 0, u"beşinci"_s);
    ds.Append();
    ds.setValue(rows, 0, u"eklendi"_s);
    ds.setValue(rows, 1, 1.5);
    const Table copy = ds.table(); // a copy lives on its own
    // Emptying the data set after the copy leaves the copy's 200001 rows and edits intact.
    ds.EmptyDataSet();
    QCOMPARE(copy.rowCount(), rows + 1);
    QCOMPARE(copy.value(rows - 1, 0), QVariant(u"son satır, eskisinden uzun bir metin"_s));
    QCOMPARE(copy.value(rows - 2, 0), t.value(rows - 2, 0));
    QCOMPARE(copy.value(5, 0), QVariant(u"beşinci"_s));
    QCOMPARE(copy.value(rows, 0), QVariant(u"eklendi"_s));
    QCOMPARE(copy.value(rows, 1), QVariant(1.5));
    QVERIFY(copy.isNull(rows, 2));
    // The emptied data set keeps its fields, so a new row can be appended and edited.
    ds.Append();
    ds.setValue(0, 0, u"yeni"_s);
    QCOMPARE(ds.value(0, 0), QVariant(u"yeni"_s));
}

void TestDataSet::decodeInsideAnAnswer()
{
    // The transport walks the result array and hands each table to the decoder; the walk must
    // go on right after each table, wherever its "table" member was.
    const QByteArray answer = R"({"result":[{"table":[["A",6]],"A":[1,2]},42,
        {"B":["x","y"],"table":[["B",26]],"extra":{"k":[1,{"n":null}]}},"son"]})";
    // padded_string copies the bytes with the tail padding simdjson needs.
    const simdjson::padded_string json(answer.constData(), std::size_t(answer.size()));
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document doc = parser.iterate(json);
    simdjson::ondemand::array result = doc["result"].get_array();
    auto it = result.begin();
    const Table first = datasnap::decodeTable(*it);
    ++it;
    // Reading 42 straight after the first table proves the decoder consumed exactly that element.
    QCOMPARE(int64_t((*it).get_int64()), 42);
    ++it;
    // The second table has its "table" member in mid-object and a nested "extra" member, which the
    // decoder must skip.
    const Table second = datasnap::decodeTable(*it);
    ++it;
    QCOMPARE(std::string_view((*it).get_string()), "son");
    ++it;
    QVERIFY(it == result.end());

    QCOMPARE(first.rowCount(), 2);
    QCOMPARE(first.value(1, 0), QVariant(2));
    QCOMPARE(second.field(0).name, u"B"_s);
    QCOMPARE(second.value(1, 0), QVariant(u"y"_s));
}

void TestDataSet::columnsBeforeTheTable()
{
    // Columns met before "table" are read in a second pass, which finds every key again; long
    // keys (members that are no column among them) once made it write past the end of the
    // parser's string buffer.
    const QByteArray name(300, 'K');
    QByteArray json = R"({"x\u0041":[1,2],")" + name + R"(":["a","b"],)";
    // Twenty keys of over 300 characters that name no column.
    for (int i = 0; i < 20; ++i)
        json += '"' + name + QByteArray::number(i) + R"(":0,)";
    // The metadata comes last, so both columns are read only in the second pass.
    json += R"("table":[["xA",6],[")" + name + R"(",26]]})";
    const Table t = datasnap::decodeTable(json);
    QCOMPARE(t.columnCount(), 2);
    QCOMPARE(t.rowCount(), 2);
    QCOMPARE(t.value(1, 0), QVariant(2));
    QCOMPARE(t.value(1, 1), QVariant(u"b"_s));
}

// Each message is a fragment that must appear in the error text after its common prefix.
void TestDataSet::decodeErrors_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    const QByteArray intMeta = R"(["A",6])";
    QTest::newRow("malformed JSON") << QByteArray(R"({"table":[["A",6]],"A":[1,)") << u"bozuk JSON"_s;
    QTest::newRow("empty input") << QByteArray() << u"bozuk JSON"_s;
    // Anything after the top-level object, even a valid number, counts as malformed JSON.
    QTest::newRow("trailing data") << QByteArray(R"({"table":[],"x":1} 5)") << u"bozuk JSON"_s;
    QTest::newRow("not an object") << QByteArray("[1,2]") << u"nesnesi değil"_s;
    QTest::newRow("a scalar") << QByteArray("42") << u"nesnesi değil"_s;
    QTest::newRow("no table member") << QByteArray(R"({"A":[1]})") << u"\"table\" üyesi yok"_s;
    QTest::newRow("table not an array") << QByteArray(R"({"table":{}})") << u"bir dizi değil"_s;
    QTest::newRow("metadata row too short")
        << QByteArray(R"({"table":[["A"]],"A":[]})") << u"1. sütunun tanımı eksik"_s;
    QTest::newRow("metadata name not a string") << QByteArray(R"({"table":[[1,6]],"A":[]})") << u"geçersiz"_s;
    QTest::newRow("unknown type code") << oneColumn(R"(["A",23])", "[]") << u"tür kodu 23 bilinmiyor"_s;
    QTest::newRow("duplicate column") << QByteArray(R"({"table":[["A",6],["A",6]],"A":[1]})") << u"iki kez"_s;
    QTest::newRow("column missing") << QByteArray(R"({"table":[["A",6],["B",6]],"A":[1]})")
                                    << u"\"B\" sütununun değerleri yok"_s;
    QTest::newRow("column not an array") << oneColumn(intMeta, "5") << u"bir dizi değil"_s;
    QTest::newRow("columns of different length") << QByteArray(R"({"table":[["A",6],["B",6]],"A":[1,2],"B":[1]})")
                                                 << u"\"B\" sütununda 1 değer var, öteki sütunlarda 2"_s;
    // Rows are counted from 1 in the message, so the second cell is "2. satır".
    QTest::newRow("string in an integer column") << oneColumn(intMeta, R"([1,"2"])") << u"2. satırı"_s;
    QTest::newRow("fraction in an integer column") << oneColumn(intMeta, "[1.5]") << u"kesirli"_s;
    // 2147483648 is 2^31, one past the largest 32-bit integer.
    QTest::newRow("integer out of range") << oneColumn(intMeta, "[2147483648]") << u"sınırların dışında"_s;
    QTest::newRow("number in a text column") << oneColumn(R"(["A",26])", "[5]") << u"metin bekleniyordu"_s;
    QTest::newRow("text in a float column") << oneColumn(R"(["A",7])", R"(["1,5"])") << u"sayı bekleniyordu"_s;
    QTest::newRow("number in a boolean column") << oneColumn(R"(["A",4])", "[1]") << u"true ya da false"_s;
    QTest::newRow("bad date text") << oneColumn(R"(["A",11])", R"(["2024-02-30 10:00:00"])") << u"geçersiz tarih"_s;
    // 24:00:00 is refused even though it could be read as the end of the day.
    QTest::newRow("bad time text") << oneColumn(R"(["A",10])", R"(["24:00:00"])") << u"geçersiz tarih"_s;
    QTest::newRow("ms longer than 3 digits")
        << oneColumn(R"(["A",11])", R"(["2024-01-15 10:00:00.1234"])") << u"geçersiz tarih"_s;
    QTest::newRow("byte out of range") << oneColumn(R"(["A",3])", "[[256]]") << u"bayt"_s;
    QTest::newRow("broken string escape") << oneColumn(R"(["A",26])", R"(["\uZZZZ"])") << u"bozuk JSON"_s;
}

void TestDataSet::decodeErrors()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    // decodeTable must throw DataSnapError; returning normally fails here, and any other exception
    // escapes and fails the test.
    try {
        datasnap::decodeTable(json);
        QFAIL("no error");
    } catch (const datasnap::DataSnapError &e) {
        QVERIFY2(e.text().startsWith(u"Tablo okunamadı: "_s), qPrintable(e.text()));
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
}

// DisableControls nests. Changes made while disabled emit no valueChanged, and only the outermost
// EnableControls emits one contentReset, and only if something changed.
void TestDataSet::controlsDisabledGiveOneReset()
{
    ClientDataSet ds;
    QSignalSpy resets(&ds, &ClientDataSet::contentReset);
    QSignalSpy values(&ds, &ClientDataSet::valueChanged);

    ds.DisableControls();
    ds.DisableControls(); // nested, like a load inside a page's own freeze
    ds.LoadTable(datasnap::decodeTable(fixture));
    ds.Append();
    // Edits the appended row 3 while disabled, which the values spy must not see.
    ds.setValue(3, 1, 1);
    ds.setDisplayFormat(4, dataset::AmountFormat);
    ds.EnableControls();
    QCOMPARE(resets.size(), 0);
    ds.EnableControls();
    QCOMPARE(resets.size(), 1);
    QCOMPARE(values.size(), 0);

    ds.DisableControls();
    ds.EnableControls(); // nothing changed: no reset
    ds.EnableControls(); // unbalanced: harmless
    QCOMPARE(resets.size(), 1);
    // The extra EnableControls did not drive the nesting into a disabled state.
    QVERIFY(!ds.ControlsDisabled());
}

void TestDataSet::model()
{
    auto ds = std::make_unique<ClientDataSet>();
    dataset::DataSetModel model(ds.get());
    // The tester checks the model's consistency after every change and reports violations as test
    // failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);

    ds->DisableControls();
    ds->LoadTable(datasnap::decodeTable(fixture));
    ds->setDisplayFormat(4, dataset::AmountFormat);
    ds->EnableControls();
    // The whole disabled load, format change included, reaches the model as a single reset.
    QCOMPARE(resets.size(), 1);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 12);
    QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), u"FIYAT"_s);
    // columnOf, like FieldByName, ignores case.
    QCOMPARE(model.columnOf(u"fiyat"_s), 4);

    const QModelIndex price = model.index(1, 4);
    // Column 4 got AmountFormat above, so 12.5 shows "12,50", while the raw role gives the number
    // itself.
    QCOMPARE(price.data().toString(), u"12,50"_s);
    QCOMPARE(price.data(dataset::DataSetModel::RawValueRole), QVariant(12.5));
    // Numbers are right-aligned and text is left-aligned.
    QCOMPARE(price.data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(model.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignVCenter);
    // A null cell shows empty text, and its raw value is invalid.
    QCOMPARE(model.index(2, 4).data().toString(), QString());
    QVERIFY(!model.index(2, 4).data(dataset::DataSetModel::RawValueRole).isValid());

    // Read-only until asked otherwise.
    QVERIFY(!(model.flags(price) & Qt::ItemIsEditable));
    // A read-only model refuses setData and leaves the data set unchanged.
    QVERIFY(!model.setData(price, 99.0));
    QCOMPARE(ds->value(1, 4), QVariant(12.5));
    model.setEditable(true);
    QVERIFY(model.flags(price) & Qt::ItemIsEditable);
    QVERIFY(model.setData(price, 1234.5));
    QCOMPARE(price.data().toString(), u"1.234,50"_s);
    // A single dataChanged for exactly the edited index.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().at(0).value<QModelIndex>(), price);

    // A change in the data set from elsewhere reaches the views too.
    ds->setValue(0, 0, u"değişti"_s);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(model.index(0, 0).data().toString(), u"değişti"_s);

    // Emptying the data set resets the model to no rows; Append then shows up as one row.
    ds->EmptyDataSet();
    QCOMPARE(resets.size(), 2);
    QCOMPARE(model.rowCount(), 0);
    ds->Append();
    QCOMPARE(model.rowCount(), 1);
    // Once the data set is deleted, the model reports no rows and no columns.
    ds.reset();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
}

// No widgets are used, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
