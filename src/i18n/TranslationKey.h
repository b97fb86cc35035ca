#pragma once

#include <QString>

// The key under which a text is stored in the language file: only ASCII letters, digits and "_"
// survive, and a leading digit gets a "T" in front. Keys compare without regard to letter case, so
// texts that differ only in punctuation, umlauts or case share one translation.
QString translationKey(const QString& text);
