// The folder import of the command line.
#include "fromfolder.h"

#include "editor/exercisesave.h"
#include "editor/folderimport.h"
#include "editor/folderimportrun.h"
#include "exercise/exercise.h"
#include "exercise/programfolder.h"

#include <QDir>
#include <QFileInfo>

namespace fromfolder {

// Returns the reason why a topic cannot be used, or an empty string if it can.
QString topicRefusal(const QString& topic)
{
    if (topic.trimmed().isEmpty())
        return QStringLiteral("Bei „--aus-ordner“ fehlt das Thema: --thema THEMA.");
    // Each is looked for anywhere in the topic, so `Tiere..neu` is refused as well, while a single
    // dot passes.
    for (const QString& bad : {QStringLiteral("/"), QStringLiteral("\\"), QStringLiteral(":"), QStringLiteral("..")})
        if (topic.contains(bad))
            return QStringLiteral("Das Thema „%1“ darf weder „/“ noch „\\“, „:“ oder „..“ enthalten: Es wird der Name "
                                  "der Übungsdatei und ihrer Ordner.")
                .arg(topic);
    for (const QChar ch : topic)
        if (ch.category() == QChar::Other_Control)
            return QStringLiteral("Das Thema darf keine Zeilenumbrüche oder Steuerzeichen enthalten.");
    return {};
}

// Returns 0 or 2, the same codes as the package commands. The topic, the source folder, the
// existing exercise and the pictures found are all checked before `prepare` is called and the
// first folder is made; a new check belongs up there too.
int run(const Folders& folders, const QString& sourceFolder, const QString& topic, bool replace, const Lines& lines,
        const std::function<bool(QString*)>& prepare)
{
    const auto refuse = [&lines](const QString& text) {
        lines.err(text);
        return 2;
    };
    if (const QString why = topicRefusal(topic); !why.isEmpty())
        return refuse(why);
    const QString source = QFileInfo(sourceFolder).absoluteFilePath();
    if (!QFileInfo(source).isDir())
        return refuse(QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(QDir::toNativeSeparators(sourceFolder)));
    const QString file = folders.exercises() + QLatin1Char('/') + topic + exercisesave::extension;
    const QString shownFile = Folders::exercisesFolder + QLatin1Char('/') + topic + exercisesave::extension;
    // exists() follows a symbolic link and is false when its target is gone, so the link itself is
    // tested too. Otherwise a dangling link would pass for a free name.
    if ((QFileInfo::exists(file) || QFileInfo(file).isSymLink()) && !replace)
        return refuse(QStringLiteral("Die Übung „%1“ gibt es schon. Mit --ersetzen wird sie ersetzt.").arg(shownFile));

    const folderimport::Content content = folderimport::readFolder(source);
    // The run fails here, so the skipped files go to the error lines as the explanation; in a
    // successful run they go to the normal output further down.
    if (content.candidates.isEmpty()) {
        for (const folderimport::Skipped& s : content.skipped)
            lines.err(QStringLiteral("Übersprungen: %1 – %2").arg(s.file, s.reason));
        return refuse(QStringLiteral("Im Ordner „%1“ gibt es kein Bild zum Übernehmen.")
                          .arg(QDir::toNativeSeparators(sourceFolder)));
    }
    QString error;
    if (!prepare(&error))
        return refuse(error);
    for (const QString& folder : {folders.exercises(), folders.picturesOf(topic), folders.soundsOf(topic)})
        if (!programfolder::makeFolder(folder, &error))
            return refuse(QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden: %2")
                              .arg(QDir::toNativeSeparators(folder), error));

    // mid() copes with shorter lists. With a limit of 72, 80 pictures give 72 here and 8 in
    // `beyond` further down.
    const QList<folderimport::Candidate> taken = content.candidates.mid(0, Exercise::maxEntries);
    const QList<folderimport::Job> jobs = folderimport::plan(
        taken, folders, topic, replace ? folderimport::Clashes::Replace : folderimport::Clashes::KeepBoth);
    Exercise exercise(folders);
    exercise.setTopic(topic);
    exercise.copyTopicToTitle();
    // The next free row, which moves on only when a picture was taken. `index` counts the jobs
    // instead: if job 0 fails, job 1 still becomes row 1, and the exercise has no gaps.
    int row = 1;
    QStringList problems;
    // The callback changes `exercise` and `row` by reference, and both are read right after the
    // call, so the code relies on every job being reported before runAll() returns.
    FolderImportRun::runAll(jobs, 0, [&](int index, const folderimport::Outcome& outcome) {
        const folderimport::Job& job = jobs.at(index);
        const QString picture = QFileInfo(job.picture).fileName();
        if (!outcome.taken) {
            lines.out(QStringLiteral("Nicht übernommen: %1 – %2").arg(picture, outcome.problem));
            return;
        }
        exercise.setNumber(row);
        exercise.setName(row, job.name);
        exercise.setPicturePath(row, job.pictureStored);
        // The number goes in first and the two texts together in one arg() call. In chained calls,
        // a `%2` in a picture's name would itself be taken for a place to fill.
        QString line = QStringLiteral("Nr. %1: „%2“, Bild %3").arg(row).arg(job.name, job.pictureStored);
        if (outcome.hasSound) {
            exercise.setSoundPath(row, job.soundStored);
            line += QStringLiteral(", Sound %1").arg(job.soundStored);
        }
        // A picture that was taken can still carry a problem, which is added to its line.
        if (!outcome.problem.isEmpty())
            line += QStringLiteral(" (%1)").arg(outcome.problem);
        lines.out(line);
        ++row;
    });
    for (const folderimport::Skipped& s : content.skipped)
        lines.out(QStringLiteral("Übersprungen: %1 – %2").arg(s.file, s.reason));
    const QList<folderimport::Candidate> beyond = content.candidates.mid(Exercise::maxEntries);
    for (const folderimport::Candidate& c : beyond)
        lines.out(QStringLiteral("Kein Platz mehr: %1").arg(QFileInfo(c.picture).fileName()));

    // Saved only after all the rows are filled, so the file is written once with its final
    // content.
    if (!exercise.save(file, &error))
        return refuse(error);
    // `row` stands one past the last entry: after three pictures it is 4.
    const int entries = row - 1;
    QString summary = QStringLiteral("%1 %2 in „%3“ geschrieben.")
                          .arg(entries)
                          .arg(entries == 1 ? QStringLiteral("Eintrag") : QStringLiteral("Einträge"), shownFile);
    if (!beyond.isEmpty())
        summary += QStringLiteral(" Eine Übung hat höchstens %1 Einträge: %2 weitere Bilder wurden nicht übernommen.")
                       .arg(Exercise::maxEntries)
                       .arg(beyond.size());
    if (!content.skipped.isEmpty())
        summary += QStringLiteral(" %1 Dateien übersprungen.").arg(content.skipped.size());
    lines.out(summary);
    return 0;
}

} // namespace fromfolder
