// Program folder and stored-path helpers.
#include "programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#ifndef Q_OS_WIN
#include <QFile>
#include <sys/stat.h>
#endif

namespace programfolder {

QString folderOf(const QString& programFilePath)
{
    QString dir = QFileInfo(programFilePath).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString toLocal(const QString& stored)
{
    QString s = stored;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

QString resolve(const QString& programFolder, const QString& stored)
{
    return programFolder + toLocal(stored);
}

QString localPath(const QString& programFolder, const QString& stored)
{
    const QString local = toLocal(stored);
    if (QDir::isAbsolutePath(local))
        return local;
    return programFolder + local;
}

bool isRegularFile(const QString& localPath)
{
    if (localPath.isEmpty())
        return false;
#ifdef Q_OS_WIN
    return QFileInfo(localPath).isFile();
#else
    struct stat st;
    return ::stat(QFile::encodeName(localPath).constData(), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

bool staysInside(const QString& storedRelative)
{
    const QString s = toLocal(storedRelative);
    if (s.startsWith(QLatin1Char('/')))
        return false;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(s).hasMatch())
        return false;
    const auto parts = s.split(QLatin1Char('/'));
    for (const QString& p : parts) {
        if (p == QLatin1String(".."))
            return false;
    }
    return true;
}

QString fileNameOf(const QString& path)
{
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString extensionOf(const QString& path)
{
    const QString name = fileNameOf(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

bool isJpegExtension(const QString& path)
{
    const QString e = extensionOf(path);
    return e == QLatin1String(".jpg") || e == QLatin1String(".jpeg");
}

bool isWaveExtension(const QString& path)
{
    const QString e = extensionOf(path);
    return e == QLatin1String(".wav") || e == QLatin1String(".Wav") || e == QLatin1String(".WAV");
}

} // namespace programfolder
