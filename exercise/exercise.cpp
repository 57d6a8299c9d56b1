// The exercise table by entry, the topic, loading and saving.
#include "exercise.h"

#include "exercise/gridtext.h"
#include "exercise/programfolder.h"

// Keeps an exercise as a text table plus a topic, and answers where its pictures and sounds lie.
// Reads by entry go through entryCell(), writes through setCell(), which grows the table first.
// load() also sets m_readTree, which the path methods consult before the data folder. It changes
// the title cell but not the topic, so takeTopicFromTitle() has to follow when the topic should
// match.
Exercise::Exercise(Folders folders) : m_folders(std::move(folders)) {}

// Row 0 holds the titles and the topic: no entry reads them.
QString Exercise::entryCell(int column, int entry) const
{
    return entry >= 1 && entry <= maxEntries ? m_table.cell(column, entry) : QString();
}

// The grid ignores writes outside its size, so the size is raised first, at least to the full
// table: writing row 5 of a 3-row table makes 73 rows, writing row 80 makes 81.
void Exercise::setCell(int column, int row, const QString& text)
{
    if (column >= m_table.colCount())
        m_table.setColCount(qMax(columnCount, column + 1));
    if (row >= m_table.rowCountTotal())
        m_table.setRowCountTotal(qMax(rowCount, row + 1));
    m_table.setCell(column, row, text);
}

void Exercise::copyTopicToTitle()
{
    setCell(NameColumn, titleRow, m_topic);
}

QString Exercise::number(int entry) const
{
    return entryCell(NumberColumn, entry);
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

void Exercise::setNumber(int entry)
{
    setCell(NumberColumn, entry, QString::number(entry));
}

void Exercise::setName(int entry, const QString& name)
{
    setCell(NameColumn, entry, name);
}

void Exercise::setPicturePath(int entry, const QString& stored)
{
    setCell(PictureColumn, entry, stored);
}

void Exercise::setSoundPath(int entry, const QString& stored)
{
    setCell(SoundColumn, entry, stored);
}

// Decided per stored path: one exercise may take a picture from the read tree and a sound from the
// data folder.
QString Exercise::rootFor(const QString& stored) const
{
    if (!m_readTree.isEmpty() && programfolder::isRegularFile(programfolder::localPath(m_readTree, stored)))
        return m_readTree;
    return m_folders.data();
}

QString Exercise::localPath(const QString& stored) const
{
    return programfolder::localPath(rootFor(stored), stored);
}

bool Exercise::hasPictureFile(int entry) const
{
    const QString stored = picturePath(entry);
    if (stored.isEmpty())
        return false;
    // As localPath() chooses, without asking the disk twice for a file of the read tree.
    if (!m_readTree.isEmpty() && programfolder::isRegularFile(programfolder::localPath(m_readTree, stored)))
        return true;
    return programfolder::isRegularFile(programfolder::localPath(m_folders.data(), stored));
}

// The name is tested first, so the disk is asked only for named entries.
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

bool Exercise::load(const QString& localPath, Shape shape, QString* error)
{
    if (!gridtext::readFile(m_table, localPath, error))
        return false;
    // Cuts surplus columns and adds missing ones as empty cells.
    if (shape == Shape::FourColumns)
        m_table.setColCount(columnCount);
    // A file from elsewhere gives an empty tree here, so the tree of the exercise loaded before
    // does not linger.
    m_readTree = m_folders.treeOfExerciseFile(localPath);
    return true;
}

void Exercise::clear()
{
    // Only the content is replaced; the grid object stays, and views attached to table() keep
    // their model.
    Grid empty(columnCount, rowCount);
    m_table.copyFrom(empty);
    m_readTree.clear();
    m_topic.clear();
}

// The topic is saved only as far as copyTopicToTitle() has put it into the title cell.
bool Exercise::save(const QString& localPath, QString* error) const
{
    return gridtext::writeFile(m_table, localPath, error);
}
