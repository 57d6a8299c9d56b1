/*
 * Turns an exercise into a package file and a package back into an exercise, and hands the result
 * back as an exit code with its texts instead of printing it. Both functions are chains of steps
 * in which the first failure ends the run through refused(), mostly with the message the step left
 * in `error`. Export works from a plan: the archive is written once the plan shows no missing
 * file, and the counts in the report come from the same plan.
 */
#include "bundlecommand.h"

#include "exercise/bundle.h"
#include "exercise/exercise.h"
#include "exercise/folders.h"

#include <QDir>
#include <QFileInfo>

namespace bundlecommand {

namespace {
// Adds the closing line break itself, so callers pass the message without one.
Outcome refused(const QString& message)
{
    return {2, QString(), message + QLatin1Char('\n')};
}
} // namespace

Outcome exportPackage(const Folders& folders, const QString& exerciseFile, const QString& packageFile)
{
    QString file = QFileInfo(exerciseFile).absoluteFilePath();
    // A bare name such as `Tiere.ueb` falls back to the exercises folder, while one with a slash
    // is taken only as a path from the current folder. If neither place has it, `file` keeps the
    // first path and the check below refuses it.
    if (!QFileInfo::exists(file) && !exerciseFile.contains(QLatin1Char('/'))) {
        const QString inData = QDir(folders.exercises()).filePath(exerciseFile);
        if (QFileInfo::exists(inData))
            file = inData;
    }
    Exercise exercise(folders);
    QString error;
    if (!QFileInfo::exists(file))
        return refused(
            QStringLiteral("Die Übung „%1“ wurde nicht gefunden.").arg(QDir::toNativeSeparators(exerciseFile)));
    if (!exercise.load(file, Exercise::Shape::FourColumns, &error))
        return refused(error);
    exercise.takeTopicFromTitle();
    bundle::ExportPlan plan;
    if (!bundle::planExport(exercise, &plan, &error))
        return refused(error);
    // planExport() can succeed and still list missing files. This has to stay ahead of
    // writeArchive(), or the message that nothing was written would be untrue.
    if (!plan.missing.isEmpty())
        return refused(QStringLiteral("%1 Dateien fehlen: %2. Es wurde nichts geschrieben.")
                           .arg(plan.missing.size())
                           .arg(plan.missing.join(QStringLiteral(", "))));
    QString target = QFileInfo(packageFile).absoluteFilePath();
    // The suffix is appended, not exchanged: a target `Tiere.zip` keeps its `.zip` and gets the
    // package suffix after it.
    if (!target.endsWith(QLatin1Char('.') + bundle::suffix))
        target += QLatin1Char('.') + bundle::suffix;
    if (!bundle::writeArchive(plan, target, &error))
        return refused(error);
    int pictures = 0;
    int sounds = 0;
    bool notice = false;
    for (const bundle::ExportFile& f : std::as_const(plan.files)) {
        // The notice is tested before the folder, so it does not raise the picture count even if
        // it lies under `Fotos/`.
        if (f.archiveName.endsWith(QLatin1Char('/') + bundle::rightsNoticeName))
            notice = true;
        else if (f.archiveName.startsWith(QLatin1String("Fotos/")))
            ++pictures;
        else
            ++sounds;
    }
    return {0,
            QStringLiteral("%1: Übung „%2“ mit %3 Einträgen, %4 Bildern%5 und %6 Sounds weitergegeben.\n")
                .arg(QDir::toNativeSeparators(target), plan.topic)
                .arg(plan.entries)
                .arg(pictures)
                .arg(notice ? QStringLiteral(", den Urheberrechten") : QString())
                .arg(sounds),
            QString()};
}

Outcome importPackage(const Folders& folders, const QString& packageFile, bool replace)
{
    QString error;
    const QString file = QFileInfo(packageFile).absoluteFilePath();
    const std::unique_ptr<bundle::Archive> archive = bundle::Archive::open(file, &error);
    if (!archive)
        return refused(error);
    // Asked before unpacking, so that the refusal can name the topic and the data folder.
    if (!replace && bundle::topicExists(folders, archive->topic()))
        return refused(QStringLiteral("Das Thema „%1“ gibt es schon im Datenordner „%2“. Mit --ersetzen wird es "
                                      "ersetzt; so wurde nichts geschrieben.")
                           .arg(archive->topic(), QDir::toNativeSeparators(folders.data())));
    QString exerciseFile;
    if (!archive->unpack(folders, replace, &exerciseFile, &error))
        return refused(error);
    return {0,
            QStringLiteral("%1: Übung „%2“ mit %3 Einträgen, %4 Bildern%5 und %6 Sounds ausgepackt nach „%7“.\n")
                .arg(QDir::toNativeSeparators(file), archive->topic())
                .arg(archive->entryCount())
                .arg(archive->pictures().size())
                .arg(archive->hasRightsNotice() ? QStringLiteral(", den Urheberrechten") : QString())
                .arg(archive->sounds().size())
                .arg(QDir::toNativeSeparators(exerciseFile)),
            QString()};
}

} // namespace bundlecommand
