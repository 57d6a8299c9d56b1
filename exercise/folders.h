// Where the program's files live: the program folder (the program file, its settings and its
// manual) and the data folder (exercises, pictures, sounds, scores, everything the program
// writes). Decided once at start and handed to the windows; for a portable copy both are the
// same folder.
#pragma once

#include <QString>

class Folders
{
public:
    // The folder of the program file, absolute, with a trailing separator; the data folder is the
    // same folder.
    static Folders ofProgramFile(const QString& programFilePath);
    // Both local, absolute, each with a trailing separator.
    Folders(QString programFolder, QString dataFolder);

    const QString& program() const { return m_program; }
    const QString& data() const { return m_data; }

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

    // The stored forms of the folders below the data folder, as exercise files name them.
    static inline const QString exercisesFolder = QStringLiteral("Dateien");
    static inline const QString picturesFolder = QStringLiteral("Fotos\\");
    static inline const QString soundsFolder = QStringLiteral("Sound\\");
    static inline const QString scoresFolder = QStringLiteral("Scores\\");

private:
    QString m_program;
    QString m_data;
};
