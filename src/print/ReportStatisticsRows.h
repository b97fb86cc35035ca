#pragma once

#include "stats/StatisticsValues.h"

#include <QString>
#include <array>
#include <functional>

class PageStore;

// The two rows of the report's statistics block. The captions differ in length from language to
// language, so each language variant places the ten columns its own way; Russian also writes its
// own unit. Row 1 lies at ykor + yfak, row 2 at ykor + 25; x positions are offsets from xkor and
// from xkor − xminus.
class ReportStatisticsRows
{
public:
    using Translate = std::function<QString(const QString&)>;

    struct Values
    {
        QString sn;
        quint32 house = 0;
        int Anzahl = 0;
        StatisticsValues statistics;
        QString WeightUnit;
    };

    ReportStatisticsRows(PageStore& store, int seite, Translate translate, Values values);

    // `p` is the series date as text.
    void PrintGER(const QString& p, int xkor, int ykor, int yfak, int xminus, int schriftgr);
    // English and Spanish; always 8 pt.
    void PrintEN(const QString& p, int xkor, int ykor, int yfak, int xminus, int schriftgr);
    void PrintCH(const QString& p, int xkor, int ykor, int yfak, int xminus, int schriftgr);
    void PrintRU(const QString& p, int xkor, int ykor, int yfak, int xminus, int schriftgr);

    // The unit the Russian report writes: "г" for grams; pounds stay pounds ("фунт") and keep
    // their decimals, rather than passing a weight in pounds off as grams.
    static QString russianUnit(const QString& weightUnit);

private:
    // Columns 2 to 8 are placed from xkor − xminus, columns 9 and 10 from xkor.
    struct Columns
    {
        std::array<int, 7> fromD;
        std::array<int, 2> fromX;
    };
    void print(const QString& p, int xkor, int ykor, int yfak, int xminus, int size, const Columns& columns,
               const QString& unit);

    PageStore& m_store;
    int m_seite;
    Translate m_translate;
    Values m_values;
};
