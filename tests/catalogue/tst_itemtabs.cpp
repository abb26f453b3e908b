// The new items, campaign and announcements tabs against the dealer server on 127.0.0.1, each
// page on a client session of its own.

#include "catalogue/announcementspage.h"
#include "catalogue/itemtabpage.h"
#include "dealer/server/db.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/grid/grid.h"
#include "platform/ui/uihooks.h"
#include "shared/clientsession.h"
#include "shared/utils.h"
#include "support/loopbackdealer.h"

#include <QImage>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;
using Kind = ItemTabPage::Kind;

Q_DECLARE_METATYPE(ItemTabPage::Kind)

namespace {

struct PageFixture
{
    ClientSession session;
    ItemTabPage page;
    dataset::ClientDataSet *rows = nullptr; // the page's own data set

    PageFixture(testsupport::LoopbackDealer &server, Kind kind) : page(session, kind)
    {
        rows = page.findChild<dataset::ClientDataSet *>(kind == Kind::NewItems ? u"YENILER"_s : u"kampstok"_s);
        server.pointAt(session.bagc);
        server.login(u"DEMO-MUSTERI"_s);
        session.sbilgi.SetCARINO(1);
        session.sbilgi.SetMusteriTipi(5);
        page.resize(1342 + 2, 600);
    }

    // Shows the page (which fetches) and waits until the fetch has ended.
    void showAndWait()
    {
        page.pageShown();
        QTRY_VERIFY(!page.isFetching());
    }
};

} // namespace

class TestItemTabs : public QObject
{
    Q_OBJECT

    testsupport::LoopbackDealer server;
    QList<uihooks::Message> boxes;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(server.start({300, 5}));
    }
    void init()
    {
        boxes.clear();
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            boxes << m;
            return mrTamam;
        });
        uihooks::setPlainMessageHandler([](const QString &) {});
        uihooks::setSleepHandler([](int) {});
    }
    void cleanupTestCase() { server.stop(); }

    void everyShowFetches_data();
    void everyShowFetches();
    void failedFetchKeepsRowsAndCaption_data();
    void failedFetchKeepsRowsAndCaption();
    void columnsByScreenWidth_data();
    void columnsByScreenWidth();
    void doubleClickHandsTheRowOver_data();
    void doubleClickHandsTheRowOver();
    void announcements();
};

void TestItemTabs::everyShowFetches_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("new items") << Kind::NewItems << u"=Yeni Stoklar"_s;
    QTest::newRow("campaign") << Kind::Campaign << u"=Kampanyalı"_s;
}

void TestItemTabs::everyShowFetches()
{
    QFETCH(Kind, kind);
    QFETCH(QString, suffix);
    PageFixture f(server, kind);
    QSignalSpy captions(&f.page, &TabPage::captionChanged);
    f.showAndWait();
    const int rows = f.page.rows().RecordCount();
    QVERIFY(rows > 0);
    QCOMPARE(f.page.caption(), QString::number(rows) + suffix);
    QCOMPARE(f.page.grid()->rowCount(), rows);
    QCOMPARE(f.page.grid()->footerText(u"OEM1"_s), QString::number(rows));
    QVERIFY(f.page.grid()->isEnabled());
    QVERIFY(boxes.isEmpty());
    // The float columns read as amounts.
    QCOMPARE(f.rows->FieldByName(u"NETFIYAT"_s).DisplayFormat(), dataset::AmountFormat);

    // A second show fetches again; a show while the fetch runs is ignored.
    f.page.pageShown();
    QVERIFY(f.page.isFetching());
    f.page.pageShown();
    QTRY_VERIFY(!f.page.isFetching());
    QCOMPARE(captions.size(), 2);
}

void TestItemTabs::failedFetchKeepsRowsAndCaption_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("new items") << Kind::NewItems;
    QTest::newRow("campaign") << Kind::Campaign;
}

void TestItemTabs::failedFetchKeepsRowsAndCaption()
{
    QFETCH(Kind, kind);
    PageFixture f(server, kind);
    f.showAndWait();
    const QString caption = f.page.caption();
    const int rows = f.page.rows().RecordCount();

    QTcpServer probe; // a port on which nothing listens any more
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closed = probe.serverPort();
    probe.close();
    f.session.bagc.setParam(datasnap::DataSnapConnection::Port, QString::number(closed));
    f.showAndWait();
    QTRY_COMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"_s);
    QCOMPARE(f.page.caption(), caption);
    QCOMPARE(f.page.rows().RecordCount(), rows);
    QCOMPARE(f.page.grid()->rowCount(), rows);
    QVERIFY(f.page.grid()->isEnabled());
    QVERIFY(!f.page.busyIndicator()->isVisibleTo(&f.page));
}

// From 1153 px of screen the columns share the grid's width by weight; up to 1152 px they fit
// their content.
void TestItemTabs::columnsByScreenWidth_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<bool>("weighted");
    QTest::newRow("1152: best fit") << 1152 << false;
    QTest::newRow("1153: by weight") << 1153 << true;
}

void TestItemTabs::columnsByScreenWidth()
{
    QFETCH(int, screenWidth);
    QFETCH(bool, weighted);
    PageFixture f(server, Kind::NewItems);
    f.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.page));
    f.showAndWait();
    grid::Grid *g = f.page.grid();
    QCOMPARE(g->width(), 1344);
    f.page.arrangeColumns(screenWidth);
    // Visible weights 2+3+2+1+2+2+1+2+2+2+2+2 = 23: unit (1344 - 30) / 23 = 57, "Açıklama" 171.
    QCOMPARE(g->columnWidth(u"ADI"_s) == 3 * 57, weighted);
    if (weighted)
        QCOMPARE(g->columnWidth(u"BIRIM"_s), 57);
    else
        QVERIFY(g->columnWidth(u"BIRIM"_s) != 57);

    // The campaign grid is arranged only while it is enabled (not during its fetch).
    PageFixture campaign(server, Kind::Campaign);
    campaign.page.show();
    campaign.showAndWait();
    campaign.page.arrangeColumns(1153);
    const int adi = campaign.page.grid()->columnWidth(u"ADI"_s);
    campaign.page.grid()->setEnabled(false);
    campaign.page.arrangeColumns(1152);
    QCOMPARE(campaign.page.grid()->columnWidth(u"ADI"_s), adi);
}

void TestItemTabs::doubleClickHandsTheRowOver_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("new items") << Kind::NewItems;
    QTest::newRow("campaign") << Kind::Campaign;
}

void TestItemTabs::doubleClickHandsTheRowOver()
{
    QFETCH(Kind, kind);
    PageFixture f(server, kind);
    f.showAndWait();
    QSignalSpy handed(&f.page, &ItemTabPage::addToCartRequested);
    f.page.grid()->focusRow(1);
    const int stokno = f.page.grid()->focusedValue(u"STOK_STOKNO"_s).toInt();
    emit f.page.grid()->doubleClicked();
    QCOMPARE(handed.size(), 1);
    QCOMPARE(handed.first().at(0).toInt(), stokno);
    QCOMPARE(handed.first().at(2).value<Kind>(), kind);
    // The tab's data set stands on the item: the dialog reads it from there.
    QCOMPARE(f.rows->FieldByName(u"STOK_STOKNO"_s).AsInteger(), stokno);
}

// One row per announcement in the order received; a picture text that is not hexadecimal, or
// none at all, leaves the row without a picture but with its title and link.
void TestItemTabs::announcements()
{
    int seeded = 0; // the seed's own announcements come first
    {
        QSqlDatabase db = dealer::Db::open(server.databasePath(), u"announcements"_s);
        QVERIFY(db.isOpen());
        QSqlQuery q(db);
        QVERIFY(q.exec(u"SELECT count(*) FROM announcements"_s) && q.next());
        seeded = q.value(0).toInt();
        QVERIFY(q.exec(u"INSERT INTO announcements (resim, baslik, arama) VALUES ('FFD8F', 'Bozuk', '#YENİ#')"_s));
        QVERIFY(q.exec(u"INSERT INTO announcements (resim, baslik, arama) VALUES ('', 'Resimsiz', '')"_s));
    }
    QSqlDatabase::removeDatabase(u"announcements"_s);

    ClientSession session;
    server.pointAt(session.bagc);
    AnnouncementsPage page(session);
    page.resize(700, 500);
    page.pageShown();
    QTRY_VERIFY(!page.isFetching());
    QVERIFY(boxes.isEmpty());
    QCOMPARE(page.caption(), u"Duyurular"_s); // no count of its own
    grid::Grid *g = page.grid();
    QCOMPARE(g->rowCount(), seeded + 2);
    const auto row = [&](int r, const char *field) {
        g->focusRow(r);
        return g->focusedValue(QString::fromLatin1(field));
    };
    QCOMPARE(row(0, "baslik").toString(), u"Fren grubunda kampanya"_s);
    QCOMPARE(row(0, "arama").toString(), u"#KAMPANYA#"_s);
    QVERIFY(!QImage::fromData(row(0, "duyuru").toByteArray()).isNull()); // a picture, from its bytes
    QCOMPARE(row(seeded, "baslik").toString(), u"Bozuk"_s);
    QCOMPARE(row(seeded, "arama").toString(), u"#YENİ#"_s);
    QVERIFY(row(seeded, "duyuru").isNull());
    QCOMPARE(row(seeded + 1, "baslik").toString(), u"Resimsiz"_s);
    QVERIFY(row(seeded + 1, "duyuru").isNull());

    // A double-click passes the link on, also a blank one (the link rule ignores it).
    QSignalSpy links(&page, &AnnouncementsPage::linkRequested);
    g->focusRow(2);
    emit g->doubleClicked();
    g->focusRow(seeded + 1);
    emit g->doubleClicked();
    QCOMPARE(links.size(), 2);
    QCOMPARE(links.at(0).at(0).toString(), u"AMORTİSÖR"_s);
    QCOMPARE(links.at(1).at(0).toString(), QString());
}

QTEST_MAIN(TestItemTabs)
#include "tst_itemtabs.moc"
