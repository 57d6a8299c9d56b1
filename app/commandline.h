// The program's command line: one German parser for every option. Read before any window or
// display is needed, so that --help and --version work without one.
#pragma once

#include <QString>
#include <QStringList>

namespace commandline {

struct Request
{
    enum class Action {
        Run,        // start the program
        Help,       // print helpText() on standard output, exit 0
        Version,    // print versionText() on standard output, exit 0
        Refused,    // print `message` on standard error, exit 2
        Sheet,      // write the sheet `sheet` of `exerciseFile` into the PDF file `sheetTarget`
        FromFolder, // make the exercise `topic` from the pictures in `fromFolder`, without a display
        Export,     // write the package of `exerciseFile` to `packageFile`, without a display
        Import,     // unpack `packageFile` into the data folder, without a display
        Overview,   // write the overview's CSV into `overviewFile`, without a display
    };
    Action action = Action::Run;
    QString message;      // German, for Refused
    QString dataFolder;   // --daten as given; empty when not given
    QString exerciseFile; // the first argument that is no option, or --exportieren's; empty when none
    QString sheet;        // --blatt: "karten", "memory" or "arbeitsblatt"
    QString sheetTarget;  // --blatt: the second argument, the PDF file
    QString fromFolder;   // --aus-ordner as given
    QString topic;        // --thema as given
    QString packageFile;  // --importieren's, or the target of --exportieren
    QString overviewFile; // --uebersicht's
    // --ersetzen: an exercise file of the same name is replaced (--aus-ordner), an imported topic
    // replaces the one of the same name (--importieren)
    bool replace = false;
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
