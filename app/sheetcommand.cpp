// The sheet command: read the exercise, choose its entries, write the PDF.
#include "sheetcommand.h"

#include "app/commandline.h"
#include "editor/sheetprint.h"
#include "exercise/exercise.h"
#include "exercise/picturecache.h"
#include "ui/fonts.h"

#include <QDir>
#include <QFileInfo>

namespace sheetcommand {

namespace {
// Turns one request into a PDF in a fixed order: sheet name, exercise, choice of entries, file.
// Each step needs the result of the one before, and the first failure ends the run with one line
// on the error stream and exit code 2. The PDF comes last, so those earlier refusals never touch
// the target.
void line(std::FILE* to, const QString& text)
{
    // Flushed after each line, so progress and errors keep their order when both streams end in
    // the same place.
    std::fputs((QStringLiteral("namfindel: ") + text + QLatin1Char('\n')).toLocal8Bit().constData(), to);
    std::fflush(to);
}
} // namespace

int run(const commandline::Request& request, const Folders& folders, std::FILE* out, std::FILE* err)
{
    const std::optional<sheetlayout::Sheet> sheet = sheetlayout::sheetNamed(request.sheet);
    if (!sheet) {
        line(err, QStringLiteral("Unbekanntes Blatt „%1“.").arg(request.sheet));
        return 2;
    }
    const QString exerciseFile = QFileInfo(request.exerciseFile).absoluteFilePath();
    // Messages show the path as it was typed, with the platform's separators; the absolute form is
    // used only for loading.
    const QString shownExercise = QDir::toNativeSeparators(request.exerciseFile);
    Exercise exercise(folders);
    QString error;
    if (!exercise.load(exerciseFile, Exercise::Shape::FourColumns, &error)) {
        line(err, QStringLiteral("Die Übung „%1“ kann nicht gelesen werden: %2").arg(shownExercise, error));
        return 2;
    }
    // One cache serves both the choice of entries and the writing of the PDF.
    PictureCache pictures;
    const sheetprint::Selection selection = sheetprint::select(exercise, pictures, *sheet);
    if (selection.printed.isEmpty()) {
        line(err, QStringLiteral("Die Übung „%1“ hat kein Bild, das auf ein Blatt kommen kann.").arg(shownExercise));
        return 2;
    }
    line(out, QStringLiteral("Übung „%1“ gelesen: %2 Einträge mit Bild.")
                  .arg(exercise.titleTopic().isEmpty() ? shownExercise : exercise.titleTopic())
                  .arg(selection.printed.size()));
    // Entries left out are reported as progress, not as an error: the sheet is still written from
    // the rest and the run can end with 0.
    if (!selection.leftOut.isEmpty())
        line(out, sheetprint::leftOutText(selection.leftOut));
    const QString target = QFileInfo(request.sheetTarget).absoluteFilePath();
    if (!sheetprint::writePdf(target, *sheet, selection, arialFont(16), pictures, &error)) {
        line(err, error);
        return 2;
    }
    // The page count is computed from the number of printed entries, not read back from the
    // written file.
    line(out, QStringLiteral("Blatt „%1“ mit %2 Seiten in „%3“ geschrieben.")
                  .arg(sheetlayout::nameOf(*sheet))
                  .arg(sheetlayout::pageCount(*sheet, int(selection.printed.size()), QSizeF(210, 297)))
                  .arg(QDir::toNativeSeparators(request.sheetTarget)));
    return 0;
}

} // namespace sheetcommand
