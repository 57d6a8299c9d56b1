// Picture window benchmark: page loads and memory deals on an exercise of 72 entries, per kind of
// picture, shown offscreen. Before every load or deal each picture file gets a new modification
// time, so no cache can answer. Prints per kind the page load against the pictures decoded one
// after another, the longest stall of a 5 ms heartbeat, and memory; then the memory deal and
// the card turns.
#include "app/application.h"
#include "benchsupport.h"
#include "editor/tform1.h"
#include "exercise/picturecache.h"
#include "pictures/memorygame.h"
#include "pictures/tform3.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

using benchsupport::Clock;
using benchsupport::median;
using benchsupport::msSince;

// Row numbers and picture indexes meet through this count: main gives row n the file (n - 1) %
// kFiles, so rows 1, 25 and 49 all show file 0.
constexpr int kFiles = 24; // one page's worth; the three pages share them
// Twenty runs are few for a p99: percentile() then picks index 19 of 0 to 19, which is simply the
// slowest page load.
constexpr int kRuns = 20;
const QSize kBox(150, 145);

// The position in kKinds is the kind number that fileName, touch and main pass around; `name` goes
// into the file names and the printed lines.
struct Kind
{
    const char* name;
    const char* suffix;
};
// The order must match the array p in makePictures, which picks size and encoder by the same
// index.
const Kind kKinds[4] = {{"import-jpeg", ".jpg"}, {"flag-png", ".png"}, {"large-png", ".png"}, {"camera-jpeg", ".JPG"}};

// For example, kind 1 and i 3 give "flag-png-3.png".
QString fileName(int kind, int i)
{
    return QStringLiteral("%1-%2%3").arg(QLatin1String(kKinds[kind].name)).arg(i).arg(kKinds[kind].suffix);
}

// Made once and kept beside the benchmark: the large ones take a while to encode.
bool makePictures(const QString& folder)
{
    QDir().mkpath(folder);
    // Sorted by name, so index i stands for the same flag on every run.
    const QFileInfoList flags = QDir(QStringLiteral(NAMFINDEL_SOURCE_DIR "/resources/sample/Fotos/Flaggen"))
                                    .entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    // The loop below indexes flags up to kFiles - 1, so a shorter list has to stop here.
    if (flags.size() < kFiles)
        return false;
    for (int i = 0; i < kFiles; ++i) {
        // Seeds run from 31 to 54, one per index; the generated kinds share the seed of their
        // index.
        const quint32 seed = 31 + i;
        const QString p[4] = {folder + fileName(0, i), folder + fileName(1, i), folder + fileName(2, i),
                              folder + fileName(3, i)};
        // A file that exists is kept as it is, so a changed size or quality here shows only after
        // the old files are deleted.
        if (!QFile::exists(p[0]) && !benchsupport::photoLikeImage(500, 375, seed).save(p[0], "JPEG", 90))
            return false;
        if (!QFile::exists(p[1]) && !QFile::copy(flags[i].filePath(), p[1]))
            return false;
        if (!QFile::exists(p[2]) && !benchsupport::photoLikeImage(3000, 2000, seed).save(p[2], "PNG"))
            return false;
        if (!QFile::exists(p[3]) && !benchsupport::photoLikeImage(4000, 3000, seed).save(p[3], "JPEG", 90))
            return false;
    }
    return true;
}

using benchsupport::statusKiB;

using benchsupport::resetPeak;

// Moves the files' modification time `generation` seconds past now. Callers raise the number each
// time, so two calls within the same second still leave different times.
void touch(const QString& folder, int kind, int generation)
{
    const QDateTime when = QDateTime::currentDateTime().addSecs(generation);
    for (int i = 0; i < kFiles; ++i) {
        QFile f(folder + fileName(kind, i));
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(when, QFileDevice::FileModificationTime);
    }
}

// sendEvent delivers both events before it returns, so whatever the widget does directly in its
// handlers falls inside the caller's timing. The release carries no held buttons because the left
// one has just gone up.
void click(QWidget* w)
{
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

// Notes the paints of pictures that show something: a load or a turn first clears them.
class PaintWatch : public QObject
{
public:
    // Has to be cleared before each timed click, or entries from the previous one would end the
    // wait at once.
    QSet<QObject*> painted;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The cast holds only while the filter sits on picture boxes alone, as main installs it.
        // The filter sees the event before the box does, so a picture is noted when its paint
        // begins.
        if (e->type() == QEvent::Paint && static_cast<PictureBox*>(o)->hasPicture())
            painted.insert(o);
        // False passes the event on; true would swallow the paint.
        return false;
    }
};

// The longest gap between the beats of a 5 ms timer, beyond its own 5 ms.
struct Heartbeat
{
    QTimer timer;
    Clock::time_point last = Clock::now();
    double longest = 0;
    // Beats arrive only while the event loop turns, so a blocked main thread shows up as a late
    // beat: a gap of 30 ms counts as a stall of 25 ms.
    Heartbeat()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const double gap = msSince(last);
            longest = std::max(longest, gap - 5);
            last = Clock::now();
        });
    }
    // Restarting the clock keeps the pause between two runs from counting as a stall. `longest` is
    // left alone, so it gathers over runs until main resets it.
    void start()
    {
        last = Clock::now();
        timer.start();
    }
};

// Nearest rank on a sorted copy, with p from 0 to 1. With 480 card turns and p 0.99 the index is
// 474.
double percentile(std::vector<double> v, double p)
{
    // Without this, size() - 1 would wrap around on an empty list.
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Processes events until `done` holds.
template <class F> void until(F done)
{
    // There is no time limit, so the condition must be one that time or event handling makes true.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// Unlike a sleep, this keeps events, timers and paints going while it waits.
void runFor(int ms)
{
    const auto t0 = Clock::now();
    until([&] { return msSince(t0) >= ms; });
}

} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QImageReader::setAllocationLimit(192);
    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/pages-pictures/");
    std::fprintf(stderr, "making the pictures (once)...\n");
    if (!makePictures(pictures)) {
        std::fprintf(stderr, "cannot make the pictures\n");
        return 1;
    }
    FakeWorld world;
    FormRegistry forms;
    TForm1* form1 = application::createForms(world.services, forms, world.folders(), {});
    auto* form3 = forms.find<TForm3>(QStringLiteral("Form3"));
    form1->Edit3->setText(QStringLiteral("Bench"));
    form1->show();

    PaintWatch watch;
    // The boxes are numbered from 1 to 24.
    for (int n = 1; n <= 24; ++n)
        form3->image(n)->installEventFilter(&watch);
    Heartbeat heartbeat;
    const int cores = QThread::idealThreadCount();

    for (int kind = 0; kind < 4; ++kind) {
        for (int n = 1; n <= 72; ++n) {
            form1->StringGrid1->setCell(1, n, QStringLiteral("Name %1").arg(n));
            form1->StringGrid1->setCell(2, n, pictures + fileName(kind, (n - 1) % kFiles));
        }
        // Drops the previous kind's pictures, so the cache size printed below belongs to this
        // kind.
        world.pictures.clear();
        // A kind uses 41 generations, one here and 20 in each of the two loops, so the ranges of
        // different kinds do not meet.
        int generation = kind * 1000;
        touch(pictures, kind, ++generation);
        form1->Button8->click();
        form3->finishPictureLoads();
        runFor(50);
        // Read after a first untimed load and 50 ms of events, as the level to compare the peak
        // with.
        const double idle = statusKiB("VmRSS:") / 1024.0;

        // The floor: the same pictures at the same size, one after another.
        std::vector<double> floors;
        for (int run = 0; run < kRuns; ++run) {
            const auto t0 = Clock::now();
            for (int i = 0; i < kFiles; ++i) {
                QImageReader reader(pictures + fileName(kind, i));
                reader.setAutoTransform(true);
                QSize size = reader.size();
                // Only larger pictures are scaled, keeping their proportions: 4000x3000 becomes
                // 150x112. Setting the size before read() lets the reader scale as part of
                // decoding.
                if (size.width() > kBox.width() || size.height() > kBox.height()) {
                    size.scale(kBox, Qt::KeepAspectRatio);
                    reader.setScaledSize(size);
                }
                (void)reader.read();
            }
            floors.push_back(msSince(t0));
        }

        // Page loads, cold.
        std::vector<double> loads;
        double peak = 0;
        heartbeat.longest = 0;
        ClickLabel* pages[3] = {form3->Label3, form3->Label4, form3->Label5};
        for (int run = 0; run < kRuns; ++run) {
            // The new file times and the events they may cause are dealt with before the clock
            // starts.
            touch(pictures, kind, ++generation);
            runFor(10);
            resetPeak();
            heartbeat.start();
            watch.painted.clear();
            const auto t0 = Clock::now();
            // Consecutive runs click different labels, so no run asks for the page the last one
            // loaded.
            click(pages[run % 3]);
            // Done only when the form reports no load in progress and all 24 boxes have been
            // painted with a picture since the click.
            until([&] {
                if (form3->loadingPage())
                    return false;
                for (int n = 1; n <= 24; ++n)
                    if (!watch.painted.contains(form3->image(n)))
                        return false;
                return true;
            });
            loads.push_back(msSince(t0));
            heartbeat.timer.stop();
            peak = std::max(peak, statusKiB("VmHWM:") / 1024.0);
        }
        const double cache = world.pictures.stats().bytes / (1024.0 * 1024.0);
        std::printf("pages %s: page load median %.1f ms p99 %.1f ms (floor %.1f ms), longest stall %.1f ms, peak "
                    "%.1f MiB (idle %.1f MiB, cache %.1f MiB), cores %d\n",
                    kKinds[kind].name, median(loads), percentile(loads, 0.99), median(floors), heartbeat.longest, peak,
                    idle, cache, cores);
        // Shows each kind's line at once even when the output goes to a pipe.
        std::fflush(stdout);

        // Memory deals and card turns.
        std::vector<double> deals, turns;
        double memoryPeak = 0;
        heartbeat.longest = 0;
        for (int run = 0; run < kRuns; ++run) {
            touch(pictures, kind, ++generation);
            runFor(10);
            resetPeak();
            heartbeat.start();
            watch.painted.clear();
            const auto t0 = Clock::now();
            click(form3->Button1);
            until([&] {
                for (int n = 1; n <= 24; ++n)
                    if (!watch.painted.contains(form3->image(n)))
                        return false;
                return true;
            });
            deals.push_back(msSince(t0));
            // Not part of the deal time, which is already stored, but the heartbeat still runs, so
            // a stall in this second is counted.
            runFor(1000);
            for (int n = 1; n <= 24; ++n) {
                watch.painted.clear();
                const auto t1 = Clock::now();
                click(form3->image(n));
                until([&] { return watch.painted.contains(form3->image(n)); });
                turns.push_back(msSince(t1));
                // Runs after the turn is stored, so ending the pause does not lengthen any turn.
                if (form3->Timer1.isActive())
                    form3->Timer1Timer(); // the pause ends at once through its seam
            }
            heartbeat.timer.stop();
            memoryPeak = std::max(memoryPeak, statusKiB("VmHWM:") / 1024.0);
            // A hidden window gets no paint events, so another deal would wait for ever. The
            // medians then rest on the deals made so far.
            if (form3->isHidden() || form3->memoryMode == 0)
                break;
        }
        std::printf("memory %s: deal median %.1f ms, card turn median %.1f ms p99 %.1f ms, longest stall %.1f ms, "
                    "peak %.1f MiB, cores %d\n",
                    kKinds[kind].name, median(deals), median(turns), percentile(turns, 0.99), heartbeat.longest,
                    memoryPeak, cores);
        std::fflush(stdout);
        // Back to the main window; the score window a finished game opened is closed unsaved.
        if (QWidget* scores = forms.find(QStringLiteral("Form5")))
            scores->hide();
        click(form3->Label6);
    }
    // Counting down keeps the remaining indexes valid even if a form leaves the list as it is
    // deleted. The forms go while the world whose services they were given still exists.
    for (qsizetype i = forms.forms().size() - 1; i >= 0; --i)
        delete forms.forms().at(i);
    return 0;
}
