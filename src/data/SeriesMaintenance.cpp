/*
 * Carries out the main window's delete, move, archive, backup and wipe actions on the database
 * behind Tdm. The interactive methods read the selected series back, ask one or two translated
 * questions through Tdm's dialog service, and then call the plain workers. The workers DeleteRows,
 * MoveRow, DeleteAllDB and DeleteRowMeasure each run inside inTransaction, so a failure rolls
 * everything back. The deleting workers first collect the flock days fed by the affected series,
 * delete, and then recompute those days with refreshStoredDay.
 */
#include "SeriesMaintenance.h"

#include "DayStatistics.h"
#include "FlockMembership.h"
#include "SqlRunner.h"
#include "Tdm.h"
#include "core/KorvaError.h"
#include "core/QuotedInput.h"

#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <optional>

// Every caption passes through here, so the German text written in this file is what gets handed
// to the translator.
QString SeriesMaintenance::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

namespace {

// What a question about a series names.
struct SeriesToDelete
{
    // This is the series number the user sees; it is a different column from the _id the row is
    // looked up by.
    int testseries_id;
    QDateTime date;
    qint64 house;
    // The sum of mt over the series' measurements, or 0 when it has none.
    qint64 birds;
};

std::optional<SeriesToDelete> seriesToDelete(const QSqlDatabase& db, int id)
{
    // coalesce turns the NULL sum of a series without measurements into 0, so such a series still
    // yields a row.
    QSqlQuery q = runSql(db,
                         {QStringLiteral("SELECT t.testseries_id, t.date, t.houses_id,"),
                          QStringLiteral("(SELECT coalesce(sum(m.mt), 0) FROM measurements m WHERE "
                                         "m.testseries_id = t._id)"),
                          QStringLiteral("FROM testseries t WHERE t._id = :t")},
                         {{QStringLiteral(":t"), id}});
    // No row means the _id no longer exists, and the caller then asks nothing.
    if (!q.next())
        return std::nullopt;
    return SeriesToDelete{q.value(0).toInt(), dateTimeFromSql(q.value(1)), q.value(2).toLongLong(),
                          q.value(3).toLongLong()};
}

// "Messreihen-Nr 12, 14.12.2026, Stall-Nr 2, Anzahl 250", the captions translated.
QString describeSeries(const SeriesToDelete& series, const std::function<QString(const QString&)>& tr)
{
    // A date that dateTimeFromSql cannot read gives an invalid QDateTime, which prints here as
    // empty text.
    return tr(QStringLiteral("Messreihen-Nr")) + u' ' + QString::number(series.testseries_id) +
           QStringLiteral(", ") + series.date.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(", ") +
           tr(QStringLiteral("Stall-Nr")) + u' ' + QString::number(series.house) + QStringLiteral(", ") +
           tr(QStringLiteral("Anzahl")) + u' ' + QString::number(series.birds);
}

} // namespace

bool SeriesMaintenance::deleteSeries(int id, int languageIndex)
{
    // The questions name the series whose _id the caller holds, read here: what the user confirms
    // is what goes. A series deleted meanwhile is not asked about.
    const std::optional<SeriesToDelete> series = id > 0 ? seriesToDelete(m_dm.con(), id) : std::nullopt;
    if (!series)
        return false;
    const int testseries_id = series->testseries_id;
    // The lambda binds tr to this object, so the free function can translate without knowing
    // SeriesMaintenance.
    const QString description = describeSeries(*series, [this](const QString& text) { return tr(text); });
    const MessageDialogs& dialogs = m_dm.dialogs();
    const int choice = dialogs.MyMessageDlg(
        tr(QStringLiteral(
            "Wollen Sie die ausgewählte Messreihe wirklich löschen? Sie können auch ALLE Messreihen aus "
            "der Datenbank löschen!")) +
            u'\n' + description,
        MsgType::Warning, {MsgButton::Yes, MsgButton::No, MsgButton::All},
        {tr(QStringLiteral("Ja")), tr(QStringLiteral("Nein")), tr(QStringLiteral("Ja Alle"))},
        QStringLiteral("deleteSeries"), MsgButton::No);
    if (choice == mrYes) {
        // Example: for series number 12 this builds "<translated question> 12 ", which becomes
        // "... 12 löschen wollen?" when languageIndex is 1 and "... 12 ?" otherwise.
        QString question = tr(QStringLiteral("Sind Sie Sich sicher, dass Sie die Messreihe Nr.")) + u' ' +
                           QString::number(testseries_id) + u' ';
        if (languageIndex == 1)
            question += QStringLiteral("löschen wollen");
        question += u'?';
        if (dialogs.MyMessageDlgYN(question, QStringLiteral("deleteSeriesSure"), MsgButton::No) != mrYes)
            return false;
        // The delete uses the _id, not the series number shown in the question.
        DeleteRow(id);
        return true;
    }
    if (choice == mrAll) {
        if (dialogs.MyMessageDlgYN(
                tr(QStringLiteral(
                    "Sind Sie Sich sicher, dass Sie ALLE Messreihen aus der Datenbank löschen wollen?")),
                QStringLiteral("deleteAllSure"), MsgButton::No) != mrYes)
            return false;
        DeleteAllDB();
        // Of the two deletes, only deleting every series is written through Protokoll1.
        m_dm.Protokoll1.Schreiben(QStringLiteral("Löschen aller Messreihen"));
        return true;
    }
    // Any other answer, including No and closing the box, changes nothing.
    return false;
}

bool SeriesMaintenance::deleteWeighing(int seriesId, int measurementId)
{
    // Non-positive ids mean no weighing is selected, so no question is asked.
    if (seriesId <= 0 || measurementId <= 0)
        return false;
    const MessageDialogs& dialogs = m_dm.dialogs();
    const int choice = dialogs.MyMessageDlg(
        tr(QStringLiteral("Wollen Sie die ausgewählte Messung wirklich löschen")) + u'?', MsgType::Warning,
        {MsgButton::Yes, MsgButton::No, MsgButton::Cancel},
        {tr(QStringLiteral("Ja")), tr(QStringLiteral("Nein")), tr(QStringLiteral("Abbrechen"))},
        QStringLiteral("deleteWeighing"));
    // No, Cancel and closing the box all end here.
    if (choice != mrYes)
        return false;
    if (dialogs.MyMessageDlgYN(
            tr(QStringLiteral("Sind Sie Sich sicher, dass Sie die Messung löschen wollen")) +
                QStringLiteral(" ?"),
            QStringLiteral("deleteWeighingSure")) != mrYes)
        return false;
    DeleteRowMeasure(measurementId);
    return true;
}

void SeriesMaintenance::DeleteRow(int t)
{
    // A single series goes through the list form, so it shares DeleteRows' transaction and its day
    // refresh.
    DeleteRows({t});
}

namespace {

// The flock days whose weights come from the series chosen by `condition` (binding :t).
QList<std::pair<int, QDate>> flockDaysOf(const QSqlDatabase& db, const QString& condition,
                                         const SqlParams& params)
{
    // date() cuts each time stamp to its day and DISTINCT leaves one pair per flock and day, so
    // several series on the same day refresh that day only once. Series without a flock have no
    // stored day and are left out.
    QSqlQuery q = runSql(db,
                         {QStringLiteral("SELECT DISTINCT t.flocks_id, date(t.date) FROM testseries t"),
                          condition, QStringLiteral("AND t.flocks_id IS NOT NULL")},
                         params);
    QList<std::pair<int, QDate>> days;
    while (q.next()) {
        // A date that SQLite's date() cannot read comes back as NULL, fails this parse and is
        // skipped.
        const QDate day = QDate::fromString(q.value(1).toString(), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            days.append({q.value(0).toInt(), day});
    }
    return days;
}

void refreshDays(const QSqlDatabase& db, const QList<std::pair<int, QDate>>& days)
{
    for (const auto& [flock, day] : days)
        refreshStoredDay(db, flock, day);
}

} // namespace

void SeriesMaintenance::DeleteRows(const QList<int>& ids)
{
    const QSqlDatabase& db = m_dm.con();
    inTransaction(db, [&] {
        for (const int t : ids) {
            const SqlParams params{{QStringLiteral(":t"), t}};
            // The days must be read before the delete, because afterwards the series row that
            // links them is gone. The refresh comes after the delete, so it no longer counts this
            // series' weights.
            const auto days = flockDaysOf(db, QStringLiteral("WHERE t._id = :t"), params);
            // Weighings go before their series, so no measurement row is left naming a deleted
            // series.
            runSql(db,
                   {QStringLiteral("DELETE FROM measurements "), QStringLiteral("WHERE testseries_id =:t")},
                   params);
            runSql(db, {QStringLiteral("DELETE FROM testseries "), QStringLiteral("WHERE _id =:t")}, params);
            refreshDays(db, days);
        }
    });
}

int SeriesMaintenance::MoveRow(int t, quint32 house)
{
    // The check comes before the transaction, so house 0 never opens one.
    if (house == 0)
        throw KorvaError(QStringLiteral("A series needs a house number of 1 or more."));
    int flock = 0;
    // The result of moveSeriesToHouse leaves the lambda through the captured variable.
    inTransaction(m_dm.con(), [&] { flock = moveSeriesToHouse(m_dm.con(), t, house); });
    return flock;
}

bool SeriesMaintenance::moveSeries(int id)
{
    const std::optional<SeriesToDelete> series = id > 0 ? seriesToDelete(m_dm.con(), id) : std::nullopt;
    if (!series)
        return false;
    const MessageDialogs& dialogs = m_dm.dialogs();
    // The input box starts with the current house, for example "2". Confirming it unchanged
    // reaches the same-house check below and moves nothing.
    QString text = QString::number(series->house);
    const QString prompt = describeSeries(*series, [this](const QString& s) { return tr(s); }) +
                           QStringLiteral("\n\n") +
                           tr(QStringLiteral("In welchen Stall gehört die Messreihe? Stall-Nr")) + u':';
    if (!dialogs.InputTextDlg(tr(QStringLiteral("Messreihe verschieben")), prompt, text,
                              QStringLiteral("series-move")))
        return false;
    bool ok = false;
    // Example: " 3 " trims to 3 and is accepted, while "0" or "3a" is refused and the typed text
    // is shown back in quotes.
    const uint house = text.trimmed().toUInt(&ok);
    if (!ok || house == 0) {
        dialogs.ShowMessage(tr(QStringLiteral("Die Stall-Nr muss eine ganze Zahl ab 1 sein")) +
                            QStringLiteral(": \"") + quotedInput(text) + u'"');
        return false;
    }
    // The series is already in this house, and false tells the window that it need not reload.
    if (house == series->house)
        return false;
    // A KorvaError from the move, such as one for a series deleted meanwhile, is shown to the user
    // instead of being passed on.
    try {
        MoveRow(id, house);
    } catch (const KorvaError& e) {
        dialogs.ShowError(e.message());
        return false;
    }
    return true;
}

void SeriesMaintenance::DeleteAllDB()
{
    const QSqlDatabase& db = m_dm.con();
    inTransaction(db, [&] {
        // WHERE 1 selects every series and keeps the "AND ..." that flockDaysOf appends valid SQL.
        const auto days = flockDaysOf(db, QStringLiteral("WHERE 1"), {});
        runSql(db, {QStringLiteral("DELETE FROM measurements")});
        runSql(db, {QStringLiteral("DELETE FROM testseries")});
        refreshDays(db, days);
    });
}

void SeriesMaintenance::DeleteRowMeasure(int t)
{
    const QSqlDatabase& db = m_dm.con();
    const SqlParams params{{QStringLiteral(":t"), t}};
    inTransaction(db, [&] {
        // The series is found through the measurement, so this query must run before the
        // measurement is deleted. A measurement that does not exist yields no days, and the delete
        // then removes nothing.
        const auto days = flockDaysOf(
            db, QStringLiteral("WHERE t._id = (SELECT testseries_id FROM measurements WHERE _id = :t)"),
            params);
        runSql(db, {QStringLiteral("DELETE FROM measurements"), QStringLiteral("WHERE _id =:t")}, params);
        refreshDays(db, days);
    });
}

bool SeriesMaintenance::archiveOne()
{
    const MessageDialogs& dialogs = m_dm.dialogs();
    QString input;
    if (!dialogs.InputTextDlg(tr(QStringLiteral("Daten Archivieren")),
                              tr(QStringLiteral("Geben sie eine Seriennummer ein")), input,
                              QStringLiteral("archiveSerial")) ||
        input.isEmpty())
        return false;
    QSqlQuery q = runSql(m_dm.con(),
                         {QStringLiteral("SELECT t.archiv_zaehler, t.dev_sn from testseries t"),
                          QStringLiteral("WHERE dev_sn = :Input OR date = :Input")},
                         {{QStringLiteral(":Input"), input}});
    // Only the first matching row is compared. No row gives an empty string, which never equals
    // the input because empty input has already returned.
    const QString found = q.next() ? q.value(1).toString() : QString();
    if (found != input) {
        dialogs.LargeMessageDlg(tr(QStringLiteral("Eingabe stimmt nicht mit Seriennummer überein")),
                                MsgType::Error, {MsgButton::OK});
        return false;
    }
    if (dialogs.LargeMessageDlg(tr(QStringLiteral("Sind Sie sich sicher, dass sie ")) + input +
                                    tr(QStringLiteral(" archivieren")),
                                MsgType::Confirmation, {MsgButton::Yes, MsgButton::No}) != mrYes) {
        // Declining still shows a notice that the archiving was cancelled.
        dialogs.MyMessageDlgOK(tr(QStringLiteral("Archivierungsvorgang abgebrochen")), MsgType::Confirmation);
        return false;
    }
    m_dm.Archivieren(input);
    dialogs.MyMessageDlgOK(tr(QStringLiteral("Erfolgreich Archiviert")), MsgType::Confirmation);
    return true;
}

bool SeriesMaintenance::archiveAll()
{
    if (m_dm.dialogs().LargeMessageDlg(
            tr(QStringLiteral("Sind sie sich sicher das sie alles archivieren wollen")),
            MsgType::Confirmation, {MsgButton::Yes, MsgButton::No}) != mrYes)
        return false;
    m_dm.AllesArchiviern();
    return true;
}

bool SeriesMaintenance::backup()
{
    const MessageDialogs& dialogs = m_dm.dialogs();
    if (dialogs.MyMessageDlg(tr(QStringLiteral("Wollen Sie ein Backup Ihrer Daten erstellen?")),
                             MsgType::Confirmation, {MsgButton::Yes, MsgButton::No},
                             {tr(QStringLiteral("Ja")), tr(QStringLiteral("Nein"))},
                             QStringLiteral("backup")) != mrYes)
        return false;
    m_dm.BackupDB(m_dm.DatabaseName());
    return true;
}

void SeriesMaintenance::wipeAll()
{
    // All table names are read before any table is touched.
    QSqlQuery q = runSql(m_dm.con(), {QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")});
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    for (const QString& table : tables) {
        if (table != QStringLiteral("android_metadata"))
            ResetTable(table);
    }
}

void SeriesMaintenance::ResetTable(const QString& table)
{
    // Table names come from the file itself; quoted so that no name can change the statement.
    if (table == QStringLiteral("sqlite_sequence"))
        runSql(m_dm.con(),
               {QStringLiteral("UPDATE ") + quotedIdentifier(table), QStringLiteral("SET seq = 0")});
    else
        runSql(m_dm.con(), {QStringLiteral("DELETE from ") + quotedIdentifier(table)});
}
