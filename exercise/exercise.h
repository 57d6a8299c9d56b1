// The exercise as the practice windows read it: entry N's name, picture and sound by name,
// the path rule and the usable-entry rule in one place. It reads the main window's table live
// and keeps no copy.
#pragma once

#include "exercise/folders.h"
#include "exercise/grid.h"

#include <QList>
#include <QString>

#include <functional>

class Exercise
{
public:
    static constexpr int maxEntries = 72;

    Exercise(const Grid& table, std::function<QString()> topic, Folders folders);

    QString topic() const { return m_topic(); }
    const Folders& folders() const { return m_folders; }

    // Entry 1..72; any other number, or an entry beyond the table, reads as empty.
    QString name(int entry) const;
    QString picturePath(int entry) const; // stored form
    QString soundPath(int entry) const;   // stored form

    // A stored path in local form: relative paths below the data folder, absolute ones as they
    // are.
    QString localPath(const QString& stored) const;
    QString pictureFile(int entry) const { return localPath(picturePath(entry)); }
    QString soundFile(int entry) const { return localPath(soundPath(entry)); }

    // The picture path names an existing regular file (not a folder, pipe or device).
    bool hasPictureFile(int entry) const;
    // A name and a picture file.
    bool isUsable(int entry) const;
    // The usable entries in table order.
    QList<int> usableEntries() const;

    const Grid& table() const { return m_table; }

private:
    QString entryCell(int column, int entry) const;

    const Grid& m_table;
    std::function<QString()> m_topic;
    Folders m_folders;
};
