// The teacher's view over every child: what the learning records beside the data folder's score
// files hold, per player and topic and per entry, and its export for German spreadsheets.
#pragma once

#include "scores/learningrecord.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace overview {

struct Topic
{
    QString name;                                  // as the exercise names it, backslashes kept
    QString scoreFile;                             // local path
    QMap<QString, learningrecord::Record> records; // by player
};

struct Cell
{
    bool played = false; // the player has a record for the topic
    QString lastResult;  // of the last round, empty without one
    int games = 0;
    int right = 0;
    int answered = 0;
};

struct Overview
{
    QList<Topic> topics; // by name
    QStringList players; // every player of any topic, sorted
    QStringList damaged; // one German line per file that could not be counted
    Cell cell(const QString& player, int topic) const;
};

// Every score file below `scoresFolder`, and every records folder even where its score file has
// gone. `userPart` is the file names' user part (scorefile::fileNameUserPart), taken off the
// topic. Damaged files are listed, never fatal.
Overview scan(const QString& scoresFolder, const QString& userPart);

// Right of the answered in percent, rounded; -1 with nothing answered.
int hitRate(int right, int answered);
// "24.12.2026 Lernspiel: 20 von 24"
QString roundText(const learningrecord::Round& round);

// One topic: players × entries, each cell the hit rate or -1.
struct EntryTable
{
    QStringList players;
    QStringList entries;
    QList<QList<int>> rates; // [player][entry]
};
EntryTable entryTable(const Topic& topic);

// UTF-8 with a byte order mark, ';' between fields and CRLF after each line, as German
// spreadsheets open it by a double-click.
QByteArray csv(const Overview& overview);
QByteArray csv(const EntryTable& table);
// One field, quoted where needed; a text a spreadsheet would take for a formula gets a leading '.
QByteArray csvField(const QString& text);

} // namespace overview
