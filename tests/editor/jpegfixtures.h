// Picture fixtures the picture tests make themselves: JPEGs with an orientation tag, a header
// claiming a huge size, damaged files, and readers of what a written JPEG carries.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace jpegfixtures {

// A picture with a blue band over its left quarter on red, so its orientation can be seen.
inline QImage marked(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor(200, 0, 0));
    QPainter p(&img);
    p.fillRect(0, 0, width / 4, height, QColor(0, 0, 200));
    return img;
}

// Gradients under fine grain, coded as densely as a camera photo: the Huffman codes of every
// coefficient matter, not only of the means.
inline QImage grainy(int width, int height, quint32 seed = 1)
{
    QImage img(width, height, QImage::Format_RGB32);
    quint32 s = seed;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            s = s * 1664525u + 1013904223u;
            const int grain = int(s >> 26); // 0..63
            line[x] = qRgb(qMin(255, x * 192 / width + grain), qMin(255, y * 192 / height + grain),
                           qMin(255, (x + y) * 96 / (width + height) + 2 * grain));
        }
    }
    return img;
}

inline QByteArray encode(const QImage& img, const char* format = "JPEG", int quality = 90)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format, quality);
    return buffer.data();
}

inline QByteArray jpeg(int width, int height, int quality = 90)
{
    return encode(marked(width, height), "JPEG", quality);
}

// Qt writes no GIF: a GIF of the marked picture, its codes kept at 9 bits by clearing the code
// table every 250 pixels (valid, if not small).
inline QByteArray gif(int width, int height)
{
    QByteArray out("GIF89a");
    const auto word = [&out](int v) {
        out += char(v & 0xff);
        out += char((v >> 8) & 0xff);
    };
    word(width);
    word(height);
    out += char(0xf7); // global colour table of 256 entries
    out += char(0);
    out += char(0);
    QByteArray palette(256 * 3, '\0');
    palette[0] = char(200);     // 0: red
    palette[3 + 2] = char(200); // 1: blue
    out += palette;
    out += char(0x2c);
    word(0);
    word(0);
    word(width);
    word(height);
    out += char(0);
    out += char(8); // minimum code size

    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    const auto code = [&](int c) {
        bits |= quint32(c) << count;
        count += 9;
        while (count >= 8) {
            data += char(bits & 0xff);
            bits >>= 8;
            count -= 8;
        }
    };
    const QImage img = marked(width, height);
    int sinceClear = 0;
    code(256);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            code(qBlue(img.pixel(x, y)) > 100 ? 1 : 0);
            if (++sinceClear == 250) {
                code(256);
                sinceClear = 0;
            }
        }
    }
    code(257);
    if (count > 0)
        data += char(bits & 0xff);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out += char(block.size());
        out += block;
    }
    out += char(0);
    out += char(0x3b);
    return out;
}

// An APP1 segment with a little-endian TIFF block holding only the orientation entry.
inline QByteArray exifOrientation(quint16 orientation)
{
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\x00", 2);                         // one entry
    tiff += QByteArray("\x12\x01\x03\x00\x01\x00\x00\x00", 8); // 0x0112 Orientation, SHORT, count 1
    tiff += char(orientation & 0xff);
    tiff += char(orientation >> 8);
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(payload.size()) + 2;
    return QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + payload;
}

// A JPEG as a camera writes it: stored as `width` x `height`, shown turned by the tag.
inline QByteArray jpegWithOrientation(int width, int height, quint16 orientation)
{
    QByteArray bytes = jpeg(width, height);
    bytes.insert(2, exifOrientation(orientation)); // right after the start-of-image marker
    return bytes;
}

// A small real JPEG whose start-of-frame segment claims width x height: the decoder believes
// the header and runs out of data.
inline QByteArray jpegClaiming(int width, int height)
{
    QByteArray bytes = jpeg(16, 16);
    const qsizetype sof = bytes.indexOf(QByteArray("\xff\xc0", 2));
    if (sof < 0)
        return {};
    // FFC0, length (2), precision (1), height (2), width (2)
    bytes[sof + 5] = char(height >> 8);
    bytes[sof + 6] = char(height & 0xff);
    bytes[sof + 7] = char(width >> 8);
    bytes[sof + 8] = char(width & 0xff);
    return bytes;
}

// Keeps the first `keep` parts of the bytes, as a broken download would.
inline QByteArray truncated(const QByteArray& bytes, double keep)
{
    return bytes.left(qsizetype(bytes.size() * keep));
}

// The header left whole, the rest overwritten with a repeating pattern of junk.
inline QByteArray corrupted(QByteArray bytes, qsizetype keepHeader)
{
    for (qsizetype i = keepHeader; i < bytes.size(); ++i)
        bytes[i] = char((i * 131 + 7) & 0xff);
    return bytes;
}

// True when every quantisation table of the JPEG holds only ones: written at quality 100.
inline bool quantisedAtQuality100(const QByteArray& bytes)
{
    bool found = false;
    qsizetype at = 2;
    while (at + 4 <= bytes.size() && uchar(bytes[at]) == 0xff) {
        const uchar marker = uchar(bytes[at + 1]);
        const int length = (uchar(bytes[at + 2]) << 8) | uchar(bytes[at + 3]);
        if (marker == 0xda)
            break; // start of scan: no more tables before the picture data
        if (marker == 0xdb) {
            qsizetype p = at + 4;
            const qsizetype end = at + 2 + length;
            while (p < end) {
                const bool wide = (uchar(bytes[p]) >> 4) != 0;
                ++p;
                for (int i = 0; i < 64; ++i) {
                    const int v = wide ? (uchar(bytes[p]) << 8 | uchar(bytes[p + 1])) : uchar(bytes[p]);
                    p += wide ? 2 : 1;
                    if (v != 1)
                        return false;
                }
                found = true;
            }
        }
        at += 2 + length;
    }
    return found;
}

inline bool hasExif(const QByteArray& bytes)
{
    return bytes.contains(QByteArray("Exif\0\0", 6));
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The size a file lies in, without turning by any tag.
inline QSize storedSize(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.read().size();
}

} // namespace jpegfixtures
