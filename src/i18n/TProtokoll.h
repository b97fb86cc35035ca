#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The program's plain-text protocol: one line per event with date, time and user name, appended to
// a file in the folder "Protokoll". The file stays open between lines and is opened anew when the
// line's file changes (a new day) or, looked at once a second, the file at that path is no longer the
// one held open (deleted, moved away; the lines of a deleted file's last second go into the new one). Each
// line is one write straight to the file, so other programs can read the log while the program runs and
// nothing is lost when it ends abruptly. The log never stops the work that writes it: a line that cannot
// be written (a full disk, a read-only home) is dropped, and the reason is kept for the user to be told.
class TProtokoll
{
public:
    using Clock = std::function<QDateTime()>;

    // Where the user name written into each line comes from.
    struct UserSources
    {
        std::function<QString(const char* variable)> environment; // empty when unset
        std::function<QString()> accountName;                     // the passwd entry of the process
    };

    // `programFolder` holds the folder "Protokoll" unless a line names another folder. Empty
    // sources mean the current local time, the process environment and the passwd database.
    explicit TProtokoll(QString programFolder, Clock clock = {}, UserSources users = {});
    ~TProtokoll();
    TProtokoll(const TProtokoll&) = delete;
    TProtokoll& operator=(const TProtokoll&) = delete;

    // The user name of log lines and of the report folder: USERNAME, USER, LOGNAME, the passwd
    // entry, then an input box until a name is given (a declined box gives "?"). Empty sources
    // mean the process's own.
    static QString userName(const UserSources& users = {});

    const QString& Dateiname() const { return m_Datei; }
    void SetDateiname(const QString& value) { m_Datei = value; }
    bool JedenTagNeueDatei() const { return m_NeueDatei; }
    void SetJedenTagNeueDatei(bool value) { m_NeueDatei = value; }

    // Appends one line with the message `s` to the log under `pfad` (the program folder when empty).
    // Never throws: a line that cannot be written is dropped and failure() says why; every line tries
    // the file again.
    void Schreiben(const QString& s, const QString& pfad = {});

    // "<log folder>: <the system's reason>" while lines do not reach the log; empty while they do.
    const QString& failure() const { return m_failure; }
    // Called when lines stop reaching the log (with failure()) and when they reach it again (with an
    // empty text): the two moments to tell the user, once each, rather than at every line.
    using FailureListener = std::function<void(const QString& failure)>;
    void setFailureListener(FailureListener listener) { m_failureListener = std::move(listener); }

private:
    QString Benutzername() const;
    // Schreiben's work; throws KorvaError with the system's reason when the line is not written.
    void writeLine(const QString& s, const QString& folder, bool newSecond);
    void setFailure(const QString& failure);
    // Makes m_stamp and m_fileDay for `now` in local time; true when the second is another than the
    // last line's.
    bool localSecond(const QDateTime& now);
    // Completes m_Datei for the line of the second localSecond() was given last.
    void dateinameBestimmen();
    // The open file, unless `check` finds it deleted or moved away: then the file at m_path opened
    // anew, with the lines that went into a deleted file since the last check.
    void openFile(const QString& folder, bool check);
    bool stillLinked() const;
    // Makes sure the lines since the last check are in a file before this one is left.
    void settle();
    void writeAll(const QByteArray& bytes);
    bool stillAtPath() const;
    void closeFile();

    QString m_programFolder;
    Clock m_clock;
    UserSources m_users;
    QString m_Datei;
    QString m_stamp;      // "dd.MM.yyyy hh:mm:ss" of m_stampSecond in local time
    QString m_fileDay;    // "yyyyMMdd" of the same
    QString m_pathFolder; // the file of the last line, kept while folder and name stay
    QString m_pathFile;
    QByteArray m_path;
    int m_fd = -1; // the file at m_path, or -1
    // The lines written since the open file was last seen to have its name; kept to be written again
    // should it turn out deleted. A check is made at least every CheckEvery bytes.
    QByteArray m_sinceCheck;
    static constexpr qsizetype CheckEvery = 256 * 1024;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_stampSecond = 0;
    bool m_NeueDatei = false;
    QString m_failure;
    FailureListener m_failureListener;
};
