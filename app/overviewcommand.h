// "Übersicht" from the command line, without a display: the CSV of every child's progress.
#pragma once

#include <QString>

class Folders;

namespace overviewcommand {

struct Outcome
{
    int exitCode = 0; // 0, or 2 when the file cannot be written
    QString out;      // the lines for standard output
    QString err;      // damaged files (still 0) or why nothing was written
};

// --uebersicht: the overview of the data folder's score files and records into `target`;
// `userPart` is the score files' user part (scorefile::fileNameUserPart). Only reads the data folder.
Outcome exportOverview(const Folders& folders, const QString& userPart, const QString& target);

} // namespace overviewcommand
