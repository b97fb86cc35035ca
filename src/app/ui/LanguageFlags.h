#pragma once

#include <QIcon>

// Small flags for the language menu and the quick English button, painted by the program itself:
// one per Language::Index. Any other index gives no icon.
QIcon languageFlag(int languageIndex);
