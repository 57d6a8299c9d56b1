// Multiple-choice benchmark: how long a round takes to show, over 72 large pictures of four kinds:
// the first one, from the click on "Multiple Choice" in the main window to the repaint that shows
// its three pictures and the name, with the cache emptied (cold), against the three decoded one
// after another (the floor); the next ones, from the click on a picture, cold and after every
// picture was shown once; with the paint floor, the event loop's lateness and the peak memory;
// with "Namen vorsprechen", how long after the round is on the screen its name starts to be said;
// and how long one update of the learning record takes.
#include "app/application.h"
#include "benchsupport.h"
#include "editor/tform1.h"
#include "exercise/picturecache.h"
#include "multiplechoice/tform4.h"
#include "scores/learningrecord.h"
#include "tests/support/fakes.h"
#include "ui/controls.h"
#include "ui/formregistry.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <future>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using benchsupport::Clock;
using benchsupport::median;
using benchsupport::msSince;

constexpr int kPerKind = 18;
constexpr int kColdRounds = 20;
constexpr int kWarmRounds = 300;

struct Kind
{
    const char* name;
    const char* file; // file name pattern, %1 = entry
};
const Kind kinds[] = {
    {"jpeg500", "photo%1.jpg"}, {"flag", "flag%1.png"}, {"png3000", "big%1.png"}, {"JPG4000", "huge%1.JPG"}};

QImage flagPicture()
{
    QImage img(900, 600, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, 900, 200, QColor(0, 0, 0));
    p.fillRect(0, 200, 900, 200, QColor(221, 0, 0));
    p.fillRect(0, 400, 900, 200, QColor(255, 206, 0));
    return img;
}

bool makeKindFile(int kind, const QString& path)
{
    switch (kind) {
    case 0:
        return benchsupport::photoLikeImage(500, 375, 11).save(path, "JPEG", 90);
    case 1:
        return flagPicture().save(path, "PNG");
    case 2:
        return benchsupport::photoLikeImage(3000, 2000, 12).save(path, "PNG");
    default:
        return benchsupport::photoLikeImage(4000, 3000, 13).save(path, "JPEG", 90);
    }
}

// Partners of the order shuffle over 1..110 that put rows r0, r1, r2 first among the table's rows:
// steps 1, 2 and 4 fetch them to places 1, 2 and 4, the other steps leave those places alone and
// end with numbers above 72 in places 0 and 3.
QList<int> drawsShowing(int r0, int r1, int r2)
{
    std::vector<int> a(110);
    for (int i = 0; i < 110; ++i)
        a[i] = i + 1;
    const auto at = [&a](int v) { return int(std::find(a.begin(), a.end(), v) - a.begin()); };
    QList<int> draws;
    for (int i = 0; i <= 108; ++i) {
        int j = i < 55 ? i : i <= 106 ? 3 : 0;
        if (i == 1)
            j = at(r0);
        else if (i == 2)
            j = at(r1);
        else if (i == 4)
            j = at(r2);
        std::swap(a[i], a[j]);
        draws << j;
    }
    return draws;
}

void click(QWidget* w)
{
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Waits in the event loop, as the program does, until `done`.
template <class F> void waitFor(F done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 5);
}

// Tells when the multiple-choice window has painted: the end of the first update of the window
// after `arm()` that comes when no round is pending, that is the one showing the new round.
struct PaintWatch : public QApplication
{
    using QApplication::QApplication;
    QWidget* window = nullptr;
    bool armed = false;
    void arm() { armed = true; }
    bool painted() const { return !armed; }
    bool notify(QObject* receiver, QEvent* e) override
    {
        const bool ok = QApplication::notify(receiver, e);
        if (armed && receiver == window && e->type() == QEvent::UpdateRequest)
            armed = static_cast<TForm4*>(window)->roundPending();
        return ok;
    }
};

struct Bench
{
    FakeWorld world;
    FormRegistry forms;
    TForm1* form1 = nullptr;
    TForm4* form4 = nullptr;
    std::mt19937 pick{2024};
    double lateness = 0;

    QRegion places() const
    {
        QRegion r;
        for (QWidget* w : {static_cast<QWidget*>(form4->Image2), static_cast<QWidget*>(form4->Image3),
                           static_cast<QWidget*>(form4->Image4), static_cast<QWidget*>(form4->Textanzeiger)})
            r += w->geometry();
        return r;
    }

    std::array<int, 3> pickRows(int kind)
    {
        std::vector<int> rows;
        for (int k = 0; k < kPerKind; ++k)
            rows.push_back(kind * kPerKind + k + 1);
        std::shuffle(rows.begin(), rows.end(), pick);
        return {rows[0], rows[1], rows[2]};
    }

    void script(const std::array<int, 3>& rows)
    {
        for (int d : drawsShowing(rows[0], rows[1], rows[2]))
            world.random.draws.enqueue(d);
        world.random.draws.enqueue(int(pick() % 3));
    }

    // A click on `target` to the end of the repaint showing the round of `rows`.
    double clickToRound(QWidget* target, const std::array<int, 3>& rows)
    {
        script(rows);
        auto* watch = static_cast<PaintWatch*>(qApp);
        const auto t0 = Clock::now();
        watch->arm();
        click(target);
        waitFor([watch] { return watch->painted(); });
        const double ms = msSince(t0);
        if (form4->choiceList().mid(0, 3) != QList<int>{rows[0], rows[1], rows[2]}) {
            std::fprintf(stderr, "the scripted round did not show rows %d, %d, %d\n", rows[0], rows[1], rows[2]);
            std::exit(1);
        }
        return ms;
    }

    // Click on a picture to the end of the repaint showing the next round.
    double round(const std::array<int, 3>& rows) { return clickToRound(form4->Image2, rows); }

    // Click on "Multiple Choice" in the main window to the end of the repaint showing the first round.
    double firstRound(const std::array<int, 3>& rows) { return clickToRound(form1->Button10, rows); }

    // "zurück": the window goes, the main window is in front again.
    void back()
    {
        click(form4->Label3);
        waitFor([this] { return form4->isHidden(); });
        QCoreApplication::processEvents();
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application::startEarlyWork();
    PaintWatch app(argc, argv);
    application::setUp(app);

    Bench b;
    QDir().mkpath(b.world.path(QStringLiteral("Fotos/Bench")));
    for (int kind = 0; kind < 4; ++kind) {
        const QString first =
            b.world.path(QStringLiteral("Fotos/Bench/") + QString::fromLatin1(kinds[kind].file).arg(1));
        if (!makeKindFile(kind, first)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(first));
            return 1;
        }
        for (int k = 2; k <= kPerKind; ++k)
            QFile::copy(first,
                        b.world.path(QStringLiteral("Fotos/Bench/") + QString::fromLatin1(kinds[kind].file).arg(k)));
    }

    b.form1 = application::createForms(b.world.services, b.forms, b.world.folders(), {});
    b.form4 = b.forms.find<TForm4>(QStringLiteral("Form4"));
    app.window = b.form4;
    b.form1->Edit3->setText(QStringLiteral("Bench"));
    for (int kind = 0; kind < 4; ++kind) {
        for (int k = 1; k <= kPerKind; ++k) {
            const int row = kind * kPerKind + k;
            b.form1->StringGrid1->setCell(1, row, QStringLiteral("Eintrag %1").arg(row));
            b.form1->StringGrid1->setCell(
                2, row, QStringLiteral("Fotos\\Bench\\") + QString::fromLatin1(kinds[kind].file).arg(k));
        }
    }
    b.form1->show();

    // From here on: the probe of the event loop and the peak memory.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5"); // resets the peak to the current size: the bench's own pictures are made
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    auto expected = Clock::now() + std::chrono::milliseconds(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        b.lateness = std::max(b.lateness, std::chrono::duration<double, std::milli>(now - expected).count());
        expected = now + std::chrono::milliseconds(10);
    });
    probe.start(10);

    b.script(b.pickRows(0));
    QMetaObject::invokeMethod(b.form1->Button10, "click");
    waitFor([&] { return !b.form4->roundPending(); });

    PictureCache& cache = b.world.pictures;
    const QSize box = TForm4::choiceSize;
    const auto decodedThree = [&cache](qint64 before) {
        if (cache.stats().decodes == before + 3)
            return true;
        std::fprintf(stderr, "a cold round decoded %lld pictures, not 3\n",
                     static_cast<long long>(cache.stats().decodes - before));
        return false;
    };
    for (int kind = 0; kind < 4; ++kind) {
        std::vector<double> cold, next, floor, atOnce, warm, paint;
        for (int i = 0; i < kColdRounds; ++i) {
            // The first round, from the main window.
            const auto rows = b.pickRows(kind);
            b.back();
            cache.clear();
            qint64 decodes = cache.stats().decodes;
            cold.push_back(b.firstRound(rows));
            if (!decodedThree(decodes))
                return 1;
            // A next round, with the cache emptied again.
            cache.clear();
            decodes = cache.stats().decodes;
            next.push_back(b.round(b.pickRows(kind)));
            if (!decodedThree(decodes))
                return 1;
            // The same three one after another at place size, on a worker while the loop runs on.
            auto sequential = std::async(std::launch::async, [&] {
                PictureCache own;
                const auto t0 = Clock::now();
                for (int row : rows)
                    own.picture(b.form1->exercise().pictureFile(row), box);
                return msSince(t0);
            });
            waitFor([&] { return sequential.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
            floor.push_back(sequential.get());
            // And the three at once, each on a thread of its own, with no window: what the
            // machine gives parallel decodes, below which no round can come.
            auto together = std::async(std::launch::async, [&] {
                std::array<std::thread, 3> threads;
                const auto t0 = Clock::now();
                for (int item = 0; item < 3; ++item)
                    threads[item] = std::thread([&b, &box, row = rows[item]] {
                        PictureCache own;
                        own.picture(b.form1->exercise().pictureFile(row), box);
                    });
                for (std::thread& t : threads)
                    t.join();
                return msSince(t0);
            });
            waitFor([&] { return together.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
            atOnce.push_back(together.get());
        }
        // Every entry of the kind shown once, then the warm rounds.
        for (int k = 0; k + 2 < kPerKind; k += 3) {
            const int r = kind * kPerKind + k + 1;
            b.round({r, r + 1, r + 2});
        }
        for (int i = 0; i < kWarmRounds; ++i)
            warm.push_back(b.round(b.pickRows(kind)));
        for (int i = 0; i < kWarmRounds; ++i) {
            const auto t0 = Clock::now();
            app.arm();
            b.form4->update(b.places());
            waitFor([&] { return app.painted(); });
            paint.push_back(msSince(t0));
        }
        std::printf("choice %s: cold round %.1f ms (floor %.1f ms, ratio %.2f; three at once %.1f ms, ratio %.2f), "
                    "cold next round %.1f ms, round median %.2f ms p99 %.2f ms (paint floor %.2f ms)\n",
                    kinds[kind].name, median(cold), median(floor), median(cold) / median(floor), median(atOnce),
                    median(atOnce) / median(floor), median(next), median(warm), benchsupport::quantile(warm, 0.99),
                    median(paint));
        std::fflush(stdout);
    }
    // The spoken name: from the end of a cold round's paint to the play call for its prompt.
    for (int row = 1; row <= 4 * kPerKind; ++row)
        b.form1->StringGrid1->setCell(3, row, QStringLiteral("Sound\\Bench\\name%1.wav").arg(row));
    PracticeOptions speak = b.form1->practiceOptions();
    speak.speakNames = true;
    b.form1->takePracticeOptions(speak);
    std::optional<Clock::time_point> said;
    b.world.sound.onStart = [&said](const QString&) { said = Clock::now(); };
    std::vector<double> prompt;
    for (int i = 0; i < kColdRounds; ++i) {
        const auto rows = b.pickRows(i % 4);
        cache.clear();
        said.reset();
        b.round(rows);
        const auto painted = Clock::now();
        waitFor([&said] { return said.has_value(); });
        prompt.push_back(std::max(0.0, std::chrono::duration<double, std::milli>(*said - painted).count()));
    }
    std::printf("choice prompt: start median %.2f ms p99 %.2f ms\n", median(prompt),
                benchsupport::quantile(prompt, 0.99));
    std::fflush(stdout);

    // The learning record: one update after a round of ten answers, into a record of 72 entries
    // and 500 earlier rounds, each run on a fresh copy of that file.
    {
        namespace lr = learningrecord;
        lr::Record earlier;
        for (int e = 1; e <= 72; ++e) {
            lr::EntryStats& stats = earlier.entries[QStringLiteral("Land %1").arg(e)];
            stats = {40, 30, 10, {{QStringLiteral("Land %1").arg(e % 72 + 1), 6}, {QStringLiteral("Land 3"), 4}},
                     12, 30, 5,  QStringLiteral("30.12.2026")};
        }
        for (int r = 0; r < 500; ++r)
            earlier.rounds.append({QStringLiteral("30.12.2026"),
                                   QStringLiteral("Multiple Choice"),
                                   r % 5 == 0,
                                   10,
                                   7,
                                   {QStringLiteral("Land %1").arg(r % 72 + 1), QStringLiteral("Land 5")}});
        const QByteArray start = lr::toBytes(earlier);
        lr::Tally round(QStringLiteral("Multiple Choice"), false);
        for (int i = 0; i < 10; ++i)
            round.answer(QStringLiteral("Land %1").arg(i + 1), QStringLiteral("Land %1").arg(i % 3 ? i + 1 : i + 2));
        const QString folder = b.world.path(QStringLiteral("Scores/Benchschuelerscore.lernstand"));
        QDir().mkpath(folder);
        std::vector<double> saves;
        for (int run = 0; run < 300; ++run) {
            const QString path = folder + QStringLiteral("/Kind %1.txt").arg(run);
            QFile fresh(path);
            if (!fresh.open(QIODevice::WriteOnly) || fresh.write(start) != start.size())
                return 1;
            fresh.close();
            const auto t0 = Clock::now();
            const lr::Outcome outcome = lr::update(path, round, QStringLiteral("31.12.2026"));
            saves.push_back(msSince(t0));
            if (outcome.kind != lr::Outcome::Done) {
                std::fprintf(stderr, "the record update failed: %s\n", qPrintable(outcome.message));
                return 1;
            }
        }
        std::printf("choice record: save median %.2f ms p99 %.2f ms (file %.0f KiB)\n", median(saves),
                    benchsupport::quantile(saves, 0.99), start.size() / 1024.0);
        std::fflush(stdout);
    }

    probe.stop();
    std::printf("choice all: max event delay %.1f ms, peak %.1f MiB\n", b.lateness,
                benchsupport::statusKiB("VmHWM:") / 1024.0);
    qDeleteAll(b.forms.forms());
    return 0;
}
