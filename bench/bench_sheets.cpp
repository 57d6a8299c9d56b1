// Printed sheets benchmark: the sample exercise (45 flags) and 72 camera photos (4000 × 3000
// JPEG) as each of the three sheets, written to a PDF file. Prints per case the choice of the
// entries (every picture read once), the PDF written with the pictures then in the cache (what
// the print preview does on every repaint), its pages and size, and the peak memory.
#include "benchsupport.h"
#include "editor/sheetprint.h"
#include "exercise/exercise.h"
#include "exercise/picturecache.h"
#include "ui/fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using benchsupport::Clock;
using benchsupport::msSince;

void run(const char* label, const QString& dataFolder, const QString& exerciseFile, const QString& out)
{
    Exercise exercise(Folders(dataFolder, dataFolder));
    QString error;
    if (!exercise.load(exerciseFile, Exercise::Shape::FourColumns, &error)) {
        std::printf("%s: %s\n", label, qPrintable(error));
        return;
    }
    for (const sheetlayout::Sheet sheet :
         {sheetlayout::Sheet::Cards, sheetlayout::Sheet::Memory, sheetlayout::Sheet::Worksheet}) {
        PictureCache pictures;
        benchsupport::resetPeak();
        const auto t0 = Clock::now();
        const sheetprint::Selection selection = sheetprint::select(exercise, pictures, sheet);
        const double selectMs = msSince(t0);
        const auto t1 = Clock::now();
        const QString pdf = out + QLatin1Char('/') + sheetlayout::nameOf(sheet) + QStringLiteral(".pdf");
        if (!sheetprint::writePdf(pdf, sheet, selection, arialFont(16), pictures, &error)) {
            std::printf("%s: %s\n", label, qPrintable(error));
            return;
        }
        const double writeMs = msSince(t1);
        std::printf("%-8s %-12s entries %2lld  choose (read pictures) %7.1f ms  write PDF %7.1f ms  pages %2d  "
                    "PDF %6.0f KiB  peak %6ld MiB\n",
                    label, qPrintable(sheetlayout::nameOf(sheet)), qlonglong(selection.printed.size()), selectMs,
                    writeMs, sheetlayout::pageCount(sheet, int(selection.printed.size()), QSizeF(210, 297)),
                    QFileInfo(pdf).size() / 1024.0, benchsupport::statusKiB("VmHWM:") / 1024);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImageReader::setAllocationLimit(192);
    QTemporaryDir work;
    const QString sample = QStringLiteral(NAMFINDEL_SOURCE_DIR "/resources/sample/");
    run("sample", sample, sample + QStringLiteral("Dateien/Flaggen.ueb"), work.path());

    // 72 camera photos, the most a teacher's exercise holds.
    const QString photos = work.path() + QStringLiteral("/photos/");
    QDir().mkpath(photos + QStringLiteral("Fotos/Kamera"));
    QDir().mkpath(photos + QStringLiteral("Dateien"));
    const QImage photo = benchsupport::photoLikeImage(4000, 3000, 7);
    QString table = QStringLiteral(",Kamera,,\r\n");
    for (int i = 1; i <= 72; ++i) {
        const QString name = QStringLiteral("Fotos/Kamera/%1.jpg").arg(i);
        if (i == 1)
            photo.save(photos + name, "JPG", 90);
        else
            QFile::copy(photos + QStringLiteral("Fotos/Kamera/1.jpg"), photos + name);
        table += QStringLiteral("%1,Foto%1,Fotos\\Kamera\\%1.jpg,\r\n").arg(i);
    }
    QFile file(photos + QStringLiteral("Dateien/Kamera.ueb"));
    if (!file.open(QIODevice::WriteOnly) || file.write(table.toUtf8()) < 0)
        return 1;
    file.close();
    run("photos", photos, photos + QStringLiteral("Dateien/Kamera.ueb"), work.path());
    return 0;
}
