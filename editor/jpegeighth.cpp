// The JPEG decode at an eighth of the size. At that scale a luma block is its mean (the DC
// coefficient) and a chroma block of a 4:2:0 file its 2 x 2 reduced inverse DCT, both computed the
// way the JPEG library does, with its rounding. What takes the time is walking the Huffman codes
// of every coefficient. Huffman codes synchronise themselves: a decode started at an arbitrary bit
// soon falls onto the true block boundaries. So each thread decodes a slice of the data from a
// guessed start, noting where each of its blocks of blocks (MCUs) began; a slice is then taken
// from the first MCU start it shares with the exact decode of the slice before it. Any damage, or
// slices that never meet, fall back on decoding straight through, and then on the caller.
#include "jpegeighth.h"

#include <QColorSpace>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace jpegeighth {
namespace {

// Natural order of the zig-zag positions, with the JPEG library's guard entries past the end.
constexpr uint8_t kNatural[64 + 16] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33,
                                       40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36,
                                       29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54,
                                       47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

constexpr int kFastBits = 9;

struct Huffman
{
    bool defined = false;
    uint16_t fast[1 << kFastBits] = {}; // length << 8 | symbol; 0 where the code is longer
    int32_t maxcode[18] = {};
    int32_t delta[17] = {};
    uint8_t values[256] = {};
};

bool buildHuffman(Huffman& h, const uint8_t* counts, const uint8_t* values, int count, bool dc)
{
    h = Huffman();
    std::memcpy(h.values, values, size_t(count));
    if (dc)
        for (int i = 0; i < count; ++i)
            if (values[i] > 15)
                return false;
    int32_t code = 0;
    int k = 0;
    for (int len = 1; len <= 16; ++len) {
        h.delta[len] = k - code;
        for (int i = 0; i < counts[len - 1]; ++i, ++code, ++k) {
            // More codes than the length has room for: checked before any is placed.
            if (code >= (int32_t(1) << len))
                return false;
            if (len <= kFastBits) {
                const int shift = kFastBits - len;
                for (int j = 0; j < (1 << shift); ++j)
                    h.fast[(code << shift) | j] = uint16_t((len << 8) | values[k]);
            }
        }
        // No code may be all ones, as the JPEG library insists too.
        if (counts[len - 1] > 0 && code >= (int32_t(1) << len))
            return false;
        h.maxcode[len] = counts[len - 1] > 0 ? code - 1 : -1;
        code <<= 1;
    }
    h.defined = true;
    return true;
}

// The entropy-coded bytes as bits, the stuffed zero after each 0xFF taken out; at a marker (or the
// end) only zero bits follow, and `overrun` tells whether any of them were used.
struct Reader
{
    const uint8_t* p = nullptr;
    const uint8_t* end = nullptr;
    uint64_t buf = 0;
    int bits = 0;
    bool atMarker = false;
    uint64_t loaded = 0;
    uint64_t consumed = 0;

    void fill()
    {
        // Eight bytes at once where none of those taken is 0xFF.
        if (bits <= 56 && !atMarker && end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            w = qFromBigEndian(w);
            const int take = (64 - bits) >> 3;
            const uint64_t kept = take == 8 ? ~uint64_t(0) : ~(~uint64_t(0) >> (8 * take));
            const uint64_t x = ~w; // a 0xFF byte is a zero byte here
            if (((x - 0x0101010101010101u) & ~x & 0x8080808080808080u & kept) == 0) {
                buf |= (w & kept) >> bits;
                bits += 8 * take;
                p += take;
                loaded += uint64_t(8 * take);
                return;
            }
        }
        while (bits <= 56) {
            uint64_t b = 0;
            if (!atMarker) {
                if (p < end && *p != 0xFF) {
                    b = *p++;
                    loaded += 8;
                } else if (p + 1 < end && p[1] == 0) {
                    b = 0xFF;
                    p += 2;
                    loaded += 8;
                } else {
                    atMarker = true;
                }
            }
            buf |= b << (56 - bits);
            bits += 8;
        }
    }
    uint32_t peek(int n) const { return uint32_t(buf >> (64 - n)); }
    void skip(int n)
    {
        buf <<= n;
        bits -= n;
        consumed += uint64_t(n);
    }
    int value(int s) // s bits as a signed coefficient (the JPEG "extend")
    {
        const int v = int(peek(s));
        skip(s);
        return v < (1 << (s - 1)) ? v - (1 << s) + 1 : v;
    }
    bool overrun() const { return consumed > loaded; }
    const uint8_t* roughlyAt() const { return p - bits / 8; }
};

int decodeSymbol(Reader& r, const Huffman& h)
{
    if (r.bits < 32)
        r.fill();
    const uint16_t e = h.fast[r.peek(kFastBits)];
    if (e) {
        r.skip(e >> 8);
        return e & 0xFF;
    }
    const uint32_t code16 = r.peek(16);
    for (int len = kFastBits + 1; len <= 16; ++len) {
        const int32_t code = int32_t(code16 >> (16 - len));
        if (code <= h.maxcode[len]) {
            r.skip(len);
            return h.values[code + h.delta[len]];
        }
    }
    return -1;
}

// libjpeg's output range limit after an inverse DCT: x + 128 clamped, as it indexes with x & 1023.
inline uint8_t rangeLimit(int64_t x)
{
    const int i = int(x & 1023);
    if (i < 128)
        return uint8_t(128 + i);
    if (i < 512)
        return 255;
    if (i < 896)
        return 0;
    return uint8_t(i - 896);
}

struct Block
{
    int component = 0;
    const Huffman* dc = nullptr;
    const Huffman* ac = nullptr;
    int acSlot = -1; // where the 2 x 2 chroma parts of this block go, -1: luma, only the mean
    const uint16_t* quant = nullptr;
};

struct Layout
{
    int blocks = 0;
    Block block[10];
    int acSlots = 0;
};

// The JPEG library does its 2 x 2 inverse DCT in SIMD code with 16-bit lanes that saturate where
// its C code wraps: the two agree only while every dequantised coefficient stays within a real
// picture's (about +-1024 and half a quantiser step) and the sample within +-512 of grey. Beyond
// that there is no one picture to match, and the library decodes such a file itself.
constexpr int64_t kMaxChroma = 2047;

// The 2 x 2 reduced inverse DCT of the JPEG library (its jpeg_idct_2x2) without the DC
// coefficient: the four results before the final shift, divided by 2^17, to which the DC is added
// once it is known (see chromaSample). False for a coefficient past kMaxChroma.
bool chromaParts(const int32_t* coef, const uint16_t* q, int16_t* out)
{
    constexpr int64_t c0720 = 5906, c0850 = 6967, c1272 = 10426, c3624 = 29692;
    int64_t ws[2][8] = {};
    bool inRange = true;
    for (int col : {0, 1, 3, 5, 7}) {
        const auto d = [&](int row) {
            const int64_t x = int64_t(coef[row * 8 + col]) * q[row * 8 + col];
            inRange &= x >= -kMaxChroma && x <= kMaxChroma;
            return x;
        };
        const int64_t tmp10 = col == 0 ? 0 : d(0) * (int64_t(1) << 15);
        const int64_t tmp0 = d(7) * -c0720 + d(5) * c0850 + d(3) * -c1272 + d(1) * c3624;
        ws[0][col] = (tmp10 + tmp0 + 4096) >> 13;
        ws[1][col] = (tmp10 - tmp0 + 4096) >> 13;
    }
    for (int row = 0; row < 2; ++row) {
        const int64_t tmp10 = ws[row][0] * (int64_t(1) << 15);
        const int64_t tmp0 = ws[row][7] * -c0720 + ws[row][5] * c0850 + ws[row][3] * -c1272 + ws[row][1] * c3624;
        // Eight times the sample's change: within +-16384 for coefficients within kMaxChroma.
        const auto part = [](int64_t n) {
            return int16_t(std::clamp<int64_t>((n + (int64_t(1) << 19)) >> 17, -32768, 32767));
        };
        out[row * 2] = part(tmp10 + tmp0);
        out[row * 2 + 1] = part(tmp10 - tmp0);
    }
    return inRange;
}

// One chroma sample from its DC-free part and the block's dequantised DC: the pass-1 DC term is
// exactly dc * 4, so the pass-2 sum is dc * 2^17 + part * 2^17 (+ the part's low bits).
inline uint8_t chromaSample(int16_t part, int64_t dcq, bool& inRange)
{
    const int64_t x = ((int64_t(part) + (dcq & 7)) >> 3) + (dcq >> 3);
    inRange &= x >= -512 && x < 512;
    return rangeLimit(x);
}

inline uint8_t lumaSample(int64_t dcq)
{
    return rangeLimit((dcq + 4) >> 3);
}

// Decodes one MCU; false on a code no table has, or a chroma coefficient out of range.
bool decodeMcu(Reader& r, const Layout& layout, int16_t* dcOut, int16_t* acOut)
{
    for (int b = 0; b < layout.blocks; ++b) {
        const Block& block = layout.block[b];
        const int s = decodeSymbol(r, *block.dc);
        if (s < 0)
            return false;
        int diff = 0;
        if (s) {
            if (r.bits < 32)
                r.fill();
            diff = r.value(s);
        }
        dcOut[b] = int16_t(diff);
        const Huffman& ac = *block.ac;
        if (block.acSlot < 0) {
            for (int k = 1; k < 64; ++k) {
                // Only the codes' lengths matter here: a short code and its value bits at once.
                if (r.bits < 32)
                    r.fill();
                const uint16_t e = ac.fast[r.peek(kFastBits)];
                if (e) {
                    const int rs = e & 0xFF;
                    if (rs & 15) {
                        k += rs >> 4;
                        r.skip((e >> 8) + (rs & 15));
                        continue;
                    }
                    r.skip(e >> 8);
                    if ((rs >> 4) != 15)
                        break;
                    k += 15;
                    continue;
                }
                const int rs = decodeSymbol(r, ac);
                if (rs < 0)
                    return false;
                const int size = rs & 15;
                if (size) {
                    k += rs >> 4;
                    r.skip(size);
                } else {
                    if ((rs >> 4) != 15)
                        break;
                    k += 15;
                }
            }
        } else {
            int32_t coef[64] = {};
            for (int k = 1; k < 64; ++k) {
                const int rs = decodeSymbol(r, ac);
                if (rs < 0)
                    return false;
                const int size = rs & 15;
                if (size) {
                    k += rs >> 4;
                    coef[kNatural[k]] = r.value(size);
                } else {
                    if ((rs >> 4) != 15)
                        break;
                    k += 15;
                }
            }
            if (!chromaParts(coef, block.quant, acOut + block.acSlot * 4))
                return false;
        }
    }
    return true;
}

// What one thread decoded: MCUs from a start it guessed (or knew), each with where it began.
struct Slice
{
    uint64_t base = 0;              // bit offset of the slice's start in the whole unstuffed data
    std::vector<uint32_t> startBit; // per MCU, relative to base
    std::vector<int16_t> dc;
    std::vector<int16_t> ac;
    Reader end; // the reader after the last MCU
    bool failed = false;
};

// Decodes MCUs until the reader passes `until` (no limit when null) or `maxMcus` are done. The
// exact decode (of the first slice) fails on damage; a guessed one starts guessing again.
void decodeSlice(Slice& slice, Reader r, const uint8_t* until, const Layout& layout, qint64 maxMcus, bool exact)
{
    int16_t dc[10];
    int16_t ac[40];
    int guesses = 0;
    while (qint64(slice.startBit.size()) < maxMcus && (!until || r.roughlyAt() < until)) {
        const Reader before = r;
        const bool decoded = decodeMcu(r, layout, dc, ac);
        const bool overrun = r.overrun();
        if (!decoded || overrun) {
            r = before;
            if (exact || overrun || before.atMarker) {
                slice.failed = exact;
                break;
            }
            // A guessed start that ran into nonsense: guess again a bit further on.
            slice.startBit.clear();
            slice.dc.clear();
            slice.ac.clear();
            // Data made to fail near every bit would cost an MCU's decode per bit: past a few
            // thousand guesses the slice is left to the exact decode, which takes it in one pass.
            if (++guesses > 4096)
                break;
            r.fill();
            r.skip(1);
            continue;
        }
        slice.startBit.push_back(uint32_t(before.consumed));
        slice.dc.insert(slice.dc.end(), dc, dc + layout.blocks);
        slice.ac.insert(slice.ac.end(), ac, ac + layout.acSlots * 4);
    }
    slice.end = r;
}

struct Component
{
    int id = 0, h = 1, v = 1, tq = 0;
    int dcTable = 0, acTable = 0;
};

struct Header
{
    int width = 0, height = 0;
    std::vector<Component> components;
    std::vector<int> scanOrder; // component indices in the scan's order
    const uint8_t* data = nullptr;
    const uint8_t* end = nullptr;
    bool jfif = false;
    int densityUnit = 0, xDensity = 1, yDensity = 1;
    QByteArray icc;
    QStringList texts; // key, value pairs from comments, as Qt's reader forms them
};

int be16(const uint8_t* p)
{
    return (p[0] << 8) | p[1];
}

// The markers up to the scan, taking only what this decoder supports.
bool parse(const uint8_t* bytes, size_t size, Header& hdr, Huffman (&dc)[4], Huffman (&ac)[4], uint16_t (&quant)[4][64],
           bool (&quantDefined)[4])
{
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    size_t i = 2;
    bool frame = false;
    while (true) {
        if (i + 4 > size || bytes[i] != 0xFF)
            return false;
        while (i + 4 <= size && bytes[i + 1] == 0xFF)
            ++i; // fill bytes
        if (i + 4 > size)
            return false;
        const uint8_t marker = bytes[i + 1];
        const size_t length = size_t(be16(bytes + i + 2));
        if (length < 2 || i + 2 + length > size)
            return false;
        const uint8_t* seg = bytes + i + 4;
        const size_t n = length - 2;
        i += 2 + length;
        switch (marker) {
        case 0xC0:
        case 0xC1: {
            if (frame || n < 6 || seg[0] != 8)
                return false;
            hdr.height = be16(seg + 1);
            hdr.width = be16(seg + 3);
            const int count = seg[5];
            // The library takes no side over 65500.
            if (hdr.width == 0 || hdr.height == 0 || hdr.width > 65500 || hdr.height > 65500 ||
                (count != 1 && count != 3) || n != size_t(6 + 3 * count))
                return false;
            for (int c = 0; c < count; ++c) {
                Component comp;
                comp.id = seg[6 + 3 * c];
                comp.h = seg[7 + 3 * c] >> 4;
                comp.v = seg[7 + 3 * c] & 15;
                comp.tq = seg[8 + 3 * c];
                if (comp.h < 1 || comp.h > 4 || comp.v < 1 || comp.v > 4 || comp.tq > 3)
                    return false;
                hdr.components.push_back(comp);
            }
            frame = true;
            break;
        }
        case 0xC4: {
            size_t at = 0;
            while (at < n) {
                if (at + 17 > n)
                    return false;
                const int tc = seg[at] >> 4, th = seg[at] & 15;
                if (tc > 1 || th > 3)
                    return false;
                int total = 0;
                for (int k = 0; k < 16; ++k)
                    total += seg[at + 1 + k];
                if (total > 256 || at + 17 + size_t(total) > n)
                    return false;
                if (!buildHuffman(tc ? ac[th] : dc[th], seg + at + 1, seg + at + 17, total, tc == 0))
                    return false;
                at += 17 + size_t(total);
            }
            break;
        }
        case 0xDB: {
            size_t at = 0;
            while (at < n) {
                if (at + 65 > n || (seg[at] >> 4) != 0 || (seg[at] & 15) > 3)
                    return false; // 16-bit tables go the usual way
                const int t = seg[at] & 15;
                for (int k = 0; k < 64; ++k)
                    quant[t][kNatural[k]] = seg[at + 1 + k];
                quantDefined[t] = true;
                at += 65;
            }
            break;
        }
        case 0xDD:
            if (n != 2 || be16(seg) != 0)
                return false; // restart markers go the usual way
            break;
        case 0xE0:
            // The library heeds one only with at least 14 bytes (a thumbnail's size too).
            if (n >= 14 && std::memcmp(seg, "JFIF\0", 5) == 0) {
                hdr.jfif = true;
                hdr.densityUnit = seg[7];
                hdr.xDensity = be16(seg + 8);
                hdr.yDensity = be16(seg + 10);
            }
            break;
        case 0xE2:
            // As Qt's reader takes the colour profile: the chunks in file order.
            if (n > 128 + 4 + 14 && std::memcmp(seg, "ICC_PROFILE\0", 12) == 0)
                hdr.icc.append(reinterpret_cast<const char*>(seg) + 14, qsizetype(n - 14));
            break;
        case 0xEE:
            if (n >= 5 && std::memcmp(seg, "Adobe", 5) == 0)
                return false; // its colour transform flag decides what the channels are
            break;
        case 0xFE: {
            // As Qt's reader turns a comment into a text: "Key: value", or a description.
            const QString s = QString::fromUtf8(reinterpret_cast<const char*>(seg), qsizetype(n));
            const qsizetype colon = s.indexOf(QLatin1String(": "));
            if (colon == -1 || s.indexOf(QLatin1Char(' ')) < colon)
                hdr.texts << QStringLiteral("Description") << s;
            else
                hdr.texts << s.left(colon) << s.mid(colon + 2);
            break;
        }
        case 0xDA: {
            if (!frame || n < 1)
                return false;
            const int count = seg[0];
            if (count != int(hdr.components.size()) || n != size_t(4 + 2 * count))
                return false;
            for (int c = 0; c < count; ++c) {
                const int id = seg[1 + 2 * c];
                int found = -1;
                for (int k = 0; k < count; ++k)
                    if (hdr.components[k].id == id)
                        found = k;
                // In the frame's order, as the library insists.
                if (found != c)
                    return false;
                hdr.components[found].dcTable = seg[2 + 2 * c] >> 4;
                hdr.components[found].acTable = seg[2 + 2 * c] & 15;
                if (hdr.components[found].dcTable > 3 || hdr.components[found].acTable > 3)
                    return false;
                hdr.scanOrder.push_back(found);
            }
            const uint8_t* s = seg + 1 + 2 * count;
            if (s[0] != 0 || s[1] != 63 || s[2] != 0)
                return false; // not a sequential scan
            hdr.data = bytes + i;
            hdr.end = bytes + size;
            return true;
        }
        default:
            // Other application segments are skipped, as the library does. Anything else is
            // progressive, lossless or arithmetic coding, out of place, or a marker the library
            // gives up on (reserved, or unknown) or reads more into.
            if (marker < 0xE0 || marker > 0xEF)
                return false;
            break;
        }
    }
}

struct Run
{
    qint64 first = 0, count = 0;
    bool extra = false; // decoded while joining, in the extra buffers
    const int16_t* dc = nullptr;
    const int16_t* ac = nullptr;
};

} // namespace

QImage decode(const QByteArray& bytes, int threads, qint64 sliceBytes)
{
    Header hdr;
    Huffman dcTables[4], acTables[4];
    uint16_t quant[4][64] = {};
    bool quantDefined[4] = {};
    const auto* raw = reinterpret_cast<const uint8_t*>(bytes.constData());
    if (!parse(raw, size_t(bytes.size()), hdr, dcTables, acTables, quant, quantDefined))
        return {};
    const int count = int(hdr.components.size());
    const bool colour = count == 3;
    if (colour && !hdr.jfif && hdr.components[0].id == 'R' && hdr.components[1].id == 'G' &&
        hdr.components[2].id == 'B')
        return {};
    for (const Component& c : hdr.components)
        if (!quantDefined[c.tq] || !dcTables[c.dcTable].defined || !acTables[c.acTable].defined)
            return {};

    // Grey, or luma sampled 1x1, 2x1 or 2x2 against chroma at 1x1.
    int hY = 1, vY = 1;
    if (colour) {
        const Component& y = hdr.components[0];
        hY = y.h;
        vY = y.v;
        if (!((hY == 1 && vY == 1) || (hY == 2 && vY == 1) || (hY == 2 && vY == 2)))
            return {};
        for (int c = 1; c < 3; ++c)
            if (hdr.components[c].h != 1 || hdr.components[c].v != 1)
                return {};
    }
    const bool chroma2x2 = colour && hY == 2 && vY == 2; // chroma at the luma's size by its 2 x 2 DCT
    const qint64 mcusX = colour ? (hdr.width + 8 * hY - 1) / (8 * hY) : (hdr.width + 7) / 8;
    const qint64 mcusY = colour ? (hdr.height + 8 * vY - 1) / (8 * vY) : (hdr.height + 7) / 8;
    const qint64 total = mcusX * mcusY;

    Layout layout;
    for (int ci : hdr.scanOrder) {
        const Component& c = hdr.components[ci];
        const int n = (colour && ci == 0) ? hY * vY : 1;
        for (int k = 0; k < n; ++k) {
            Block& b = layout.block[layout.blocks++];
            b.component = ci;
            b.dc = &dcTables[c.dcTable];
            b.ac = &acTables[c.acTable];
            b.quant = quant[c.tq];
            b.acSlot = (chroma2x2 && ci != 0) ? layout.acSlots++ : -1;
        }
    }

    // Every block takes at least two bits (a mean and an end code): a frame claiming more than
    // the data can hold is damaged, and is not given room for.
    const qint64 dataBytes = hdr.end - hdr.data;
    if (total > dataBytes * 8 / (2 * layout.blocks))
        return {};

    // The slices: split by bytes, never between a 0xFF and its stuffed zero, and none over 256 MiB
    // (its MCU starts are 32-bit bit offsets).
    const int sliceCount =
        int(std::max(std::clamp<qint64>(dataBytes / std::max<qint64>(1, sliceBytes), 1, std::max(1, threads)),
                     (dataBytes >> 28) + 1));
    std::vector<const uint8_t*> cut(size_t(sliceCount) + 1);
    for (int k = 0; k <= sliceCount; ++k) {
        const uint8_t* at = hdr.data + dataBytes * k / sliceCount;
        while (k > 0 && k < sliceCount && at < hdr.end && at[-1] == 0xFF)
            ++at;
        cut[size_t(k)] = at;
    }
    std::vector<Slice> slices(static_cast<size_t>(sliceCount));
    std::vector<qint64> stuffed(size_t(sliceCount), 0);
    const auto work = [&](int k) {
        // Stuffed zeros in this slice's bytes, for where it lies in the unstuffed data.
        qint64 zeros = 0;
        for (const uint8_t* q = cut[size_t(k)]; q + 1 < cut[size_t(k) + 1];) {
            const void* ff = std::memchr(q, 0xFF, size_t(cut[size_t(k) + 1] - q - 1));
            if (!ff)
                break;
            q = static_cast<const uint8_t*>(ff);
            zeros += q[1] == 0;
            q += q[1] == 0 ? 2 : 1;
        }
        stuffed[size_t(k)] = zeros;
        Reader r;
        r.p = cut[size_t(k)];
        r.end = hdr.end;
        r.fill();
        // Room for the MCUs of this slice's share of the bytes, and some more for its overrun.
        const qint64 share = total * (cut[size_t(k) + 1] - cut[size_t(k)]) / std::max<qint64>(1, dataBytes);
        const size_t room = size_t(std::min(total, share + share / 16 + 64));
        slices[size_t(k)].startBit.reserve(room);
        slices[size_t(k)].dc.reserve(room * size_t(layout.blocks));
        slices[size_t(k)].ac.reserve(room * size_t(layout.acSlots * 4));
        decodeSlice(slices[size_t(k)], r, k + 1 < sliceCount ? cut[size_t(k) + 1] : nullptr, layout, total, k == 0);
    };
    {
        std::vector<std::thread> pool;
        int k = 1;
        try {
            for (; k < sliceCount; ++k)
                pool.emplace_back(work, k);
        } catch (const std::system_error&) {
            // No more threads to be had: the slices left are decoded here.
        }
        for (int j = k; j < sliceCount; ++j)
            work(j);
        work(0);
        for (std::thread& t : pool)
            t.join();
    }
    if (slices[0].failed)
        return {};
    qint64 before = 0;
    for (int k = 0; k < sliceCount; ++k) {
        slices[size_t(k)].base = uint64_t(cut[size_t(k)] - hdr.data - before) * 8;
        before += stuffed[size_t(k)];
    }

    // Joining the slices: the exact decode goes on from each slice's end until it meets an MCU
    // start of the next slice, from where that slice is the exact decode too. Positions are bits
    // of the unstuffed data; a reader counts from where it started, at `exactBase`.
    std::vector<Run> runs;
    std::vector<std::vector<int16_t>> extraDc;
    std::vector<std::vector<int16_t>> extraAc;
    qint64 mcu = qint64(slices[0].startBit.size());
    runs.push_back({0, mcu, false, slices[0].dc.data(), slices[0].ac.data()});
    Reader exact = slices[0].end;
    uint64_t exactBase = 0;
    const auto decodeOne = [&]() {
        if (!runs.back().extra) {
            extraDc.emplace_back();
            extraAc.emplace_back();
            runs.push_back({mcu, 0, true, nullptr, nullptr});
        }
        int16_t dc[10];
        int16_t ac[40];
        if (!decodeMcu(exact, layout, dc, ac) || exact.overrun())
            return false;
        extraDc.back().insert(extraDc.back().end(), dc, dc + layout.blocks);
        extraAc.back().insert(extraAc.back().end(), ac, ac + layout.acSlots * 4);
        ++runs.back().count;
        ++mcu;
        return true;
    };
    for (int k = 1; k < sliceCount && mcu < total; ++k) {
        const Slice& s = slices[size_t(k)];
        while (mcu < total && !s.startBit.empty()) {
            const uint64_t at = exactBase + exact.consumed;
            if (at >= s.base) {
                if (at - s.base > s.startBit.back())
                    break; // past this slice: on to the next
                const auto hit = std::lower_bound(s.startBit.begin(), s.startBit.end(), uint32_t(at - s.base));
                if (hit != s.startBit.end() && *hit == at - s.base) {
                    const qint64 j = hit - s.startBit.begin();
                    const qint64 n = std::min<qint64>(qint64(s.startBit.size()) - j, total - mcu);
                    runs.push_back(
                        {mcu, n, false, s.dc.data() + j * layout.blocks, s.ac.data() + j * layout.acSlots * 4});
                    mcu += n;
                    exact = s.end;
                    exactBase = s.base;
                    break;
                }
            }
            if (!decodeOne())
                return {};
        }
    }
    while (mcu < total)
        if (!decodeOne())
            return {};
    // Pointers into the extra buffers, now that they no longer grow.
    for (size_t r = 0, e = 0; r < runs.size(); ++r) {
        if (runs[r].extra) {
            runs[r].dc = extraDc[e].data();
            runs[r].ac = extraAc[e].data();
            ++e;
        }
    }

    // The planes at an eighth: the means, with the DC predictions added up in MCU order.
    const qint64 planeW = mcusX * hY, planeH = mcusY * vY;
    const qint64 chromaW = chroma2x2 ? planeW : mcusX, chromaH = chroma2x2 ? planeH : mcusY;
    std::vector<uint8_t> planeY(size_t(planeW * planeH));
    std::vector<uint8_t> planeCb(colour ? size_t(chromaW * chromaH) : 0), planeCr(planeCb.size());
    // The library keeps a mean as a 16-bit coefficient: the predictions wrap there.
    uint16_t pred[3] = {0, 0, 0};
    bool inRange = true;
    for (const Run& run : runs) {
        for (qint64 m = 0; m < run.count; ++m) {
            const qint64 g = run.first + m;
            const qint64 mx = g % mcusX, my = g / mcusX;
            const int16_t* dc = run.dc + m * layout.blocks;
            const int16_t* ac = run.ac + m * layout.acSlots * 4;
            int lumaIndex = 0;
            for (int b = 0; b < layout.blocks; ++b) {
                const Block& block = layout.block[b];
                pred[block.component] = uint16_t(pred[block.component] + uint16_t(dc[b]));
                const int64_t dcq = int64_t(int16_t(pred[block.component])) * block.quant[0];
                if (block.component == 0) {
                    const qint64 x = mx * hY + lumaIndex % hY, y = my * vY + lumaIndex / hY;
                    planeY[size_t(y * planeW + x)] = lumaSample(dcq);
                    ++lumaIndex;
                } else {
                    uint8_t* plane = (block.component == 1 ? planeCb : planeCr).data();
                    if (block.acSlot >= 0) {
                        const int16_t* part = ac + block.acSlot * 4;
                        uint8_t* o = plane + (my * 2) * chromaW + mx * 2;
                        inRange &= dcq >= -kMaxChroma && dcq <= kMaxChroma;
                        o[0] = chromaSample(part[0], dcq, inRange);
                        o[1] = chromaSample(part[1], dcq, inRange);
                        o[chromaW] = chromaSample(part[2], dcq, inRange);
                        o[chromaW + 1] = chromaSample(part[3], dcq, inRange);
                    } else {
                        plane[my * chromaW + mx] = lumaSample(dcq);
                    }
                }
            }
        }
    }

    if (!inRange)
        return {};

    // The coefficients are done with before the picture takes their room.
    runs.clear();
    slices.clear();
    extraDc.clear();
    extraAc.clear();

    const int outW = (hdr.width + 7) / 8, outH = (hdr.height + 7) / 8;
    QImage out(outW, outH, colour ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    if (out.isNull())
        return {};
    if (!colour) {
        for (int y = 0; y < outH; ++y)
            std::memcpy(out.scanLine(y), planeY.data() + y * planeW, size_t(outW));
    } else {
        // The JPEG library's YCbCr to RGB in fixed point.
        constexpr int scale = 16;
        constexpr int64_t half = int64_t(1) << (scale - 1);
        const auto fix = [](double x) { return int64_t(x * (1 << scale) + 0.5); };
        int crR[256], cbB[256];
        int64_t crG[256], cbG[256];
        for (int i = 0; i < 256; ++i) {
            const int64_t x = i - 128;
            crR[i] = int((fix(1.40200) * x + half) >> scale);
            cbB[i] = int((fix(1.77200) * x + half) >> scale);
            crG[i] = -fix(0.71414) * x;
            cbG[i] = -fix(0.34414) * x + half;
        }
        const auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
        // 4:2:2: each chroma sample taken twice; at this scale the library's upsampling does
        // no more.
        const int downW = int(chromaW);
        std::vector<uint8_t> wideCb(size_t(2 * downW)), wideCr(wideCb.size());
        const auto widen = [downW](const uint8_t* in, uint8_t* o) {
            for (int i = 0; i < downW; ++i)
                o[2 * i] = o[2 * i + 1] = in[i];
        };
        const bool wide = hY == 2 && vY == 1;
        for (int y = 0; y < outH; ++y) {
            const uint8_t* ly = planeY.data() + y * planeW;
            const uint8_t* cb = planeCb.data() + y * chromaW;
            const uint8_t* cr = planeCr.data() + y * chromaW;
            if (wide) {
                widen(cb, wideCb.data());
                widen(cr, wideCr.data());
                cb = wideCb.data();
                cr = wideCr.data();
            }
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < outW; ++x) {
                const int l = ly[x], b = cb[x], r = cr[x];
                line[x] = qRgb(clamp(l + crR[r]), clamp(l + int((cbG[b] + crG[r]) >> scale)), clamp(l + cbB[b]));
            }
        }
    }

    // The same metadata Qt's reader gives the picture, so a rewrite keeps what it kept.
    for (qsizetype t = 0; t + 1 < hdr.texts.size(); t += 2)
        out.setText(hdr.texts.at(t), hdr.texts.at(t + 1));
    if (hdr.densityUnit == 1) {
        out.setDotsPerMeterX(int(100. * hdr.xDensity / 2.54));
        out.setDotsPerMeterY(int(100. * hdr.yDensity / 2.54));
    } else if (hdr.densityUnit == 2) {
        out.setDotsPerMeterX(int(100. * hdr.xDensity));
        out.setDotsPerMeterY(int(100. * hdr.yDensity));
    }
    if (!hdr.icc.isEmpty())
        out.setColorSpace(QColorSpace::fromIccProfile(hdr.icc));
    return out;
}

} // namespace jpegeighth
