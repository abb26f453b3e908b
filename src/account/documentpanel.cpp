/*
 * Builds the shared pieces of the order and invoice windows: a fixed-width group box that grows by
 * one caption/value row per addRow call, and a vertical pair of buttons wired to a dialog and to
 * its grid.
 */
#include "documentpanel.h"

#include "platform/grid/grid.h"
#include "platform/grid/xlsexport.h"
#include "shared/style.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

InfoFrame::InfoFrame(const QString &caption, int width, QWidget *parent) : QGroupBox(caption, parent)
{
    setFixedWidth(width);
    setFont(tahoma(11, true));
    setStyleSheet(QStringLiteral("QGroupBox, QLabel { color: #434C58; }"));
    auto *rows = new QGridLayout(this);
    rows->setVerticalSpacing(1);
    rows->setColumnStretch(1, 1);
}

QLabel *InfoFrame::addRow(const char *caption, const char *name)
{
    // The grid layout made in the constructor is the box's layout, so this cast holds as long as
    // nothing replaces that layout.
    auto *rows = static_cast<QGridLayout *>(layout());
    // m_rows counts the rows added so far, so each call takes the next grid row: the first call
    // fills row 0, the second row 1.
    const int r = m_rows++;
    rows->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
    auto *value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(name));
    value->setTextFormat(Qt::PlainText); // "&" shows as it is
    rows->addWidget(value, r, 1);
    return value;
}

QVBoxLayout *closeAndExcelButtons(QDialog &window, grid::Grid &grid, const char *closeName)
{
    auto *buttons = new QVBoxLayout;
    auto *close = new QPushButton(QStringLiteral("Kapat"), &window);
    close->setObjectName(QString::fromLatin1(closeName));
    auto *excel = new QPushButton(QStringLiteral("Excel Kaydet"), &window);
    excel->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {close, excel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    QObject::connect(close, &QPushButton::clicked, &window, &QDialog::accept);
    // The lambda holds a reference to the grid, so the grid must outlive the window's buttons.
    QObject::connect(excel, &QPushButton::clicked, &window, [&grid] { grid::exportWithDialog(grid); });
    return buttons;
}
