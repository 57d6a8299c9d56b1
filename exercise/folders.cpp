// The choice of the folders and the folders below the data folder.
#include "folders.h"

#include "exercise/programfolder.h"
#include "exercise/settings.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Turns the facts about a start into a set of folders and settings files, then answers questions
// about paths below them. choose() works from its argument alone and asks neither the disk nor the
// environment. It settles the program's own folders first, then the settings files, then the data
// folder, since whether the copy is portable affects both later steps. The stored folders end in a
// separator, so a name can simply be appended.
QString withTrailingSeparator(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path (the rule ignores relative
// ones), else the default below the home folder; empty when neither can be had.
QString baseFolder(const QString& variable, const QString& home, const QString& belowHome)
{
    if (QDir::isAbsolutePath(variable))
        return withTrailingSeparator(QDir::cleanPath(variable));
    // A relative value in the variable lands here too: home /home/u with .local/share gives
    // /home/u/.local/share/.
    if (QDir::isAbsolutePath(home))
        return withTrailingSeparator(QDir::cleanPath(home + QLatin1Char('/') + belowHome));
    return {};
}
} // namespace

QString Folders::programFile(const char* argv0)
{
#ifdef Q_OS_LINUX
    // What Qt reports as the application's file, links resolved.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // The canonical path is empty when the link leads nowhere, as without a mounted /proc; then
    // argv0 decides.
    if (!self.isEmpty())
        return self;
#endif
    return QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath();
}

QString Folders::programFolderOf(const QString& programFilePath)
{
    return QFileInfo(programFilePath).absolutePath();
}

Folders Folders::ofProgramFile(const QString& programFilePath)
{
    const QString folder = withTrailingSeparator(programFolderOf(programFilePath));
    return Folders(folder, folder);
}

// The kind stays Portable and the read-only tree empty, even when the two folders differ; only
// choose() sets them otherwise.
Folders::Folders(QString programFolder, QString dataFolder)
    : m_program(withTrailingSeparator(std::move(programFolder))), m_data(withTrailingSeparator(std::move(dataFolder)))
{
    m_share = m_program;
    m_settingsFiles = {m_program + settings::fileName};
}

QStringList Folders::moduleFolders() const
{
    const QString installed = withTrailingSeparator(QDir::cleanPath(m_program + installedModules));
    // Equal share and program folders mark a copy of its own, which looks beside itself first.
    // Installed in /usr/bin/, the order is /usr/lib/namfindel/, then /usr/bin/.
    return m_share == m_program ? QStringList{m_program, installed} : QStringList{installed, m_program};
}

std::optional<Folders> Folders::choose(const FolderFacts& facts, QString* error)
{
    Folders f;
    f.m_program = withTrailingSeparator(QDir::cleanPath(facts.programFolder));
    // A copy of its own: not installed, or made one by the files that stand beside the program.
    const bool ownCopy = !facts.installedLayout || facts.dataBesideProgram;
    // An installed program without data beside it is not portable even when its folder is
    // writable. A copy of its own that cannot be written is not portable either, but becomes the
    // read-only tree.
    const bool portable = ownCopy && facts.programFolderWritable;
    f.m_share = ownCopy ? f.m_program : withTrailingSeparator(QDir::cleanPath(f.m_program + installedShare));
    if (ownCopy && !facts.programFolderWritable)
        f.m_readOnlyTree = f.m_program;

    if (portable) {
        f.m_settingsFiles = {f.m_program + settings::fileName};
    } else {
        // No base folder only means no settings file for the user; unlike a missing data folder,
        // it is no failure.
        const QString config = baseFolder(facts.xdgConfigHome, facts.home, QStringLiteral(".config"));
        if (!config.isEmpty())
            f.m_settingsFiles << config + configName + QLatin1Char('/') + settings::fileName;
        // A read-only copy may carry settings of its own, as its score seed: they count after the user's.
        if (!f.m_readOnlyTree.isEmpty())
            f.m_settingsFiles << f.m_readOnlyTree + settings::fileName;
        // Order is kept, because earlier files win. "a:/etc/x:/etc/y" leaves /etc/x/ and /etc/y/;
        // a list without an absolute folder falls back to the default.
        QStringList systemFolders;
        for (const QString& folder : facts.xdgConfigDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            if (QDir::isAbsolutePath(folder))
                systemFolders << withTrailingSeparator(QDir::cleanPath(folder));
        if (systemFolders.isEmpty())
            systemFolders << QStringLiteral("/etc/xdg/");
        for (const QString& folder : std::as_const(systemFolders))
            f.m_settingsFiles << folder + configName + QLatin1Char('/') + settings::fileName;
    }

    // Asked first, so a given folder works without HOME and also overrides a portable copy, whose
    // settings file still stays beside the program.
    if (!facts.dataOption.isEmpty()) {
        f.m_kind = Kind::Given;
        f.m_data = withTrailingSeparator(QDir::cleanPath(facts.dataOption));
    } else if (portable) {
        f.m_kind = Kind::Portable;
        f.m_data = f.m_program;
    } else {
        f.m_kind = Kind::PerUser;
        const QString base = baseFolder(facts.xdgDataHome, facts.home, QStringLiteral(".local/share"));
        // The one case that can fail; `error` may be null here.
        if (base.isEmpty()) {
            if (error)
                *error = QStringLiteral("Es gibt keinen Ordner für die Daten: Weder XDG_DATA_HOME noch HOME nennen "
                                        "einen Ordner. Bitte mit --daten ORDNER einen Ordner angeben.");
            return std::nullopt;
        }
        f.m_data = base + userDataName + QLatin1Char('/');
    }
    return f;
}

QString Folders::exercises() const
{
    return resolve(exercisesFolder);
}

QString Folders::picturesOf(const QString& topic) const
{
    return resolve(picturesFolder + topic);
}

QString Folders::soundsOf(const QString& topic) const
{
    return resolve(soundsFolder + topic);
}

QString Folders::scores() const
{
    return resolve(scoresFolder);
}

QString Folders::resolve(const QString& stored) const
{
    return programfolder::resolve(m_data, stored);
}

QString Folders::localPath(const QString& stored) const
{
    return programfolder::localPath(m_data, stored);
}

QString Folders::treeOfExerciseFile(const QString& localFile) const
{
    // When the data folder is the read-only tree itself, the ordinary lookup already reads there.
    if (m_readOnlyTree.isEmpty() || m_readOnlyTree == m_data)
        return {};
    // The separator at the end keeps neighbours out: /p/Dateien2/x begins with /p/Dateien, but not
    // with /p/Dateien/.
    const QString exercisesBelow = withTrailingSeparator(QDir::cleanPath(m_readOnlyTree + exercisesFolder));
    // The comparison is by text, so the path is made absolute and its ".." steps are folded first.
    const QString file = QDir::cleanPath(QFileInfo(localFile).absoluteFilePath());
    return file.startsWith(exercisesBelow) ? m_readOnlyTree : QString();
}
