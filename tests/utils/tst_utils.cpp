/*
 * Unit tests for the program's helper functions, run under a Turkish default locale: decoding hex
 * text into picture bytes, formatting numbers with display-format strings, rounding to cents,
 * assigning display formats to the float fields of a dataset, finding the first marked cart row,
 * and the look and keyboard behaviour of message dialogs. Most tests are data-driven. Each _data
 * slot declares columns and adds named rows, and the slot of the same name fetches one row at a
 * time and compares the helper's result with it. The expected strings use comma decimals and dot
 * grouping, matching the locale set before any test runs.
 */
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/ui/messagedialog.h"
#include "platform/ui/uihooks.h"
#include "shared/hexpicture.h"
#include "shared/utils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using dataset::ClientDataSet;
using dataset::FieldType;

// QTest runs each private slot as a test function. A slot ending in _data supplies the rows for
// the slot with the same name without that suffix.
class TestUtils : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before every other slot, so every row below sees the Turkish locale as the
    // default.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void hexPictureText_data();
    void hexPictureText();
    void formatFloat_data();
    void formatFloat();
    void yuvarla_data();
    void yuvarla();
    void yuvarlaRunningSum();
    void sayiFormatlaOnlyFloatFields();
    void seciliVarMi_data();
    void seciliVarMi();
    void messageBoxLooks_data();
    void messageBoxLooks();
    void enterPressesTheDefaultButton_data();
    void enterPressesTheDefaultButton();
};

void TestUtils::hexPictureText_data()
{
    QTest::addColumn<QString>("text");
    // picture says whether decoding should succeed at all. bytes is compared only when it does.
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("JPEG start, upper case") << u"FFD8FFE0"_s << true << QByteArray("\xFF\xD8\xFF\xE0", 4);
    QTest::newRow("lower case") << u"ffd8"_s << true << QByteArray("\xFF\xD8", 2);
    // The explicit length 3 keeps the embedded zero bytes, which a plain char literal would stop
    // at.
    QTest::newRow("zero bytes stay") << u"00A000"_s << true << QByteArray("\x00\xA0\x00", 3);
    // Empty text still counts as a picture: decoding succeeds and yields no bytes.
    QTest::newRow("empty: no bytes") << QString() << true << QByteArray();
    QTest::newRow("odd length") << u"FFD"_s << false << QByteArray();
    QTest::newRow("not a digit") << u"FFG8"_s << false << QByteArray();
    QTest::newRow("blank inside") << u"FF D8"_s << false << QByteArray();
    // Full-width letters are rejected, so only ASCII hex digits are accepted.
    QTest::newRow("full-width digits") << u"ＦＦ"_s << false << QByteArray();
}

void TestUtils::hexPictureText()
{
    QFETCH(QString, text);
    QFETCH(bool, picture);
    QFETCH(QByteArray, bytes);
    // Any invalid text gives an empty optional, never a partial decode.
    const std::optional<QByteArray> decoded = HexResimCoz(text);
    QCOMPARE(decoded.has_value(), picture);
    // Dereferencing is safe here because the previous comparison has already matched has_value
    // against picture.
    if (picture)
        QCOMPARE(*decoded, bytes);
}

void TestUtils::formatFloat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    const QString amount = dataset::AmountFormat;
    QTest::newRow("zero") << amount << 0.0 << u"0,00"_s;
    QTest::newRow("grouping") << amount << 1234.56 << u"1.234,56"_s;
    QTest::newRow("millions") << amount << 1234567.891 << u"1.234.567,89"_s;
    QTest::newRow("whole number gets decimals") << amount << 20.0 << u"20,00"_s;
    QTest::newRow("negative") << amount << -1234.5 << u"-1.234,50"_s;
    // -0.001 rounds to zero and prints with no minus, so the sign follows the rounded value, not
    // the input.
    QTest::newRow("negative rounding to zero loses its sign") << amount << -0.001 << u"0,00"_s;
    // Halves round away from zero: 0.125 gives 0,13, not 0,12.
    QTest::newRow("half away from zero") << amount << 0.125 << u"0,13"_s;
    QTest::newRow("negative half away from zero") << amount << -0.125 << u"-0,13"_s;
    // The double nearest 0.285 lies slightly below it, yet 0,29 is expected, so the binary
    // representation must not decide the rounding.
    QTest::newRow("binary noise does not decide") << amount << 0.285 << u"0,29"_s;
    // 999999.995 rounds up to 1000000.00, which needs a third group separator.
    QTest::newRow("carry into a new group") << amount << 999999.995 << u"1.000.000,00"_s;
    // The two zeros before the point force at least two integer digits, so 5 prints as 05.
    QTest::newRow("two forced integer digits") << u"#,###,##00.00"_s << 5.0 << u"05,00"_s;
    // With no zero before the point, 0.5 prints without any integer digit.
    QTest::newRow("no forced integer digit") << u"#,###,##.00"_s << 0.5 << u",50"_s;
    // A semicolon splits the positive and negative sections, and the leading comma turns grouping
    // on.
    QTest::newRow("literal suffix") << u",0.00 TL;-,0.00 TL"_s << 1500.0 << u"1.500,00 TL"_s;
    // The negative section writes its own minus, so -2.5 shows exactly one sign.
    QTest::newRow("negative section") << u",0.00 TL;-,0.00 TL"_s << -2.5 << u"-2,50 TL"_s;
    // Text in single quotes is copied as it stands, without the quotes.
    QTest::newRow("quoted literal") << u"0.0' adet'"_s << 3.0 << u"3,0 adet"_s;
    // # decimals are optional: 2.5 keeps one decimal instead of being padded to two.
    QTest::newRow("optional decimals") << u"0.##"_s << 2.5 << u"2,5"_s;
}

void TestUtils::formatFloat()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(dataset::formatFloat(format, value), expected);
}

void TestUtils::yuvarla_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("0.125") << 0.125 << 0.13;
    QTest::newRow("-0.125") << -0.125 << -0.13;
    QTest::newRow("1.875") << 1.875 << 1.88;
    // 0.004 is below half a cent, so it rounds down to 0.
    QTest::newRow("below one cent") << 0.004 << 0.0;
    QTest::newRow("thousands") << 12345.675 << 12345.68;
    QTest::newRow("already rounded") << 99.99 << 99.99;
    // The double nearest 1.005 is slightly below it, yet 1.01 is expected.
    QTest::newRow("1.005") << 1.005 << 1.01;
}

void TestUtils::yuvarla()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(Yuvarla(value), expected);
}

void TestUtils::yuvarlaRunningSum()
{
    // Two marked cart lines of 0.125 each: the sum is rounded after every addition.
    double total = 0;
    // Rounding each partial sum: 0.125 becomes 0.13, then 0.13 + 0.125 = 0.255 becomes 0.26.
    // Rounding only once at the end would give 0.25.
    for (double line : {0.125, 0.125})
        total = Yuvarla(total + line);
    QCOMPARE(total, 0.26);
}

void TestUtils::sayiFormatlaOnlyFloatFields()
{
    ClientDataSet ds;
    // Five fields, one of each type, so only one of them is a Float field.
    ds.CreateDataSet({{QStringLiteral("FIYAT"), FieldType::Float},
                      {QStringLiteral("KUR"), FieldType::Currency},
                      {QStringLiteral("ORAN"), FieldType::Bcd},
                      {QStringLiteral("ADI"), FieldType::String},
                      {QStringLiteral("ADET"), FieldType::Integer}});
    // KUR is given a format of its own beforehand. The check below expects it to be unchanged
    // after SayiFormatla.
    ds.Fields(1).SetDisplayFormat(QStringLiteral("0.0000"));
    SayiFormatla(ds);
    QCOMPARE(ds.FieldByName(QStringLiteral("FIYAT")).DisplayFormat(), dataset::AmountFormat);
    QCOMPARE(ds.FieldByName(QStringLiteral("KUR")).DisplayFormat(), QStringLiteral("0.0000"));
    // Bcd, String and Integer fields all stay without a display format.
    QVERIFY(ds.FieldByName(QStringLiteral("ORAN")).DisplayFormat().isEmpty());
    QVERIFY(ds.FieldByName(QStringLiteral("ADI")).DisplayFormat().isEmpty());
    QVERIFY(ds.FieldByName(QStringLiteral("ADET")).DisplayFormat().isEmpty());
}

void TestUtils::seciliVarMi_data()
{
    QTest::addColumn<QList<int>>("marks");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("cursor"); // -1: past the last row

    // cursor records where SeciliVarMi leaves the current row: on the first marked row, or past
    // the end when no row is marked.
    QTest::newRow("empty cart") << QList<int>{} << false << -1;
    QTest::newRow("none marked") << QList<int>{0, 0, 0} << false << -1;
    // Rows 0 and 2 are marked, and the cursor stops at the first of them, row 0.
    QTest::newRow("first marked") << QList<int>{1, 0, 1} << true << 0;
    QTest::newRow("one marked in the middle") << QList<int>{0, 0, 1, 0} << true << 2;
    // The values 2 and -1 are not marks: only exactly 1 counts.
    QTest::newRow("only 1 counts as marked") << QList<int>{2, -1, 0} << false << -1;
}

void TestUtils::seciliVarMi()
{
    QFETCH(QList<int>, marks);
    QFETCH(bool, expected);
    QFETCH(int, cursor);

    ClientDataSet cart;
    cart.CreateDataSet({{QStringLiteral("SIRANO"), FieldType::Integer}, {QStringLiteral("SEC"), FieldType::Integer}});
    for (int i = 0; i < marks.size(); ++i) {
        cart.Append();
        // SIRANO is 100 plus the row index, so the current row's position can be read back from
        // it.
        cart.FieldByName(QStringLiteral("SIRANO")).SetValue(100 + i);
        cart.FieldByName(QStringLiteral("SEC")).SetValue(marks[i]);
    }
    QCOMPARE(SeciliVarMi(cart), expected);
    if (cursor < 0) {
        QVERIFY(cart.Eof());
    } else {
        QVERIFY(!cart.Eof());
        QCOMPARE(cart.FieldByName(QStringLiteral("SIRANO")).AsInteger(), 100 + cursor);
    }
}

void TestUtils::messageBoxLooks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("buttonTexts");

    QTest::newRow("warning") << int(mtUyari) << int(mbTamamSet) << u"Uyarı"_s << QStringList{u"Tamam"_s};
    QTest::newRow("error") << int(mtHata) << int(mbTamamSet) << u"Hata"_s << QStringList{u"Tamam"_s};
    QTest::newRow("information") << int(mtBilgi) << int(mbTamamSet) << u"Bilgi"_s << QStringList{u"Tamam"_s};
    QTest::newRow("question") << int(mtSoru) << int(mbEvetHayirSet) << u"Soru"_s << QStringList{u"Evet"_s, u"Hayır"_s};
    // Every remaining button flag in one set, to check the Turkish label of each.
    QTest::newRow("other buttons") << int(mtUyari)
                                   << int(MesajButonlari{mbVazgec, mbIptal, mbTekrar, mbAtla, mbTumuneHayir,
                                                         mbTumuneEvet})
                                   << u"Uyarı"_s << QStringList{u"Vazgeç"_s, u"İptal"_s,        u"Tekrar"_s,
                                                                u"Atla"_s,   u"Tümüne Hayır"_s, u"Tümüne Evet"_s};
}

void TestUtils::messageBoxLooks()
{
    QFETCH(int, kind);
    QFETCH(int, buttons);
    QFETCH(QString, caption);
    QFETCH(QStringList, buttonTexts);

    // The box has no parent, so the unique_ptr deletes it when the test ends.
    std::unique_ptr<QMessageBox> box(messagedialog::create({QStringLiteral("Metin"), kind, buttons, 0}, nullptr));
    QCOMPARE(box->windowTitle(), caption);
    QStringList texts;
    for (QAbstractButton *b : box->buttons())
        texts << b->text();
    // The lists are compared as sets, so the order in which QMessageBox lays out its buttons does
    // not matter.
    QCOMPARE(QSet<QString>(texts.begin(), texts.end()), QSet<QString>(buttonTexts.begin(), buttonTexts.end()));
}

void TestUtils::enterPressesTheDefaultButton_data()
{
    QTest::addColumn<MesajButonu>("defaultButton");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("result");
    // Each row gives the default button, the label expected to hold focus, and the result that
    // Enter should produce.
    QTest::newRow("default Evet") << mbEvet << u"Evet"_s << mrEvet;
    QTest::newRow("default Hayır") << mbHayir << u"Hayır"_s << mrHayir;
}

void TestUtils::enterPressesTheDefaultButton()
{
    QFETCH(MesajButonu, defaultButton);
    QFETCH(QString, focused);
    QFETCH(int, result);

    QWidget owner;
    owner.show();
    QString focusedText;
    // MesajGoster blocks in the dialog's own event loop. This zero-delay timer fires inside that
    // loop, records which button has focus and presses Return.
    QTimer::singleShot(0, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        // A failing QVERIFY here only returns from the lambda, but the failure is still recorded
        // for the test.
        QVERIFY(box);
        if (auto *button = qobject_cast<QAbstractButton *>(box->focusWidget()))
            focusedText = button->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(MesajGoster(QStringLiteral("Satırı silmek istiyor musunuz "), mtSoru, mbEvetHayirSet, defaultButton),
             result);
    // focusedText is read after MesajGoster returns, which is when the timer lambda has filled it
    // in.
    QCOMPARE(focusedText, focused);
}

// QTEST_MAIN creates the application object and runs the slots. The moc include supplies the
// meta-object code for the Q_OBJECT class defined in this .cpp file.
QTEST_MAIN(TestUtils)
#include "tst_utils.moc"
