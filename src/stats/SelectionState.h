#pragma once

#include "StatisticsValues.h"
#include "core/TDatenbankData.h"
#include "core/WeightUnit.h"

// What the main window knows about the current selection and display, for the windows it opens:
// the selected series, its statistics, the weight unit, the language and the branding. Owned by
// the application for the whole run and handed by reference.
struct SelectionState
{
    TDatenbankData DatenbankData;
    StatisticsValues statistics;
    WeightUnit unit;
    int LanguageIndex = 0; // 0 cn, 1 de, 2 en, 3 ru, 4 es
    QString DistributorCode;
    QString ScaleName;
};

// Language codes of settings.ini by index; an unknown code gives index 0, an index outside the
// table is written as "en".
int languageIndexOf(const QString& code);
QString languageCodeOf(int index);
