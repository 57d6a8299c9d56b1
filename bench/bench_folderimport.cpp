// "Ordner laden" against single imports: 72 camera JPEGs (4000 x 3000) with a wave each, from the
// preview taken to the table filled, against 72 "Bild laden" + "Sound hinzufügen" of other fresh
// copies in the same run, in alternating order. Prints
// folderimport: 72 entries in T ms (single imports S ms, ratio R), peak P MiB, max event delay L ms, cores N
#include "benchsupport.h"
#include "editor/folderpreview.h"
#include "editor/tform1.h"
#include "tests/support/fakes.h"
#include "ui/formregistry.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <malloc.h>

using namespace benchsupport;

namespace {

constexpr int kEntries = 72;
constexpr int kDistinct = 6; // different photos, copied to fresh files every round

QByteArray wave(int seconds)
{
    const int rate = 22050, bytes = rate * 2 * seconds;
    QByteArray w;
    const auto put32 = [&w](quint32 v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&w](quint16 v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    w += "RIFF";
    put32(36 + bytes);
    w += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    w += "data";
    put32(bytes);
    w += QByteArray(bytes, '\x10');
    return w;
}

// 72 fresh copies of the photos, "Foto N.jpg" with "foto N.wav", in a new folder.
QString freshFolder(const QString& root, const QString& name, const QList<QByteArray>& photos, const QByteArray& sound)
{
    const QString folder = root + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    for (int i = 1; i <= kEntries; ++i) {
        QFile p(folder + QStringLiteral("/Foto %1.jpg").arg(i));
        if (p.open(QIODevice::WriteOnly))
            p.write(photos.at(i % photos.size()));
        QFile s(folder + QStringLiteral("/foto %1.wav").arg(i));
        if (s.open(QIODevice::WriteOnly))
            s.write(sound);
    }
    return folder;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QImageReader::setAllocationLimit(192);

    QList<QByteArray> photos;
    for (int i = 0; i < kDistinct; ++i) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        photoLikeImage(4000, 3000, 17 + i).save(&buffer, "JPEG", 92);
        photos << bytes;
    }
    const QByteArray sound = wave(2);
    QTemporaryDir sources;

    FakeWorld world;
    FormRegistry forms;
    TForm1 form(world.services, forms, world.folders(), world.appSettings(), {});
    forms.add(&form);
    form.show();
    QCoreApplication::processEvents();

    // How late a 5 ms timer comes while the folder import runs.
    double lateness = 0;
    Clock::time_point lastTick = Clock::now();
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        lateness = std::max(lateness, msSince(lastTick) - 5);
        lastTick = Clock::now();
    });

    const auto newExercise = [&](const QString& topic) {
        form.changesSaved = true;
        form.Button17->click();
        form.Edit3->setText(topic);
    };
    std::vector<double> folderTimes, singleTimes;
    double peakMiB = 0, baseMiB = 0;
    int filled = 0;
    const auto folderRound = [&](int round) {
        const QString folder = freshFolder(sources.path(), QStringLiteral("ordner%1").arg(round), photos, sound);
        newExercise(QStringLiteral("Ordner%1").arg(round));
        world.dialogs.files.enqueue(folder);
        form.Button18->click();
        FolderPreview* preview = form.folderPreview();
        if (!preview)
            return;
        QCoreApplication::processEvents();
        world.pictures.clear(); // the pictures the single imports showed are theirs, not this import's
        malloc_trim(0);         // what the photo making and the other round left to the allocator is not the import's
        resetPeak();
        baseMiB = statusKiB("VmRSS:") / 1024.0;
        lastTick = Clock::now();
        probe.start();
        const auto t0 = Clock::now();
        preview->TakeButton->click();
        while (form.folderPreview())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        folderTimes.push_back(msSince(t0));
        probe.stop();
        peakMiB = std::max(peakMiB, statusKiB("VmHWM:") / 1024.0);
        std::printf("  round %d: folder import %.0f ms, resident %.0f MiB before, peak %.0f MiB\n", round,
                    folderTimes.back(), baseMiB, statusKiB("VmHWM:") / 1024.0);
        filled = int(form.exercise().usableEntries().size());
        QDir(folder).removeRecursively();
    };
    const auto singleRound = [&](int round) {
        const QString folder = freshFolder(sources.path(), QStringLiteral("einzeln%1").arg(round), photos, sound);
        newExercise(QStringLiteral("Einzeln%1").arg(round));
        const auto t0 = Clock::now();
        for (int i = 1; i <= kEntries; ++i) {
            world.dialogs.files.enqueue(folder + QStringLiteral("/Foto %1.jpg").arg(i));
            form.Button2->click();
            world.dialogs.files.enqueue(folder + QStringLiteral("/foto %1.wav").arg(i));
            form.Button16->click();
            if (i < kEntries)
                form.BitBtn2->click();
            QCoreApplication::processEvents();
        }
        singleTimes.push_back(msSince(t0));
        QDir(folder).removeRecursively();
    };
    for (int round = 0; round < 3; ++round) {
        if (round % 2 == 0) {
            folderRound(round);
            singleRound(round);
        } else {
            singleRound(round);
            folderRound(round);
        }
    }
    const double t = median(folderTimes), s = median(singleTimes);
    std::printf("folderimport: %d entries in %.0f ms (single imports %.0f ms, ratio %.2f), peak %.0f MiB, max event "
                "delay %.0f ms, cores %d\n",
                filled, t, s, s > 0 ? t / s : 0, peakMiB, lateness, QThread::idealThreadCount());
    std::printf("  goals: ratio <= %.1f, peak <= 200 MiB, delay <= 100 ms; rounds folder:",
                QThread::idealThreadCount() >= 4 ? 0.4 : 0.9);
    for (double v : folderTimes)
        std::printf(" %.0f", v);
    std::printf(" ms, single:");
    for (double v : singleTimes)
        std::printf(" %.0f", v);
    std::printf(" ms; resident before the import %.0f MiB\n", baseMiB);
    return 0;
}
