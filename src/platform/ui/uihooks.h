#pragma once

#include <QString>
#include <functional>

/// Every interaction that would block a test or leave the process goes through one of these
/// replaceable handlers. The default handler does the real thing; a test installs its own and
/// restores the default by installing an empty function.
namespace uihooks {

/// A message box request: text, kind (0 warning, 1 error, 2 information, 3 question), the set
/// of buttons as bits over the button identifiers, and the identifier of the default button.
struct Message
{
    QString text;
    int kind;
    int buttons;
    int defaultButton;
};

void setMessageHandler(std::function<int(const Message &)>);       // returns 6 Evet, 7 Hayır, 1 OK…
void setPlainMessageHandler(std::function<void(const QString &)>); // plain windows, standard dialogs
void setErrorReportHandler(std::function<void(const QString &)>);  // the application's error report
void setExitHandler(std::function<void(int)>);                     // default: quick exit, no clean-up
void setShellOpenHandler(std::function<bool(const QString &target, const QString &params)>);
void setSaveFileHandler(std::function<QString(const QString &filter)>); // "" = cancelled
void setSleepHandler(std::function<void(int ms)>);                      // the 500/1000 ms waits

/// Shows a message box and returns the result code of the button that closed it.
int showMessage(const Message &message);
/// Shows a plain message window with the application title as caption and one button.
void showPlainMessage(const QString &text);
/// Reports an error that no caller handled (a message box with the error's text).
void reportError(const QString &text);
/// Ends the process at once with the exit code, without clean-up.
void exitProcess(int code);
/// Opens a file, a web address or a program through the desktop shell.
bool shellOpen(const QString &target, const QString &params = {});
/// Asks for the name of a file to save; an empty text means the user cancelled.
QString askSaveFileName(const QString &filter);
/// Waits on the calling thread.
void sleep(int ms);

} // namespace uihooks
