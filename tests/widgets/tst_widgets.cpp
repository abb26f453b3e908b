/*
 * Tests for the program's custom widgets, run under a Turkish default locale: a busy indicator and
 * an animated picture that run only while visible, an HTML parser and two scrolling marquees, a
 * formatted number editor and an integer spin editor. Pictures are built in memory. gif writes a
 * tiny GIF byte by byte, and still encodes a plain image through Qt's image writers, so no files
 * are read. describe turns parsed marquee runs into short strings that data rows can list.
 * FocusWindow places a widget next to a second line edit so a test can give focus and take it
 * away. Checks that depend on timers or focus use QTRY_ macros, which keep processing events until
 * the condition holds or a timeout passes.
 */
#include "platform/dataset/numberformat.h"
#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/busyindicator.h"
#include "platform/widgets/htmlmarquee.h"
#include "platform/widgets/numberedit.h"
#include "platform/widgets/picturemarquee.h"
#include "platform/widgets/spinedit.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTestEventList>

using namespace Qt::StringLiterals;
using namespace widgets;

namespace {

// A 3 × 2 GIF whose 1 × 1 frames paint the top-left pixel red, then blue (50 ms each, looping).
// The one-frame variant has no loop extension.
QByteArray gif(bool animated)
{
    // The file is appended in order: header, screen and colour table, the optional loop extension,
    // then one or two frames and the closing byte.
    QByteArray g("GIF89a");
    g += QByteArray::fromHex("0300 0200 81 00 00");          // screen 3 × 2, four global colours
    g += QByteArray::fromHex("ff0000 0000ff 00ff00 000000"); // red, blue, green, black
    if (animated)
        g += QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" + QByteArray::fromHex("03 01 0000 00");
    // Each call appends one frame: its delay, its 1 × 1 placement, and the compressed pixel data
    // passed in as hex.
    auto frame = [&g](const char *lzw) {
        g += QByteArray::fromHex("21f904 00 0500 00 00");      // 5/100 s
        g += QByteArray::fromHex("2c 0000 0000 0100 0100 00"); // 1 × 1 at the origin
        g += QByteArray::fromHex("02 02") + QByteArray::fromHex(lzw) + QByteArray::fromHex("00");
    };
    frame("4401"); // colour 0
    if (animated)
        frame("4c01"); // colour 1
    // A single ';' closes the stream. Rows that cut the GIF short lose this byte along with the
    // rest.
    g += ';';
    return g;
}

// Encodes a solid green 4 × 3 image in the named Qt format. This gives a single-frame picture of a
// known size in any format the image plugins can write.
QByteArray still(const char *format)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before save. The encoded bytes land in the array it
    // wraps.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// "text|flags": b/i/u, the colour, the pixel size and family where they differ from the base.
QStringList describe(const QList<MarqueeRun> &runs, const QFont &base)
{
    // Each run becomes its text, a '|' and space-separated flags. A run in the base style ends
    // with a bare '|', for example "a|".
    QStringList out;
    for (const MarqueeRun &r : runs) {
        QStringList flags;
        QString letters;
        if (r.font.bold())
            letters += u'b';
        if (r.font.italic())
            letters += u'i';
        if (r.font.underline())
            letters += u'u';
        if (!letters.isEmpty())
            flags << letters;
        // An invalid colour means the run keeps the default colour, so no colour flag is written.
        if (r.color.isValid())
            flags << r.color.name();
        // Size and family are listed only where they differ from the base font, which keeps the
        // expected rows short.
        if (r.font.pixelSize() != base.pixelSize())
            flags << u"%1px"_s.arg(r.font.pixelSize());
        if (r.font.family() != base.family())
            flags << r.font.family();
        out << r.text + u'|' + flags.join(u' ');
    }
    return out;
}

// A window holding the widget under test and a second box to move the focus to.
struct FocusWindow
{
    QWidget window;
    QLineEdit *other;

    // Reparents subject into the window, which then owns it. Tests therefore create the widget
    // with new and never delete it.
    explicit FocusWindow(QWidget *subject)
    {
        subject->setParent(&window);
        subject->setGeometry(10, 10, 200, 30);
        other = new QLineEdit(&window);
        other->setGeometry(10, 50, 200, 30);
        window.resize(220, 90);
        window.show();
        // Activating the window lets setFocus take effect. Focus can still arrive after the
        // constructor returns, which is why the tests wait for it with QTRY_VERIFY.
        QApplication::setActiveWindow(&window);
        subject->setFocus();
    }
};

} // namespace

// Private slots run as tests, and each _data slot feeds the slot of the same name.
class TestWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void busyIndicatorRunsOnlyWhileVisible();
    void animatedPictureLoads_data();
    void animatedPictureLoads();
    void animatedPicturePlaysWhileShown();

    void marqueeHtml_data();
    void marqueeHtml();
    void htmlMarqueeScrolls();
    void pictureMarqueeDrawsItsItem();

    void numberEditShowsFormatWhileFocused_data();
    void numberEditShowsFormatWhileFocused();
    void numberEditTyping_data();
    void numberEditTyping();
    void numberEditLimitsAndReadOnly();

    void spinEdit_data();
    void spinEdit();
};

void TestWidgets::initTestCase()
{
    // Sets the Turkish default locale before every test, which gives the comma decimals and dot
    // grouping in the expected texts.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TestWidgets::busyIndicatorRunsOnlyWhileVisible()
{
    QWidget window;
    auto *busy = new BusyIndicator(&window);
    // The indicator has a fixed size of 28 × 27 straight after construction.
    QCOMPARE(busy->size(), QSize(28, 27));
    // Hidden before the window is shown, so showing the window must not start it.
    busy->hide();
    window.show();
    QVERIFY(!busy->isRunning());

    busy->show();
    QVERIFY(busy->isRunning());
    const int first = busy->frame();
    // A changing frame proves a timer really drives the indicator, not just a flag.
    QTRY_VERIFY(busy->frame() != first);

    busy->hide();
    QVERIFY(!busy->isRunning());
    busy->show();
    QVERIFY(busy->isRunning());
    // The indicator itself stays visible here, so it is the window's visibility that stops it.
    window.hide(); // hiding the window stops it as well
    QVERIFY(!busy->isRunning());
}

void TestWidgets::animatedPictureLoads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("animated");
    QTest::addColumn<QSize>("size");

    // Columns: whether loading succeeds, whether the picture is animated, and its size when
    // loaded.
    QTest::newRow("animated gif") << gif(true) << true << true << QSize(3, 2);
    QTest::newRow("one-frame gif") << gif(false) << true << false << QSize(3, 2);
    QTest::newRow("png") << still("PNG") << true << false << QSize(4, 3);
    QTest::newRow("jpeg") << still("JPEG") << true << false << QSize(4, 3);
    QTest::newRow("bmp") << still("BMP") << true << false << QSize(4, 3);
    // A truncated GIF must be refused as a whole rather than shown in part.
    QTest::newRow("cut-off gif") << gif(true).left(40) << false << false << QSize();
    // A valid signature followed by bad data is refused as well.
    QTest::newRow("gif header and rubbish") << QByteArray("GIF89a\x01\x02rubbish") << false << false << QSize();
    QTest::newRow("no picture") << QByteArray("merhaba dünya") << false << false << QSize();
    QTest::newRow("empty") << QByteArray() << false << false << QSize();
}

// Whatever arrives replaces the previous picture: bytes that are no picture leave it empty.
void TestWidgets::animatedPictureLoads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loaded);
    QFETCH(bool, animated);
    QFETCH(QSize, size);

    AnimatedPicture picture;
    // A PNG is loaded first, so every row also checks that a failed load clears the earlier
    // picture.
    QVERIFY(picture.setData(still("PNG")));
    QCOMPARE(picture.setData(bytes), loaded);
    QCOMPARE(picture.hasPicture(), loaded);
    QCOMPARE(picture.isAnimated(), animated);
    // Without a picture the size reads 0 × 0, not an invalid QSize.
    QCOMPARE(picture.pictureSize(), loaded ? size : QSize(0, 0));
}

void TestWidgets::animatedPicturePlaysWhileShown()
{
    QWidget window;
    auto *picture = new AnimatedPicture(&window);
    picture->resize(30, 20);
    window.show();
    // The widget is already shown, so setData starts playing at once.
    QVERIFY(picture->setData(gif(true)));
    QVERIFY(picture->isPlaying());

    // Frames alternate and the animation loops.
    QSignalSpy frames(picture, &AnimatedPicture::frameChanged);
    // Waiting first for blue and then for red shows that the second frame appears and that the
    // loop comes back to the first.
    QTRY_COMPARE(picture->currentImage().pixelColor(0, 0), QColor(Qt::blue));
    QTRY_COMPARE(picture->currentImage().pixelColor(0, 0), QColor(Qt::red));
    QVERIFY(frames.count() >= 2);
    // Stretched: the top-left picture pixel covers the top-left 10 × 10 of the widget.
    const QColor painted = picture->grab().toImage().pixelColor(4, 4);
    // Either frame colour is accepted, since the animation keeps running. On failure, the colour
    // actually found is printed.
    QVERIFY2(painted == Qt::red || painted == Qt::blue, qPrintable(painted.name()));

    picture->hide();
    QVERIFY(!picture->isPlaying());
    picture->show();
    QVERIFY(picture->isPlaying());

    // With auto height, the widget height follows the picture: 2 for the GIF, then 0 once bad
    // bytes have emptied it.
    picture->setAutoHeight(true);
    QCOMPARE(picture->height(), 2);
    QVERIFY(!picture->setData("kırık"));
    QCOMPARE(picture->height(), 0);
}

void TestWidgets::marqueeHtml_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("runs");

    // Runs of blanks, newlines and tabs collapse into a single space.
    QTest::newRow("blanks collapse") << u"Merhaba  dünya\n\t!"_s << QStringList{u"Merhaba dünya !|"_s};
    // Styles nest: c lies inside both b and i, so it gets both flags.
    QTest::newRow("bold, italic, underline")
        << u"a<b>b<i>c</i></b><u>d</u>"_s << QStringList{u"a|"_s, u"b|b"_s, u"c|bi"_s, u"d|u"_s};
    // Colour, size and face all apply to one run. With the 24 px base, size 5 is expected to give
    // 36 px.
    QTest::newRow("font tag") << uR"(<font color="#FF0000" size="5" face="DejaVu Serif">x</font>y)"_s
                              << QStringList{u"x|#ff0000 36px DejaVu Serif"_s, u"y|"_s};
    // Colour names are accepted in any letter case, with or without quotes.
    QTest::newRow("colour names") << u"<font color=red>a</font><FONT COLOR=clBlue>b</FONT>"_s
                                  << QStringList{u"a|#ff0000"_s, u"b|#0000ff"_s};
    // Relative sizes step from the base of 24 px: +1 gives 27 px and -2 gives 15 px.
    QTest::newRow("relative size") << u"<font size=+1>a</font><font size=-2>b</font>"_s
                                   << QStringList{u"a|27px"_s, u"b|15px"_s};
    // Named and numeric entities are decoded, and &nbsp; becomes U+00A0. An unknown entity is kept
    // exactly as written.
    QTest::newRow("entities") << u"a &amp; b &lt;c&gt;&nbsp;&quot;x&quot; &bogus; &#304;&#x15F;"_s
                              << QStringList{u"a & b <c>\u00A0\"x\" &bogus; İş|"_s};
    // <br> becomes a space, and a link keeps only its text, with no style of its own.
    QTest::newRow("line break and link") << uR"(satır<br>iki <a href="http://x">bağlantı</a>)"_s
                                         << QStringList{u"satır iki bağlantı|"_s};
    // A closing tag that was never opened is ignored, and the unclosed <b> lasts to the end of the
    // text.
    QTest::newRow("unclosed tag and stray closing tag") << u"<b>kalın</i> hâlâ"_s << QStringList{u"kalın hâlâ|b"_s};
    // Closing font also ends the b opened inside it, so the second b is plain again.
    QTest::newRow("closing the outer tag closes the inner")
        << u"<font color=red><b>a</font>b"_s << QStringList{u"a|b #ff0000"_s, u"b|"_s};
    // Unknown tags are dropped, comments vanish, and a < that starts no tag is kept as text.
    QTest::newRow("unknown tags, comments, a lone <")
        << u"<span>x</span><!-- not shown --> 3 < 4"_s << QStringList{u"x 3 < 4|"_s};
    QTest::newRow("empty") << QString() << QStringList();
}

void TestWidgets::marqueeHtml()
{
    QFETCH(QString, html);
    QFETCH(QStringList, runs);
    // A fixed base font makes the pixel-size and family comparisons in describe independent of the
    // system's default font.
    QFont base(u"Liberation Sans"_s);
    base.setPixelSize(24);
    QCOMPARE(describe(parseMarqueeHtml(html, base), base), runs);
}

void TestWidgets::htmlMarqueeScrolls()
{
    HtmlMarquee marquee;
    marquee.setGeometry(400, 400, 300, 40); // away from the mouse, which would pause it
    marquee.addItem(u"<b>bir</b>"_s);
    marquee.addItem(u"iki"_s);
    QFont bold = marquee.font();
    bold.setBold(true);
    // The expected width is each item's advance in its own font plus a 5-pixel gap between the two
    // items, rounded up.
    const qreal expected =
        QFontMetricsF(bold).horizontalAdvance(u"bir"_s) + 5 + QFontMetricsF(marquee.font()).horizontalAdvance(u"iki"_s);
    QCOMPARE(marquee.contentWidth(), int(std::ceil(expected)));

    marquee.start();
    QVERIFY(!marquee.isScrolling()); // not shown yet
    marquee.show();
    // Once started, showing the widget is enough to set it scrolling.
    QVERIFY(marquee.isScrolling());
    QTRY_VERIFY(marquee.offset() > 0);

    // Enter and leave events are sent directly, so the real mouse position plays no part.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&marquee, &enter);
    QVERIFY(!marquee.isScrolling()); // paused under the mouse
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&marquee, &leave);
    QVERIFY(marquee.isScrolling());

    marquee.hide();
    QVERIFY(!marquee.isScrolling());
    marquee.show();
    QVERIFY(marquee.isScrolling());

    marquee.clearItems(); // started but empty: nothing runs
    QVERIFY(marquee.isActive());
    QVERIFY(!marquee.isScrolling());
    // Clearing the items also resets the scroll offset to 0.
    QCOMPARE(marquee.offset(), 0.0);
    marquee.addItem(u"yeni"_s);
    // Adding an item to a marquee that is still started resumes scrolling without another call to
    // start.
    QVERIFY(marquee.isScrolling());
    marquee.stop();
    QVERIFY(!marquee.isScrolling());
}

void TestWidgets::pictureMarqueeDrawsItsItem()
{
    PictureMarquee marquee;
    marquee.setGeometry(400, 400, 200, 30); // away from the mouse, which would pause it
    // Every item is 50 pixels wide, and the marquee's height gives its other side.
    marquee.setItemWidth(50);
    marquee.start();
    marquee.show();
    QVERIFY(!marquee.isScrolling()); // nothing to draw yet

    QList<QRect> drawn;
    // Each paint passes the painter and the item's rectangle. Recording the rectangles shows where
    // the item has been drawn.
    marquee.setDrawItem([&drawn](QPainter *painter, const QRect &item) {
        painter->fillRect(item, Qt::darkGreen);
        drawn << item;
    });
    // Setting the callback is enough to start scrolling, because the marquee was already started.
    QVERIFY(marquee.isScrolling());
    // Waits until there have been at least two paints and the item has moved left between the
    // first and the last.
    QTRY_VERIFY(drawn.size() >= 2 && drawn.last().x() < drawn.first().x());
    // The item rectangle is 50 wide, as set, and takes the marquee's full 30 px height.
    QCOMPARE(drawn.last().size(), QSize(50, 30));
    QVERIFY(drawn.first().x() <= 200); // enters at the right edge
}

void TestWidgets::numberEditShowsFormatWhileFocused_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("amount") << dataset::AmountFormat << 1234.5 << u"1.234,50"_s;
    QTest::newRow("price with currency") << u",0.00 TL;-,0.00 TL"_s << 1500.0 << u"1.500,00 TL"_s;
    QTest::newRow("negative price") << u",0.00 TL;-,0.00 TL"_s << -2.5 << u"-2,50 TL"_s;
    // NaN is shown as zero in the amount format.
    QTest::newRow("NaN") << dataset::AmountFormat << qQNaN() << u"0,00"_s;
}

void TestWidgets::numberEditShowsFormatWhileFocused()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, text);

    auto *edit = new NumberEdit;
    edit->setDisplayFormat(format);
    edit->setValue(value);
    // FocusWindow takes ownership of edit and gives it focus.
    FocusWindow w(edit);
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), text);
    w.other->setFocus();
    QTRY_VERIFY(!edit->hasFocus());
    // The text is the same with and without focus, so focus never switches the edit to a raw
    // number.
    QCOMPARE(edit->text(), text);
}

void TestWidgets::numberEditTyping_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("start");
    QTest::addColumn<QTestEventList>("keys"); // typed after selecting everything
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // caret is the expected cursor position. -1 means it is not checked.
    QTest::addColumn<int>("caret");

    const QString amount = dataset::AmountFormat;
    const QString price = u",0.00 TL;-,0.00 TL"_s;
    auto typed = [](const QString &s) {
        QTestEventList keys;
        keys.addKeyClicks(s);
        return keys;
    };

    // Caret 9 sits right after the last digit of 1.234.567, before ",00".
    QTest::newRow("grouping appears while typing")
        << amount << 0.0 << typed(u"1234567"_s) << u"1.234.567,00"_s << 1234567.0 << 9;
    // Typing ',' moves into the decimals. After "1.234,5" the caret is at 7, just past the 5.
    QTest::newRow("decimal separator moves into the decimals")
        << amount << 0.0 << typed(u"1234,5"_s) << u"1.234,50"_s << 1234.5 << 7;
    // A third decimal has no place and is dropped, leaving the caret at 4, after the 3.
    QTest::newRow("a third decimal is dropped") << amount << 0.0 << typed(u"1,239"_s) << u"1,23"_s << 1.23 << 4;
    // '.' is the Turkish grouping separator and is refused like a letter. The caret ends at 3,
    // after "123".
    QTest::newRow("letters and grouping separators are not typed")
        << amount << 0.0 << typed(u"12a.3"_s) << u"123,00"_s << 123.0 << 3;
    // The caret ends at 8, after the 5 of "-1.234,5", before the ",0 TL" that follows.
    QTest::newRow("negative price") << price << 0.0 << typed(u"-1234,5"_s) << u"-1.234,50 TL"_s << -1234.5 << 8;
    QTest::newRow("a lone minus stays until the digits come")
        << price << 0.0 << typed(u"-"_s) << u"-0,00 TL"_s << 0.0 << -1;
    // A minus typed after the digits still makes the value negative.
    QTest::newRow("minus after the digits") << price << 0.0 << typed(u"12-"_s) << u"-12,00 TL"_s << -12.0 << -1;

    QTestEventList backspaces;
    backspaces.addKeyClick(Qt::Key_End);
    backspaces.addKeyClick(Qt::Key_Backspace); // " TL" is stepped over
    backspaces.addKeyClick(Qt::Key_Backspace);
    backspaces.addKeyClick(Qt::Key_Backspace);
    backspaces.addKeyClick(Qt::Key_Backspace); // removes the 0 of ",50"
    backspaces.addKeyClick(Qt::Key_Backspace); // removes the 5
    backspaces.addKeyClick(Qt::Key_Backspace); // steps over the decimal separator
    backspaces.addKeyClick(Qt::Key_Backspace); // removes the 2
    // From "12,50 TL": three backspaces pass the suffix, two clear the decimals, one passes the
    // comma and one deletes the 2. This leaves "1,00 TL" with the caret after the 1.
    QTest::newRow("backspace steps over separators") << price << 12.5 << backspaces << u"1,00 TL"_s << 1.0 << 1;

    QTestEventList middle;
    middle.addKeyClick(Qt::Key_Home);
    middle.addKeyClick(Qt::Key_Right);
    middle.addKeyClicks(u"9"_s);
    // Home and Right put the caret after the 1 of "1.234,00". Typing 9 makes 19234, shown as
    // "19.234,00" with the caret at 3, past the 9 and the moved dot.
    QTest::newRow("digit in the middle regroups") << amount << 1234.0 << middle << u"19.234,00"_s << 19234.0 << 3;

    QTestEventList paste;
    paste.addKeyClick(Qt::Key_V, Qt::ControlModifier);
    // Ctrl+V pastes "1.234,5", set in numberEditTyping, and reads it as a Turkish number.
    QTest::newRow("pasted Turkish number") << amount << 0.0 << paste << u"1.234,50"_s << 1234.5 << -1;
}

void TestWidgets::numberEditTyping()
{
    QFETCH(QString, format);
    QFETCH(double, start);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, caret);

    // The clipboard is filled on every row, but only the paste row reads it.
    QApplication::clipboard()->setText(u"1.234,5"_s);
    auto *edit = new NumberEdit;
    edit->setDisplayFormat(format);
    edit->setValue(start);
    FocusWindow w(edit);
    // The spy starts after setValue(start), so only changes caused by keys are counted.
    QSignalSpy changed(edit, &NumberEdit::valueChanged);
    edit->selectAll();
    keys.simulate(edit);

    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->value(), value);
    if (caret >= 0)
        QCOMPARE(edit->cursorPosition(), caret);
    // valueChanged must have fired exactly when the final value differs from start. The lone-minus
    // row ends at 0 and so expects no signal.
    QCOMPARE(changed.isEmpty(), value == start);
    if (!changed.isEmpty())
        QCOMPARE(changed.last().at(0).toDouble(), value);
}

void TestWidgets::numberEditLimitsAndReadOnly()
{
    auto *edit = new NumberEdit;
    edit->setDisplayFormat(u",0.00 TL;-,0.00 TL"_s);
    edit->setRange(0, 100);
    FocusWindow w(edit);
    QTRY_VERIFY(edit->hasFocus());

    edit->selectAll();
    QTest::keyClicks(edit, u"-150"_s); // no minus below a zero minimum; the maximum waits
    QCOMPARE(edit->text(), u"150,00 TL"_s);
    QCOMPARE(edit->value(), 150.0);
    w.other->setFocus();
    // Leaving the box clamps the typed 150 to the maximum of 100.
    QTRY_COMPARE(edit->text(), u"100,00 TL"_s);
    QCOMPARE(edit->value(), 100.0);

    edit->setValue(-5);
    // setValue clamps at once: -5 becomes the minimum, 0.
    QCOMPARE(edit->value(), 0.0);

    edit->setReadOnly(true);
    edit->setFocus();
    QTest::keyClicks(edit, u"7"_s);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Read-only refuses both typing and backspace, so the text stays that of the clamped 0.
    QCOMPARE(edit->text(), u"0,00 TL"_s);
}

void TestWidgets::spinEdit_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<QTestEventList>("keys"); // typed after selecting everything
    QTest::addColumn<bool>("leave");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // typed is the value typedValue should report. An invalid QVariant means it should hold no
    // value.
    QTest::addColumn<QVariant>("typed");

    // Types the text, then optionally presses one final key such as Return or Backspace.
    auto typed = [](const QString &s, Qt::Key last = Qt::Key_unknown) {
        QTestEventList keys;
        keys.addKeyClicks(s);
        if (last != Qt::Key_unknown)
            keys.addKeyClick(last);
        return keys;
    };

    // While typing, the text may exceed the maximum. value is clamped to 1000, while typedValue
    // keeps 5000.
    QTest::newRow("beyond the maximum while typing")
        << 1 << 1000 << 1 << typed(u"5000"_s) << false << u"5000"_s << 1000 << QVariant(5000);
    QTest::newRow("clamped on leaving") << 1 << 1000 << 1 << typed(u"5000"_s) << true << u"1000"_s << 1000
                                        << QVariant(1000);
    // Return commits nothing: the text stays 5000 as long as focus remains.
    QTest::newRow("Enter does not clamp")
        << 1 << 1000 << 1 << typed(u"5000"_s, Qt::Key_Return) << false << u"5000"_s << 1000 << QVariant(5000);
    QTest::newRow("below the minimum on leaving")
        << 1 << 1000 << 1 << typed(u"0"_s) << true << u"1"_s << 1 << QVariant(1);
    // Backspace after selecting all empties the text. Leaving then fills in the minimum.
    QTest::newRow("no number becomes the minimum on leaving")
        << 1 << 1000 << 1 << typed(QString(), Qt::Key_Backspace) << true << u"1"_s << 1 << QVariant(1);
    // With empty text, value still reports the minimum of 1 and typedValue holds nothing.
    QTest::newRow("empty while typing") << 1 << 1000 << 1 << typed(QString(), Qt::Key_Backspace) << false << QString()
                                        << 1 << QVariant();
    QTest::newRow("letters are refused") << 1 << 1000 << 1 << typed(u"1a2"_s) << false << u"12"_s << 12 << QVariant(12);

    QTestEventList up;
    up.addKeyClick(Qt::Key_Up);
    up.addKeyClick(Qt::Key_Up);
    // Two Up presses from 12 in steps of 12 give 36.
    QTest::newRow("arrows step by packs") << 12 << 10000 << 12 << up << false << u"36"_s << 36 << QVariant(36);
    QTestEventList down;
    down.addKeyClick(Qt::Key_Down);
    // Down at the minimum of 12 stays at 12.
    QTest::newRow("no step below the minimum") << 12 << 10000 << 12 << down << false << u"12"_s << 12 << QVariant(12);
}

void TestWidgets::spinEdit()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(QTestEventList, keys);
    QFETCH(bool, leave);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(QVariant, typed);

    auto *spin = new SpinEdit;
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    // Every row starts at its minimum, which is also the value expected when nothing valid is
    // typed.
    spin->setValue(minimum);
    FocusWindow w(spin);
    QTRY_VERIFY(spin->hasFocus());
    spin->selectAll();
    keys.simulate(spin);
    if (leave) {
        w.other->setFocus();
        QTRY_VERIFY(!spin->hasFocus());
    }
    QCOMPARE(spin->text(), text);
    QCOMPARE(spin->value(), value);
    // typedValue is an optional: it has a value exactly when the row's typed QVariant is valid.
    QCOMPARE(spin->typedValue().has_value(), typed.isValid());
    if (typed.isValid())
        QCOMPARE(*spin->typedValue(), typed.toInt());
}

// QTEST_MAIN creates the application and runs the slots. The moc include supplies the meta-object
// code for the class defined in this .cpp file.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
