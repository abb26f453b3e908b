#pragma once

namespace grid {

/// Maps the Windows fonts the program names (Tahoma, Arial, MS Sans Serif, Courier New) to the
/// free fonts installed here (DejaVu, Liberation). Call once at start, before any window.
void installFontSubstitutions();

} // namespace grid
