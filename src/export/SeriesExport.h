#pragma once

#include "core/WeightUnit.h"
#include "stats/StatisticsValues.h"

#include <QByteArray>
#include <QString>

class Tdm;

// What the export writes beside the weighings: the figures the main window shows for the series.
struct ExportFigures
{
    int count = 0; // birds of the selected series
    StatisticsValues statistics;
    WeightUnit unit;
};

// The export of one series with its statistics and all its weighings, for spreadsheets: UTF-16 LE
// with a byte-order mark, TAB between fields, CR LF after every line. Labels are translated;
// numbers carry the user's decimal separator, time stamps the user's time separator.
class SeriesExport
{
public:
    SeriesExport(Tdm& dm, ExportFigures figures);

    // The save dialog with the proposed name "Export StallNr <house>"; the chosen name with the
    // ".csv" rule applied, or empty when the dialog was cancelled.
    QString askFileName(int ID) const;
    // The whole file of series `ID`.
    QByteArray build(int ID) const;
    // Builds the file in memory and then replaces `path` in one step, so a failure leaves an
    // earlier file of that name as it was. Throws KorvaError.
    void write(int ID, const QString& path) const;

    // ".csv" is appended unless the file name's part from its first "." on is exactly ".csv".
    static QString withCsvExtension(const QString& chosen);
    // A field with a TAB or a double quote goes in double quotes, inner quotes doubled.
    static QString field(const QString& text);

private:
    QString tr(const QString& text) const;

    Tdm& m_dm;
    ExportFigures m_figures;
};
