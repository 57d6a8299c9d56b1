// Start-up benchmark: time from process start to the main window shown and painted, with a
// 72-entry exercise on the command line, against a minimal widgets program (the floor).
#include "app/startupprobe.h"
#include "benchsupport.h"
#include "exercise/grid.h"
#include "exercise/gridtext.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Measures two programs as child processes on an X display: the program under test and a small
// floor program that gives the lower bound. A temporary program folder is built first, then the
// display is taken from the environment or from an Xvfb started here. Each run forks and executes
// one program with its standard output on a pipe, stops the clock when a complete "painted" line
// has arrived, and then reaps the child for its memory figures. One uncounted run of each comes
// first, and a failed run ends the benchmark with exit code 1. The closing figures are medians
// over the counted runs.
extern char** environ;

namespace {

// Odd, so that median() returns a run that was really measured (the 11th of 21 sorted values) and
// not the mean of two.
constexpr int kRuns = 21; // measured runs of each program, alternating
// Budget for one whole run, counted from before the fork, not for a single poll().
constexpr int kTimeoutMs = 30000;

using benchsupport::Clock;
using benchsupport::median;
using benchsupport::msSince;

// The fixed seed gives the same picture on each call, so different builds load equal data. An
// empty result means that encoding failed.
QByteArray photoLikeJpeg(int w, int h)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!benchsupport::photoLikeImage(w, h, 1234).save(&buffer, "JPEG", 85))
        return {};
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The program folder: a copy of the program (its folder is where it looks for everything), the
// exercise Dateien/Bench.ueb with 72 entries and a picture for each of them.
std::optional<QString> makeProgramFolder(const QString& root, const QString& programBinary, QString* exercise)
{
    QDir dir(root);
    if (!dir.mkpath(QStringLiteral("Dateien")) || !dir.mkpath(QStringLiteral("Fotos/Bench")))
        return std::nullopt;
    const QString program = root + QStringLiteral("/namfindel");
    if (!QFile::copy(programBinary, program))
        return std::nullopt;
    // execve() in runOnce() needs the execute permission on the copy.
    QFile::setPermissions(program, QFile::permissions(programBinary));
    // Its sound module, as beside every copy of the program (loaded only after the first paint).
    const QString module = QFileInfo(programBinary).dir().filePath(QStringLiteral("libnamfindel-sound.so"));
    // A missing module is accepted, but one that exists and cannot be copied fails the setup,
    // since the runs would then measure a different program folder.
    if (QFileInfo::exists(module) && !QFile::copy(module, root + QStringLiteral("/libnamfindel-sound.so")))
        return std::nullopt;

    // Encoded once and written 72 times: the entries have separate files with equal content.
    const QByteArray jpeg = photoLikeJpeg(500, 375);
    if (jpeg.isEmpty())
        return std::nullopt;
    // Row 0 is the heading with the topic in column 1, and rows 1 to 72 hold number, name and
    // picture path. Hence 73 rows; column 3 stays unset.
    Grid grid(4, 73);
    grid.setCell(1, 0, QStringLiteral("Bench"));
    for (int row = 1; row <= 72; ++row) {
        grid.setCell(0, row, QString::number(row));
        grid.setCell(1, row, QStringLiteral("Art Nummer %1").arg(row));
        // The exercise stores paths with backslashes while the file is created with slashes: row 5
        // holds Fotos\Bench\5.jpg for the file Fotos/Bench/5.jpg.
        grid.setCell(2, row, QStringLiteral("Fotos\\Bench\\%1.jpg").arg(row));
        if (!writeFile(root + QStringLiteral("/Fotos/Bench/%1.jpg").arg(row), jpeg))
            return std::nullopt;
    }
    *exercise = root + QStringLiteral("/Dateien/Bench.ueb");
    QString error;
    if (!gridtext::writeFile(grid, *exercise, &error)) {
        std::fprintf(stderr, "bench_startup: %s\n", qPrintable(error));
        return std::nullopt;
    }
    return program;
}

// The figures count only when ok is set; a run that fails early leaves them at zero.
struct Run
{
    bool ok = false;
    double wallMs = 0;  // fork to the probe's line read by us
    double paintMs = 0; // in the child: main() to the first paint, and to after its flush
    double flushMs = 0;
    double peakMiB = 0;   // the child's own VmHWM when it printed
    double maxrssMiB = 0; // wait4's ru_maxrss (also counts pages shared with us before exec)
};

// The pointers lead into the strings of v, so v must outlive the result and stay unchanged until
// execve() has used it. The closing null pointer is the end mark execve() requires.
std::vector<char*> cStrings(std::vector<std::string>& v)
{
    std::vector<char*> out;
    for (auto& s : v)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Reaps the child, killing it when it does not end in time; false when it had to be killed.
bool reap(pid_t pid, rusage* usage, int timeoutMs)
{
    const auto t0 = Clock::now();
    int status = 0;
    for (;;) {
        // WNOHANG makes this a poll, repeated every millisecond, so that the time limit can be
        // checked between two attempts. On success usage holds the figures of this child alone.
        const pid_t r = wait4(pid, &status, WNOHANG, usage);
        if (r == pid)
            return true;
        if (r < 0)
            return false;
        if (msSince(t0) > timeoutMs) {
            kill(pid, SIGKILL);
            // Waits without a limit, because SIGKILL cannot be ignored. This removes the zombie
            // and still fills usage.
            wait4(pid, &status, 0, usage);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Runs one program and waits for its report. env is taken by value because cStrings() needs
// strings it may hand out as writable pointers.
Run runOnce(const std::string& binary, const std::vector<std::string>& args, std::vector<std::string> env,
            const std::string& stderrFile)
{
    Run run;
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), args.begin(), args.end());
    // Both arrays are built before the fork, so that the child has nothing to allocate between
    // fork() and execve().
    auto cArgv = cStrings(argv);
    auto cEnv = cStrings(env);
    int out[2];
    if (pipe(out) != 0)
        return run;
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0)
            dup2(err, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        execve(cArgv[0], cArgv.data(), cEnv.data());
        // Reached only when execve() failed. _exit() skips the exit handlers and the stdio buffers
        // inherited from the parent, which would otherwise be written twice.
        _exit(127);
    }
    // Without this the parent would itself hold a write end, and read() would not report the end
    // of the pipe when a child dies early; the loop would sit out the whole time limit.
    close(out[1]);
    std::string text;
    bool seen = false;
    while (!seen) {
        // Worked out anew in each round, so output arriving in small pieces cannot extend the
        // limit.
        const int left = kTimeoutMs - int(msSince(t0));
        if (left <= 0)
            break;
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, left) <= 0)
            break;
        char buf[512];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, size_t(n));
        // A read may end in the middle of the line, so the text is collected and parsed only once
        // a newline follows the keyword. "painted 41" followed by ".5 60.0 51200" and a newline
        // gives 41.5 ms, 60.0 ms and 50 MiB.
        const size_t at = text.find("painted ");
        if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
            run.wallMs = msSince(t0);
            long long peakKiB = 0;
            if (std::sscanf(text.c_str() + at, "painted %lf %lf %lld", &run.paintMs, &run.flushMs, &peakKiB) == 3) {
                run.peakMiB = double(peakKiB) / 1024.0;
                seen = true;
            }
        }
    }
    close(out[0]);
    rusage usage{};
    // A child that has reported gets ten seconds to end by itself. With a limit of 0, one that has
    // not is killed almost at once, as its time is already used up or its pipe has closed.
    const bool ended = reap(pid, &usage, seen ? 10000 : 0);
    // Linux gives ru_maxrss in KiB.
    run.maxrssMiB = double(usage.ru_maxrss) / 1024.0;
    run.ok = seen && ended;
    if (!run.ok) {
        std::fprintf(stderr, "bench_startup: %s did not report its first paint%s. Its messages:\n", binary.c_str(),
                     seen ? " and end" : "");
        if (FILE* f = std::fopen(stderrFile.c_str(), "r")) {
            char line[512];
            for (int i = 0; i < 30 && std::fgets(line, sizeof line, f); ++i)
                std::fputs(line, stderr);
            std::fclose(f);
        }
    }
    return run;
}

// An Xvfb of our own when there is no display; it picks a free display number and tells it.
struct Xvfb
{
    // -1 means that there is no server to end, which makes stop() harmless before start() and when
    // called twice.
    pid_t pid = -1;
    std::string display;

    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        pid = fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, STDOUT_FILENO);
                dup2(devnull, STDERR_FILENO);
            }
            // The server inherits this descriptor across the exec, because pipe() does not set
            // close-on-exec, and learns its number from the command line.
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x900x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        const auto t0 = Clock::now();
        // The newline marks the number as complete. The server writes it once it accepts
        // connections, so no further waiting is needed.
        while (number.find('\n') == std::string::npos && msSince(t0) < 15000) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 15000) <= 0)
                break;
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            number.append(buf, size_t(n));
        }
        close(fds[0]);
        // "99" with its newline becomes the display name ":99".
        while (!number.empty() && (number.back() == '\n' || number.back() == '\r'))
            number.pop_back();
        if (number.empty()) {
            stop();
            return false;
        }
        display = ":" + number;
        return true;
    }

    void stop()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            rusage usage{};
            if (!reap(pid, &usage, 5000))
                kill(pid, SIGKILL);
            pid = -1;
        }
    }
    // Ends the server on every return from main(), the early ones with an error included.
    ~Xvfb() { stop(); }
};

// Copies this process's environment without the variables set below, so that each of them occurs
// once. WAYLAND_DISPLAY is dropped without a replacement, as the children are to use X.
std::vector<std::string> childEnvironment(const std::string& display)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // rfind() from position 0 tests for a prefix. The "=" belongs to it, so a longer name that
        // merely begins with DISPLAY is kept.
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
            entry.rfind("NAMFINDEL_STARTUP_PROBE=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("NAMFINDEL_STARTUP_PROBE=1");
    return env;
}

} // namespace

int main(int argc, char** argv)
{
    // A core application needs no display itself, so it can be created before one is known.
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        std::fprintf(stderr, "bench_startup: no temporary folder\n");
        return 1;
    }
    // Other builds can be compared: bench_startup [PROGRAM [FLOOR]].
    const QStringList args = app.arguments();
    const QString programSource = args.size() > 1 ? args.at(1) : QStringLiteral(NAMFINDEL_PROGRAM);
    const std::string floorBinary = args.size() > 2 ? args.at(2).toStdString() : std::string(STARTUP_FLOOR);
    QString exercise;
    const auto program = makeProgramFolder(tmp.path(), programSource, &exercise);
    if (!program) {
        std::fprintf(stderr, "bench_startup: the program folder could not be made in %s\n", qPrintable(tmp.path()));
        return 1;
    }

    Xvfb xvfb;
    std::string display = qEnvironmentVariable("DISPLAY").toStdString();
    if (display.empty()) {
        if (!xvfb.start()) {
            std::fprintf(stderr, "bench_startup: Xvfb could not be started\n");
            return 1;
        }
        display = xvfb.display;
    }
    std::printf("display %s, %d runs each, alternating; program folder %s\n", display.c_str(), kRuns,
                qPrintable(tmp.path()));

    const auto env = childEnvironment(display);
    const std::string programBinary = program->toStdString();
    const std::vector<std::string> programArgs{exercise.toStdString()};
    const std::string programErr = (tmp.path() + QStringLiteral("/program.err")).toStdString();
    const std::string floorErr = (tmp.path() + QStringLiteral("/floor.err")).toStdString();

    // Warm-up: page cache, font cache, the X server's first clients.
    if (!runOnce(programBinary, programArgs, env, programErr).ok || !runOnce(floorBinary, {}, env, floorErr).ok)
        return 1;

    std::vector<double> pWall, pPaint, pFlush, pPeak, pMaxrss, fWall, fFlush, fMaxrss;
    // Alternating lets a slow drift of the machine, such as its clock rate or other load, fall on
    // both programs alike.
    for (int i = 0; i < kRuns; ++i) {
        const Run p = runOnce(programBinary, programArgs, env, programErr);
        const Run f = runOnce(floorBinary, {}, env, floorErr);
        if (!p.ok || !f.ok)
            return 1;
        pWall.push_back(p.wallMs);
        pPaint.push_back(p.paintMs);
        pFlush.push_back(p.flushMs);
        pPeak.push_back(p.peakMiB);
        pMaxrss.push_back(p.maxrssMiB);
        fWall.push_back(f.wallMs);
        fFlush.push_back(f.flushMs);
        fMaxrss.push_back(f.maxrssMiB);
        std::printf("run %2d: program %6.1f ms (main to paint %3.0f, flushed %3.0f), %4.1f MiB (VmHWM %4.1f) | floor "
                    "%6.1f ms (main to flushed %3.0f), %4.1f MiB\n",
                    i + 1, p.wallMs, p.paintMs, p.flushMs, p.maxrssMiB, p.peakMiB, f.wallMs, f.flushMs, f.maxrssMiB);
    }

    const double m = median(pWall), f = median(fWall);
    // The three parts add up to the program's median by construction. With 200 ms in all, 120 to
    // the paint and 150 to the flush, they are 50, 120 and 30. They are differences of separate
    // medians, not the parts of one particular run.
    std::printf(
        "medians: program %.1f ms = exec and loading %.1f + main to first paint %.1f + paint and flush %.1f;"
        " floor %.1f ms = exec and loading %.1f + main to flushed %.1f; program VmHWM %.1f MiB, floor %.1f MiB\n",
        m, m - median(pFlush), median(pPaint), median(pFlush) - median(pPaint), f, f - median(fFlush), median(fFlush),
        median(pPeak), median(fMaxrss));
    // The peak is the child's ru_maxrss from wait4(); it cannot be below what this process held at
    // the fork, so that is shown beside it.
    std::printf("bench process peak %.1f MiB\n", double(startupprobe::peakResidentKiB()) / 1024.0);
    std::printf("startup: program %.0f ms, floor %.0f ms, ratio %.2f, peak %.1f MiB\n", m, f, f > 0 ? m / f : 0.0,
                median(pMaxrss));
    return 0;
}
