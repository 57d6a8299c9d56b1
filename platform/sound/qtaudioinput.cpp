// The microphone through Qt Multimedia.
#include "qtaudioinput.h"

#include "editor/namesound.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>
#include <QtEndian>

#include <cmath>

namespace {

// The window stops a recording at ten seconds; this bounds what a recording left running keeps.
constexpr qint64 kMostBytes = 16ll * 1024 * 1024;

// Brings recorded samples to 16-bit little-endian, the form stop() hands to namesound::waveFile.
// In the four-byte formats, bytes after the last whole sample are dropped. A format not handled
// here gives an empty array, which makes stop() return nothing.
QByteArray asInt16(const QByteArray& raw, QAudioFormat::SampleFormat format)
{
    QByteArray out;
    const auto put = [&out](int v) {
        char b[2];
        qToLittleEndian<qint16>(qint16(qBound(-32768, v, 32767)), b);
        out.append(b, 2);
    };
    switch (format) {
    case QAudioFormat::Int16:
        return raw;
    case QAudioFormat::Int32:
        for (qsizetype i = 0; i + 4 <= raw.size(); i += 4)
            put(qFromLittleEndian<qint32>(raw.constData() + i) >> 16);
        break;
    case QAudioFormat::Float:
        // Full scale maps 1.0 to 32767 and -1.0 to -32767; put() clips louder values.
        for (qsizetype i = 0; i + 4 <= raw.size(); i += 4)
            put(int(std::lround(qFromLittleEndian<float>(raw.constData() + i) * 32767.0f)));
        break;
    case QAudioFormat::UInt8:
        // Silence is 128 in unsigned 8-bit sound, so 128 gives 0, 255 gives 32512 and 0 gives
        // -32768.
        for (char c : raw)
            put((int(quint8(c)) - 128) << 8);
        break;
    default:
        break;
    }
    return out;
}

} // namespace

QtAudioInput::QtAudioInput() = default;
QtAudioInput::~QtAudioInput() = default;

bool QtAudioInput::available() const
{
    return !QMediaDevices::defaultAudioInput().isNull();
}

bool QtAudioInput::start(QString* error)
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        *error = QStringLiteral("Es ist kein Mikrofon angeschlossen.");
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    // stop() needs the format really recorded, which may be the device's own instead of the one
    // wished for.
    m_format = format;
    // QBuffer ignores setData() while it is open, so it is closed first.
    m_buffer.close();
    m_buffer.setData(QByteArray());
    m_buffer.open(QIODevice::WriteOnly);
    m_source = std::make_unique<QAudioSource>(device, format);
    // Room for 200000 microseconds: 44100 Hz, mono, 16 bit gives 17640 bytes.
    m_source->setBufferSize(int(qMin<qint64>(format.bytesForDuration(200000), kMostBytes)));
    m_source->start(&m_buffer);
    if (m_source->error() != QAudio::NoError) {
        *error = QStringLiteral("Das Mikrofon „%1“ ließ sich nicht öffnen.").arg(device.description());
        m_source.reset();
        return false;
    }
    return true;
}

QByteArray QtAudioInput::stop()
{
    if (!m_source)
        return {};
    // The source writes into m_buffer, so it stops and goes before the buffer is closed and read.
    m_source->stop();
    m_source.reset();
    m_buffer.close();
    namesound::Pcm pcm;
    pcm.sampleRate = m_format.sampleRate();
    pcm.channels = m_format.channelCount();
    pcm.samples = asInt16(m_buffer.data().left(kMostBytes), m_format.sampleFormat());
    m_buffer.setData(QByteArray());
    if (pcm.samples.isEmpty() || pcm.channels < 1)
        return {};
    return namesound::waveFile(pcm);
}
