#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

namespace widgets {

/// A piece of a scrolling text line in one style.
struct MarqueeRun
{
    QString text;
    QFont font;
    QColor color; // invalid: the widget's text colour
};

/// Turns the small HTML of the scrolling text into styled runs on one line:
/// - <b>, <i>, <u> and <font face=… size=… color=…> with their closing tags (an unclosed tag
///   lasts to the end); size 1 to 7 (or +n/-n) is the HTML scale around `base` as size 3,
///   larger numbers are points; colours are names, #rrggbb or "clRed" style names;
/// - <a href=…> shows its text; <br> and <p> become a blank; other tags are dropped;
/// - &amp; &lt; &gt; &nbsp; &quot; &apos; and &#n; / &#xh; entities; unknown ones stay as
///   written;
/// - runs of blanks, tabs and line breaks become one blank, as in HTML.
QList<MarqueeRun> parseMarqueeHtml(const QString &html, const QFont &base);

} // namespace widgets
