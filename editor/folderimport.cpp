// Reading a folder into entries, planning the copies, and the copy of one entry.
#include "folderimport.h"

#include "editor/pictureimport.h"
#include "editor/rescale.h"
#include "exercise/exercise.h"
#include "exercise/programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>

#include <algorithm>

namespace folderimport {

namespace {

// The picture dialog's and the sound dialog's patterns, letter case ignored: camera files end in ".JPG".
const QSet<QString> kPictureExtensions = {
    QStringLiteral(".bmp"),  QStringLiteral(".xpm"),  QStringLiteral(".png"),  QStringLiteral(".pbm"),
    QStringLiteral(".pgm"),  QStringLiteral(".ppm"),  QStringLiteral(".ico"),  QStringLiteral(".icns"),
    QStringLiteral(".cur"),  QStringLiteral(".jpeg"), QStringLiteral(".jpg"),  QStringLiteral(".jpe"),
    QStringLiteral(".jfif"), QStringLiteral(".tif"),  QStringLiteral(".tiff"), QStringLiteral(".gif")};
// Lower case and with the dot, the form in which lowerExtension() looks them up.
const QSet<QString> kSoundExtensions = {QStringLiteral(".wav"), QStringLiteral(".mp3")};

QString lowerExtension(const QString& fileName)
{
    return programfolder::extensionOf(fileName).toLower();
}

// The name without its extension; a name that is all extension (".jpg") keeps it.
QString stemOf(const QString& fileName)
{
    const QString ext = programfolder::extensionOf(fileName);
    const QString stem = fileName.left(fileName.size() - ext.size());
    return stem.isEmpty() ? fileName : stem;
}

// Reasons for leaving a file out. look() gives those for folders, devices and links; gather()
// gives the others. None may be empty, because an empty reason marks a usable file.
const QString kFolder = QStringLiteral("ein Ordner");
const QString kDevice = QStringLiteral("keine gewöhnliche Datei (eine Pipe, ein Gerät oder ein Socket)");
const QString kOutside = QStringLiteral("eine Verknüpfung, die aus dem Ordner hinausführt");
const QString kBrokenLink = QStringLiteral("eine Verknüpfung ins Leere");
const QString kUnreadable = QStringLiteral("nicht lesbar");
const QString kNoPicture = QStringLiteral("kein Bild");
const QString kLonelySound = QStringLiteral("ein Sound ohne Bild gleichen Namens");
const QString kSecondSound = QStringLiteral("ein zweiter Sound zu demselben Namen");

// Carries a file from look() to gather(), which lists it as skipped at once when a reason is
// already set.
struct Looked
{
    QString path;   // local, absolute
    QString name;   // as it lies in the folder
    QString reason; // empty: a regular file that may be taken
};

// What kind of file `info` is. `inside`, when given, is the canonical folder a link must stay in.
Looked look(const QFileInfo& info, const QString& inside)
{
    Looked l{info.absoluteFilePath(), info.fileName(), {}};
    // Links come first, because the tests further down follow them: a link to a folder inside is
    // reported as a folder, and a broken one would look like no regular file.
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (target.isEmpty()) {
            l.reason = kBrokenLink;
            return l;
        }
        // The added slash keeps neighbours apart: with the folder /a/Fotos, a target in /a/Fotos2
        // counts as outside.
        if (!inside.isEmpty() && !target.startsWith(inside + QLatin1Char('/'))) {
            l.reason = kOutside;
            return l;
        }
    }
    if (info.isDir())
        l.reason = kFolder;
    else if (!programfolder::isRegularFile(l.path))
        l.reason = kDevice;
    return l;
}

// canRead() checks whether the format is recognised without decoding the picture, which keeps a
// folder of large photos quick to list.
bool pictureReadable(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&f);
    return reader.canRead();
}

// Pairs pictures and sounds by lower-case stem in three passes: collect the stems of the pictures,
// choose one sound for each stem, then build both result lists. The choice must be complete before
// the last pass, since a later wave can still displace an earlier sound.
Content gather(const QList<Looked>& files)
{
    Content c;
    QList<Looked> sorted = files;
    std::sort(sorted.begin(), sorted.end(),
              [](const Looked& a, const Looked& b) { return naturallyBefore(a.name, b.name); });

    // Sounds first, by name: a wave is preferred, it plays in the program itself.
    QHash<QString, QString> soundOf; // lower-case stem -> path
    QSet<QString> pictureStems;
    for (const Looked& l : std::as_const(sorted)) {
        if (!l.reason.isEmpty())
            continue;
        if (isPictureFile(l.name))
            pictureStems.insert(stemOf(l.name).toLower());
    }
    QHash<QString, QString> soundSkips; // path -> reason
    for (const Looked& l : std::as_const(sorted)) {
        if (!l.reason.isEmpty() || !isSoundFile(l.name))
            continue;
        const QString key = stemOf(l.name).toLower();
        if (!pictureStems.contains(key)) {
            soundSkips.insert(l.path, kLonelySound);
            continue;
        }
        // Tested before the choice, so that an unreadable wave cannot displace a readable MP3 of
        // the same name.
        if (!QFileInfo(l.path).isReadable()) {
            soundSkips.insert(l.path, kUnreadable);
            continue;
        }
        const auto it = soundOf.constFind(key);
        if (it == soundOf.cend()) {
            soundOf.insert(key, l.path);
        } else if (lowerExtension(l.name) == QLatin1String(".wav") && lowerExtension(*it) != QLatin1String(".wav")) {
            // Amsel.mp3 sorts before Amsel.wav and is entered first; the wave then takes its place
            // and the MP3 is noted as the second sound. Between two files of the same kind the
            // earlier one in sort order stays.
            soundSkips.insert(*it, kSecondSound);
            soundOf.insert(key, l.path);
        } else {
            soundSkips.insert(l.path, kSecondSound);
        }
    }

    // Runs over the sorted list again, so candidates and skipped files both come out in natural
    // name order. Two pictures with one stem, such as Amsel.jpg and Amsel.png, both receive the
    // same sound.
    for (const Looked& l : std::as_const(sorted)) {
        if (!l.reason.isEmpty()) {
            c.skipped << Skipped{l.name, l.reason};
        } else if (isPictureFile(l.name)) {
            if (pictureReadable(l.path))
                c.candidates << Candidate{entryName(l.name), l.path, soundOf.value(stemOf(l.name).toLower())};
            else
                c.skipped << Skipped{l.name, kUnreadable};
        } else if (isSoundFile(l.name)) {
            if (soundSkips.contains(l.path))
                c.skipped << Skipped{l.name, soundSkips.value(l.path)};
        } else {
            c.skipped << Skipped{l.name, kNoPicture};
        }
    }
    return c;
}

// A file name that cannot split a stored path (backslashes are its separators) or break a line
// of the exercise file.
QString harmlessFileName(const QString& fileName)
{
    // Each character is replaced by exactly one other, and two different names can become equal:
    // "a\b.jpg" and "a_b.jpg" both give "a_b.jpg". targetName() separates them again.
    QString out = fileName;
    for (QChar& ch : out) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('/') || ch.category() == QChar::Other_Control)
            ch = QLatin1Char('_');
    }
    return out;
}

// `fileName` in `folder`, or with " (2)", " (3)", ... before the extension, the first that is
// neither on disk nor taken by this batch (unless replacing is allowed for a file on disk).
QString targetName(const QString& folder, const QString& fileName, bool replaceOnDisk, QSet<QString>& taken)
{
    const auto free = [&](const QString& name) {
        // Checked even when replacing is allowed: files of one batch must not overwrite each
        // other, only those that were there before.
        if (taken.contains(name.toLower()))
            return false;
        const QFileInfo on(folder + QLatin1Char('/') + name);
        // exists() follows links and is false for a broken one, so isSymLink() is needed to see
        // that the name is in use.
        return replaceOnDisk || !(on.exists() || on.isSymLink());
    };
    QString name = fileName;
    const QString ext = programfolder::extensionOf(fileName);
    const QString stem = fileName.left(fileName.size() - ext.size());
    for (int n = 2; !free(name); ++n)
        name = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(ext);
    // Reserves the name for the rest of the batch, since nothing is on disk yet while the plan is
    // being made.
    taken.insert(name.toLower());
    return name;
}

// Uses the same cleaned name as plan(), so the count matches the names that are tried first there.
// An empty source stands for an entry without sound and never clashes.
bool clashes(const QString& folder, const QString& source)
{
    if (source.isEmpty())
        return false;
    const QFileInfo on(folder + QLatin1Char('/') + harmlessFileName(QFileInfo(source).fileName()));
    return on.exists() || on.isSymLink();
}

} // namespace

bool isPictureFile(const QString& fileName)
{
    return kPictureExtensions.contains(lowerExtension(fileName));
}

bool isSoundFile(const QString& fileName)
{
    return kSoundExtensions.contains(lowerExtension(fileName));
}

// "Amsel_weiblich-1.jpg" becomes "Amsel weiblich 1". A name made of separators only, such as
// "__.jpg", keeps its stem "__", so that the entry does not end up without a name.
QString entryName(const QString& fileName)
{
    QString name = stemOf(fileName);
    name.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? stemOf(fileName) : trimmed;
}

// Compares runs of digits as numbers and everything else character by character without regard to
// case, so "Bild 2" comes before "Bild 10".
bool naturallyBefore(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ie = i, je = j;
            while (ie < a.size() && a.at(ie).isDigit())
                ++ie;
            while (je < b.size() && b.at(je).isDigit())
                ++je;
            // By value: leading zeros do not count, a longer run is larger.
            QStringView da = QStringView(a).mid(i, ie - i), db = QStringView(b).mid(j, je - j);
            // Stops at the last digit, so that "000" is still compared as "0".
            while (da.size() > 1 && da.front() == QLatin1Char('0'))
                da = da.mid(1);
            while (db.size() > 1 && db.front() == QLatin1Char('0'))
                db = db.mid(1);
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // can be compared as text. Nothing is converted to an integer, so long numbers in
            // camera file names cannot overflow.
            if (da.size() != db.size())
                return da.size() < db.size();
            if (const int c = da.compare(db); c != 0)
                return c < 0;
            i = ie;
            j = je;
            continue;
        }
        const int c = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        ++i;
        ++j;
    }
    // At least one name is used up here; the one with nothing left comes first, "Amsel" before
    // "Amsel 2".
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    // "Bild 007" and "Bild 7" arrive here as equals and are ordered by plain comparison. Only
    // identical names compare as equal, so the sorted order does not depend on the order in which
    // the files were read.
    return a < b; // the same but for case or zeros: a fixed order all the same
}

Content readFolder(const QString& localFolder)
{
    const QDir dir(localFolder);
    // Canonical, because look() compares it with canonical link targets; the folder may itself be
    // reached through a link.
    const QString inside = QFileInfo(localFolder).canonicalFilePath();
    QList<Looked> files;
    // Hidden and system entries, which include broken links and devices, are read as well, so that
    // they show up among the skipped files with a reason. Sorting is left to gather().
    const QFileInfoList infos =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& info : infos)
        files << look(info, inside);
    return gather(files);
}

// The empty folder turns off the check on where links lead, as the files here are named one by
// one. Pairing goes by name alone, so a sound matches a picture from another folder too.
Content readFiles(const QStringList& localFiles)
{
    QList<Looked> files;
    for (const QString& file : localFiles)
        files << look(QFileInfo(file), QString());
    return gather(files);
}

// The row after the last one in use, not the first gap: with rows 1, 2 and 5 filled the result is
// 6. A name or a picture makes a row used. A full exercise gives maxEntries + 1, which is no valid
// row.
int firstFreeRow(const Exercise& exercise)
{
    int last = 0;
    for (int entry = 1; entry <= Exercise::maxEntries; ++entry)
        if (!exercise.name(entry).isEmpty() || !exercise.picturePath(entry).isEmpty())
            last = entry;
    return last + 1;
}

// Gaps between used rows are not counted; a full exercise gives 0.
int placesLeft(const Exercise& exercise)
{
    return Exercise::maxEntries - firstFreeRow(exercise) + 1;
}

// Counts entries, not files: a candidate whose picture and sound both exist already adds one.
// Equal names within the batch are not counted, as plan() renames those in any case.
int clashCount(const QList<Candidate>& candidates, const Folders& folders, const QString& topic)
{
    const QString pictures = folders.picturesOf(topic), sounds = folders.soundsOf(topic);
    int n = 0;
    for (const Candidate& c : candidates)
        n += (clashes(pictures, c.picture) || clashes(sounds, c.sound)) ? 1 : 0;
    return n;
}

// Only looks at the disk and writes nothing; runJob() does the copying. The jobs keep the order of
// the candidates. Names are chosen against the state of the folders at this moment, so the jobs
// should run before anything else is added there.
QList<Job> plan(const QList<Candidate>& candidates, const Folders& folders, const QString& topic, Clashes choice)
{
    const QString pictures = folders.picturesOf(topic), sounds = folders.soundsOf(topic);
    const bool replace = choice == Clashes::Replace;
    // Two sets, because pictures and sounds go to different folders and are numbered
    // independently: "Amsel (2).jpg" may belong to "Amsel.mp3".
    QSet<QString> takenPictures, takenSounds; // lower case: the folder may be read where case does not count
    QList<Job> jobs;
    for (const Candidate& c : candidates) {
        Job job;
        job.name = c.name;
        job.picture = c.picture;
        const QString pictureName =
            targetName(pictures, harmlessFileName(QFileInfo(c.picture).fileName()), replace, takenPictures);
        job.pictureStored = pictureimport::storedPath(Folders::picturesFolder, topic, pictureName);
        job.pictureTarget = folders.resolve(job.pictureStored);
        if (!c.sound.isEmpty()) {
            job.sound = c.sound;
            const QString soundName =
                targetName(sounds, harmlessFileName(QFileInfo(c.sound).fileName()), replace, takenSounds);
            job.soundStored = pictureimport::storedPath(Folders::soundsFolder, topic, soundName);
            job.soundTarget = folders.resolve(job.soundStored);
        }
        jobs << job;
    }
    return jobs;
}

// Copies the picture, shrinks it where needed, then copies the sound. taken tells whether the
// entry can be used, and problem may be set along with it when only the shrinking or the sound
// failed.
Outcome runJob(const Job& job)
{
    Outcome out;
    QString error;
    if (!pictureimport::copyReplacing(job.picture, job.pictureTarget, &error)) {
        out.problem = error;
        return out;
    }
    if (rescale::rescaledByName(job.pictureStored)) {
        // The size comes from the header: a picture about to be rewritten is not decoded whole first.
        const QSize upright = rescale::uprightSize(job.pictureTarget);
        if (!upright.isValid()) {
            // The copy already lies in the exercise's folder; it is removed so that a rejected
            // entry leaves no picture behind.
            QFile::remove(job.pictureTarget);
            out.problem =
                QStringLiteral("Das Bild „%1“ konnte nicht gelesen werden.").arg(QDir::toNativeSeparators(job.picture));
            return out;
        }
        // Without a target size the copy stays as it is.
        if (const auto target = rescale::targetSize(upright.width(), upright.height())) {
            const rescale::Failure failure =
                RescaleJpegFile(job.pictureTarget, target->width(), target->height(), &error);
            if (failure == rescale::Failure::Unreadable) {
                QFile::remove(job.pictureTarget);
                out.problem = error;
                return out;
            }
            // The picture itself is usable at its full size, so the entry is kept and only the
            // message is passed on.
            if (failure == rescale::Failure::NotWritten)
                out.problem = QStringLiteral("Das Bild wurde übernommen, aber nicht verkleinert: %1").arg(error);
        }
    }
    out.taken = true;
    // Comes after the picture is settled, so a rejected picture never leaves a sound behind, and a
    // failed sound does not cost the entry its picture.
    if (!job.sound.isEmpty()) {
        if (pictureimport::copyReplacing(job.sound, job.soundTarget, &error))
            out.hasSound = true;
        else
            out.problem = error;
    }
    return out;
}

} // namespace folderimport
