#pragma once

#include <QList>
#include <QtGlobal>

namespace ScaleSim {

// One weighing series as the scale stores it.
struct ScaleSeries
{
    // A weighing may hold several birds stepping on together: grams is their total weight.
    struct Weighing
    {
        qint64 utc = 0;
        quint16 grams = 0;
        quint8 animals = 1;
    };

    quint16 id = 0;
    qint64 start = 0; // UTC Unix seconds
    qint8 zone = 0;   // whole hours east of UTC
    quint32 house = 0;
    QList<Weighing> weighings;

    // A damaged memory: the series' first page opens with the start block of another id, or with
    // no start block at all.
    enum class Damage { None, WrongStartId, NoStartBlock };
    Damage damage = Damage::None;
};

} // namespace ScaleSim
