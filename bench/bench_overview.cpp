// Overview benchmark: "Übersicht" over a generated class of 40 players × 20 topics × 72 entries,
// in a fresh process: the window reads every record and fills its table (open), then writes the
// CSV of the view (export). Prints
//   overview: open O ms, export E ms, peak P MiB
#include "benchsupport.h"
#include "editor/overviewwindow.h"
#include "tests/support/fakes.h"
#include "tests/support/overviewset.h"

#include <QApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString scores = dir.path() + QStringLiteral("/Scores");
    if (!overviewset::write(scores, 40, 20, 72, QStringLiteral("lehrer"))) {
        std::fprintf(stderr, "overview: cannot write the class\n");
        return 1;
    }
    FakeWorld world;
    OverviewWindow window(world.services, nullptr);
    benchsupport::resetPeak();

    auto t0 = benchsupport::Clock::now();
    window.load(scores, QStringLiteral("lehrer"));
    window.show();
    QCoreApplication::processEvents();
    const double open = benchsupport::msSince(t0);
    if (window.model().players.size() != 40 || window.model().topics.size() != 20) {
        std::fprintf(stderr, "overview: the class was not read whole\n");
        return 1;
    }

    t0 = benchsupport::Clock::now();
    const QByteArray bytes = window.shownCsv();
    QSaveFile file(dir.path() + QStringLiteral("/Uebersicht.csv"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "overview: cannot write the CSV\n");
        return 1;
    }
    const double exported = benchsupport::msSince(t0);
    std::printf("overview: open %.1f ms, export %.1f ms, peak %.1f MiB\n", open, exported,
                double(benchsupport::statusKiB("VmHWM:")) / 1024.0);
    return 0;
}
