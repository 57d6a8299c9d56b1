// The facts of this system and the data folder made ready.
#include "datafolder.h"

#include "exercise/programfolder.h"
#include "exercise/settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace datafolder {

namespace {
// Gathers what the disk and the environment say about a start, finds the bundled sample, and turns
// a chosen data folder into one that exists and accepts files. factsFor() only reads; from its
// result Folders::choose() picks the folders, and prepare() takes that choice, so the calls belong
// in this order. prepare() leaves the sample to copyMissing() as its last step, after the folder
// has been made and tested by writing.
QString shown(const QString& folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}
} // namespace

FolderFacts factsFor(const QString& programFilePath, const QString& dataOption)
{
    FolderFacts facts;
    facts.programFolder = Folders::programFolderOf(programFilePath);
    const QString folder = facts.programFolder + QLatin1Char('/');
    facts.programFolderWritable = QFileInfo(facts.programFolder).isWritable();
    // The share path starts with "..": a program in /opt/x/bin asks whether /opt/x/share/namfindel
    // is a folder.
    facts.installedLayout = QFileInfo(folder + Folders::installedShare).isDir();
    facts.dataBesideProgram =
        QFileInfo(folder + Folders::exercisesFolder).exists() || QFileInfo(folder + settings::fileName).exists();
    // Empty has to stay empty, because choose() takes any other value as a folder given by the
    // user.
    if (!dataOption.isEmpty())
        facts.dataOption = QFileInfo(dataOption).absoluteFilePath();
    facts.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    facts.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    facts.xdgConfigDirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    facts.home = qEnvironmentVariable("HOME");
    return facts;
}

QString sampleFolder(const QString& programFolder)
{
    const QString folder = QDir::cleanPath(programFolder) + QLatin1Char('/');
    for (const QString& candidate : {folder + Folders::installedShare + QStringLiteral("sample"),
                                     folder + QStringLiteral("../resources/sample")}) {
        // Folds the "..", so /b/app with ../resources/sample becomes /b/resources/sample. This
        // also drops a trailing separator, which the return puts back.
        const QString clean = QDir::cleanPath(candidate);
        if (QFileInfo(clean).isDir())
            return clean + QLatin1Char('/');
    }
    return {};
}

// The first failure ends the walk. Files copied until then stay, and a later call passes over them
// and goes on with the rest. Folders are made only for files that need copying, so an empty source
// folder is not reproduced. `error` must point to a string.
bool copyMissing(const QString& from, const QString& to, QString* error)
{
    const QDir source(from);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // With `from` /s/sample and `to` /d, the file /s/sample/Fotos/A/1.jpg goes to
        // /d/Fotos/A/1.jpg.
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        if (QFileInfo::exists(target))
            continue;
        QString reason;
        if (!programfolder::makeFolder(QFileInfo(target).absolutePath(), &reason)) {
            *error = QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden: %2")
                         .arg(shown(QFileInfo(target).absolutePath()), reason);
            return false;
        }
        QFile in(file);
        if (!in.copy(target)) {
            *error = QStringLiteral("Die Beispieldatei „%1“ kann nicht nach „%2“ kopiert werden: %3")
                         .arg(shown(file), shown(target), in.errorString());
            return false;
        }
        // The copy of a read-only installed file would stay read-only in the user's folder.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return true;
}

bool prepare(const Folders& folders, const QString& sampleFolder, QString* error)
{
    if (folders.kind() == Folders::Kind::Portable)
        return true;
    const QString data = folders.data();
    const QFileInfo info(data);
    if (info.exists() && !info.isDir()) {
        *error = QStringLiteral("Der Datenordner „%1“ ist eine Datei, kein Ordner.").arg(shown(data));
        return false;
    }
    // Fixed before the folder is made: afterwards the disk could no longer tell a new folder from
    // an old one, and the choice about the sample depends on it.
    const bool isNew = !info.exists();
    QString reason;
    if (isNew && !programfolder::makeFolder(data, &reason)) {
        *error = QStringLiteral("Der Datenordner „%1“ kann nicht angelegt werden: %2").arg(shown(data), reason);
        return false;
    }
    // Asked by writing: a read-only medium or share may well report itself writable.
    QTemporaryFile probe(data + QStringLiteral(".namfindel-probe-XXXXXX"));
    if (!probe.open()) {
        *error = QStringLiteral("In den Datenordner „%1“ kann nicht geschrieben werden: %2")
                     .arg(shown(data), probe.errorString());
        return false;
    }
    probe.close();
    probe.remove();
    // A sample the user deleted later does not come back: only a new data folder gets it, and a
    // given one that holds no exercises yet.
    const bool wantsSample =
        isNew || (folders.kind() == Folders::Kind::Given && !QFileInfo::exists(folders.exercises()));
    // An empty sampleFolder means that no sample was found, which is no failure: the data folder
    // is usable without it.
    if (wantsSample && !sampleFolder.isEmpty())
        return copyMissing(sampleFolder, data, error);
    return true;
}

} // namespace datafolder
