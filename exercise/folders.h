// Where the program's files live: the program folder (the program file), the folder of its own
// read-only files (the manual), the data folder (exercises, pictures, sounds, scores, everything
// the program writes) and the settings files. Decided once at start and handed to the windows;
// for a portable copy all of them are the program folder.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the start gathers about the system, so the choice of the folders is a plain function of it.
struct FolderFacts
{
    QString programFolder; // absolute
    bool programFolderWritable = false;
    bool installedLayout = false;   // <programFolder>/../share/namfindel/ exists
    bool dataBesideProgram = false; // "Dateien" or "Namfindel.ini" stands beside the program
    QString dataOption;             // the folder given with --daten, absolute; empty when not given
    QString xdgDataHome;            // the environment as set; empty when unset
    QString xdgConfigHome;
    QString xdgConfigDirs; // colon-separated
    QString home;
};

class Folders
{
public:
    enum class Kind {
        Portable, // everything in the program folder, as a copy of its own always did
        PerUser,  // installed, or a portable folder that cannot be written: a data folder per user
        Given,    // the data folder named on the command line
    };

    // The running program's file, read without a Qt application object.
    static QString programFile(const char* argv0);
    // The program folder of a program file: the one place that decides it.
    static QString programFolderOf(const QString& programFilePath);
    // The folder of the program file, absolute, with a trailing separator; the data folder is the
    // same folder.
    static Folders ofProgramFile(const QString& programFilePath);
    // Both local, absolute, each with a trailing separator; a portable layout otherwise.
    Folders(QString programFolder, QString dataFolder);

    // The folders for these facts; nullopt with a German reason when no data folder can be named.
    static std::optional<Folders> choose(const FolderFacts& facts, QString* error);

    Kind kind() const { return m_kind; }
    const QString& program() const { return m_program; }
    const QString& data() const { return m_data; }
    // The program's own read-only files (the manual): the program folder in a portable copy,
    // <programFolder>/../share/namfindel/ when installed.
    const QString& share() const { return m_share; }
    // Where the program's own libraries (the sound module) may lie, the likelier first: the program
    // folder, and <programFolder>/../lib/namfindel/ of an installed layout.
    QStringList moduleFolders() const;
    // The settings files, the one that wins first: a key missing in one is taken from the next.
    const QStringList& settingsFiles() const { return m_settingsFiles; }
    // A portable folder that cannot be written: its exercises are offered to load and the stored
    // paths of those read against it first. Empty otherwise.
    const QString& readOnlyTree() const { return m_readOnlyTree; }

    // Below the data folder, in local form.
    QString exercises() const;                      // "Dateien"
    QString picturesOf(const QString& topic) const; // "Fotos\" + topic
    QString soundsOf(const QString& topic) const;   // "Sound\" + topic
    QString scores() const;                         // "Scores\", with its trailing separator

    // A stored path (relative to the data folder, backslashes) in local form.
    QString resolve(const QString& stored) const;
    // The path rule of every stored path that is read: a relative one lies below the data folder,
    // an absolute one stays as it is.
    QString localPath(const QString& stored) const;

    // The tree an exercise file read from `localFile` brings its stored paths from: the read-only
    // tree when the file lies in its "Dateien"; empty for every other file.
    QString treeOfExerciseFile(const QString& localFile) const;

    // The stored forms of the folders below the data folder, as exercise files name them.
    static inline const QString exercisesFolder = QStringLiteral("Dateien");
    static inline const QString picturesFolder = QStringLiteral("Fotos\\");
    static inline const QString soundsFolder = QStringLiteral("Sound\\");
    static inline const QString scoresFolder = QStringLiteral("Scores\\");
    // Relative to the program folder in an installed layout.
    static inline const QString installedShare = QStringLiteral("../share/namfindel/");
    static inline const QString installedModules = QStringLiteral("../lib/namfindel/");
    // Below $XDG_DATA_HOME and $XDG_CONFIG_HOME.
    static inline const QString userDataName = QStringLiteral("Namfindel");
    static inline const QString configName = QStringLiteral("namfindel");

private:
    Folders() = default;

    Kind m_kind = Kind::Portable;
    QString m_program;
    QString m_data;
    QString m_share;
    QStringList m_settingsFiles;
    QString m_readOnlyTree;
};
