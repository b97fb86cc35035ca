#pragma once

#include "StatisticsValues.h"
#include "core/TDatenbankData.h"
#include "core/WeightUnit.h"
#include "i18n/LanguageSelection.h"

// What the main window knows about the current selection and display, for the windows it opens:
// the selected series, its statistics, the weight unit, the language and the branding. Owned by
// the application for the whole run and handed by reference.
struct SelectionState
{
    TDatenbankData DatenbankData;
    StatisticsValues statistics;
    WeightUnit unit;
    int LanguageIndex = Language::Chinese; // a Language::Index
    QString DistributorCode;
    QString ScaleName;
};
