// The overview over the learning records: the scan, the counts and the CSV.
#include "overview.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace overview {

namespace {

// Gathers the learning records lying beside the score files into one value and turns that into
// tables and CSV text. scan walks the folder, reads each player's record and fills the topics, the
// players and the list of damaged files. From its result Overview::cell condenses one player and
// topic, while entryTable spreads a single topic over its entries; the two csv overloads write
// these out. A rate without answers travels as -1 from hitRate and ends as an empty field in
// rateText. No state is kept between calls, so rounds saved later show up only after a new scan.
const QString scoreSuffix = QStringLiteral("score");
const QString recordsSuffix = QStringLiteral(".lernstand");
// A score file is far smaller; anything larger was not written by the program.
constexpr qint64 maxScoreFileBytes = 4 * 1024 * 1024;

// Expects a path ending in scoreSuffix, as scan collects them. With the user part "Anna",
// "Tiere/HundeAnnascore" loses "score", then "Anna", and comes back as "Tiere\Hunde". The size
// test keeps a name that consists of the user part alone from becoming empty.
QString topicOf(const QDir& scores, const QString& scoreFile, const QString& userPart)
{
    QString name = scores.relativeFilePath(scoreFile);
    name.chop(scoreSuffix.size());
    if (!userPart.isEmpty() && name.endsWith(userPart) && name.size() > userPart.size())
        name.chop(userPart.size());
    return name.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

bool readRecord(const QString& path, learningrecord::Record* record)
{
    QFile file(path);
    // The size is tested before the file is opened, so an oversized file is never loaded into
    // memory.
    if (file.size() > learningrecord::maxFileBytes || !file.open(QIODevice::ReadOnly))
        return false;
    return learningrecord::fromBytes(file.readAll(), record);
}

QByteArray line(const QStringList& fields)
{
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ';';
        out += csvField(fields[i]);
    }
    return out + "\r\n";
}

QString rateText(int rate)
{
    // Empty rather than 0, so that "nothing answered" stays distinct from "all answered wrong".
    return rate < 0 ? QString() : QString::number(rate);
}

} // namespace

Cell Overview::cell(const QString& player, int topic) const
{
    Cell cell;
    if (topic < 0 || topic >= topics.size())
        return cell;
    // Looking the player up without a default record keeps "no record" (played stays false) apart
    // from a record that is still empty (played is true, games is 0).
    const auto it = topics[topic].records.constFind(player);
    if (it == topics[topic].records.cend())
        return cell;
    cell.played = true;
    cell.games = int(it->rounds.size());
    // Rounds are kept oldest first, so the last one is the latest; constLast needs a list that is
    // not empty.
    if (!it->rounds.isEmpty())
        cell.lastResult = roundText(it->rounds.constLast());
    // Answered means right plus wrong; the asked field is not used. Entries with 3 right, 1 wrong
    // and 5 right, 3 wrong give right 8 and answered 12, which csv shows as 67.
    for (const learningrecord::EntryStats& stats : it->entries) {
        cell.right += stats.right;
        cell.answered += stats.right + stats.wrong;
    }
    return cell;
}

Overview scan(const QString& scoresFolder, const QString& userPart)
{
    Overview overview;
    const QDir scores(scoresFolder);
    // A set, because the same topic usually turns up twice: once through its score file and once
    // through its records folder.
    QSet<QString> scoreFiles;
    QDirIterator it(scoresFolder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // A folder "Xscore.lernstand" stands for the score file "Xscore" even if that is gone. The
        // iterator also descends into these folders, so the second branch must pass over the
        // players' files there, whatever their names end in.
        if (info.isDir() && path.endsWith(scoreSuffix + recordsSuffix))
            scoreFiles.insert(path.chopped(recordsSuffix.size()));
        else if (info.isFile() && path.endsWith(scoreSuffix) && !path.contains(recordsSuffix + QLatin1Char('/')))
            scoreFiles.insert(path);
    }
    QSet<QString> players;
    for (const QString& scoreFile : scoreFiles) {
        Topic topic{topicOf(scores, scoreFile, userPart), scoreFile, {}};
        const QFileInfo info(scoreFile);
        // A score file that does not exist is no damage, since its records folder alone can have
        // brought it here. An existing one is opened only to learn whether it can be read; its
        // content is not looked at, and its records are counted either way.
        if (info.exists()) {
            QFile file(scoreFile);
            if (!info.isFile() || info.size() > maxScoreFileBytes || !file.open(QIODevice::ReadOnly))
                overview.damaged << QStringLiteral("Die Score-Datei „%1“ kann nicht gelesen werden.")
                                        .arg(QDir::toNativeSeparators(scoreFile));
        }
        for (const QString& player : learningrecord::playersBeside(scoreFile)) {
            learningrecord::Record record;
            if (!readRecord(learningrecord::fileOf(scoreFile, player), &record)) {
                overview.damaged
                    << QStringLiteral("Der Lernstand von „%1“ zum Thema „%2“ ist beschädigt.").arg(player, topic.name);
                // The player is left out for this topic only and still appears in the overview if
                // another topic has a readable record.
                continue;
            }
            topic.records.insert(player, record);
            players.insert(player);
        }
        overview.topics << topic;
    }
    std::sort(overview.topics.begin(), overview.topics.end(),
              [](const Topic& a, const Topic& b) { return QString::localeAwareCompare(a.name, b.name) < 0; });
    overview.players = QStringList(players.begin(), players.end());
    std::sort(overview.players.begin(), overview.players.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    // The set of score files is walked in no fixed order, so without sorting the lines could
    // change places from one scan to the next.
    std::sort(overview.damaged.begin(), overview.damaged.end());
    return overview;
}

int hitRate(int right, int answered)
{
    // The 100.0 forces floating point, and halves round away from zero: 20 of 24 gives 83, 1 of 8
    // (12.5) gives 13.
    return answered > 0 ? int(std::lround(100.0 * right / answered)) : -1;
}

QString roundText(const learningrecord::Round& round)
{
    return QStringLiteral("%1 %2: %3 von %4").arg(round.date, round.game).arg(round.right).arg(round.asked);
}

EntryTable entryTable(const Topic& topic)
{
    EntryTable table;
    table.players = topic.records.keys();
    // The columns are the union of the entries of all players' records, so an entry that only one
    // child met still gets a column for everyone.
    QSet<QString> entries;
    for (const learningrecord::Record& record : topic.records)
        for (auto it = record.entries.cbegin(); it != record.entries.cend(); ++it)
            entries.insert(it.key());
    table.entries = QStringList(entries.begin(), entries.end());
    std::sort(table.entries.begin(), table.entries.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    // Rates are found by position, so both lists must have their final order before this loop;
    // sorting either one afterwards would assign rates to the wrong child or entry.
    for (const QString& player : std::as_const(table.players)) {
        const learningrecord::Record& record = topic.records[player];
        QList<int> rates;
        for (const QString& entry : std::as_const(table.entries)) {
            // An entry the player's record lacks yields default counts, 0 of 0, and thus the rate
            // -1.
            const learningrecord::EntryStats stats = record.entries.value(entry);
            rates << hitRate(stats.right, stats.right + stats.wrong);
        }
        table.rates << rates;
    }
    return table;
}

QByteArray csvField(const QString& text)
{
    QString field = text;
    // This must come before the quoting, so that the apostrophe ends up inside the quotes: =1+1;x
    // becomes "'=1+1;x".
    if (!field.isEmpty() && QStringLiteral("=+-@").contains(field.front()))
        field.prepend(QLatin1Char('\''));
    const bool quote = field.contains(QLatin1Char(';')) || field.contains(QLatin1Char('"')) ||
                       field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'));
    if (!quote)
        return field.toUtf8();
    // Inner quotes are doubled before the outer ones go on: a"b becomes "a""b".
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return '"' + field.toUtf8() + '"';
}

QByteArray csv(const Overview& overview)
{
    QByteArray out = "\xEF\xBB\xBF";
    out += line({QStringLiteral("Spieler"), QStringLiteral("Thema"), QStringLiteral("Letztes Ergebnis"),
                 QStringLiteral("Spiele"), QStringLiteral("Trefferquote (%)")});
    for (const QString& player : overview.players)
        for (int t = 0; t < overview.topics.size(); ++t) {
            const Cell cell = overview.cell(player, t);
            // Pairs without a record give no line; a record without answers gives one whose rate
            // field is empty.
            if (cell.played)
                out += line({player, overview.topics[t].name, cell.lastResult, QString::number(cell.games),
                             rateText(hitRate(cell.right, cell.answered))});
        }
    return out;
}

QByteArray csv(const EntryTable& table)
{
    QByteArray out = "\xEF\xBB\xBF";
    out += line(QStringList{QStringLiteral("Spieler")} + table.entries);
    // Each line has one field for the player and one per entry, matching the header, because
    // entryTable adds a rate, even if -1, for every entry.
    for (qsizetype p = 0; p < table.players.size(); ++p) {
        QStringList fields{table.players[p]};
        for (int rate : table.rates[p])
            fields << rateText(rate);
        out += line(fields);
    }
    return out;
}

} // namespace overview
