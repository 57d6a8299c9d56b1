// The German command line. QCommandLineParser does the parsing; the texts are the program's own,
// since the parser's help and error texts are English.
#include "commandline.h"

#include "editor/sheetlayout.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#ifndef NAMFINDEL_VERSION
// Has to be a quoted literal, because versionText() puts it into QStringLiteral. A build that sets
// no version prints `namfindel 0`.
#define NAMFINDEL_VERSION "0"
#endif

namespace commandline {

namespace {

// The names stand without dashes, as the parser expects them. programOptions() and parse() share
// these constants, so an option cannot be declared under one name and asked for under another.
const QString helpName = QStringLiteral("help");
const QString versionName = QStringLiteral("version");
const QString dataName = QStringLiteral("daten");
const QString exportName = QStringLiteral("exportieren");
const QString importName = QStringLiteral("importieren");
const QString sheetName = QStringLiteral("blatt");
// Shown both in the help and in the refusal of an incomplete `--blatt`.
const QString sheetUsage = QStringLiteral("namfindel --blatt karten|memory|arbeitsblatt UEBUNG.ueb ZIEL.pdf");
const QString fromFolderName = QStringLiteral("aus-ordner");
const QString topicName = QStringLiteral("thema");
const QString replaceName = QStringLiteral("ersetzen");
const QString overviewName = QStringLiteral("uebersicht");

// The options as the help lists them. A later option is one more line here.
QList<QCommandLineOption> programOptions()
{
    // An option with a value name as its last argument takes exactly one value; the others are
    // switches. So in `--exportieren A.ueb B.uebz` only `A.ueb` belongs to the option, and
    // `B.uebz` arrives in parse() as a positional argument.
    return {
        QCommandLineOption({QStringLiteral("h"), helpName}, QStringLiteral("Zeigt diese Hilfe an.")),
        QCommandLineOption({QStringLiteral("v"), versionName}, QStringLiteral("Zeigt die Version des Programms an.")),
        QCommandLineOption(dataName,
                           QStringLiteral("Legt Übungen, Bilder, Sounds und Ergebnisse im ORDNER ab statt im "
                                          "gewohnten Datenordner (siehe unten). Fehlt darin der Ordner „Dateien“, "
                                          "wird die Beispielübung hineinkopiert."),
                           QStringLiteral("ORDNER")),
        QCommandLineOption(exportName,
                           QStringLiteral("Schreibt die Übung UEBUNG.ueb mit ihren Bildern, Sounds und Urheberrechten "
                                          "in das Übungspaket ZIEL.uebz (Aufruf: --exportieren UEBUNG.ueb "
                                          "ZIEL.uebz) und endet; ohne Bildschirm."),
                           QStringLiteral("UEBUNG")),
        QCommandLineOption(importName,
                           QStringLiteral("Packt das Übungspaket DATEI.uebz in den Datenordner aus und endet; ohne "
                                          "Bildschirm. Ein Thema, das es schon gibt, bleibt ohne --ersetzen "
                                          "unberührt."),
                           QStringLiteral("DATEI")),
        QCommandLineOption(sheetName,
                           QStringLiteral("Schreibt ein Blatt der Übung UEBUNG.ueb als PDF in ZIEL.pdf, ohne Fenster: "
                                          "„karten“ (Bildkarten, 6 je Seite), „memory“ (Memorykarten zum "
                                          "Ausschneiden) oder „arbeitsblatt“ („Wie heißt das?“ mit Lösungsseite). "
                                          "Aufruf: ") +
                               sheetUsage,
                           QStringLiteral("ART")),
        QCommandLineOption(fromFolderName,
                           QStringLiteral("Macht ohne Fenster aus den Bildern im ORDNER die Übung "
                                          "„Dateien/THEMA.ueb“ des Datenordners, ein Eintrag je Bild (höchstens 72), "
                                          "mit dem Sound gleichen Namens. Braucht --thema."),
                           QStringLiteral("ORDNER")),
        QCommandLineOption(topicName, QStringLiteral("Das Thema der Übung von --aus-ordner."), QStringLiteral("THEMA")),
        QCommandLineOption(replaceName,
                           QStringLiteral("Mit --aus-ordner: eine Übung gleichen Namens und Bilder oder Sounds "
                                          "gleichen Namens werden ersetzt, statt abzulehnen oder umzubenennen. Mit "
                                          "--importieren: ein Thema, das es schon gibt, wird ersetzt.")),
        QCommandLineOption(overviewName,
                           QStringLiteral("Schreibt die Übersicht über den Lernstand aller Kinder (Spieler, Thema, "
                                          "letztes Ergebnis, Spiele, Trefferquote) als CSV in ZIEL.csv und endet; "
                                          "ohne Bildschirm."),
                           QStringLiteral("ZIEL")),
    };
}

// Qt's own options for every program with windows (-platform, -style, ...). The window system
// reads them later; here they only must not count as unknown.
QList<QCommandLineOption> qtOptions()
{
    QList<QCommandLineOption> options;
    // These take a value. The value name makes the parser consume the next word; without it the
    // `offscreen` of `-platform offscreen` would be taken for the exercise file.
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "display", "geometry", "style", "stylesheet", "session"}) {
        QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("wert"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        options << o;
    }
    // These are switches. With a value name, `-reverse Tiere.ueb` would swallow the exercise file.
    for (const char* name : {"reverse", "nograb", "dograb", "sync", "widgetcount"}) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        options << o;
    }
    return options;
}

// Puts back the dashes that the parser's names lack: `h` becomes `-h`, `help` becomes `--help`.
QString shownName(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

const QString helpHint = QStringLiteral("Hilfe: namfindel --help");

// `text` in lines of at most `width` characters, every line after the first indented by `indent`.
QString wrapped(const QString& text, qsizetype indent, qsizetype width)
{
    // Fills each line greedily. `column` is the place in the printed line and starts at `indent`,
    // because the caller has already written that many characters before the text. With indent 4
    // and width 10, `abc de fgh` puts `abc de` on the first line, ending at column 10, and `fgh`
    // on the next, since 10 + 1 + 3 exceeds 10.
    QString out;
    qsizetype column = indent;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        // The test `column > indent` keeps a word that is longer than a whole line from causing an
        // empty line before it; such a word simply runs past `width`.
        if (column > indent && column + 1 + word.size() > width) {
            out += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
        } else if (column > indent) {
            out += QLatin1Char(' ');
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out;
}

} // namespace

// The order of the tests decides which option wins. Unknown options are refused first, even beside
// `--help`; then come help, version, the data folder, the overview, the packages, the sheet and
// the folder import. A new action has to be placed with care, since the earlier branches return
// without looking at what follows.
Request parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-platform offscreen" as Qt writes its own options, not as -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(programOptions());
    parser.addOptions(qtOptions());
    // The parser does not check how many positional arguments there are, so the branches below
    // count them themselves.
    parser.addPositionalArgument(QStringLiteral("DATEI"), QString());

    Request request;
    if (!parser.parse(arguments)) {
        request.action = Request::Action::Refused;
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // Only the first unknown option is named, even if there are several.
            request.message = QStringLiteral("Unbekannte Option „%1“.").arg(shownName(unknown.constFirst()));
        } else {
            // The parser's only other complaint: an option that needs a value came last.
            QString option = arguments.isEmpty() ? QString() : arguments.constLast();
            request.message = QStringLiteral("Bei der Option „%1“ fehlt der Wert.").arg(option);
        }
        // Like the other refusals here, the message ends with the hint and without a line break,
        // unlike helpText() and versionText().
        request.message += QLatin1Char('\n') + helpHint;
        return request;
    }
    // Help and version return before any value is checked, so `--help` works even beside an empty
    // `--daten`.
    if (parser.isSet(helpName)) {
        request.action = Request::Action::Help;
        return request;
    }
    if (parser.isSet(versionName)) {
        request.action = Request::Action::Version;
        return request;
    }
    // Read before the actions, since each of them can be combined with `--daten`. An empty value
    // must be refused here, because an empty `dataFolder` means that the option was not given.
    if (parser.isSet(dataName)) {
        request.dataFolder = parser.value(dataName);
        if (request.dataFolder.isEmpty()) {
            request.action = Request::Action::Refused;
            request.message = QStringLiteral("Bei der Option „--daten“ fehlt der Ordner.\n") + helpHint;
            return request;
        }
    }
    // What is left once the options have taken their values.
    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(overviewName)) {
        request.overviewFile = parser.value(overviewName);
        // Of the program's own options only `--daten` may stand beside `--uebersicht`; help and
        // version have returned by now.
        const bool alone = !parser.isSet(exportName) && !parser.isSet(importName) && !parser.isSet(sheetName) &&
                           !parser.isSet(fromFolderName) && !parser.isSet(topicName) && !parser.isSet(replaceName);
        if (request.overviewFile.isEmpty() || !positional.isEmpty() || !alone) {
            request.action = Request::Action::Refused;
            request.message = QStringLiteral("Aufruf: namfindel --uebersicht ZIEL.csv [--daten ORDNER]\n") + helpHint;
            return request;
        }
        request.action = Request::Action::Overview;
        return request;
    }
    if (parser.isSet(exportName) && parser.isSet(importName)) {
        request.action = Request::Action::Refused;
        request.message = QStringLiteral("„--exportieren“ und „--importieren“ gehen nicht zusammen.\n") + helpHint;
        return request;
    }
    // `--ersetzen` is missing from this test on purpose, because `--importieren` takes it.
    if ((parser.isSet(exportName) || parser.isSet(importName)) &&
        (parser.isSet(sheetName) || parser.isSet(fromFolderName) || parser.isSet(topicName))) {
        request.action = Request::Action::Refused;
        request.message =
            QStringLiteral("Ein Übungspaket geht nicht zusammen mit „--blatt“ oder „--aus-ordner“.\n") + helpHint;
        return request;
    }
    if (parser.isSet(exportName)) {
        request.exerciseFile = parser.value(exportName);
        // The exercise is the option's value and the target the one positional argument, so
        // `--exportieren A.ueb` alone, with none left over, gets the usage line. The count also
        // makes constFirst() below valid.
        if (request.exerciseFile.isEmpty() || positional.size() != 1) {
            request.action = Request::Action::Refused;
            request.message =
                QStringLiteral("Aufruf: namfindel --exportieren UEBUNG.ueb ZIEL.uebz [--daten ORDNER]\n") + helpHint;
            return request;
        }
        request.action = Request::Action::Export;
        request.packageFile = positional.constFirst();
        return request;
    }
    if (parser.isSet(importName)) {
        request.packageFile = parser.value(importName);
        // Here the package is the option's own value, so any further word is too much.
        if (request.packageFile.isEmpty() || !positional.isEmpty()) {
            request.action = Request::Action::Refused;
            request.message =
                QStringLiteral("Aufruf: namfindel --importieren DATEI.uebz [--daten ORDNER] [--ersetzen]\n") + helpHint;
            return request;
        }
        request.action = Request::Action::Import;
        request.replace = parser.isSet(replaceName);
        return request;
    }
    // Serves both a plain start and `--blatt`, whose first positional argument is the exercise.
    if (!positional.isEmpty())
        request.exerciseFile = positional.constFirst();
    if (parser.isSet(sheetName)) {
        request.sheet = parser.value(sheetName);
        // Refused is set in advance; the last branch turns it into Sheet once the kind is known
        // and both file names are there.
        request.action = Request::Action::Refused;
        // sheetlayout decides which kinds exist, but the message below, `sheetUsage` and the
        // option's description list them by hand and need the same change when a kind is added.
        if (!sheetlayout::sheetNamed(request.sheet)) {
            request.message = QStringLiteral("Unbekanntes Blatt „%1“: möglich sind karten, memory und arbeitsblatt.")
                                  .arg(request.sheet);
        } else if (positional.size() != 2 || positional.at(0).isEmpty() || positional.at(1).isEmpty()) {
            request.message = QStringLiteral("Bei „--blatt“ gehören die Übung und die PDF-Datei dazu: ") + sheetUsage;
        } else {
            request.action = Request::Action::Sheet;
            request.sheetTarget = positional.at(1);
            return request;
        }
        // Reached only by the two failing branches, since the good one has returned.
        request.message += QLatin1Char('\n') + helpHint;
    }
    if (parser.isSet(fromFolderName) || parser.isSet(topicName) || parser.isSet(replaceName)) {
        // Fills the request through the reference and returns a copy of it, so that each check
        // below can refuse in a single statement.
        const auto refuse = [&request](const QString& text) {
            request.action = Request::Action::Refused;
            request.message = text + QLatin1Char('\n') + helpHint;
            return request;
        };
        // `--importieren` has returned by now, so both options need `--aus-ordner` here. This test
        // takes the calls with `--thema`; what reaches the next one without a folder is
        // `--ersetzen` alone, which gets its own message because it also belongs to
        // `--importieren`.
        if (!parser.isSet(fromFolderName) && parser.isSet(topicName))
            return refuse(QStringLiteral("„--thema“ und „--ersetzen“ gehören zu „--aus-ordner ORDNER“."));
        if (!parser.isSet(fromFolderName))
            return refuse(QStringLiteral("„--ersetzen“ gehört zu „--aus-ordner ORDNER“ oder „--importieren DATEI“."));
        if (!positional.isEmpty())
            return refuse(QStringLiteral("Mit „--aus-ordner“ wird keine Übungsdatei geöffnet."));
        // A missing `--thema` is not refused here: the topic stays empty, and fromfolder::run()
        // refuses it together with the other unusable topics.
        request.action = Request::Action::FromFolder;
        request.fromFolder = parser.value(fromFolderName);
        request.topic = parser.value(topicName);
        request.replace = parser.isSet(replaceName);
    }
    // A plain start arrives here with the action still Run and `exerciseFile` holding the first
    // positional argument, or empty if there was none.
    return request;
}

// Works in two passes, because the descriptions can only be lined up once the widest option head
// is known.
QString helpText()
{
    QString text = QStringLiteral("Aufruf: namfindel [OPTIONEN] [DATEI]\n"
                                  "Quillbramen Namfindel: Namen lernen mit Bildern.\n\n"
                                  "Optionen:\n");
    QStringList heads;
    const QList<QCommandLineOption> options = programOptions();
    for (const QCommandLineOption& o : options) {
        QStringList names;
        for (const QString& name : o.names())
            names << shownName(name);
        // Gives heads such as `-h, --help` or `--daten ORDNER`.
        QString head = names.join(QStringLiteral(", "));
        if (!o.valueName().isEmpty())
            head += QLatin1Char(' ') + o.valueName();
        heads << head;
    }
    // The widest head is `--exportieren UEBUNG` with 20 characters. Two spaces before it and two
    // after it put the descriptions at column 24, which is the `width + 4` passed to wrapped(),
    // and leave them 72 characters up to the limit of 96.
    qsizetype width = 0;
    for (const QString& head : std::as_const(heads))
        width = qMax(width, head.size());
    for (qsizetype i = 0; i < options.size(); ++i)
        text += QStringLiteral("  ") + heads.at(i).leftJustified(width + 2) +
                wrapped(options.at(i).description(), width + 4, 96) + QLatin1Char('\n');
    // This part does not go through wrapped(), so its line breaks and indents are kept by hand.
    text += QStringLiteral(
        "\nArgument:\n"
        "  DATEI  Die Übungsdatei (.ueb), die beim Start geladen wird, vom aktuellen Ordner aus gesehen;\n"
        "         ein Übungspaket (.uebz) wird erst gezeigt, dann ausgepackt und geladen.\n"
        "         Mit --blatt: die Übung und danach die PDF-Datei, in die das Blatt geschrieben wird.\n"
        "\nWo die Daten liegen:\n"
        "  Die Übungen (Dateien), Bilder (Fotos), Sounds (Sound) und Ergebnisse (Scores) liegen im\n"
        "  Datenordner. Das ist\n"
        "  - der mit --daten angegebene Ordner;\n"
        "  - sonst der Ordner des Programms, wenn er beschreibbar ist und das Programm nicht installiert\n"
        "    ist (oder neben ihm schon „Dateien“ oder „Namfindel.ini“ liegt): eine tragbare Kopie, mit\n"
        "    den Einstellungen in Namfindel.ini neben dem Programm;\n"
        "  - sonst $XDG_DATA_HOME/Namfindel (meist ~/.local/share/Namfindel), mit den Einstellungen in\n"
        "    $XDG_CONFIG_HOME/namfindel/Namfindel.ini (meist ~/.config/namfindel/Namfindel.ini) und\n"
        "    /etc/xdg/namfindel/Namfindel.ini für alle Benutzer.\n"
        "  Ein neuer Datenordner bekommt die Beispielübung. Die Übungen eines schreibgeschützten\n"
        "  Programmordners (CD, Schulnetz) lassen sich weiter laden.\n");
    return text;
}

QString versionText()
{
    return QStringLiteral("namfindel ") + QStringLiteral(NAMFINDEL_VERSION) + QLatin1Char('\n');
}

// Keeps the program's name as the first element, which parse() needs because the parser skips it.
// Decoding with the system's encoding keeps umlauts in names such as `Bäume.ueb` intact.
QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace commandline
