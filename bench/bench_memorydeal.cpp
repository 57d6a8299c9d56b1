// Memory deal benchmark: what "Memory spielen" computes before the cards go down, over an
// exercise of 72 entries of one kind of picture: the header check of every usable entry, the
// deal order and the picture shuffle. Before each of the rounds every picture file gets a new
// modification time. Prints per kind
//   memorydeal KIND: header check median H ms max X ms, deal order median D us, picture shuffle median S us
#include "benchsupport.h"
#include "exercise/exercise.h"
#include "exercise/grid.h"
#include "pictures/memorygame.h"
#include "pictures/pictureshuffle.h"
#include "tests/support/fakes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kRounds = 20;

using benchsupport::Clock;
using benchsupport::median;
using benchsupport::msSince;

// Draws like the program's generator, without the clock.
class BenchRandom : public Random
{
public:
    void reseedFromClock() override {}
    int below(int n) override { return n > 0 ? int(m_engine() % unsigned(n)) : 0; }

private:
    std::mt19937 m_engine{20260101};
};

struct Kind
{
    const char* name;
    const char* suffix;
    std::function<QByteArray()> file; // the bytes of one picture file
};

QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void runKind(const Kind& kind)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    QDir().mkpath(folder + QStringLiteral("Fotos/Bench"));
    Exercise exercise(Folders(folder, folder));
    exercise.setTopic(QStringLiteral("Bench"));
    Grid& table = exercise.table();
    const QByteArray bytes = kind.file();
    QStringList files;
    for (int row = 1; row <= Exercise::maxEntries; ++row) {
        const QString stored = QStringLiteral("Fotos\\Bench\\Bild%1%2").arg(row).arg(QLatin1String(kind.suffix));
        QFile out(exercise.localPath(stored));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            std::printf("memorydeal %s: cannot write the pictures\n", kind.name);
            return;
        }
        files << out.fileName();
        table.setCell(1, row, QStringLiteral("Name %1").arg(row));
        table.setCell(2, row, stored);
    }

    BenchRandom random;
    std::vector<double> headers, orders, shuffles;
    PicturePlaces places = startPicturePlaces();
    int dealt = 0;
    for (int round = 0; round < kRounds; ++round) {
        const QDateTime stamp = QDateTime::currentDateTime().addSecs(round + 1);
        for (const QString& path : files) {
            QFile f(path);
            if (f.open(QIODevice::ReadWrite))
                f.setFileTime(stamp, QFileDevice::FileModificationTime);
        }
        auto t0 = Clock::now();
        const QList<int> rows = memoryDealableRows(exercise);
        headers.push_back(msSince(t0));

        t0 = Clock::now();
        random.reseedFromClock();
        const QList<int> order = memoryDealOrder(rows, random);
        orders.push_back(msSince(t0) * 1000);
        dealt += int(order.size() >= MemoryGame::pairCount);

        t0 = Clock::now();
        random.reseedFromClock();
        applyPictureShuffle(places, drawPictureShuffleVariant(random));
        shuffles.push_back(msSince(t0) * 1000);
    }
    std::printf("memorydeal %s: header check median %.2f ms max %.2f ms, deal order median %.1f us, picture shuffle "
                "median %.2f us (%d of %d deals complete)\n",
                kind.name, median(headers), *std::max_element(headers.begin(), headers.end()), median(orders),
                median(shuffles), dealt, kRounds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString flag = QStringLiteral(NAMFINDEL_SOURCE_DIR "/resources/sample/Fotos/Flaggen/Deutschland.png");
    const std::vector<Kind> kinds{
        {"jpeg500", ".jpg", [] { return encode(benchsupport::photoLikeImage(500, 375, 1), "JPEG"); }},
        {"flagpng", ".png", [&] { return readAll(flag); }},
        {"png3000", ".png", [] { return encode(benchsupport::photoLikeImage(3000, 2000, 2), "PNG"); }},
        {"jpg4000", ".JPG", [] { return encode(benchsupport::photoLikeImage(4000, 3000, 3), "JPEG"); }},
    };
    for (const Kind& kind : kinds)
        runKind(kind);
    return 0;
}
