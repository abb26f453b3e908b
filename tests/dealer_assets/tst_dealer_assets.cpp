/*
 * Checks the dealer asset generators by reading their output back the way a consumer would.
 * Pictures go through QImageReader, with the format detected from the bytes. PDFs are written to a
 * temporary file and read with poppler's pdftotext and pdfinfo. Data-driven slots carry each
 * generator as a Maker closure, so one test body checks format, size, byte budget, repeatability
 * or thread independence for many assets. initTestCase runs first: it fixes the default locale to
 * Turkish and fails the run when the poppler tools are missing.
 */
#include "dealer/assets/advertisement.h"
#include "dealer/assets/banners.h"
#include "dealer/assets/hexpicturetext.h"
#include "dealer/assets/partshapes.h"
#include "dealer/assets/receiptpdf.h"
#include "dealer/assets/stockpicture.h"
#include "dealer/assets/tablepdf.h"

#include <QBuffer>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <future>
#include <limits>

using namespace Qt::StringLiterals;

using Maker = std::function<QByteArray()>;
// Registering the std::function type lets QTest data columns hold generator closures, so a row
// only builds its asset when the test body calls make().
Q_DECLARE_METATYPE(Maker)

namespace {

// Shared by both samples and the text checks, and full of Turkish capitals such as İ, Ş and Ö, so
// extraction must keep letters outside Latin-1.
const QString Customer = u"ÖZTÜRK OTOMOTİV LTD. ŞTİ."_s;

// The first cell of each row is a unique four-digit id, for example R0001 for row 1 and R0300 for
// row 300, which lets a row's presence be counted exactly in extracted text.
QByteArray sampleReport(int rowCount)
{
    QList<QStringList> rows;
    for (int i = 1; i <= rowCount; ++i)
        rows.append(
            {u"R%1"_s.arg(i, 4, 10, QLatin1Char('0')), u"12.03.2024"_s, u"ÖN DİSK BALATA TAKIMI"_s, u"1.234,56"_s});
    return assets::tablePdf(u"Cari Alış Satış Tablosu"_s,
                            {u"Müşteri: 120 - "_s + Customer, u"Tarih aralığı: 01.01.2024 - 31.03.2024"_s},
                            {u"Sıra"_s, u"Tarih"_s, u"Açıklama"_s, u"Tutar"_s}, rows, {3});
}

// The defaults give a card that is already masked, a fixed date and time so repeated calls can
// match byte for byte, and an amount that receiptText expects to see as 1.234,50 TL.
QByteArray sampleReceipt(const QString &card = u"454360******7890"_s, double amount = 1234.5)
{
    return assets::receiptPdf(Customer, u"5123"_s, QDateTime(QDate(2024, 3, 14), QTime(15, 42)), amount, card,
                              u"A1B2C3"_s);
}

// Runs a poppler tool with the bytes written to a file named by "{pdf}" in the arguments; its
// standard output as UTF-8.
QString runOnPdf(const QString &tool, const QByteArray &pdf, QStringList arguments)
{
    // The temporary directory and its file are deleted when this function returns, which is after
    // waitForFinished has let the tool read the file.
    QTemporaryDir dir;
    QFile file(dir.filePath(u"doc.pdf"_s));
    // A failed open or short write returns an empty string, which then fails the caller's contains
    // checks instead of aborting.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    // Every argument equal to "{pdf}" is replaced by the real path, so callers can put the file
    // anywhere in their list.
    arguments.replaceInStrings(u"{pdf}"_s, file.fileName());
    QProcess process;
    process.start(tool, arguments);
    // On a timeout or a tool that never started, whatever output was gathered, possibly none, is
    // returned and the caller's checks fail.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QByteArray &pdf, const QStringList &options = {})
{
    // Options go before the file name, and "-" makes pdftotext write to standard output; for
    // example {"-f","2","-l","2"} extracts only page 2.
    return runOnPdf(u"/usr/bin/pdftotext"_s, pdf, options + QStringList{u"{pdf}"_s, u"-"_s});
}

QString pdfInfo(const QByteArray &pdf, const QString &key)
{
    // MultilineOption lets ^ and $ match any line of the pdfinfo output, and the escaped key is
    // matched literally. For example "Pages:          3" yields "3", while an absent key yields an
    // empty string.
    const QRegularExpression line(u"^"_s + QRegularExpression::escape(key) + u":\\s*(.*)$"_s,
                                  QRegularExpression::MultilineOption);
    return line.match(runOnPdf(u"/usr/bin/pdfinfo"_s, pdf, {u"{pdf}"_s})).captured(1).trimmed();
}

} // namespace

class TestDealerAssets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void picturesDecode_data();
    void picturesDecode();
    void gifsAnimateAndLoop_data();
    void gifsAnimateAndLoop();
    void bottomBannerIs24BitBmp();
    void sameArgumentsSameBytes_data();
    void sameArgumentsSameBytes();
    void sameBytesFromWorkerThreads();
    void partKindFromDescription_data();
    void partKindFromDescription();

    void hexRoundTrip_data();
    void hexRoundTrip();
    void badHexGivesNothing_data();
    void badHexGivesNothing();

    void reportText();
    void longReportRepeatsHeaderAndKeepsEveryRow();
    void wideReportTurnsLandscape();
    void awkwardTablesStillMakeAPdf_data();
    void awkwardTablesStillMakeAPdf();
    void receiptText();
    void receiptMasksAFullCardNumber();
    void receiptRefusesAnAmountThatIsNotANumber();
};

void TestDealerAssets::initTestCase()
{
    // The expected strings use Turkish separators, such as 1.234,56 and 14.03.2024, so the default
    // locale is set before any asset is built.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // A failure here stops the whole run, because every PDF check depends on these two tools.
    QVERIFY2(QFile::exists(u"/usr/bin/pdftotext"_s) && QFile::exists(u"/usr/bin/pdfinfo"_s),
             "poppler-utils is needed to read the PDFs back");
}

// maxBytes of 0 means no limit, and only stock pictures are held to 60 KiB, which is 61440 bytes.
// Negative ids and empty texts must still decode at full size.
void TestDealerAssets::picturesDecode_data()
{
    QTest::addColumn<Maker>("make");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maxBytes");

    const QSize stock(480, 360);
    QTest::newRow("stock disc") << Maker([] { return assets::stockPictureJpeg(1001, u"FRENSA"_s, u"ÖN FREN DİSKİ"_s); })
                                << QByteArray("jpeg") << stock << 60 * 1024;
    QTest::newRow("stock without brand or description")
        << Maker([] { return assets::stockPictureJpeg(-7, {}, {}); }) << QByteArray("jpeg") << stock << 60 * 1024;
    QTest::newRow("stock with a very long description") << Maker([] {
        return assets::stockPictureJpeg(5, u"ÇOK UZUN BİR MARKA ADI OLAN ÜRETİCİ"_s, u"YAĞ FİLTRESİ "_s.repeated(40));
    }) << QByteArray("jpeg") << stock << 60 * 1024;
    QTest::newRow("advertisement") << Maker([] {
        return assets::advertisementJpeg(0, u"Fren balatalarında yaz kampanyası"_s);
    }) << QByteArray("jpeg") << QSize(640, 420)
                                   << 0;
    QTest::newRow("advertisement, negative index, empty title")
        << Maker([] { return assets::advertisementJpeg(-3, {}); }) << QByteArray("jpeg") << QSize(640, 420) << 0;
    QTest::newRow("header banner") << Maker(assets::headerBannerGif) << QByteArray("gif") << QSize(409, 100) << 0;
    // A lambda is needed here because a plain function pointer would not carry stripBannerGif's
    // default width.
    QTest::newRow("strip banner") << Maker([] { return assets::stripBannerGif(); }) << QByteArray("gif")
                                  << QSize(1200, 50) << 0;
    QTest::newRow("strip banner, narrow")
        << Maker([] { return assets::stripBannerGif(640); }) << QByteArray("gif") << QSize(640, 50) << 0;
    // The expected size shows that a width below the limit, here -5, comes out as 200 pixels wide.
    QTest::newRow("strip banner, width below the limit")
        << Maker([] { return assets::stripBannerGif(-5); }) << QByteArray("gif") << QSize(200, 50) << 0;
    QTest::newRow("bottom banner") << Maker(assets::bottomBannerBmp) << QByteArray("bmp") << QSize(1600, 40) << 0;
}

void TestDealerAssets::picturesDecode()
{
    QFETCH(Maker, make);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(int, maxBytes);

    QByteArray bytes = make();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer); // the format is recognised from the bytes, as the client does
    // format() and size() come from the header alone, so comparing the decoded image's size
    // afterwards catches a header that disagrees with the pixel data.
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), size);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    if (maxBytes > 0)
        QVERIFY2(bytes.size() <= maxBytes, qPrintable(QString::number(bytes.size())));
}

void TestDealerAssets::gifsAnimateAndLoop_data()
{
    QTest::addColumn<Maker>("make");
    QTest::newRow("header") << Maker(assets::headerBannerGif);
    QTest::newRow("strip") << Maker([] { return assets::stripBannerGif(); });
}

void TestDealerAssets::gifsAnimateAndLoop()
{
    QFETCH(Maker, make);
    QByteArray bytes = make();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // More than one frame means the GIF is animated, and a loop count of -1 is QImageReader's
    // value for endless looping.
    QVERIFY(reader.imageCount() > 1);
    QCOMPARE(reader.loopCount(), -1); // forever

    // Frames are stored as changed rectangles; the reader composes them into full pictures that
    // must really move.
    const int count = reader.imageCount();
    // Converting both images to RGB32 compares pixels rather than palette layouts, which may
    // differ between frames.
    const QImage first = reader.read().convertToFormat(QImage::Format_RGB32);
    QImage middle;
    // With 10 frames this reads frames 1 to 5 after frame 0, ending halfway through the animation.
    for (int i = 1; i <= count / 2; ++i)
        middle = reader.read();
    QCOMPARE(middle.size(), first.size());
    QVERIFY(middle.convertToFormat(QImage::Format_RGB32) != first);
    // After that read, nextImageDelay is the delay before the following frame; it must be positive
    // or the animation would not play at a visible speed.
    QVERIFY(reader.nextImageDelay() > 0);
}

void TestDealerAssets::bottomBannerIs24BitBmp()
{
    const QByteArray bmp = assets::bottomBannerBmp();
    QVERIFY(bmp.startsWith("BM"));
    // Bytes 28 and 29 form a little-endian 16-bit value, 14 bytes into the info header after the
    // 14-byte file header. Since << binds tighter than |, this computes low | (high << 8).
    QCOMPARE(quint8(bmp.at(28)) | quint8(bmp.at(29)) << 8, 24); // bits per pixel in the info header
    QVERIFY(bmp.size() > 10);                                   // the client shows nothing for 10 bytes or fewer
}

void TestDealerAssets::sameArgumentsSameBytes_data()
{
    QTest::addColumn<Maker>("make");
    QTest::newRow("stock") << Maker([] { return assets::stockPictureJpeg(42, u"ROTAKS"_s, u"ÖN TEKER RULMANI"_s); });
    QTest::newRow("advertisement") << Maker([] { return assets::advertisementJpeg(2, u"Yeni ürünler"_s); });
    QTest::newRow("header") << Maker(assets::headerBannerGif);
    QTest::newRow("strip") << Maker([] { return assets::stripBannerGif(900); });
    QTest::newRow("bottom") << Maker(assets::bottomBannerBmp);
    QTest::newRow("report") << Maker([] { return sampleReport(60); });
    QTest::newRow("receipt") << Maker([] { return sampleReceipt(); });
}

// Each Maker is called twice and both results must match byte for byte. The CreationDate check can
// only match PDFs, because images never contain that text.
void TestDealerAssets::sameArgumentsSameBytes()
{
    QFETCH(Maker, make);
    const QByteArray once = make();
    QVERIFY(!once.isEmpty());
    QCOMPARE(make(), once);
    QVERIFY(!once.contains("/CreationDate (D:")); // the time of writing would differ on every call
}

// The expected bytes come from the main thread before three concurrent runs start. Any shared
// mutable state in the generators would show up as differing bytes.
void TestDealerAssets::sameBytesFromWorkerThreads()
{
    const QList<Maker> makers = {
        [] { return assets::stockPictureJpeg(7, u"OTOFİL"_s, u"HAVA FİLTRESİ"_s); },
        [] { return assets::headerBannerGif(); },
        [] { return sampleReport(80); },
    };
    for (const Maker &make : makers) {
        const QByteArray expected = make();
        std::vector<std::future<QByteArray>> runs;
        for (int i = 0; i < 3; ++i)
            runs.push_back(std::async(std::launch::async, make));
        for (auto &run : runs)
            QCOMPARE(run.get(), expected);
    }
}

void TestDealerAssets::partKindFromDescription_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<assets::PartKind>("kind");
    // The description names both a disc and a pad, and it must classify as a pad.
    QTest::newRow("pad named with its disc") << u"ÖN DİSK BALATA TAKIMI"_s << assets::PartKind::BrakePad;
    QTest::newRow("disc in lower case Turkish") << u"arka fren diski"_s << assets::PartKind::BrakeDisc;
    QTest::newRow("disc without Turkish letters") << u"FREN DISKI"_s << assets::PartKind::BrakeDisc;
    QTest::newRow("filter") << u"Yağ Filtresi"_s << assets::PartKind::OilFilter;
    QTest::newRow("bulb") << u"H7 AMPUL 12V 55W"_s << assets::PartKind::Bulb;
    QTest::newRow("bearing") << u"ÖN TEKER RULMANI"_s << assets::PartKind::Bearing;
    QTest::newRow("spark plug") << u"buji iridyum"_s << assets::PartKind::SparkPlug;
    QTest::newRow("wiper") << u"SİLECEK SÜPÜRGESİ 600MM"_s << assets::PartKind::WiperBlade;
    QTest::newRow("belt") << u"V KAYIŞI 6PK1230"_s << assets::PartKind::RibbedBelt;
}

void TestDealerAssets::partKindFromDescription()
{
    QFETCH(QString, description);
    QFETCH(assets::PartKind, kind);
    QCOMPARE(assets::partKindFor(description, 0), kind);
    // The same text must classify the same way with stock numbers 0 and 5.
    QCOMPARE(assets::partKindFor(description, 5), kind); // the stock number only decides for unnamed parts
}

void TestDealerAssets::hexRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray every;
    // Covers every value from 0x00 to 0xFF, including the zero byte and high bytes that a signed
    // char would make negative.
    for (int i = 0; i < 256; ++i)
        every.append(char(i));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("every byte value") << every;
    QTest::newRow("a real picture") << assets::advertisementJpeg(1, u"Yeni sezon"_s);
}

void TestDealerAssets::hexRoundTrip()
{
    QFETCH(QByteArray, bytes);
    const QString text = assets::hexPictureText(bytes);
    // Each byte becomes two uppercase digits, so 0xD8 becomes "D8" and an empty array becomes an
    // empty string.
    QCOMPARE(text.size(), bytes.size() * 2);
    QVERIFY(QRegularExpression(u"^(?:[0-9A-F]{2})*$"_s).match(text).hasMatch());
    QCOMPARE(assets::fromHexPictureText(text), bytes);
    QCOMPARE(assets::fromHexPictureText(text.toLower()), bytes); // either case is read
}

void TestDealerAssets::badHexGivesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("odd length") << u"FFD8F"_s;
    QTest::newRow("not a digit") << u"FFG8"_s;
    QTest::newRow("blank between") << u"FF D8"_s;
    // This is a Unicode decimal digit outside 0-9, and it must be refused like any other non-hex
    // character.
    QTest::newRow("non-ASCII digit") << u"FF٣8"_s;
}

void TestDealerAssets::badHexGivesNothing()
{
    QFETCH(QString, text);
    // Bad text gives the same empty result as a valid empty string, so a caller cannot tell the
    // two apart.
    QVERIFY(assets::fromHexPictureText(text).isEmpty());
}

void TestDealerAssets::reportText()
{
    const QByteArray pdf = sampleReport(3);
    QVERIFY(pdf.startsWith("%PDF"));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(u"Cari Alış Satış Tablosu"_s), qPrintable(text));
    // This text is not among the arguments, so the table generator adds it on its own.
    QVERIFY(text.contains(u"TARVEL OTO"_s));
    QVERIFY(text.contains(u"Müşteri: 120 - "_s + Customer));
    QVERIFY(text.contains(u"Açıklama"_s));
    QVERIFY(text.contains(u"1.234,56"_s));
    // The footer counts pages, so three rows must fit on a single page.
    QVERIFY(text.contains(u"Sayfa 1 / 1"_s));
    QCOMPARE(pdfInfo(pdf, u"Pages"_s), u"1"_s);
    QCOMPARE(pdfInfo(pdf, u"Title"_s), u"Cari Alış Satış Tablosu"_s);
}

void TestDealerAssets::longReportRepeatsHeaderAndKeepsEveryRow()
{
    constexpr int rowCount = 300;
    const QByteArray pdf = sampleReport(rowCount);
    const int pages = pdfInfo(pdf, u"Pages"_s).toInt();
    // 300 rows must spread over at least three pages, or the page-break checks below would test
    // nothing.
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

    const QString text = pdfText(pdf);
    for (int i = 1; i <= rowCount; ++i) // a row lost or doubled at a page break shows here
        QCOMPARE(text.count(u"R%1"_s.arg(i, 4, 10, QLatin1Char('0'))), 1);
    for (int page = 1; page <= pages; ++page) {
        // Extracting each page on its own shows that the column header row and the footer appear
        // on every page, not just the first.
        const QString pageText = pdfText(pdf, {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page)});
        QVERIFY2(pageText.contains(u"Açıklama"_s), qPrintable(u"page %1"_s.arg(page)));
        QVERIFY(pageText.contains(u"Sayfa %1 / %2"_s.arg(page).arg(pages)));
    }
}

void TestDealerAssets::wideReportTurnsLandscape()
{
    QStringList headers;
    QStringList row;
    for (int c = 0; c < 10; ++c) {
        // Ten 26-character headers are far wider than a portrait page, so this table must turn
        // landscape.
        headers.append(u"STOKHAR_NETTLBIRIMFIYATI_%1"_s.arg(c));
        row.append(u"12.345.678,90"_s);
    }
    const QByteArray pdf = assets::tablePdf(u"Satılan Stoklar"_s, {}, headers, {row, row});
    const QRegularExpressionMatch size =
        QRegularExpression(u"([\\d.]+) x ([\\d.]+) pts"_s).match(pdfInfo(pdf, u"Page size"_s));
    QVERIFY(size.hasMatch());
    QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble());
    // The long headers give way; the amounts, which fit an equal share, stay whole.
    QVERIFY(pdfText(pdf).contains(u"12.345.678,90"_s));
}

void TestDealerAssets::awkwardTablesStillMakeAPdf_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("expected");

    // An empty table still produces a page that shows the no-records text instead of rows.
    QTest::newRow("no rows") << QStringList{u"Tarih"_s, u"Tutar"_s} << QList<QStringList>{} << u"Kayıt bulunamadı."_s;
    QTest::newRow("nothing at all") << QStringList{} << QList<QStringList>{} << u"Kayıt bulunamadı."_s;
    // Rows of different widths, with no headers at all, must still come through with every cell
    // readable.
    QTest::newRow("no headers") << QStringList{} << QList<QStringList>{{u"a"_s}, {u"b"_s, u"Şükrü"_s}} << u"Şükrü"_s;
    QTest::newRow("short and long rows") << QStringList{u"A"_s, u"B"_s}
                                         << QList<QStringList>{{u"yalnız"_s}, {u"x"_s, u"y"_s, u"fazla"_s}}
                                         << u"yalnız"_s;
    // One cell holds 44,000 characters, 4000 times 11, and the row after it must still appear.
    QTest::newRow("a cell longer than a page")
        << QStringList{u"Açıklama"_s} << QList<QStringList>{{u"uzun metin "_s.repeated(4000)}, {u"sonraki"_s}}
        << u"sonraki"_s;
}

void TestDealerAssets::awkwardTablesStillMakeAPdf()
{
    QFETCH(QStringList, headers);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, expected);
    const QByteArray pdf = assets::tablePdf(u"Rapor"_s, {}, headers, rows, {5, -1});
    QVERIFY(pdf.startsWith("%PDF"));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(expected), qPrintable(text.left(2000)));
    // Only the page number is checked, because the total varies between rows, such as for the very
    // long cell.
    QVERIFY(text.contains(u"Sayfa 1 / "_s));
}

void TestDealerAssets::receiptText()
{
    const QByteArray pdf = sampleReceipt();
    QVERIFY(pdf.startsWith("%PDF"));
    // A receipt must always fit on one page.
    QCOMPARE(pdfInfo(pdf, u"Pages"_s), u"1"_s);
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(u"Sanal POS Tahsilat Makbuzu"_s), qPrintable(text));
    QVERIFY(text.contains(Customer));
    QVERIFY(text.contains(u"1.234,50 TL"_s));
    QVERIFY(text.contains(u"14.03.2024 15:42"_s));
    QVERIFY(text.contains(u"454360******7890"_s));
    QVERIFY(text.contains(u"A1B2C3"_s));
    QVERIFY(text.contains(u"Müşteri"_s));
}

void TestDealerAssets::receiptMasksAFullCardNumber()
{
    // An unmasked number keeps its first six and last four digits and its spaces, and the middle
    // digits become stars.
    const QString text = pdfText(sampleReceipt(u"4543 6012 3456 7890"_s));
    QVERIFY(!text.contains(u"6012 3456"_s));
    QVERIFY2(text.contains(u"4543 60** **** 7890"_s), qPrintable(text));
}

void TestDealerAssets::receiptRefusesAnAmountThatIsNotANumber()
{
    // Both NaN and infinity make the generator return an empty array instead of a PDF.
    QVERIFY(sampleReceipt(u"454360******7890"_s, std::numeric_limits<double>::quiet_NaN()).isEmpty());
    QVERIFY(sampleReceipt(u"454360******7890"_s, std::numeric_limits<double>::infinity()).isEmpty());
}

// QTEST_MAIN builds the application and runs every private slot in order. Including the moc file
// is required because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestDealerAssets)
#include "tst_dealer_assets.moc"
