#include "application.h"

#include "app/startupprobe.h"
#include "editor/tform1.h"
#include "exercise/folders.h"
#include "exercise/settings.h"
#include "multiplechoice/tform4.h"
#include "namelearning/tform2.h"
#include "pictures/tform3.h"
#include "scores/tform5.h"
#include "ui/artwork.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QStyleFactory>
#include <QTranslator>

#include <future>
#include <system_error>

#ifdef NAMFINDEL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace application {

namespace {
std::future<void>& earlyWork()
{
    static std::future<void> work;
    return work;
}

QIcon programIcon()
{
    // Read as PNG: a file name would have every image-format plugin loaded to ask about it.
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(
            QPixmap::fromImage(artwork::readPicture(QStringLiteral(":/icons/namfindel-%1.png").arg(size), "png")));
    return icon;
}
} // namespace

void startEarlyWork()
{
#ifdef NAMFINDEL_HAVE_FONTCONFIG
    // The first text measured would read the whole font configuration, dozens of files.
    try {
        earlyWork() = std::async(std::launch::async, [] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: the first text reads it as usual.
    }
#endif
}

void setUp(QApplication& app)
{
    QGuiApplication::setDesktopFileName(desktopId);
    // Every window, message box and file dialog shows it; on X11 the window has no other icon.
    QApplication::setWindowIcon(programIcon());
    QApplication::setApplicationName(QStringLiteral("Namfindel"));
    // No display name: Qt would append it to every window title, and the titles are the windows' own.
    // A corrupt or hostile picture must not blow up memory: refuse decodes above this size.
    QImageReader::setAllocationLimit(192);
    // The main window's background decodes on a worker thread while the windows are built;
    // after the limit above, which the worker reads.
    artwork::startFlowerBedDecode();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The program speaks German whatever the system's language: Ja/Nein, German file dialogs.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* qtbase = new QTranslator(&app);
    if (qtbase->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtbase);
    if (earlyWork().valid())
        earlyWork().get();
}

TForm1* createForms(Services& services, FormRegistry& forms, const Folders& folders, const QStringList& args)
{
    const AppSettings settings = settings::load(folders.settingsFiles(), folders.share());
    auto* form1 = new TForm1(services, forms, folders, settings, args);
    form1->setAttribute(Qt::WA_DeleteOnClose, false);
    forms.add(form1);
    startupprobe::step("Form1");
    forms.add(new TForm2(services, forms, form1->exercise()));
    startupprobe::step("Form2");
    forms.add(new TForm3(services, forms, form1->exercise()));
    startupprobe::step("Form3");
    forms.add(new TForm4(services, forms, form1->exercise()));
    startupprobe::step("Form4");
    forms.add(new TForm5(services, forms, form1->exercise(), settings));
    startupprobe::step("Form5");
    return form1;
}

} // namespace application
