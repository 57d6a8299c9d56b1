// Program folder and stored-path helpers.
#include "programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

#ifndef Q_OS_WIN
#include <QFile>
#include <sys/stat.h>
#endif

namespace programfolder {

// Translates stored backslash paths into local ones, judges them and makes folders, as free
// functions that work from their arguments and the disk. The functions that join or check a stored
// path pass it through toLocal first, so after that they look for '/' alone. The name and
// extension functions take the path untranslated and therefore cut at either separator. Only
// makeFolder changes the disk.
QString toLocal(const QString& stored)
{
    QString s = stored;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

QString resolve(const QString& programFolder, const QString& stored)
{
    // The two texts are simply joined, so the folder must bring its trailing separator: "/p/" and
    // "a\b.jpg" give "/p/a/b.jpg".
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
    // Not anchored to a following slash, so "C:x", which is relative to a drive's current folder,
    // is refused as well.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(s).hasMatch())
        return false;
    const auto parts = s.split(QLatin1Char('/'));
    // Whole parts are compared, so "a..b" passes while "a/../b" does not.
    for (const QString& p : parts) {
        if (p == QLatin1String(".."))
            return false;
    }
    return true;
}

QString fileNameOf(const QString& path)
{
    // lastIndexOf gives -1 for a missing separator, so a bare name has cut -1 and mid(0) returns
    // it whole.
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString extensionOf(const QString& path)
{
    // Searching the name alone keeps a dot in a folder from counting: "a.b/c" has no extension.
    const QString name = fileNameOf(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

bool makeFolder(const QString& localFolder, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // The missing levels from the innermost existing folder on, made one by one so that the
    // system's own reason of the level that fails can be told.
    QStringList missing;
    QFileInfo at(QDir::cleanPath(QFileInfo(localFolder).absoluteFilePath()));
    // A link to nothing does not exist either, but the climb stops there so that it gets its own
    // message. Prepending puts the outermost level first: with only "/a" present, "/a/b/c" gives
    // "/a/b", then "/a/b/c".
    while (!at.exists() && !at.isRoot() && !at.isSymLink()) {
        missing.prepend(at.absoluteFilePath());
        const QString parent = at.absolutePath();
        if (parent == at.absoluteFilePath())
            break;
        at = QFileInfo(parent);
    }
    if (at.exists() && !at.isDir())
        return fail(QStringLiteral("„%1“ ist eine Datei, kein Ordner.").arg(QDir::toNativeSeparators(at.filePath())));
    if (at.isSymLink() && !at.exists())
        return fail(QStringLiteral("„%1“ ist ein Verweis ins Leere.").arg(QDir::toNativeSeparators(at.filePath())));
    for (const QString& level : std::as_const(missing)) {
#ifdef Q_OS_WIN
        if (!QDir().mkdir(level) && !QFileInfo(level).isDir())
            return fail(QStringLiteral("Das System verweigert das Anlegen."));
#else
        // EEXIST is no failure, since the level may have appeared since the climb; the check below
        // decides whether it is a folder.
        if (::mkdir(QFile::encodeName(level).constData(), 0777) != 0 && errno != EEXIST)
            return fail(qt_error_string(errno));
#endif
        if (!QFileInfo(level).isDir())
            return fail(QStringLiteral("„%1“ ist kein Ordner.").arg(QDir::toNativeSeparators(level)));
    }
    return true;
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
