#pragma once

#include <QDialog>
#include <QUrl>

class QPushButton;
namespace widgets {
class WebView;
}

/// The request form for a machine the dealer does not know: the dealer's request page for this
/// machine identifier, in the embedded browser when the program is built with one, otherwise in
/// the outside browser while this window waits to be closed.
class Tformistekyeni final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tformistekyeni)

public:
    explicit Tformistekyeni(QWidget *parent = nullptr);

    /// The address of the request page: the dealer's web address + "formmailgonder.aspx?carino=0
    /// &kullanici= &id=" + the machine identifier, joined as they stand (the blank stays).
    static QString requestAddress(const QString &webAddress, const QString &machineId);

    /// Shows the page at `address` (`sitem` navigates there).
    void Navigate(const QString &address);
    QString address() const { return m_address; }

private:
    widgets::WebView *sitem;
    QPushButton *Button1;
    QString m_address;
};
