// Program start: the five windows are created in order, the main window is shown, and the
// program runs until the main window closes.
#include "app/application.h"
#include "app/commandline.h"
#include "app/startupprobe.h"
#include "editor/tform1.h"
#include "exercise/datafolder.h"
#include "exercise/exercise.h"
#include "exercise/folders.h"
#include "exercise/picturecache.h"
#include "platform/qtdesktop.h"
#include "platform/qtdialogs.h"
#include "platform/qtservices.h"
#include "platform/sound/qtsound.h"

#include <QApplication>
#include <QElapsedTimer>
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
        break;
    }
    // Where files live is decided here, once, and handed to the windows.
    QString error;
    const QString programFile = Folders::programFile(argv[0]);
    const std::optional<Folders> chosen =
        Folders::choose(datafolder::factsFor(programFile, request.dataFolder), &error);
    if (!chosen || !datafolder::prepare(*chosen, datafolder::sampleFolder(chosen->program()), &error)) {
        print(stderr, QStringLiteral("namfindel: ") + error + QLatin1Char('\n'));
        return 2;
    }
    const Folders& folders = *chosen;
    startupprobe::step("folders");

    application::startEarlyWork();
    QtSound::chooseMediaBackend();
    QApplication app(argc, argv);
    startupprobe::step("application");
    application::setUp(app);
    startupprobe::step("set-up");

    QtDialogs dialogs(TForm1::programName);
    QtSound sound;
    QtDesktop desktop;
    QtEnvironment env;
    // Qt's file dialog keeps its history in QtProject.conf; like everything else the program
    // writes, it stays in the data folder instead of the home folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folders.data());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folders.data());
    QtRandom random;
    QtPause pause;
    PictureCache pictures;
    Services services{dialogs, sound, desktop, env, random, pause, pictures};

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
