#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;

/// The date dialog of the customer reports: one or two dates; "Seç" accepts.
class Ttarihsec final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Ttarihsec)

public:
    explicit Ttarihsec(QWidget *parent = nullptr);

    /// Hides the second label and picker (reports of one date).
    void setSingleDate(bool single);
    QDate date1() const;
    QDate date2() const;

private:
    QLabel *Label1;
    QLabel *Label2;
    QDateEdit *DateTimePicker1;
    QDateEdit *DateTimePicker2;
};
