/*
 * A small fixed-size modal dialog that asks for one or two dates for the customer reports. Both
 * pickers start at today's date, and the caller reads them through date1 and date2 after exec()
 * returns Accepted. "Seç" is the only control that accepts; closing the window rejects.
 */
#include "tarihsecu.h"

#include "shared/style.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

Ttarihsec::Ttarihsec(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("tarihsec"));
    setWindowTitle(QStringLiteral("Tarih Seç"));
    // A tool window, so it opens with the smaller title bar.
    setWindowFlag(Qt::Tool);
    setFixedSize(366, 160);
    setFont(tahoma(13, true));

    // Both labels read "Tarih 1:", as the dealer's window always had them.
    Label1 = new QLabel(QStringLiteral("Tarih 1:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Tarih 1:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    // Both pickers open a calendar and show the day first, for example 05.03.2024 for 5 March.
    for (QDateEdit *e : {DateTimePicker1, DateTimePicker2}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    auto *button = new QPushButton(QStringLiteral("Seç"), this);
    button->setObjectName(QStringLiteral("Button1"));
    button->setFixedSize(258, 41);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(DateTimePicker1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(DateTimePicker2, 1, 1);
    grid->addWidget(button, 2, 0, 1, 2, Qt::AlignCenter);
}

// Only hides or shows the second row. date2 still returns the hidden picker's date, so callers of
// single-date reports read date1 twice.
void Ttarihsec::setSingleDate(bool single)
{
    Label2->setVisible(!single);
    DateTimePicker2->setVisible(!single);
}

QDate Ttarihsec::date1() const
{
    return DateTimePicker1->date();
}

QDate Ttarihsec::date2() const
{
    return DateTimePicker2->date();
}
