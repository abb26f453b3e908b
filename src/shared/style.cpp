/*
 * Sets the application's look: grid font substitutions, the Fusion style, seven overridden palette
 * roles and a tooltip style sheet. tahoma builds fonts through the grid style's makeFont, so the
 * grids and the windows create fonts the same way.
 */
#include "style.h"

#include "platform/grid/fontsubstitutions.h"
#include "platform/grid/gridstyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

void applyVisualStyle(QApplication &app)
{
    grid::installFontSubstitutions();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The palette starts from the current one, so every role not set below keeps its value.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xEF, 0xEF, 0xEF));
    palette.setColor(QPalette::Highlight, QColor(0xD2, 0xF0, 0xF9));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Button, QColor(0xE4, 0xE6, 0xEA));
    palette.setColor(QPalette::ButtonText, QColor(0x3D, 0x41, 0x4A));
    QApplication::setPalette(palette);
    app.setStyleSheet(QStringLiteral("QToolTip { color: white; background-color: #3D414A; border: 0; }"));
}

QFont tahoma(int pixels, bool bold)
{
    return grid::GridStyle::makeFont(QStringLiteral("Tahoma"), pixels, bold);
}
