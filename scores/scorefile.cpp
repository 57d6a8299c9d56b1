// Score file location, reading and writing via a scrambled copy of the table.
#include "scorefile.h"

#include "exercise/folders.h"
#include "exercise/grid.h"
#include "exercise/gridtext.h"
#include "exercise/programfolder.h"
#include "scorelist.h"
#include "scrambler.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace scorefile {

namespace {

// Finds the path of a score file and carries the score table between its plain form in memory and
// its scrambled form on disk. Reading starts from a grid of design texts, lets the grid text
// reader run over it, and has takeRead unscramble the result into the caller's table. Writing goes
// through scrambledCopy into a separate grid. Both directions choose their cells with isResultCell
// and need the same seed, so a change to one must be made in the other. composePath supplies the
// local path that makeFolders, load and save work with.
bool isResultCell(int col, int row)
{
    return col >= firstListColumn && row >= firstPlaceRow;
}

QByteArray designCell(int col, int row)
{
    // The column test also guards the index into designTitles: column 3 reads title 2,
    // "Lernspiel", while column 0 and anything past the last column stay empty.
    if (row == 0)
        return col >= firstListColumn && col < colCount ? designTitles().at(col - firstListColumn).toUtf8()
                                                        : QByteArray();
    if (col == placeLabelColumn)
        return row <= places ? placeLabel(row).toUtf8() : QByteArray();
    return {};
}

// The reader of the grid text file keeps a cell that no field reaches, so starting from the
// design table gives short records the design texts in their missing cells.
void designTable(Grid& g)
{
    g.setColCount(colCount);
    g.setRowCountTotal(rowCount);
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < colCount; ++c)
            g.setCellBytes(c, r, designCell(c, r));
}

// `read` is the design table after the grid text reader ran over it: its counts are the
// file's, and cells that no field reached hold the design texts.
void takeRead(Grid& table, const Grid& read, quint32 seed)
{
    table.setColCount(colCount);
    table.setRowCountTotal(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < colCount; ++c) {
            // Cells outside the file's own counts come from the design. A file of 10 rows leaves
            // rows 10 to 15 with their labels "10." to "15." and empty results.
            const bool inFile = r < read.rowCountTotal() && c < read.colCount();
            QByteArray text = inFile ? read.cellBytes(c, r) : designCell(c, r);
            // Titles and place labels lie in the file as plain text; running them through
            // unscramble would garble them.
            if (inFile && isResultCell(c, r))
                text = scrambler::unscramble(text, seed);
            table.setCellBytes(c, r, text);
        }
    }
}

// Always the full 16 x 7, whatever counts the table was given meanwhile.
void scrambledCopy(const Grid& table, Grid& copy, quint32 seed)
{
    copy.setColCount(colCount);
    copy.setRowCountTotal(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < colCount; ++c) {
            const QByteArray text = table.cellBytes(c, r);
            copy.setCellBytes(c, r, isResultCell(c, r) ? scrambler::scramble(text, seed) : text);
        }
    }
}

QString scoresFolderOf(const QString& dataFolder)
{
    return programfolder::resolve(dataFolder, Folders::scoresFolder);
}

} // namespace

QStringList designTitles()
{
    // One title for each of columns 1 to 6. designCell indexes this list by column, so its length
    // must stay at colCount - 1.
    return {QStringLiteral("   Multiple Choice"),
            QStringLiteral("Name"),
            QStringLiteral("Lernspiel"),
            QStringLiteral("Name"),
            QStringLiteral("Memory"),
            QStringLiteral("Name")};
}

QString placeLabel(int place)
{
    // Padded to two characters so that the labels line up: 3 gives " 3." and 12 gives "12.".
    return QStringLiteral("%1.").arg(place, 2, 10, QLatin1Char(' '));
}

QStringList multipleChoiceTitles()
{
    QStringList titles;
    for (const scorelist::Place& p : scorelist::places)
        titles << QString::fromUtf8(p.title) << QStringLiteral("Name");
    return titles;
}

void setEmptyLists(Grid& table)
{
    designTable(table);
}

void clearLists(Grid& table)
{
    table.setColCount(colCount);
    table.setRowCountTotal(rowCount);
    for (int r = 1; r < rowCount; ++r)
        for (int c = 1; c < colCount; ++c)
            table.setCellBytes(c, r, {});
}

QString fileNameUserPart(const QString& userName)
{
    QString s = userName;
    for (QChar& ch : s) {
        // A separator in the user name would add a folder level to the path, so "Anna/B" becomes
        // "Anna_B".
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 0x20 || ch == QChar(0x7F))
            ch = QLatin1Char('_');
    }
    return s;
}

bool composePath(const QString& dataFolder, const QString& topic, const QString& userName, QString* localPath,
                 QString* error)
{
    // The topic "Tiere\Hunde" and the user "Anna" give "Tiere\HundeAnnascore". The overview's
    // topicOf takes names apart by this same pattern, so the two must change together.
    const QString stored = topic + fileNameUserPart(userName) + QStringLiteral("score");
    const QString scores = QDir::cleanPath(scoresFolderOf(dataFolder));
    // Both paths are cleaned before they are compared, and the added slash keeps a neighbour such
    // as "ScoresAlt" from passing as the folder "Scores". On refusal localPath is left untouched.
    const QString local = programfolder::resolve(scoresFolderOf(dataFolder), stored);
    // The topic alone must stay inside too: "..\" + "x" could otherwise hide behind the name.
    const bool inside = programfolder::staysInside(topic) && programfolder::staysInside(stored) &&
                        QDir::cleanPath(local).startsWith(scores + QLatin1Char('/'));
    if (!inside) {
        if (error)
            *error =
                QStringLiteral("Für das Thema „%1“ wird keine Score-Datei gelesen oder geschrieben: Ihr Name würde "
                               "aus dem Ordner „Scores“ hinausführen. Ein Thema darf nicht mit „\\“ oder einem "
                               "Laufwerksbuchstaben beginnen und keinen Teil „..“ enthalten.")
                    .arg(topic);
        return false;
    }
    if (localPath)
        *localPath = local;
    return true;
}

bool makeFolders(const QString& dataFolder, const QString& localPath, QString* error)
{
    const QString folder = QFileInfo(localPath).absolutePath();
    const QString scores = scoresFolderOf(dataFolder);
    // The data folder exists once the first step has run, so the second makes one level.
    QString reason;
    // The chain runs from the outermost folder inwards and stops at the first failure, so no later
    // step can replace the reason. The message names the innermost folder even when an outer one
    // failed.
    const bool ok = programfolder::makeFolder(dataFolder, &reason) && programfolder::makeFolder(scores, &reason) &&
                    programfolder::makeFolder(folder, &reason);
    if (!ok && error)
        *error = QStringLiteral("Der Ordner „%1“ für die Scores konnte nicht angelegt werden: %2")
                     .arg(QDir::toNativeSeparators(folder), reason);
    return ok;
}

bool tableFromFileBytes(Grid& table, const QByteArray& file, quint32 seed)
{
    // Reading goes into a grid of its own, so a refusal halfway cannot leave the caller's table
    // partly filled.
    Grid read;
    designTable(read);
    if (!gridtext::readFromBytes(read, file))
        return false;
    takeRead(table, read, seed);
    return true;
}

QByteArray fileBytesFromTable(const Grid& table, quint32 seed)
{
    Grid copy;
    scrambledCopy(table, copy, seed);
    return gridtext::toBytes(copy);
}

bool load(Grid& table, const QString& localPath, quint32 seed, QString* error)
{
    const QFileInfo info(localPath);
    if (!info.exists()) {
        // clearLists rather than setEmptyLists, which would also put the design titles back over
        // those the table already shows in row 0.
        clearLists(table);
        return true;
    }
    if (info.isDir()) {
        if (error)
            *error =
                QStringLiteral("Die Score-Datei „%1“ kann nicht gelesen werden: Unter ihrem Namen liegt ein Ordner.")
                    .arg(QDir::toNativeSeparators(localPath));
        return false;
    }
    Grid read;
    designTable(read);
    if (!gridtext::readFile(read, localPath, error))
        return false;
    // Reached only after the whole file was read; until here the caller's table has not been
    // changed.
    takeRead(table, read, seed);
    return true;
}

bool save(const Grid& table, const QString& localPath, quint32 seed, QString* error)
{
    Grid copy;
    scrambledCopy(table, copy, seed);
    return gridtext::writeFile(copy, localPath, error);
}

QStringList playerNames(const Grid& table)
{
    QStringList names;
    for (const scorelist::Place& place : scorelist::places)
        for (int r = firstPlaceRow; r < table.rowCountTotal(); ++r) {
            // The name stands in the column right after its result. It is trimmed before the
            // comparison, so " Anna" and "Anna" count as one, while "anna" remains a separate name
            // because the comparison heeds case.
            const QString name = table.cell(place.resultCol + 1, r).trimmed();
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    return names;
}

} // namespace scorefile
