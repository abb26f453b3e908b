#pragma once

#include <QFont>

class QApplication;

/// The program's look: Fusion with the dealer's palette, a small style sheet and the font
/// substitutions for the Windows font names the windows use (Tahoma, Arial, MS Sans Serif).
void applyVisualStyle(QApplication &app);

/// The windows' font: Tahoma at a size in pixels, as the windows were designed.
QFont tahoma(int pixels, bool bold = false);
