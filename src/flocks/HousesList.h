#pragma once

#include "core/TypedName.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class Tdm;

// The table `houseslist`: which scale stands in which house, with the house's description. Pairs
// of house number and serial number are learned from the stored series.
class HousesList
{
public:
    struct Entry
    {
        int id;
        qint64 number;
        QString dev_sn;
        QString description;
    };

    explicit HousesList(Tdm& dm);

    // The distinct house numbers of the stored series, ascending, as text (the house filter).
    QStringList housesfilter() const;
    // Learns one pair per scale: the house of the scale's newest series. A pair already stored is
    // never stored again. A failing insert is shown with its text and the walk goes on. Returns
    // the pairs inserted.
    int updatehouseslist();
    // The whole list, or the entries of one house.
    QList<Entry> entries() const;
    // Sets the description of entry `id` as typed (an empty text clears it). A description that
    // is no name (see TypedName.h) is refused: nothing is stored and the fault returned.
    NameFault setDescription(int id, const QString& description);

    // The data module's grid query unfiltered, or restricted to one house number.
    void Showhouselist();
    void filterhouseslist(const QString& house);

private:
    Tdm& m_dm;
};

// Stores the pair unless it is stored already; returns whether it inserted. Errors throw KorvaError.
bool addhouse(const QSqlDatabase& db, qint64 number, const QString& dev_sn);
