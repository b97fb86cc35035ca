#include "AtomicFile.h"

#include "KorvaError.h"
#include "SystemError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

[[noreturn]] void fail(const QString& target, int error)
{
    throw KorvaError(failure(target, systemReason(error)));
}

// Returns 0 or the errno of the write that failed.
int writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        data += written;
        left -= written;
    }
    return 0;
}

// A device or a FIFO: there is nothing to rename over, and nothing to lose either.
void writeDirectly(const QString& target, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        fail(target, errno);
    int error = writeAll(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        fail(target, error);
}

// A fresh name beside the target, created exclusively so no other file is ever taken over.
int createTemporary(const QString& folder, const QString& name, mode_t mode, QByteArray& path)
{
    // Long names leave room for the suffix within the file system's limit on a name.
    const QString stem = QStringLiteral(".") + name.left(64) + QStringLiteral(".");
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))]);
        path = QFile::encodeName(QDir(folder).filePath(stem + suffix));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void syncFolder(const QString& folder)
{
    // The rename itself reaches the disk with the folder; a folder that cannot be synced (some
    // network file systems) still holds the complete file.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString failure(const QString& target, const QString& reason)
{
    return QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(target), reason);
}

void write(const QString& target, const QByteArray& bytes, Access access)
{
    struct stat existing = {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        writeDirectly(target, bytes);
        return;
    }
    const QFileInfo info(exists ? QFileInfo(target).canonicalFilePath()
                                : QFileInfo(target).absoluteFilePath());
    const QString folder = info.absolutePath();

    // A new file is created with 0666 and the umask applied by the system, as any other write
    // would create it.
    const mode_t created = access == Access::OwnerOnly ? 0600 : 0666;
    QByteArray temporary;
    const int fd = createTemporary(folder, info.fileName(), created, temporary);
    if (fd < 0)
        fail(target, errno);
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        fail(target, error);
    };
    if (access == Access::OwnerOnly || exists) {
        const mode_t mode = access == Access::OwnerOnly ? 0600 : existing.st_mode & 07777;
        if (::fchmod(fd, mode) != 0)
            abandon(errno);
    }
    if (const int error = writeAll(fd, bytes); error != 0)
        abandon(error);
    if (::fsync(fd) != 0)
        abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail(target, error);
    }
    if (::rename(temporary.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail(target, error);
    }
    syncFolder(folder);
}

void writePng(const QString& target, const QImage& image)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (!image.save(&png, "PNG"))
        throw KorvaError(failure(target, QStringLiteral("the picture cannot be encoded as PNG")));
    write(target, png.data());
}

} // namespace AtomicFile
