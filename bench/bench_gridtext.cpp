// Memory of the grid text reader on hostile files, through the editor's "Datei laden" and the
// score window's load: how far the peak rises above the resident program, and whether the file
// is refused with the table left as it was.
#include "benchsupport.h"

#include "app/application.h"
#include "editor/tform1.h"
#include "exercise/grid.h"
#include "exercise/settings.h"
#include "scores/scorefile.h"
#include "tests/support/fakes.h"
#include "ui/formregistry.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <functional>

namespace {

constexpr double MiB = 1024.0 * 1024.0;

using benchsupport::statusKiB;

using benchsupport::resetPeak;

QByteArrayList cellsOf(const Grid& g)
{
    QByteArrayList cells{QByteArray::number(g.colCount()), QByteArray::number(g.rowCountTotal())};
    for (int r = 0; r < g.rowCountTotal(); ++r)
        for (int c = 0; c < g.colCount(); ++c)
            cells << g.cellBytes(c, r);
    return cells;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct Case
{
    const char* name;
    QByteArray bytes;
};

QList<Case> cases()
{
    QByteArray wide = QByteArray(10'000, ',') + "\r\n";
    for (int i = 0; i < 10'000; ++i)
        wide += "x\r\n";
    const qsizetype tenMB = 10'000'000;
    return {{"30 KB wide file", wide},
            {"10 MB of commas", QByteArray(tenMB, ',')},
            {"10 MB line without commas", QByteArray(tenMB, 'x')}};
}

// One read: the rise of the peak over what was resident just before, and the outcome.
void measure(const char* reader, const Case& c, Grid& table, const std::function<void()>& read,
             const QStringList& errors, qsizetype errorsBefore)
{
    const QByteArrayList before = cellsOf(table);
    resetPeak();
    const long rss = statusKiB("VmRSS:");
    read();
    const long peak = statusKiB("VmHWM:");
    const bool refused = errors.size() > errorsBefore && cellsOf(table) == before;
    std::printf("gridtext %s through the %s: rise %.2f MiB (file %.2f MiB), refused %s\n", c.name, reader,
                double(peak - rss) / 1024.0, double(c.bytes.size()) / MiB, refused ? "yes" : "no");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // nothing here needs to be seen
    QApplication app(argc, argv);
    application::setUp(app);
    FakeWorld world;
    FormRegistry forms;
    TForm1* form1 = application::createForms(world.services, forms, world.folders(), {});
    form1->show();
    form1->Edit3->setText(QStringLiteral("Bench"));
    QCoreApplication::processEvents();

    for (const Case& c : cases()) {
        const QString exercise = world.path(QStringLiteral("Dateien/bench.ueb"));
        writeFile(exercise, c.bytes);
        world.dialogs.files.enqueue(exercise);
        measure(
            "editor load", c, form1->StringGrid1->grid(), [&] { form1->Button3->click(); }, world.dialogs.errors,
            world.dialogs.errors.size());

        // The score load as the score window runs it, on a table holding saved scores.
        const QString scores = world.path(QStringLiteral("Scores/Bench") + world.env.user + QStringLiteral("score"));
        writeFile(scores, c.bytes);
        Grid table;
        scorefile::setEmptyLists(table);
        table.setCell(1, 1, QStringLiteral("24 Klicks!"));
        QStringList errors;
        measure(
            "score load", c, table,
            [&] {
                QString error;
                if (!scorefile::load(table, scores, settings::defaultScrambleSeed, &error))
                    errors << error;
            },
            errors, 0);
    }
    qDeleteAll(forms.forms());
    return 0;
}
