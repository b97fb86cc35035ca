#pragma once

#include <QByteArray>
#include <QString>

class QImage;

// The one way the program writes a file for the user: reports (PDF and report file), pictures,
// exports, the device list and the ini files. A failed write never destroys what was there and is
// never taken for success.
//
// The bytes go into a temporary file in the target's own folder (".NAME.XXXXXX": a rename is atomic
// only within one file system), are flushed to the disk, and only then replace the target in one
// rename. Whatever fails on the way, the old file stays as it was, byte for byte, and the temporary
// file is removed; a program killed half-way leaves at most such a hidden temporary file beside the
// untouched target. A target that is a link is followed, so the link stays and the file it points to
// is replaced. A target that exists and is no regular file (a device such as /dev/stdout, a FIFO)
// cannot be replaced; it is written directly, and a failed write there is reported all the same.
namespace AtomicFile {

enum class Access {
    Kept,      // an existing file keeps its permission bits; a new one gets 0666 less the umask
    OwnerOnly, // 0600, for a file that holds a password
};

// Throws KorvaError "cannot write FILE: REASON", the reason in the system's words ("No space left
// on device", "Permission denied").
void write(const QString& target, const QByteArray& bytes, Access access = Access::Kept);

// The picture as a PNG file, the same way.
void writePng(const QString& target, const QImage& image);

// The text of that error, for a writer that learns of a failure in its own way.
QString failure(const QString& target, const QString& reason);

} // namespace AtomicFile
