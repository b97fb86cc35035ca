#pragma once

#include "core/TypedName.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class Tdm;

// The table `houseslist`: which scale stands in which house, with the house's description. Pairs
// of house number and serial number are learned from the stored series; a house can also be listed
// before any scale has weighed in it, with an empty serial number.
class HousesList
{
public:
    struct Entry
    {
        int id;
        qint64 number;
        QString dev_sn; // empty for a house no scale has weighed in yet
        QString description;
    };

    // What addHouse did: `added` is false when the house was listed already or the description
    // was refused (`fault` says why).
    struct Addition
    {
        bool added = false;
        NameFault fault = NameFault::None;
    };

    explicit HousesList(Tdm& dm);

    // The distinct house numbers of the stored series and of the list, ascending, as text (the house
    // filter).
    QStringList housesfilter() const;
    // Learns one pair per scale: the house of the scale's newest series. A pair already stored is
    // never stored again; a house listed without a scale takes the first scale seen in it. A failing
    // insert is shown with its text and the walk goes on. Returns the pairs learned.
    int updatehouseslist();
    // Lists house `number` before its first weighing: a row with an empty serial number and the
    // description (may be empty). Nothing is stored when the number is listed already, with or
    // without a scale, or when the description is no name (see TypedName.h). Database errors throw
    // KorvaError; the check and the insert are one transaction.
    Addition addHouse(quint32 number, const QString& description = {});
    // Whether house `number` is in the list, with or without a scale.
    bool listed(quint32 number) const;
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

// Stores the pair unless it is stored already; returns whether it stored it. A house listed without
// a scale gets `dev_sn` in that row, keeping its description. Errors throw KorvaError.
bool addhouse(const QSqlDatabase& db, qint64 number, const QString& dev_sn);

// A house number as the user types it: a whole number from 1 to 4294967295, blanks around it
// allowed. House 0 is none: the program reads it as "no series selected".
std::optional<quint32> typedHouseNumber(const QString& text);
