// Program start: the five windows are created in order, the main window is shown, and the
// program runs until the main window closes.
#include "app/application.h"
#include "app/bundlecommand.h"
#include "app/commandline.h"
#include "app/fromfolder.h"
#include "app/overviewcommand.h"
#include "app/sheetcommand.h"
#include "app/startupprobe.h"
#include "editor/tform1.h"
#include "exercise/datafolder.h"
#include "exercise/exercise.h"
#include "exercise/folders.h"
#include "exercise/picturecache.h"
#include "platform/qtdesktop.h"
#include "platform/qtdialogs.h"
#include "platform/qtservices.h"
#include "platform/sound/latesound.h"
#include "platform/sound/mediabackend.h"
#include "scores/scorefile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QSettings>
#include <cstdio>
#include <memory>
#include <optional>

namespace {
void print(std::FILE* to, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}
} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    startupprobe::stepClock() = sinceMain;
    // The command line and the folders come first: --help, --version and a refusal need no display.
    const commandline::Request request = commandline::parse(commandline::argumentsOf(argc, argv));
    switch (request.action) {
    case commandline::Request::Action::Help:
        print(stdout, commandline::helpText());
        return 0;
    case commandline::Request::Action::Version:
        print(stdout, commandline::versionText());
        return 0;
    case commandline::Request::Action::Refused:
        print(stderr, QStringLiteral("namfindel: ") + request.message + QLatin1Char('\n'));
        return 2;
    case commandline::Request::Action::Run:
    case commandline::Request::Action::Sheet:
    case commandline::Request::Action::FromFolder:
    case commandline::Request::Action::Export:
    case commandline::Request::Action::Import:
    case commandline::Request::Action::Overview:
        break;
    }
    // Where files live is decided here, once, and handed to the windows.
    QString error;
    const QString programFile = Folders::programFile(argv[0]);
    const std::optional<Folders> chosen =
        Folders::choose(datafolder::factsFor(programFile, request.dataFolder), &error);
    if (chosen && (request.action == commandline::Request::Action::Export ||
                   request.action == commandline::Request::Action::Import)) {
        // The package needs the data folder only to read or unpack into: no sample goes into it.
        const bundlecommand::Outcome outcome =
            request.action == commandline::Request::Action::Export
                ? bundlecommand::exportPackage(*chosen, request.exerciseFile, request.packageFile)
                : bundlecommand::importPackage(*chosen, request.packageFile, request.replace);
        print(stdout, outcome.out);
        if (!outcome.err.isEmpty())
            print(stderr, QStringLiteral("namfindel: ") + outcome.err);
        return outcome.exitCode;
    }
    if (chosen && request.action == commandline::Request::Action::Overview) {
        // Only reads the data folder: nothing is made or filled in it.
        QString userError;
        const QString user = scorefile::fileNameUserPart(QtEnvironment().userName(&userError));
        const overviewcommand::Outcome outcome = overviewcommand::exportOverview(*chosen, user, request.overviewFile);
        print(stdout, outcome.out);
        for (const QString& line : outcome.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            print(stderr, QStringLiteral("namfindel: ") + line + QLatin1Char('\n'));
        return outcome.exitCode;
    }
    if (chosen && request.action == commandline::Request::Action::FromFolder) {
        // No display: the picture formats and the decoder need an application, not a window.
        QCoreApplication app(argc, argv);
        QImageReader::setAllocationLimit(192);
        const fromfolder::Lines lines{
            [](const QString& line) { print(stdout, line + QLatin1Char('\n')); },
            [](const QString& line) { print(stderr, QStringLiteral("namfindel: ") + line + QLatin1Char('\n')); }};
        return fromfolder::run(
            *chosen, request.fromFolder, request.topic, request.replace, lines, [&chosen](QString* why) {
                return datafolder::prepare(*chosen, datafolder::sampleFolder(chosen->program()), why);
            });
    }
    // A sheet only reads: its data folder is not made or filled.
    const bool sheet = request.action == commandline::Request::Action::Sheet;
    if (!chosen || (!sheet && !datafolder::prepare(*chosen, datafolder::sampleFolder(chosen->program()), &error))) {
        print(stderr, QStringLiteral("namfindel: ") + error + QLatin1Char('\n'));
        return 2;
    }
    const Folders& folders = *chosen;
    if (sheet) {
        // Fonts and painting need an application, not a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QImageReader::setAllocationLimit(192); // as in the windows: a hostile picture stays small
        return sheetcommand::run(request, folders, stdout, stderr);
    }
    startupprobe::step("folders");

    application::startEarlyWork();
    mediabackend::choose();
    QApplication app(argc, argv);
    startupprobe::step("application");
    application::setUp(app);
    startupprobe::step("set-up");

    QtDialogs dialogs(TForm1::programName);
    // Loaded when first asked for: the main window asks for the microphone after its first paint.
    SoundModule soundModule(folders.moduleFolders());
    LateSound sound(soundModule);
    LateAudioInput audio(soundModule);
    QtDesktop desktop;
    QtEnvironment env;
    // Qt's file dialog keeps its history in QtProject.conf; like everything else the program
    // writes, it stays in the data folder instead of the home folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folders.data());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folders.data());
    QtRandom random;
    QtPause pause;
    PictureCache pictures;
    Services services{dialogs, sound, audio, desktop, env, random, pause, pictures};

    FormRegistry forms;
    const QStringList exerciseFile = request.exerciseFile.isEmpty() ? QStringList() : QStringList{request.exerciseFile};
    TForm1* form1 = application::createFormsAroundFirstPaint(services, forms, folders, exerciseFile);
    if (startupprobe::enabled()) // the count looks at every picture file
        startupprobe::noteFolders(folders.data(), form1->exercise().usableEntries().size());
    // Closing the main window ends the program, even with a practice window still open.
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(form1, &TForm1::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    startupprobe::watch(form1, sinceMain);
    form1->show();
    startupprobe::step("shown");
    const int rc = app.exec();
    qDeleteAll(forms.forms());
    return rc;
}
