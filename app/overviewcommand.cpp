// The overview's CSV from the command line.
#include "overviewcommand.h"

#include "exercise/folders.h"
#include "exercise/programfolder.h"
#include "scores/overview.h"

#include <QDir>
#include <QSaveFile>

namespace overviewcommand {

// Scans the score folder into one in-memory overview, renders that as CSV and writes it to the
// target. Nothing is printed here: the texts for both output streams and the exit code travel back
// in the outcome.
Outcome exportOverview(const Folders& folders, const QString& userPart, const QString& target)
{
    Outcome outcome;
    const overview::Overview o =
        overview::scan(programfolder::resolve(folders.data(), Folders::scoresFolder), userPart);
    const QByteArray bytes = overview::csv(o);
    QSaveFile file(target);
    // QSaveFile puts the new content in place only at commit(), so a failed open, a short write or
    // a failed commit leaves an earlier target file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        outcome.exitCode = 2;
        outcome.err =
            QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden.\n").arg(QDir::toNativeSeparators(target));
        return outcome;
    }
    for (const QString& line : o.damaged)
        outcome.err += line + QLatin1Char('\n');
    outcome.out = QStringLiteral("Übersicht: %1 Spieler, %2 Themen in „%3“.\n")
                      .arg(o.players.size())
                      .arg(o.topics.size())
                      .arg(QDir::toNativeSeparators(target));
    return outcome;
}

} // namespace overviewcommand
