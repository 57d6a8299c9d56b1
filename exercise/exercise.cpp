// Reading the exercise table by entry.
#include "exercise.h"

#include "exercise/programfolder.h"

namespace {
enum Column { NameColumn = 1, PictureColumn = 2, SoundColumn = 3 };
}

Exercise::Exercise(const Grid& table, std::function<QString()> topic, std::function<QString()> programFolder)
    : m_table(table), m_topic(std::move(topic)), m_programFolder(std::move(programFolder))
{
}

QString Exercise::name(int entry) const
{
    return m_table.cell(NameColumn, entry);
}

QString Exercise::picturePath(int entry) const
{
    return m_table.cell(PictureColumn, entry);
}

QString Exercise::soundPath(int entry) const
{
    return m_table.cell(SoundColumn, entry);
}

QString Exercise::localPath(const QString& stored) const
{
    return programfolder::localPath(programFolder(), stored);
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
