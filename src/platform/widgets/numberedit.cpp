#include "numberedit.h"

#include "platform/dataset/numberformat.h"

#include <QKeyEvent>
#include <QLocale>
#include <cmath>

namespace widgets {
namespace {

// Digits before the decimal point that a double still holds exactly enough.
constexpr int MaxIntegerDigits = 15;

// Most decimals the format shows: the placeholders after the first '.' of its first section.
int formatDecimals(const QString &format)
{
    if (format.isEmpty())
        return MaxIntegerDigits; // the plain form shows what the number has
    QChar quote;
    bool afterPoint = false;
    int decimals = 0;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            if (afterPoint)
                break;
            quote = c;
        } else if (c == u';') {
            break;
        } else if (!afterPoint) {
            afterPoint = c == u'.';
        } else if (c == u'0' || c == u'#') {
            ++decimals;
        } else {
            break;
        }
    }
    return decimals;
}

bool isMinus(QChar c)
{
    return c == u'-' || c == QChar(0x2212) || QLocale().negativeSign() == QString(c);
}

// Where the number sits in a shown text: first and last digit, and the decimal point after the
// first digit (-1 when none).
struct Span
{
    qsizetype first = -1;
    qsizetype last = -1;
    qsizetype point = -1;
};

Span numberSpan(const QString &shown, const QString &point)
{
    Span s;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i].isDigit()) {
            if (s.first < 0)
                s.first = i;
            s.last = i;
        }
    }
    if (s.first >= 0) {
        const qsizetype p = shown.indexOf(point, s.first);
        if (p >= 0 && p <= s.last + 1)
            s.point = p;
    }
    return s;
}

} // namespace

NumberEdit::NumberEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &NumberEdit::reformatTyped);
    setDisplayFormat(dataset::AmountFormat);
}

void NumberEdit::setValue(double value)
{
    if (!std::isfinite(value))
        value = 0;
    if (m_hasRange)
        value = std::clamp(value, m_minimum, m_maximum);
    showValue(value);
    store(value);
}

void NumberEdit::setDisplayFormat(const QString &format)
{
    m_format = format;
    m_decimals = formatDecimals(format);
    showValue(m_value);
}

void NumberEdit::setRange(double minimum, double maximum)
{
    m_hasRange = true;
    m_minimum = std::min(minimum, maximum);
    m_maximum = std::max(minimum, maximum);
}

void NumberEdit::clearRange()
{
    m_hasRange = false;
}

void NumberEdit::showValue(double value)
{
    setText(dataset::formatFloat(m_format, value));
}

void NumberEdit::store(double value)
{
    value += 0.0; // no negative zero
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(value);
}

// Reads what the user's keystroke left in the box as a number and shows it formatted again,
// the caret kept beside the same digit: counted from the decimal point leftwards in the
// integer part (so grouping separators coming and going do not move it), rightwards in the
// decimals.
void NumberEdit::reformatTyped(const QString &typed)
{
    const QString point = QLocale().decimalPoint();
    const qsizetype caret = cursorPosition();
    bool negative = false, hasPoint = false, caretInDecimals = false;
    QString integerDigits, decimalDigits;
    int integerDigitsAfterCaret = 0, decimalDigitsBeforeCaret = 0;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed[i];
        if (c.isDigit()) {
            const QChar digit(u'0' + c.digitValue());
            if (!hasPoint) {
                integerDigits += digit;
                integerDigitsAfterCaret += i >= caret;
            } else if (decimalDigits.size() < m_decimals) { // later decimals are dropped
                decimalDigits += digit;
                decimalDigitsBeforeCaret += i < caret;
            }
        } else if (!hasPoint && m_decimals > 0 && QStringView(typed).mid(i).startsWith(point)) {
            hasPoint = true;
            caretInDecimals = i < caret;
            i += point.size() - 1;
        } else if (isMinus(c)) {
            negative = !negative;
        }
    }
    while (integerDigits.size() > 1 && integerDigits.startsWith(u'0'))
        integerDigits.remove(0, 1);
    if (integerDigits.size() > MaxIntegerDigits) { // refuse the keystroke
        const qsizetype back = qMax<qsizetype>(0, caret - 1);
        showValue(m_value);
        setCursorPosition(int(qMin(back, text().size())));
        return;
    }
    negative = negative && negativesAllowed();

    const QString number = (integerDigits.isEmpty() ? QStringLiteral("0") : integerDigits) + u'.' +
                           (decimalDigits.isEmpty() ? QStringLiteral("0") : decimalDigits);
    const double magnitude = number.toDouble();
    const double value = negative ? -magnitude : magnitude;

    QString shown = dataset::formatFloat(m_format, value);
    if (negative && magnitude == 0) // keep the typed sign until a digit follows
        shown.prepend(QLocale().negativeSign());
    // A format with optional decimals ("#.##") hides typed trailing zeros and a lone point.
    Span span = numberSpan(shown, point);
    if (hasPoint && span.first >= 0) {
        if (span.point < 0) {
            shown.insert(span.last + 1, point + decimalDigits);
        } else {
            const qsizetype shownDecimals = span.last - span.point - point.size() + 1;
            if (decimalDigits.size() > shownDecimals)
                shown.insert(span.last + 1, decimalDigits.mid(shownDecimals));
        }
        span = numberSpan(shown, point);
    }
    setText(shown);

    qsizetype pos = shown.size();
    if (span.first >= 0) {
        if (caretInDecimals && span.point >= 0) {
            pos = qMin(span.point + point.size() + decimalDigitsBeforeCaret, span.last + 1);
        } else {
            pos = span.point >= 0 ? span.point : span.last + 1;
            for (int left = integerDigitsAfterCaret; left > 0 && pos > span.first;) {
                --pos;
                left -= shown[pos].isDigit();
            }
        }
    }
    setCursorPosition(int(pos));
    store(value);
}

void NumberEdit::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString current = text();
    const int caret = cursorPosition();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));

    // Backspace and Delete step over separators and literal text instead of removing them.
    if (plain && !hasSelectedText()) {
        if (event->key() == Qt::Key_Backspace && caret > 0 && !current[caret - 1].isDigit() &&
            !isMinus(current[caret - 1])) {
            setCursorPosition(caret - 1);
            return;
        }
        if (event->key() == Qt::Key_Delete && caret < current.size() && !current[caret].isDigit() &&
            !isMinus(current[caret])) {
            setCursorPosition(caret + 1);
            return;
        }
    }

    const QString typed = event->text();
    if (plain && !typed.isEmpty() && typed[0].isPrint()) {
        const QString point = QLocale().decimalPoint();
        const bool keypadPoint = (event->modifiers() & Qt::KeypadModifier) && (typed == u"." || typed == u",");
        if (typed == point || keypadPoint) {
            if (m_decimals == 0)
                return;
            const Span span = numberSpan(current, point);
            if (span.point >= 0) { // into the decimals
                setCursorPosition(int(span.point + point.size()));
                return;
            }
            insert(point); // a format with optional decimals shows none yet
            reformatTyped(text());
            return;
        }
        if (isMinus(typed[0])) {
            if (negativesAllowed())
                QLineEdit::keyPressEvent(event);
            return;
        }
        if (!typed[0].isDigit())
            return; // letters and grouping separators are not typed
    }
    QLineEdit::keyPressEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    setValue(m_value); // limits, and a lone typed minus disappears
}

} // namespace widgets
