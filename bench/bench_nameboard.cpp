// Name board benchmark: an exercise of 72 entries, 18 each of four kinds of pictures, on the board
// shown offscreen. Per kind: the first hover (cache emptied, no background decoding) against one
// decode and one paint of the same picture, and repeated hovers; for all: the background prefetch
// against the decodes one after another, the greatest lateness of a 10 ms probe timer and the
// peak memory.
#include "benchsupport.h"
#include "editor/tform1.h"
#include "exercise/picturecache.h"
#include "namelearning/tform2.h"
#include "tests/support/fakes.h"
#include "ui/controls.h"
#include "ui/formregistry.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using benchsupport::Clock;
using benchsupport::median;
using benchsupport::msSince;

constexpr int kPerKind = 18;
constexpr int kRepeatPasses = 20;
const QSize kBox(591, 400);

struct Kind
{
    const char* name;
    const char* suffix;
};
const Kind kKinds[4] = {{"import-jpeg", ".jpg"}, {"flag-png", ".png"}, {"large-png", ".png"}, {"camera-jpeg", ".JPG"}};

QString picturePath(const QString& folder, int kind, int i)
{
    return QStringLiteral("%1/%2-%3%4").arg(folder, QLatin1String(kKinds[kind].name)).arg(i).arg(kKinds[kind].suffix);
}

// Made once and kept beside the benchmark: the large ones take a while to encode.
bool makePictures(const QString& folder)
{
    QDir().mkpath(folder);
    const QFileInfoList flagFiles = QDir(QStringLiteral(NAMFINDEL_SOURCE_DIR "/resources/sample/Fotos/Flaggen"))
                                        .entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (flagFiles.size() < kPerKind)
        return false;
    for (int i = 0; i < kPerKind; ++i) {
        const quint32 seed = 17 + i;
        const QString p0 = picturePath(folder, 0, i), p1 = picturePath(folder, 1, i);
        const QString p2 = picturePath(folder, 2, i), p3 = picturePath(folder, 3, i);
        if (!QFile::exists(p0) && !benchsupport::photoLikeImage(500, 375, seed).save(p0, "JPEG", 90))
            return false;
        if (!QFile::exists(p1) && !QFile::copy(flagFiles[i].filePath(), p1))
            return false;
        if (!QFile::exists(p2) && !benchsupport::photoLikeImage(3000, 2000, seed).save(p2, "PNG"))
            return false;
        if (!QFile::exists(p3) && !benchsupport::photoLikeImage(4000, 3000, seed).save(p3, "JPEG", 90))
            return false;
    }
    return true;
}

using benchsupport::statusKiB;

// The decode floor: what the reader alone takes to give the picture at the viewer's size.
QImage decodeToFit(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid() && (size.width() > kBox.width() || size.height() > kBox.height())) {
        size.scale(kBox, Qt::KeepAspectRatio);
        reader.setScaledSize(size);
    }
    return reader.read();
}

// Runs `work` on another thread while the event loop goes on, so the probe timer stays honest.
void offThread(const std::function<void()>& work)
{
    bool done = false;
    std::thread t([&] {
        work();
        QMetaObject::invokeMethod(
            qApp, [&done] { done = true; }, Qt::QueuedConnection);
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    t.join();
}

// Notes the viewer's paints.
class PaintWatch : public QObject
{
public:
    int paints = 0;
    // Only paints with a picture count: a hover first clears the viewer.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && static_cast<PictureBox*>(o)->hasPicture())
            ++paints;
        return false;
    }
};

void moveOver(QWidget* w)
{
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char** argv)
{
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1])
                 : QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath() + QStringLiteral("/nameboard-pictures");
    // The pictures are made in a child process, so their making does not count in the peak memory.
    const pid_t child = fork();
    if (child == 0)
        _exit(makePictures(QDir(folder).absolutePath()) ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "nameboard: the pictures could not be made\n");
        return 1;
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QImageReader::setAllocationLimit(192);

    // The probe: how late a 10 ms timer comes over the whole run.
    double lateness = 0;
    Clock::time_point lastTick = Clock::now();
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        lateness = std::max(lateness, msSince(lastTick) - 10);
        lastTick = Clock::now();
    });

    FakeWorld world;
    FormRegistry forms;
    TForm1 form1(world.services, forms, world.folders(), world.appSettings(), {});
    forms.add(&form1);
    TForm2 board(world.services, forms, form1.exercise());
    forms.add(&board);
    board.prefetchOnShow = false;
    form1.Edit3->setText(QStringLiteral("Bench"));
    const QString abs = QDir(folder).absolutePath();
    std::vector<QString> files(72);
    for (int kind = 0; kind < 4; ++kind)
        for (int i = 0; i < kPerKind; ++i) {
            const int entry = kind * kPerKind + i + 1;
            files[entry - 1] = picturePath(abs, kind, i);
            form1.StringGrid1->setCell(1, entry, QStringLiteral("Eintrag %1").arg(entry));
            form1.StringGrid1->setCell(2, entry, files[entry - 1]);
        }
    // The system's file cache warm for every measurement.
    for (const QString& f : files) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    }

    // The main window's own start is not the board's: the probe starts once it is shown.
    form1.show();
    QCoreApplication::processEvents();
    lastTick = Clock::now();
    probe.start();
    board.launch();
    QCoreApplication::processEvents();
    PaintWatch watch;
    board.Image1->installEventFilter(&watch);
    PictureCache& cache = world.pictures;
    const QSize box = board.pictureBox();

    // Waits until the viewer has painted a picture after `paintsBefore`.
    const auto untilShown = [&](int paintsBefore) {
        while (!(board.Image1->hasPicture() && watch.paints > paintsBefore))
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    };

    // The floors, one file at a time so that no picture is kept beyond its measurement.
    std::vector<double> decodeFloor(72), paintFloor(72), firstHover(72);
    for (int n = 0; n < 72; ++n) {
        QImage prepared;
        offThread([&] {
            const auto t0 = Clock::now();
            prepared = decodeToFit(files[n]);
            decodeFloor[n] = msSince(t0);
        });
        board.Image1->setPicture(prepared);
        const auto t0 = Clock::now();
        board.Image1->repaint();
        paintFloor[n] = msSince(t0);
    }
    board.Image1->clear();
    QCoreApplication::processEvents();

    for (int n = 0; n < 72; ++n) {
        moveOver(board.backwiealle); // no wait from the hover before
        cache.clear();
        const qint64 decodes = cache.stats().decodes;
        const int paints = watch.paints;
        const auto t0 = Clock::now();
        moveOver(board.panel(n + 1));
        untilShown(paints);
        firstHover[n] = msSince(t0);
        if (cache.stats().decodes != decodes + 1) {
            std::fprintf(stderr, "nameboard: the first hover over panel %d made %llu decodes, not one\n", n + 1,
                         static_cast<unsigned long long>(cache.stats().decodes - decodes));
            return 1;
        }
    }
    // Every picture in the cache for the repeated hovers.
    offThread([&] {
        for (int n = 0; n < 72; ++n)
            cache.picture(files[n], box);
    });

    std::vector<std::vector<double>> repeat(4);
    for (int pass = 0; pass < kRepeatPasses; ++pass)
        for (int n = 0; n < 72; ++n) {
            const int paints = watch.paints;
            const auto t0 = Clock::now();
            moveOver(board.panel(n + 1));
            untilShown(paints);
            repeat[n / kPerKind].push_back(msSince(t0));
        }
    moveOver(board.backwiealle);

    for (int kind = 0; kind < 4; ++kind) {
        const auto part = [&](const std::vector<double>& v) {
            return std::vector<double>(v.begin() + kind * kPerKind, v.begin() + (kind + 1) * kPerKind);
        };
        const double f = median(part(firstHover)), d = median(part(decodeFloor)), p = median(part(paintFloor));
        std::printf("nameboard %s: first hover %.1f ms (decode floor %.1f ms, paint floor %.2f ms, ratio %.2f), "
                    "repeat hover median %.2f ms p99 %.2f ms\n",
                    kKinds[kind].name, f, d, p, f / (d + p), median(repeat[kind]), percentile(repeat[kind], 0.99));
    }

    // The background prefetch of a new showing.
    double sequential = 0;
    for (double d : decodeFloor)
        sequential += d;
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(board.Label6, &click); // "zurück"
    cache.clear();
    board.prefetchOnShow = true;
    board.launch();
    const auto t0 = Clock::now();
    const auto allCached = [&] {
        for (const QString& f : files)
            if (!cache.cached(f, box))
                return false;
        return true;
    };
    while (!allCached())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 2);
    const double prefetch = msSince(t0);
    QCoreApplication::processEvents();
    std::printf("nameboard all: prefetch %.0f ms (sequential floor %.0f ms), max event delay %.1f ms, peak %.0f MiB"
                " [%d cores]\n",
                prefetch, sequential, lateness, statusKiB("VmHWM:") / 1024.0, QThread::idealThreadCount());
    board.hide();
    return 0;
}
