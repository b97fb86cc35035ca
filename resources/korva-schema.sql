-- Schema of korva.db. Dates are ISO text ("yyyy-mm-dd hh:nn:ss"), weights integer grams.
CREATE TABLE IF NOT EXISTS "testseries" (
    "_id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "testseries_id" INTEGER,
    "houses_id" INTEGER,
    "date" TEXT,
    "dev_sn" TEXT,
    "UTC" INTEGER,
    "timezone" INTEGER,
    "flocks_id" INTEGER,
    "farms_id" INTEGER,
    "archiv_zaehler" INTEGER DEFAULT 0,
    "send" INTEGER DEFAULT 0,
    "comment" TEXT,
    "index_id" INTEGER
);
CREATE TABLE IF NOT EXISTS "measurements" (
    "_id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "testseries_id" INTEGER,
    "value" INTEGER,
    "timestamp" TEXT,
    "number" INTEGER,
    "mt" INTEGER DEFAULT 1
);
CREATE TABLE IF NOT EXISTS "houseslist" (
    "_id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "number" INTEGER,
    "dev_sn" TEXT,
    "description" TEXT
);
CREATE TABLE IF NOT EXISTS "flocks" (
    "_id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "number" INTEGER,
    "description" TEXT,
    "hatchdate" TEXT,
    "race" TEXT,
    "origin" TEXT,
    "check_in" TEXT,
    "check_out" TEXT,
    "placed" INTEGER
);
CREATE TABLE IF NOT EXISTS "statistic" (
    "_id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "date" TEXT,
    "houeses_id" INTEGER,
    "smin" INTEGER,
    "smax" INTEGER,
    "savg" REAL,
    "scount" INTEGER,
    "sdeviation" REAL,
    "scv" REAL,
    "suniformity" REAL,
    "sumUp" INTEGER,
    "send" INTEGER DEFAULT 0,
    "flocks_id" INTEGER
);
-- Each daily row's per-bird weights (see DayDistribution.h for the layout of "weights"). The
-- trigger that deletes a row's distribution with the row is created by the program.
CREATE TABLE IF NOT EXISTS "statistic_distribution" (
    "statistic_id" INTEGER PRIMARY KEY,
    "grams" INTEGER NOT NULL,
    "birds" INTEGER NOT NULL,
    "weights" BLOB
);
CREATE TABLE IF NOT EXISTS "farms" (
    "number" INTEGER,
    "description" TEXT
);
CREATE TABLE IF NOT EXISTS "growth_curves" (
    "_id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "name" TEXT NOT NULL UNIQUE,
    "note" TEXT
);
CREATE TABLE IF NOT EXISTS "growth_curve_points" (
    "curve_id" INTEGER NOT NULL,
    "day" INTEGER NOT NULL,
    "weight" REAL NOT NULL,
    "weight2" REAL,
    PRIMARY KEY ("curve_id", "day")
);
CREATE TABLE IF NOT EXISTS "flock_targets" (
    "flock_id" INTEGER PRIMARY KEY,
    "curve_id" INTEGER NOT NULL,
    "target_age" INTEGER DEFAULT 42,
    "age_axis" INTEGER DEFAULT 0,
    "weight_column" INTEGER DEFAULT 1
);
-- One row per flock and day with what the farmer entered: birds dead, culled and taken out alive
-- (with their live weight), feed and water. A field never entered is NULL.
CREATE TABLE IF NOT EXISTS "flock_records" (
    "_id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "flock_id" INTEGER NOT NULL,
    "date" TEXT NOT NULL,
    "dead" INTEGER,
    "culled" INTEGER,
    "removed" INTEGER,
    "removed_kg" REAL,
    "feed_kg" REAL,
    "water_l" REAL,
    "note" TEXT
);
CREATE UNIQUE INDEX IF NOT EXISTS "flock_records_day" ON "flock_records" ("flock_id", "date");
