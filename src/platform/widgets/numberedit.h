#pragma once

#include <QLineEdit>

namespace widgets {

/// An amount box that always shows its value in its display format (",0.00 TL;-,0.00 TL",
/// "#,###,##0.00"), also while the user types: every keystroke is read back as a number in the
/// user's locale and shown formatted again, the caret staying beside the same digit. Only
/// digits, the decimal separator and the minus sign are typed; the decimal separator moves the
/// caret into the decimals; Backspace and Delete step over separators and literal text; pasted
/// text keeps its digits. Digits beyond the format's decimals are dropped, so the value is
/// always what the box shows.
///
/// Limits, when set, are applied when the box loses the focus and by setValue, never while
/// typing. Enter is left to the owner (returnPressed, or a key filter).
class NumberEdit final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NumberEdit)

public:
    explicit NumberEdit(QWidget *parent = nullptr);

    /// The value; 0 while nothing was entered.
    double value() const { return m_value; }
    /// Sets and shows a value, brought into the limits when they are set; NaN counts as 0.
    void setValue(double value);

    /// The picture format of dataset::formatFloat; the default is "#,###,##0.00".
    void setDisplayFormat(const QString &format);
    QString displayFormat() const { return m_format; }

    /// Limits applied on leaving the box and by setValue; a negative minimum lets the user
    /// type a minus sign.
    void setRange(double minimum, double maximum);
    /// No limits (the default).
    void clearRange();
    bool hasRange() const { return m_hasRange; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }

signals:
    /// The value changed, by typing or by code.
    void valueChanged(double value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void reformatTyped(const QString &typed);
    void showValue(double value);
    void store(double value);
    bool negativesAllowed() const { return !m_hasRange || m_minimum < 0; }

    QString m_format;
    int m_decimals = 2;
    double m_value = 0;
    bool m_hasRange = false;
    double m_minimum = 0;
    double m_maximum = 0;
};

} // namespace widgets
