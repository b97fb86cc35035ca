#pragma once

#include <QIcon>

// The translator editor's button pictures and window icon. They are painted at run time so the
// program ships no picture files and looks the same under every desktop theme; the disabled look
// comes from the style.
class TranslatorIcons
{
public:
    static QIcon first();
    static QIcon prior();
    static QIcon next();
    static QIcon last();
    static QIcon find();
    static QIcon edit();
    static QIcon window();
};
