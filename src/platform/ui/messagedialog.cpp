/*
 * Builds and runs Turkish-captioned QMessageBox dialogs for uihooks messages. create maps the
 * message kind to a title and icon, and maps each set bit of the button mask to an entry of
 * buttonKinds. It tags every button with its result code in a dynamic property, which exec reads
 * back from the clicked button. A font set through setMessageFont is applied by create and
 * execPlain, but not by execErrorReport.
 */
#include "messagedialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <optional>

namespace messagedialog {
namespace {

// One entry per button identifier: the QMessageBox button to add, its Turkish caption, and the
// result code exec returns when that button is clicked.
struct ButtonKind
{
    QMessageBox::StandardButton standard; // NoButton: a button of our own
    const char *caption;                  // UTF-8; null keeps the standard caption
    int result;
};

// Indexed by the button identifier (bit n of a button set).
const std::array<ButtonKind, 11> buttonKinds{{
    {QMessageBox::Yes, "Evet", Yes},
    {QMessageBox::No, "Hayır", No},
    {QMessageBox::Ok, "Tamam", Ok},
    {QMessageBox::Cancel, "Vazgeç", Cancel},
    {QMessageBox::Abort, "İptal", Abort},
    {QMessageBox::Retry, "Tekrar", Retry},
    {QMessageBox::Ignore, "Atla", Ignore},
    {QMessageBox::NoButton, nullptr, All},
    {QMessageBox::NoToAll, "Tümüne Hayır", NoToAll},
    {QMessageBox::YesToAll, "Tümüne Evet", YesToAll},
    {QMessageBox::Help, "Yardım", None},
}};

// Title and icon of a message kind. create clamps the kind to 0..3, so a negative kind shows as a
// warning and one above 3 as a question.
struct KindLook
{
    const char *caption;
    QMessageBox::Icon icon;
};

const std::array<KindLook, 4> kindLooks{{
    {"Uyarı", QMessageBox::Warning},
    {"Hata", QMessageBox::Critical},
    {"Bilgi", QMessageBox::Information},
    {"Soru", QMessageBox::Question},
}};

// A function-local static that stays empty until setMessageFont is called; while it is empty,
// dialogs keep their default font.
std::optional<QFont> &messageFont()
{
    static std::optional<QFont> font;
    return font;
}

// Dynamic property name that links each created button to its result code.
const char *resultProperty = "resultCode";

QString applicationTitle()
{
    const QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

} // namespace

void setMessageFont(const QFont &font)
{
    messageFont() = font;
}

QMessageBox *create(const uihooks::Message &message, QWidget *parent)
{
    const KindLook &look = kindLooks[static_cast<std::size_t>(qBound(0, message.kind, 3))];
    auto *box = new QMessageBox(parent);
    box->setWindowTitle(QString::fromUtf8(look.caption));
    box->setIcon(look.icon);
    box->setText(message.text);
    if (messageFont())
        box->setFont(*messageFont());

    QAbstractButton *defaultButton = nullptr;
    // Bit id of message.buttons selects buttonKinds[id]. For example, buttons 0b101 adds Evet and
    // Tamam, in table order.
    for (std::size_t id = 0; id < buttonKinds.size(); ++id) {
        if (!(message.buttons & (1 << id)))
            continue;
        const ButtonKind &kind = buttonKinds[id];
        QAbstractButton *button = nullptr;
        if (kind.standard != QMessageBox::NoButton) {
            button = box->addButton(kind.standard);
            button->setText(QString::fromUtf8(kind.caption));
        } else {
            // The All entry has NoButton, so it is added as a custom button with the accept role.
            button = box->addButton(box->tr("All"), QMessageBox::AcceptRole);
        }
        button->setProperty(resultProperty, kind.result);
        // message.defaultButton is compared against the identifier, not against the result code.
        if (static_cast<int>(id) == message.defaultButton)
            defaultButton = button;
    }
    // qobject_cast gives null when no button matched the default, and then neither a default nor
    // focus is set.
    if (auto *push = qobject_cast<QPushButton *>(defaultButton)) {
        box->setDefaultButton(push);
        push->setFocus();
    }
    return box;
}

int exec(const uihooks::Message &message)
{
    // The box is deleted here after the click has been read, so it lives only for this call.
    QMessageBox *box = create(message, QApplication::activeWindow());
    box->exec();
    QAbstractButton *clicked = box->clickedButton();
    // When the box closes without a clicked button, the result is Cancel.
    const int result = clicked ? clicked->property(resultProperty).toInt() : Cancel;
    delete box;
    return result;
}

void execPlain(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    if (messageFont())
        box.setFont(*messageFont());
    box.exec();
}

void execErrorReport(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    box.exec();
}

} // namespace messagedialog
