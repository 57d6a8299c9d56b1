#include "application.h"

#include "app/startupprobe.h"
#include "editor/tform1.h"
#include "exercise/folders.h"
#include "exercise/pictureloads.h"
#include "exercise/settings.h"
#include "multiplechoice/tform4.h"
#include "namelearning/tform2.h"
#include "pictures/tform3.h"
#include "scores/tform5.h"
#include "ui/afterfirstpaint.h"
#include "ui/artwork.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <future>
#include <memory>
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

// The program's icon in its sizes, read as PNG: a file name would have every image-format plugin
// loaded to ask about it. Decoded on a worker while the main window is built.
std::future<QList<QImage>>& iconImages()
{
    static std::future<QList<QImage>> images;
    return images;
}

void startIconDecode()
{
    artwork::registerResources();
    auto decode = std::make_shared<std::packaged_task<QList<QImage>()>>([] {
        QList<QImage> images;
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            images << artwork::readPicture(QStringLiteral(":/icons/namfindel-%1.png").arg(size), "png");
        return images;
    });
    iconImages() = decode->get_future();
    PictureLoads::runInBackground([decode] { (*decode)(); });
}

// Every window, message box and file dialog shows it; on X11 the window has no other icon.
// Before the main window is first shown, which hands it to the window system.
void setProgramIcon()
{
    if (!iconImages().valid())
        return;
    QIcon icon;
    for (const QImage& image : iconImages().get())
        icon.addPixmap(QPixmap::fromImage(image));
    QApplication::setWindowIcon(icon);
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
    QApplication::setApplicationName(QStringLiteral("Namfindel"));
    // No display name: Qt would append it to every window title, and the titles are the windows' own.
    // A corrupt or hostile picture must not blow up memory: refuse decodes above this size.
    QImageReader::setAllocationLimit(192);
    // The main window's background decodes on a worker thread while the windows are built;
    // after the limit above, which the worker reads.
    artwork::startFlowerBedDecode();
    startIconDecode();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The program speaks German whatever the system's language: Ja/Nein, German file dialogs.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* qtbase = new QTranslator(&app);
    if (qtbase->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtbase);
    if (earlyWork().valid())
        earlyWork().get();
}

namespace {
TForm1* createMainWindow(Services& services, FormRegistry& forms, const Folders& folders, const AppSettings& settings,
                         const QStringList& args)
{
    auto* form1 = new TForm1(services, forms, folders, settings, args);
    form1->setAttribute(Qt::WA_DeleteOnClose, false);
    forms.add(form1);
    setProgramIcon();
    startupprobe::step("Form1");
    return form1;
}

void createPracticeAndScoreWindows(Services& services, FormRegistry& forms, const TForm1* form1,
                                   const AppSettings& settings)
{
    forms.add(new TForm2(services, forms, form1->exercise()));
    startupprobe::step("Form2");
    forms.add(new TForm3(services, forms, form1->exercise()));
    startupprobe::step("Form3");
    forms.add(new TForm4(services, forms, form1->exercise()));
    startupprobe::step("Form4");
    forms.add(new TForm5(services, forms, form1->exercise(), settings));
    startupprobe::step("Form5");
}

} // namespace

TForm1* createForms(Services& services, FormRegistry& forms, const Folders& folders, const QStringList& args)
{
    const AppSettings settings = settings::load(folders.settingsFiles(), folders.share());
    TForm1* form1 = createMainWindow(services, forms, folders, settings, args);
    createPracticeAndScoreWindows(services, forms, form1, settings);
    return form1;
}

TForm1* createFormsAroundFirstPaint(Services& services, FormRegistry& forms, const Folders& folders,
                                    const QStringList& args)
{
    const AppSettings settings = settings::load(folders.settingsFiles(), folders.share());
    TForm1* form1 = createMainWindow(services, forms, folders, settings, args);
    forms.addLater(
        [&services, &forms, form1, settings] { createPracticeAndScoreWindows(services, forms, form1, settings); });
    new AfterFirstPaint(form1, [&forms] { forms.makeLaterNow(); });
    return form1;
}

} // namespace application
