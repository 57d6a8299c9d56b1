// The score table as data: three lists of the newest fifteen results with a name beside each,
// kept in plain text, read from and written to the scrambled score file of a topic and user.
#pragma once

#include "scores/scorelist.h"

#include <QString>
#include <QtGlobal>

class Grid;

// Whose score file it is. The user name is read by the caller; a failure to read it comes in
// as its reason.
struct ScoreFileOwner
{
    QString dataFolder;
    QString topic;
    QString userName;
    QString userNameError;
};

struct ScoreFileOutcome
{
    enum Kind {
        Loaded,
        Saved,
        NoFileName,     // the user name could not be read, or the topic leads outside Scores
        FolderNotMade,  // the program folder, Scores or a topic's folder below it
        NotRead,        // a file lies there but cannot be read as a score table
        UnreadFileKept, // a file that could not be read is not replaced by a table without its scores
        NotWritten,
    };
    Kind kind;
    QString error; // German, for the error report; empty on success

    bool succeeded() const { return kind == Loaded || kind == Saved; }
};

class ScoreTable
{
public:
    // The table lives in `cells` (a view may show them); they become the empty lists.
    ScoreTable(Grid& cells, quint32 scrambleSeed);

    Grid& cells() { return m_cells; }
    const Grid& cells() const { return m_cells; }

    // The multiple-choice game writes its titles before each result; a file loaded afterwards
    // brings its own. The other games leave the titles alone.
    void takeGameTitles(ScoreList list);
    // The list moves down one place, the result of place 15 falls off, `text` comes into place 1
    // with an empty name beside it.
    void enterResult(ScoreList list, const QString& text);
    // Both steps, for a table that is not loaded in between.
    void addResult(ScoreList list, const QString& text);

    // A missing file gives empty lists. On failure the lists are emptied too (the titles stay):
    // another topic's scores must not be saved into this one's file.
    ScoreFileOutcome load(const ScoreFileOwner& owner);
    // Writes to the file the table was loaded from, even if the topic changed meanwhile. After a
    // failed load it writes to the owner's file, unless a file that could not be read lies there.
    ScoreFileOutcome save(const ScoreFileOwner& owner);

    // A result was entered since the table was last loaded or saved.
    bool hasUnsavedResult() const { return m_unsavedResult; }
    // The list of the newest result entered; its name cell is where the name goes.
    ScoreList lastList() const { return m_lastList; }
    // The table as its file holds it (empty lists when there is none), read again.
    ScoreFileOutcome dropUnsavedResults();

    // The file the table was last loaded from or saved to; empty after a failed load.
    QString file() const { return m_file; }

private:
    // The owner's file with its folders made, or why there is none.
    bool fileOf(const ScoreFileOwner& owner, QString* path, ScoreFileOutcome* failure) const;
    ScoreFileOutcome readFile(const QString& path);

    Grid& m_cells;
    quint32 m_seed;
    QString m_file;
    bool m_unsavedResult = false;
    ScoreList m_lastList = ScoreList::MultipleChoice;
};
