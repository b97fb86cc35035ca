#pragma once

// Makes the fonts the windows ask for by name available: Tahoma from the wine font folder (which
// fontconfig does not search), "MS Sans Serif" mapped onto it, and Chinese and Cyrillic fallbacks.
void installApplicationFonts();
