// The score lists: entering a result, and the table's way to and from its file.
#include "scoretable.h"

#include "exercise/grid.h"
#include "scores/scorefile.h"

#include <QDir>
#include <QFileInfo>

// Keeps the grid of score lists in step with one score file. Entering a result changes only the
// grid and marks it unsaved; loading replaces the lists and saving writes them out. m_file links
// the calls: once a load or save succeeds, later saves go to that path, and while it is empty the
// path is worked out from the owner. With three lists the check below expects 7 columns.
static_assert(scorefile::colCount == 1 + 2 * int(scorelist::places.size()),
              "the table holds a result and a name column per list beside the place labels");

ScoreTable::ScoreTable(Grid& cells, quint32 scrambleSeed) : m_cells(cells), m_seed(scrambleSeed)
{
    scorefile::setEmptyLists(m_cells);
}

void ScoreTable::takeGameTitles(ScoreList list)
{
    if (list != ScoreList::MultipleChoice)
        return;
    m_cells.setColCount(scorefile::colCount);
    // The titles count from 0 but column 0 holds the place labels, so column 1 takes title 0 and
    // column 6 takes title 5.
    const QStringList titles = scorefile::multipleChoiceTitles();
    for (int c = 1; c < scorefile::colCount; ++c)
        m_cells.setCell(c, 0, titles.at(c - 1));
}

void ScoreTable::enterResult(ScoreList list, const QString& text)
{
    const int result = scorelist::resultColumn(list);
    const int name = scorelist::nameColumn(list);
    // From the bottom up, so each place is copied before it is overwritten; from the top down,
    // place 1 would fill the whole list.
    for (int r = scorefile::places; r >= 2; --r) {
        m_cells.setCellBytes(result, r, m_cells.cellBytes(result, r - 1));
        m_cells.setCellBytes(name, r, m_cells.cellBytes(name, r - 1));
    }
    m_cells.setCell(result, 1, text);
    m_cells.setCell(name, 1, QString());
    m_unsavedResult = true;
    m_lastList = list;
}

void ScoreTable::addResult(ScoreList list, const QString& text)
{
    takeGameTitles(list);
    enterResult(list, text);
}

// Stops at the first failure, so folders are made only for a path that could be composed. On
// false, `failure` holds the reason.
bool ScoreTable::fileOf(const ScoreFileOwner& owner, QString* path, ScoreFileOutcome* failure) const
{
    QString error;
    if (!owner.userNameError.isEmpty())
        *failure = {ScoreFileOutcome::NoFileName, owner.userNameError};
    else if (!scorefile::composePath(owner.dataFolder, owner.topic, owner.userName, path, &error))
        *failure = {ScoreFileOutcome::NoFileName, error};
    else if (!scorefile::makeFolders(owner.dataFolder, *path, &error))
        *failure = {ScoreFileOutcome::FolderNotMade, error};
    else
        return true;
    return false;
}

ScoreFileOutcome ScoreTable::readFile(const QString& path)
{
    m_unsavedResult = false;
    QString error;
    if (!scorefile::load(m_cells, path, m_seed, &error)) {
        scorefile::clearLists(m_cells);
        m_file.clear();
        return {ScoreFileOutcome::NotRead, error};
    }
    m_file = path;
    return {ScoreFileOutcome::Loaded, {}};
}

ScoreFileOutcome ScoreTable::load(const ScoreFileOwner& owner)
{
    QString path;
    ScoreFileOutcome failure{};
    if (!fileOf(owner, &path, &failure)) {
        m_unsavedResult = false;
        scorefile::clearLists(m_cells);
        m_file.clear();
        return failure;
    }
    return readFile(path);
}

ScoreFileOutcome ScoreTable::save(const ScoreFileOwner& owner)
{
    QString path = m_file;
    if (path.isEmpty()) {
        ScoreFileOutcome failure{};
        if (!fileOf(owner, &path, &failure))
            return failure;
        // No table was taken from this path, so a file found here may hold scores that the grid
        // lacks and writing would destroy.
        if (QFileInfo::exists(path))
            return {ScoreFileOutcome::UnreadFileKept,
                    QStringLiteral("Die Score-Datei „%1“ konnte beim Öffnen nicht gelesen werden. Damit die "
                                   "gespeicherten Scores nicht verloren gehen, wird sie nicht überschrieben.")
                        .arg(QDir::toNativeSeparators(path))};
    } else {
        QString error;
        if (!scorefile::makeFolders(owner.dataFolder, path, &error))
            return {ScoreFileOutcome::FolderNotMade, error};
    }
    QString error;
    // A failed write leaves m_file and the unsaved mark as they were, so the result still counts
    // as pending.
    if (!scorefile::save(m_cells, path, m_seed, &error))
        return {ScoreFileOutcome::NotWritten, error};
    // Remembered so that the next save does not take the file just written for an unread one.
    m_file = path;
    m_unsavedResult = false;
    return {ScoreFileOutcome::Saved, {}};
}

ScoreFileOutcome ScoreTable::dropUnsavedResults()
{
    if (m_file.isEmpty()) {
        // The last load failed and emptied the lists; that is the state to return to.
        m_unsavedResult = false;
        scorefile::clearLists(m_cells);
        return {ScoreFileOutcome::Loaded, {}};
    }
    // Reads the remembered path, so a topic changed meanwhile makes no difference.
    return readFile(m_file);
}
