// A sound of an entry's name made by the program itself (recorded or spoken by espeak-ng): its
// file name, and the 16-bit PCM wave it is kept as, with the silence at both ends cut.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace namesound {

// The wave file a name's sound is written as: the name with / \ : * ? " < > | (and control
// characters) replaced by "_", and ".wav". Empty when the name leaves nothing to name a file by,
// or the result could lead outside the topic folder.
QString fileNameFor(const QString& name);

// Interleaved signed 16-bit samples.
struct Pcm
{
    int sampleRate = 0;
    int channels = 0;
    QByteArray samples;
    qint64 frames() const { return channels > 0 ? samples.size() / (2 * channels) : 0; }
    qint64 milliseconds() const { return sampleRate > 0 ? frames() * 1000 / sampleRate : 0; }
};

inline constexpr double silenceDbfs = -40.0; // quieter than this is silence
inline constexpr int keptSilenceMs = 100;    // left on each side of the sound
inline constexpr int longestRecordingMs = 10000;

// A 16-bit PCM wave file (RIFF, "fmt " chunk of format 1); nothing for anything else.
std::optional<Pcm> readWave(const QByteArray& file);
QByteArray waveFile(const Pcm& pcm);

// The sound without the silence at its ends, `keptSilenceMs` of it left on each side; an
// all-silent sound becomes empty.
Pcm trimmed(const Pcm& pcm);
// The first `ms` milliseconds.
Pcm cut(const Pcm& pcm, int ms);

} // namespace namesound
