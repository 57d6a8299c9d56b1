// The program's own sounds of names: file name, wave file, trimming.
#include "namesound.h"

#include "exercise/programfolder.h"

#include <QtEndian>

#include <cmath>

namespace namesound {

// Names, reads, shortens and writes the sounds of entries. readWave unpacks wave bytes into a Pcm,
// trimmed and cut each return a shortened copy of one, and waveFile packs a Pcm behind a 44-byte
// header. Nothing is shared between calls; the Pcm carries rate, channel count and samples along.
// Lengths are worked out in frames, one 16-bit sample per channel, so that the channels stay
// aligned.
QString fileNameFor(const QString& name)
{
    QString base = name.trimmed();
    for (QChar& c : base) {
        if (QStringView(u"/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    // A trailing dot or space is lost on some file systems; a name of dots only names no file.
    while (base.endsWith(QLatin1Char('.')) || base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    if (base.isEmpty())
        return {};
    const QString file = base + QStringLiteral(".wav");
    // Checked on the finished name; a refused one comes back empty, just like a name with nothing
    // left. "a/b?" becomes "a_b_.wav".
    return programfolder::staysInside(file) ? file : QString();
}

std::optional<Pcm> readWave(const QByteArray& file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    Pcm pcm;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        const qsizetype body = at + 8;
        // A chunk can claim more bytes than the file holds, so reads go by what is really there.
        const qsizetype available = qMin<qsizetype>(size, file.size() - body);
        if (id == "fmt " && available >= 16) {
            const char* f = file.constData() + body;
            const quint16 format = qFromLittleEndian<quint16>(f);
            pcm.channels = qFromLittleEndian<quint16>(f + 2);
            pcm.sampleRate = int(qFromLittleEndian<quint32>(f + 4));
            const quint16 bits = qFromLittleEndian<quint16>(f + 14);
            if (format != 1 || bits != 16 || pcm.channels < 1 || pcm.channels > 8 || pcm.sampleRate <= 0)
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            // espeak-ng writing to a pipe leaves the size open: the rest of the file is the data.
            const qsizetype length = size == 0 || size == 0xFFFFFFFFu ? file.size() - body : available;
            // Drops a partial frame at the end: with two channels, 4003 bytes leave 4000.
            pcm.samples = file.mid(body, length - length % (2 * pcm.channels));
            return pcm;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6 bytes. Unknown chunks,
        // and data ahead of the format, are passed over here.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

QByteArray waveFile(const Pcm& pcm)
{
    QByteArray out;
    const auto put32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const auto put16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    put32(quint32(36 + pcm.samples.size()));
    out.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(quint16(pcm.channels));
    put32(quint32(pcm.sampleRate));
    put32(quint32(pcm.sampleRate * pcm.channels * 2));
    put16(quint16(pcm.channels * 2));
    put16(16);
    out.append("data");
    put32(quint32(pcm.samples.size()));
    out.append(pcm.samples);
    return out;
}

Pcm trimmed(const Pcm& pcm)
{
    const qint64 frames = pcm.frames();
    // -40 dBFS is a hundredth of full scale: 327.68, rounded to 328.
    const int threshold = int(std::lround(32768.0 * std::pow(10.0, silenceDbfs / 20.0)));
    const auto loud = [&](qint64 frame) {
        const char* p = pcm.samples.constData() + frame * 2 * pcm.channels;
        for (int c = 0; c < pcm.channels; ++c) {
            if (std::abs(int(qFromLittleEndian<qint16>(p + 2 * c))) >= threshold)
                return true;
        }
        return false;
    };
    qint64 first = 0;
    while (first < frames && !loud(first))
        ++first;
    Pcm out = pcm;
    // Also taken when there are no frames at all, so the backward search below starts from a valid
    // frame.
    if (first == frames) {
        out.samples.clear();
        return out;
    }
    qint64 last = frames - 1;
    while (last > first && !loud(last))
        --last;
    const qint64 kept = qint64(pcm.sampleRate) * keptSilenceMs / 1000;
    // At 16000 Hz, 1600 frames stay on each side, or fewer where the recording itself begins or
    // ends sooner.
    const qint64 from = qMax<qint64>(0, first - kept);
    const qint64 to = qMin<qint64>(frames, last + 1 + kept);
    const qint64 bytesPerFrame = 2 * pcm.channels;
    out.samples = pcm.samples.mid(from * bytesPerFrame, (to - from) * bytesPerFrame);
    return out;
}

Pcm cut(const Pcm& pcm, int ms)
{
    Pcm out = pcm;
    const qint64 frames = qint64(pcm.sampleRate) * ms / 1000;
    // A sound shorter than the limit is returned whole, as left() stops at the end of the data.
    out.samples = pcm.samples.left(frames * 2 * pcm.channels);
    return out;
}

} // namespace namesound
