#pragma once

#include "ReportInputs.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class PageStore;
class PicturePool;
class Tdm;

// The weighing report of one series: a header with the customer's letterhead on every page, the
// statistics block, on the first page the chart, and every weight of the series in four columns
// over as many portrait pages as the birds need. Built with the store-mode primitives into a page
// store; the caller shows, prints or saves the pages. Reads the letterhead from settings.ini, the
// weights and the series row from the database, writes its progress to the log.
class WeighingReport
{
public:
    WeighingReport(Tdm& dm, PageStore& store, PicturePool& pictures, ReportInputs inputs);

    // Builds the whole report from page 1 on and returns the number of pages made, the page count
    // the preview shows. Database and log errors are not caught.
    int WiegeberichtDrucken();

    // Each draws into the store's page `seite`.
    void PrintHead();
    void Printstats();
    void Printhisto();
    // The weight list of the series with _id `t`, with its page breaks.
    void PrintData(int t);

    const QString& Druckzeitpunkt() const { return m_Druckzeitpunkt; }

    // 1 for up to 100 birds, then one more page for every 160 birds.
    static int pageCount(int Anzahl);
    // The system's short date and long time format, without the time zone Qt appends to it.
    static QString formatPrintTime(const QDateTime& time);
    // The distributor's web address in lines no wider than `room` page units, broken before a dot
    // or after a hyphen; an address that cannot be broken stays one line.
    static QStringList addressLines(const QString& web, int room);

private:
    // How the letterhead is laid out: read once per report, since every page has the same header.
    struct Head
    {
        QStringList lines;
        int picture = 0; // none
        QRect box;
        int linesX = 140;
        QColor colour = Qt::black;
    };
    Head readHead();
    void distributorMark();
    void nextPage();
    QString tr(const QString& text) const;
    void log(const QString& line) const;

    Tdm& m_dm;
    PageStore& m_store;
    PicturePool& m_pictures;
    ReportInputs m_inputs;
    QString m_Druckzeitpunkt;
    std::optional<Head> m_head;
    std::optional<QStringList> m_addressLines; // the distributor's web address, as the mark shows it
};
