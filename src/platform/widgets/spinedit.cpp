#include "spinedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <limits>

namespace widgets {

SpinEdit::SpinEdit(QWidget *parent) : QSpinBox(parent)
{
    setRange(0, std::numeric_limits<int>::max());
}

std::optional<int> SpinEdit::parse(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    int n = locale().toInt(trimmed, &ok);
    if (!ok) // the C form as well, whatever the locale
        n = trimmed.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<int> SpinEdit::typedValue() const
{
    return parse(lineEdit()->displayText());
}

// Any whole number may be typed; a sign alone, or nothing, is a start.
QValidator::State SpinEdit::validate(QString &input, int &) const
{
    const QString trimmed = input.trimmed();
    if (trimmed.isEmpty() || ((trimmed == u"-" || trimmed == locale().negativeSign()) && minimum() < 0))
        return QValidator::Intermediate;
    return parse(input) ? QValidator::Acceptable : QValidator::Invalid;
}

int SpinEdit::valueFromText(const QString &text) const
{
    return parse(text).value_or(minimum()); // the spin box then applies the limits
}

void SpinEdit::fixup(QString &input) const
{
    if (!parse(input))
        input = textFromValue(minimum());
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

} // namespace widgets
