#pragma once

// The program's icon: a gear (spare parts) in the selection blue on a rounded square in the
// header colour, with an orange hub. Drawn at each size rather than scaled, so the small ones
// stay sharp. The packages install it in the hicolor sizes; the window uses it where no icon
// theme holds the installed one.

#include <QIcon>
#include <QImage>

namespace shared {

/// The icon drawn at `size` × `size` pixels.
QImage appIconImage(int size);

/// The icon in the sizes a window and a task bar ask for.
QIcon appIcon();

} // namespace shared
