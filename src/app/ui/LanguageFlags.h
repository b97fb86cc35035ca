#pragma once

#include <QIcon>

// Small flags for the language menu and the quick English button, painted by the program itself:
// index 0 Chinese, 1 German, 2 English, 3 Russian, 4 Spanish. Any other index gives no icon.
QIcon languageFlag(int languageIndex);
