/*
 * Fills a freshly created dealer database with generated demo data: settings and banners, delivery
 * and cargo kinds, representatives, customers, stock with search texts, three demo logins, priced
 * orders, account statements with invoices, refunds and collections, announcement screens and
 * notice counts. seedDatabase points the thread's connection at the file and has a Seeder write
 * everything in one transaction. Later steps rely on earlier ones: customers() sets the customer
 * count and stock() the item list that orders() and statements() draw from. All values come from
 * one QRandomGenerator seeded from the options, with dates counted back from the day the seed
 * runs. Afterwards the search index and planner statistics are refreshed, and on PostgreSQL the
 * identity sequences move past the numbers the seed gave.
 */
#include "seed.h"

#include "db.h"
#include "dealer/assets/advertisement.h"
#include "dealer/assets/banners.h"
#include "dealer/assets/hexpicturetext.h"
#include "dealer/assets/receiptpdf.h"
#include "dealer/assets/stockpicture.h"
#include "dealer/assets/tablepdf.h"
#include "pricing.h"
#include "schema.h"
#include "text.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlError>

namespace dealer {
namespace {

// ---------------------------------------------------------------- vocabulary

const char *const Brands[] = {"TARMAK",        "OTOPAR",       "ANKAFREN",      "EGEFİLTRE",
                              "KARTALSAN",     "DÜZCE OTO",    "BORSAN",        "MARMARA PARÇA",
                              "YILDIZ RULMAN", "ÇAĞ ELEKTRİK", "SELÇUK KAUÇUK", "AYDIN SOĞUTMA"};

// One kind of part: name and group go into each item's description and groups, pack into ozelkod1,
// and price is the base the list price is drawn around.
struct PartKind
{
    const char *name;
    const char *group;
    int pack;
    double price; // typical list price
};

// Every stock item picks one of these at random, so names, groups, packs and base prices come only
// from this table.
const PartKind Parts[] = {
    {"FREN BALATASI ÖN", "FREN", 1, 850},
    {"FREN BALATASI ARKA", "FREN", 1, 720},
    {"FREN DİSKİ ÖN", "FREN", 2, 1450},
    {"FREN KAMPANASI", "FREN", 2, 1100},
    {"YAĞ FİLTRESİ", "FİLTRE", 12, 145},
    {"HAVA FİLTRESİ", "FİLTRE", 10, 260},
    {"POLEN FİLTRESİ", "FİLTRE", 10, 190},
    {"YAKIT FİLTRESİ", "FİLTRE", 12, 320},
    {"AMORTİSÖR ÖN", "SÜSPANSİYON", 2, 2150},
    {"AMORTİSÖR ARKA", "SÜSPANSİYON", 2, 1850},
    {"ROTİL", "SÜSPANSİYON", 4, 380},
    {"ROT BAŞI", "SÜSPANSİYON", 4, 340},
    {"SALINCAK ALT", "SÜSPANSİYON", 2, 1250},
    {"DEBRİYAJ SETİ", "ŞANZIMAN", 1, 4800},
    {"TRİGER SETİ", "MOTOR", 1, 3200},
    {"SU POMPASI", "SOĞUTMA", 1, 1350},
    {"TERMOSTAT", "SOĞUTMA", 6, 420},
    {"RADYATÖR", "SOĞUTMA", 1, 3900},
    {"BUJİ", "ATEŞLEME", 24, 95},
    {"ATEŞLEME BOBİNİ", "ATEŞLEME", 4, 980},
    {"FAR SOL", "AYDINLATMA", 1, 2750},
    {"STOP LAMBASI SAĞ", "AYDINLATMA", 1, 1150},
    {"SİLECEK SÜPÜRGESİ 600MM", "AKSESUAR", 10, 210},
    {"MOTOR KULAĞI", "MOTOR", 2, 760},
    {"V KAYIŞI", "MOTOR", 10, 230},
    {"RULMAN ÖN TEKER", "AKS", 2, 890},
    {"AKS KÖRÜĞÜ", "AKS", 10, 180},
    {"EGZOZ SUSTURUCU", "EGZOZ", 1, 1650},
    {"KALORİFER RADYATÖRÜ", "SOĞUTMA", 1, 1900},
    {"MARŞ MOTORU", "ELEKTRİK", 1, 5200},
    {"ŞARJ DİNAMOSU", "ELEKTRİK", 1, 6100},
    {"YAKIT POMPASI", "YAKIT", 1, 2600},
};

struct Vehicle
{
    const char *model;
    const char *oemStyle; // how the maker writes its part numbers
};

// Each item takes its model text from here and its OEM numbers from these styles; a third OEM
// number may use another vehicle's style.
const Vehicle Vehicles[] = {
    {"FIAT DOBLO 1.3 MJT 2010-", "5523####"},
    {"RENAULT CLIO IV 1.5 DCI", "77 01 ### ###"},
    {"FORD FOCUS III 1.6 TDCI", "BV61-####-AA"},
    {"VW PASSAT B7 1.6 TDI", "1K0 ### ### A"},
    {"TOYOTA COROLLA 1.4 D-4D 2013-", "04465-#####"},
    {"HYUNDAI ACCENT BLUE 1.6 CRDI", "58101-1R###"},
    {"OPEL ASTRA J 1.3 CDTI", "13 ### ###"},
    {"PEUGEOT 301 1.6 HDI", "16 ### ### 80"},
    {"DACIA DUSTER 1.5 DCI", "41 06 ### ##R"},
    {"MERCEDES SPRINTER 313 CDI", "A 906 ### ## ##"},
    {"BMW 3 E90 320D", "34 11 6 ### ###"},
    {"HONDA CIVIC 1.6 I-VTEC", "45022-S##-###"},
};

// Pairs of city and district: the city fills kod1, il and the tax office, the district the address
// and ilce.
const char *const Cities[][2] = {{"İSTANBUL", "ÜMRANİYE"}, {"ANKARA", "OSTİM"},       {"İZMİR", "BORNOVA"},
                                 {"BURSA", "NİLÜFER"},     {"KONYA", "KARATAY"},      {"ADANA", "SEYHAN"},
                                 {"KAYSERİ", "MELİKGAZİ"}, {"ESKİŞEHİR", "TEPEBAŞI"}, {"GAZİANTEP", "ŞEHİTKAMİL"},
                                 {"SAMSUN", "İLKADIM"}};

const char *const CustomerWords[] = {"OTO YEDEK PARÇA", "OTOMOTİV",   "OTO SANAYİ",
                                     "MOTORLU ARAÇLAR", "OTO SERVİS", "YEDEK PARÇA TİC. LTD. ŞTİ."};
// Used both for the owner word of customer names and for people's names.
const char *const Surnames[] = {"YILMAZ", "KAYA",  "DEMİR", "ŞAHİN", "ÇELİK", "YILDIZ", "ÖZTÜRK", "AYDIN",  "ÖZDEMİR",
                                "ARSLAN", "DOĞAN", "KILIÇ", "ÇETİN", "KOÇ",   "KURT",   "ÖZKAN",  "ŞİMŞEK", "POLAT"};
const char *const FirstNames[] = {"AHMET",   "MEHMET", "MUSTAFA", "AYŞE",  "FATMA",  "HÜSEYİN", "EMİNE",
                                  "İBRAHİM", "ZEYNEP", "OSMAN",   "ŞÜKRÜ", "GÜLŞEN", "ÖMER",    "ÇAĞLA"};

// Uniform choice from a built-in array; N comes from the array type, so adding entries needs no
// other change.
template <typename T, std::size_t N> const T &pick(QRandomGenerator &r, const T (&items)[N])
{
    return items[r.bounded(static_cast<quint32>(N))];
}

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A part number in a maker's style: '#' becomes a digit.
QString makerNumber(QRandomGenerator &r, const char *style)
{
    // Example: style "5523####" keeps "5523" and gets four random digits, such as "55230417";
    // blanks and dashes of a style stay as they are.
    QString s = u(style);
    for (QChar &c : s)
        if (c == u'#')
            c = QChar(u'0' + static_cast<char16_t>(r.bounded(10)));
    return s;
}

// Dates are stored as ISO text with milliseconds, at 10:00 unless an hour is given.
QString isoDay(const QDate &d, int hour = 10, int minute = 0)
{
    return QDateTime(d, QTime(hour, minute)).toString(Qt::ISODateWithMs);
}

// The customer of the demo login (scripts/demo).
constexpr int DemoCustomer = 1;

class Seeder
{
public:
    // The generator is seeded from the options, so the same seed gives the same rows, apart from
    // dates, which count from today.
    Seeder(Db &db, const SeedOptions &o) : m_db(db), m_r(o.seed), m_options(o), m_today(QDate::currentDate()) {}

    void run()
    {
        // Everything goes in one transaction, so the settings rows that databaseExists looks for
        // appear only together with the rest. Order matters: customers() sets m_customers and
        // stock() fills m_stock before orders() and statements() use them.
        m_db.transaction([&] {
            settings();
            kinds();
            representatives();
            customers();
            stock();
            logins();
            orders();
            statements();
            screens();
            notices();
        });
    }

private:
    // Queries are prepared on the seeding connection and reused for many rows; a preparation error
    // becomes a runtime_error carrying the driver's message.
    QSqlQuery prepare(const QString &sql)
    {
        QSqlQuery q(m_db.sql());
        if (!q.prepare(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
        return q;
    }

    // Binds the values positionally through Db::bind and executes; any failure throws with the
    // driver's message.
    static void run(QSqlQuery &q, const QVariantList &values)
    {
        Db::bind(q, values);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }

    // Runs an INSERT … RETURNING of a new row's number and gives the number.
    static QVariant insert(QSqlQuery &q, const QVariantList &values)
    {
        run(q, values);
        // No row from the RETURNING clause is treated as an error.
        if (!q.next())
            throw std::runtime_error("no number for the new row");
        const QVariant number = q.value(0);
        // finish releases the result so the same prepared query can run again for the next row.
        q.finish();
        return number;
    }

    void settings()
    {
        QSqlQuery q = prepare(QStringLiteral("INSERT INTO settings (key, value, data) VALUES (?, ?, ?)"));
        // The scrolling text is stored as rich-text markup in value, with an empty data blob.
        run(q, {QStringLiteral("kayanyazi"),
                u("<font color=\"#C00000\"><b>KAMPANYA:</b></font> Fren grubunda <b>%15</b>'e varan indirim! "
                  "<font color=\"#3D414A\">|</font> <i>Saat 15:00'e kadar verilen siparişler aynı gün kargoda.</i> "
                  "<font color=\"#3D414A\">|</font> Yeni gelen filtre serisi için <b>Yeni Stoklar</b> sekmesine "
                  "bakınız."),
                QByteArray()});
        // Banner pictures go into data with no value text.
        run(q, {QStringLiteral("banner_header"), QString(), assets::headerBannerGif()});
        run(q, {QStringLiteral("banner_strip"), QString(), assets::stripBannerGif()});
        run(q, {QStringLiteral("banner_bottom"), QString(), assets::bottomBannerBmp()});
    }

    void kinds()
    {
        // Delivery and cargo kinds get the numbers 1 to 3, the range orders() draws teslimid and
        // kargoid from.
        QSqlQuery d = prepare(QStringLiteral("INSERT INTO delivery_kinds (id, adi) VALUES (?, ?)"));
        run(d, {1, u("Gel Al")});
        run(d, {2, u("Kargo ile")});
        run(d, {3, u("Servis Aracı ile")});
        QSqlQuery k = prepare(QStringLiteral("INSERT INTO cargo_kinds (id, adi) VALUES (?, ?)"));
        run(k, {1, u("Alıcı Ödemeli")});
        run(k, {2, u("Gönderici Ödemeli")});
        run(k, {3, u("Anlaşmalı Kargo")});
        // The six companies take the next numbers of an empty table in insertion order, which
        // orders() expects as 1 to 6 for kargofirma.
        QSqlQuery c = prepare(QStringLiteral("INSERT INTO cargo_companies (kind, adi, uyari) VALUES (?, ?, ?)"));
        run(c, {1, u("ARAS KARGO"), u("Alıcı ödemeli gönderilerde kapıda ödeme yapılır.")});
        run(c, {1, u("YURTİÇİ KARGO"), QString()});
        run(c, {1, u("MNG KARGO"), u("Cumartesi teslimat yapılmaz.")});
        run(c, {2, u("SÜRAT KARGO"), u("Gönderici ödemeli siparişlerde kargo ücreti faturaya eklenir.")});
        run(c, {2, u("PTT KARGO"), QString()});
        run(c, {3, u("TARVEL LOJİSTİK"), u("Anlaşmalı taşıma: ertesi iş günü teslim.")});
    }

    void representatives()
    {
        QSqlQuery q =
            prepare(QStringLiteral("INSERT INTO representatives (saticino, adi, telefon, mail) VALUES (?, ?, ?, ?)"));
        // Six representatives numbered 1 to 6, dealt to customers in turn. Example for i = 1:
        // phone "0532 137 17 23", mail satis1.
        for (int i = 1; i <= 6; ++i) {
            const QString name = u(pick(m_r, FirstNames)) + u' ' + u(pick(m_r, Surnames));
            run(q, {i, name, QStringLiteral("0532 %1 %2 %3").arg(100 + i * 37).arg(10 + i * 7).arg(20 + i * 3),
                    QStringLiteral("satis%1@tarveloto.example").arg(i)});
        }
    }

    void customers()
    {
        QSqlQuery q = prepare(QStringLiteral(
            "INSERT INTO customers (carino, carikod, cariadi, ozelkod, anagrup, altgrup, kod1, adres1, adres2, ilce, "
            "il,"
            " ulke, tel1, tel2, gsm, fax1, email, yetkili, vergidairesi, vergino, ind1, ind2, ind3, ind4, vade,"
            " saticino, arama) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?)"));
        // One customer per 40 stock items, kept between 20 and 400: 2000 items give 50, 500 give
        // the minimum 20, 20000 the maximum 400.
        m_customers = qBound(20, m_options.stockItems / 40, 400);
        for (int c = 1; c <= m_customers; ++c) {
            const auto &city = pick(m_r, Cities);
            const QString owner = u(pick(m_r, Surnames));
            const QString name = owner + u' ' + u(pick(m_r, CustomerWords));
            // Code from a group digit and the four-digit number: customer 8 gives "120.2.0008".
            const QString code = QStringLiteral("120.%1.%2").arg(c % 7 + 1).arg(c, 4, 10, QLatin1Char('0'));
            // First discount is 0, 5, 10, 15 or 20 %; the second is 5 % for about one customer in
            // three, else 0.
            const double d1 = 5.0 * m_r.bounded(5);
            const double d2 = m_r.bounded(3) == 0 ? 5.0 : 0.0;
            // (c - 1) % 6 + 1 deals customers to representatives 1..6 in turn, the formula giver()
            // and statements() repeat. The tax number 1000000000 + c × 7919 differs per customer,
            // and arama holds the folded code and name for the customer search.
            run(q,
                {c,
                 code,
                 name,
                 QStringLiteral("B%1").arg(c % 4 + 1),
                 u("BAYİ"),
                 c % 3 == 0 ? u("SERVİS") : u("PERAKENDE"),
                 u(city[0]),
                 u("%1 SANAYİ SİTESİ %2. BLOK NO:%3").arg(u(city[1])).arg(m_r.bounded(1, 30)).arg(m_r.bounded(1, 90)),
                 QString(),
                 u(city[1]),
                 u(city[0]),
                 u("TÜRKİYE"),
                 QStringLiteral("0%1 %2 %3").arg(212 + c % 300).arg(200 + c).arg(1000 + c * 7 % 9000),
                 QString(),
                 QStringLiteral("05%1 %2 %3").arg(30 + c % 30).arg(300 + c).arg(2000 + c),
                 QString(),
                 QStringLiteral("info%1@musteri.example").arg(c),
                 QString(u(pick(m_r, FirstNames)) + u' ' + owner),
                 QString(u(city[0]) + u(" VD")),
                 QStringLiteral("%1").arg(1000000000ll + c * 7919ll),
                 d1,
                 d2,
                 0.0,
                 0.0,
                 QList<int>{30, 45, 60, 90}[m_r.bounded(4)],
                 (c - 1) % 6 + 1,
                 foldTurkish(code + u' ' + name)});
        }
    }

    void stock()
    {
        QSqlQuery q = prepare(QStringLiteral(
            "INSERT INTO stock (stokno, barkod, adi, digeradi, marka, model, anagrup, pkod, dpkod, ozelkod, oem1, oem2,"
            " oem3, oem4, oemno, finishkod, ureticikodu, barkodno, ozelkod1, birim, kdv, durum, resim, yeni, kampanya,"
            " kalan, alinansiparis, verilensiparis, listefiyat, kampfiyat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
            " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // The search texts under the item's number (SQLite's FTS5 table keeps it as the rowid).
        QSqlQuery search = prepare(m_db.engine() == Engine::Sqlite
                                       ? QStringLiteral("INSERT INTO stock_search (rowid, txt) VALUES (?, ?)")
                                       : QStringLiteral("INSERT INTO stock_search (stokno, txt) VALUES (?, ?)"));
        // Item numbers run from 1 to stockItems and also key the item's search row.
        for (int s = 1; s <= m_options.stockItems; ++s) {
            const PartKind &part = pick(m_r, Parts);
            const Vehicle &vehicle = pick(m_r, Vehicles);
            const QString brand = u(pick(m_r, Brands));
            // Code from the first three characters of the brand's code key, a dash and 100000 + s,
            // so item 1 ends in 100001.
            const QString code = QStringLiteral("%1-%2").arg(codeKey(brand).left(3)).arg(100000 + s);
            const QString oem1 = makerNumber(m_r, vehicle.oemStyle);
            // About half the items get a second OEM number and a quarter a third.
            const QString oem2 = m_r.bounded(2) ? makerNumber(m_r, vehicle.oemStyle) : QString();
            const QString oem3 = m_r.bounded(4) == 0 ? makerNumber(m_r, pick(m_r, Vehicles).oemStyle) : QString();
            // The name adds the first two words of the model to the part, such as "BUJİ FIAT
            // DOBLO".
            const QString name = u(part.name) + u' ' + u(vehicle.model).section(u' ', 0, 1);
            const QString finish = QStringLiteral("F%1").arg(s * 37 % 100000, 5, 10, QLatin1Char('0'));
            const QString maker = QStringLiteral("%1%2").arg(codeKey(brand).left(2)).arg(s * 7 % 1000000);
            // List price between 60 % and 150 % of the part's typical price, in cents: 850 with a
            // draw of 0.5 gives 850 × 1.05 = 892.50.
            const double list = std::round(part.price * (0.6 + m_r.generateDouble() * 0.9) * 100) / 100;
            // Every sixth item is new, every eighth on campaign; statuses cover all six codes.
            const bool isNew = s % 6 == 0;
            const bool onCampaign = s % 8 == 0;
            // Campaign price is 80 % of list in cents: 892.50 gives 714.00. Items not on campaign
            // carry 0, which orders() reads as no campaign.
            const double campaign = onCampaign ? std::round(list * 0.8 * 100) / 100 : 0.0;
            // s % 10 of 0..5 gives 1, and 6..9 give 1..4. Every fiftieth item is then set to 0 and
            // items 25, 75, … to 5, so item 27 gives 2 and item 50 gives 0.
            const int status = s % 10 < 6 ? 1 : s % 10 - 5; // 1 mostly, then 2..4, and 0 and 5 below
            const int durum = s % 50 == 0 ? 0 : (s % 50 == 25 ? 5 : status);
            // The dealer's order documents count a flat 20 % tax: every item carries that rate.
            const double vat = 20.0;
            const int pack = part.pack;
            // barkodno is 8690000000000 + s, thirteen digits, which needs the schema's 64-bit
            // integers; a picture is flagged on every third item.
            run(q, {s,
                    code,
                    name,
                    QString(u(part.name) + u(" (") + u(vehicle.model) + u')'),
                    brand,
                    u(vehicle.model),
                    u(part.group),
                    QStringLiteral("P%1").arg(s % 97),
                    QStringLiteral("D%1").arg(s % 13),
                    u(part.group),
                    oem1,
                    oem2,
                    oem3,
                    QString(),
                    oem1,
                    finish,
                    maker,
                    8690000000000ll + s,
                    pack,
                    u("ADET"),
                    vat,
                    durum,
                    s % 3 == 0 ? 1 : 0,
                    isNew ? 1 : 0,
                    onCampaign ? 1 : 0,
                    m_r.bounded(0, 400) * 1.0,
                    m_r.bounded(0, 30) * 1.0,
                    m_r.bounded(0, 50) * 1.0,
                    list,
                    campaign});
            // Search text: folded words, then each code also without blanks and punctuation.
            QString txt = foldTurkish(name + u' ' + brand + u' ' + u(vehicle.model) + u' ' + code + u' ' + oem1 + u' ' +
                                      oem2 + u' ' + oem3 + u' ' + finish + u' ' + maker);
            // Codes are added again through codeKey so a search typed without blanks or
            // punctuation still finds them; empty OEM slots add nothing.
            for (const QString &c : {code, oem1, oem2, oem3, finish, maker})
                if (!c.isEmpty())
                    txt += u' ' + codeKey(c);
            // s goes in as rowid on SQLite and as stokno on PostgreSQL, matching the statement
            // prepared above.
            run(search, {s, txt});
            // Kept in memory with prices and tax rate so orders and statements price lines without
            // queries.
            m_stock.push_back({s, list, campaign, vat});
        }
    }

    void logins()
    {
        // Inserted in this order into an empty table, the three logins take the machine numbers 1,
        // 2 and 3 that giver() returns.
        QSqlQuery q =
            prepare(QStringLiteral("INSERT INTO machines (bilgisayarid, adi, sifre, musteritipi, carino,"
                                   " saticino, aktif, version, kullanicimail) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)"));
        // The seeded logins expect the client built with this server.
        const int version = TARVEL_CLIENT_VERSION;
        // Demo customer: type 5 working for customer 1. DEMO-SATICI is type 1 for representative 1
        // and DEMO-MUDUR type 2 for representative 2, neither tied to a customer.
        run(q, {u("DEMO-MUSTERI"), u("DEMO"), u("1234"), 5, 1, 0, version, u("demo@musteri.example")});
        run(q, {u("DEMO-SATICI"), u("SATICI"), u("1234"), 1, 0, 1, version, u("satis1@tarveloto.example")});
        run(q, {u("DEMO-MUDUR"), u("MUDUR"), u("1234"), 2, 0, 2, version, u("satis2@tarveloto.example")});
    }

    // Who gave an order (a login's number, or none): now and then the demo customer himself,
    // or the demo representatives for their customers (DEMO-SATICI has representative 1's,
    // DEMO-MUDUR representative 2's).
    static QVariant giver(int carino, int order)
    {
        // Same dealing as customers(), so customer 7 also has representative 1.
        const int rep = (carino - 1) % 6 + 1;
        // Customer 1 has representative 1: his odd orders are his own and his even ones
        // DEMO-SATICI's. Other customers of representatives 1 and 2 get their representative's
        // login on even orders.
        if (carino == 1 && order % 2 == 1)
            return 1; // DEMO-MUSTERI
        if (order % 2 == 0 && (rep == 1 || rep == 2))
            return rep + 1; // DEMO-SATICI, DEMO-MUDUR
        // Otherwise a null integer, stored as a NULL verenid.
        return QVariant(QMetaType::fromType<int>());
    }

    // A stock item as orders and statements price it.
    struct Item
    {
        int stokno;
        double list, campaign, vat;
    };

    void orders()
    {
        QSqlQuery order = prepare(QStringLiteral(
            "INSERT INTO orders (carino, tarih, teslimid, kargoid, kargofirma, aciklama, alannotu, saticinotu, verenid,"
            " durum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING idno"));
        QSqlQuery line = prepare(QStringLiteral(
            "INSERT INTO order_lines (idno, sepetsirano, stokno, miktar, teslimedilen, birimfiyat, ilkfiyat, ind1, "
            "ind2,"
            " ind3, ind4, netbirimfiyat, kdv, tutar, indirimtutar, vergitutari, nettutar, indirimyazi, tarih) VALUES"
            " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Indices 0 to 5 match st below: 3 is prepared in part, 5 shipped.
        const char *const statuses[] = {"Alındı",     "Onaylandı",  "Görüldü", "Parçalı Hazırlandı",
                                        "Hazırlandı", "Sevk Edildi"};
        // sepetsirano numbers every line of every order in one sequence from 1.
        int lineNo = 1;
        for (int c = 1; c <= m_customers; ++c) {
            // The customer's discounts, priced into every line of his orders.
            const Discounts discounts = customerDiscounts(c);
            // The demo customer has a longer history with an order in every state.
            const int count = m_options.orders > 0
                                  ? m_options.orders / m_customers + (c <= m_options.orders % m_customers ? 1 : 0)
                                  : (c == DemoCustomer ? 14 : 2 + static_cast<int>(m_r.bounded(5)));
            // With a total requested, it is shared evenly and the remainder goes one each to the
            // first customers: 50 orders over 20 customers give 3 to customers 1 to 10 and 2 to
            // the rest. Otherwise the demo customer gets 14 and the others 2 to 6.
            for (int o = 0; o < count; ++o) {
                // Up to yesterday: an order placed today must come first among a customer's orders.
                const QDate day = m_today.addDays(-1 - static_cast<int>(m_r.bounded(120)));
                // The demo customer's first six orders walk through states 0..5. Otherwise a first
                // order takes any state and later ones are 4 or 5, prepared or shipped.
                const int st = c == DemoCustomer && o < 6 ? o
                               : o == 0                   ? static_cast<int>(m_r.bounded(6))
                                                          : 5 - static_cast<int>(m_r.bounded(2));
                // Placed between 9:00 and 16:59 with random delivery kind, cargo kind and company
                // 1..6; the notes fall on every third, fourth and fifth order.
                const QVariant idno = insert(
                    order, {c, isoDay(day, 9 + static_cast<int>(m_r.bounded(8)), static_cast<int>(m_r.bounded(60))),
                            1 + static_cast<int>(m_r.bounded(3)), 1 + static_cast<int>(m_r.bounded(3)),
                            1 + static_cast<int>(m_r.bounded(6)),
                            o % 3 == 0 ? u("Acil gönderilmesini rica ederiz.") : QString(),
                            o % 4 == 0 ? u("Eksik kalemler tedarik edilince gönderilecektir.") : QString(),
                            o % 5 == 0 ? u("Müşteri vade farkı istemiyor.") : QString(), giver(c, o), u(statuses[st])});
                const int lines = 1 + static_cast<int>(m_r.bounded(6));
                for (int l = 0; l < lines; ++l) {
                    // Each line picks any seeded item, with a quantity of 1 to 12.
                    const Item &item = m_stock[m_r.bounded(static_cast<quint32>(m_stock.size()))];
                    const double qty = 1 + m_r.bounded(12);
                    // The campaign price is used whenever the item has one; birimfiyat and
                    // ilkfiyat both get the resulting unit price.
                    const UnitPrice p = unitPrice(item.list, item.campaign, item.campaign > 0, item.vat, discounts);
                    const LineAmounts a = lineAmounts(qty, p, item.vat);
                    // Shipped orders are delivered; prepared-in-part ones only partly.
                    const double delivered = st == 5 ? qty : (st == 3 ? std::floor(qty / 2) : 0.0);
                    run(line, {idno, lineNo++, item.stokno, qty, delivered, p.price, p.price, p.discounts[0],
                               p.discounts[1], p.discounts[2], p.discounts[3], p.net, item.vat, a.gross, a.discount,
                               a.vat, a.net, p.discountText, isoDay(day)});
                }
            }
        }
    }

    void statements()
    {
        QSqlQuery doc = prepare(QStringLiteral(
            "INSERT INTO documents (carino, tarih, turadi, evrak, borc, alacak, aciklama, vade, saticino) VALUES"
            " (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING idno"));
        QSqlQuery invoiceLine = prepare(QStringLiteral(
            "INSERT INTO invoice_lines (idno, stokno, miktar, birimfiyat, ind1, ind2, kdv, irsaliyeno) VALUES"
            " (?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery collection = prepare(
            QStringLiteral("INSERT INTO collections (idno, turu, cins, evrakno, vade, tutar, aciklama, saat) VALUES"
                           " (?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery pos = prepare(
            QStringLiteral("INSERT INTO pos_payments (idno, kart, onaykodu, tarih, tutar) VALUES (?, ?, ?, ?, ?)"));
        int evrak = 1;
        for (int c = 1; c <= m_customers; ++c) {
            const Discounts discounts = customerDiscounts(c);
            // Read back from the customer row written earlier in this transaction, to stamp each
            // invoice's term.
            const int vade =
                Db::current().scalar(QStringLiteral("SELECT vade FROM customers WHERE carino = ?"), {c}).toInt();
            const int rep = (c - 1) % 6 + 1;
            // Three years of frequent business for the demo customer (a statement of some hundred
            // rows), ten months of occasional business for the others.
            const bool demo = c == DemoCustomer;
            // The demo customer starts 1095 days back and steps 1 to 5 days; the others start 300
            // days back and step 5 to 29.
            QDate day = m_today.addDays(demo ? -1095 : -300);
            double balance = 0;
            while (day < m_today) {
                // The step comes before the check, so no document falls after today.
                day = day.addDays(demo ? 1 + static_cast<int>(m_r.bounded(5)) : 5 + static_cast<int>(m_r.bounded(25)));
                if (day > m_today)
                    break;
                // An invoice of a few lines…
                double total = 0;
                QList<QVariantList> lines;
                // Now and then a large delivery for the demo customer.
                const int n = demo && m_r.bounded(40) == 0 ? 30 + static_cast<int>(m_r.bounded(30))
                                                           : 1 + static_cast<int>(m_r.bounded(5));
                // About one in 40 of the demo customer's invoices has 30 to 59 lines; the rest
                // have 1 to 5.
                for (int l = 0; l < n; ++l) {
                    const Item &item = m_stock[m_r.bounded(static_cast<quint32>(m_stock.size()))];
                    const double qty = 1 + m_r.bounded(10);
                    // Each line keeps the list price and the customer's first two discounts. The
                    // total adds the discounted amounts plus tax unrounded and is rounded once
                    // after the loop.
                    const double net = qty * item.list * (1 - discounts[0] / 100) * (1 - discounts[1] / 100);
                    total += net * (1 + item.vat / 100);
                    lines << QVariantList{item.stokno,
                                          qty,
                                          item.list,
                                          discounts[0],
                                          discounts[1],
                                          item.vat,
                                          QStringLiteral("İRS%1").arg(evrak)};
                }
                total = round2(total);
                // About one invoice in fifteen is a refund: its total goes to alacak instead of
                // borc and is subtracted from the balance.
                const bool refund = m_r.bounded(15) == 0;
                // Invoices, payments and collections share the evrak counter, so each document
                // number is used once. The lines' İRS number is the invoice's own, read before the
                // increment.
                const QVariant invoice =
                    insert(doc, {c, isoDay(day), refund ? u("İade Faturası") : u("Satış Faturası"),
                                 QStringLiteral("TRV2026%1").arg(evrak++, 6, 10, QLatin1Char('0')),
                                 refund ? 0.0 : total, refund ? total : 0.0, QString(), vade, rep});
                for (const QVariantList &l : lines)
                    run(invoiceLine, QVariantList{invoice} << l);
                balance += refund ? -total : total;
                // Now and then a refund is paid out to the customer: a payment ("Tediye").
                if (refund && m_r.bounded(2) == 0) {
                    const QDate paid = day.addDays(1 + static_cast<int>(m_r.bounded(5)));
                    if (paid <= m_today) {
                        const QVariant payment =
                            insert(doc, {c, isoDay(paid, 11), u("Tediye"),
                                         QStringLiteral("TDY%1").arg(evrak++, 6, 10, QLatin1Char('0')), total, 0.0,
                                         u("İade ödemesi"), 0, rep});
                        run(collection, {payment, u("Havale"), u("Tediye"), QStringLiteral("%1").arg(evrak * 17),
                                         isoDay(paid), total, u("İade faturası ödemesi"), QStringLiteral("11:20:00")});
                        balance += total;
                    }
                }
                // …and now and then a collection, some by virtual POS.
                if (balance > 0 && m_r.bounded(3) == 0) {
                    const QDate paid = day.addDays(static_cast<int>(m_r.bounded(10)));
                    // A collection that would fall after today is skipped, and continue goes
                    // straight to the next invoice.
                    if (paid > m_today)
                        continue;
                    // 40 % to 100 % of the balance in cents: a balance of 1000 with a draw of 0.5
                    // collects 700.
                    const double amount = round2(balance * (0.4 + m_r.generateDouble() * 0.6));
                    // A third are by virtual POS; of the rest, half are by cheque and half in
                    // cash.
                    const bool byPos = m_r.bounded(3) == 0;
                    const bool byCheque = !byPos && m_r.bounded(2) == 0;
                    const QVariant idno =
                        insert(doc, {c, isoDay(paid, 14), u("Tahsilat"),
                                     QStringLiteral("THS%1").arg(evrak++, 6, 10, QLatin1Char('0')), 0.0, amount,
                                     byPos ? u("Sanal POS ödemesi") : QString(), 0, rep});
                    // A cheque falls due 60 days after payment; the others on the payment day.
                    run(collection,
                        {idno, byPos ? u("Kredi Kartı") : (byCheque ? u("Çek") : u("Nakit")),
                         byPos ? u("Sanal POS") : (byCheque ? u("Müşteri Çeki") : u("Kasa")),
                         QStringLiteral("%1").arg(evrak * 13), isoDay(paid.addDays(byCheque ? 60 : 0)), amount,
                         byPos ? u("Sanal POS tahsilatı") : u("Tahsilat"), QStringLiteral("14:05:00")});
                    // Only POS collections get a card row, with a masked card number and an
                    // approval code.
                    if (byPos)
                        run(pos, {idno, QStringLiteral("4543 **** **** %1").arg(1000 + c * 17 % 9000),
                                  QStringLiteral("%1").arg(100000 + evrak * 31 % 900000), isoDay(paid, 14, 5), amount});
                    balance -= amount;
                }
            }
        }
    }

    void screens()
    {
        struct Screen
        {
            const char *title;
            const char *link; // a page marker, a stock search text, or nothing
            int theme;        // the picture's colours, badge and part
        };
        // Five announcements; each picture is drawn from its theme and title and stored as hex
        // text, and arama holds the link.
        const Screen announcements[] = {{"Fren grubunda kampanya", "#KAMPANYA#", 0},
                                        {"Yeni filtre serisi stoklarımızda", "#YENİ#", 1},
                                        {"Amortisörlerde bahar fırsatı", "AMORTİSÖR", 2},
                                        {"Triger setlerinde yeni fiyatlar", "TRİGER SETİ", 3},
                                        {"Aydınlatmada net %15 indirim", "", 3}};
        QSqlQuery a = prepare(QStringLiteral("INSERT INTO announcements (resim, baslik, arama) VALUES (?, ?, ?)"));
        for (const Screen &s : announcements)
            run(a, {assets::hexPictureText(assets::advertisementJpeg(s.theme, u(s.title))), u(s.title), u(s.link)});
        // The opening advertisements: one of each kind of link, and the last one without a link.
        QSqlQuery ad = prepare(QStringLiteral("INSERT INTO advertisements (resim, baslik, arama) VALUES (?, ?, ?)"));
        // Advertisements reuse announcements 0, 1, 2 and 4: the campaign marker, the new-items
        // marker, a stock search and no link.
        for (const Screen &s : {announcements[0], announcements[1], announcements[2], announcements[4]})
            run(ad, {assets::hexPictureText(assets::advertisementJpeg(s.theme, u(s.title))), u(s.title), u(s.link)});
    }

    // The notice counts the dealer's office keeps for each customer: cart lines waiting, items
    // and campaigns new since the last visit, unread announcements and the quantity still to be
    // delivered. They are not the tabs' own totals, which the tabs count when they are opened.
    void notices()
    {
        QSqlQuery q = prepare(QStringLiteral(
            "INSERT INTO notices (carino, sepet, yeni, kampanya, duyuru, bakiye) VALUES (?, ?, ?, ?, ?, ?)"));
        // Derived from c alone: customer 1 gets 2 cart lines, 13 new items, 5 campaigns, 2
        // announcements and 18.5 to deliver.
        for (int c = 1; c <= m_customers; ++c)
            run(q, {c, 1 + c % 3, 12 + c % 9, 4 + c % 5, 2, 17.5 + c % 4});
    }

    Db &m_db;
    QRandomGenerator m_r;
    SeedOptions m_options;
    QDate m_today;
    // Set by customers(); orders, statements and notices loop over 1..m_customers.
    int m_customers = 0;
    std::vector<Item> m_stock;
};

} // namespace

void seedDatabase(const QString &file, const SeedOptions &options)
{
    Db::setPath(file);
    Db &db = Db::current();
    // The temporary Seeder's run() completes its transaction before the steps below.
    Seeder(db, options).run();
    if (db.engine() == Engine::Sqlite) {
        // FTS5's optimize merges the index built row by row into one b-tree.
        db.exec(QStringLiteral("INSERT INTO stock_search(stock_search) VALUES ('optimize')"));
    } else {
        // The seed gave its own numbers to some tables: their identity columns go on after them.
        Result r = db.exec(
            QStringLiteral("SELECT table_name, column_name FROM information_schema.columns WHERE is_identity = 'YES'"
                           " AND table_schema = current_schema()"));
        // Each identity column of the current schema; the seed wrote its own numbers into some of
        // them, leaving their sequences behind.
        while (r.next()) {
            const QString table = r.value(0).toString(), column = r.value(1).toString();
            // setval with false makes the next generated number MAX + 1: customers up to 50
            // continue at 51, an empty table at 1. Names are formatted into MAX and FROM and bound
            // for pg_get_serial_sequence.
            db.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE(MAX(%2), 0) + 1, false)"
                                   " FROM %1")
                        .arg(table, column),
                    {table, column});
        }
    }
    // PostgreSQL: VACUUM also moves the search index's pending entries (GIN's fast-update
    // list, which every search would otherwise read through) into the index proper.
    db.exec(db.engine() == Engine::Sqlite ? QStringLiteral("ANALYZE") : QStringLiteral("VACUUM ANALYZE"));
}

} // namespace dealer
