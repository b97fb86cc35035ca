/*
 * Builds the export of one series as text. It has three header lines with ExportFigures'
 * statistics, an empty line, a column head, one line per weighing from the measurements table and
 * three empty lines, and is encoded as UTF-16 LE. askFileName reads the series' house to propose a
 * name. write builds the whole file before handing it to AtomicFile. Labels go through the data
 * module's translator.
 */
#include "SeriesExport.h"

#include "core/AtomicFile.h"
#include "core/DialogService.h"
#include "core/KorvaError.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"

#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>

namespace {

const QChar tab(u'\t');
const QString crlf = QStringLiteral("\r\n");
// Seven empty fields.
const QString emptyLine = QString(6, tab) + crlf;

// The separator the user's time format puts between hours and minutes.
QString timeSeparator()
{
    // Skips to the first run of h or H, passes it, and collects the non-letters that follow.
    // "HH:mm:ss" gives ":" and "h.mm" gives ".". A format with no hour letter, or no separator
    // after it, gives ":".
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    const auto isHour = [&](qsizetype i) { return format[i] == u'h' || format[i] == u'H'; };
    qsizetype i = 0;
    while (i < format.size() && !isHour(i))
        ++i;
    while (i < format.size() && isHour(i))
        ++i;
    qsizetype end = i;
    while (end < format.size() && !format[end].isLetter())
        ++end;
    return end > i ? format.mid(i, end - i) : QStringLiteral(":");
}

// The stored "yyyy-mm-dd hh:nn:ss" with the user's time separator; other forms are parsed.
QString timestampText(const QString& stored, const QString& separator, const QString& format)
{
    // Fast path for the stored 19-character form: only the two colons are replaced, so "…12:05:09"
    // with "." becomes "…12.05.09". Other text is parsed and formatted, and text that does not
    // parse is written as stored.
    if (stored.size() == 19 && stored[13] == u':' && stored[16] == u':' && stored[10] == u' ')
        return stored.left(13) + separator + stored.mid(14, 2) + separator + stored.mid(17, 2);
    const QDateTime stamp = dateTimeFromSql(stored);
    return stamp.isValid() ? stamp.toString(format) : stored;
}

QString line(const QStringList& fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& f : fields)
        quoted << SeriesExport::field(f);
    // Each field is quoted by SeriesExport::field before the join.
    return quoted.join(tab) + crlf;
}

} // namespace

SeriesExport::SeriesExport(Tdm& dm, ExportFigures figures) : m_dm(dm), m_figures(std::move(figures)) {}

QString SeriesExport::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

QString SeriesExport::field(const QString& text)
{
    // a"b becomes "a""b"; text with neither a TAB nor a quote is left as it is.
    if (!text.contains(tab) && !text.contains(u'"'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString SeriesExport::withCsvExtension(const QString& chosen)
{
    // The rule looks at the file name only: a dot in a folder name ("~/.local") says nothing about
    // the file's extension.
    const qsizetype slash = chosen.lastIndexOf(u'/');
    // With no slash, lastIndexOf gives -1 and the whole string is the name. The first dot counts,
    // so "a.b.csv" becomes "a.b.csv.csv", and ".CSV" also gets ".csv" appended because the
    // comparison is case-sensitive.
    const QString name = chosen.mid(slash + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0 && name.mid(dot) == QStringLiteral(".csv"))
        return chosen;
    return chosen + QStringLiteral(".csv");
}

QString SeriesExport::askFileName(int ID) const
{
    QSqlQuery q = runSql(
        m_dm.con(), {QStringLiteral("SELECT houses_id from testseries"), QStringLiteral("Where _id = :ID")},
        {{QStringLiteral(":ID"), ID}});
    // An unknown series gives an empty house in the proposed name.
    const QString house = q.next() ? q.value(0).toString() : QString();

    DialogRequest request;
    request.kind = DialogRequest::Kind::SaveFile;
    request.id = QStringLiteral("seriesExport");
    // The pattern is given in both cases: file names are case-sensitive here.
    request.filter = QStringLiteral("CSV-Trennzeichen getrennt (*.csv *.CSV)");
    request.inputText = QStringLiteral("Export ") + tr(QStringLiteral("StallNr")) + u' ' + house;
    const QString chosen = DialogService::instance().askFileName(request);
    return chosen.isEmpty() ? QString() : withCsvExtension(chosen);
}

QByteArray SeriesExport::build(int ID) const
{
    const QSqlDatabase& db = m_dm.con();
    // House, scale and comment belong to the series, so a series without weighings still names them.
    QSqlQuery series = runSql(db,
                              {QStringLiteral("SELECT houses_id, dev_sn, comment from testseries"),
                               QStringLiteral("Where _id = :ID")},
                              {{QStringLiteral(":ID"), ID}});
    QString house, serial, comment;
    // With no series row, house, scale and comment stay empty.
    if (series.next()) {
        house = series.value(0).toString();
        serial = series.value(1).toString();
        comment = series.value(2).toString();
    }

    const StatisticsValues& s = m_figures.statistics;
    const QString unit = m_figures.unit.WeightUnit;
    const QString inUnit = u'[' + unit + u']';
    const QString e;
    QString text;
    // Each header line has eight fields: label, value, empty, label, value, empty, label, value.
    // The variation coefficient is written as a percentage.
    text += line({tr(QStringLiteral("Datei")) + u':', house, e, tr(QStringLiteral("Anzahl")) + u':',
                  QString::number(m_figures.count), e,
                  tr(QStringLiteral("Variationskoeffizient")) + QStringLiteral("[%]:"),
                  fixedText(s.vari * 100, 2)});
    text += line({tr(QStringLiteral("Waage")) + u':', QStringLiteral("SCALE ") + serial, e,
                  tr(QStringLiteral("Durchschnitt")) + inUnit + u':', fixedText(s.average, 2), e,
                  tr(QStringLiteral("Uniformität")) + QStringLiteral("[%]"), fixedText(s.uni, 2)});
    // The speed label is written with an empty value.
    text += line(
        {tr(QStringLiteral("Anmerkung")) + u':', comment, e,
         tr(QStringLiteral("St.Abweichung")) + inUnit + u':', fixedText(s.stda, 2), e,
         tr(QStringLiteral("Geschwindigkeit")) + u'[' + tr(QStringLiteral("1/Stunde")) + QStringLiteral("]:"),
         e});
    text += emptyLine;
    text += line(
        {tr(QStringLiteral("Datei")), tr(QStringLiteral("Nummer")),
         tr(QStringLiteral("Datum")) + u' ' + tr(QStringLiteral("und")) + u' ' + tr(QStringLiteral("Zeit")),
         tr(QStringLiteral("Gewicht")) + inUnit, e, e});

    const QString separator = timeSeparator();
    const QString timeFormat = QStringLiteral("yyyy-MM-dd hh'%1'mm'%1'ss").arg(separator);
    // Weights as Floatformatierung writes them, with its decimals asked once and one locale for all
    // rows: building a locale per number would cost more than the rest of the line.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Weights get no decimals when Floatformatierung writes 0 for this unit as "0", and three
    // otherwise.
    const int decimals = Floatformatierung(0, unit) == QStringLiteral("0") ? 0 : 3;
    QSqlQuery weights(db);
    // The rows are read once, front to back.
    weights.setForwardOnly(true);
    weights.prepare(
        QStringList{QStringLiteral("Select t.houses_id,m.number, m.value* :f as valu,m.timestamp, "
                                   "t.dev_sn, t.comment from measurements m"),
                    QStringLiteral("Left Join testseries t on t._id = m.testseries_id "),
                    QStringLiteral("Where m.testseries_id  = :ID")}
            .join(u'\n'));
    weights.bindValue(QStringLiteral(":f"), m_figures.unit.UnitFactor);
    weights.bindValue(QStringLiteral(":ID"), ID);
    // A failed query throws before anything is written, because write builds the file first.
    if (!weights.exec())
        throw KorvaError(weights.lastError().text());
    while (weights.next()) {
        // Only the house is quoted. Each row has six fields: house, number, time stamp, weight and
        // two empty ones.
        text += field(weights.value(0).toString()) + tab + weights.value(1).toString() + tab;
        text += timestampText(weights.value(3).toString(), separator, timeFormat) + tab;
        text += locale.toString(weights.value(2).toDouble(), 'f', decimals) + tab + tab + crlf;
    }
    for (int i = 0; i < 3; ++i)
        text += emptyLine;

    // WriteBom puts the byte-order mark in front of this single conversion.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return utf16(text);
}

void SeriesExport::write(int ID, const QString& path) const
{
    // The path is made absolute before AtomicFile gets it.
    AtomicFile::write(QFileInfo(path).absoluteFilePath(), build(ID));
}
