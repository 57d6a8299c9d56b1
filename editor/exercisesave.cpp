// Where "Datei speichern" may write.
#include "exercisesave.h"

#include "exercise/programfolder.h"

#include <QDir>
#include <QFileInfo>

namespace exercisesave {

QString offeredFileName(const QString& topic)
{
    QString name = programfolder::fileNameOf(topic);
    name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1); // "C:Vögel" names a drive
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

QString withExerciseExtension(const QString& chosen)
{
    return chosen.endsWith(extension) ? chosen : chosen + extension;
}

namespace {

// The path with every link and ".." resolved as the system will resolve them on writing, also for
// a file or folders not made yet: the nearest existing part is resolved and the rest put back.
// Not cleaned beforehand: "link/.." is the folder above the link's target, not the link's own.
QString resolvedPath(const QString& localPath)
{
    const QFileInfo info(localPath);
    if (info.exists() || info.isSymLink())
        return info.canonicalFilePath(); // empty for a link to nothing
    QString existing = QDir::isAbsolutePath(localPath) ? localPath : QDir::currentPath() + QLatin1Char('/') + localPath;
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const int cut = existing.lastIndexOf(QLatin1Char('/'));
        if (cut <= 0)
            return {};
        rest = existing.mid(cut) + rest;
        existing = existing.left(cut);
    }
    if ((rest + QLatin1Char('/')).contains(QLatin1String("/../")))
        return {}; // below a folder that does not exist: no write can succeed there
    const QString base = QFileInfo(existing).canonicalFilePath();
    return base.isEmpty() ? QString() : base + rest;
}

} // namespace

bool liesInside(const QString& localFolder, const QString& localFile)
{
    const QString folder = QFileInfo(localFolder).canonicalFilePath();
    const QString file = resolvedPath(localFile);
    return !folder.isEmpty() && !file.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

} // namespace exercisesave
