// What the main window does right after login: the scrolling text, the banners, the notice
// counts, the opening advertisements and their window. Against the dealer server on 127.0.0.1,
// or a scripted server for answers the dealer never gives (cut streams, errors).

#include "app/Unit1.h"
#include "catalogue/acilisreklamu.h"
#include "catalogue/stoklistesi.h"
#include "dealer/assets/banners.h"
#include "platform/config/appconfig.h"
#include "platform/dataset/table.h"
#include "platform/datasnap/tablecodec.h"
#include "platform/ui/uihooks.h"
#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/htmlmarquee.h"
#include "platform/widgets/picturemarquee.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "shared/servercalls.h"
#include "shared/utils.h"
#include "support/fakeserver.h"
#include "support/loopbackdealer.h"
#include "support/modal.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A stream result as the server sends it: the announced size, then the bytes.
std::string streamAnswer(qint64 size, const QByteArray &bytes)
{
    // The announced size is written separately from the bytes, so a test can announce more or
    // fewer bytes than it sends. For example, size 2 with the bytes 1 and 255 gives
    // {"result":[2,[1,255]]}.
    std::string answer = R"({"result":[)" + std::to_string(size) + ",[";
    for (qsizetype i = 0; i < bytes.size(); ++i)
        answer += (i ? "," : "") + std::to_string(static_cast<unsigned char>(bytes[i]));
    return answer + "]]}";
}

// Encodes a solid image of the given size in memory. The tests use it for banner data, for the
// strip's earlier picture and, as hex, for advertisement pictures.
QByteArray picture(const char *format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format string picks the writer; this file passes "BMP", "PNG" and "JPEG".
    image.save(&buffer, format);
    return bytes;
}

// The notice rows of BalonGetir: four counts and the balance.
std::string noticesAnswer(const QList<QVariantList> &rows)
{
    using dataset::FieldType;
    // Values are set by column index, so each row must give its values in this order: SEPET, YENI,
    // KAMPANYA, DUYURU, BAKIYE.
    dataset::Table table({{u"SEPET"_s, FieldType::Integer},
                          {u"YENI"_s, FieldType::Integer},
                          {u"KAMPANYA"_s, FieldType::Integer},
                          {u"DUYURU"_s, FieldType::Integer},
                          {u"BAKIYE"_s, FieldType::Float}});
    // With no rows, the encoded table has columns but no rows; this is the "no row" case of
    // notices().
    for (const QVariantList &row : rows) {
        table.appendRow();
        for (int c = 0; c < row.size(); ++c)
            table.setValue(table.rowCount() - 1, c, row[c]);
    }
    // The encoded table is the single element of "result".
    return R"({"result":[)" + datasnap::encodeTable(table).toStdString() + "]}";
}

// Builds an advertisement record and wraps its JSON as the single result. batchErrors passes an
// empty picture and link.
std::string advertisementAnswer(const QString &hexPicture, const QString &title, const QString &link)
{
    TAcilisEkran e;
    e.SetResim(hexPicture);
    e.SetBaslik(title);
    e.SetArama(link);
    return R"({"result":[)" + e.toJson().toStdString() + "]}";
}

// The order follows the notice columns, so captions() returns the cart, new items, campaign,
// announcements and balances tabs in the same order as the expected lists.
const QStringList PageNames{u"ssepet"_s, u"syeniler"_s, u"skampanyali"_s, u"sTabSheetduyuru"_s, u"sTabbakiyeler"_s};

// The seeded advertisements: titles and links in their order.
const QStringList AdTitles{u"Fren grubunda kampanya"_s, u"Yeni filtre serisi stoklarımızda"_s,
                           u"Amortisörlerde bahar fırsatı"_s, u"Aydınlatmada net %15 indirim"_s};
// The fourth advertisement has no link. advertisementKeys indexes this list and AdTitles with
// shown - 1.
const QStringList AdLinks{u"#KAMPANYA#"_s, u"#YENİ#"_s, u"AMORTİSÖR"_s, QString()};

} // namespace

// Each test builds its own main window. Tests that need real answers point it at the shared dealer
// server; tests that need cut streams or errors point it at a FakeServer whose answers are queued
// in the order of the calls.
class TestStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Started once in initTestCase and stopped in cleanupTestCase; every test that uses it shares
    // its seeded data.
    testsupport::LoopbackDealer server;
    TSonucBilgisi customer; // DEMO-MUSTERI, customer 1
    // Every box, plain message and error report the code shows is collected here by the handlers
    // set in init(), so a test can check that none appeared.
    QList<uihooks::Message> boxes;
    QStringList plain;
    QStringList reports;

    // Reads each tab's caption through the page widget, not a fixed index, so the result does not
    // depend on the order or visibility of the tabs.
    QStringList captions(TForm1 &w)
    {
        auto *pages = w.findChild<QTabWidget *>(u"sPageControl1"_s);
        QStringList texts;
        for (const QString &name : PageNames)
            texts << pages->tabText(pages->indexOf(w.page(name)));
        return texts;
    }

    // Runs the start-up batch and waits for its completion (the advertisements window included).
    bool runBatch(TForm1 &w)
    {
        // The flag lives on this stack frame; the wrapped callback runs the window's own
        // completion first, so the advertisements window (if any) has already run when the flag is
        // set.
        bool finished = false;
        const auto completion = w.startupFinished;
        w.startupFinished = [&] {
            completion();
            finished = true;
        };
        w.startStartupBatch();
        // Gives up after 20 seconds and returns false if the completion never arrives.
        return QTest::qWaitFor([&] { return finished; }, 20000);
    }

    // The position label reads like "1 / 4": the current advertisement over the count.
    static QString position(Tacilisreklam &ad) { return ad.findChild<QLabel *>(u"Label2"_s)->text(); }

private slots:
    void initTestCase()
    {
        // The Turkish locale makes balances show with a decimal comma, e.g. 18.5 becomes "18,5".
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(server.start({200, 3}));
        // Fetched once and reused by every test that needs a logged-in customer.
        customer = *server.call([](TServerMethods1Client &p) { return p.BuyukGetir(u"DEMO-MUSTERI"_s); });
        QFile ini(dir.filePath(u"tarvel.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(u"[ayarlar]\nSunucuAdresi=127.0.0.1\nVeriKlasoru=%1\nBelgelerKlasoru=%2\n"_s
                      .arg(dir.filePath(u"data"_s), dir.filePath(u"docs"_s))
                      .toUtf8());
        ini.close();
        // The variable must be set before reload(), or the configuration would still read the
        // earlier file.
        qputenv("TARVEL_CONFIG", dir.filePath(u"tarvel.ini"_s).toUtf8());
        appconfig::reload();
    }
    void init()
    {
        boxes.clear();
        plain.clear();
        reports.clear();
        // Every box is answered with mrTamam, whatever its buttons.
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            boxes << m;
            return mrTamam;
        });
        uihooks::setPlainMessageHandler([this](const QString &t) { plain << t; });
        uihooks::setErrorReportHandler([this](const QString &t) { reports << t; });
        // Makes the waits inside the code under test return at once.
        uihooks::setSleepHandler([](int) {});
        uihooks::setShellOpenHandler([](const QString &, const QString &) { return true; });
    }
    void cleanupTestCase() { server.stop(); }

    void startUpWithTheDealer();
    void serverDown();
    void banners_data();
    void banners();
    void scrollingText_data();
    void scrollingText();
    void notices_data();
    void notices();
    void batchErrors_data();
    void batchErrors();
    void advertisementKeys_data();
    void advertisementKeys();
    void advertisementClick_data();
    void advertisementClick();
    void undecodablePicture();
};

// The whole start-up against the seeded dealer: animated banners, the lower banner scrolling
// above the text line, the customer's notices in the captions, then the advertisements window.
void TestStartup::startUpWithTheDealer()
{
    TForm1 w;
    server.pointAt(w.session().bagc);
    w.session().sbilgi = customer;
    w.resize(1200, 700);
    w.show();
    QStringList seen;
    testsupport::onModal<Tacilisreklam>(&w, [&](Tacilisreklam &ad) {
        QTRY_VERIFY(!ad.isLoading());
        seen << ad.findChild<QLabel *>(u"Label1"_s)->text() << position(ad);
        // The handler runs once per showing, so a single title and position in seen means the
        // window showed only once, on the first advertisement.
        ad.findChild<QPushButton *>(u"Button1xxx"_s)->click();
    });
    QVERIFY(runBatch(w));
    QCOMPARE(seen, (QStringList{AdTitles[0], u"1 / 4"_s}));
    // All four seeded advertisements are counted.
    QCOMPARE(w._acilisadet, 4);

    auto *header = w.findChild<widgets::AnimatedPicture *>(u"RxGIFAnimator1"_s);
    QVERIFY(header->hasPicture() && header->isAnimated());
    auto *strip = w.findChild<widgets::AnimatedPicture *>(u"RxGIFAnimator2"_s);
    QVERIFY(strip->isAnimated());
    QCOMPARE(strip->height(), 50);
    // The strip stands between the search bar and the tabs.
    const auto top = [&](const char *name) { return w.findChild<QWidget *>(QString::fromLatin1(name))->y(); };
    // Retried because the layout can settle only after later events; the strip sits 35 px below
    // the top of Panel2.
    QTRY_COMPARE(strip->y(), top("Panel2") + 35);
    QCOMPARE(top("sPageControl1"), strip->y() + 50);
    auto *lower = w.findChild<widgets::PictureMarquee *>(u"RealTimeMarquee1"_s);
    QVERIFY(lower->isVisible() && lower->isScrolling());
    QCOMPARE(lower->height(), 40);
    // Panel5 is 40 px taller than the lower banner, so a 40 px banner gives 80.
    QCOMPARE(w.findChild<QWidget *>(u"Panel5"_s)->height(), 80);
    auto *text = w.findChild<widgets::HtmlMarquee *>(u"kayanyazi"_s);
    QCOMPARE(text->itemCount(), 1);
    QVERIFY(text->isScrolling());
    // Customer 1's notices in the seed; the tabs' own totals differ.
    QCOMPARE(captions(w), (QStringList{u"2=Sepet"_s, u"13=Yeni Stoklar"_s, u"5=Kampanyalı"_s, u"2=Duyurular"_s,
                                       u"18,5=Bakiyeler"_s}));
    // A clean start-up raises no box, plain message or error report.
    QVERIFY(boxes.isEmpty() && plain.isEmpty() && reports.isEmpty());
}

// Every step opens its own connection with the reconnect routine's final box, and the batch
// goes on to the next step.
void TestStartup::serverDown()
{
    TForm1 w;
    // Connections to port 1 fail, so every step of the batch fails.
    testsupport::pointAt(w.session().bagc, 1); // nothing listens there
    QVERIFY(runBatch(w));
    // Six steps, one box each: the scrolling text, the three banners, the advertisement count and
    // the notices.
    QCOMPARE(boxes.size(), 6);
    for (const uihooks::Message &m : std::as_const(boxes))
        QCOMPARE(m.text, BaglantiKurulamiyor);
    // Each failed step also produces eleven plain messages.
    QCOMPARE(plain.size(), 6 * 11);
    // The count never arrived, so no advertisements window opens.
    QCOMPARE(w._acilisadet, 0);
    QVERIFY(reports.isEmpty());
}

void TestStartup::banners_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shown");
    // Unused (0) for the header rows.
    QTest::addColumn<int>("height"); // the strip's height, or the bottom bar's

    const QByteArray header = assets::headerBannerGif();
    const QByteArray strip = assets::stripBannerGif(300); // 300 × 50
    const QByteArray bmp = picture("BMP", QSize(600, 120));
    QTest::newRow("header") << u"header"_s << qint64(header.size()) << header << true << 0;
    // An announced size either one above or one below the bytes sent is rejected, so the header
    // shows no picture.
    QTest::newRow("header cut short") << u"header"_s << qint64(header.size() + 1) << header << false << 0;
    QTest::newRow("header longer than announced") << u"header"_s << qint64(header.size() - 1) << header << false << 0;
    // The strip holds a 30 px picture beforehand.
    QTest::newRow("strip") << u"strip"_s << qint64(strip.size()) << strip << true << 50;
    // Announcing 0 bytes removes the picture and collapses the strip to 0.
    QTest::newRow("strip, size 0") << u"strip"_s << qint64(0) << QByteArray() << false << 0;
    // A stream cut short leaves the earlier picture in place, so its 30 px height stays.
    QTest::newRow("strip cut short keeps the old one")
        << u"strip"_s << qint64(strip.size() + 10) << strip << true << 30;
    // A 120 px picture makes the marquee 120 and Panel5 160, i.e. 120 + 40.
    QTest::newRow("lower, 120 px bitmap") << u"lower"_s << qint64(bmp.size()) << bmp << true << 160;
    // Every failed lower row hides the marquee at height 0 and leaves Panel5 at its 40 px.
    QTest::newRow("lower, 10 bytes") << u"lower"_s << qint64(10) << bmp.left(10) << false << 40;
    QTest::newRow("lower, 11 bytes not a bitmap") << u"lower"_s << qint64(11) << bmp.left(11) << false << 40;
    QTest::newRow("lower cut short") << u"lower"_s << qint64(bmp.size()) << bmp.left(bmp.size() - 1) << false << 40;
    QTest::newRow("lower, size 0") << u"lower"_s << qint64(0) << QByteArray() << false << 40;
}

void TestStartup::banners()
{
    QFETCH(QString, step);
    QFETCH(qint64, size);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shown);
    QFETCH(int, height);
    FakeServer fake;
    // One queued answer; the request count checked at the end shows that each banner step makes
    // exactly one call.
    fake.answer(streamAnswer(size, bytes));
    TForm1 w;
    testsupport::pointAt(w.session().bagc, fake.port());
    auto *strip = w.findChild<widgets::AnimatedPicture *>(u"RxGIFAnimator2"_s);
    // A 30 px PNG put in beforehand lets the rows tell a kept picture (30) from a new one (50) or
    // none (0).
    QVERIFY(strip->setData(picture("PNG", QSize(200, 30))));
    QCOMPARE(strip->height(), 30);
    if (step == u"header") {
        w.BannerREsimAl();
        QCOMPARE(w.findChild<widgets::AnimatedPicture *>(u"RxGIFAnimator1"_s)->hasPicture(), shown);
    } else if (step == u"strip") {
        w.BannerREsimAlUst();
        QCOMPARE(strip->hasPicture(), shown);
        QCOMPARE(strip->height(), height);
    } else {
        w.BannerREsimAlAlt();
        auto *lower = w.findChild<widgets::PictureMarquee *>(u"RealTimeMarquee1"_s);
        QCOMPARE(lower->isVisibleTo(&w), shown);
        // Worked through for the bitmap row: Panel5 160, so the marquee is 160 − 40 = 120.
        QCOMPARE(lower->height(), shown ? height - 40 : 0);
        QCOMPARE(w.findChild<QWidget *>(u"Panel5"_s)->height(), height);
    }
    QCOMPARE(fake.requests().size(), 1);
    QVERIFY(boxes.isEmpty() && reports.isEmpty());
}

void TestStartup::scrollingText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("items");
    // Markup counts as text: one item. A string of blanks and an empty string both give none.
    QTest::newRow("html") << u" <b>Fren</b> grubunda indirim"_s << 1;
    QTest::newRow("blanks") << u"   "_s << 0;
    QTest::newRow("empty") << QString() << 0;
}

void TestStartup::scrollingText()
{
    QFETCH(QString, text);
    QFETCH(int, items);
    FakeServer fake;
    // The text goes into the JSON unescaped, so it must hold no quote or backslash.
    fake.answer(R"({"result":[")" + text.toStdString() + R"("]})");
    TForm1 w;
    testsupport::pointAt(w.session().bagc, fake.port());
    w.show();
    auto *line = w.findChild<widgets::HtmlMarquee *>(u"kayanyazi"_s);
    // A previous item is put in first, so a result of 0 items proves the old line is cleared.
    line->addItem(u"önceki"_s);
    w.KayanYaziAl();
    QCOMPARE(line->itemCount(), items);
    // The marquee runs again even when it holds nothing; only isScrolling depends on having an
    // item.
    QVERIFY(line->isActive()); // started again, also without an item
    QCOMPARE(line->isScrolling(), items > 0);
}

void TestStartup::notices_data()
{
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<QStringList>("expected");
    // Once counts arrive, the campaign tab's caption changes from "Kampanyalı Stoklar" to
    // "Kampanyalı".
    const QStringList unchanged{u"Sepet"_s, u"Yeni Stoklar"_s, u"Kampanyalı Stoklar"_s, u"Duyurular"_s, u"Bakiyeler"_s};
    QTest::newRow("no row") << QList<QVariantList>{} << unchanged;
    // 12.5 shows as "12,5" under the Turkish locale set in initTestCase.
    QTest::newRow("one row") << QList<QVariantList>{{3, 7, 2, 5, 12.5}}
                             << QStringList{u"3=Sepet"_s, u"7=Yeni Stoklar"_s, u"2=Kampanyalı"_s, u"5=Duyurular"_s,
                                            u"12,5=Bakiyeler"_s};
    QTest::newRow("whole balance") << QList<QVariantList>{{0, 0, 0, 0, 40.0}}
                                   << QStringList{u"0=Sepet"_s, u"0=Yeni Stoklar"_s, u"0=Kampanyalı"_s,
                                                  u"0=Duyurular"_s, u"40=Bakiyeler"_s};
    QTest::newRow("large balance, no thousands separator")
        << QList<QVariantList>{{1, 1, 1, 1, 1234567.25}}
        << QStringList{u"1=Sepet"_s, u"1=Yeni Stoklar"_s, u"1=Kampanyalı"_s, u"1=Duyurular"_s,
                       u"1234567,25=Bakiyeler"_s};
    QTest::newRow("a million, not in exponent form")
        << QList<QVariantList>{{1, 1, 1, 1, 1e6}}
        << QStringList{u"1=Sepet"_s, u"1=Yeni Stoklar"_s, u"1=Kampanyalı"_s, u"1=Duyurular"_s, u"1000000=Bakiyeler"_s};
    QTest::newRow("fraction") << QList<QVariantList>{{1, 1, 1, 1, 0.1}}
                              << QStringList{u"1=Sepet"_s, u"1=Yeni Stoklar"_s, u"1=Kampanyalı"_s, u"1=Duyurular"_s,
                                             u"0,1=Bakiyeler"_s};
    // Each row overwrites the captions, so only the second row's values remain.
    QTest::newRow("two rows, the last one stays")
        << QList<QVariantList>{{1, 2, 3, 4, 5.5}, {9, 8, 7, 6, 0.25}}
        << QStringList{u"9=Sepet"_s, u"8=Yeni Stoklar"_s, u"7=Kampanyalı"_s, u"6=Duyurular"_s, u"0,25=Bakiyeler"_s};
}

void TestStartup::notices()
{
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QStringList, expected);
    FakeServer fake;
    fake.answer(noticesAnswer(rows));
    TForm1 w;
    testsupport::pointAt(w.session().bagc, fake.port());
    // The customer record is needed here; its FCARINO of 1 is checked in the request body below.
    w.session().sbilgi = customer;
    w.BalonYaz();
    QCOMPARE(captions(w), expected);
    // The session record travels as the call's argument.
    QVERIFY(fake.lastRequest().body.find("\"FCARINO\":1") != std::string::npos);
}

// Errors on the way: the count and banner steps keep theirs; an error of the scrolling text or
// the notices ends the batch and is reported after the completion, which still opens the
// advertisements window with the count fetched so far.
void TestStartup::batchErrors_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("window");
    QTest::addColumn<QString>("announcements"); // the tab's caption afterwards
    QTest::addColumn<QStringList>("reported");

    // The batch calls the server in this order: scrolling text, header, strip, lower banner,
    // advertisement count, notices.
    const QString text = uR"({"result":["Hoş geldiniz"]})"_s;
    const QString noPicture = uR"({"result":[0,null]})"_s;
    // With no notice row, the announcements caption shows the advertisement count: 0 gives
    // "0=Duyurular", 2 gives "2=Duyurular", and a failed count leaves "Duyurular".
    const QString noNotice = QString::fromStdString(noticesAnswer({}));
    // A count of 0 opens no window.
    QTest::newRow("no advertisements") << QStringList{text,    noPicture, noPicture, noPicture, uR"({"result":[0]})"_s,
                                                      noNotice}
                                       << 6 << false << u"0=Duyurular"_s << QStringList{};
    // A failed count is not reported, and all six calls are still made.
    QTest::newRow("count fails")
        << QStringList{text, noPicture, noPicture, noPicture, uR"({"error":"Reklam tablosu yok"})"_s, noNotice} << 6
        << false << u"Duyurular"_s << QStringList{};
    QTest::newRow("banners fail") << QStringList{text,
                                                 uR"({"error":"x"})"_s,
                                                 uR"({"error":"y"})"_s,
                                                 uR"({"error":"z"})"_s,
                                                 uR"({"result":[0]})"_s,
                                                 noNotice}
                                  << 6 << false << u"0=Duyurular"_s << QStringList{};
    // The batch stops after its first call, and no count was fetched, so no window opens; the
    // error is reported.
    QTest::newRow("scrolling text fails") << QStringList{uR"({"error":"Kayan yazı okunamadı"})"_s} << 1 << false
                                          << u"Duyurular"_s << QStringList{u"Kayan yazı okunamadı"_s};
    // The count of 2 arrived before the failure, so the window opens first and the notices error
    // is reported after it.
    QTest::newRow("notices fail") << QStringList{text,
                                                 noPicture,
                                                 noPicture,
                                                 noPicture,
                                                 uR"({"result":[2]})"_s,
                                                 uR"({"error":"Bildirimler okunamadı"})"_s}
                                  << 6 << true << u"2=Duyurular"_s << QStringList{u"Bildirimler okunamadı"_s};
}

void TestStartup::batchErrors()
{
    QFETCH(QStringList, answers);
    QFETCH(int, requests);
    QFETCH(bool, window);
    QFETCH(QString, announcements);
    QFETCH(QStringList, reported);
    FakeServer fake;
    for (const QString &a : answers)
        fake.answer(a.toStdString());
    // The advertisements window's first load.
    fake.answer(R"({"result":[2]})");
    fake.answer(advertisementAnswer(QString(), u"Reklam"_s, QString()));
    TForm1 w;
    testsupport::pointAt(w.session().bagc, fake.port());
    QStringList events;
    // Reports go into the same list as the window mark, so their order can be checked.
    uihooks::setErrorReportHandler([&](const QString &t) { events << t; });
    testsupport::onModal<Tacilisreklam>(&w, [&](Tacilisreklam &ad) {
        QTRY_VERIFY(!ad.isLoading());
        events << u"window"_s;
        // Rejecting closes the window so the batch's completion can go on.
        ad.reject();
    });
    QVERIFY(runBatch(w));
    // Retried because a report can come after the batch's completion.
    QTRY_COMPARE(events.size(), reported.size() + (window ? 1 : 0));
    QCOMPARE(events, (window ? QStringList{u"window"_s} : QStringList{}) + reported);
    QCOMPARE(int(fake.requests().size()), requests + (window ? 2 : 0));
    QCOMPARE(w.findChild<QTabWidget *>(u"sPageControl1"_s)
                 ->tabText(w.findChild<QTabWidget *>(u"sPageControl1"_s)->indexOf(w.page(u"sTabSheetduyuru"))),
             announcements);
    QVERIFY(boxes.isEmpty());
}

// Keys in the advertisements window, one character each: L and R the arrows, A a letter, and
// "." waits for the load to end. An arrow pressed during a load acts when it has ended; of
// several, the last one.
void TestStartup::advertisementKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("shown"); // the advertisement on the window afterwards; 0: closed
    // Left on the first advertisement stays on 1; five rights past the last stay on 4.
    QTest::newRow("left on the first") << u".L."_s << 1;
    QTest::newRow("right past the last") << u".R.R.R.R.R."_s << 4;
    QTest::newRow("right and back") << u".R.R.L."_s << 2;
    // All four arrows fall in the first load; only the last one, R, acts after it, giving 2.
    QTest::newRow("arrows during the first load") << u"LRLR."_s << 2;
    // After the first load, R starts loading 2; L, R, L fall in that load, and the last L brings
    // the window back to 1.
    QTest::newRow("arrows during a load, last one left") << u".RLRL."_s << 1;
    QTest::newRow("a letter closes") << u".A"_s << 0;
    QTest::newRow("a letter during a load closes") << u"A"_s << 0;
}

void TestStartup::advertisementKeys()
{
    QFETCH(QString, keys);
    QFETCH(int, shown);
    Tacilisreklam ad;
    ad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ad));
    datasnap::DataSnapConnection connection;
    server.pointAt(connection);
    ad.Ac(customer, connection);
    auto *next = ad.findChild<QPushButton *>(u"Button2"_s);
    // The next button stays disabled while a load runs.
    QVERIFY(!next->isEnabled() && ad.isLoading()); // the first load runs
    for (const QChar key : keys) {
        if (key == u'.')
            QTRY_VERIFY(!ad.isLoading());
        else
            QTest::keyClick(ad.findChild<QWidget *>(u"cxImage1"_s),
                            key == u'L' ? Qt::Key_Left : (key == u'R' ? Qt::Key_Right : Qt::Key_A));
    }
    if (shown == 0) {
        QVERIFY(!ad.isVisible());
        // A letter closes the window as rejected, even during a load.
        QCOMPARE(ad.result(), int(QDialog::Rejected));
        return;
    }
    QVERIFY(ad.isVisible());
    // sirasi counts from 1, like the position label.
    QCOMPARE(ad.sirasi, shown);
    QCOMPARE(position(ad), u"%1 / 4"_s.arg(shown));
    QCOMPARE(ad.findChild<QLabel *>(u"Label1"_s)->text(), AdTitles[shown - 1]);
    QCOMPARE(ad.arama, AdLinks[shown - 1]);
    // After a load the next button is enabled again and gifstokara is hidden.
    QVERIFY(next->isEnabled() && !ad.findChild<QWidget *>(u"gifstokara"_s)->isVisible());
    QVERIFY(plain.isEmpty() && boxes.isEmpty());
}

// A click on the picture after the start-up: with a link the window closes with OK and the
// link is followed; without one it closes with Cancel and nothing happens.
void TestStartup::advertisementClick_data()
{
    QTest::addColumn<int>("advertisement");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("page"); // current afterwards
    QTest::addColumn<QString>("search");
    // "#KAMPANYA#" opens the campaign tab, "#YENİ#" the new items tab, and any other link searches
    // the stock list for its text.
    QTest::newRow("campaign") << 1 << true << u"skampanyali"_s << QString();
    QTest::newRow("new items") << 2 << true << u"syeniler"_s << QString();
    QTest::newRow("stock search") << 3 << true << u"sstoklistesi"_s << u"AMORTİSÖR"_s;
    // Without a link the current page stays the statement tab set before the window opens.
    QTest::newRow("no link") << 4 << false << u"sccariekstre"_s << QString();
}

void TestStartup::advertisementClick()
{
    QFETCH(int, advertisement);
    QFETCH(bool, accepted);
    QFETCH(QString, page);
    QFETCH(QString, search);
    TForm1 w;
    server.pointAt(w.session().bagc);
    w.session().sbilgi = customer;
    auto *pages = w.findChild<QTabWidget *>(u"sPageControl1"_s);
    pages->setCurrentWidget(w.page(u"sccariekstre"));
    int result = -1;
    testsupport::onModal<Tacilisreklam>(&w, [&](Tacilisreklam &ad) {
        // Moves right advertisement − 1 times, waiting for each load before the next key.
        for (int i = 1; i < advertisement; ++i) {
            QTRY_VERIFY(!ad.isLoading());
            QTest::keyClick(&ad, Qt::Key_Right);
        }
        QTRY_VERIFY(!ad.isLoading());
        auto *picture = ad.findChild<AdvertisementPicture *>(u"cxImage1"_s);
        QVERIFY(!picture->image().isNull());
        QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
        // Read inside the handler, right after the click has closed the window.
        result = ad.result();
    });
    // The count is set directly, so the window opens without running the start-up batch.
    w._acilisadet = 4;
    w.AcilisReklamGoster();
    QCOMPARE(result, int(accepted ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(pages->currentWidget()->objectName(), page);
    QCOMPARE(w.findChild<QLineEdit *>(u"araedit"_s)->text(), search);
    // Waits for the search started by the link to end before the window is destroyed.
    QTRY_VERIFY(!w.stockList()->isSearching());
}

// A picture that cannot be read: the new title and link over the previous picture.
void TestStartup::undecodablePicture()
{
    // Four queued answers, a count then an advertisement for each of the two loads.
    const QByteArray jpeg = picture("JPEG", QSize(64, 48));
    FakeServer fake;
    fake.answer(R"({"result":[2]})");
    fake.answer(advertisementAnswer(QString::fromLatin1(jpeg.toHex()), u"Birinci"_s, u"#YENİ#"_s));
    fake.answer(R"({"result":[2]})");
    // The second advertisement's picture text cannot be read as an image.
    fake.answer(advertisementAnswer(u"FFD8FFZZ"_s, u"İkinci"_s, u"FREN"_s));
    datasnap::DataSnapConnection connection;
    testsupport::pointAt(connection, fake.port());
    Tacilisreklam ad;
    ad.Ac(customer, connection);
    QTRY_VERIFY(!ad.isLoading());
    auto *picture = ad.findChild<AdvertisementPicture *>(u"cxImage1"_s);
    const QImage first = picture->image();
    QCOMPARE(first.size(), QSize(64, 48));
    // Starts the load of the second advertisement.
    ad.Button2Click();
    QTRY_VERIFY(!ad.isLoading());
    QCOMPARE(ad.findChild<QLabel *>(u"Label1"_s)->text(), u"İkinci"_s);
    QCOMPARE(ad.arama, u"FREN"_s);
    // The unreadable picture leaves the first one shown, while the title and link change.
    QCOMPARE(picture->image(), first);
    // The button is enabled again once the failed picture's load ends.
    QVERIFY(ad.findChild<QPushButton *>(u"Button1"_s)->isEnabled());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
