// The program's command line: one German parser for every option. Read before any window or
// display is needed, so that --help and --version work without one.
#pragma once

#include <QString>
#include <QStringList>

namespace commandline {

struct Request
{
    enum class Action {
        Run,     // start the program
        Help,    // print helpText() on standard output, exit 0
        Version, // print versionText() on standard output, exit 0
        Refused, // print `message` on standard error, exit 2
        Export,  // write the package of `exerciseFile` to `packageFile`, no display
        Import,  // unpack `packageFile` into the data folder, no display
    };
    Action action = Action::Run;
    QString message;      // German, for Refused
    QString dataFolder;   // --daten as given; empty when not given
    QString exerciseFile; // the first argument that is no option, or --exportieren's; empty when none
    QString packageFile;  // --importieren's, or the target of --exportieren
    bool replace = false; // --ersetzen: an imported topic replaces the one of the same name
};

// `arguments` as the program got them, the program's own name first.
Request parse(const QStringList& arguments);

// German help: the options, the argument and where the data lives. Ends with a line break.
QString helpText();
// "namfindel" and the version of the build. Ends with a line break.
QString versionText();

// The process's arguments as text, the way Qt reads them on this system.
QStringList argumentsOf(int argc, char** argv);

} // namespace commandline
