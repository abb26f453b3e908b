#pragma once

#include <QGroupBox>

class QDialog;
class QLabel;
class QVBoxLayout;
namespace grid {
class Grid;
}

/// The frame of caption / value rows at the bottom of an order or invoice window (Tahoma 11 px
/// bold, #434C58): captions in one column, values beside them, shown as they are ("&" too).
class InfoFrame final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoFrame)

public:
    InfoFrame(const QString &caption, int width, QWidget *parent);
    /// Adds a row and returns its value label, named `name`.
    QLabel *addRow(const char *caption, const char *name);

private:
    int m_rows = 0;
};

/// "Kapat" (object name `closeName`) above "Excel Kaydet" (`Button2`): the first closes the
/// window, the second exports its grid. Neither is the default button.
QVBoxLayout *closeAndExcelButtons(QDialog &window, grid::Grid &grid, const char *closeName);
