// The first bytes of sound files and of the playlists and stream descriptions that may hide
// behind a sound's name, for the tests of what the program hands to its media back end.
#pragma once

#include <QByteArray>

namespace soundbytes {

inline QByteArray le16(quint16 v)
{
    const char bytes[2] = {char(v & 0xFF), char(v >> 8)};
    return QByteArray(bytes, 2);
}

inline QByteArray le32(quint32 v)
{
    return le16(quint16(v & 0xFFFF)) + le16(quint16(v >> 16));
}

inline QByteArray be32(quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

// A wave file of the given format tag: 1 is plain PCM, anything unknown is a codec nobody has.
// `before` goes in a chunk of its own ahead of the format chunk.
inline QByteArray wave(quint16 formatTag, const QByteArray& data, const QByteArray& before = {})
{
    const quint16 channels = 1, bits = 16;
    const quint32 rate = 8000;
    QByteArray fmt = le16(formatTag) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) +
                     le16(channels * bits / 8) + le16(bits);
    QByteArray body = "WAVE";
    if (!before.isEmpty())
        body += "LIST" + le32(quint32(before.size())) + before;
    body += "fmt " + le32(quint32(fmt.size())) + fmt + "data" + le32(quint32(data.size())) + data;
    return "RIFF" + le32(quint32(body.size())) + body;
}

// `count` silent MPEG-1 layer III frames of 128 kbit/s at 44.1 kHz, 417 bytes each.
inline QByteArray mpegFrames(int count)
{
    QByteArray frame = be32(0xFFFB9064u) + QByteArray(417 - 4, '\0');
    return frame.repeated(count);
}

// An ID3v2.3 tag of `size` bytes after its header, `content` first and zeros after it.
inline QByteArray id3Tag(int size, const QByteArray& content = {})
{
    QByteArray header = "ID3\x03";
    header += '\0';
    header += '\0';
    for (int shift : {21, 14, 7, 0})
        header += char((size >> shift) & 0x7F);
    return header + (content + QByteArray(size, '\0')).left(size);
}

inline QByteArray ogg()
{
    QByteArray page = "OggS";
    page += '\0';
    page += '\x02';
    return page + QByteArray(50, '\0');
}

// FLAC's mark and a stream-info block of 4096-sample blocks at 44.1 kHz.
inline QByteArray flac()
{
    QByteArray b = "fLaC";
    b += '\0';                                    // stream info, not the last block
    b += QByteArray::fromHex("000022");           // its length
    b += QByteArray::fromHex("10001000");         // block sizes
    b += QByteArray::fromHex("000000000000");     // frame sizes
    b += QByteArray::fromHex("0AC440F000000000"); // 44100 Hz, one channel, 16 bit
    return b + QByteArray(16, '\0');
}

inline QByteArray mp4()
{
    return be32(24) + "ftypM4A " + be32(0) + "M4A mp42" + be32(8) + "free";
}

inline QByteArray hlsPlaylist(const QByteArray& segment)
{
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" + segment + "\n#EXT-X-ENDLIST\n";
}

inline QByteArray concatList(const QByteArray& file)
{
    return "ffconcat version 1.0\nfile " + file + "\n";
}

inline QByteArray streamDescription()
{
    return "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=Ton\nc=IN IP4 127.0.0.1\nt=0 0\nm=audio 5004 RTP/AVP 0\n";
}

inline QByteArray dashManifest(const QByteArray& segment)
{
    return "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" "
           "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\" type=\"static\"><Period><AdaptationSet>"
           "<Representation id=\"a\" bandwidth=\"1000\"><BaseURL>" +
           segment + "</BaseURL></Representation></AdaptationSet></Period></MPD>\n";
}

} // namespace soundbytes
