// Reading the exercise table by entry.
#include "exercise.h"

#include "exercise/programfolder.h"

namespace {
enum Column { NameColumn = 1, PictureColumn = 2, SoundColumn = 3 };
}

// Row 0 holds the titles and the topic: no entry reads them.
QString Exercise::entryCell(int column, int entry) const
{
    return entry >= 1 && entry <= maxEntries ? m_table.cell(column, entry) : QString();
}

Exercise::Exercise(const Grid& table, std::function<QString()> topic, Folders folders)
    : m_table(table), m_topic(std::move(topic)), m_folders(std::move(folders))
{
}

QString Exercise::name(int entry) const
{
    return entryCell(NameColumn, entry);
}

QString Exercise::picturePath(int entry) const
{
    return entryCell(PictureColumn, entry);
}

QString Exercise::soundPath(int entry) const
{
    return entryCell(SoundColumn, entry);
}

QString Exercise::localPath(const QString& stored) const
{
    return m_folders.localPath(stored);
}

bool Exercise::hasPictureFile(int entry) const
{
    const QString stored = picturePath(entry);
    return !stored.isEmpty() && programfolder::isRegularFile(localPath(stored));
}

bool Exercise::isUsable(int entry) const
{
    return !name(entry).isEmpty() && hasPictureFile(entry);
}

QList<int> Exercise::usableEntries() const
{
    QList<int> entries;
    for (int entry = 1; entry <= maxEntries; ++entry)
        if (isUsable(entry))
            entries.append(entry);
    return entries;
}
