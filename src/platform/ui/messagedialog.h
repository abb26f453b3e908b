#pragma once

#include "uihooks.h"

#include <QFont>

class QMessageBox;

/// The real windows behind the message seams: the Turkish message box, the plain message
/// window and the application's error report.
namespace messagedialog {

/// Result codes of the buttons, as callers test them.
enum Result {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    All = 12,
    NoToAll = 13,
    YesToAll = 14
};

/// The font of every message box (the main window sets a 15-point font at start).
void setMessageFont(const QFont &font);

/// Builds the message box for a request without showing it: caption by kind, icon, the
/// buttons of the set with their Turkish captions, the default button focused. Each button
/// carries its result code in the property "resultCode".
QMessageBox *create(const uihooks::Message &message, QWidget *parent);

/// Shows the message box modally over the active window and returns the result code.
int exec(const uihooks::Message &message);

/// A plain message window: the application title as caption and one confirm button.
void execPlain(const QString &text);

/// The application's error report: a stop box with the error's text.
void execErrorReport(const QString &text);

} // namespace messagedialog
