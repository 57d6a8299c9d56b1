// The exercise package: writing with libzip, and reading it as input from a stranger.
#include "bundle.h"

#include "exercise/exercise.h"
#include "exercise/grid.h"
#include "exercise/gridtext.h"
#include "exercise/programfolder.h"
#include "exercise/ziplib.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#ifndef NAMFINDEL_VERSION
// Stands in when the build defines no version of its own. Here it goes into the manifest's
// "Programmversion" line and nowhere else.
#define NAMFINDEL_VERSION "0"
#endif

namespace bundle {

namespace {

// These three names are the top folders inside the archive and also the places under the data
// folder that unpack() fills. classifyName() compares them with their exact case, so "fotos/…" is
// refused.
const QString exercisesPart = QStringLiteral("Dateien");
const QString picturesPart = QStringLiteral("Fotos");
const QString soundsPart = QStringLiteral("Sound");

// Every entry an archive of the program can hold, with its folders; one more is refused unread.
constexpr qint64 maxItems = 1 + 1 + limits::maxPictures + limits::maxSounds + 5;

// Only after ziplib::load() succeeded: writeArchive() and Archive::open() see to it.
const ziplib::Functions& lz()
{
    return ziplib::get();
}

// libzip's ZIP_SOURCE_GET_ARGS, through the loaded functions.
template <typename T> T* sourceArgs(void* data, zip_uint64_t length, zip_error_t* error)
{
    // libzip hands a command its argument as a bare buffer with a length. A buffer too short for
    // the wanted struct is noted as ZIP_ER_INVAL and gives null, which the callbacks answer with
    // -1.
    if (length < sizeof(T)) {
        lz().zip_error_set(error, ZIP_ER_INVAL, 0);
        return nullptr;
    }
    return static_cast<T*>(data);
}

// Archive holds its libzip handle as an untyped pointer (m_zip); this is the way back to the real
// type.
zip_t* zipOf(void* p)
{
    return static_cast<zip_t*>(p);
}

// Whole MiB, rounded down, for the texts of refusals: 1 572 864 bytes give "1".
QString mib(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}

// Names Windows keeps for its devices, with or without an extension.
bool isDeviceName(const QString& part)
{
    // Only what stands before the first dot counts, without spaces around it and in capitals:
    // "con.txt" gives "CON" and "Nul .tar.gz" gives "NUL", both in the set.
    const QString base = part.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QSet<QString> names = {QStringLiteral("CON"),   QStringLiteral("PRN"),    QStringLiteral("AUX"),
                                        QStringLiteral("NUL"),   QStringLiteral("CONIN$"), QStringLiteral("CONOUT$"),
                                        QStringLiteral("CLOCK$")};
    if (names.contains(base))
        return true;
    // COM and LPT count with exactly one digit after them: "LPT1.jpg" is refused, while "COM10"
    // has five characters and passes.
    return base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))) &&
           base.at(3).isDigit();
}

// Judges one part of a path, between two slashes. An empty result means that the part is accepted.
// The special cases ".." and "." come before the general test for a trailing dot, which would
// catch them too but with a less telling reason.
QString partRefusal(const QString& part)
{
    if (part.isEmpty())
        return QStringLiteral("Der Name hat einen leeren Teil (zwei Schrägstriche hintereinander).");
    if (part == QLatin1String(".."))
        return QStringLiteral("Der Name führt mit „..“ aus dem Ordner heraus.");
    if (part == QLatin1String("."))
        return QStringLiteral("Der Name hat einen Teil „.“.");
    if (isDeviceName(part))
        return QStringLiteral("„%1“ ist der Name eines Geräts.").arg(part);
    if (part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')) || part.startsWith(QLatin1Char(' ')))
        return QStringLiteral("Der Teil „%1“ beginnt mit einem Leerzeichen oder endet mit Punkt oder Leerzeichen.")
            .arg(part);
    // The limit counts UTF-8 bytes, not characters: 128 times "ä" are 256 bytes and refused, 255
    // times "a" pass.
    if (part.toUtf8().size() > 255)
        return QStringLiteral("Der Teil „%1“ ist länger als 255 Byte.").arg(part);
    return {};
}

// Both texts go in with a single arg() call. A name out of an archive may itself contain "%2", and
// with two calls one after the other the second would replace that as well.
QString entryRefusal(const QString& name, const QString& why)
{
    return QStringLiteral("Der Eintrag „%1“ wird nicht angenommen: %2").arg(name, why);
}

QString unpackRefusal(const QString& path, const QString& why)
{
    return QStringLiteral("Das Übungspaket „%1“ konnte nicht ausgepackt werden: %2")
        .arg(QDir::toNativeSeparators(path), why);
}

QString archiveRefusal(const QString& path, const QString& why)
{
    return QStringLiteral("Das Übungspaket „%1“ wird nicht angenommen: %2").arg(QDir::toNativeSeparators(path), why);
}

// Turns libzip's code for a failed open into the sentence shown to the user. declaredEntryCount()
// and writeArchive() have their failures worded here as well, with ZIP_ER_NOZIP and ZIP_ER_MEMORY
// passed in directly.
QString zipOpenReason(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("Es ist kein ZIP-Archiv, oder es ist unvollständig.");
    case ZIP_ER_INCONS:
        return QStringLiteral("Das ZIP-Archiv ist beschädigt: seine Angaben widersprechen sich.");
    case ZIP_ER_MEMORY:
        return QStringLiteral("Für das Inhaltsverzeichnis reicht der Speicher nicht.");
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return QStringLiteral("Die Datei kann nicht gelesen werden.");
    default: {
        zip_error_t e;
        lz().zip_error_init_with_code(&e, code);
        // The text belongs to the error struct, so it is copied into the QString before
        // zip_error_fini() releases it.
        const QString text = QString::fromUtf8(lz().zip_error_strerror(&e));
        lz().zip_error_fini(&e);
        return QStringLiteral("Das ZIP-Archiv ist nicht lesbar (%1).").arg(text);
    }
    }
}

// The entry count the end record declares, read before libzip builds its directory: an archive
// with 100 000 entries is refused without a directory of 100 000 entries in memory. -1 when the
// record is missing.
qint64 declaredEntryCount(const QString& localPath)
{
    QFile f(localPath);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The end record has 22 fixed bytes and may be followed by a comment of up to 65535 bytes, so
    // it has to begin within this tail. A smaller file is read whole.
    const qint64 tail = qMin<qint64>(f.size(), 22 + 65535);
    if (!f.seek(f.size() - tail))
        return -1;
    const QByteArray bytes = f.read(tail);
    // Searched from the back, starting where a record without a comment would begin. Starting 22
    // bytes before the end keeps every field of the record inside the buffer; with fewer than 22
    // bytes the loop does not run and the result is -1.
    for (qsizetype at = bytes.size() - 22; at >= 0; --at) {
        if (bytes.at(at) == 'P' && bytes.at(at + 1) == 'K' && bytes.at(at + 2) == 5 && bytes.at(at + 3) == 6) {
            const auto b = [&](qsizetype i) { return qint64(quint8(bytes.at(at + i))); };
            // The total number of entries is a 16-bit little-endian field at offset 10: the bytes
            // 2C 01 give 0x2C + 0x100 = 300.
            const qint64 count = b(10) | (b(11) << 8);
            // A ZIP64 archive keeps the real count in a record the locator before the end record points to.
            if (count != 0xFFFF || at < 20 || bytes.mid(at - 20, 4) != QByteArray("PK\x06\x07", 4))
                return count;
            // The ZIP64 locator is the 20 bytes right before the end record, and its bytes 8 to 15
            // hold the place of the ZIP64 end record. Seen from the end record these are the
            // offsets -12 to -5, read from the highest byte down.
            qint64 offset = 0;
            for (int i = 7; i >= 0; --i)
                offset = (offset << 8) | b(-20 + 8 + i);
            if (offset < 0 || !f.seek(offset))
                return -1;
            const QByteArray record = f.read(56);
            if (record.size() < 56 || !record.startsWith(QByteArray("PK\x06\x06", 4)))
                return -1;
            // The ZIP64 end record has 56 fixed bytes, with the total number of entries as a
            // 64-bit value at offset 32.
            quint64 total = 0;
            for (int i = 7; i >= 0; --i)
                total = (total << 8) | quint8(record.at(32 + i));
            // Capped at 2^40: a count with its top bit set would turn negative as a qint64, and
            // Archive::open() would take it for a missing record instead of too many entries.
            return total > quint64(1) << 40 ? qint64(1) << 40 : qint64(total);
        }
    }
    return -1;
}

// An entry as the central directory lists it, read by the program itself: libzip names no
// duplicate and tells no data offset.
struct DirectoryEntry
{
    QByteArray rawName;
    quint32 method = 0;
    quint32 crc = 0;
    quint64 compressedSize = 0;
    quint64 size = 0;
    quint64 localHeader = 0;
};

// Reads n bytes from position i with the lowest byte first: 34 12 gives 0x1234. The caller has to
// make sure that i + n lies within the array, for nothing is checked here.
quint64 littleEndian(const QByteArray& b, qsizetype i, int n)
{
    quint64 v = 0;
    for (int k = n - 1; k >= 0; --k)
        v = (v << 8) | quint8(b.at(i + k));
    return v;
}

// The entries of a plain (not ZIP64) central directory; empty when it cannot be read so.
QList<DirectoryEntry> directoryOf(QFile& f)
{
    // The same tail as in declaredEntryCount(): end record plus the longest possible comment.
    const qint64 tail = qMin<qint64>(f.size(), 22 + 65535);
    if (!f.seek(f.size() - tail))
        return {};
    const QByteArray end = f.read(tail);
    const qsizetype at = end.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (at < 0 || at + 22 > end.size())
        return {};
    // The end record keeps the directory's length at offset 12 and its place in the file at offset
    // 16, four bytes each.
    const quint64 size = littleEndian(end, at + 12, 4);
    const quint64 offset = littleEndian(end, at + 16, 4);
    // An offset of 0xFFFFFFFF says that the real one stands in a ZIP64 record, which is not
    // followed here. The cap of 16 MiB limits what the read below takes into memory, whatever
    // length the record declares.
    if (size > 16 * 1024 * 1024 || offset == 0xFFFFFFFFu || !f.seek(qint64(offset)))
        return {};
    const QByteArray central = f.read(qint64(size));
    QList<DirectoryEntry> entries;
    // Walks from header to header, 46 fixed bytes each, and stops at the first place without the
    // signature or without room for a header. A damaged directory therefore gives a shorter list;
    // Archive::open() compares its length with libzip's count before it relies on it.
    for (qsizetype i = 0; i + 46 <= central.size() && central.mid(i, 4) == QByteArray("PK\x01\x02", 4);) {
        DirectoryEntry e;
        e.method = quint32(littleEndian(central, i + 10, 2));
        e.crc = quint32(littleEndian(central, i + 16, 4));
        e.compressedSize = littleEndian(central, i + 20, 4);
        e.size = littleEndian(central, i + 24, 4);
        const qsizetype nameLength = qsizetype(littleEndian(central, i + 28, 2));
        e.localHeader = littleEndian(central, i + 42, 4);
        e.rawName = central.mid(i + 46, nameLength);
        entries << e;
        // Name, extra field and comment follow the fixed bytes, with their lengths at offsets 28,
        // 30 and 32. A name of 20 bytes, an extra field of 9 and no comment move on by 75.
        i +=
            46 + nameLength + qsizetype(littleEndian(central, i + 30, 2)) + qsizetype(littleEndian(central, i + 32, 2));
    }
    return entries;
}

// libzip refuses an archive with two entries of one name without naming it. Empty when it
// cannot be told.
QString firstDuplicateName(const QString& localPath)
{
    QFile f(localPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Compared in the form classifyName() gives, so "Fotos\T\a.jpg" and "Fotos/T/a.jpg" count as
    // one name. The names are decoded as UTF-8, and their case matters here.
    QSet<QString> seen;
    for (const DirectoryEntry& e : directoryOf(f)) {
        const QString name = classifyName(QString::fromUtf8(e.rawName)).name;
        if (seen.contains(name))
            return name;
        seen.insert(name);
    }
    return {};
}

// A queue between two threads; pop() waits for an item and gives none once the queue is closed
// and empty.
template <typename T> class Handover
{
public:
    // Does not wait and has no upper limit. What bounds the memory is that the users of the queues
    // circulate a fixed number of buffers: whoever wants to fill one first has to pop() a spare
    // one.
    void push(T item)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_items.push_back(std::move(item));
        }
        m_ready.notify_one();
    }
    std::optional<T> pop()
    {
        std::unique_lock lock(m_mutex);
        // The condition is tested again on each wake-up, which also covers a wake-up without
        // cause. Items still queued when close() comes are handed out before the end is reported;
        // ArchiveTarget::finish() depends on that for its last pieces.
        m_ready.wait(lock, [&] { return !m_items.empty() || m_closed; });
        if (m_items.empty())
            return std::nullopt;
        T item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }
    void close()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        // All waiting threads are woken, not one: after the close none of them can count on
        // another push to wake it.
        m_ready.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<T> m_items;
    bool m_closed = false;
};

// Pieces of a megabyte: large enough that the system calls cost little, small enough that a few
// of them in flight stay in the processor's cache. Eight in flight each way keep the threads
// busy without holding much memory.
constexpr qsizetype piece = 1024 * 1024;
// Used for both directions: ArchiveTarget has seven spare buffers besides the one being filled,
// FileReader has eight in its pool.
constexpr int piecesInFlight = 8;

// Writes at an absolute place and leaves the file position alone, so the order of the pieces does
// not matter. A write may take fewer bytes than offered, so the rest is tried again further on. An
// interrupted call is repeated; a result of 0 counts as failure, as the loop could otherwise go on
// for ever.
bool writeAll(int fd, const char* data, qint64 length, qint64 offset)
{
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(length), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= n;
        offset += n;
    }
    return true;
}

// The archive file libzip writes into. libzip hands over its data in pieces of 8 KiB and
// computes every checksum itself on the thread that closes the archive; gathered into pieces of a
// megabyte and written by a thread of its own, the writing runs beside the checksums instead of
// after them. Each piece carries its place in the file, so libzip's going back to complete a
// header does not wait for the writing. A QSaveFile below replaces the target only when the whole
// archive is written.
struct ArchiveTarget
{
    // One gathered stretch of the archive and the place where it belongs. Later blocks may lie
    // before earlier ones or overlap them, so the single writer thread has to take them in the
    // order of the queue.
    struct Block
    {
        QByteArray bytes;
        qint64 offset = 0;
    };
    QString path;
    // Exists from ZIP_SOURCE_BEGIN_WRITE until the commit or rollback. Both threads use its
    // descriptor, so they have to be joined before it is committed, cancelled or released.
    std::unique_ptr<QSaveFile> file;
    QByteArray current; // gathers what libzip writes, from `currentAt` on
    qint64 currentAt = 0;
    qint64 position = 0; // where libzip writes next
    qint64 extent = 0;   // the file's size once everything handed over is written
    // The buffers go round in a circle: `current` is filled, goes through `work` to the writer,
    // and comes back empty through `spare`. The writer passes on the range it has dealt with
    // through `toDisk`.
    Handover<Block> work;
    Handover<QByteArray> spare;
    std::thread writer;
    Handover<std::pair<qint64, qint64>> toDisk; // ranges written, offset and length
    std::thread syncer;
    // Set by the writer and read on libzip's thread, hence atomic. A failure shows up at a later
    // ZIP_SOURCE_WRITE or, at the latest, in finish().
    std::atomic<bool> writeFailed{false};
    zip_error_t error{};

    // A std::thread that is destroyed while still joinable ends the program, so the threads are
    // brought to their end here if neither commit nor rollback has done it.
    ~ArchiveTarget() { finish(); }

    void start()
    {
        const int fd = file->handle();
        writeFailed = false;
        // Counts from 1 because `current` is the eighth buffer. The extra 64 KiB are there because
        // write() looks at the size after appending: a buffer one byte short of a megabyte still
        // takes a whole further write without growing its memory.
        for (int i = 1; i < piecesInFlight; ++i) {
            QByteArray bytes;
            bytes.reserve(piece + 64 * 1024);
            spare.push(std::move(bytes));
        }
        current.reserve(piece + 64 * 1024);
        current.resize(0);
        position = currentAt = extent = 0;
        writer = std::thread([this, fd] {
            while (std::optional<Block> b = work.pop()) {
                // After a failure the remaining blocks are no longer written but still go back to
                // `spare`. Without that, handOver() on libzip's thread would wait for ever for an
                // empty buffer.
                if (!writeFailed && !writeAll(fd, b->bytes.constData(), b->bytes.size(), b->offset))
                    writeFailed = true;
                toDisk.push({b->offset, b->bytes.size()});
                b->bytes.resize(0); // keeps its memory for the next piece
                spare.push(std::move(b->bytes));
            }
        });
        // The disk starts on each piece once it is written, so that the sync at the commit waits
        // for little more than the last one; on a thread of its own, for handing the pages to the
        // disk costs about a fifth of writing them.
        syncer = std::thread([this, fd] {
            while (std::optional<std::pair<qint64, qint64>> range = toDisk.pop()) {
#ifdef __linux__
                ::sync_file_range(fd, off_t(range->first), off_t(range->second), SYNC_FILE_RANGE_WRITE);
#else
                Q_UNUSED(fd);
#endif
            }
        });
    }
    // libzip goes back to complete each header once the entry's data is written: while the header
    // is still in the piece being gathered, it is completed there, so that a small entry costs
    // one piece and not three.
    void write(const char* data, qint64 length)
    {
        // A write can join the gathered piece if it begins inside it or directly at its end. Any
        // other place hands the piece over and begins a new one there. With `currentAt` at 1 MiB
        // and 5000 bytes gathered, going back to position 0 starts a new piece.
        if (current.isEmpty() || position < currentAt || position > currentAt + current.size()) {
            handOver();
            currentAt = position;
        }
        // The part that lies over gathered bytes replaces them and the rest is appended. With 5000
        // bytes gathered from 0 on, 12 bytes at position 14 are all replaced in place; 8192 bytes
        // at position 5000 have no overlap and are all appended.
        const qint64 at = position - currentAt;
        const qint64 over = qMin(length, current.size() - at);
        memcpy(current.data() + at, data, size_t(over));
        current.append(data + over, qsizetype(length - over));
        position += length;
        if (current.size() >= piece)
            handOver();
    }
    void handOver()
    {
        if (current.isEmpty())
            return;
        // Has to be worked out before the next line moves the bytes away. The maximum is needed
        // because a piece that only completes an early header ends far before the end of the file.
        extent = qMax(extent, currentAt + current.size());
        work.push({std::move(current), currentAt});
        // Waits until the writer has given back a buffer if all are on their way. This is what
        // holds libzip back when the disk is slower than the checksums.
        current = spare.pop().value_or(QByteArray());
    }
    // Waits for every piece handed over; true when all of them were written.
    bool finish()
    {
        // Makes a second call harmless: commit, rollback and the destructor all come through here,
        // and after the first join, or if start() was not reached, there is nothing left but the
        // result.
        if (!writer.joinable())
            return !writeFailed;
        // The order matters. The last piece goes in before `work` closes; the writer is joined
        // before `toDisk` closes, since it still adds ranges; the syncer is joined last, so that
        // on return neither thread uses the descriptor and the caller may commit or close the
        // file.
        handOver();
        work.close();
        writer.join();
        spare.close();
        toDisk.close();
        syncer.join();
        return !writeFailed;
    }
    // Keeps the code for the ZIP_SOURCE_ERROR command, with which libzip asks for the reason after
    // a -1.
    zip_int64_t fail(int code)
    {
        lz().zip_error_set(&error, code, 0);
        return -1;
    }
};

// The callback through which libzip drives an ArchiveTarget. A new archive runs through begin,
// then a mixture of writes, tells and seeks, then commit or rollback, and at the end free. The
// reading commands are answered as for an empty file.
zip_int64_t archiveTarget(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* t = static_cast<ArchiveTarget*>(state);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT: {
        // An empty file as far as libzip can tell: the archive is always written new.
        auto* st = sourceArgs<zip_stat_t>(data, length, &t->error);
        if (!st)
            return -1;
        lz().zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE;
        st->size = 0;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_READ: // nothing to read
    case ZIP_SOURCE_TELL:
        return 0;
    case ZIP_SOURCE_SEEK:
        // Lets libzip check the seek against a file of length 0 at position 0, so that only a seek
        // to the beginning succeeds.
        return lz().zip_source_seek_compute_offset(0, 0, data, length, &t->error) < 0 ? -1 : 0;
    case ZIP_SOURCE_BEGIN_WRITE:
        t->file = std::make_unique<QSaveFile>(t->path);
        // Unbuffered, because the writer thread writes to the descriptor past the QSaveFile; a
        // buffer of its own would know nothing of those bytes.
        if (!t->file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return t->fail(ZIP_ER_OPEN);
        t->start();
        return 0;
    case ZIP_SOURCE_WRITE:
        // The writing happens later on another thread, so this reports the failure of an earlier
        // piece. The bytes of the present call are accepted before they are on the disk.
        if (t->writeFailed)
            return t->fail(ZIP_ER_WRITE);
        t->write(static_cast<const char*>(data), qint64(length));
        return zip_int64_t(length);
    case ZIP_SOURCE_TELL_WRITE:
        return t->position;
    case ZIP_SOURCE_SEEK_WRITE: {
        const auto* args = sourceArgs<zip_source_args_seek_t>(data, length, &t->error);
        if (!args)
            return -1;
        // The end of the file is the larger of what was handed over and what is still being
        // gathered: with `extent` at 1 048 576, `currentAt` the same and 200 bytes gathered,
        // SEEK_END counts from 1 048 776.
        const qint64 base = args->whence == SEEK_CUR   ? t->position
                            : args->whence == SEEK_END ? qMax(t->extent, t->currentAt + t->current.size())
                                                       : 0;
        const qint64 to = base + args->offset;
        if (to < 0)
            return t->fail(ZIP_ER_SEEK);
        // Only the position is noted. Whether the gathered piece can still be used is decided by
        // the next write().
        t->position = to;
        return 0;
    }
    case ZIP_SOURCE_COMMIT_WRITE:
        // All pieces have to be in the file before commit() renames it to the target. If one could
        // not be written, commit() is not called and the target keeps its old contents.
        if (!t->finish() || !t->file->commit())
            return t->fail(ZIP_ER_WRITE);
        t->file.reset();
        return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
        // The threads are stopped first, as they still write to the file that is cancelled next.
        t->finish();
        if (t->file)
            t->file->cancelWriting();
        t->file.reset(); // a cancelled QSaveFile leaves the target as it was
        return 0;
    case ZIP_SOURCE_REMOVE:
        QFile::remove(t->path);
        return 0;
    case ZIP_SOURCE_ERROR:
        return lz().zip_error_to_data(&t->error, data, length);
    case ZIP_SOURCE_FREE:
        lz().zip_error_fini(&t->error);
        // The state belongs to the libzip source from the moment the source is created, so this is
        // where it ends.
        delete t;
        return 0;
    default:
        return t->fail(ZIP_ER_OPNOTSUPP);
    }
}

// The pictures and sounds of an archive, read in order by a thread of their own a few pieces ahead
// of libzip, which takes them in pieces of 8 KiB on the thread that computes the checksums.
class FileReader
{
public:
    // What the reading thread passes on. A file arrives as its pieces of data in order, followed
    // by one piece without bytes; `failed` on that last one tells an error from a normal end.
    struct Piece
    {
        QByteArray bytes; // empty: the file's end
        int file = 0;
        bool failed = false;
    };
    struct File
    {
        QString path;
        qint64 size = 0; // what libzip was told; a file that has grown since is read only so far
    };

    explicit FileReader(QList<File> files) : m_files(std::move(files))
    {
        // The whole pool of buffers. Pieces that are read but not yet used hold theirs, so the
        // thread can be at most eight pieces ahead.
        for (int i = 0; i < piecesInFlight; ++i)
            m_spare.push(QByteArray(piece, Qt::Uninitialized));
    }
    ~FileReader()
    {
        // Closing `m_spare` ends a thread that waits for a buffer. One in the middle of reading
        // goes on until the remaining spare buffers are used up; `m_full` has no limit, so it
        // cannot get stuck there before the join.
        m_spare.close();
        if (m_thread.joinable())
            m_thread.join();
    }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    void start()
    {
        // Separate from the constructor, so that writeArchive() can begin reading once all entries
        // are registered. Without a start there is no thread, and the destructor has nothing to
        // join.
        m_thread = std::thread([this] { run(); });
    }
    // The next piece of file `index`; pieces of files that libzip left unfinished are passed over.
    Piece next(int index)
    {
        for (;;) {
            // Files have to be asked for in rising order, since a piece is handed out once.
            // Left-over pieces of earlier files give their buffers back; a piece of a later file,
            // or the end of the queue, means that nothing of this file is left to come, which is
            // reported as a failure.
            std::optional<Piece> p = m_full.pop();
            if (!p)
                return {{}, index, true};
            if (p->file >= index)
                return p->file == index ? std::move(*p) : Piece{{}, index, true};
            giveBack(std::move(p->bytes));
        }
    }
    void giveBack(QByteArray bytes)
    {
        // Lets through only buffers with the full memory of a piece. End pieces and arrays that
        // were moved from also arrive here and would be useless in the pool.
        if (bytes.capacity() >= piece)
            m_spare.push(std::move(bytes));
    }

private:
    void run()
    {
        for (int index = 0; index < m_files.size(); ++index) {
            const File& f = m_files.at(index);
            const int fd = ::open(QFile::encodeName(f.path).constData(), O_RDONLY | O_CLOEXEC);
            bool failed = fd < 0;
            // A file of size 0 skips the loop and sends just its end piece; so does one that could
            // not be opened, with `failed` set.
            for (qint64 done = 0; !failed && done < f.size;) {
                // Waits here while all eight buffers are filled or in use. No buffer means that
                // the FileReader is being destroyed: the thread stops without finishing its files.
                std::optional<QByteArray> bytes = m_spare.pop();
                if (!bytes) {
                    ::close(fd);
                    return;
                }
                // The buffer comes back with the length of its last use, so it is brought to full
                // size before reading into it.
                bytes->resize(piece);
                const ssize_t n = ::read(fd, bytes->data(), size_t(qMin<qint64>(piece, f.size - done)));
                if (n < 0 && errno == EINTR) {
                    m_spare.push(std::move(*bytes));
                    continue;
                }
                // A result of 0 before `f.size` means that the file has become shorter since it
                // was measured; it ends early without counting as failed. Only a negative result
                // is an error.
                if (n <= 0) {
                    failed = n < 0;
                    m_spare.push(std::move(*bytes));
                    break;
                }
                bytes->resize(n);
                done += n;
                m_full.push({std::move(*bytes), index, false});
            }
            if (fd >= 0)
                ::close(fd);
            m_full.push({{}, index, failed});
        }
        // Without this, a next() past the last file would wait for ever.
        m_full.close();
    }

    QList<File> m_files;
    Handover<QByteArray> m_spare;
    Handover<Piece> m_full;
    std::thread m_thread;
};

// A picture or sound as libzip reads it, from the reader's pieces.
struct ArchiveInput
{
    // A reference, so the reader has to live longer than the libzip sources that use it.
    FileReader& reader;
    int index = 0;
    qint64 size = 0;
    time_t mtime = 0;
    FileReader::Piece current;
    qsizetype at = 0; // the next byte of `current` to hand out
    // Once set, reads answer 0 without asking the reader again, since its next piece would belong
    // to the following file.
    bool ended = false;
    zip_error_t error{};

    zip_int64_t fail(int code)
    {
        lz().zip_error_set(&error, code, 0);
        return -1;
    }
};

// The callback through which libzip reads one picture or sound at zip_close(). It offers reading
// without seeking, as the pieces come through once and in order.
zip_int64_t archiveInput(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* in = static_cast<ArchiveInput*>(state);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_READABLE;
    case ZIP_SOURCE_STAT: {
        auto* st = sourceArgs<zip_stat_t>(data, length, &in->error);
        if (!st)
            return -1;
        lz().zip_stat_init(st);
        // Size and time are the values taken when the list of files was made; the file is not
        // looked at again here.
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        st->size = zip_uint64_t(in->size);
        st->mtime = in->mtime;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN:
        in->current = {};
        in->at = 0;
        in->ended = false;
        return 0;
    case ZIP_SOURCE_READ: {
        if (in->ended)
            return 0;
        // Also true on the first read, when `current` is still empty. The used buffer is given
        // back before waiting for the next piece, so that the reading thread can fill it
        // meanwhile.
        if (in->at == in->current.bytes.size()) {
            in->reader.giveBack(std::move(in->current.bytes));
            in->current = in->reader.next(in->index);
            in->at = 0;
            if (in->current.failed)
                return in->fail(ZIP_ER_READ);
            if (in->current.bytes.isEmpty()) {
                in->ended = true;
                return 0;
            }
        }
        // Hands out what is left of the piece at most. A read that gets fewer bytes than it asked
        // for is allowed; libzip asks again.
        const qsizetype n = qMin<qsizetype>(qsizetype(length), in->current.bytes.size() - in->at);
        memcpy(data, in->current.bytes.constData() + in->at, size_t(n));
        in->at += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        // Also returns the buffer of a piece that was not read to its end, so that the pool does
        // not shrink when libzip stops early.
        in->reader.giveBack(std::move(in->current.bytes));
        in->current = {};
        return 0;
    case ZIP_SOURCE_ERROR:
        return lz().zip_error_to_data(&in->error, data, length);
    case ZIP_SOURCE_FREE:
        in->reader.giveBack(std::move(in->current.bytes));
        lz().zip_error_fini(&in->error);
        delete in;
        return 0;
    default:
        return in->fail(ZIP_ER_OPNOTSUPP);
    }
}

// Once the source exists it owns the ArchiveInput, which ends with ZIP_SOURCE_FREE. If libzip
// cannot create the source, that command will not come, so the state is released here and the
// caller gets null.
zip_source_t* inputSource(zip_t* za, FileReader& reader, int index, const FileReader::File& file, time_t mtime)
{
    auto* in = new ArchiveInput{reader, index, file.size, mtime, {}, 0, false, {}};
    lz().zip_error_init(&in->error);
    zip_source_t* source = lz().zip_source_function(za, archiveInput, in);
    if (!source) {
        lz().zip_error_fini(&in->error);
        delete in;
    }
    return source;
}

QString crcRefusal()
{
    return QStringLiteral("Seine Prüfsumme stimmt nicht: die Daten sind beschädigt oder das Archiv gibt eine falsche "
                          "Größe an.");
}

bool isPictureFileName(const QString& name)
{
    // The rights notice lies in the same folder as the pictures but is not one of them: it is
    // neither listed nor shown as a thumbnail. Its name counts in any case.
    return name.compare(rightsNoticeName, Qt::CaseInsensitive) != 0;
}

// The same file by whatever path leads to it, from the one look that also tells a regular file: a
// path made canonical costs a look at every folder on the way. Empty when there is no such file.
QString fileIdentity(const QString& localPath)
{
#ifdef Q_OS_WIN
    return programfolder::isRegularFile(localPath) ? QFileInfo(localPath).canonicalFilePath() : QString();
#else
    // Device and inode together name a file, for example "2049:131". stat() follows links, so two
    // paths to one file give the same text and planExport() packs it once.
    struct stat st;
    if (localPath.isEmpty() || ::stat(QFile::encodeName(localPath).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return QString::number(quint64(st.st_dev)) + QLatin1Char(':') + QString::number(quint64(st.st_ino));
#endif
}

// A file name that can stand in an archive and on any system: characters that the name rules
// refuse become "_".
QString portableFileName(QString name)
{
    // For example "a:b?.jpg" becomes "a_b_.jpg".
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringLiteral(":*?\"<>|\\/").contains(c))
            c = QLatin1Char('_');
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    // The underscore in front deals with what replacing characters cannot: nothing left at all, a
    // device name ("CON.jpg" becomes "_CON.jpg") or a leading space.
    if (name.isEmpty() || !partRefusal(name).isEmpty())
        name = QLatin1Char('_') + name;
    return name;
}

} // namespace

// ---- The name rules ----

EntryName classifyName(const QString& rawName)
{
    EntryName e;
    QString n = rawName;
    // Comes before all checks, so that a name with backslashes is split and judged like any other:
    // "Fotos\..\x" has the part ".." too.
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An "ä" may be one character or an "a" with a combining mark. After this both are the same
    // name, which the comparisons for duplicates and topics rely on. The changed name is kept even
    // for a refused entry, for the message.
    n = n.normalized(QString::NormalizationForm_C);
    e.name = n;
    const auto refuse = [&](const QString& why) {
        e.kind = EntryName::Kind::Refused;
        e.reason = why;
        return e;
    };
    if (n.isEmpty())
        return refuse(QStringLiteral("Der Name ist leer."));
    if (n.startsWith(QLatin1Char('/')))
        return refuse(QStringLiteral("Der Name ist absolut."));
    for (const QChar c : std::as_const(n)) {
        // The replacement character shows that bytes could not be decoded as text.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::ReplacementCharacter)
            return refuse(QStringLiteral("Der Name enthält Steuerzeichen oder unlesbare Zeichen."));
        if (QStringLiteral(":*?\"<>|").contains(c))
            return refuse(QStringLiteral("Der Name enthält das Zeichen „%1“, das nicht in Dateinamen gehört.").arg(c));
    }
    // A slash at the end marks a folder. Just one is removed, so "Fotos//" keeps an empty part and
    // is refused.
    const bool folder = n.endsWith(QLatin1Char('/'));
    if (folder)
        n.chop(1);
    const QStringList parts = n.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        const QString why = partRefusal(part);
        if (!why.isEmpty())
            return refuse(why);
    }
    const QString& top = parts.constFirst();
    const QString placeRefusal =
        QStringLiteral("Diese Stelle gehört nicht zu einem Übungspaket (erlaubt sind Dateien/THEMA.ueb, Fotos/THEMA/…, "
                       "Sound/THEMA/… und %1).")
            .arg(manifestName);
    if (folder) {
        const bool mediaFolder = top == picturesPart || top == soundsPart;
        // Accepted are "Dateien/", "Fotos/" and "Sound/", and below the last two one folder for a
        // topic. "Dateien/Tiere/" is refused, because exercises lie directly in "Dateien".
        if ((parts.size() == 1 && (top == exercisesPart || mediaFolder)) || (parts.size() == 2 && mediaFolder)) {
            e.kind = EntryName::Kind::Folder;
            e.topic = parts.size() == 2 ? parts.at(1) : QString();
            return e;
        }
        return refuse(placeRefusal);
    }
    if (parts.size() == 1 && top == manifestName) {
        e.kind = EntryName::Kind::Manifest;
        return e;
    }
    // More than four characters, so that something is left for the topic: the bare name ".ueb" is
    // refused.
    if (parts.size() == 2 && top == exercisesPart && parts.at(1).endsWith(QLatin1String(".ueb")) &&
        parts.at(1).size() > 4) {
        e.kind = EntryName::Kind::Exercise;
        e.file = parts.at(1);
        e.topic = e.file.chopped(4);
        // The topic also names the folders for pictures and sounds, so it has to pass on its own.
        // "a..ueb" is acceptable as a file name, but its topic "a." ends with a dot and is
        // refused.
        const QString why = partRefusal(e.topic);
        if (!why.isEmpty())
            return refuse(why);
        return e;
    }
    // "Fotos/Tiere/hund.jpg" has three parts and becomes a picture with the topic "Tiere" and the
    // file "hund.jpg". Deeper folders have more parts and fall through to the refusal.
    if (parts.size() == 3 && (top == picturesPart || top == soundsPart)) {
        e.kind = top == picturesPart ? EntryName::Kind::Picture : EntryName::Kind::Sound;
        e.topic = parts.at(1);
        e.file = parts.at(2);
        return e;
    }
    return refuse(placeRefusal);
}

bool topicExists(const Folders& folders, const QString& topic)
{
    // Any one of the three places is enough: a folder of pictures left without its exercise also
    // makes the topic count as existing.
    return QFileInfo::exists(
               folders.resolve(Folders::exercisesFolder + QLatin1Char('\\') + topic + QStringLiteral(".ueb"))) ||
           QFileInfo::exists(folders.picturesOf(topic)) || QFileInfo::exists(folders.soundsOf(topic));
}

// ---- Writing ----

bool planExport(const Exercise& exercise, ExportPlan* plan, QString* error)
{
    // Gathered in a local plan that is moved to the caller only at the end, so that a refusal
    // leaves *plan as it was. Nothing is written here; writeArchive() carries the plan out.
    ExportPlan p;
    p.topic = exercise.titleTopic().isEmpty() ? exercise.topic() : exercise.titleTopic();
    if (p.topic.isEmpty()) {
        *error = QStringLiteral("Die Übung hat noch kein Thema. Bitte bei Nr. 1 ein Thema eintragen.");
        return false;
    }
    // Tries the topic in the path of an imagined picture, so that it is held to the same rules as
    // when reading. A topic "a/b" would give four parts and is refused.
    if (classifyName(picturesPart + QLatin1Char('/') + p.topic + QStringLiteral("/x")).kind !=
        EntryName::Kind::Picture) {
        *error = QStringLiteral("Das Thema „%1“ kann keinen Ordner benennen und so nicht weitergegeben werden.")
                     .arg(p.topic);
        return false;
    }
    // The paths of pictures and sounds are rewritten in this table, not in the exercise that is
    // being passed on.
    Grid table;
    table.copyFrom(exercise.table());

    // The bookkeeping for one media folder of the archive. `used` holds names without regard to
    // case, so that "Hund.jpg" and "hund.jpg" do not meet on a system that takes them for the same
    // file.
    struct Folder
    {
        QString part;
        QHash<QString, QString> nameOfSource; // file identity -> file name in the archive
        QSet<QString> used;                   // case-folded file names
    };
    Folder pictures{picturesPart, {}, {}};
    Folder sounds{soundsPart, {}, {}};

    const QString notice = exercise.localPath(Folders::picturesFolder + p.topic + QLatin1Char('\\') + rightsNoticeName);
    if (programfolder::isRegularFile(notice)) {
        // The notice takes its name first; a picture of the same name has to give way with a
        // number.
        pictures.used.insert(rightsNoticeName.toCaseFolded());
        p.files.append({notice, picturesPart + QLatin1Char('/') + p.topic + QLatin1Char('/') + rightsNoticeName});
    }

    // Deals with one cell: finds the file, settles its name in the archive, adds it to the plan
    // when it is new, and writes the new path into the table. An empty cell stays empty.
    const auto take = [&](Folder& folder, int column, int row) {
        const QString stored = table.cell(column, row);
        if (stored.isEmpty())
            return;
        const QString local = exercise.localPath(stored);
        QString name = portableFileName(programfolder::fileNameOf(stored));
        const QString key = fileIdentity(local);
        // A missing file is noted for the question to the user and does not stop the export. Its
        // cell is still rewritten to the place within the package.
        if (key.isEmpty()) {
            p.missing.append(stored);
        } else {
            const auto known = folder.nameOfSource.constFind(key);
            // The same file used in several rows is packed once, and all those rows get the same
            // name.
            if (known != folder.nameOfSource.constEnd()) {
                name = *known;
            } else {
                const QString ext = programfolder::extensionOf(name);
                const QString stem = name.chopped(ext.size());
                // Counts up from 2 until the name is free: with the stem "hund" and the extension
                // ".jpg" the second different file becomes "hund-2.jpg" and the third
                // "hund-3.jpg".
                for (int n = 2; folder.used.contains(name.toCaseFolded()); ++n)
                    name = stem + QLatin1Char('-') + QString::number(n) + ext;
                folder.used.insert(name.toCaseFolded());
                folder.nameOfSource.insert(key, name);
                p.files.append({local, folder.part + QLatin1Char('/') + p.topic + QLatin1Char('/') + name});
            }
        }
        table.setCell(column, row, folder.part + QLatin1Char('\\') + p.topic + QLatin1Char('\\') + name);
    };
    // Files already in the topic's folders keep their names; the others give way to them.
    const auto inTopic = [&](const QString& part, const QString& stored) {
        // Exactly two backslashes: "Fotos\Tiere\hund.jpg" lies directly in the topic's folder, one
        // with a further folder below does not.
        return stored.startsWith(part + QLatin1Char('\\') + p.topic + QLatin1Char('\\')) &&
               stored.count(QLatin1Char('\\')) == 2;
    };
    // The first pass takes the cells that already point into the topic's folders, the second the
    // rest. If row 1 names "hund.jpg" from elsewhere and row 5 "Fotos\Tiere\hund.jpg", row 5 keeps
    // its name and row 1 gets the number. A cell rewritten in the first pass lies in the topic's
    // folder, so the second does not take it again.
    for (const bool firstPass : {true, false}) {
        for (int row = 1; row < table.rowCountTotal(); ++row) {
            if (inTopic(picturesPart, table.cell(Exercise::PictureColumn, row)) == firstPass)
                take(pictures, Exercise::PictureColumn, row);
            if (inTopic(soundsPart, table.cell(Exercise::SoundColumn, row)) == firstPass)
                take(sounds, Exercise::SoundColumn, row);
        }
    }
    // Rows with a name count as entries, from row 1 on; Archive::open() counts the same way when
    // it reads the exercise back.
    for (int row = 1; row < table.rowCountTotal(); ++row)
        if (!table.cell(Exercise::NameColumn, row).isEmpty())
            ++p.entries;
    if (sounds.used.size() > limits::maxSounds || pictures.used.size() > limits::maxPictures) {
        *error = QStringLiteral("Die Übung hat mehr Bilder oder Sounds, als ein Übungspaket fassen kann.");
        return false;
    }
    // Taken after the passes above, so that the packed exercise has the new paths.
    p.exercise = gridtext::toBytes(table);
    *plan = std::move(p);
    return true;
}

QString missingFilesQuestion(const QStringList& missing)
{
    // Shows ten names at most but gives the full number: with 12 missing files ten are listed,
    // followed by "…".
    QStringList shown = missing.mid(0, 10);
    if (missing.size() > shown.size())
        shown << QStringLiteral("…");
    // The names go in last, so a "%1" in one of them is not replaced.
    return QStringLiteral("%1 Dateien fehlen: %2 Trotzdem weitergeben?").arg(missing.size()).arg(shown.join(", "));
}

bool writeArchive(const ExportPlan& plan, const QString& target, QString* error)
{
    const auto fail = [&](const QString& why) {
        *error = QStringLiteral("Das Übungspaket „%1“ konnte nicht geschrieben werden: %2")
                     .arg(QDir::toNativeSeparators(target), why);
        return false;
    };
    QString missing;
    if (!ziplib::load(&missing))
        return fail(missing);
    // A bare pointer, because its owner changes: until the source is created it is released by
    // hand, afterwards through the source. Once zip_open_from_source() succeeds, the source in
    // turn belongs to the archive.
    auto* state = new ArchiveTarget;
    state->path = target;
    lz().zip_error_init(&state->error);
    zip_error_t openError;
    lz().zip_error_init(&openError);
    zip_source_t* output = lz().zip_source_function_create(archiveTarget, state, &openError);
    if (!output) {
        lz().zip_error_fini(&state->error);
        delete state;
        lz().zip_error_fini(&openError);
        return fail(zipOpenReason(ZIP_ER_MEMORY));
    }
    zip_t* za = lz().zip_open_from_source(output, ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!za) {
        // The code has to be read before the error is released. Freeing the source sends
        // ZIP_SOURCE_FREE, which deletes `state`.
        const int code = lz().zip_error_code_zip(&openError);
        lz().zip_error_fini(&openError);
        lz().zip_source_free(output);
        return fail(zipOpenReason(code));
    }
    lz().zip_error_fini(&openError);
    // Has to stay in place until zip_close(): a buffer source made with 0 as its last argument
    // refers to these bytes and neither copies nor frees them. The same holds for plan.exercise.
    const QByteArray manifest = QStringLiteral("Namfindel-Übungspaket\nProgrammversion: %1\nThema: %2\nEinträge: %3\n")
                                    .arg(QStringLiteral(NAMFINDEL_VERSION), plan.topic)
                                    .arg(plan.entries)
                                    .toUtf8();
    // Registers a source under its name; the data is read at zip_close(). A source that libzip has
    // accepted belongs to the archive, one it refused is freed here. A source that could not be
    // created counts as failure.
    const auto add = [&](const QString& name, zip_source_t* source, bool compress, time_t mtime) {
        if (!source)
            return false;
        const zip_int64_t index = lz().zip_file_add(za, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            lz().zip_source_free(source);
            return false;
        }
        lz().zip_set_file_compression(za, zip_uint64_t(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        // Marks the entry as an ordinary file with the rights 0644. The Unix mode stands in the
        // upper 16 bits, where Archive::open() looks for it.
        lz().zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644) << 16);
        if (mtime > 0)
            lz().zip_file_set_mtime(za, zip_uint64_t(index), mtime, 0);
        return true;
    };
    const time_t now = time_t(QDateTime::currentSecsSinceEpoch());
    bool ok =
        add(exercisesPart + QLatin1Char('/') + plan.topic + QStringLiteral(".ueb"),
            lz().zip_source_buffer(za, plan.exercise.constData(), zip_uint64_t(plan.exercise.size()), 0), true, now) &&
        add(manifestName, lz().zip_source_buffer(za, manifest.constData(), zip_uint64_t(manifest.size()), 0), true,
            now);
    // Kept in the order of plan.files: the index given to inputSource() is the position in this
    // list, and the reading thread delivers the files in the same order as the entries are added.
    QList<FileReader::File> files;
    QList<time_t> mtimes;
    for (const ExportFile& f : plan.files) {
        const QFileInfo info(f.source);
        files.append({f.source, info.size()});
        mtimes.append(time_t(info.lastModified().toSecsSinceEpoch()));
    }
    FileReader reader(files); // outlives the archive, which reads its files at the close
    for (int i = 0; ok && i < plan.files.size(); ++i) {
        const QString& name = plan.files.at(i).archiveName;
        // Text is compressed; pictures and sounds are stored as they are, which lets
        // Archive::readStored() take them directly from the file later.
        ok = add(name, inputSource(za, reader, i, files.at(i), mtimes.at(i)), name.endsWith(QLatin1String(".txt")),
                 mtimes.at(i));
    }
    if (ok)
        reader.start();
    if (!ok) {
        // The text belongs to the archive and is copied before zip_discard() releases it.
        const QString why = QString::fromUtf8(lz().zip_strerror(za));
        lz().zip_discard(za);
        return fail(why);
    }
    // The real work happens here: libzip takes the entries from their sources, computes checksums
    // and writes through archiveTarget(), up to the commit. When it fails the archive still exists
    // and has to be discarded, which also frees the sources while `reader` is still alive.
    if (lz().zip_close(za) != 0) {
        const QString why = QString::fromUtf8(lz().zip_strerror(za));
        lz().zip_discard(za);
        return fail(why);
    }
    return true;
}

// ---- Reading ----

Archive::~Archive()
{
    // Discards instead of closing, as there is nothing to write back. The handle may still be null
    // if open() gave up early.
    if (m_zip)
        lz().zip_discard(zipOf(m_zip));
}

std::unique_ptr<Archive> Archive::open(const QString& localPath, QString* error)
{
    // Refuses the package as a whole. Problems with a single entry set *error through
    // entryRefusal() instead, so that the message names the entry.
    const auto refuse = [&](const QString& why) {
        *error = archiveRefusal(localPath, why);
        return nullptr;
    };
    QString missing;
    if (!ziplib::load(&missing))
        return refuse(missing);
    const QFileInfo info(localPath);
    if (!info.exists())
        return refuse(QStringLiteral("Die Datei wurde nicht gefunden."));
    if (!programfolder::isRegularFile(localPath))
        return refuse(QStringLiteral("Das ist keine gewöhnliche Datei."));
    // Stored entries make the archive a little larger than its contents, never much.
    if (info.size() > limits::maxTotalBytes + 16 * 1024 * 1024)
        return refuse(QStringLiteral("Die Datei ist größer, als ein Übungspaket sein kann (%1 MiB).")
                          .arg(mib(limits::maxTotalBytes)));
    // Comes before zip_open(), which would already build the whole directory in memory.
    const qint64 declared = declaredEntryCount(localPath);
    if (declared < 0)
        return refuse(zipOpenReason(ZIP_ER_NOZIP));
    if (declared > maxItems)
        return refuse(QStringLiteral("Es hat %1 Einträge, ein Übungspaket höchstens %2.").arg(declared).arg(maxItems));

    std::unique_ptr<Archive> a(new Archive);
    a->m_path = localPath;
    int code = 0;
    zip_t* za = lz().zip_open(QFile::encodeName(localPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    // ZIP_ER_EXISTS is libzip's answer to two entries of one name. If the name cannot be found
    // out, the general reason below is used.
    if (!za && code == ZIP_ER_EXISTS) {
        const QString twice = firstDuplicateName(localPath);
        if (!twice.isEmpty()) {
            *error = entryRefusal(twice, QStringLiteral("Der Name kommt zweimal vor."));
            return nullptr;
        }
    }
    if (!za)
        return refuse(zipOpenReason(code));
    // From here on the Archive owns the handle, so each early return below releases it through the
    // destructor.
    a->m_zip = za;
    // Counted again, because the entries below come from libzip's own directory and not from the
    // number in the end record.
    const zip_int64_t count = lz().zip_get_num_entries(za, 0);
    if (count > maxItems)
        return refuse(QStringLiteral("Es hat %1 Einträge, ein Übungspaket höchstens %2.").arg(count).arg(maxItems));
    QList<DirectoryEntry> directory;
    {
        QFile f(localPath);
        if (f.open(QIODevice::ReadOnly))
            directory = directoryOf(f);
    }
    // The two lists are matched by position, which makes sense only if they have the same length.
    // With an empty list all entries are read through libzip.
    if (directory.size() != count)
        directory.clear();

    QSet<QString> seen;
    qint64 total = 0;
    bool hasExercise = false;
    for (zip_int64_t i = 0; i < count; ++i) {
        // Names without the UTF-8 flag are CP437, as the format says.
        const char* raw = lz().zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_STRICT);
        if (!raw)
            return refuse(QStringLiteral("Der Name des Eintrags %1 ist nicht lesbar.").arg(i + 1));
        Item item;
        item.index = i;
        item.name = classifyName(QString::fromUtf8(raw));
        const QString& name = item.name.name;
        if (item.name.kind == EntryName::Kind::Refused) {
            *error = entryRefusal(name, item.name.reason);
            return nullptr;
        }
        // Names that differ only in case would become one file on some systems, so "Hund.jpg" next
        // to "hund.jpg" is refused.
        if (seen.contains(name.toCaseFolded())) {
            *error = entryRefusal(name, QStringLiteral("Der Name kommt zweimal vor."));
            return nullptr;
        }
        seen.insert(name.toCaseFolded());
        zip_stat_t st;
        lz().zip_stat_init(&st);
        if (lz().zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0) {
            *error = entryRefusal(name, QStringLiteral("Seine Angaben sind nicht lesbar."));
            return nullptr;
        }
        // A field of the struct counts only if its bit in `valid` is set; the same goes for the
        // method and sizes below.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            *error = entryRefusal(name, QStringLiteral("Er ist verschlüsselt."));
            return nullptr;
        }
        if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) {
            *error =
                entryRefusal(name, QStringLiteral("Er ist mit einem Verfahren gepackt, das das Programm nicht liest."));
            return nullptr;
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (lz().zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            // The upper 16 bits hold the Unix mode, whose type bits tell files, folders, links and
            // devices apart. A mode of 0100644 gives S_IFREG. A type of 0 says nothing about the
            // kind and is let through.
            const zip_uint32_t type = (attributes >> 16) & S_IFMT;
            if (type == S_IFLNK) {
                *error = entryRefusal(name, QStringLiteral("Er ist eine Verknüpfung (Link), keine Datei."));
                return nullptr;
            }
            const bool folderType = type == S_IFDIR;
            if (type != 0 && type != S_IFREG && !folderType) {
                *error =
                    entryRefusal(name, QStringLiteral("Er ist keine gewöhnliche Datei (Gerät, Pipe oder Socket)."));
                return nullptr;
            }
            // The slash at the end of the name and the type in the mode have to agree on whether
            // this is a folder.
            if (folderType != (item.name.kind == EntryName::Kind::Folder)) {
                *error = entryRefusal(name, QStringLiteral("Name und Art (Ordner oder Datei) passen nicht zusammen."));
                return nullptr;
            }
        }
        // A size that is not given counts as 0. readEntry() then refuses the entry as soon as one
        // byte arrives.
        item.declaredSize = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        item.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
        if (!directory.isEmpty()) {
            const DirectoryEntry& d = directory.at(i);
            const char* rawName = lz().zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_RAW);
            // The direct way past libzip is opened only if both readings of the directory agree on
            // raw name, stored method, checksum and size, and the packed size equals the unpacked
            // one. Anything else gets no `localHeader` here.
            if (rawName && d.rawName == rawName && d.method == ZIP_CM_STORE && st.comp_method == ZIP_CM_STORE &&
                (st.valid & ZIP_STAT_CRC) && d.crc == st.crc && d.size == st.size && d.compressedSize == st.size) {
                item.localHeader = qint64(d.localHeader);
                item.crc = st.crc;
            }
        }
        if (item.name.kind == EntryName::Kind::Folder) {
            if (item.declaredSize != 0) {
                *error = entryRefusal(name, QStringLiteral("Ein Ordner mit Inhalt ist keine gewöhnliche Datei."));
                return nullptr;
            }
            a->m_items.append(item);
            continue;
        }
        if (item.declaredSize > limits::maxEntryBytes) {
            *error = entryRefusal(name, QStringLiteral("Er ist größer als %1 MiB.").arg(mib(limits::maxEntryBytes)));
            return nullptr;
        }
        // Cannot overflow unnoticed: what is added has just passed the limit for one entry, and
        // the sum is checked after each step.
        total += item.declaredSize;
        if (total > limits::maxTotalBytes) {
            *error = entryRefusal(
                name, QStringLiteral("Mit ihm sind die Einträge größer als %1 MiB.").arg(mib(limits::maxTotalBytes)));
            return nullptr;
        }
        // Whole-number division, with at least 1 as divisor so that a packed size of 0 does no
        // harm: 30 000 000 bytes from 100 000 give 300, which is held against maxRatio. Entries up
        // to ratioFreeBytes are exempt.
        if (item.declaredSize > limits::ratioFreeBytes &&
            item.declaredSize / qMax<qint64>(item.compressedSize, 1) > limits::maxRatio) {
            *error = entryRefusal(name, QStringLiteral("Er ist auf weniger als ein %1stel gepackt; so packt sich "
                                                       "kein Bild und kein Sound.")
                                            .arg(limits::maxRatio));
            return nullptr;
        }
        switch (item.name.kind) {
        case EntryName::Kind::Exercise:
            if (hasExercise) {
                *error = entryRefusal(name, QStringLiteral("Ein Übungspaket enthält nur eine Übung."));
                return nullptr;
            }
            if (item.declaredSize > limits::maxExerciseBytes) {
                *error = entryRefusal(
                    name,
                    QStringLiteral("Eine Übungsdatei ist höchstens %1 MiB groß.").arg(mib(limits::maxExerciseBytes)));
                return nullptr;
            }
            a->m_topic = item.name.topic;
            break;
        case EntryName::Kind::Picture:
            if (isPictureFileName(item.name.file))
                a->m_pictures << item.name.file;
            else
                a->m_hasRightsNotice = true;
            // The rights notice is not in m_pictures, so one place of maxPictures is kept free for
            // it.
            if (a->m_pictures.size() > limits::maxPictures - 1) {
                *error = entryRefusal(
                    name, QStringLiteral("Ein Übungspaket enthält höchstens %1 Bilder.").arg(limits::maxPictures - 1));
                return nullptr;
            }
            break;
        case EntryName::Kind::Sound:
            a->m_sounds << item.name.file;
            if (a->m_sounds.size() > limits::maxSounds) {
                *error = entryRefusal(
                    name, QStringLiteral("Ein Übungspaket enthält höchstens %1 Sounds.").arg(limits::maxSounds));
                return nullptr;
            }
            break;
        default:
            break;
        }
        hasExercise = hasExercise || item.name.kind == EntryName::Kind::Exercise;
        a->m_items.append(item);
    }
    // An exercise accepted by classifyName() has a topic that is not empty, so an empty one here
    // means that there was no exercise.
    if (a->m_topic.isEmpty())
        return refuse(QStringLiteral("Es enthält keine Übung (Dateien/THEMA.ueb)."));
    // A loop of its own, because the exercise that settles the topic may come after its pictures.
    // The manifest and the top folders have no topic and are passed over.
    for (const Item& item : std::as_const(a->m_items)) {
        if (!item.name.topic.isEmpty() && item.name.topic != a->m_topic) {
            *error = entryRefusal(item.name.name, QStringLiteral("Er gehört zum Thema „%1“, das Paket aber zum "
                                                                 "Thema „%2“.")
                                                      .arg(item.name.topic, a->m_topic));
            return nullptr;
        }
    }
    // The preview shows how many entries the exercise itself has, whatever the manifest says.
    for (const Item& item : std::as_const(a->m_items)) {
        if (item.name.kind != EntryName::Kind::Exercise)
            continue;
        // The exercise is read and parsed in full already here, so that a faulty one is refused
        // before the user decides about unpacking.
        QByteArray bytes;
        if (!a->readWhole(item, &bytes, error))
            return nullptr;
        Grid table(Exercise::columnCount, Exercise::rowCount);
        gridtext::Refusal why = gridtext::Refusal::None;
        if (!gridtext::readFromBytes(table, bytes, &why)) {
            *error = entryRefusal(item.name.name, gridtext::refusalText(why));
            return nullptr;
        }
        for (int row = 1; row < table.rowCountTotal(); ++row)
            if (!table.cell(Exercise::NameColumn, row).isEmpty())
                ++a->m_entryCount;
    }
    return a;
}

// Reads a stored entry without libzip and checks itself what libzip would check. The caller
// provides `in`, which is opened at first use and stays open for further entries; threads working
// at the same time need one each. `total` goes on counting across entries.
bool Archive::readStored(QFile& in, const Item& item, const std::function<bool(const char*, qint64)>& sink,
                         qint64* total, QString* error) const
{
    const QString& name = item.name.name;
    const QString damaged =
        QStringLiteral("Seine Daten sind nicht lesbar; das Archiv ist beschädigt oder abgeschnitten.");
    if (!in.isOpen()) {
        in.setFileName(m_path);
        // Unbuffered: every piece goes from the system straight into the buffer below.
        if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            *error = entryRefusal(name, damaged);
            return false;
        }
    }
    if (!in.seek(item.localHeader)) {
        *error = entryRefusal(name, damaged);
        return false;
    }
    // Name and extra field stand again in the local header, with lengths of their own that may
    // differ from the directory's. The data begins after them: a header at 1000 with a name of 21
    // bytes and an extra field of 9 gives 1000 + 30 + 21 + 9 = 1060.
    const QByteArray header = in.read(30);
    if (header.size() != 30 || !header.startsWith(QByteArray("PK\x03\x04", 4))) {
        *error = entryRefusal(name, damaged);
        return false;
    }
    const qint64 data =
        item.localHeader + 30 + qint64(littleEndian(header, 26, 2)) + qint64(littleEndian(header, 28, 2));
    // The whole entry has to lie within the file before the first byte is passed on.
    if (data + item.declaredSize > in.size() || !in.seek(data)) {
        *error = entryRefusal(name, damaged);
        return false;
    }
    // In pieces small enough to stay in the processor's cache between reading, checking and writing.
    static constexpr qint64 piece = 1024 * 1024;
    // One buffer per thread, kept from entry to entry: unpack() runs this function on several
    // threads at once, and they must not share it.
    static thread_local QByteArray buffer(piece, Qt::Uninitialized);
    uLong crc = crc32(0, nullptr, 0);
    // The last piece may be shorter: 2.5 MiB are read as 1, 1 and 0.5 MiB. An empty entry skips
    // the loop, and its checksum has to be that of no data.
    for (qint64 done = 0; done < item.declaredSize; done += piece) {
        const qint64 length = qMin(piece, item.declaredSize - done);
        if (in.read(buffer.data(), length) != length) {
            *error = entryRefusal(name, damaged);
            return false;
        }
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.constData()), uInt(length));
        *total += length;
        if (*total > limits::maxTotalBytes) {
            *error = entryRefusal(
                name, QStringLiteral("Mit ihm sind die Einträge größer als %1 MiB.").arg(mib(limits::maxTotalBytes)));
            return false;
        }
        if (!sink(buffer.constData(), length)) {
            *error = entryRefusal(name, QStringLiteral("Er konnte nicht in den Datenordner geschrieben werden."));
            return false;
        }
    }
    // Known only after everything has gone to the sink. On false the caller therefore has to throw
    // away what it received, as unpack() does with its temporary folder.
    if (quint32(crc) != item.crc) {
        *error = entryRefusal(name, crcRefusal());
        return false;
    }
    return true;
}

// Passes the contents of an entry to `sink` piece by piece, and stops when the sink returns false.
// When the result is false the sink may already have had part of the data. Entries without a
// `localHeader` go through the shared libzip handle, so they have to be read on one thread at a
// time.
bool Archive::readEntry(const Item& item, const std::function<bool(const char*, qint64)>& sink, qint64* total,
                        QString* error) const
{
    // Stored pictures and sounds go straight from the archive's pages to the new file.
    if (item.localHeader >= 0)
        return readStored(m_file, item, sink, total, error);
    const QString& name = item.name.name;
    zip_file_t* file = lz().zip_fopen_index(zipOf(m_zip), zip_uint64_t(item.index), 0);
    if (!file) {
        *error = entryRefusal(name, QStringLiteral("Er kann nicht gelesen werden (%1).")
                                        .arg(QString::fromUtf8(lz().zip_strerror(zipOf(m_zip)))));
        return false;
    }
    // The header's sizes are only a promise: every byte read is counted against them and the limits.
    static constexpr qint64 chunk = 256 * 1024;
    QByteArray buffer(chunk, Qt::Uninitialized);
    qint64 read = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t n = lz().zip_fread(file, buffer.data(), zip_uint64_t(chunk));
        if (n < 0) {
            // The error belongs to the opened entry, so it is read before zip_fclose() below.
            zip_error_t* e = lz().zip_file_get_error(file);
            *error = entryRefusal(name, lz().zip_error_code_zip(e) == ZIP_ER_CRC
                                            ? crcRefusal()
                                            : QStringLiteral("Seine Daten sind nicht lesbar (%1); das Archiv ist "
                                                             "beschädigt oder abgeschnitten.")
                                                  .arg(QString::fromUtf8(lz().zip_error_strerror(e))));
            ok = false;
            break;
        }
        if (n == 0)
            break;
        read += n;
        *total += n;
        // Checked before the sink gets the piece, so that nothing beyond the declared size is
        // written; at most one chunk too many has been unpacked by then.
        if (read > item.declaredSize || read > limits::maxEntryBytes) {
            *error = entryRefusal(name, QStringLiteral("Er ist größer, als das Archiv angibt."));
            ok = false;
            break;
        }
        if (read > limits::ratioFreeBytes && read / qMax<qint64>(item.compressedSize, 1) > limits::maxRatio) {
            *error = entryRefusal(name, QStringLiteral("Er ist auf weniger als ein %1stel gepackt; so packt sich "
                                                       "kein Bild und kein Sound.")
                                            .arg(limits::maxRatio));
            ok = false;
            break;
        }
        if (*total > limits::maxTotalBytes) {
            *error = entryRefusal(
                name, QStringLiteral("Mit ihm sind die Einträge größer als %1 MiB.").arg(mib(limits::maxTotalBytes)));
            ok = false;
            break;
        }
        if (!sink(buffer.constData(), n)) {
            *error = entryRefusal(name, QStringLiteral("Er konnte nicht in den Datenordner geschrieben werden."));
            ok = false;
            break;
        }
    }
    lz().zip_fclose(file);
    // The opposite case: the data ended before the declared size was reached. After another error
    // the first reason stays.
    if (ok && read != item.declaredSize) {
        *error = entryRefusal(name, QStringLiteral("Er ist kleiner, als das Archiv angibt."));
        ok = false;
    }
    return ok;
}

bool Archive::readWhole(const Item& item, QByteArray* bytes, QString* error) const
{
    // The reserved size is bounded, since open() refuses entries above maxEntryBytes before they
    // get this far. The count starts at 0 for each call, so reading one entry does not use up the
    // limit for another. After a failure `bytes` may hold a part.
    bytes->clear();
    bytes->reserve(item.declaredSize);
    qint64 total = 0;
    return readEntry(
        item,
        [&](const char* data, qint64 n) {
            bytes->append(data, n);
            return true;
        },
        &total, error);
}

QList<QImage> Archive::thumbnails(int count, int size) const
{
    QList<QImage> images;
    for (const Item& item : m_items) {
        // `count` is the number of images wanted, not of entries tried: pictures that cannot be
        // read or decoded are passed over without a message and the next one gets its chance.
        if (images.size() >= count)
            break;
        // The preview reads small pictures only; the rest it leaves to the exercise.
        if (item.name.kind != EntryName::Kind::Picture || !isPictureFileName(item.name.file) ||
            item.declaredSize > 16 * 1024 * 1024)
            continue;
        QByteArray bytes;
        QString ignored;
        if (!readWhole(item, &bytes, &ignored))
            continue;
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        // The size comes from the picture's header, so the reader can scale while decoding instead
        // of scaling a full image afterwards. With `size` 100, a picture of 4000 × 3000 is read as
        // 100 × 75.
        const QSize full = reader.size();
        if (full.isValid())
            reader.setScaledSize(full.scaled(size, size, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        // Needed for pictures whose size was not known beforehand and which were decoded in full.
        if (!image.isNull())
            images << image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return images;
}

// Writes one entry below `fresh`, creating its folder. `total` is passed by value: it starts with
// the bytes of the entries before this one, so the limit holds without the threads sharing a
// counter. `archive` serves stored entries; the others go through libzip.
bool Archive::unpackItem(QFile& archive, const Item& item, const QString& fresh, qint64 total, QString* error) const
{
    const auto fail = [&](const QString& why) {
        *error = unpackRefusal(m_path, why);
        return false;
    };
    const QString local = fresh + QLatin1Char('/') + item.name.name;
    if (!QDir().mkpath(QFileInfo(local).path()))
        return fail(QStringLiteral("Der Ordner für „%1“ kann nicht angelegt werden.").arg(item.name.name));
    QFile out(local);
    // NewOnly refuses a file that is already there, so two entries that the file system takes for
    // one name cannot overwrite each other.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("„%1“ kann nicht geschrieben werden (%2).").arg(item.name.name, out.errorString()));
    // A write that takes fewer bytes than offered, for example on a full disk, counts as failure.
    const auto sink = [&](const char* bytes, qint64 n) { return out.write(bytes, n) == n; };
    const bool ok =
        item.localHeader >= 0 ? readStored(archive, item, sink, &total, error) : readEntry(item, sink, &total, error);
    if (!ok)
        return false;
    if (!out.flush())
        return fail(QStringLiteral("„%1“ kann nicht geschrieben werden (%2).").arg(item.name.name, out.errorString()));
    out.close();
    return true;
}

bool Archive::unpack(const Folders& folders, bool replace, QString* exerciseFile, QString* error) const
{
    // Put directly in front of the places below, so it has to end with a separator.
    const QString data = folders.data();
    const auto fail = [&](const QString& why) {
        *error = unpackRefusal(m_path, why);
        return false;
    };
    if (!replace && topicExists(folders, m_topic)) {
        *error = QStringLiteral("Das Thema „%1“ gibt es schon.").arg(m_topic);
        return false;
    }
    if (!QDir().mkpath(data))
        return fail(QStringLiteral("Der Datenordner kann nicht angelegt werden."));
    // In the data folder itself, so that moving into place is a rename on the same disk.
    QTemporaryDir temp(QDir(data).filePath(QStringLiteral(".Paket-XXXXXX")));
    if (!temp.isValid())
        return fail(QStringLiteral("Im Datenordner kann kein vorläufiger Ordner angelegt werden (%1).")
                        .arg(temp.errorString()));
    // "neu" receives the unpacked entries, "alt" the topic's former files. Both lie in the
    // temporary folder and disappear with it when the function returns.
    const QString fresh = temp.filePath(QStringLiteral("neu"));
    const QString old = temp.filePath(QStringLiteral("alt"));
    QList<const Item*> work;
    QList<qint64> before; // the bytes of the entries before each, as reading them one by one counts
    qint64 total = 0;
    for (const Item& item : m_items) {
        // Folders come into being with their files, and the manifest is not kept. Empty folders of
        // the package are therefore not created.
        if (item.name.kind == EntryName::Kind::Folder || item.name.kind == EntryName::Kind::Manifest)
            continue;
        work << &item;
        // With sizes of 10, 20 and 30 bytes the list is 0, 10, 30: the count each entry would find
        // if they were read one after the other.
        before << total;
        total += item.declaredSize;
    }
    // The entries are written on a few threads at once, as a copy of many files goes faster so. The
    // refusal is that of the first entry in the archive's order that fails, as if one after the
    // other: an entry after a failed one is not begun, every one before it is done.
    std::vector<QString> errors(size_t(work.size()));
    // The number of entries stands for "no failure", so that `k < firstFailed` holds for all of
    // them at first. `errors` needs no lock: a slot is written only by the thread that took that
    // entry.
    std::atomic<int> firstFailed{int(work.size())};
    const auto failed = [&](int k, const QString& why) {
        errors[size_t(k)] = why;
        int seen = firstFailed.load();
        // Lowers the value to k unless a smaller one is already there; a failed exchange loads the
        // present value into `seen` and the comparison is made again. If entries 5 and 3 fail, 3
        // remains, in whichever order they report.
        while (k < seen && !firstFailed.compare_exchange_weak(seen, k)) {
        }
    };
    std::atomic<int> nextStored{0};
    const auto unpackStored = [&] {
        QFile archive; // each thread reads the archive through its own file
        // The shared counter gives each index to one thread. A thread stops at the first index not
        // below `firstFailed`; smaller ones already taken are still finished, as one of them could
        // fail and become the reason to report.
        for (int k = nextStored++; k < work.size() && k < firstFailed; k = nextStored++) {
            QString why;
            if (work.at(k)->localHeader >= 0 && !unpackItem(archive, *work.at(k), fresh, before.at(k), &why))
                failed(k, why);
        }
    };
    // The calling thread works too, so it is counted off: 8 processors give 3 helpers, 1 gives
    // none, and 0, for an unknown number, gives -1, with which the loop does not run.
    const int helpers = int(qBound(0u, std::thread::hardware_concurrency(), 4u)) - 1;
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers && i < work.size(); ++i)
        threads.emplace_back(unpackStored);
    // libzip's own entries (the packed exercise and rights notice) stay on this thread, which opened it.
    for (int k = 0; k < work.size() && k < firstFailed; ++k) {
        QString why;
        if (work.at(k)->localHeader < 0 && !unpackItem(m_file, *work.at(k), fresh, before.at(k), &why))
            failed(k, why);
    }
    unpackStored();
    // The threads use local variables of this function by reference, and `errors` may be read only
    // when they have ended; hence the join before any return.
    for (std::thread& t : threads)
        t.join();
    if (firstFailed < work.size()) {
        *error = errors.at(size_t(firstFailed.load()));
        return false;
    }
    if (!QFileInfo::exists(fresh + QLatin1Char('/') + exercisesPart))
        return fail(QStringLiteral("Es enthält keine Übung."));

    // Every place of the topic: the old one gives way as a whole, the new one takes its place.
    const QStringList places = {exercisesPart + QLatin1Char('/') + m_topic + QStringLiteral(".ueb"),
                                picturesPart + QLatin1Char('/') + m_topic, soundsPart + QLatin1Char('/') + m_topic};
    // Both lists record what has been moved, so that undo() takes back exactly those steps.
    QStringList movedAside;
    QStringList movedIn;
    const auto undo = [&] {
        // The new files go out first, since the old ones can return only to places that are free.
        for (const QString& place : std::as_const(movedIn))
            QDir().rename(data + place, fresh + QLatin1Char('/') + place);
        for (const QString& place : std::as_const(movedAside))
            QDir().rename(old + QLatin1Char('/') + place, data + place);
    };
    // All three places are cleared, even if the package brings nothing for one of them; otherwise
    // the former sounds would remain beside a new exercise without any. A link whose target is
    // gone does not exist for exists(), but it occupies the name and is therefore asked for
    // separately.
    for (const QString& place : places) {
        if (!QFileInfo::exists(data + place) && !QFileInfo(data + place).isSymLink())
            continue;
        if (!QDir().mkpath(QFileInfo(old + QLatin1Char('/') + place).path()) ||
            !QDir().rename(data + place, old + QLatin1Char('/') + place)) {
            undo();
            return fail(QStringLiteral("„%1“ kann nicht ersetzt werden.").arg(QDir::toNativeSeparators(place)));
        }
        movedAside << place;
    }
    for (const QString& place : places) {
        // A package without pictures or without sounds has nothing to move for that place.
        if (!QFileInfo::exists(fresh + QLatin1Char('/') + place))
            continue;
        if (!QDir().mkpath(QFileInfo(data + place).path()) ||
            !QDir().rename(fresh + QLatin1Char('/') + place, data + place)) {
            undo();
            return fail(QStringLiteral("„%1“ kann nicht an seinen Platz gebracht werden.")
                            .arg(QDir::toNativeSeparators(place)));
        }
        movedIn << place;
    }
    *exerciseFile = QDir::cleanPath(data + places.constFirst());
    // Only now is the change complete. The former files still lie in the temporary folder and are
    // deleted with it.
    return true;
}

} // namespace bundle
