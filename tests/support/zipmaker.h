// ZIP archives made byte by byte, so that a test can build what no honest writer makes: lying
// sizes, duplicate names, links, devices, names without the UTF-8 flag, 100 000 entries.
#pragma once

#include <QByteArray>
#include <QList>

namespace zipmaker {

struct Entry
{
    QByteArray name;
    QByteArray data;
    bool deflate = false;
    bool utf8 = true;              // the UTF-8 flag; without it the name is CP437
    quint32 unixMode = 0100644;    // file type and permissions, as Info-ZIP stores them
    bool encrypted = false;        // the flag of the traditional PKWARE encryption
    qint64 claimedSize = -1;       // the uncompressed size the headers state; -1: the true one
    qint64 claimedCompressed = -1; // the same for the compressed size
};

inline quint32 crc32Of(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Raw deflate, as a ZIP entry holds it: qCompress adds a length and the zlib wrapper around it.
inline QByteArray deflated(const QByteArray& data)
{
    const QByteArray z = qCompress(data, 9);
    return z.mid(4 + 2, z.size() - 4 - 2 - 4);
}

inline void put16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
inline void put32(QByteArray& out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
inline void put64(QByteArray& out, quint64 v)
{
    put32(out, quint32(v & 0xFFFFFFFFu));
    put32(out, quint32(v >> 32));
}

inline QByteArray archive(const QList<Entry>& entries)
{
    QByteArray out;
    QByteArray central;
    for (const Entry& e : entries) {
        const QByteArray stored = e.deflate ? deflated(e.data) : e.data;
        const quint32 flags = (e.utf8 ? 0x0800u : 0u) | (e.encrypted ? 1u : 0u);
        const quint32 method = e.deflate ? 8 : 0;
        const quint32 crc = crc32Of(e.data);
        const quint32 size = quint32(e.claimedSize >= 0 ? e.claimedSize : e.data.size());
        const quint32 csize = quint32(e.claimedCompressed >= 0 ? e.claimedCompressed : stored.size());
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, flags);
        put16(out, method);
        put16(out, 0);
        put16(out, 0x5A21); // 1 January 2025
        put32(out, crc);
        put32(out, csize);
        put32(out, size);
        put16(out, quint32(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += stored;

        put32(central, 0x02014b50);
        put16(central, (3u << 8) | 20); // made on Unix
        put16(central, 20);
        put16(central, flags);
        put16(central, method);
        put16(central, 0);
        put16(central, 0x5A21);
        put32(central, crc);
        put32(central, csize);
        put32(central, size);
        put16(central, quint32(e.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, e.unixMode << 16);
        put32(central, offset);
        central += e.name;
    }
    const quint64 centralOffset = quint64(out.size());
    out += central;
    const quint64 count = quint64(entries.size());
    if (count > 0xFFFE) {
        const quint64 record = quint64(out.size());
        put32(out, 0x06064b50);
        put64(out, 44);
        put16(out, 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(out, count);
        put64(out, count);
        put64(out, quint64(central.size()));
        put64(out, centralOffset);
        put32(out, 0x07064b50);
        put32(out, 0);
        put64(out, record);
        put32(out, 1);
    }
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, count > 0xFFFE ? 0xFFFF : quint32(count));
    put16(out, count > 0xFFFE ? 0xFFFF : quint32(count));
    put32(out, quint32(central.size()));
    put32(out, quint32(centralOffset));
    put16(out, 0);
    return out;
}

} // namespace zipmaker
