/*
 * Tests xls::XlsWriter by saving workbooks to a temporary file and reading them back with an
 * external Python script built on xlrd. The script prints JSON describing the sheets, the cells,
 * the column widths and record statistics. initTestCase writes one fixture sheet covering many
 * kinds of cell, and each cells() data row checks one cell of it. The other tests build their own
 * writers for column widths, long shared strings, overflow onto a second sheet, empty workbooks,
 * sheet-name cleanup, save failures and the handling of file extensions in xlsFileName. A cell
 * comes back as an array of type, value, format, bold flag, indent and, for dates, a date tuple.
 */
#include "platform/xls/xlswriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// xlrd's cell types.
enum { Empty = 0, Text = 1, Number = 2, Date = 3 };

namespace {

// Mixes letters inside and outside Latin-1, including dotted and dotless i, so the text cannot be
// stored one byte per character.
const QString Turkish = u"ğüşıöçİĞÜŞÖÇ"_s;

// Writes the sheet and reads it back with xlrd. A record longer than the format allows gives an
// empty result, so the calling test fails.
QJsonObject readBack(const xls::XlsWriter &writer, const QString &fileName = u"kayit.xls"_s)
{
    // The directory and the written file are removed when this function returns, after the script
    // has already read the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QString error;
    if (!writer.save(path, &error)) {
        qWarning() << "save failed:" << error;
        return {};
    }
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {QStringLiteral(XLS_READER_SCRIPT), path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        qWarning().noquote() << python.readAllStandardError();
        return {};
    }
    // The script's stdout is parsed as one JSON object; output that does not parse gives an empty
    // object, and the caller's checks then fail.
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // xlrd's warnings are printed but do not stop the result; tests that care compare the log with
    // an empty string.
    if (!result.value(u"log").toString().isEmpty())
        qWarning().noquote() << "xlrd says:" << result.value(u"log").toString();
    const int longest = result.value(u"records").toObject().value(u"longest").toInt();
    if (longest > 8224) {
        qWarning() << "record of" << longest << "bytes";
        return {};
    }
    return result;
}

// An index past the last sheet yields an empty object, because QJsonArray::at returns an undefined
// value there.
QJsonObject sheet(const QJsonObject &book, int index)
{
    return book.value(u"sheets").toArray().at(index).toObject();
}

// Cells are keyed as "row,column", e.g. "2,5"; a cell that was never written gives an empty array,
// which is how empty cells are detected.
QJsonArray cell(const QJsonObject &sheet, int row, int column)
{
    return sheet.value(u"cells").toObject().value(u"%1,%2"_s.arg(row).arg(column)).toArray();
}

} // namespace

class TestXls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cells_data();
    void cells();
    void columnWidths();
    void longSharedStrings();
    void bigSheetContinuesOnMoreSheets();
    void emptySheet();
    void sheetNames_data();
    void sheetNames();
    void saveFailures();
    void fileName_data();
    void fileName();

private:
    // The fixture is read back once, in initTestCase, and shared by every cells() row.
    QJsonObject m_fixture;
};

void TestXls::initTestCase()
{
    // Makes Turkish the default locale for the whole run, so the writer's output is checked under
    // it.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    xls::XlsWriter w(u"Sipariş Listesi"_s);
    // Row 0 is marked bold; the "bold header" row checks this through column 1.
    w.setBold(0, true);
    w.setText(0, 0, u"Barkod"_s);
    w.setText(0, 1, u"Açıklama"_s);
    w.setText(0, 2, u"Tutar"_s);
    w.setText(1, 0, u"00123"_s);
    w.setText(1, 1, Turkish);
    w.setNumber(1, 2, 1234.56, u"#,##0.00"_s);
    // 0.1 + 0.2 is not exactly 0.3, so a bit-exact readback shows that no decimal rounding took
    // place.
    w.setNumber(1, 3, 0.1 + 0.2);
    w.setNumber(1, 4, -1e15, u"#,##0.00"_s);
    w.setDate(1, 5, QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    w.setDate(1, 6, QDateTime(QDate(2023, 12, 31), QTime(13, 45, 30)), u"dd.mm.yyyy hh:mm:ss"_s);
    w.setText(2, 0, u"önce metin"_s);
    w.setNumber(2, 0, 7); // the last value wins
    // NaN, an invalid date and a date before 1900 are edge cases: the first two leave no cell, and
    // the third is written as text.
    w.setNumber(2, 1, qQNaN());
    w.setNumber(2, 2, 42, u"0.000"_s);
    w.setDate(2, 3, QDateTime());
    w.setDate(2, 4, QDateTime(QDate(1899, 6, 1), QTime(0, 0)));
    w.setText(2, 5, QString());
    // A negative row is ignored; the empty log checked below shows it did not break the file.
    w.setText(-1, 0, u"yok sayılır"_s);
    m_fixture = readBack(w);
    QVERIFY(!m_fixture.isEmpty());
    QCOMPARE(m_fixture.value(u"log").toString(), QString());
    QCOMPARE(sheet(m_fixture, 0).value(u"name").toString(), u"Sipariş Listesi"_s);
}

// Each row names a fixture cell, its expected xlrd type, value, number format and bold flag. Dates
// are given as ISO text because they come back as a tuple, and an Empty type expects no cell at
// all.
void TestXls::cells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("bold");

    QTest::newRow("bold header") << 0 << 1 << int(Text) << QVariant(u"Açıklama"_s) << u"General"_s << true;
    QTest::newRow("numeric-looking text stays text")
        << 1 << 0 << int(Text) << QVariant(u"00123"_s) << u"General"_s << false;
    QTest::newRow("Turkish letters") << 1 << 1 << int(Text) << QVariant(Turkish) << u"General"_s << false;
    QTest::newRow("number with format") << 1 << 2 << int(Number) << QVariant(1234.56) << u"#,##0.00"_s << false;
    QTest::newRow("exact double") << 1 << 3 << int(Number) << QVariant(0.1 + 0.2) << u"General"_s << false;
    QTest::newRow("large negative") << 1 << 4 << int(Number) << QVariant(-1e15) << u"#,##0.00"_s << false;
    QTest::newRow("date") << 1 << 5 << int(Date) << QVariant(u"2024-02-29T00:00:00"_s) << u"dd.mm.yyyy"_s << false;
    QTest::newRow("date and time") << 1 << 6 << int(Date) << QVariant(u"2023-12-31T13:45:30"_s)
                                   << u"dd.mm.yyyy hh:mm:ss"_s << false;
    QTest::newRow("cell set twice") << 2 << 0 << int(Number) << QVariant(7.0) << u"General"_s << false;
    QTest::newRow("NaN leaves the cell empty") << 2 << 1 << int(Empty) << QVariant() << QString() << false;
    QTest::newRow("second custom format") << 2 << 2 << int(Number) << QVariant(42.0) << u"0.000"_s << false;
    QTest::newRow("invalid date leaves the cell empty") << 2 << 3 << int(Empty) << QVariant() << QString() << false;
    QTest::newRow("date before 1900 as text")
        << 2 << 4 << int(Text) << QVariant(u"1.06.1899"_s) << u"General"_s << false;
    QTest::newRow("empty text") << 2 << 5 << int(Text) << QVariant(QString()) << u"General"_s << false;
}

void TestXls::cells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(bool, bold);

    const QJsonArray c = cell(sheet(m_fixture, 0), row, column);
    if (type == Empty) {
        QVERIFY2(c.isEmpty(), QJsonDocument(c).toJson().constData());
        return;
    }
    QCOMPARE(c.at(0).toInt(), type);
    if (type == Text)
        QCOMPARE(c.at(1).toString(), value.toString());
    else if (type == Number)
        QCOMPARE(c.at(1).toDouble(), value.toDouble()); // bit-exact: no decimal detour
    else {
        // Rebuilds the date from xlrd's tuple (year, month, day, hour, minute, second) so it can
        // be compared as ISO text.
        const QJsonArray t = c.at(5).toArray();
        const QDateTime read(QDate(t[0].toInt(), t[1].toInt(), t[2].toInt()),
                             QTime(t[3].toInt(), t[4].toInt(), t[5].toInt()));
        QCOMPARE(read.toString(Qt::ISODate), value.toString());
    }
    QCOMPARE(c.at(2).toString(), format);
    QCOMPARE(c.at(3).toBool(), bold);
    QCOMPARE(c.at(4).toInt(), 0); // the attribute flags stay out of the indent
}

// Widths are stored in 1/256 of a character: 12 becomes 3072, and 400 is capped at 255, which
// becomes 65280.
void TestXls::columnWidths()
{
    xls::XlsWriter w;
    w.setText(0, 0, u"a"_s);
    w.setColumnWidth(0, 12);
    w.setColumnWidth(3, 400); // more than Excel allows
    const QJsonObject widths = sheet(readBack(w), 0).value(u"widths").toObject();
    QCOMPARE(widths.value(u"0").toInt(), 12 * 256);
    QCOMPARE(widths.value(u"3").toInt(), 255 * 256);
}

// Strings beyond one record's 8224 bytes continue in CONTINUE records, also in the middle of a
// string and with two-byte characters.
void TestXls::longSharedStrings()
{
    // 3000 short strings fill the shared string table, every third one with two-byte letters. The
    // last three are 20001 two-byte characters, 9000 one-byte characters followed by Turkish
    // letters so a record break falls near the switch, and 8300 one-byte characters, just over one
    // record.
    QStringList texts;
    for (int i = 0; i < 3000; ++i)
        texts << (i % 3 ? u"Parça %1"_s.arg(i) : Turkish + QString::number(i));
    texts << QString(20001, u'ş') << QString(9000, u'x') + Turkish << QString(8300, u'a');

    xls::XlsWriter w;
    for (int i = 0; i < texts.size(); ++i)
        w.setText(i, 0, texts[i]);
    const QJsonObject book = readBack(w);
    QCOMPARE(book.value(u"log").toString(), QString());
    // Requires at least 10 CONTINUE records, so splitting actually happened.
    QVERIFY(book.value(u"records").toObject().value(u"continue").toInt() >= 10);
    const QJsonObject s = sheet(book, 0);
    QCOMPARE(s.value(u"nrows").toInt(), texts.size());
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(cell(s, i, 0).at(1).toString(), texts[i]);
}

// 70,000 data rows do not fit one sheet (65,536 rows); the rest continues on a second sheet
// under a copy of the header. At 18 bytes a number the stream also needs DIFAT sectors.
void TestXls::bigSheetContinuesOnMoreSheets()
{
    // The first sheet holds the header and 65535 data rows (65536 in all). The second sheet holds
    // a copied header and 70000 − 65535 = 4465 data rows, so its row r is data row 65535 + r: row
    // 1 is 65536 and row 4465 is 70000.
    const int dataRows = 70000, columns = 10;
    xls::XlsWriter w(u"Stok"_s);
    w.setBold(0, true);
    for (int c = 0; c < columns; ++c)
        w.setText(0, c, u"Kolon %1"_s.arg(c));
    for (int r = 1; r <= dataRows; ++r)
        for (int c = 0; c < columns; ++c)
            w.setNumber(r, c, r + c / 100.0, u"#,##0.00"_s);
    // 109 × 128 × 512 = 7,143,424 bytes: the header lists 109 FAT sectors, and each 512-byte
    // sector indexes 128 sectors.
    QVERIFY(w.toBytes().size() > 109 * 128 * 512); // beyond what the header's FAT list covers

    const QJsonObject book = readBack(w);
    QCOMPARE(book.value(u"log").toString(), QString());
    const QJsonObject first = sheet(book, 0), second = sheet(book, 1);
    QCOMPARE(first.value(u"name").toString(), u"Stok"_s);
    QCOMPARE(first.value(u"nrows").toInt(), 65536);
    QCOMPARE(cell(first, 65535, 9).at(1).toDouble(), 65535.09);
    QCOMPARE(second.value(u"name").toString(), u"Stok (2)"_s);
    QCOMPARE(second.value(u"nrows").toInt(), 1 + dataRows + 1 - 65536);
    QCOMPARE(cell(second, 0, 3).at(1).toString(), u"Kolon 3"_s);
    QCOMPARE(cell(second, 0, 3).at(3).toBool(), true);
    QCOMPARE(cell(second, 1, 0).at(1).toDouble(), 65536.0);
    QCOMPARE(cell(second, 4465, 9).at(1).toDouble(), 70000.09);
    // Type "2" counts number cells only, so the text header cells are excluded: 65535 × 10 on the
    // first sheet and 4465 × 10 on the second.
    QCOMPARE(first.value(u"types").toObject().value(u"2").toInt(), 65535 * columns);
    QCOMPARE(second.value(u"types").toObject().value(u"2").toInt(), (dataRows - 65535) * columns);
}

// A writer with nothing set still saves one sheet, with the default name and no rows.
void TestXls::emptySheet()
{
    const QJsonObject book = readBack(xls::XlsWriter());
    QCOMPARE(book.value(u"log").toString(), QString());
    QCOMPARE(book.value(u"sheets").toArray().size(), 1);
    QCOMPARE(sheet(book, 0).value(u"name").toString(), u"Sayfa1"_s);
    QCOMPARE(sheet(book, 0).value(u"nrows").toInt(), 0);
}

void TestXls::sheetNames_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("characters Excel refuses") << u"Rapor: 1/2 [*?]\\"_s << u"Rapor_ 1_2 _____"_s;
    QTest::newRow("cut to 31 characters")
        << u"Çok uzun bir sayfa adı olur bu ad"_s << u"Çok uzun bir sayfa adı olur bu "_s;
    QTest::newRow("empty") << QString() << u"Sayfa1"_s;
    QTest::newRow("quotes at the ends") << u"'ad'"_s << u"_ad_"_s;
}

void TestXls::sheetNames()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    xls::XlsWriter w(given);
    w.setNumber(0, 0, 1);
    QCOMPARE(sheet(readBack(w), 0).value(u"name").toString(), expected);
}

// A missing folder fails with the path named in the error. A column index equal to MaxColumns is
// refused when saving, with an error about the column limit, and no file is left behind.
void TestXls::saveFailures()
{
    QTemporaryDir dir;
    QString error;
    xls::XlsWriter w;
    w.setNumber(0, 0, 1);
    const QString missing = dir.filePath(u"yok/rapor.xls"_s);
    QVERIFY(!w.save(missing, &error));
    QVERIFY2(error.contains(missing), qPrintable(error));

    xls::XlsWriter wide;
    wide.setNumber(0, xls::XlsWriter::MaxColumns, 1);
    const QString path = dir.filePath(u"genis.xls"_s);
    QVERIFY(!wide.save(path, &error));
    QVERIFY2(error.contains(u"256 sütun"_s), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

// The last extension of the file part is replaced by .xls, case-insensitively, or .xls is
// appended. Dots in folder names and a leading dot are kept, and an empty input stays empty.
void TestXls::fileName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("xlsx") << u"rapor.xlsx"_s << u"rapor.xls"_s;
    QTest::newRow("no extension") << u"rapor"_s << u"rapor.xls"_s;
    QTest::newRow("several dots") << u"a.b.txt"_s << u"a.b.xls"_s;
    QTest::newRow("already xls") << u"rapor.xls"_s << u"rapor.xls"_s;
    QTest::newRow("upper case") << u"RAPOR.XLS"_s << u"RAPOR.xls"_s;
    QTest::newRow("trailing dot") << u"rapor."_s << u"rapor.xls"_s;
    QTest::newRow("dot in a folder name") << u"/tmp/kayıt.d/rapor"_s << u"/tmp/kayıt.d/rapor.xls"_s;
    QTest::newRow("hidden file") << u"/tmp/.rapor"_s << u"/tmp/.rapor.xls"_s;
    QTest::newRow("cancelled") << QString() << QString();
}

void TestXls::fileName()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(xls::xlsFileName(typed), expected);
}

// Runs the slots without a GUI application; the .moc include is needed for the Q_OBJECT class
// declared in this file.
QTEST_GUILESS_MAIN(TestXls)
#include "tst_xls.moc"
