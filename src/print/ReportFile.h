#pragma once

#include <QString>

class PageStore;

// The report file (".vrb"): one byte 'Q' (landscape) or 'H' (portrait), then every page string
// one byte per character, each page ended by the byte 177. No header, no checksum.
namespace ReportFile {

struct LoadResult
{
    int pages = 0; // number of 177 bytes read
    bool exists = false;
    bool valid = false; // the first byte was 'Q' or 'H'
};

// Writes pages 1…pageCount; ".vrb" is appended to a name that does not contain it. Returns the
// name written, or throws KorvaError with the system's text.
QString save(const QString& fileName, const PageStore& store, int pageCount);
// Loads into the store (pages beyond the last one read keep their strings) and sets its
// orientation. A file that does not exist changes nothing.
LoadResult DateiLaden(const QString& dateiname, PageStore& store);
// The folder reports are kept in: <program folder>/<user>/DruckVorschau, created when missing.
QString reportFolder(const QString& programFolder, const QString& user);

} // namespace ReportFile
