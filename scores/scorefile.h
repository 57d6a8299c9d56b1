// The score file of one topic and user: where it lies, and the plain score table read from and
// written to its scrambled form. The table in memory always holds plain text; only the copy
// that goes to disk is scrambled, so no failure can scramble a text twice.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class Grid;

namespace scorefile {

inline constexpr int colCount = 7;  // place label, then result and name of three lists
inline constexpr int rowCount = 16; // titles, then places 1 to 15
inline constexpr int places = rowCount - 1;
// Column 0 holds the place labels; each list is a result column and the name column after it.
// The lists' own columns stand in scores/scorelist.h.
inline constexpr int placeLabelColumn = 0;
inline constexpr int firstListColumn = 1;
inline constexpr int firstPlaceRow = 1;

// The titles of row 0 as the window is designed, and the label of place 1 to 15.
QStringList designTitles();
QString placeLabel(int place);

// The titles that the multiple-choice game writes into row 0 before each of its results.
QStringList multipleChoiceTitles();

// The three lists emptied: 7 columns, 16 rows, design titles and place labels.
void setEmptyLists(Grid& table);
// The three lists emptied in a table of 7 columns and 16 rows; the titles of row 0 and the
// labels of column 0 stay as they are.
void clearLists(Grid& table);

// The user name as it goes into the file name: separators and control characters replaced.
QString fileNameUserPart(const QString& userName);

// dataFolder + "Scores\" + topic + user + "score" in local form. Refused, with a German reason,
// when the topic or the name would lead outside the folder Scores.
bool composePath(const QString& dataFolder, const QString& topic, const QString& userName, QString* localPath,
                 QString* error);

// Creates the data folder, Scores and any folder a topic with backslashes names below it.
bool makeFolders(const QString& dataFolder, const QString& localPath, QString* error);

// File bytes to the plain table and back. Any bytes within the reader's limits give a 16 x 7
// table: missing cells take the design text, extra rows and columns are dropped, unreadable texts
// stay as they are. Bytes beyond the limits give false and leave the table as it was.
bool tableFromFileBytes(Grid& table, const QByteArray& file, quint32 seed);
QByteArray fileBytesFromTable(const Grid& table, quint32 seed);

// A missing file empties the lists and keeps the titles and place labels. A failed or refused read
// (a file beyond the reader's limits, a pipe) reports why and leaves the table as it was; a failed
// write reports why and leaves the old file whole.
bool load(Grid& table, const QString& localPath, quint32 seed, QString* error);
bool save(const Grid& table, const QString& localPath, quint32 seed, QString* error);

// The names typed beside the results of a plain table, each once, trimmed, in alphabetical order.
QStringList playerNames(const Grid& table);

} // namespace scorefile
