#pragma once

#include "FlockFixture.h"

#include <QDate>

// A broiler flock of house 5 hatched on `hatch`, checked in the next day and weighed once a day
// on days of age 1 to `lastAge`, its birds at `factor` times the example broiler curve. Returns
// the flock's id.
int addBroilerFlock(FlockFixture& f, int lastAge, double factor = 1.0,
                    const QDate& hatch = QDate(2026, 3, 1));
