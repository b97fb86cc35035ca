/*
 * Gives each fuzz target one temporary folder per process and writes each input there under the
 * name it passes, aborting the run if the folder or file cannot be made.
 */
#include "FuzzFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace FuzzFile {

QString folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/korva-fuzz-XXXXXX"));
    if (!dir.isValid())
        std::abort();
    return dir.path();
}

QString write(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = QDir(folder()).filePath(name);
    QFile file(path);
    // Truncate drops any longer input written earlier under the same name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

} // namespace FuzzFile
