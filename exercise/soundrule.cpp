// The sound rule and the limits on what the open-document call is given.
#include "soundrule.h"

#include "exercise/programfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace soundrule {

bool playsAsWave(const QString& path)
{
    return programfolder::isWaveExtension(path);
}

bool hasSoundExtension(const QString& path)
{
    static const QSet<QString> sounds = {
        QStringLiteral(".mp3"),  QStringLiteral(".ogg"),  QStringLiteral(".oga"),  QStringLiteral(".opus"),
        QStringLiteral(".m4a"),  QStringLiteral(".aac"),  QStringLiteral(".flac"), QStringLiteral(".wma"),
        QStringLiteral(".mid"),  QStringLiteral(".midi"), QStringLiteral(".wav"),  QStringLiteral(".aif"),
        QStringLiteral(".aiff"), QStringLiteral(".au"),   QStringLiteral(".amr"),  QStringLiteral(".mka"),
    };
    return sounds.contains(programfolder::extensionOf(path).toLower());
}

bool mayOpenAsDocument(const QString& programFolder, const QString& stored)
{
    if (stored.isEmpty() || !programfolder::staysInside(stored) || !hasSoundExtension(stored))
        return false;
    const QFileInfo file(programfolder::resolve(programFolder, stored));
    if (!file.isFile())
        return false;
    // A link below the program folder could still lead to a file elsewhere.
    const QString folder = QFileInfo(programFolder).canonicalFilePath();
    const QString real = file.canonicalFilePath();
    return !folder.isEmpty() && real.startsWith(folder + QLatin1Char('/')) && hasSoundExtension(real);
}

bool playsInProcess(const QString& path)
{
    static const QSet<QString> types = {
        QStringLiteral(".mp3"), QStringLiteral(".ogg"), QStringLiteral(".oga"),  QStringLiteral(".opus"),
        QStringLiteral(".m4a"), QStringLiteral(".aac"), QStringLiteral(".flac"), QStringLiteral(".wav"),
    };
    return types.contains(programfolder::extensionOf(path).toLower());
}

Action actionFor(const QString& programFolder, const QString& stored)
{
    if (stored.isEmpty())
        return Action::Nothing;
    if (playsAsWave(stored))
        return Action::PlayWave;
    if (playsInProcess(stored))
        return Action::PlayMedia;
    if (mayOpenAsDocument(programFolder, stored))
        return Action::OpenDocument;
    return Action::Nothing;
}

// ---- What a sound file's first bytes show ----

namespace {

// Enough for seven MPEG frames of any bit rate, and for every guess the back end makes before it
// has seen them.
constexpr qint64 kWindow = 32 * 1024;
// The most the back end reads to guess a format; only a long ID3 tag makes it read that far.
constexpr qint64 kProbeLimit = 1024 * 1024;
constexpr int kMpegFramesInARow = 7;

quint32 be32(QByteArrayView b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 |
           quint32(quint8(b[at + 3]));
}

quint32 be24(QByteArrayView b, qsizetype at)
{
    return be32(b, at) >> 8;
}

// The containers whose own marks the back end trusts over any text in the file: each mark holds a
// zero byte within its first twenty, where the back end's text searches stop.
SoundFormat containerOf(QByteArrayView b)
{
    if (b.size() >= 20 && b.startsWith("RIFF") && b.sliced(8, 4) == "WAVE" && b[19] == '\0')
        return SoundFormat::Wave; // the first chunk is shorter than 16 MiB
    if (b.size() >= 6 && b.startsWith("OggS") && b[4] == '\0' && quint8(b[5]) <= 7)
        return SoundFormat::Ogg;
    if (b.size() >= 21 && b.startsWith("fLaC") && (quint8(b[4]) & 0x7F) == 0 && be24(b, 5) == 34) {
        const quint32 minBlock = be32(b, 8) >> 16, maxBlock = be32(b, 10) >> 16;
        const quint32 rate = be24(b, 18) >> 4;
        if (minBlock >= 16 && maxBlock >= minBlock && rate > 0 && rate <= 655350)
            return SoundFormat::Flac;
    }
    if (b.size() >= 12 && b.sliced(4, 4) == "ftyp" && b[0] == '\0' && be32(b, 0) >= 8)
        return SoundFormat::Mp4;
    return SoundFormat::None;
}

// The length of the MPEG audio frame this header starts, or 0 when it is none (free bit rate
// included, which the back end does not take as a frame either).
int mpegFrameSize(quint32 header)
{
    static const int kbits[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
    };
    static const int rates[3] = {44100, 48000, 32000};
    if ((header & 0xFFE00000u) != 0xFFE00000u)
        return 0;
    const int version = int(header >> 19) & 3; // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layerBits = int(header >> 17) & 3;
    const int bitrateIndex = int(header >> 12) & 0xF;
    const int rateIndex = int(header >> 10) & 3;
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    const int lsf = version == 3 ? 0 : 1;
    const int mpeg25 = version == 0 ? 1 : 0;
    const int layer = 4 - layerBits;
    const int rate = rates[rateIndex] >> (lsf + mpeg25);
    const int padding = int(header >> 9) & 1;
    const int kbit = kbits[lsf][layer - 1][bitrateIndex];
    if (layer == 1)
        return (kbit * 12000 / rate + padding) * 4;
    if (layer == 2)
        return kbit * 144000 / rate + padding;
    return kbit * 144000 / (rate << lsf) + padding;
}

// Whole MPEG audio frames in a row from the first byte on, as many as the back end wants to see
// before it trusts them over a stream description further on.
bool startsWithMpegFrames(QByteArrayView b)
{
    // Sync, version, layer and sample rate, as the back end compares them.
    constexpr quint32 sameStream = 0xFFFE0CCFu;
    qsizetype at = 0;
    for (int frame = 0; frame < kMpegFramesInARow; ++frame) {
        if (at + 4 > b.size())
            return false;
        const quint32 header = be32(b, at);
        const int size = mpegFrameSize(header);
        if (size <= 4 || at + size > b.size())
            return false;
        // More than two copies of the header inside a frame make the back end drop the stream.
        int copies = 0;
        for (qsizetype i = at + 4; i < at + size && i + 4 <= b.size(); ++i)
            copies += (be32(b, i) & sameStream) == (header & sameStream);
        if (copies > 2)
            return false;
        at += size;
    }
    return true;
}

bool containsCaseless(QByteArrayView text, QByteArrayView needle)
{
    return QLatin1StringView(text).contains(QLatin1StringView(needle), Qt::CaseInsensitive);
}

// Text the back end's readers of stream descriptions and manifests look for anywhere in what they
// are given: a manifest's root element before the first zero byte, or a line starting "c=IN IP"
// before a line that starts with a zero byte.
bool looksLikeStreamDescription(QByteArrayView b)
{
    const qsizetype zero = b.indexOf('\0');
    const QByteArrayView text = zero < 0 ? b : b.first(zero);
    if (containsCaseless(text, "<MPD") || containsCaseless(text, "<CompositionPlaylist"))
        return true;
    qsizetype p = 0;
    while (p < b.size() && b[p] != '\0') {
        if (b.sliced(p).startsWith("c=IN IP"))
            return true;
        const qsizetype newline = b.indexOf('\n', p);
        if (newline < 0)
            return false;
        p = newline + 1;
        if (p < b.size() && b[p] == '\r')
            ++p;
    }
    return false;
}

SoundFormat formatAtStart(QByteArrayView b)
{
    const SoundFormat container = containerOf(b);
    if (container != SoundFormat::None)
        return container;
    if (startsWithMpegFrames(b) && !looksLikeStreamDescription(b))
        return SoundFormat::Mpeg;
    return SoundFormat::None;
}

// The length of the ID3v2 tag at the start, footer included; 0 when there is none.
qint64 id3TagLength(QByteArrayView b)
{
    if (b.size() < 10 || !b.startsWith("ID3") || quint8(b[3]) == 0xFF || quint8(b[4]) == 0xFF)
        return 0;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i) {
        if (quint8(b[i]) >= 0x80)
            return 0;
        size = size << 7 | quint8(b[i]);
    }
    return 10 + size + ((quint8(b[5]) & 0x10) ? 10 : 0);
}

QByteArray readAt(QFile& file, qint64 offset, qint64 size)
{
    if (!file.seek(offset))
        return {};
    return file.read(size);
}

} // namespace

SoundFormat soundFormatOf(const QString& localPath)
{
    // Nothing is opened that is not a regular file: a pipe would block the reader.
    if (!programfolder::isRegularFile(localPath))
        return SoundFormat::None;
    QFile file;
#ifdef Q_OS_WIN
    file.setFileName(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return SoundFormat::None;
#else
    // Opened without waiting and looked at again, in case a pipe took the name meanwhile.
    const int fd = ::open(QFile::encodeName(localPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return SoundFormat::None;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return SoundFormat::None;
    }
#endif
    const QByteArray head = file.read(kWindow);
    const qint64 tag = id3TagLength(head);
    if (tag == 0)
        return formatAtStart(head);
    // The back end looks through the tag as well while it has not read past it.
    const QByteArray throughTag = readAt(file, 0, qMin(tag + kWindow, kProbeLimit));
    if (looksLikeStreamDescription(throughTag))
        return SoundFormat::None;
    const QByteArray behind = readAt(file, tag, kWindow);
    return id3TagLength(behind) == 0 ? formatAtStart(behind) : SoundFormat::None;
}

} // namespace soundrule
