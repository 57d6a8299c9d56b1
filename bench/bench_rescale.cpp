// Rescale benchmark: RescaleJpegFile alone, the whole "Bild laden" import through the main window
// (in a child process, for its peak memory), vipsthumbnail and ImageMagick on the same photo-like
// 24- and 12-megapixel JPEGs, alternating, medians of several rounds.
#include "app/application.h"
#include "benchsupport.h"
#include "editor/rescale.h"
#include "editor/tform1.h"
#include "exercise/programfolder.h"
#include "tests/support/fakes.h"
#include "ui/formregistry.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. Passing it to posix_spawnp hands on the
// environment, including the offscreen platform that main sets.
extern char** environ;

namespace {

constexpr int kRounds = 7;

using benchsupport::Clock;
using benchsupport::median;
using benchsupport::msSince;

using benchsupport::statusKiB;

bool writePhotoLikeJpeg(const QString& path, int w, int h, quint32 seed)
{
    return benchsupport::photoLikeImage(w, h, seed).save(path, "JPEG", 90);
}

// `ok` tells whether the launcher, and with it the tool, ended with exit code 0; `output` is the
// line measureChild printed, to be read with field().
struct Run
{
    bool ok = false;
    double ms = 0;
    double peakMiB = 0;
    QByteArray output;
};

// Runs a program with its output into `outFile` and waits for it.
bool spawnAndWait(const std::vector<std::string>& args, const QString& outFile, rusage* usage, double* ms)
{
    // The pointers lead into the strings of `args`, which therefore must stay unchanged until the
    // spawn. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = QFile::encodeName(outFile);
    // The file is opened for appending and not emptied, so callers remove it first; otherwise
    // field() would find the figures of an earlier run.
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Error messages of the child are dropped; only its exit code tells of a failure.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Taken before the spawn, so the time includes starting the process.
    const auto t0 = Clock::now();
    pid_t pid = 0;
    // posix_spawnp returns 0 or an error number, and looks up a bare program name in PATH.
    const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned)
        return false;
    int status = 0;
    // wait4 reports the usage of this one child, whereas getrusage for children would give the
    // largest peak of all those waited for so far.
    wait4(pid, &status, 0, usage);
    *ms = msSince(t0);
    // A child ended by a signal counts as failed, just like one with a non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A tool's time and peak memory, measured by this program started afresh as a small launcher:
// a child's peak as wait4 reports it includes that of the process it was started from, which
// for the benchmark itself would be the size of a decoded photo.
int measureChild(int argc, char** argv)
{
    // Skips the program's own name and "--measure"; main makes sure that at least one word
    // follows.
    std::vector<std::string> args(argv + 2, argv + argc);
    rusage usage{};
    double ms = 0;
    const bool ok = spawnAndWait(args, QStringLiteral("/dev/null"), &usage, &ms);
    // The words before the numbers are the keys that main looks up with field(), so both must
    // change together. On Linux ru_maxrss is in KiB, like the launcher's own peak.
    std::printf("tool_ms %.3f tool_peak_kib %ld launcher_peak_kib %ld\n", ms, usage.ru_maxrss, statusKiB("VmHWM:"));
    return ok ? 0 : 1;
}

// Starts this program again with "--measure" in front of the tool's command line. The tool's time
// and peak come from the returned output; the figures taken here would describe the launcher.
Run runMeasured(const std::string& self, const std::vector<std::string>& tool, const QString& outFile)
{
    std::vector<std::string> args = {self, "--measure"};
    args.insert(args.end(), tool.begin(), tool.end());
    QFile::remove(outFile);
    Run run;
    rusage usage{};
    double ms = 0;
    run.ok = spawnAndWait(args, outFile, &usage, &ms);
    QFile f(outFile);
    if (f.open(QIODevice::ReadOnly))
        run.output = f.readAll();
    return run;
}

// The child: the program's windows on a scripted dialog, one "Bild laden" of `file`.
int importChild(int argc, char** argv, const QString& file)
{
    QApplication app(argc, argv);
    application::setUp(app);
    FakeWorld world;
    FormRegistry forms;
    TForm1* form1 = application::createForms(world.services, forms, world.folders(), {});
    form1->show();
    QCoreApplication::processEvents();
    // The expected cell and the stored file's path below both contain this name.
    form1->Edit3->setText(QStringLiteral("Bench"));
    // Queued before the click, since the import asks for its file while the click is being
    // handled.
    world.dialogs.files.enqueue(file);

    // Must be read before the reset below, which forgets the peak reached while starting; the
    // larger of the two peaks becomes process_peak_kib.
    const long startupPeak = statusKiB("VmHWM:");
    const long before = statusKiB("VmRSS:");
    // From here on the peak counts what the import adds to the resident program.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // On Linux, writing 5 sets the peak resident size (VmHWM) back to the current resident size.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    // QFile buffers what is written, so closing it is what brings the reset to the kernel before
    // the clock starts.
    clear.close();

    const auto t0 = Clock::now();
    form1->Button2->click();
    QCoreApplication::processEvents(); // the picture painted
    const double ms = msSince(t0);
    const long importPeak = statusKiB("VmHWM:");

    const QString name = programfolder::fileNameOf(file);
    // The grid holds the path with backslashes, while the file on disk is looked up with slashes.
    const bool stored = form1->StringGrid1->cell(2, 1) == QStringLiteral("Fotos\\Bench\\") + name;
    // Asks for the size without decoding the picture. A file that is missing or unreadable gives
    // -1x-1 in the output.
    const QSize size = QImageReader(world.path(QStringLiteral("Fotos/Bench/") + name)).size();
    std::printf("import_ms %.3f rss_before_kib %ld import_peak_kib %ld process_peak_kib %ld size %dx%d\n", ms, before,
                importPeak, std::max(startupPeak, importPeak), size.width(), size.height());
    std::fflush(stdout);
    // The windows are deleted while the world and the application they depend on still exist.
    qDeleteAll(forms.forms());
    // Any message shown during the import counts as a failure, even when the picture was stored.
    return stored && world.dialogs.allMessages().isEmpty() ? 0 : 1;
}

// One per photo, with one value per round in each list: times in ms, memory in MiB. launcherPeak
// is a maximum, not a list.
struct Figures
{
    std::vector<double> rescale, import, importPeak, importBefore, processPeak, vips, vipsPeak, magick, magickPeak;
    double launcherPeak = 0;
};

// Returns the number after a key in a line of "key value" pairs: in "import_ms 12.5 size 500x375"
// the key import_ms gives 12.5. Whole words are compared, so import_peak_kib and process_peak_kib
// cannot be mixed up. A key that is absent or has nothing after it gives no value.
std::optional<double> field(const QByteArray& text, const char* key)
{
    const QList<QByteArray> words = text.simplified().split(' ');
    const int at = int(words.indexOf(QByteArray(key)));
    if (at < 0 || at + 1 >= words.size())
        return std::nullopt;
    return words.at(at + 1).toDouble();
}

// Runs the import child `runs` times on `file`, alternating with `other` when given; the medians
// of its time and of its rise in memory (peak after the import minus resident before it).
struct ImportFigures
{
    double ms = 0;
    double riseMiB = 0;
    QByteArray size;
};

// The first run that fails ends the series without a result. Each run is a fresh process, so
// memory left over from one import cannot hide the rise of the next.
std::optional<ImportFigures> importMedians(const std::string& self, const QString& file, const QString& out, int runs)
{
    std::vector<double> ms, rise;
    QByteArray size;
    for (int i = 0; i < runs; ++i) {
        QFile::remove(out);
        rusage usage{};
        double childMs = 0;
        const bool ok = spawnAndWait({self, "--import", file.toStdString()}, out, &usage, &childMs);
        QFile result(out);
        result.open(QIODevice::ReadOnly);
        const QByteArray text = result.readAll();
        // The child prints all its figures in one line, so finding the first key is enough to read
        // the others below.
        if (!ok || !field(text, "import_ms")) {
            std::fprintf(stderr, "the import of %s failed: %s\n", qPrintable(file), text.constData());
            return std::nullopt;
        }
        ms.push_back(*field(text, "import_ms"));
        // Both values are in KiB: a peak of 153600 over 102400 resident before gives a rise of 50
        // MiB.
        rise.push_back((*field(text, "import_peak_kib") - *field(text, "rss_before_kib")) / 1024.0);
        const QList<QByteArray> words = text.simplified().split(' ');
        // Kept as text, such as "500x375"; the last run's value is returned.
        size = words.value(words.indexOf("size") + 1);
    }
    return ImportFigures{median(ms), median(rise), size};
}

// A camera's file name against the same photo named in lower case, and a picture far beyond the
// decode limit shown at its shown size.
bool cameraAndLargePicture(const std::string& self, QTemporaryDir& dir)
{
    constexpr int runs = 5;
    const QString out = dir.filePath(QStringLiteral("out-large.txt"));
    const QString upper = dir.filePath(QStringLiteral("DSC01234.JPG"));
    const QString lower = dir.filePath(QStringLiteral("dsc01234.jpg"));
    // The two names differ only in case. QFile::copy does not overwrite, so on a file system that
    // ignores case this ends the function with false.
    if (!writePhotoLikeJpeg(upper, 4000, 3000, 12) || !QFile::copy(upper, lower))
        return false;
    std::vector<double> upperMs, lowerMs;
    QByteArray stored;
    for (int i = 0; i < runs; ++i) { // alternating, so that neither profits from a warmer machine
        // One run per call, so each result is a single measurement and the medians are taken over
        // the pairs below.
        const auto u = importMedians(self, upper, out, 1);
        const auto l = importMedians(self, lower, out, 1);
        if (!u || !l)
            return false;
        upperMs.push_back(u->ms);
        lowerMs.push_back(l->ms);
        stored = u->size;
    }
    const double i = median(upperMs), j = median(lowerMs);
    // A ratio near 1 means that the upper-case suffix makes no difference to the import time.
    std::printf("rescale 12MP .JPG: import %.0f ms (.jpg %.0f ms, ratio %.2f), stored %s\n", i, j, j > 0 ? i / j : 0.0,
                QByteArray(stored).replace('x', " x ").constData());

    const int w = 9000, h = 6667; // 60 megapixels
    const QString png = dir.filePath(QStringLiteral("panorama.png"));
    {
        // The block ends the writer's life, and so closes the file, before the child reads it.
        QImageWriter writer(png, "png");
        writer.setCompression(1); // a quick write; the decode is what is measured
        if (!writer.write(benchsupport::photoLikeImage(w, h, 60)))
            return false;
    }
    const auto shown = importMedians(self, png, out, runs);
    if (!shown)
        return false;
    // Four bytes a pixel: 9000 x 6667 x 4 is about 228.9 MiB. A rise of 22.9 MiB would print as
    // ratio 0.100, so a value well below 1 means that no whole decoded copy was resident.
    const double copy = double(w) * h * 4 / (1024.0 * 1024.0);
    std::printf("rescale 60MP PNG: shown %.0f ms, rise %.1f MiB (one decoded copy %.1f MiB, ratio %.3f)\n", shown->ms,
                shown->riseMiB, copy, shown->riseMiB / copy);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Set ahead of the branches, so it holds for the import child as well as for the benchmark
    // itself.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both child modes are handled before the QApplication below: the launcher stays small without
    // one, and importChild creates its own, of which a process may have only one.
    if (argc >= 3 && std::strcmp(argv[1], "--measure") == 0)
        return measureChild(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--import") == 0)
        return importChild(argc, argv, QString::fromLocal8Bit(argv[2]));

    QApplication app(argc, argv);
    QTemporaryDir dir;
    struct Photo
    {
        const char* label;
        int w, h;
        QString path;
    };
    std::vector<Photo> photos = {{"24MP", 6000, 4000, dir.filePath(QStringLiteral("foto24.jpg"))},
                                 {"12MP", 4000, 3000, dir.filePath(QStringLiteral("foto12.jpg"))}};
    for (const Photo& p : photos) {
        // The width doubles as the seed, so the two photos differ in content as well as size.
        if (!writePhotoLikeJpeg(p.path, p.w, p.h, quint32(p.w))) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(p.path));
            return 1;
        }
        std::printf("%s photo-like JPEG %dx%d, %.1f MB\n", p.label, p.w, p.h, QFile(p.path).size() / 1e6);
    }
    // Looked up before the rounds, so that a missing tool ends the run before anything is timed.
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    const QString magick = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (vips.isEmpty() || magick.isEmpty()) {
        std::fprintf(stderr, "vipsthumbnail and convert are needed (libvips-tools, imagemagick)\n");
        return 1;
    }
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const QString out = dir.filePath(QStringLiteral("out.txt"));

    std::vector<Figures> figures(photos.size());
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < photos.size(); ++i) {
            // Alternate which photo goes first; each photo runs the four measurements in turn.
            const size_t k = (round % 2) ? photos.size() - 1 - i : i;
            const Photo& p = photos[k];
            Figures& f = figures[k];
            const auto target = rescale::targetSize(p.w, p.h);

            const QString work = dir.filePath(QStringLiteral("work.jpg"));
            // QFile::copy refuses to overwrite, so the last round's file has to go first. Working
            // on a copy leaves p.path at full size for the import and the tools, and the copying
            // stays outside the timing.
            QFile::remove(work);
            QFile::copy(p.path, work);
            const auto t0 = Clock::now();
            if (RescaleJpegFile(work, target->width(), target->height()) != rescale::Failure::None)
                return 1;
            f.rescale.push_back(msSince(t0));

            QFile::remove(out);
            rusage usage{};
            double childMs = 0;
            const bool childOk = spawnAndWait({self, "--import", p.path.toStdString()}, out, &usage, &childMs);
            QFile result(out);
            result.open(QIODevice::ReadOnly);
            const QByteArray text = result.readAll();
            if (!childOk || !field(text, "import_ms")) {
                std::fprintf(stderr, "the import child failed: %s\n", text.constData());
                return 1;
            }
            // The child's own figure covers just the import; childMs would add the start of the
            // program and its windows.
            f.import.push_back(*field(text, "import_ms"));
            f.importPeak.push_back(*field(text, "import_peak_kib") / 1024.0);
            f.importBefore.push_back(*field(text, "rss_before_kib") / 1024.0);
            f.processPeak.push_back(*field(text, "process_peak_kib") / 1024.0);

            // "[Q=100]" is libvips's way to give the JPEG quality with the output name; it matches
            // "-quality 100" for convert. "500x" asks both tools for a width of 500 with the
            // height following the proportions.
            const std::string thumb = dir.filePath(QStringLiteral("vips.jpg")).toStdString() + "[Q=100]";
            const Run v =
                runMeasured(self, {vips.toStdString(), p.path.toStdString(), "--size", "500x", "-o", thumb}, out);
            const Run m = runMeasured(self,
                                      {magick.toStdString(), p.path.toStdString(), "-resize", "500x", "-quality", "100",
                                       dir.filePath(QStringLiteral("magick.jpg")).toStdString()},
                                      out);
            if (!v.ok || !m.ok || !field(v.output, "tool_ms") || !field(m.output, "tool_ms")) {
                std::fprintf(stderr, "vipsthumbnail or convert failed\n");
                return 1;
            }
            f.vips.push_back(*field(v.output, "tool_ms"));
            f.vipsPeak.push_back(*field(v.output, "tool_peak_kib") / 1024.0);
            f.magick.push_back(*field(m.output, "tool_ms"));
            f.magickPeak.push_back(*field(m.output, "tool_peak_kib") / 1024.0);
            // A tool's measured peak cannot fall below that of the launcher it was started from,
            // so this is kept to show where the tools' figures stop being meaningful.
            f.launcherPeak = std::max(f.launcherPeak, *field(v.output, "launcher_peak_kib") / 1024.0);
        }
    }

    std::printf(
        "medians of %d rounds (times in ms, memory in MiB; a tool's peak is at least its launcher's %.0f MiB):\n",
        kRounds, figures[0].launcherPeak);
    for (size_t k = 0; k < photos.size(); ++k) {
        const Figures& f = figures[k];
        std::printf("%s: RescaleJpegFile %.0f | import %.0f, resident before %.0f, peak while importing %.0f, "
                    "whole process peak %.0f | vipsthumbnail %.0f (%.0f MiB) | convert -resize %.0f (%.0f MiB)\n",
                    photos[k].label, median(f.rescale), median(f.import), median(f.importBefore), median(f.importPeak),
                    median(f.processPeak), median(f.vips), median(f.vipsPeak), median(f.magick), median(f.magickPeak));
    }
    // Goes backwards, so the 12MP line comes before the 24MP one. The test has to come before the
    // decrement takes effect, as an unsigned index never falls below 0.
    for (size_t k = photos.size(); k-- > 0;) {
        const Figures& f = figures[k];
        // A ratio above 1 means that the import takes longer than vipsthumbnail: 300 ms against
        // 200 ms prints 1.50.
        const double i = median(f.import), v = median(f.vips);
        std::printf("rescale %s: import %.0f ms, RescaleJpegFile %.0f ms, vipsthumbnail %.0f ms, ratio %.2f, "
                    "peak %.0f MiB\n",
                    photos[k].label, i, median(f.rescale), v, v > 0 ? i / v : 0.0, median(f.processPeak));
    }
    // Runs after the tables are printed, so a failure here changes the exit code but loses none of
    // the figures above.
    return cameraAndLargePicture(self, dir) ? 0 : 1;
}
