#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QPushButton;

namespace widgets {
class SpinEdit;
}

/// "Bakiye Değiştir": shows one balance line and asks for its new balance. The box `adet`
/// starts at 1 whatever the old balance is. Enter sends what is typed when it is above 0
/// (limits are not applied: 5000 goes as 5000); "Değiştir" leaves the box first, which pulls
/// the number into 1–1000; "Vazgeç" cancels.
class Tbakiyedegistir final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tbakiyedegistir)

public:
    /// The line the dialog shows.
    struct Line
    {
        QString barkod;
        QString aciklama;
        QString finishkod;
        QString marka;
        QString model;
        double alinan = 0; ///< ordered
        double teslim = 0; ///< delivered
        double eldeki = 0; ///< on hand
        double bakiye = 0; ///< the old balance
    };

    explicit Tbakiyedegistir(QWidget *parent = nullptr);

    /// Fills the labels; quantities in their shortest number form. Without `onHandShown` the
    /// "Elimizde:" value stays empty (its caption stays).
    void setLine(const Line &line, bool onHandShown);

    /// The new balance: what Enter or "Değiştir" confirmed; before that the number in the
    /// box's text, or 1 when it holds none. (Closing the dialog takes the focus from the box,
    /// which then applies its limits: the value confirmed by Enter is kept apart from them.)
    int yeniBakiye() const;

    /// "Değiştir": the box's limits apply (as when it loses the focus), then OK.
    void Button1Click();
    /// "Vazgeç": Cancel.
    void Button2Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *barkod;
    QLabel *adi;
    QLabel *finishkod;
    QLabel *marka;
    QLabel *model;
    QLabel *alinansiparis;
    QLabel *teslimedilen;
    QLabel *elimizde;
    QLabel *eskibakiye;
    widgets::SpinEdit *adet;
    QPushButton *Button1;
    QPushButton *Button2;
    std::optional<int> m_confirmed;
};
