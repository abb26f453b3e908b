/*
 * Turns a small HTML subset into runs of text that share one font and one colour. The parser walks
 * the text, decoding entities in plain text and in attribute values, and keeps a stack of open
 * tags, each with the style it replaced. Bold, italic, underline and font tags change the current
 * style, br and p become a space, and any other tag is dropped while its text stays. Builder
 * collapses blanks and starts a new run whenever the style changes.
 */
#include "marqueehtml.h"

#include <QHash>
#include <array>

namespace widgets {
namespace {

// An invalid colour means the HTML set none.
struct Style
{
    QFont font;
    QColor color;
};

// Pixel-size factors of HTML font sizes 1 to 7 relative to size 3.
constexpr std::array<qreal, 7> HtmlSizeFactor{0.625, 0.8125, 1.0, 1.125, 1.5, 2.0, 3.0};

// Returns an empty text for anything it cannot decode, which the caller takes as keep-as-written;
// named entities match in any letter case.
QString decodeEntity(QStringView name)
{
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("nbsp"), QString(QChar(0xA0))},
        {QStringLiteral("quot"), QStringLiteral("\"")}, {QStringLiteral("apos"), QStringLiteral("'")}};
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                  : name.mid(1).toUInt(&ok, 10);
        // Zero, values past the Unicode range and surrogate halves are rejected; #x41 and #65 both
        // give A.
        if (ok && code > 0 && code <= 0x10FFFF && !QChar::isSurrogate(code))
            return QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        return {};
    }
    return named.value(name.toString().toLower());
}

// Replaces the entities of a piece of text; an unknown or unterminated one stays as written.
QString decodeEntities(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            const qsizetype end = text.indexOf(u';', i + 1);
            // The semicolon must lie within 10 characters of the '&', so names of up to 9
            // characters are tried; in "&amp;", i is 0, end is 4 and the name is amp.
            if (end > i + 1 && end - i <= 10) {
                const QString decoded = decodeEntity(text.mid(i + 1, end - i - 1));
                if (!decoded.isEmpty()) {
                    out += decoded;
                    i = end;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

// Attributes of a tag body such as `font face="Arial" size=4 color='red'`.
QHash<QString, QString> attributes(QStringView body)
{
    // Names are lower-cased. A name without '=' gets an empty value, an unterminated quote takes
    // the rest of the body, and a repeated name keeps its last value.
    QHash<QString, QString> result;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < body.size() && body[i].isSpace())
            ++i;
    };
    while (i < body.size()) {
        skipBlanks();
        const qsizetype nameStart = i;
        while (i < body.size() && !body[i].isSpace() && body[i] != u'=')
            ++i;
        const QString name = body.mid(nameStart, i - nameStart).toString().toLower();
        skipBlanks();
        QString value;
        if (i < body.size() && body[i] == u'=') {
            ++i;
            skipBlanks();
            if (i < body.size() && (body[i] == u'"' || body[i] == u'\'')) {
                const QChar quote = body[i++];
                const qsizetype end = body.indexOf(quote, i);
                const qsizetype stop = end < 0 ? body.size() : end;
                value = body.mid(i, stop - i).toString();
                // After an unterminated quote this steps one past the end, which the loop
                // condition absorbs.
                i = stop + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < body.size() && !body[i].isSpace())
                    ++i;
                value = body.mid(valueStart, i - valueStart).toString();
            }
        }
        if (!name.isEmpty())
            result.insert(name, decodeEntities(value));
    }
    return result;
}

QColor colourFrom(QString value)
{
    value = value.trimmed();
    // A leading cl is dropped, so clRed is looked up as Red.
    if (value.startsWith(u"cl", Qt::CaseInsensitive))
        value = value.mid(2);
    QColor colour = QColor::fromString(value);
    if (!colour.isValid() && value.size() == 6) // "ff0000" without its '#'
        colour = QColor::fromString(u'#' + value);
    return colour;
}

void applyFontTag(Style &style, const QHash<QString, QString> &attrs, const QFont &base)
{
    // Only the first family of a comma-separated list is used.
    if (const QString face = attrs.value(QStringLiteral("face")).section(u',', 0, 0).trimmed(); !face.isEmpty())
        style.font.setFamilies({face});
    if (const QString size = attrs.value(QStringLiteral("size")).trimmed(); !size.isEmpty()) {
        bool ok = false;
        const int n = size.toInt(&ok);
        if (ok) {
            const bool relative = size.startsWith(u'+') || size.startsWith(u'-');
            // Signed sizes are relative to 3 and clamped to 1–7, unsigned 1–7 use the table, 8–400
            // are point sizes, and anything else is ignored. For example, +2 gives 5 and factor
            // 1.5, so a 16-pixel base becomes 24 pixels. Sizes scale the base font, not the
            // enclosing style.
            if (relative || (n >= 1 && n <= 7)) {
                const int htmlSize = qBound(1, relative ? 3 + n : n, 7);
                const qreal factor = HtmlSizeFactor[htmlSize - 1];
                // Follows the base font's unit: pixel size when it has one, point size otherwise.
                if (base.pixelSize() > 0)
                    style.font.setPixelSize(qMax(1, qRound(base.pixelSize() * factor)));
                else
                    style.font.setPointSizeF(base.pointSizeF() * factor);
            } else if (n > 7 && n <= 400) {
                style.font.setPointSize(n);
            }
        }
    }
    if (const QString colour = attrs.value(QStringLiteral("color")); !colour.isEmpty()) {
        if (const QColor c = colourFrom(colour); c.isValid())
            style.color = c;
    }
}

class Builder
{
public:
    QList<MarqueeRun> runs;

    void text(const QString &decoded, const Style &style)
    {
        for (const QChar c : decoded) {
            // U+00A0 is not among these characters, so &nbsp; survives the collapsing.
            const bool blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
            if (blank) {
                // The flag outlives each call, so blanks from neighbouring text pieces and from br
                // and p tags also collapse into one space; a leading blank is kept.
                if (m_lastWasBlank)
                    continue;
                append(u' ', style);
                m_lastWasBlank = true;
            } else {
                append(c, style);
                m_lastWasBlank = false;
            }
        }
    }

private:
    void append(QChar c, const Style &style)
    {
        // A new run starts only when the font or the colour differs from the last run's.
        if (runs.isEmpty() || runs.last().font != style.font || runs.last().color != style.color)
            runs.append({QString(), style.font, style.color});
        runs.last().text += c;
    }

    bool m_lastWasBlank = false;
};

} // namespace

QList<MarqueeRun> parseMarqueeHtml(const QString &html, const QFont &base)
{
    Builder builder;
    // Each opening tag pushes the style before it; its closing tag returns to that style, also
    // closing any tag opened inside it and left open.
    QList<QPair<QString, Style>> open;
    Style style{base, QColor()};

    qsizetype i = 0;
    while (i < html.size()) {
        if (html[i] != u'<') {
            qsizetype next = html.indexOf(u'<', i);
            if (next < 0)
                next = html.size();
            builder.text(decodeEntities(QStringView(html).mid(i, next - i)), style);
            i = next;
            continue;
        }
        // An unterminated comment swallows the rest of the input.
        if (QStringView(html).mid(i).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
            i = end < 0 ? html.size() : end + 3;
            continue;
        }
        const qsizetype close = html.indexOf(u'>', i + 1);
        if (close < 0) { // a lone '<' is text
            // The rest is taken as written, without entity decoding.
            builder.text(html.mid(i), style);
            break;
        }
        QStringView body = QStringView(html).mid(i + 1, close - i - 1).trimmed();
        i = close + 1;
        const bool closing = body.startsWith(u'/');
        if (closing)
            body = body.mid(1).trimmed();
        // Drops the slash of a self-closing tag such as <br/>.
        if (body.endsWith(u'/'))
            body.chop(1);
        qsizetype nameEnd = 0;
        while (nameEnd < body.size() && !body[nameEnd].isSpace())
            ++nameEnd;
        const QString name = body.left(nameEnd).toString().toLower();

        // Opening and closing forms alike become one space.
        if (name == u"br" || name == u"p") {
            builder.text(QStringLiteral(" "), style);
            continue;
        }
        // Any other tag is skipped, while the text around it is kept.
        if (name != u"b" && name != u"strong" && name != u"i" && name != u"em" && name != u"u" && name != u"font" &&
            name != u"a")
            continue;
        if (closing) {
            // Searches from the innermost open tag: in <b>x<i>y</b>z, the </b> restores the style
            // from before <b> and pops <i> too, so z is plain. A closing tag with no open match
            // changes nothing.
            for (qsizetype k = open.size() - 1; k >= 0; --k) {
                if (open[k].first == name) {
                    style = open[k].second;
                    open.resize(k);
                    break;
                }
            }
            continue;
        }
        open.append({name, style});
        if (name == u"b" || name == u"strong")
            style.font.setBold(true);
        else if (name == u"i" || name == u"em")
            style.font.setItalic(true);
        else if (name == u"u")
            style.font.setUnderline(true);
        else if (name == u"font")
            applyFontTag(style, attributes(body.mid(nameEnd)), base);
        // <a href> keeps the style: links are shown as plain text
    }
    return builder.runs;
}

} // namespace widgets
