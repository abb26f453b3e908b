#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace widgets {
class NumberEdit;
}

/// "Fiyat Değiştir": a new unit price and discount percent for a balance line. Every key
/// released in either box shows the net price and the price with 20 % tax below; until then
/// both result labels read "Net Fiyat:". "Değiştir" confirms, "Vazgeç" cancels.
class Tfiyatdegistir final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tfiyatdegistir)

public:
    explicit Tfiyatdegistir(QWidget *parent = nullptr);

    /// The price box `_fiyat` and the discount box `_iskonto` (0 to 100).
    void setValues(double fiyat, double iskonto);
    /// The boxes' values; a value that cannot be read counts as 0.
    double fiyat() const;
    double iskonto() const;

    /// `_fiyatKeyUp`, `_iskontoKeyUp`: net = price − price × discount ÷ 100 (the price itself
    /// without a discount above 0), shown with the price with tax ("#,###,##00.00").
    void hesapla();

    /// The net price of a price and a discount percent.
    static double netFiyat(double fiyat, double iskonto);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    widgets::NumberEdit *_fiyat;
    widgets::NumberEdit *_iskonto;
    QLabel *LBLNET;
    QLabel *LABELKDV;
    QPushButton *Button1;
    QPushButton *Button2;
};
