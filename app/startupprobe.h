// Opt-in start-up measurement shared by the program and the start-up benchmark's floor program:
// with NAMFINDEL_STARTUP_PROBE set, the first finished paint of the window ends the run.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace startupprobe {

inline bool enabled()
{
    return qEnvironmentVariableIsSet("NAMFINDEL_STARTUP_PROBE");
}

// The clock of step(), running since main() began; main sets it.
inline QElapsedTimer& stepClock()
{
    static QElapsedTimer clock;
    return clock;
}

// With the probe enabled, prints "step <what> <ms since main>" on stderr: where start-up time goes.
inline void step(const char* what)
{
    if (enabled() && stepClock().isValid())
        std::fprintf(stderr, "step %s %.1f\n", what, double(stepClock().nsecsElapsed()) / 1e6);
}

// With the probe enabled, prints "usable <entries> data <folder>" on stderr: where this start keeps
// its data, and how many entries of the exercise it started with have a name and a picture found.
inline void noteFolders(const QString& dataFolder, qsizetype usableEntries)
{
    if (enabled())
        std::fprintf(stderr, "usable %lld data %s\n", static_cast<long long>(usableEntries),
                     dataFolder.toLocal8Bit().constData());
}

// The peak resident memory of this process so far (VmHWM), in KiB; -1 where unknown. A parent's
// wait4() figure would also count the pages the child shared with it before exec.
inline long long peakResidentKiB()
{
    long long kib = -1;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lld", &kib) == 1)
                break;
        std::fclose(f);
    }
    return kib;
}

// Once the first paint of `window` has been drawn and flushed, prints
// "painted <ms to the paint> <ms to after the flush> <peak KiB>" (times since sinceMain started)
// on stdout and quits the event loop, so the peak memory is taken at that point.
// Does nothing unless the probe is enabled.
inline void watch(QWidget* window, const QElapsedTimer& sinceMain)
{
    if (!enabled())
        return;
    class Filter : public QObject
    {
    public:
        Filter(QWidget* window, const QElapsedTimer& sinceMain) : QObject(window), m_window(window), m_since(sinceMain)
        {
        }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (!m_seen && watched == m_window && event->type() == QEvent::Paint) {
                m_seen = true;
                // The paint event is delivered inside the repaint pass; a zero timer runs after
                // the whole pass, with every child drawn and the backing store flushed.
                const double painted = msSinceMain();
                QTimer::singleShot(0, this, [this, painted] {
                    std::printf("painted %.1f %.1f %lld\n", painted, msSinceMain(), peakResidentKiB());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                });
            }
            return false;
        }

    private:
        double msSinceMain() const { return m_since.isValid() ? double(m_since.nsecsElapsed()) / 1e6 : -1.0; }

        QWidget* m_window;
        QElapsedTimer m_since;
        bool m_seen = false;
    };
    window->installEventFilter(new Filter(window, sinceMain));
}

} // namespace startupprobe
