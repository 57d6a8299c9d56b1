// The exercise package from the command line, without a display: one German line per file on
// standard output, a refusal on standard error.
#pragma once

#include <QString>

class Folders;

namespace bundlecommand {

struct Outcome
{
    int exitCode = 0; // 0, or 2 on a refusal
    QString out;      // the lines for standard output
    QString err;      // the message for standard error
};

// --exportieren: `exerciseFile` is taken from the current folder, else from the data folder's
// "Dateien"; its stored paths are read against the data folder. A missing picture or sound is a
// refusal here, where nobody can be asked.
Outcome exportPackage(const Folders& folders, const QString& exerciseFile, const QString& packageFile);
// --importieren: an existing topic is kept unless `replace`.
Outcome importPackage(const Folders& folders, const QString& packageFile, bool replace);

} // namespace bundlecommand
