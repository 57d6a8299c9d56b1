// Package benchmark: handing an exercise on as one file and taking it in, against copying its
// three folders by hand, for the sample and for 72 entries of 12 MP photographs. A warm-up run,
// then the median of five, each into fresh targets; the peak is the process's resident maximum
// over the packing and unpacking.
#include "benchsupport.h"
#include "exercise/bundle.h"
#include "exercise/exercise.h"
#include "exercise/grid.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Times three ways of moving one exercise: a plain file copy as the yardstick, packing it into one
// file, and unpacking that file elsewhere. run() does this for a given data folder and topic, and
// main() calls it twice, first on the sample in the source tree and then on a large exercise it
// builds in a temporary folder. The paths are joined by plain appending, so each data folder
// string, like this one, has to end with a slash.
const QString sampleDir = QStringLiteral(NAMFINDEL_SOURCE_DIR "/resources/sample/");

// What a teacher does by hand: the exercise file and the topic's two folders, copied by the system.
void copyThreeFolders(const QString& data, const QString& topic, const QString& target)
{
    namespace fs = std::filesystem;
    const fs::path from(QFile::encodeName(data).constData());
    const fs::path to(QFile::encodeName(target).constData());
    const QByteArray t = topic.toUtf8();
    // Only Dateien is made up front; Fotos and Sound are created further down, and only for a
    // topic that has such a folder.
    fs::create_directories(to / "Dateien");
    fs::copy_file(from / "Dateien" / (t.toStdString() + ".ueb"), to / "Dateien" / (t.toStdString() + ".ueb"));
    for (const char* part : {"Fotos", "Sound"})
        if (fs::exists(from / part / t.constData()) && fs::create_directories(to / part))
            fs::copy(from / part / t.constData(), to / part / t.constData(), fs::copy_options::recursive);
}

// Adds up the sizes of the files at any depth below the folder; a folder that does not exist gives
// 0.
qint64 bytesBelow(const QString& root)
{
    qint64 total = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// Copies, packs and unpacks in each round and prints one result line at the end. A failed step
// prints its reason and returns false at once, so no medians come from an incomplete series.
bool run(const char* kind, const QString& data, const QString& topic)
{
    const QString exerciseFile = data + QStringLiteral("Dateien/") + topic + QStringLiteral(".ueb");
    std::vector<double> copies, exports, imports;
    long peakKiB = 0;
    qint64 filesBytes = 0;
    for (int round = 0; round < 6; ++round) {
        // A new folder for each round, removed when the round ends or returns early. The copy
        // needs that: fs::copy_file fails when its target already exists.
        QTemporaryDir scratch;
        const QString copied = scratch.filePath(QStringLiteral("kopie"));
        const QString package = scratch.filePath(QStringLiteral("paket.uebz"));
        const QString unpacked = scratch.filePath(QStringLiteral("daten")) + QLatin1Char('/');

        auto t0 = benchsupport::Clock::now();
        copyThreeFolders(data, topic, copied);
        const double c = benchsupport::msSince(t0);

        // The peak is reset after the copying and before the packing, so memory used by the copy
        // does not count. It is read only after the unpacking and therefore covers both.
        benchsupport::resetPeak();
        QString error;
        t0 = benchsupport::Clock::now();
        {
            // Loading the exercise is part of the export time, as a real export has to do it too.
            // The block ends before the clock is read, so freeing the exercise and the plan is
            // timed as well, and neither is still held in memory during the import.
            Exercise exercise{Folders(data, data)};
            bundle::ExportPlan plan;
            if (!exercise.load(exerciseFile, Exercise::Shape::FourColumns, &error) ||
                !bundle::planExport(exercise, &plan, &error) || !bundle::writeArchive(plan, package, &error)) {
                std::fprintf(stderr, "bundle %s: %s\n", kind, qPrintable(error));
                return false;
            }
        }
        const double e = benchsupport::msSince(t0);
        t0 = benchsupport::Clock::now();
        {
            const auto archive = bundle::Archive::open(package, &error);
            QString loaded;
            if (!archive || !archive->unpack(Folders(unpacked, unpacked), false, &loaded, &error)) {
                std::fprintf(stderr, "bundle %s: %s\n", kind, qPrintable(error));
                return false;
            }
        }
        const double i = benchsupport::msSince(t0);
        // Taken before the warm-up round is skipped, so the highest peak of all six rounds is
        // kept, while the times come from five.
        peakKiB = std::max(peakKiB, benchsupport::statusKiB("VmHWM:"));
        filesBytes = bytesBelow(copied);
        // Compares total sizes, not names or contents: enough to notice a file that was lost or
        // cut short on the way through the package.
        if (bytesBelow(unpacked) != filesBytes) {
            std::fprintf(stderr, "bundle %s: the unpacked folders differ from the copied ones\n", kind);
            return false;
        }
        if (round == 0)
            continue; // the warm-up: caches filled, libraries loaded
        copies.push_back(c);
        exports.push_back(e);
        imports.push_back(i);
    }
    const double c = benchsupport::median(copies);
    const double e = benchsupport::median(exports);
    const double i = benchsupport::median(imports);
    // Both ratios are against the median copy time: an export of 30 ms beside a copy of 20 ms
    // prints 1.50. The goals are only printed; missing one does not change the return value.
    std::printf("bundle %s: export %.1f ms (copying the three folders %.1f ms, ratio %.2f), import %.1f ms "
                "(ratio %.2f), peak %.1f MiB  [%.1f MiB of files; goals: ratios <= 1.5, peak <= 120 MiB]\n",
                kind, e, c, e / c, i, i / c, double(peakKiB) / 1024, double(filesBytes) / 1048576.0);
    std::fflush(stdout);
    return true;
}

} // namespace

int main()
{
    bool ok = run("sample", sampleDir, QStringLiteral("Flaggen"));

    // 72 entries of 12 MP photographs, each its own file: a few distinct pictures, copied, since
    // their bytes are stored as they are and only their size counts.
    QTemporaryDir photos;
    const QString data = photos.path() + QLatin1Char('/');
    QDir().mkpath(data + QStringLiteral("Fotos/Wald"));
    QDir().mkpath(data + QStringLiteral("Dateien"));
    std::vector<QString> originals;
    for (quint32 seed = 1; seed <= 4; ++seed) {
        const QString path = data + QStringLiteral("Fotos/Wald/original%1.jpg").arg(seed);
        if (!benchsupport::photoLikeImage(4000, 3000, seed).save(path, "JPEG", 90)) {
            std::fprintf(stderr, "bundle: cannot write the photographs\n");
            return 1;
        }
        originals.push_back(path);
    }
    Grid table(Exercise::columnCount, Exercise::rowCount);
    // Row 0 carries the topic and the entries start at row 1. The topic is the same word as the
    // picture folder and the exercise file, from which run() builds its paths.
    table.setCell(Exercise::NameColumn, 0, QStringLiteral("Wald"));
    for (int n = 1; n <= Exercise::maxEntries; ++n) {
        const QString name = QStringLiteral("Baum%1.jpg").arg(n);
        // With four originals, entries 1, 2, 3, 4 take indexes 1, 2, 3, 0, and then the cycle
        // repeats.
        QFile::copy(originals[size_t(n) % originals.size()], data + QStringLiteral("Fotos/Wald/") + name);
        table.setCell(Exercise::NumberColumn, n, QString::number(n));
        table.setCell(Exercise::NameColumn, n, QStringLiteral("Baum %1").arg(n));
        table.setCell(Exercise::PictureColumn, n, QStringLiteral("Fotos\\Wald\\") + name);
    }
    // The copy by hand takes the whole picture folder, so originals left in it would add four
    // files that no table row names and make the totals differ.
    for (const QString& original : originals)
        QFile::remove(original);
    Exercise exercise{Folders(data, data)};
    exercise.table().copyFrom(table);
    QString error;
    if (!exercise.save(data + QStringLiteral("Dateien/Wald.ueb"), &error)) {
        std::fprintf(stderr, "bundle: %s\n", qPrintable(error));
        return 1;
    }
    // run() stands to the left of && so that it is carried out even when the sample has failed;
    // either failure makes the exit code 1.
    ok = run("72 x 12 MP", data, QStringLiteral("Wald")) && ok;
    return ok ? 0 : 1;
}
