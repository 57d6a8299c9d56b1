// What the program remembers of each child per topic: how often each entry was asked, answered
// right or wrong, what was taken for it, and the rounds played. One UTF-8 text file per player in
// a folder beside the topic's score file; the score file itself stays as it is.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace learningrecord {

// A file larger than this was not written by the program; older rounds give way before it is reached.
inline constexpr qint64 maxFileBytes = 1024 * 1024;
inline constexpr int maxRounds = 1000;
// Longer names would make file names some file systems refuse.
inline constexpr int maxPlayerNameLength = 40;

// Letters, digits, space, '-' and '_' stay; every other character becomes %XX of its UTF-8
// bytes, so no name can lead out of the folder, hide a file or meet another name's file.
QString encodeName(const QString& player);
// The name back; false for a text that encodeName cannot have given.
bool decodeName(const QString& encoded, QString* player);

// scoreFile + ".lernstand", and the player's file in it; empty when the name is unusable.
QString folderOf(const QString& scoreFile);
QString fileOf(const QString& scoreFile, const QString& player);
// The players with a file in the folder beside `scoreFile`.
QStringList playersBeside(const QString& scoreFile);

struct EntryStats
{
    int asked = 0;
    int right = 0;
    int wrong = 0;
    QMap<QString, int> takenFor; // the name of the entry chosen instead -> how often
    int revealed = 0;            // on the name board
    int memoryClicks = 0;        // cards of this entry turned in memory games
    int memoryPairs = 0;         // and how often its pair was found
    QString lastDate;
    bool operator==(const EntryStats&) const = default;
};

struct Round
{
    QString date;
    QString game;
    bool retry = false; // "Nochmal die schwierigen"
    int asked = 0;
    int right = 0;
    QStringList missed;
    bool operator==(const Round&) const = default;
};

struct Record
{
    QMap<QString, EntryStats> entries; // by the entry's name
    QList<Round> rounds;               // oldest first
    bool operator==(const Record&) const = default;
};

// What one game, or the part of it since the last save, adds to the record.
class Tally
{
public:
    Tally() = default;
    Tally(const QString& game, bool retry) : m_game(game), m_retry(retry) {}

    // `target` was named and `chosen` clicked.
    void answer(const QString& target, const QString& chosen);
    void reveal(const QString& name);
    // A pair of `name` found after `clicks` turns of its cards.
    void memoryPair(const QString& name, int clicks);

    bool isEmpty() const { return m_steps.isEmpty(); }
    // Targets answered wrong, each once, in the order of their first miss.
    QStringList missed() const;
    const QString& game() const { return m_game; }
    bool retry() const { return m_retry; }

    struct Step
    {
        enum Kind { Answer, Reveal, MemoryPair } kind;
        QString name;
        QString chosen; // Answer
        int clicks = 0; // MemoryPair
    };
    const QList<Step>& steps() const { return m_steps; }

private:
    QString m_game;
    bool m_retry = false;
    QList<Step> m_steps;
};

// The tally's counts into the entries, and one round line when it holds answers.
void add(Record& record, const Tally& tally, const QString& date);

// The file's text; the oldest rounds are left out as far as needed to stay within the limits.
// Empty when even the entries alone exceed maxFileBytes.
QByteArray toBytes(const Record& record);
// False for bytes the program cannot have written: the file is damaged.
bool fromBytes(const QByteArray& bytes, Record* record);

struct Outcome
{
    enum Kind { Done, NoFile, SetAside, NotRead, NotWritten } kind = Done;
    QString message; // German, for a box; empty when there is nothing to tell
};

// The record in `path`; NoFile gives an empty one. A damaged file is renamed aside (SetAside,
// the record then starts empty); one that cannot be set aside gives NotRead.
Outcome read(const QString& path, Record* record);
// Reads the file anew, adds the tally and replaces the file atomically, holding a lock file
// meanwhile so that two programs saving at once both count and leave one whole file.
Outcome update(const QString& path, const Tally& tally, const QString& date);

} // namespace learningrecord
