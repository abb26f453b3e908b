#pragma once

#include "server/baglantiu.h"

#include <QDialog>
#include <QHash>
#include <memory>

namespace datasnap {
class DataSnapConnection;
}
class QLabel;
class QLineEdit;
class QPushButton;

/// "Şifre Değiştirme İsteği": the login details of this workplace, sent to the dealer as a
/// request. The company details are those the server holds for this machine (looked up by the
/// machine identifier); the user completes the user block and sends the whole form. The calls
/// run on the window's own connection, on the user-interface thread. The window stays open
/// after a send.
class Tkullanicikayit final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tkullanicikayit)

public:
    /// `Ac`: the window with a clone of `connection` and a copy of `session`; fetches the company
    /// details at once.
    Tkullanicikayit(QWidget *owner, const datasnap::DataSnapConnection &connection, const TSonucBilgisi &session);
    ~Tkullanicikayit() override;

    /// The box of that name ("firmaadi", "adres1", …, "kargoambar").
    QLineEdit *box(const char *name) const { return m_boxes.value(name); }

private:
    void fetchCompany();
    void Button2Click();

    std::unique_ptr<datasnap::DataSnapConnection> con;
    TSonucBilgisi Bilgim;
    QString _idsi;
    QLabel *lblid;
    QHash<QByteArray, QLineEdit *> m_boxes;
    QPushButton *Button2;
    QPushButton *Button1;
};
