/*
 * Registers Tahoma from the wine font folder when its files are there. It also sets name
 * substitutions so that windows asking for Tahoma, MS Sans Serif or Arial fall through to the
 * listed fallback fonts.
 */
#include "AppFonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

void installApplicationFonts()
{
    const QDir wineFonts(QStringLiteral("/usr/share/wine/fonts"));
    for (const QString& file : {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")}) {
        if (wineFonts.exists(file))
            QFontDatabase::addApplicationFont(wineFonts.filePath(file));
    }
    const QStringList fallbacks{QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"),
                                QStringLiteral("Noto Sans CJK SC")};
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), fallbacks);
    // MS Sans Serif tries Tahoma first, then the shared fallbacks in their order.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               QStringList{QStringLiteral("Tahoma")} + fallbacks);
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               QStringList{QStringLiteral("Liberation Sans")} + fallbacks);
}
