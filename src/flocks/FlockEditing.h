#pragma once

#include "FlockStore.h"

#include <QString>

class Tdm;

// What the flock window's pop-up menu does to the selected flock: check it out, change its master
// data and dates, delete it. Each asks and tells through the dialog service and returns whether
// the data changed, so the window knows to reload.
class FlockEditing
{
public:
    explicit FlockEditing(Tdm& dm) : m_dm(dm) {}

    // The check-out date typed in the window's input box.
    bool checkout(const FlockRow& flock, const QString& typedDate);
    // New master data and dates, checked as a check-in is; the days follow the period.
    bool edit(const FlockRow& flock, const FlockMasterData& data);
    // After a question: the flock and its daily rows go, its series stay.
    bool remove(const FlockRow& flock);

private:
    QString tr(const QString& text) const;
    bool store(const FlockRow& flock, const FlockMasterData& data);

    Tdm& m_dm;
};
