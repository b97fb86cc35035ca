#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The distributors the program is shipped for. The distributor code in settings.ini picks one of
// them; its row names the scale, the company and telephone number in the window captions, the logo
// in the program home's Logos folder and the contact block of the about box.
struct Distributor
{
    QString code;
    QString scaleName;
    QString company;
    QString logoFolder; // under Logos/ of the program home
    QString logoFile;
    QString phone;
    QString street;
    QString town; // postal code and town
    QString country;
    QString email;
    QString web;
    QString closingLine; // German; translated where shown
};

// The table has 21 places so that a new distributor only fills a row; unused places are empty.
inline constexpr int DistributorPlaces = 21;

// Index of the first place whose code equals `s`, else 0 (the maker). An empty code finds the
// first empty place, whose branding changes nothing.
int CheckDistributor(const QString& s);

// The row of place `number`, or nothing for an empty place or a number outside the table.
std::optional<Distributor> distributorAt(int number);

// "KORVA - 14.12.26 Vondral Tech GmbH  Tel. +49 …": the caption of every branded window, dated
// with the program file's modification in the short date format.
QString brandedCaption(const Distributor& d, const QDate& programDate);

// The modification date of the running program file.
QDate programFileDate();

// The about box's contact block as its labels show it.
struct AboutContact
{
    QString company;
    QString street;
    QString town;
    QString country;
    QString phone; // "Tel. " and the number
    QString email;
    QString web;
    QString closingLine;
};

// The block the about box shows for `DistributorCode`: the distributor's own for "vd", "bv" and
// "zl"; for "ox" everything empty but the telephone label "Tel."; nothing for any other code, so
// the about box keeps what it showed before.
std::optional<AboutContact> aboutContact(const QString& DistributorCode);

// What the about box shows before any branding: the maker's block.
AboutContact designTimeAboutContact();
