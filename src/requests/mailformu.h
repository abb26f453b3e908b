#pragma once

#include "server/baglantiu.h"

#include <QDialog>
#include <QStringList>
#include <memory>

namespace datasnap {
class DataSnapConnection;
}
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/// "Mail Gönder": a free-text message to the dealer. The server delivers it, together with the
/// customer details it holds for this machine (looked up by the machine identifier, whatever
/// customer the session works for). The send runs on a worker with the window's own connection;
/// meanwhile "Gönder" is disabled and "Kapat" does nothing. The window stays open afterwards,
/// with its texts, so the user can send again.
class Tmailform final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tmailform)

public:
    /// `Ac`: the window with a clone of `connection` and a copy of `session`.
    Tmailform(QWidget *owner, const datasnap::DataSnapConnection &connection, const TSonucBilgisi &session);
    ~Tmailform() override;

    /// True while a send runs.
    bool isSending() const { return m_sending; }

    /// The memo's lines as comma text: joined with ",", a line holding a blank, a control
    /// character, a comma or a double quote inside double quotes with its quotes doubled.
    static QString commaText(const QStringList &lines);
    /// The lines of a memo's text (a last line break starts no line of its own).
    static QStringList memoLines(const QString &text);

private:
    void Button2Click();
    void Button1Click();

    std::unique_ptr<datasnap::DataSnapConnection> con;
    TSonucBilgisi Bilgim;
    QLineEdit *baslik;
    QPlainTextEdit *konu;
    QPushButton *Button2;
    QPushButton *Button1;
    bool m_sending = false;
};
