// Program start: the five windows are created in order, the main window is shown, and the
// program runs until the main window closes.
#include "app/application.h"
#include "app/startupprobe.h"
#include "editor/tform1.h"
#include "exercise/folders.h"
#include "exercise/picturecache.h"
#include "platform/qtdesktop.h"
#include "platform/qtdialogs.h"
#include "platform/qtservices.h"
#include "platform/sound/qtsound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <memory>

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    startupprobe::stepClock() = sinceMain;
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
    // Where files live is decided here, once, and handed to the windows.
    const Folders folders = Folders::ofProgramFile(env.programFilePath());
    // Qt's file dialog keeps its history in QtProject.conf; like everything else the program
    // writes, it stays in the data folder instead of the home folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folders.data());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folders.data());
    QtRandom random;
    QtPause pause;
    PictureCache pictures;
    Services services{dialogs, sound, desktop, env, random, pause, pictures};

    FormRegistry forms;
    TForm1* form1 = application::createForms(services, forms, folders, app.arguments().mid(1));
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
