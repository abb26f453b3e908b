#pragma once

#include <QSpinBox>
#include <optional>

namespace widgets {

/// A whole-number box with arrows that step by singleStep. The user may type any whole number;
/// the limits are applied when the box loses the focus (and to stepping and setValue), never
/// while typing, so text() can hold a number beyond them until then. A text that is no number
/// becomes the minimum on leaving. Enter does not apply the limits either: it is left to the
/// owner (a key filter, or the dialog's default button).
///
/// Reading: text() is what is shown, typedValue() the number in it as typed, value() the last
/// readable number brought into the limits. The default limits are 0 and INT_MAX.
class SpinEdit final : public QSpinBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpinEdit)

public:
    explicit SpinEdit(QWidget *parent = nullptr);

    /// The number in the text, outside the limits as typed; nothing when the text is no number.
    std::optional<int> typedValue() const;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
    void fixup(QString &input) const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::optional<int> parse(const QString &text) const;
};

} // namespace widgets
