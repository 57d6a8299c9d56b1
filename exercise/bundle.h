// An exercise as one file to hand on: a ZIP archive (.uebz) with the exercise, its pictures, the
// rights notice, its sounds and a small manifest. Writing gathers the files wherever the exercise
// keeps them; reading trusts nothing in the archive and writes only below the data folder.
#pragma once

#include "exercise/folders.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Exercise;

namespace bundle {

inline const QString suffix = QStringLiteral("uebz");
inline const QString manifestName = QStringLiteral("Manifest.txt");
inline const QString rightsNoticeName = QStringLiteral("Urheberrechte.txt");

// Far above what the program makes (72 pictures rescaled to screen size), far below what would
// fill a disk or the memory of a school computer.
namespace limits {
inline constexpr qint64 maxEntryBytes = 64LL * 1024 * 1024;
inline constexpr qint64 maxTotalBytes = 512LL * 1024 * 1024;
inline constexpr int maxPictures = 73; // the rights notice counts as one
inline constexpr int maxSounds = 72;
// The exercise file is read whole, as every exercise file is.
inline constexpr qint64 maxExerciseBytes = 4LL * 1024 * 1024;
// Pictures and sounds hardly shrink; only a made-up entry shrinks more than this.
inline constexpr qint64 maxRatio = 200;
inline constexpr qint64 ratioFreeBytes = 1024 * 1024;
} // namespace limits

// ---- Handing an exercise on ----

struct ExportFile
{
    QString source;      // local path
    QString archiveName; // "Fotos/THEMA/Amsel.jpg"
};

struct ExportPlan
{
    QString topic;
    QByteArray exercise; // the exercise as the archive holds it, every path into the topic's folders
    QList<ExportFile> files;
    QStringList missing; // stored paths that name no file, in table order
    int entries = 0;     // entries with a name
};

// What goes into the archive of `exercise`: pictures and sounds stored under another topic or at
// an absolute path are taken into the topic's folders (renamed when two files share a name), and
// the archive's exercise points there; the exercise itself is not changed. False with a German
// reason when the exercise has no topic that can name a folder.
bool planExport(const Exercise& exercise, ExportPlan* plan, QString* error);
// Writes the archive, replacing `target` only when the whole archive was written. Pictures and
// sounds are stored as they are: they do not shrink, and compressing them again costs time.
bool writeArchive(const ExportPlan& plan, const QString& target, QString* error);
// "N Dateien fehlen: … Trotzdem weitergeben?"
QString missingFilesQuestion(const QStringList& missing);

// ---- Taking one in ----

// The outcome of the name rules for one entry of an archive.
struct EntryName
{
    enum class Kind { Refused, Folder, Manifest, Exercise, Picture, Sound };
    Kind kind = Kind::Refused;
    QString name;   // normalised: forward slashes, NFC
    QString topic;  // for Exercise, Picture and Sound
    QString file;   // the file name inside its folder
    QString reason; // German, for Refused
};
// The rules for an entry name as the archive gives it (already decoded to text): backslashes
// become slashes, the text is put in NFC; no absolute names, no drive letters, no "..", no device
// names, only the layout's places.
EntryName classifyName(const QString& rawName);

// A topic that exists in the data folder in any of its three places.
bool topicExists(const Folders& folders, const QString& topic);

// An archive opened and checked (names, kinds, counts, declared sizes, encryption); the contents
// are checked again while they are read.
class Archive
{
public:
    // nullptr with a German reason naming the archive, or the entry and what is wrong with it.
    static std::unique_ptr<Archive> open(const QString& localPath, QString* error);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    const QString& topic() const { return m_topic; }
    // The entries with a name in the archive's exercise.
    int entryCount() const { return m_entryCount; }
    const QStringList& pictures() const { return m_pictures; } // file names, in archive order
    const QStringList& sounds() const { return m_sounds; }
    bool hasRightsNotice() const { return m_hasRightsNotice; }
    // Small images of the first pictures, for the preview; a picture that cannot be read is left out.
    QList<QImage> thumbnails(int count, int size) const;

    // Unpacks into the data folder of `folders`: first into a temporary folder there, moved into
    // place only when every entry is whole; with `replace` an existing topic gives way. False with
    // a German reason, and then nothing in the data folder has changed. *exerciseFile gets the
    // local path of the exercise file unpacked.
    bool unpack(const Folders& folders, bool replace, QString* exerciseFile, QString* error) const;

    struct Item
    {
        qint64 index = 0;
        EntryName name;
        qint64 declaredSize = 0;
        qint64 compressedSize = 0;
        // A stored entry whose directory record the program has read itself: its bytes are
        // copied straight from the archive and their checksum compared with `crc`. -1 otherwise.
        qint64 localHeader = -1;
        quint32 crc = 0;
    };

private:
    Archive() = default;
    // `archive` is the archive opened by the thread that reads; *total counts the bytes of the
    // entries before this one.
    bool readStored(QFile& archive, const Item& item, const std::function<bool(const char*, qint64)>& sink,
                    qint64* total, QString* error) const;
    bool readEntry(const Item& item, const std::function<bool(const char*, qint64)>& sink, qint64* total,
                   QString* error) const;
    // One entry into its file below `fresh`; libzip's entries only on the thread that opened it.
    bool unpackItem(QFile& archive, const Item& item, const QString& fresh, qint64 total, QString* error) const;
    bool readWhole(const Item& item, QByteArray* bytes, QString* error) const;

    void* m_zip = nullptr; // zip_t
    QString m_path;
    mutable QFile m_file; // the archive, for the stored entries the program copies itself
    QString m_topic;
    int m_entryCount = 0;
    QStringList m_pictures;
    QStringList m_sounds;
    bool m_hasRightsNotice = false;
    QList<Item> m_items;
};

} // namespace bundle
