// Draws the program's artwork, makes its two answer sounds and the sample exercise "Flaggen"
// (pictures and exercise file).
// Every random draw comes from fixed seeds, so a rerun writes the same files.  artgen <resources-dir>
#include "exercise/grid.h"
#include "exercise/gridtext.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// splitmix64: small, fast and the same on every platform.
class Rng
{
public:
    // The seed is the whole state, so two generators with the same seed give the same sequence.
    // One draw more or less shifts the draws that follow it.
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next()
    {
        // The state advances by a fixed odd step and wraps at 64 bits; the lines below only
        // scramble a copy of it. The unsigned type matters here, because the additions and
        // multiplications are meant to overflow.
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the power of
    // 53. The result can be 0 but stays below 1.
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double a, double b) { return a + (b - a) * uniform(); }
    // Gives 0 to n - 1 for a positive n, because uniform() stays below 1: with n = 6 a draw of
    // 0.99 gives int(5.94), which is 5. Callers use it directly as an array index.
    int below(int n) { return int(uniform() * n); }
    // Uses up one draw whatever the outcome, so p = 0 and p = 1 also move the sequence on.
    bool chance(double p) { return uniform() < p; }

private:
    uint64_t m_state;
};

// Smooth value noise and its fractal sum, values in [0, 1].
class Noise
{
public:
    explicit Noise(uint32_t seed) : m_seed(seed) {}
    // Blends the values of the four lattice points around (x, y). At whole coordinates the result
    // is exactly the lattice value. It depends only on the seed and the position, so callers may
    // ask in any order and get the same picture.
    double at(double x, double y) const
    {
        // floor, not a plain cast, because fbm() also asks for negative coordinates. At -0.3 floor
        // gives cell -1 and fraction 0.7, while a cast would give cell 0 and a fraction of -0.3,
        // outside the range the blend expects.
        const double fx0 = std::floor(x), fy0 = std::floor(y);
        const int xi = int(fx0), yi = int(fy0);
        double fx = x - fx0, fy = y - fy0;
        // Smoothstep: 0.25 becomes 0.15625 and 0.5 stays 0.5. The slope is zero at both ends, so
        // no creases show where two lattice cells meet.
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        const double a = lattice(xi, yi), b = lattice(xi + 1, yi);
        const double c = lattice(xi, yi + 1), d = lattice(xi + 1, yi + 1);
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
    }
    // Adds ever finer and fainter layers of at(). Dividing by the summed amplitudes brings the
    // result back into [0, 1]: three octaves at persistence 0.5 weigh 1, 0.5 and 0.25, and norm is
    // 1.75. It takes at least one octave, as norm would otherwise be zero.
    double fbm(double x, double y, int octaves, double persistence = 0.5) const
    {
        double sum = 0, amp = 1, norm = 0;
        for (int i = 0; i < octaves; ++i) {
            // The shift per octave, together with the factor 2.03 instead of 2 below, keeps the
            // lattice points of the layers from falling on one another, which would show as a
            // grid.
            sum += amp * at(x + i * 17.31, y - i * 9.77);
            norm += amp;
            amp *= persistence;
            x *= 2.03;
            y *= 2.03;
        }
        return sum / norm;
    }

private:
    double lattice(int x, int y) const
    {
        // Hashes the coordinates and the seed instead of storing a table. The arithmetic is
        // unsigned so that overflow and negative coordinates wrap in a defined way.
        uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + m_seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        // Uses the low 24 bits, so both 0 and 1 can occur.
        return double(h & 0xFFFFFF) / double(0xFFFFFF);
    }
    uint32_t m_seed;
};

// Blends from a at t = 0 to b at t = 1, alpha included. Clamping t lets callers pass a value that
// overshoots without getting a colour outside the valid range.
QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Multiplies the three colour channels and leaves alpha alone. Channels clip one by one: (212, 28,
// 40) at 1.3 becomes (255, 36, 52), so strong factors also shift the hue. White cannot get lighter
// and black stays black.
QColor shade(const QColor& c, double f)
{
    auto ch = [f](int v) { return std::clamp(int(std::lround(v * f)), 0, 255); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()), c.alpha());
}

// Takes the colour by value, so the caller's colour is left as it was.
QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// One draw scales the three channels together, so the brightness varies and the hue stays nearly
// the same. An amount of 0.05 gives factors from 0.95 to 1.05.
QColor jitter(const QColor& c, Rng& rng, double amount)
{
    return shade(c, 1.0 + rng.range(-amount, amount));
}

// Rounds first and then limits, so 254.6 gives 255 and -3.2 gives 0. Pixel arithmetic in the
// painters below ends here before it is packed into a byte.
int clamp255(double v)
{
    return std::clamp(int(std::lround(v)), 0, 255);
}

// Makes the target folder, then writes through QSaveFile, which replaces the old picture only in
// commit(). If opening, encoding or committing fails, the earlier file stays, the path goes to
// stderr and the caller gets false. A quality of -1 leaves the choice to Qt.
bool saveImage(const QImage& img, const QString& path, const char* format, int quality = -1)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !img.save(&file, format, quality) || !file.commit()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(QDir::cleanPath(path)));
    return true;
}

// Box blur of a premultiplied ARGB image, a few passes give a soft shadow.
void boxBlur(QImage& img, int radius, int passes)
{
    // The pixels are addressed as one run of w * h words. That fits the 32-bit formats, whose rows
    // have no padding, and no others.
    const int w = img.width(), h = img.height();
    std::vector<uint32_t> tmp(size_t(w) * h);
    auto* px = reinterpret_cast<uint32_t*>(img.bits());
    // Blurs `count` lines of `len` pixels. `step` leads from one pixel of a line to the next and
    // `stride` from one line to the next, so the same code runs along rows (step 1, stride w) and
    // along columns (step w, stride 1). Source and target must differ, since the window still
    // reads pixels behind the one just written.
    auto pass = [&](const uint32_t* src, uint32_t* dst, int len, int count, int stride, int step) {
        for (int line = 0; line < count; ++line) {
            const uint32_t* s = src + line * stride;
            uint32_t* d = dst + line * stride;
            int sum[4] = {0, 0, 0, 0};
            auto add = [&](int i, int sign) {
                // Beyond either end of a line the edge pixel is repeated, so the window holds the
                // same number of samples everywhere and the borders do not darken.
                const uint32_t v = s[std::clamp(i, 0, len - 1) * step];
                for (int c = 0; c < 4; ++c)
                    sum[c] += sign * int((v >> (8 * c)) & 0xFF);
            };
            // Fills the window for pixel 0; with radius 3 it covers positions -3 to 3, seven
            // samples. After this a step costs one addition and one removal, whatever the radius.
            for (int i = -radius; i <= radius; ++i)
                add(i, 1);
            const int n = 2 * radius + 1;
            for (int i = 0; i < len; ++i) {
                uint32_t v = 0;
                // The four bytes are averaged alike and rounded down. Since no colour sum exceeds
                // the alpha sum in a premultiplied image, no averaged channel exceeds the averaged
                // alpha either.
                for (int c = 0; c < 4; ++c)
                    v |= uint32_t(sum[c] / n) << (8 * c);
                d[i * step] = v;
                // Moves the window on for the next pixel: the sample entering on the right is
                // added and the one leaving on the left is removed.
                add(i + radius + 1, 1);
                add(i - radius, -1);
            }
        }
    };
    for (int p = 0; p < passes; ++p) {
        // Rows go from the image into tmp and columns go from tmp back, so a finished round leaves
        // its result in the image itself.
        pass(px, tmp.data(), w, h, w, 1);
        pass(tmp.data(), px, h, w, 1, w);
    }
}

// ---------------------------------------------------------------------------------------------
// GIF89a writer: median-cut palette of 256 colours, Floyd-Steinberg dithering, LZW.

class GifWriter
{
public:
    // Chains the steps of the writer: medianCut() picks the colours, dither() turns pixels into
    // palette indices and lzw() packs those. Qt reads GIF but does not write it, hence the
    // hand-made stream. Width and height go into 16-bit fields, so neither may exceed 65535.
    static QByteArray encode(const QImage& source)
    {
        // The steps below read scan lines as QRgb, which needs this 32-bit layout.
        const QImage img = source.convertToFormat(QImage::Format_RGB32);
        const std::vector<QRgb> palette = medianCut(img, 256);
        const std::vector<uint8_t> indices = dither(img, palette);

        QByteArray out;
        // GIF stores its 16-bit numbers with the low byte first: 1172 is 0x0494 and goes out as 94
        // 04.
        auto u16 = [&out](int v) {
            out.append(char(v & 0xFF));
            out.append(char((v >> 8) & 0xFF));
        };
        out.append("GIF89a");
        u16(img.width());
        u16(img.height());
        out.append(char(0xF7)); // global colour table of 256 entries, 8 bits per primary
        out.append(char(0));
        out.append(char(0));
        for (int i = 0; i < 256; ++i) {
            // The header promises 256 entries, so a picture with fewer colours has its table
            // filled up with black. No index points at the filling.
            const QRgb c = i < int(palette.size()) ? palette[i] : 0;
            out.append(char(qRed(c)));
            out.append(char(qGreen(c)));
            out.append(char(qBlue(c)));
        }
        out.append(char(0x2C));
        u16(0);
        u16(0);
        u16(img.width());
        u16(img.height());
        out.append(char(0));
        out.append(char(8)); // LZW minimum code size
        const QByteArray data = lzw(indices);
        // The compressed data goes out in blocks of at most 255 bytes, each led by its length. 600
        // bytes give blocks of 255, 255 and 90; the zero length after the loop marks the end of
        // the data.
        for (qsizetype pos = 0; pos < data.size(); pos += 255) {
            const qsizetype n = std::min<qsizetype>(255, data.size() - pos);
            out.append(char(n));
            out.append(data.mid(pos, n));
        }
        out.append(char(0));
        out.append(char(0x3B));
        return out;
    }

private:
    // A group of colour bins that will share one palette entry. lo and hi are the bounds of its
    // bins on the 0 to 31 scale of each primary and count is its number of pixels; fit() derives
    // them again whenever bins changes.
    struct Box
    {
        std::vector<int> bins;
        int lo[3], hi[3];
        long long count = 0;
    };

    // Packs the top five bits of each primary into a number from 0 to 32767: (255, 128, 0) gives
    // 31, 16 and 0, hence 32256. medianCut() unpacks it with the same shifts, so the two must
    // agree.
    static int binOf(int r, int g, int b) { return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3); }

    // Starts with one box around the colours in use and keeps splitting until there are `colours`
    // boxes or none can be split. The palette may therefore be shorter than asked for. It is never
    // empty: an image without pixels gives a single black entry.
    static std::vector<QRgb> medianCut(const QImage& img, int colours)
    {
        // Besides the pixel count, the full 8-bit values are summed per bin, so that the palette
        // can hold true averages and not just the 32 coarse steps of a bin.
        std::vector<long long> count(32768, 0), sr(32768, 0), sg(32768, 0), sb(32768, 0);
        for (int y = 0; y < img.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
                const int bin = binOf(r, g, b);
                ++count[bin];
                sr[bin] += r;
                sg[bin] += g;
                sb[bin] += b;
            }
        }
        auto fit = [&](Box& box) {
            for (int c = 0; c < 3; ++c) {
                // The bounds start inside out, so the first bin sets both of them.
                box.lo[c] = 31;
                box.hi[c] = 0;
            }
            box.count = 0;
            for (int bin : box.bins) {
                const int v[3] = {bin >> 10, (bin >> 5) & 31, bin & 31};
                for (int c = 0; c < 3; ++c) {
                    box.lo[c] = std::min(box.lo[c], v[c]);
                    box.hi[c] = std::max(box.hi[c], v[c]);
                }
                box.count += count[bin];
            }
        };
        std::vector<Box> boxes(1);
        // Only bins that occur in the picture take part. So a box with bins always counts at least
        // one pixel.
        for (int bin = 0; bin < 32768; ++bin)
            if (count[bin])
                boxes[0].bins.push_back(bin);
        fit(boxes[0]);
        while (int(boxes.size()) < colours) {
            // Split the box with the most pixels times its widest extent.
            int best = -1;
            double bestScore = 0;
            for (int i = 0; i < int(boxes.size()); ++i) {
                // A box with one bin cannot be divided.
                if (boxes[i].bins.size() < 2)
                    continue;
                int extent = 0;
                for (int c = 0; c < 3; ++c)
                    extent = std::max(extent, boxes[i].hi[c] - boxes[i].lo[c]);
                // The + 1 keeps the extent from wiping out the count. 1000 pixels over an extent
                // of 3 score 4000 and beat 300 pixels over an extent of 10, which score 3300.
                const double score = double(boxes[i].count) * (extent + 1);
                if (score > bestScore) {
                    bestScore = score;
                    best = i;
                }
            }
            // No box has two bins left: the picture has fewer different bins than palette entries.
            if (best < 0)
                break;
            // A reference into the vector. The push_back() at the end of the loop body may move
            // the boxes, so it has to stay the last step.
            Box& box = boxes[best];
            int axis = 0;
            for (int c = 1; c < 3; ++c)
                if (box.hi[c] - box.lo[c] > box.hi[axis] - box.lo[axis])
                    axis = c;
            auto component = [axis](int bin) { return axis == 0 ? bin >> 10 : axis == 1 ? (bin >> 5) & 31 : bin & 31; };
            // Sorts along the widest axis. Bins equal on that axis are ordered by number, which
            // makes the order total and the palette the same on a rerun.
            std::sort(box.bins.begin(), box.bins.end(),
                      [&](int a, int b) { return component(a) != component(b) ? component(a) < component(b) : a < b; });
            long long half = box.count / 2, acc = 0;
            size_t cut = 1;
            // Walks on until half the pixels are passed. Stopping one bin short of the end leaves
            // at least one bin on either side. With counts of 10, 1 and 1 half is 6, the first bin
            // already reaches it and the cut falls after one bin.
            for (size_t i = 0; i < box.bins.size() - 1; ++i) {
                acc += count[box.bins[i]];
                cut = i + 1;
                if (acc >= half)
                    break;
            }
            Box other;
            other.bins.assign(box.bins.begin() + long(cut), box.bins.end());
            box.bins.resize(cut);
            fit(box);
            fit(other);
            boxes.push_back(std::move(other));
        }
        std::vector<QRgb> palette;
        for (const Box& box : boxes) {
            long long n = 0, r = 0, g = 0, b = 0;
            for (int bin : box.bins) {
                n += count[bin];
                r += sr[bin];
                g += sg[bin];
                b += sb[bin];
            }
            // Guards the division for a box without bins, which only an image without pixels has.
            n = std::max(1LL, n);
            palette.push_back(qRgb(int(r / n), int(g / n), int(b / n)));
        }
        return palette;
    }

    // Gives one palette index per pixel, row by row from the top. The difference between the
    // wanted and the chosen colour is handed on to neighbours not yet visited, so areas average
    // out to the right tone.
    static std::vector<uint8_t> dither(const QImage& img, const std::vector<QRgb>& palette)
    {
        const int w = img.width(), h = img.height();
        std::vector<int> nearest(1 << 18, -1); // cache by 6 bits per primary
        // Finds the nearest palette entry and remembers it per cell of 4 x 4 x 4 colours. The
        // first colour met in a cell decides for the whole cell, which is slightly inexact but
        // saves a search through the palette for most pixels. The arguments must lie in 0 to 255
        // or the key would leave the table.
        auto lookup = [&](int r, int g, int b) {
            const int key = (r >> 2) << 12 | (g >> 2) << 6 | (b >> 2);
            if (nearest[key] < 0) {
                int best = 0, bestDist = INT32_MAX;
                for (int i = 0; i < int(palette.size()); ++i) {
                    const int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g, db = qBlue(palette[i]) - b;
                    // Weights the squared distance so that green counts most and blue least,
                    // roughly as the eye does. The largest value, 9 * 255 * 255 = 585225, fits an
                    // int easily.
                    const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    if (d < bestDist) {
                        bestDist = d;
                        best = i;
                    }
                }
                nearest[key] = best;
            }
            return nearest[key];
        };
        // Errors for two rows, three channels per cell. One spare cell at each end lets pixel x
        // use index x + 1, so handing errors to the left and right neighbours needs no border
        // test.
        std::vector<float> err(size_t(w + 2) * 2 * 3, 0.f);
        std::vector<uint8_t> out(size_t(w) * h);
        constexpr float strength = 0.8f; // full strength only adds grain to a painted picture
        for (int y = 0; y < h; ++y) {
            // The two rows swap roles by the parity of y: what was filled as `nxt` in one row is
            // read as `cur` in the following one.
            float* cur = err.data() + size_t(y & 1) * (w + 2) * 3;
            float* nxt = err.data() + size_t((y + 1) & 1) * (w + 2) * 3;
            // This half still holds the errors used up in the previous row and must be emptied
            // before new ones are added.
            std::fill(nxt, nxt + (w + 2) * 3, 0.f);
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            // Even rows run left to right and odd rows right to left, which keeps the errors from
            // drifting to one side as visible streaks. The weights below follow the direction
            // through `dir`.
            const bool forward = (y & 1) == 0;
            for (int i = 0; i < w; ++i) {
                const int x = forward ? i : w - 1 - i;
                const int dir = forward ? 1 : -1;
                float want[3] = {qRed(line[x]) + cur[(x + 1) * 3], qGreen(line[x]) + cur[(x + 1) * 3 + 1],
                                 qBlue(line[x]) + cur[(x + 1) * 3 + 2]};
                const int idx = lookup(clamp255(want[0]), clamp255(want[1]), clamp255(want[2]));
                out[size_t(y) * w + x] = uint8_t(idx);
                const int got[3] = {qRed(palette[idx]), qGreen(palette[idx]), qBlue(palette[idx])};
                for (int c = 0; c < 3; ++c) {
                    // The wanted value is limited before the difference is taken. An error beyond
                    // black or white could not be made good by any neighbour and would otherwise
                    // pile up and smear across the picture.
                    const float e = (std::clamp(want[c], 0.f, 255.f) - got[c]) * strength;
                    // The shares 7, 3, 5 and 1 sixteenths add up to one: ahead in this row, then
                    // behind, below and ahead in the next row.
                    cur[(x + 1 + dir) * 3 + c] += e * 7 / 16;
                    nxt[(x + 1 - dir) * 3 + c] += e * 3 / 16;
                    nxt[(x + 1) * 3 + c] += e * 5 / 16;
                    nxt[(x + 1 + dir) * 3 + c] += e * 1 / 16;
                }
            }
        }
        return out;
    }

    // Packs the indices into codes of 9 to 12 bits. The longest run already known is kept in
    // `current`; when the next byte no longer extends it, its code goes out and run plus byte
    // become a new entry. A decoder rebuilds the same table from the codes alone, so the moments
    // of widening and clearing must match exactly.
    static QByteArray lzw(const std::vector<uint8_t>& indices)
    {
        constexpr int minCodeSize = 8, clearCode = 256, endCode = 257;
        QByteArray out;
        uint32_t bitBuffer = 0;
        int bitCount = 0;
        // Codes are filled in from the low bit upwards. At most 7 bits wait from the last call, so
        // with a 12-bit code 19 of the 32 bits are in use.
        auto put = [&](int code, int size) {
            bitBuffer |= uint32_t(code) << bitCount;
            bitCount += size;
            while (bitCount >= 8) {
                out.append(char(bitBuffer & 0xFF));
                bitBuffer >>= 8;
                bitCount -= 8;
            }
        };
        std::vector<int16_t> next(size_t(4096) * 256, -1); // next[code * 256 + byte] = code of code+byte
        int codeSize = minCodeSize + 1;
        int maxCode = endCode;
        // The stream opens with a clear code, so the decoder starts from an empty table.
        put(clearCode, codeSize);
        // -1 means that no run has begun. It lasts only until the first byte, so empty input gives
        // just the clear and end codes.
        int current = -1;
        for (uint8_t v : indices) {
            if (current < 0) {
                current = v;
                continue;
            }
            const int16_t found = next[size_t(current) * 256 + v];
            if (found >= 0) {
                current = found;
                continue;
            }
            put(current, codeSize);
            // New entries start at 258, since 256 and 257 are the clear and end codes. The values
            // 0 to 255 stand for themselves and need no entry.
            next[size_t(current) * 256 + v] = int16_t(++maxCode);
            // The decoder learns an entry one code later than it is made here, so the width grows
            // only once maxCode has reached 512, not 511. Widening one step earlier or later would
            // make the rest of the stream unreadable.
            if (maxCode >= (1 << codeSize))
                ++codeSize;
            // 4095 is the last code that fits 12 bits. The clear code goes out while the width is
            // still 12; only then are table, width and counter set back to their starting values.
            if (maxCode == 4095) {
                put(clearCode, codeSize);
                std::fill(next.begin(), next.end(), int16_t(-1));
                codeSize = minCodeSize + 1;
                maxCode = endCode;
            }
            current = v;
        }
        // The last run has not been written yet.
        if (current >= 0)
            put(current, codeSize);
        put(endCode, codeSize);
        // Flushes the bits that do not fill a byte; the missing high bits are zero.
        if (bitCount > 0)
            out.append(char(bitBuffer & 0xFF));
        return out;
    }
};

// ---------------------------------------------------------------------------------------------
// Shapes shared by the pictures.

// A leaf pointing along `angle` (radians) from its base.
void drawLeaf(QPainter& p, QPointF base, double angle, double length, double width, const QColor& colour,
              double bend = 0.0)
{
    // The coordinate system is moved and turned so that the leaf runs along the positive x axis
    // from (0, 0). The shape, gradient and rib below need only length and width. With y pointing
    // down, an angle of -kPi / 2 makes the leaf stand upright.
    p.save();
    p.translate(base);
    p.rotate(angle * 180 / kPi);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    // One curve along the upper edge to the tip and one back along the lower edge. `bend` moves
    // the tip and the control points sideways, while the base stays in place.
    leaf.cubicTo(length * 0.25, -width * 0.75 + bend, length * 0.7, -width * 0.55 + bend, length, bend);
    leaf.cubicTo(length * 0.7, width * 0.5 + bend, length * 0.25, width * 0.7 + bend, 0, 0);
    // The gradient runs across the leaf, light on the side of negative y. For an upright leaf that
    // is the left side, in keeping with light from the upper left.
    QLinearGradient g(0, -width * 0.6, 0, width * 0.6);
    g.setColorAt(0, shade(colour, 1.25));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, shade(colour, 0.7));
    // Line widths grow with the leaf but have a lower limit, so the outline of a small leaf does
    // not fade away.
    p.setPen(QPen(shade(colour, 0.55), std::max(0.6, width * 0.06)));
    p.setBrush(g);
    p.drawPath(leaf);
    QPainterPath rib;
    rib.moveTo(length * 0.05, 0);
    rib.quadTo(length * 0.5, bend * 0.3 - width * 0.05, length * 0.92, bend);
    p.setPen(QPen(withAlpha(shade(colour, 1.45), 150), std::max(0.6, width * 0.08)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rib);
    p.restore();
}

// A flower head seen from the front or, with tilt < 1, somewhat from the side.
struct Blossom
{
    // Must be at least 1, because the angle between petals is 360 divided by it.
    int petals = 12;
    double petalLength = 1.0; // of the radius
    double petalWidth = 0.3;  // of the radius
    double centre = 0.28;     // centre radius of the radius
    // A petal runs from petalBase at the centre to petal at its tip. None of these colours has a
    // default, so the caller sets all three.
    QColor petal, petalBase, centreColour;
    bool notched = false; // cosmos-like broad petals with a wavy tip
    // Adds a second ring on top, 0.8 times as long and turned by half the spacing of the petals.
    bool twoRows = false;
};

// Draws the petals as identical shapes turned around the origin, then the centre over their inner
// ends. The random draws depend on the number of petals, the rows and the size of the centre, so a
// change to a Blossom also shifts what the caller draws from `rng` afterwards.
void drawBlossom(QPainter& p, QPointF at, double r, double rotation, double tilt, const Blossom& b, Rng& rng)
{
    p.save();
    p.translate(at);
    p.rotate(rotation);
    // The scaling comes after the rotation and so applies in the turned frame: the head is
    // flattened along its own y axis. Different rotations therefore make the flowers face
    // different ways.
    p.scale(1.0, tilt);
    const int rows = b.twoRows ? 2 : 1;
    for (int row = 0; row < rows; ++row) {
        const double len = r * b.petalLength * (row == 0 ? 1.0 : 0.8);
        const double wid = r * b.petalWidth;
        // Half the angle between two petals: with 14 petals they stand 25.7 degrees apart and the
        // second row is turned by 12.9, so its petals lie over the gaps.
        const double offset = row == 0 ? 0.0 : 180.0 / b.petals;
        for (int i = 0; i < b.petals; ++i) {
            p.save();
            // Up to 4 degrees of wobble per petal break the perfect symmetry.
            p.rotate(offset + i * 360.0 / b.petals + rng.range(-4, 4));
            QPainterPath petal;
            petal.moveTo(0, 0);
            if (b.notched) {
                // Broad petal: out along one side, three shallow waves across the tip between 0.96
                // and 1.04 of the length, then back along the other side.
                petal.cubicTo(len * 0.3, -wid * 0.4, len * 0.8, -wid * 1.1, len * 0.98, -wid * 0.7);
                petal.quadTo(len * 1.04, -wid * 0.35, len * 0.96, -wid * 0.2);
                petal.quadTo(len * 1.04, 0, len * 0.96, wid * 0.2);
                petal.quadTo(len * 1.04, wid * 0.35, len * 0.98, wid * 0.7);
                petal.cubicTo(len * 0.8, wid * 1.1, len * 0.3, wid * 0.4, 0, 0);
            } else {
                petal.cubicTo(len * 0.25, -wid * 0.9, len * 0.85, -wid * 0.75, len, 0);
                petal.cubicTo(len * 0.85, wid * 0.75, len * 0.25, wid * 0.9, 0, 0);
            }
            const QColor tip = row == 0 ? jitter(b.petal, rng, 0.06) : shade(b.petal, 1.05);
            QLinearGradient g(0, 0, len, 0);
            g.setColorAt(0, b.petalBase);
            g.setColorAt(0.45, tip);
            g.setColorAt(1, shade(tip, 0.96));
            p.setBrush(g);
            p.setPen(QPen(withAlpha(shade(b.petal, 0.62), 170), std::max(0.5, r * 0.03)));
            p.drawPath(petal);
            // A fine vein lets the petal catch the light.
            p.setPen(QPen(withAlpha(shade(tip, 1.15), 120), std::max(0.4, r * 0.025)));
            p.drawLine(QPointF(len * 0.25, 0), QPointF(len * 0.8, 0));
            p.restore();
        }
    }
    const double cr = r * b.centre;
    // The bright spot sits up and to the left of the middle, which makes the flat disc look domed.
    QRadialGradient cg(QPointF(-cr * 0.3, -cr * 0.3), cr * 1.3);
    cg.setColorAt(0, shade(b.centreColour, 1.35));
    cg.setColorAt(0.7, b.centreColour);
    cg.setColorAt(1, shade(b.centreColour, 0.6));
    p.setPen(QPen(shade(b.centreColour, 0.5), std::max(0.5, r * 0.03)));
    p.setBrush(cg);
    p.drawEllipse(QPointF(0, 0), cr, cr);
    // The number of dots follows the size of the centre: cr = 5.6 gives 8 dots, and a very small
    // centre gets none.
    const int dots = int(cr * 1.6);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < dots; ++i) {
        // The square root spreads the dots evenly over the area; without it they would crowd
        // around the middle.
        const double a = rng.range(0, 2 * kPi), d = std::sqrt(rng.uniform()) * cr * 0.85;
        p.setBrush(withAlpha(rng.chance(0.5) ? shade(b.centreColour, 0.55) : shade(b.centreColour, 1.4), 200));
        p.drawEllipse(QPointF(std::cos(a) * d, std::sin(a) * d), cr * 0.09, cr * 0.09);
    }
    p.restore();
}

// Builds the rose from overlapping ellipses in four rings, laid from the outside in so that the
// inner petals cover the outer ones. Three arcs form the heart.
void drawRose(QPainter& p, QPointF at, double r, const QColor& colour, Rng& rng)
{
    p.save();
    p.translate(at);
    p.rotate(rng.range(0, 360));
    p.setPen(QPen(withAlpha(shade(colour, 0.42), 220), std::max(0.6, r * 0.06)));
    // Outer petals, darker, then rings of smaller and lighter ones towards the heart.
    const int rings = 4;
    for (int ring = 0; ring < rings; ++ring) {
        const double t = double(ring) / rings;
        // Integer division gives 5, 5, 4 and 4 petals from the outer ring to the inner one.
        const int n = 5 - ring / 2;
        // Distance and size shrink together: the rings sit at 0.5, 0.38, 0.26 and 0.14 of the
        // radius, with petals of 0.62, 0.51, 0.40 and 0.29. The petals are larger than their
        // distance from the middle, so no hole is left there.
        const double dist = r * (0.5 - 0.12 * ring);
        const double size = r * (0.62 - 0.11 * ring);
        const QColor c = mix(shade(colour, 0.8), shade(colour, 1.2), t);
        for (int i = 0; i < n; ++i) {
            // The half step per ring places the petals over the gaps of the ring beneath.
            const double a = (i + ring * 0.5) * 2 * kPi / n;
            // Each petal is lit at its rim and shaded towards the heart, which gives the cup.
            QRadialGradient g(QPointF(std::cos(a) * dist * 1.6, std::sin(a) * dist * 1.6), size * 1.7);
            g.setColorAt(0, shade(c, 1.3));
            g.setColorAt(0.6, c);
            g.setColorAt(1, shade(c, 0.55));
            p.setBrush(g);
            p.drawEllipse(QPointF(std::cos(a) * dist, std::sin(a) * dist), size, size * 0.85);
        }
    }
    // The curled heart.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(shade(colour, 0.55 + 0.1 * i), std::max(0.6, r * 0.07), Qt::SolidLine, Qt::RoundCap));
        const double rr = r * (0.3 - 0.08 * i);
        // Qt counts arc angles in sixteenths of a degree. The three arcs start at 20, 130 and 240
        // degrees and span 200 each, on radii that shrink from 0.3 to 0.14 of r, which reads as a
        // spiral.
        p.drawArc(QRectF(-rr, -rr, 2 * rr, 2 * rr), int((i * 110 + 20) * 16), 200 * 16);
    }
    p.restore();
}

// A ball of small five-petalled florets, as geraniums grow.
void drawCluster(QPainter& p, QPointF at, double r, const QColor& colour, Rng& rng)
{
    // The florets lie within 0.75 r of the middle and reach about a third of r further, so the
    // cluster ends up slightly wider than r.
    const int florets = 14;
    std::vector<QPointF> spots;
    for (int i = 0; i < florets; ++i) {
        const double a = rng.range(0, 2 * kPi), d = std::sqrt(rng.uniform()) * r * 0.75;
        spots.emplace_back(at.x() + std::cos(a) * d, at.y() + std::sin(a) * d * 0.85);
    }
    // Drawn from top to bottom, so lower florets overlap the ones above them and the ball seems to
    // face the viewer.
    std::sort(spots.begin(), spots.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    const double fr = r * 0.32;
    for (const QPointF& s : spots) {
        const QColor c = jitter(colour, rng, 0.08);
        const double rot = rng.range(0, 2 * kPi);
        p.setPen(QPen(withAlpha(shade(c, 0.55), 160), std::max(0.5, fr * 0.08)));
        // Five round petals on a circle around the spot. They share a gradient centred on the
        // floret, lighter inside and darker at the rim.
        for (int k = 0; k < 5; ++k) {
            const double a = rot + k * 2 * kPi / 5;
            QRadialGradient g(s, fr * 1.2);
            g.setColorAt(0, shade(c, 1.2));
            g.setColorAt(1, shade(c, 0.8));
            p.setBrush(g);
            p.drawEllipse(QPointF(s.x() + std::cos(a) * fr * 0.55, s.y() + std::sin(a) * fr * 0.55), fr * 0.5,
                          fr * 0.5);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 235, 160));
        p.drawEllipse(s, fr * 0.14, fr * 0.14);
    }
}

// Draws a closed tulip around `at`, from 0.65 h above it to 0.45 h below. `lean` is in degrees,
// unlike the angle of drawLeaf(). It takes no random numbers itself; colour and lean arrive
// already varied.
void drawTulip(QPainter& p, QPointF at, double r, const QColor& colour, double lean)
{
    p.save();
    p.translate(at);
    p.rotate(lean);
    const double w = r * 0.9, h = r * 1.3;
    QLinearGradient g(-w, 0, w, 0);
    g.setColorAt(0, shade(colour, 0.7));
    g.setColorAt(0.4, shade(colour, 1.2));
    g.setColorAt(1, shade(colour, 0.65));
    p.setPen(QPen(shade(colour, 0.5), std::max(0.6, r * 0.05)));
    p.setBrush(g);
    // Back petal, then the two front petals overlapping in the middle.
    QPainterPath back;
    back.moveTo(-w * 0.6, h * 0.2);
    back.cubicTo(-w * 0.7, -h * 0.5, -w * 0.1, -h * 0.7, 0, -h * 0.65);
    back.cubicTo(w * 0.1, -h * 0.7, w * 0.7, -h * 0.5, w * 0.6, h * 0.2);
    back.closeSubpath();
    p.drawPath(back);
    // Multiplying the x values by `side` mirrors the petal. The second one reaches past the middle
    // and so lies over the first, which gives the overlapping front.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath front;
        front.moveTo(0, h * 0.45);
        front.cubicTo(side * w * 1.05, h * 0.4, side * w * 0.9, -h * 0.3, side * w * 0.15, -h * 0.55);
        front.cubicTo(side * w * 0.05, -h * 0.1, -side * w * 0.2, h * 0.2, 0, h * 0.45);
        QLinearGradient fg(side * w, 0, 0, 0);
        fg.setColorAt(0, shade(colour, 0.75));
        fg.setColorAt(0.6, shade(colour, 1.15));
        fg.setColorAt(1, shade(colour, 0.95));
        p.setBrush(fg);
        p.drawPath(front);
    }
    p.restore();
}

void drawStem(QPainter& p, QPointF top, QPointF bottom, double width, const QColor& colour, double sway)
{
    QPainterPath stem;
    stem.moveTo(bottom);
    // The lower third is pushed aside by `sway` and the upper third half as far the other way, so
    // the stem bends in a slight S. It still starts and ends exactly at the given points.
    stem.cubicTo(QPointF(bottom.x() + sway, (bottom.y() * 2 + top.y()) / 3),
                 QPointF(top.x() - sway * 0.5, (bottom.y() + top.y() * 2) / 3), top);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(shade(colour, 0.6), width + 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
}

// ---------------------------------------------------------------------------------------------
// The main window's background: a flower bed on a wooden trellis before a stone wall.

QImage stoneWall(int w, int h, Rng& rng, const Noise& noise)
{
    // The fill below is the mortar. It stays visible wherever no stone is painted.
    QImage wall(w, h, QImage::Format_ARGB32_Premultiplied);
    wall.fill(QColor(176, 170, 158));
    QPainter p(&wall);
    p.setRenderHint(QPainter::Antialiasing);
    const std::array<QColor, 7> stoneColours = {QColor(178, 172, 160), QColor(196, 182, 152), QColor(160, 156, 150),
                                                QColor(206, 192, 160), QColor(170, 154, 132), QColor(186, 180, 170),
                                                QColor(150, 140, 126)};
    const double gap = 6.5;
    // Courses begin above the picture and rows of stones left of it, so the borders cut through
    // stones as a real wall would be cropped. The random start of each row also keeps the vertical
    // joints from lining up.
    double y = -12;
    while (y < h) {
        const double courseH = rng.range(44, 66);
        double x = -rng.range(10, 90);
        while (x < w) {
            const double stoneW = rng.range(72, 150);
            // Half the gap is taken off on each side, which leaves a joint of 6.5 pixels between
            // neighbours before their outlines are roughened.
            QRectF rect(x + gap / 2, y + gap / 2, stoneW - gap, courseH - gap);
            QPainterPath rounded;
            rounded.addRoundedRect(rect, rng.range(7, 14), rng.range(7, 14));
            QPolygonF poly = rounded.toFillPolygon();
            for (QPointF& pt : poly) {
                // Shifts the outline by up to 3 pixels sideways and 2.5 up or down. The shift
                // depends only on the position, so the first and last point of the closed outline
                // move together and no notch appears. The offset of 50 makes the two directions
                // independent.
                const double n1 = noise.at(pt.x() / 9.0, pt.y() / 9.0) - 0.5;
                const double n2 = noise.at(pt.x() / 9.0 + 50, pt.y() / 9.0 + 50) - 0.5;
                pt += QPointF(n1 * 6.0, n2 * 5.0);
            }
            QPainterPath stone;
            stone.addPolygon(poly);
            stone.closeSubpath();
            const QColor base = jitter(stoneColours[size_t(rng.below(int(stoneColours.size())))], rng, 0.05);
            // The shape is painted three times: a dark copy to the lower right, a light copy to
            // the upper left and the stone over both. Only thin rims of the copies remain, which
            // look like shadow and lit edge.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(70, 64, 56, 150));
            p.drawPath(stone.translated(2.5, 3.5));
            p.setBrush(withAlpha(shade(base, 1.25), 200));
            p.drawPath(stone.translated(-1.2, -1.2));
            QLinearGradient g(rect.topLeft(), rect.bottomRight());
            g.setColorAt(0, shade(base, 1.1));
            g.setColorAt(0.6, base);
            g.setColorAt(1, shade(base, 0.84));
            p.setBrush(g);
            p.drawPath(stone);
            x += stoneW;
        }
        y += courseH;
    }
    // The painter is finished before the loop below writes to the pixels directly.
    p.end();
    // Grain of the stone and of the mortar, and larger weathering stains.
    for (int yy = 0; yy < h; ++yy) {
        auto* line = reinterpret_cast<QRgb*>(wall.scanLine(yy));
        for (int xx = 0; xx < w; ++xx) {
            const double fine = noise.fbm(xx / 3.0, yy / 3.0, 3);
            const double stain = noise.fbm(xx / 70.0 + 300, yy / 70.0, 4);
            // The two factors together range from about 0.76 to 1.28. `fine` changes within a few
            // pixels, `stain` over some 70.
            const double f = (0.86 + 0.28 * fine) * (0.88 + 0.24 * stain);
            const QRgb c = line[xx];
            // Slightly less blue warms the stone. qRgb() makes the pixel opaque, which suits the
            // wall because it was filled with an opaque colour.
            line[xx] = qRgb(clamp255(qRed(c) * f), clamp255(qGreen(c) * f), clamp255(qBlue(c) * f * 0.98));
        }
    }
    return wall;
}

// One wooden bar, ready for trellisLayer(). The shape is already cut to its final outline and may
// be empty if the bar misses the lattice area.
struct Slat
{
    QPolygonF shape;
    double angle;     // direction of the grain, degrees
    QPointF lit, dim; // the gradient across the slat runs from its lit edge to its shaded one
};

// Paints a set of slats on transparent ground and then roughens them with wood grain. The layer is
// kept apart from the wall so that shadowOf() can derive its shadow from the alpha channel.
QImage trellisLayer(int w, int h, const std::vector<Slat>& slats, const Noise& noise, const QColor& wood)
{
    QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Slat& s : slats) {
        QLinearGradient g(s.lit, s.dim);
        g.setColorAt(0, shade(wood, 1.35));
        g.setColorAt(0.25, shade(wood, 1.1));
        g.setColorAt(0.7, wood);
        g.setColorAt(1, shade(wood, 0.6));
        p.setPen(QPen(shade(wood, 0.45), 1.0));
        p.setBrush(g);
        p.drawPolygon(s.shape);
    }
    p.end();
    // Wood grain along the slats.
    const double angle = slats.empty() ? 0 : slats.front().angle * kPi / 180;
    // The grain takes its direction from the first slat for the whole layer. Slats passed in one
    // call must therefore run parallel, which is why flowerBed() makes four layers.
    const double ca = std::cos(angle), sa = std::sin(angle);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            if (qAlpha(c) == 0)
                continue;
            // Turns the pixel into coordinates along and across the wood. Dividing by 60 along and
            // by 1.6 across stretches the noise into long thin streaks.
            const double along = x * ca + y * sa, across = -x * sa + y * ca;
            const double grain = noise.fbm(along / 60.0, across / 1.6, 3);
            // Brightness varies between 0.8 and 1.2.
            const double f = 0.8 + 0.4 * grain;
            // Premultiplied: no channel may exceed the alpha at the antialiased edges.
            const int a = qAlpha(c);
            line[x] = qRgba(std::min(a, clamp255(qRed(c) * f)), std::min(a, clamp255(qGreen(c) * f)),
                            std::min(a, clamp255(qBlue(c) * f)), a);
        }
    }
    return layer;
}

// Gives a soft shadow in the shape of the layer, moved by `offset`. The result has the same size
// as the layer, so whatever is pushed over the border is lost. `alpha` is the darkness under a
// fully opaque part, before the blur softens it.
QImage shadowOf(const QImage& layer, QPointF offset, int alpha)
{
    QImage shadow(layer.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    QPainter p(&shadow);
    p.drawImage(offset, layer);
    // SourceIn keeps the alpha of what is already there and replaces its colour, so the wood turns
    // into a flat dark silhouette.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(shadow.rect(), QColor(30, 25, 20, alpha));
    p.end();
    boxBlur(shadow, 3, 3);
    return shadow;
}

// Orients short strokes along the picture's edges so it looks painted, not rendered.
void painterly(QImage& img, Rng& rng, int strokes)
{
    // Colours and edges are read from this untouched copy. Reading from `img` would let strokes
    // pick up the colours of earlier strokes and slowly smear the picture.
    const QImage src = img.copy();
    // Brightness of a pixel. Coordinates outside are moved to the border, so the differences below
    // also work on the outermost pixels.
    auto lum = [&src](int x, int y) {
        const QRgb c = src.pixel(std::clamp(x, 0, src.width() - 1), std::clamp(y, 0, src.height() - 1));
        return 0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c);
    };
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < strokes; ++i) {
        const int x = rng.below(img.width()), y = rng.below(img.height());
        const double gx = lum(x + 1, y) - lum(x - 1, y), gy = lum(x, y + 1) - lum(x, y - 1);
        const double strength = std::hypot(gx, gy);
        // The gradient points across an edge, so 90 degrees are added to run along it. Dark on the
        // left and bright on the right gives atan2 = 0 and thus an upright stroke. Below a
        // strength of 4 there is no clear edge and the direction is random.
        const double angle = strength > 4 ? std::atan2(gy, gx) * 180 / kPi + 90 : rng.range(0, 180);
        // Strong edges get small strokes so outlines stay crisp.
        const double len = strength > 40 ? rng.range(2.0, 3.5) : rng.range(3.5, 7.5);
        QColor c = src.pixel(x, y);
        c = jitter(c, rng, 0.05);
        // Strokes on strong edges are also more transparent, so the outline underneath still
        // shows.
        c.setAlpha(strength > 40 ? 90 : 150);
        p.save();
        p.translate(x + 0.5, y + 0.5);
        p.rotate(angle);
        p.setBrush(c);
        // These are half axes: a length of 7.5 gives a stroke 15 pixels long and 5.7 wide.
        p.drawEllipse(QPointF(0, 0), len, len * 0.38);
        p.restore();
    }
}

// Paints from the back to the front: wall, light, trellis, climbing plants, bed, flowers, leaves
// at the lower edge; then the brush strokes and the vignette over everything. main() passes the
// result to GifWriter::encode().
QImage flowerBed()
{
    constexpr int W = 1172, H = 750;
    // One generator serves the whole picture in order. Adding, removing or moving a single draw
    // changes what is painted after it, so even a small edit gives a different flower bed.
    Rng rng(20240611);
    const Noise noise(7);
    QImage img = stoneWall(W, H, rng, noise);

    // Soft sunlight from the upper left over the wall.
    {
        // The braces end this painter before the next one opens on the same image; a QImage takes
        // only one at a time.
        QPainter p(&img);
        QRadialGradient sun(QPointF(W * 0.15, -H * 0.2), W * 1.1);
        sun.setColorAt(0, QColor(255, 240, 200, 70));
        sun.setColorAt(0.6, QColor(255, 230, 190, 10));
        sun.setColorAt(1, QColor(40, 40, 60, 60));
        p.fillRect(img.rect(), sun);
    }

    // The trellis: three posts, two rails and a diagonal lattice in two layers.
    const QColor wood(122, 82, 52);
    // The lattice area is 1044 by 566 pixels. Posts and rails are placed around its borders.
    const double left = 64, right = W - 64, top = 74, bottom = 640;
    const double spacing = 76, slatW = 13;
    QPainterPath latticeArea;
    latticeArea.addRect(QRectF(left, top, right - left, bottom - top));
    // A slat from the top edge of the lattice area at startX, going down at 45 degrees to the
    // right (dir 1) or to the left (dir -1), cut to the lattice area.
    auto diagonal = [&](double startX, double dir) {
        // The way down at 45 degrees is 566 * 1.414, about 800 pixels. The slat starts 20 pixels
        // before the top edge and ends 20 beyond the bottom, so cutting it to the area gives
        // clean, straight ends.
        const double len = (bottom - top) * std::sqrt(2.0) + 40;
        const QPointF d(dir / std::sqrt(2.0), 1 / std::sqrt(2.0));
        // Half the slat's width at right angles to its direction; adding and subtracting it at
        // both ends gives the four corners.
        const QPointF n(-d.y() * slatW / 2, d.x() * slatW / 2);
        const QPointF a = QPointF(startX, top) - d * 20, b = a + d * len;
        QPainterPath raw;
        raw.addPolygon(QPolygonF() << a + n << b + n << b - n << a - n);
        raw.closeSubpath();
        // Light falls from the upper left: the edge facing up is the lit one.
        const QPointF up = n.y() < 0 ? n : -n;
        return Slat{latticeArea.intersected(raw).toFillPolygon(), dir > 0 ? 45.0 : 135.0, a + up, a - up};
    };
    std::vector<Slat> downRight, downLeft;
    // Starts a full lattice height to the left, at x = -502, because those slats enter the area
    // through its left side further down. The loop below does the same on the right. Slats that
    // miss the area are cut to nothing.
    for (double x = left - (bottom - top); x < right + spacing; x += spacing)
        downRight.push_back(diagonal(x, 1));
    // Begins half a spacing further on, so the two directions are offset from each other.
    for (double x = left + spacing / 2; x < right + (bottom - top) + spacing; x += spacing)
        downLeft.push_back(diagonal(x, -1));
    const double postW = 24, railH = 22;
    // Posts are lit on their left side and rails on their upper side, matching the light from the
    // upper left.
    auto vertical = [](QRectF r) { return Slat{QPolygonF(r), 90, r.topLeft(), r.topRight()}; };
    auto horizontal = [](QRectF r) { return Slat{QPolygonF(r), 0, r.topLeft(), r.bottomLeft()}; };
    const std::vector<Slat> frame = {vertical(QRectF(left - postW, top - railH, postW, H)),
                                     vertical(QRectF(right, top - railH, postW, H)),
                                     vertical(QRectF(W / 2.0 - postW / 2, top, postW, H))};
    const std::vector<Slat> rails = {
        horizontal(QRectF(left - postW - 10, top - railH, right - left + 2 * postW + 20, railH)),
        horizontal(QRectF(left - postW, bottom, right - left + 2 * postW, railH * 0.8))};
    const QImage layerA = trellisLayer(W, H, downRight, noise, wood);
    // Separate noise seeds and slightly different shades keep the layers from showing the same
    // grain.
    const QImage layerB = trellisLayer(W, H, downLeft, Noise(11), shade(wood, 1.06));
    const QImage layerPosts = trellisLayer(W, H, frame, Noise(13), shade(wood, 0.95));
    const QImage layerRails = trellisLayer(W, H, rails, Noise(17), shade(wood, 1.02));
    {
        QPainter p(&img);
        // The wall lies furthest behind, so it gets the shadows of all four layers first, with the
        // widest offset. Below, each further layer casts a closer shadow on what is already there
        // just before it is painted.
        for (const QImage* layer : {&layerA, &layerB, &layerPosts, &layerRails})
            p.drawImage(0, 0, shadowOf(*layer, QPointF(9, 12), 110));
        p.drawImage(0, 0, layerA);
        p.drawImage(0, 0, shadowOf(layerB, QPointF(3, 4), 120));
        p.drawImage(0, 0, layerB);
        p.drawImage(0, 0, shadowOf(layerPosts, QPointF(4, 3), 110));
        p.drawImage(0, 0, layerPosts);
        p.drawImage(0, 0, shadowOf(layerRails, QPointF(0, 5), 110));
        p.drawImage(0, 0, layerRails);
    }

    const std::array<QColor, 6> greens = {QColor(52, 110, 40), QColor(70, 135, 50), QColor(40, 92, 36),
                                          QColor(92, 150, 60), QColor(60, 120, 58), QColor(105, 160, 70)};
    const QColor red(212, 28, 40), pink(240, 118, 168), white(252, 250, 242), yellow(252, 208, 36);
    // Takes two draws: one for the base green and one for its brightness.
    auto pickGreen = [&] { return jitter(greens[size_t(rng.below(int(greens.size())))], rng, 0.08); };

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Climbing roses and clematis on the trellis.
    struct Bloom
    {
        QPointF at;
        double r;
        int kind;
        QColor colour;
    };
    // Blooms are collected while the vines are painted and drawn only afterwards, so leaves of a
    // neighbouring vine cannot cover them.
    std::vector<Bloom> climbers;
    const int vines = 9;
    for (int v = 0; v < vines; ++v) {
        // The vines stand 116 pixels apart, the first near x = 122, and are shifted by up to 30
        // either way.
        double x = left + (right - left) * (v + 0.5) / vines + rng.range(-30, 30);
        double y = H - 40;
        const double height = rng.range(380, 600);
        // Vines start at y = 710 and grow 380 to 600 pixels, so they end between 330 and 110. The
        // limit of 94 would hold a taller one below the upper rail.
        const double stopY = std::max(top + 20.0, y - height);
        QPainterPath vine;
        vine.moveTo(x, y);
        std::vector<QPointF> points{{x, y}};
        double phase = rng.range(0, 2 * kPi);
        while (y > stopY) {
            y -= 12;
            // A slow sine wave makes the vine wind, with a little random shake on top. The random
            // phase keeps neighbouring vines from winding in step.
            x += std::sin(phase + y / 45.0) * 5.5 + rng.range(-1.5, 1.5);
            points.emplace_back(x, y);
            vine.lineTo(x, y);
        }
        // The path is drawn twice, brown and then a thinner green, so a brown rim remains.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(70, 60, 35), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(vine);
        p.setPen(QPen(QColor(96, 120, 52), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(vine);
        const int kind = v % 3; // 0 red rose, 1 pink rose, 2 white clematis
        // The lowest two points stay bare. Each other point gets up to two leaves, one per side
        // with a chance of 0.8.
        for (size_t i = 2; i < points.size(); ++i) {
            const QPointF pt = points[i];
            for (int side = -1; side <= 1; side += 2) {
                if (!rng.chance(0.8))
                    continue;
                const double a = (side < 0 ? kPi : 0) + side * rng.range(-0.9, 0.2) - kPi / 2 * rng.range(0, 0.6);
                const double len = rng.range(16, 28);
                drawLeaf(p, pt, a, len, len * 0.42, pickGreen(), rng.range(-2, 2));
            }
            // At most one bloom for every fifth point, so they do not crowd along the vine.
            if (i % 5 == 0 && rng.chance(0.75)) {
                const QPointF off(rng.range(-22, 22), rng.range(-10, 10));
                const QColor c = kind == 0 ? red : kind == 1 ? pink : white;
                climbers.push_back({pt + off, rng.range(13, 19), kind, c});
            }
        }
    }
    for (const Bloom& b : climbers) {
        if (b.kind == 2) {
            Blossom clematis;
            clematis.petals = 6;
            clematis.petalLength = 1.0;
            clematis.petalWidth = 0.42;
            clematis.centre = 0.22;
            clematis.petal = b.colour;
            clematis.petalBase = QColor(235, 225, 245);
            clematis.centreColour = QColor(240, 200, 60);
            drawBlossom(p, b.at, b.r * 1.15, rng.range(0, 60), rng.range(0.8, 1.0), clematis, rng);
        } else {
            drawRose(p, b.at, b.r, jitter(b.colour, rng, 0.06), rng);
        }
    }

    // The bed: a mass of leaves first, back to front.
    const double bedTop = 520;
    {
        // Darkens the foot of the trellis gradually between y = 480 and 560. Below that the ground
        // is filled with solid dark green, which shows through any gap between the leaves.
        QLinearGradient shadowGrad(0, bedTop - 40, 0, bedTop + 40);
        shadowGrad.setColorAt(0, QColor(20, 30, 10, 0));
        shadowGrad.setColorAt(1, QColor(20, 35, 15, 170));
        p.fillRect(QRectF(0, bedTop - 40, W, H - bedTop + 40), shadowGrad);
        p.fillRect(QRectF(0, bedTop + 40, W, H), QColor(30, 52, 22));
    }
    for (int i = 0; i < 2600; ++i) {
        // t is the depth, 0 at the back and 1 in front. The exponent below 1 favours the front: a
        // draw of 0.5 becomes 0.57. Position, size and brightness all follow t, so lower leaves
        // are larger and lighter.
        const double t = std::pow(rng.uniform(), 0.8);
        const double y = bedTop - 25 + t * (H - bedTop + 40);
        const double x = rng.range(-20, W + 20);
        const double size = 14 + t * 26;
        const double a = -kPi / 2 + rng.range(-1.3, 1.3);
        QColor g = pickGreen();
        g = shade(g, 0.75 + 0.35 * t);
        drawLeaf(p, QPointF(x, y), a, size * rng.range(0.9, 1.4), size * 0.45, g, rng.range(-3, 3));
    }

    // Flowers sorted from back to front.
    struct Flower
    {
        QPointF head;
        double r;
        int kind; // 0 daisy, 1 cosmos, 2 rudbeckia, 3 tulip, 4 rose, 5 cluster
        QColor colour;
    };
    // Flowers are gathered first because they are drawn in order of depth, not in the order in
    // which they are rolled.
    std::vector<Flower> flowers;
    for (int i = 0; i < 235; ++i) {
        const double t = std::pow(rng.uniform(), 0.85);
        const double y = bedTop - 70 + t * (H - bedTop + 60);
        const double x = rng.range(-10, W + 10);
        // Grows with t from about 11 at the back to 35 in front, give or take a few pixels.
        const double r = 11 + t * 24 + rng.range(-2, 3);
        // The number of draws in the switch differs by kind, so a change to one case alters the
        // flowers that come after it.
        const int kind = rng.below(6);
        QColor c;
        switch (kind) {
        case 0:
            c = white;
            break;
        case 1:
            c = rng.chance(0.5) ? pink : white;
            break;
        case 2:
            c = yellow;
            break;
        case 3:
            c = std::array<QColor, 4>{red, pink, yellow, white}[size_t(rng.below(4))];
            break;
        case 4:
            c = rng.chance(0.5) ? red : pink;
            break;
        default:
            c = rng.chance(0.6) ? red : pink;
            break;
        }
        flowers.push_back({{x, y}, r, kind, c});
    }
    // The lower a head stands in the picture, the nearer it is, so it is painted later and covers
    // those behind.
    std::sort(flowers.begin(), flowers.end(), [](const Flower& a, const Flower& b) { return a.head.y() < b.head.y(); });
    for (const Flower& f : flowers) {
        const double stemW = std::max(1.5, f.r * 0.12);
        // The foot lies 20 pixels below the picture, so the end of the stem is not visible.
        const QPointF foot(f.head.x() + rng.range(-20, 20), H + 20);
        drawStem(p, f.head, foot, stemW, QColor(84, 140, 54), rng.range(-25, 25));
        for (int k = 0; k < 2; ++k) {
            // Places a leaf between 35 and 80 percent of the way down the straight line from head
            // to foot. The stem curves only slightly, so the leaf still seems to grow from it.
            const double along = rng.range(0.35, 0.8);
            const QPointF at(f.head.x() + (foot.x() - f.head.x()) * along,
                             f.head.y() + (foot.y() - f.head.y()) * along);
            const int side = rng.chance(0.5) ? 1 : -1;
            const double a = -kPi / 2 + side * rng.range(0.5, 1.1);
            drawLeaf(p, at, a, f.r * rng.range(1.3, 2.0), f.r * 0.55, pickGreen(), side * rng.range(0, 3));
        }
        // A fresh Blossom per flower, so notched and twoRows are false again unless the case sets
        // them. The cases for tulip, rose and cluster do not use it.
        Blossom b;
        switch (f.kind) {
        case 0:
            b.petals = 16;
            b.petalWidth = 0.22;
            b.centre = 0.27;
            b.petal = jitter(f.colour, rng, 0.02);
            b.petalBase = QColor(236, 236, 222);
            b.centreColour = QColor(246, 190, 30);
            drawBlossom(p, f.head, f.r, rng.range(0, 360), rng.range(0.6, 1.0), b, rng);
            break;
        case 1:
            b.petals = 8;
            b.petalWidth = 0.46;
            b.centre = 0.22;
            b.notched = true;
            b.petal = jitter(f.colour, rng, 0.05);
            // f.colour is still the plain colour here, because jitter() is applied only while
            // drawing. The comparison with white relies on that. White cosmos get a pinkish base,
            // others a darker shade of their own colour.
            b.petalBase = f.colour == white ? QColor(245, 220, 232) : shade(f.colour, 0.8);
            b.centreColour = QColor(240, 196, 40);
            drawBlossom(p, f.head, f.r, rng.range(0, 360), rng.range(0.65, 1.0), b, rng);
            break;
        case 2:
            b.petals = 14;
            b.petalWidth = 0.24;
            b.centre = 0.32;
            b.twoRows = true;
            b.petal = jitter(f.colour, rng, 0.05);
            b.petalBase = QColor(240, 150, 20);
            b.centreColour = QColor(96, 56, 24);
            drawBlossom(p, f.head, f.r, rng.range(0, 360), rng.range(0.6, 1.0), b, rng);
            break;
        case 3:
            drawTulip(p, f.head, f.r * 0.85, jitter(f.colour, rng, 0.05), rng.range(-12, 12));
            break;
        case 4:
            drawRose(p, f.head, f.r * 0.9, jitter(f.colour, rng, 0.05), rng);
            break;
        default:
            drawCluster(p, f.head, f.r, f.colour, rng);
            break;
        }
    }

    // A few leaves in the very front overlap the flowers, as in a real bed.
    for (int i = 0; i < 90; ++i) {
        const double x = rng.range(-20, W + 20), y = H - rng.range(0, 30);
        drawLeaf(p, QPointF(x, y), -kPi / 2 + rng.range(-1.0, 1.0), rng.range(40, 60), rng.range(16, 22),
                 shade(pickGreen(), 0.8), rng.range(-4, 4));
    }
    // painterly() opens its own painter on this image, so this one has to end first.
    p.end();

    // Covers the picture of 879000 pixels with one stroke for every five or six pixels. It comes
    // before the vignette so that the vignette stays smooth.
    painterly(img, rng, 160000);

    // Gentle vignette keeps the eye in the middle.
    QPainter v(&img);
    QRadialGradient vignette(QPointF(W / 2.0, H / 2.0), W * 0.75);
    // Inside 0.6 of the radius, 527 pixels from the middle, nothing changes. The corners lie 696
    // pixels out, at 0.79, and get about half of the full darkening.
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(20, 20, 10, 70));
    v.fillRect(img.rect(), vignette);
    v.end();
    return img;
}

// ---------------------------------------------------------------------------------------------
// Small pictures.

QImage arrow(bool pointsRight)
{
    QImage img(44, 28, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (!pointsRight) {
        // Maps x to 44 - x: the tip at 41.5 lands at 2.5. The translation is needed because the
        // mirrored drawing would otherwise lie left of the image.
        p.translate(44, 0);
        p.scale(-1, 1);
    }
    QPainterPath shape;
    shape.moveTo(2.5, 9.5);
    shape.lineTo(22.5, 9.5);
    shape.lineTo(22.5, 2.5);
    shape.lineTo(41.5, 14);
    shape.lineTo(22.5, 25.5);
    shape.lineTo(22.5, 18.5);
    shape.lineTo(2.5, 18.5);
    shape.closeSubpath();
    QLinearGradient g(0, 2, 0, 26);
    g.setColorAt(0, QColor(150, 230, 110));
    g.setColorAt(0.45, QColor(60, 180, 50));
    g.setColorAt(1, QColor(25, 120, 30));
    p.setBrush(g);
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(shape);
    // Highlight along the upper edge of the shaft.
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.2));
    p.drawLine(QPointF(4.5, 11.6), QPointF(22, 11.6));
    p.end();
    return img;
}

QImage playButton()
{
    QImage img(32, 32, QImage::Format_RGB32); // opaque: the blue square fills it
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient blue(0, 0, 0, 32);
    blue.setColorAt(0, QColor(70, 120, 215));
    blue.setColorAt(1, QColor(25, 60, 150));
    p.fillRect(img.rect(), blue);
    QRadialGradient orange(QPointF(12, 10), 18);
    orange.setColorAt(0, QColor(255, 196, 90));
    orange.setColorAt(0.6, QColor(250, 140, 20));
    orange.setColorAt(1, QColor(215, 95, 0));
    p.setPen(QPen(QColor(150, 65, 0), 1.0));
    p.setBrush(orange);
    p.drawEllipse(QPointF(16, 16), 13.2, 13.2);
    QPainterPath triangle;
    // The corners average x = 16.2 and y = 16, so the triangle looks centred on the circle
    // although its box is shifted to the right.
    triangle.moveTo(12.5, 9);
    triangle.lineTo(23.5, 16);
    triangle.lineTo(12.5, 23);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(120, 50, 0, 120), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(triangle);
    p.end();
    return img;
}

// The speaker beside the spoken name: a loudspeaker with two sound waves, on transparent ground.
QImage speakerButton()
{
    QImage img(72, 72, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient orange(QPointF(28, 26), 40);
    orange.setColorAt(0, QColor(255, 196, 90));
    orange.setColorAt(0.6, QColor(250, 140, 20));
    orange.setColorAt(1, QColor(215, 95, 0));
    p.setPen(QPen(QColor(150, 65, 0), 2.0));
    p.setBrush(orange);
    p.drawEllipse(QPointF(36, 36), 33, 33);
    QPainterPath speaker;
    speaker.moveTo(16, 29);
    speaker.lineTo(25, 29);
    speaker.lineTo(36, 18);
    speaker.lineTo(36, 54);
    speaker.lineTo(25, 43);
    speaker.lineTo(16, 43);
    speaker.closeSubpath();
    p.setPen(QPen(QColor(120, 50, 0, 140), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(speaker);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 4.0, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree: from -50 over 100 degrees, so both arcs open evenly
    // around the horizontal. The outer one ends at x = 58, inside the disc, whose edge is at 69.
    p.drawArc(QRectF(30, 26, 18, 20), -50 * 16, 100 * 16);
    p.drawArc(QRectF(28, 17, 30, 38), -50 * 16, 100 * 16);
    p.end();
    return img;
}

// Computes the window background pixel by pixel from noise: a clouded blue with a darker band
// along the top. It uses no Rng, so the result depends only on the noise seed and the numbers
// here.
QImage background()
{
    constexpr int W = 1148, H = 805, band = 40;
    const Noise noise(23);
    QImage img(W, H, QImage::Format_RGB32);
    const QColor light(216, 234, 251), mid(170, 207, 240), dark(128, 174, 228);
    const QColor bandLight(70, 118, 196), bandDark(30, 70, 150);
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const double clouds = noise.fbm(x / 160.0, y / 160.0, 6, 0.55);
            const double mottle = noise.fbm(x / 18.0 + 90, y / 18.0, 3);
            // Summed noise gathers around 0.5 and seldom comes near 0 or 1. Stretching the range
            // 0.28 to 0.72 over the full scale brings out the contrast. A value of 0.5 gives
            // exactly the middle colour, from which the next line blends towards dark or light.
            double t = std::clamp((clouds - 0.28) / 0.44, 0.0, 1.0);
            QColor c = t < 0.5 ? mix(dark, mid, t * 2) : mix(mid, light, t * 2 - 1);
            const double f = 0.95 + 0.1 * mottle;
            // The band along the top edge fades into the sky over a few pixels.
            const double inBand = std::clamp((band + 2.5 - y) / 5.0, 0.0, 1.0);
            if (inBand > 0) {
                const double bt = noise.fbm(x / 60.0 + 40, y / 30.0, 4);
                const QColor bc = mix(bandDark, bandLight, std::clamp((bt - 0.3) / 0.4, 0.0, 1.0));
                c = mix(c, bc, inBand);
            }
            // The fine mottling is applied last, so it covers band and sky alike.
            line[x] = qRgb(clamp255(c.red() * f), clamp255(c.green() * f), clamp255(c.blue() * f));
        }
    }
    // A thin light line under the band, like the edge of a ribbon.
    QPainter p(&img);
    p.setPen(QPen(QColor(230, 240, 255, 120), 1.0));
    // Lies just below the fade, which ends at y = 42.5.
    p.drawLine(QPointF(0, band + 3.5), QPointF(W, band + 3.5));
    p.end();
    return img;
}

// Draws the back of a card: a marbled blue face with a frame and a large question mark. A strip of
// 4 pixels on the right and 5 at the bottom keeps the fill colour as the card's edge.
QImage cardBack()
{
    constexpr int W = 150, H = 145, edgeRight = 4, edgeBottom = 5;
    const Noise noise(31);
    // Three bytes per pixel without alpha. The pixels are therefore set with setPixelColor() and
    // not through a QRgb scan line.
    QImage img(W, H, QImage::Format_RGB888);
    img.fill(QColor(102, 74, 80));
    const int fw = W - edgeRight, fh = H - edgeBottom;
    const QColor deep(28, 64, 160), bright(96, 150, 232);
    for (int y = 0; y < fh; ++y) {
        for (int x = 0; x < fw; ++x) {
            const double t = noise.fbm(x / 22.0, y / 22.0, 5, 0.6);
            const double speck = noise.at(x / 3.0 + 70, y / 3.0);
            QColor c = mix(deep, bright, std::clamp((t - 0.25) / 0.5, 0.0, 1.0));
            c = shade(c, 0.93 + 0.14 * speck);
            img.setPixelColor(x, y, c);
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Keeps the painter off the strips on the right and at the bottom.
    p.setClipRect(0, 0, fw, fh);
    // A light frame a little inside the edge, as printed cards have.
    p.setPen(QPen(QColor(210, 228, 255, 170), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 6, fw - 12, fh - 12), 8, 8);

    QPainterPath hook;
    const double cx = fw / 2.0, cy = 48, rad = 25;
    const QRectF circle(cx - rad, cy - rad, 2 * rad, 2 * rad);
    // The hook starts at 160 degrees, on the upper left, and sweeps 190 degrees clockwise to -30
    // on the lower right. Qt counts angles counterclockwise, hence the negative sweep.
    hook.arcMoveTo(circle, 160);
    hook.arcTo(circle, 160, -190);
    // Leaves the arc along its tangent and turns down into the stem.
    const QPointF end = hook.currentPosition();
    // (-0.5, 0.866) is the direction in which a clockwise arc moves at -30 degrees. It belongs to
    // the end angle above; if that changes, this vector must change too or the hook gets a kink.
    hook.cubicTo(end + QPointF(-0.5, 0.866) * 11, QPointF(cx, cy + 21), QPointF(cx, cy + 36));
    hook.lineTo(cx, cy + 50);
    QPainterPathStroker stroker;
    stroker.setWidth(17);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Turns the centre line into a filled outline 17 pixels wide, so the mark can have a fill and
    // a border of its own.
    QPainterPath mark = stroker.createStroke(hook);
    mark.addEllipse(QPointF(cx, cy + 74), 10, 10);
    // Merges overlapping parts into one outline. Otherwise the light pen below would also trace
    // lines inside the mark.
    mark = mark.simplified();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 20, 60, 110));
    p.drawPath(mark.translated(3, 3));
    p.setPen(QPen(QColor(235, 242, 255), 2.5));
    p.setBrush(Qt::black);
    p.drawPath(mark);
    p.end();
    return img;
}

// ---------------------------------------------------------------------------------------------
// Flags, drawn from their official proportions. Each stripe is painted from its start to the far
// edge so that antialiased borders never let an earlier colour show through.

struct FlagDesign
{
    double heightUnits, lengthUnits;
    std::function<void(QPainter&, double w, double h)> draw;
};

// The numbers are relative widths and need not add up to anything particular: 2, 1, 1 on a height
// of 200 start the bands at 0, 100 and 150. The list must not be empty, and order matters, as
// later bands cover the rest of the earlier ones.
void horizontalBands(QPainter& p, double w, double h, std::initializer_list<std::pair<QColor, double>> bands)
{
    double total = 0;
    for (const auto& b : bands)
        total += b.second;
    double y = 0;
    for (const auto& b : bands) {
        p.fillRect(QRectF(0, y, w, h - y), b.first);
        y += h * b.second / total;
    }
}

// The same along the length, starting at the hoist. On a flag 231 pixels long, three equal bands
// start at 0, 77 and 154.
void verticalBands(QPainter& p, double w, double h, std::initializer_list<std::pair<QColor, double>> bands)
{
    double total = 0;
    for (const auto& b : bands)
        total += b.second;
    double x = 0;
    for (const auto& b : bands) {
        p.fillRect(QRectF(x, 0, w - x, h), b.first);
        x += w * b.second / total;
    }
}

// A Scandinavian cross: `along` gives hoist field, cross width and fly field in units of the
// length, `across` the same in units of the height. A bordered cross paints its inner cross on top.
void nordicCross(QPainter& p, double w, double h, const QColor& field, const QColor& cross, std::array<double, 3> along,
                 std::array<double, 3> across)
{
    // The units along and across are worked out separately, because the width in pixels is rounded
    // and the two may differ slightly. For 12 + 4 + 21 units on 264 pixels a unit is 7.14 pixels
    // long.
    const double ul = w / (along[0] + along[1] + along[2]), uh = h / (across[0] + across[1] + across[2]);
    p.fillRect(QRectF(0, 0, w, h), field);
    p.fillRect(QRectF(along[0] * ul, 0, along[1] * ul, h), cross);
    p.fillRect(QRectF(0, across[0] * uh, w, across[1] * uh), cross);
}

// Fills without a pen, because an outline would make the shape larger than its corners say.
// drawPolygon() closes the shape, so the first point is not repeated.
void polygon(QPainter& p, const QColor& c, std::initializer_list<QPointF> points)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

void disc(QPainter& p, const QColor& c, QPointF centre, double radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(centre, radius, radius);
}

// Builds the drawings by key. makeSample() looks up the second field of a list line here and uses
// the same text for the file name, so the keys are spelled without umlauts. A new flag needs an
// entry here and a line in the list.
std::map<QString, FlagDesign> flagTable()
{
    const QColor white(255, 255, 255), black(0, 0, 0);
    std::map<QString, FlagDesign> t;
    // The functions outlive this call, so they capture by value. Capturing white and black by
    // reference would leave them dangling once the table is returned.
    t["Deutschland"] = {3, 5, [=](QPainter& p, double w, double h) {
                            horizontalBands(p, w, h, {{black, 1}, {QColor(0xDD0000), 1}, {QColor(0xFFCE00), 1}});
                        }};
    t["Frankreich"] = {2, 3, [=](QPainter& p, double w, double h) {
                           verticalBands(p, w, h, {{QColor(0x000091), 1}, {white, 1}, {QColor(0xE1000F), 1}});
                       }};
    t["Italien"] = {2, 3, [=](QPainter& p, double w, double h) {
                        verticalBands(p, w, h, {{QColor(0x008C45), 1}, {QColor(0xF4F5F0), 1}, {QColor(0xCD212A), 1}});
                    }};
    t["Irland"] = {1, 2, [=](QPainter& p, double w, double h) {
                       verticalBands(p, w, h, {{QColor(0x169B62), 1}, {white, 1}, {QColor(0xFF883E), 1}});
                   }};
    t["Belgien"] = {13, 15, [=](QPainter& p, double w, double h) {
                        verticalBands(p, w, h, {{black, 1}, {QColor(0xFDDA24), 1}, {QColor(0xEF3340), 1}});
                    }};
    t["Niederlande"] = {2, 3, [=](QPainter& p, double w, double h) {
                            horizontalBands(p, w, h, {{QColor(0xAE1C28), 1}, {white, 1}, {QColor(0x21468B), 1}});
                        }};
    t["Oesterreich"] = {2, 3, [=](QPainter& p, double w, double h) {
                            const QColor red(0xC8102E);
                            horizontalBands(p, w, h, {{red, 1}, {white, 1}, {red, 1}});
                        }};
    t["Schweiz"] = {1, 1, [=](QPainter& p, double w, double h) {
                        // 32 units square: arms 6 wide, the whole cross 20 long, 6 from each edge.
                        const double u = w / 32;
                        p.fillRect(QRectF(0, 0, w, h), QColor(0xDA291C));
                        p.fillRect(QRectF(13 * u, 6 * u, 6 * u, 20 * u), white);
                        p.fillRect(QRectF(6 * u, 13 * u, 20 * u, 6 * u), white);
                    }};
    t["Daenemark"] = {28, 37, [=](QPainter& p, double w, double h) {
                          nordicCross(p, w, h, QColor(0xC8102E), white, {12, 4, 21}, {12, 4, 12});
                      }};
    t["Schweden"] = {5, 8, [=](QPainter& p, double w, double h) {
                         nordicCross(p, w, h, QColor(0x006AA7), QColor(0xFECC02), {5, 2, 9}, {4, 2, 4});
                     }};
    t["Norwegen"] = {16, 22, [=](QPainter& p, double w, double h) {
                         // The white cross covers units 6 to 10 in both directions. The blue one
                         // drawn over it covers 7 to 9, which leaves a white border one unit wide.
                         nordicCross(p, w, h, QColor(0xBA0C2F), white, {6, 4, 12}, {6, 4, 6});
                         const double ul = w / 22, uh = h / 16;
                         p.fillRect(QRectF(7 * ul, 0, 2 * ul, h), QColor(0x00205B));
                         p.fillRect(QRectF(0, 7 * uh, w, 2 * uh), QColor(0x00205B));
                     }};
    t["Finnland"] = {11, 18, [=](QPainter& p, double w, double h) {
                         nordicCross(p, w, h, white, QColor(0x002F6C), {5, 3, 10}, {4, 3, 4});
                     }};
    t["Island"] = {18, 25, [=](QPainter& p, double w, double h) {
                       // Built in the same way: white from 7 to 11 and red from 8 to 10 in both
                       // directions.
                       nordicCross(p, w, h, QColor(0x02529C), white, {7, 4, 14}, {7, 4, 7});
                       const double ul = w / 25, uh = h / 18;
                       p.fillRect(QRectF(8 * ul, 0, 2 * ul, h), QColor(0xDC1E35));
                       p.fillRect(QRectF(0, 8 * uh, w, 2 * uh), QColor(0xDC1E35));
                   }};
    t["Polen"] = {5, 8, [=](QPainter& p, double w, double h) {
                      horizontalBands(p, w, h, {{white, 1}, {QColor(0xDC143C), 1}});
                  }};
    t["Tschechien"] = {2, 3, [=](QPainter& p, double w, double h) {
                           horizontalBands(p, w, h, {{white, 1}, {QColor(0xD7141A), 1}});
                           // The wedge is painted over both bands; its tip lies in the middle of
                           // the flag.
                           polygon(p, QColor(0x11457E), {{0, 0}, {w / 2, h / 2}, {0, h}});
                       }};
    t["Ungarn"] = {1, 2, [=](QPainter& p, double w, double h) {
                       horizontalBands(p, w, h, {{QColor(0xCD2A3E), 1}, {white, 1}, {QColor(0x436F4D), 1}});
                   }};
    t["Russland"] = {2, 3, [=](QPainter& p, double w, double h) {
                         horizontalBands(p, w, h, {{white, 1}, {QColor(0x0039A6), 1}, {QColor(0xD52B1E), 1}});
                     }};
    t["Ukraine"] = {2, 3, [=](QPainter& p, double w, double h) {
                        horizontalBands(p, w, h, {{QColor(0x0057B7), 1}, {QColor(0xFFD700), 1}});
                    }};
    t["Rumaenien"] = {2, 3, [=](QPainter& p, double w, double h) {
                          verticalBands(p, w, h, {{QColor(0x002B7F), 1}, {QColor(0xFCD116), 1}, {QColor(0xCE1126), 1}});
                      }};
    t["Bulgarien"] = {3, 5, [=](QPainter& p, double w, double h) {
                          horizontalBands(p, w, h, {{white, 1}, {QColor(0x00966E), 1}, {QColor(0xD62612), 1}});
                      }};
    t["Griechenland"] = {2, 3, [=](QPainter& p, double w, double h) {
                             // Nine stripes; the canton is five stripes square with a cross one stripe wide.
                             const QColor blue(0x0D5EAF);
                             const double s = h / 9;
                             p.fillRect(QRectF(0, 0, w, h), blue);
                             // White goes on the odd stripes 1, 3, 5 and 7, so the flag begins and
                             // ends in blue. The canton is painted afterwards and covers the start
                             // of the upper stripes.
                             for (int i = 1; i < 9; i += 2)
                                 p.fillRect(QRectF(0, i * s, w, s), white);
                             p.fillRect(QRectF(0, 0, 5 * s, 5 * s), blue);
                             p.fillRect(QRectF(2 * s, 0, s, 5 * s), white);
                             p.fillRect(QRectF(0, 2 * s, 5 * s, s), white);
                         }};
    t["Estland"] = {7, 11, [=](QPainter& p, double w, double h) {
                        horizontalBands(p, w, h, {{QColor(0x0072CE), 1}, {black, 1}, {white, 1}});
                    }};
    t["Lettland"] = {1, 2, [=](QPainter& p, double w, double h) {
                         const QColor carmine(0x9E3039);
                         horizontalBands(p, w, h, {{carmine, 2}, {white, 1}, {carmine, 2}});
                     }};
    t["Litauen"] = {3, 5, [=](QPainter& p, double w, double h) {
                        horizontalBands(p, w, h, {{QColor(0xFDB913), 1}, {QColor(0x006A44), 1}, {QColor(0xC1272D), 1}});
                    }};
    t["Japan"] = {2, 3, [=](QPainter& p, double w, double h) {
                      p.fillRect(QRectF(0, 0, w, h), white);
                      // A radius of three tenths of the height makes the disc 120 pixels across on
                      // a flag 200 high.
                      disc(p, QColor(0xBC002D), {w / 2, h / 2}, h * 3 / 10);
                  }};
    t["Bangladesch"] = {3, 5, [=](QPainter& p, double w, double h) {
                            p.fillRect(QRectF(0, 0, w, h), QColor(0x006A4E));
                            // The disc sits slightly towards the hoist, at 9/20 of the length, and
                            // its radius is taken from the length and not from the height.
                            disc(p, QColor(0xF42A41), {w * 9 / 20, h / 2}, w / 5);
                        }};
    t["Laos"] = {2, 3, [=](QPainter& p, double w, double h) {
                     const QColor red(0xCE1126);
                     horizontalBands(p, w, h, {{red, 1}, {QColor(0x002868), 2}, {red, 1}});
                     disc(p, white, {w / 2, h / 2}, h * 0.2); // four fifths of the blue band across
                 }};
    t["Indonesien"] = {2, 3, [=](QPainter& p, double w, double h) {
                           horizontalBands(p, w, h, {{QColor(0xE70011), 1}, {white, 1}});
                       }};
    t["Thailand"] = {
        2, 3, [=](QPainter& p, double w, double h) {
            const QColor red(0xA51931), white2(0xF4F5F8);
            horizontalBands(p, w, h, {{red, 1}, {white2, 1}, {QColor(0x2D2A4A), 2}, {white2, 1}, {red, 1}});
        }};
    t["Jemen"] = {2, 3, [=](QPainter& p, double w, double h) {
                      horizontalBands(p, w, h, {{QColor(0xCE1126), 1}, {white, 1}, {black, 1}});
                  }};
    t["Armenien"] = {
        1, 2, [=](QPainter& p, double w, double h) {
            horizontalBands(p, w, h, {{QColor(0xD90012), 1}, {QColor(0x0033A0), 1}, {QColor(0xF2A800), 1}});
        }};
    t["Kuwait"] = {1, 2, [=](QPainter& p, double w, double h) {
                       horizontalBands(p, w, h, {{QColor(0x007A3D), 1}, {white, 1}, {QColor(0xCE1126), 1}});
                       // A trapezium: the full height at the hoist, narrowing to the middle band
                       // at a quarter of the length.
                       polygon(p, black, {{0, 0}, {w / 4, h / 3}, {w / 4, h * 2 / 3}, {0, h}});
                   }};
    t["VereinigteArabischeEmirate"] = {1, 2, [=](QPainter& p, double w, double h) {
                                           horizontalBands(p, w, h, {{QColor(0x00732F), 1}, {white, 1}, {black, 1}});
                                           // Painted last, since the upright bar lies over the
                                           // start of all three bands.
                                           p.fillRect(QRectF(0, 0, w / 4, h), QColor(0xEF3340));
                                       }};
    t["Kolumbien"] = {
        2, 3, [=](QPainter& p, double w, double h) {
            horizontalBands(p, w, h, {{QColor(0xFCD116), 2}, {QColor(0x003893), 1}, {QColor(0xCE1126), 1}});
        }};
    t["Bahamas"] = {1, 2, [=](QPainter& p, double w, double h) {
                        const QColor aqua(0x00778B);
                        horizontalBands(p, w, h, {{aqua, 1}, {QColor(0xFFC72C), 1}, {aqua, 1}});
                        // An equilateral triangle on the hoist.
                        polygon(p, black, {{0, 0}, {h * std::sqrt(3.0) / 2, h / 2}, {0, h}});
                    }};
    t["Mali"] = {2, 3, [=](QPainter& p, double w, double h) {
                     verticalBands(p, w, h, {{QColor(0x14B53A), 1}, {QColor(0xFCD116), 1}, {QColor(0xCE1126), 1}});
                 }};
    t["Nigeria"] = {1, 2, [=](QPainter& p, double w, double h) {
                        const QColor green(0x008751);
                        verticalBands(p, w, h, {{green, 1}, {white, 1}, {green, 1}});
                    }};
    t["Elfenbeinkueste"] = {2, 3, [=](QPainter& p, double w, double h) {
                                verticalBands(p, w, h, {{QColor(0xF77F00), 1}, {white, 1}, {QColor(0x009E60), 1}});
                            }};
    t["SierraLeone"] = {2, 3, [=](QPainter& p, double w, double h) {
                            horizontalBands(p, w, h, {{QColor(0x1EB53A), 1}, {white, 1}, {QColor(0x0072C6), 1}});
                        }};
    t["Gabun"] = {3, 4, [=](QPainter& p, double w, double h) {
                      horizontalBands(p, w, h, {{QColor(0x009E60), 1}, {QColor(0xFCD116), 1}, {QColor(0x3A75C4), 1}});
                  }};
    t["Gambia"] = {
        2, 3, [=](QPainter& p, double w, double h) {
            // The widths add up to 18, so on a height of 200 the narrow white lines are 11 pixels
            // high.
            horizontalBands(
                p, w, h, {{QColor(0xCE1126), 6}, {white, 1}, {QColor(0x0C1C8C), 4}, {white, 1}, {QColor(0x3A7728), 6}});
        }};
    t["Botsuana"] = {2, 3, [=](QPainter& p, double w, double h) {
                         const QColor blue(0x75AADB);
                         horizontalBands(p, w, h, {{blue, 9}, {white, 1}, {black, 4}, {white, 1}, {blue, 9}});
                     }};
    t["Mauritius"] = {
        2, 3, [=](QPainter& p, double w, double h) {
            horizontalBands(
                p, w, h, {{QColor(0xEA2839), 1}, {QColor(0x1A206D), 1}, {QColor(0xFFD500), 1}, {QColor(0x00A551), 1}});
        }};
    t["Madagaskar"] = {2, 3, [=](QPainter& p, double w, double h) {
                           horizontalBands(p, w, h, {{QColor(0xFC3D32), 1}, {QColor(0x007E3A), 1}});
                           // The white third covers the start of both bands and so has to come
                           // after them.
                           p.fillRect(QRectF(0, 0, w / 3, h), white);
                       }};
    t["Seychellen"] = {1, 2, [=](QPainter& p, double w, double h) {
                           // Five bands fanning out from the lower hoist corner; the top and the fly
                           // edge are each divided in thirds.
                           const QPointF o(0, h);
                           // The fan is painted from the widest area to the narrowest. The
                           // polygons share the corner o and the upper hoist corner, and each
                           // covers part of the one before, so no gap can open between two bands.
                           // Changing the order would hide bands.
                           p.fillRect(QRectF(0, 0, w, h), QColor(0x007A3D));
                           polygon(p, white, {o, {0, 0}, {w, 0}, {w, h * 2 / 3}});
                           polygon(p, QColor(0xD62828), {o, {0, 0}, {w, 0}, {w, h / 3}});
                           polygon(p, QColor(0xFCD856), {o, {0, 0}, {w * 2 / 3, 0}});
                           polygon(p, QColor(0x003F87), {o, {0, 0}, {w / 3, 0}});
                       }};
    return t;
}

// Draws the flag 200 pixels high and takes the width from the proportions, rounded to whole
// pixels: 3 to 5 gives 333. The functions get this rounded width, so the colours reach the right
// border exactly.
QImage drawFlag(const FlagDesign& design)
{
    constexpr int height = 200;
    const int width = int(std::lround(height * design.lengthUnits / design.heightUnits));
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    design.draw(p, width, height);
    p.end();
    return img;
}

// One line of the flag list: the name shown in the exercise, the key into flagTable(), which is
// also the base of the file names, and the picture format.
struct Entry
{
    QString name, base, format;
};

// Reads name;key;format lines as UTF-8 and skips blank ones and those that begin with #. The first
// bad line ends the reading with false; `out` may then already hold earlier entries, so it is of
// use only after true.
bool readFlagList(const QString& path, std::vector<Entry>& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "artgen: cannot read %s\n", qPrintable(path));
        return false;
    }
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The fields are not trimmed one by one, so a blank before the format, as in "a;b; png",
        // makes the line invalid.
        const QStringList parts = line.split(u';');
        // Anything after the third field is the pronunciation for the speech synthesiser only.
        if (parts.size() < 3 || (parts[2] != u"png" && parts[2] != u"jpg")) {
            std::fprintf(stderr, "artgen: bad line in %s: %s\n", qPrintable(path), qPrintable(line));
            return false;
        }
        out.push_back({parts[0], parts[1], parts[2]});
    }
    return true;
}

// ---- The answer sounds: 22050 Hz, mono, 16 bit ----

constexpr int kSampleRate = 22050;

// Wraps the samples in a 44-byte WAVE header. Values outside -1 to 1 are clipped, so tones that
// add up too loud do not wrap around into noise.
QByteArray waveFile(const std::vector<double>& samples)
{
    QByteArray pcm;
    pcm.reserve(int(samples.size() * 2));
    for (double v : samples) {
        // Scaled by 32767 on both sides: -1 becomes -32767, which goes out low byte first as 01
        // 80.
        const int s = int(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        pcm.append(char(s & 0xFF));
        pcm.append(char((s >> 8) & 0xFF));
    }
    const auto le32 = [](QByteArray& b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    const auto le16 = [](QByteArray& b, uint16_t v) {
        b.append(char(v & 0xFF));
        b.append(char(v >> 8));
    };
    QByteArray out("RIFF");
    // The size in the header leaves out its own first 8 bytes: 44 - 8 gives the 36.
    le32(out, uint32_t(36 + pcm.size()));
    out += "WAVEfmt ";
    le32(out, 16);
    le16(out, 1); // PCM
    le16(out, 1); // mono
    le32(out, kSampleRate);
    // Bytes per second and, below, bytes per sample frame: with one channel of 16 bits a frame has
    // 2 bytes. These and the channel count must be changed together.
    le32(out, kSampleRate * 2);
    le16(out, 2);
    le16(out, 16);
    out += "data";
    le32(out, uint32_t(pcm.size()));
    return out + pcm;
}

// A tone with a soft start and a decay, its pitch gliding from `from` to `to` Hz.
void addTone(std::vector<double>& out, double start, double length, double from, double to, double level,
             double overtone)
{
    // Times are in seconds and turned into whole samples, rounded down. The buffer only ever
    // grows, so a tone may begin inside, at the end of or beyond what is already there.
    const int first = int(start * kSampleRate);
    const int count = int(length * kSampleRate);
    if (int(out.size()) < first + count)
        out.resize(first + count, 0.0);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        const double f = from + (to - from) * (t / length);
        // The phase is summed up step by step instead of computing sin(2 * kPi * f * t). With a
        // gliding pitch that formula would give wrong frequencies, since f changes while t runs.
        phase += 2 * kPi * f / kSampleRate;
        // Rises over the first 8 milliseconds and, below, falls over the last 30. A tone that
        // began or ended at full strength would click.
        const double attack = std::min(1.0, t / 0.008);
        const double release = std::min(1.0, (length - t) / 0.03);
        // Falls to about 5 percent at the end of the tone, whatever its length, much like a struck
        // note.
        const double decay = std::exp(-3.0 * t / length);
        // Added to what is there, so overlapping tones mix. The overtone is one octave above the
        // note.
        out[first + i] += level * attack * release * decay * (std::sin(phase) + overtone * std::sin(2 * phase));
    }
}

// Right: two quick bright notes going up. Wrong: one soft low note sinking a little. Both end well
// before the answer's frame goes, so the next spoken name is not cut.
QByteArray rightSound()
{
    std::vector<double> s;
    // The second note starts at 0.09 seconds while the first runs until 0.11, so they join without
    // a gap. Together they last 0.29 seconds. By then the first note is faint, and the sum stays
    // well below the clipping limit.
    addTone(s, 0.00, 0.11, 1046.5, 1046.5, 0.45, 0.25);
    addTone(s, 0.09, 0.20, 1568.0, 1568.0, 0.45, 0.25);
    return waveFile(s);
}

QByteArray wrongSound()
{
    std::vector<double> s;
    // A single note of 0.32 seconds gliding from 220 down to 165 Hz.
    addTone(s, 0.00, 0.32, 220.0, 165.0, 0.5, 0.35);
    return waveFile(s);
}

// Writes like saveImage(), with the old file kept on failure, but does not make the folder; main()
// does that beforehand.
bool saveBytes(const QByteArray& bytes, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(QDir::cleanPath(path)));
    return true;
}

// Draws the listed flags, writes the exercise that refers to them and removes pictures no longer
// listed. A bad list, a missing drawing or an unwritable exercise ends it at once. A picture that
// cannot be saved only turns the result to false, and the rest is still made.
bool makeSample(const QString& resources)
{
    std::vector<Entry> entries;
    if (!readFlagList(resources + "/generator/flaggen.txt", entries))
        return false;
    // The grid below has 73 rows: row 0 for the title and rows 1 to 72 for entries. More would not
    // fit.
    if (entries.size() > 72) {
        std::fprintf(stderr, "artgen: an exercise holds at most 72 entries\n");
        return false;
    }
    const auto table = flagTable();
    const QString pictures = resources + "/sample/Fotos/Flaggen";
    QDir().mkpath(pictures);
    QStringList made;
    bool ok = true;
    Grid grid(4, 73);
    grid.setCell(1, 0, QStringLiteral("Flaggen"));
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const auto it = table.find(e.base);
        if (it == table.end()) {
            std::fprintf(stderr, "artgen: no drawing for %s\n", qPrintable(e.base));
            // Leaves before the clean-up and before the exercise is written, so an incomplete run
            // does not delete pictures or replace the exercise.
            return false;
        }
        const QString file = e.base + "." + e.format;
        const QImage img = drawFlag(it->second);
        ok &= e.format == u"jpg" ? saveImage(img, pictures + "/" + file, "JPG", 95)
                                 : saveImage(img, pictures + "/" + file, "PNG");
        // Noted even if saving failed, so the clean-up does not delete the earlier version of a
        // picture that is still listed.
        made << file;
        const int row = int(i) + 1;
        grid.setCell(0, row, QString::number(row));
        grid.setCell(1, row, e.name);
        // The paths are relative and use backslashes, unlike the ones this program itself writes
        // to.
        grid.setCell(2, row, "Fotos\\Flaggen\\" + file);
        // Only the name of the sound is entered here; this function does not make the sound
        // itself.
        grid.setCell(3, row, "Sound\\Flaggen\\" + e.base + ".wav");
    }
    // Pictures of flags no longer on the list would linger in the program folder otherwise.
    for (const QString& old : QDir(pictures).entryList({"*.png", "*.jpg"}, QDir::Files))
        if (!made.contains(old))
            QFile::remove(pictures + "/" + old);
    QDir().mkpath(resources + "/sample/Dateien");
    const QString ueb = resources + "/sample/Dateien/Flaggen.ueb";
    QString error;
    if (!gridtext::writeFile(grid, ueb, &error)) {
        std::fprintf(stderr, "artgen: %s\n", qPrintable(error));
        return false;
    }
    std::printf("%s\n", qPrintable(QDir::cleanPath(ueb)));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform when it is made. The
    // offscreen one needs no display, so the program also runs in a build without a screen. A
    // value already set is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: artgen <resources-dir> [art|flags]\n");
        // 2 stands for a wrong call; 1, at the end, for a file that could not be made.
        return 2;
    }
    const QString resources = QDir(args[1]).absolutePath();
    const QString only = args.size() > 2 ? args[2] : QString();
    const QString images = resources + "/images";
    // The GIF below is written without saveImage(), so its folder has to exist beforehand.
    QDir().mkpath(images);
    bool ok = true;
    if (only.isEmpty() || only == u"art") {
        // `&=` keeps going after a failure: the remaining files are still written, and the exit
        // code tells that something went wrong.
        ok &= saveImage(arrow(false), images + "/pfeil_links.png", "PNG");
        ok &= saveImage(arrow(true), images + "/pfeil_rechts.png", "PNG");
        ok &= saveImage(playButton(), images + "/play.png", "PNG");
        ok &= saveImage(speakerButton(), images + "/lautsprecher.png", "PNG");
        ok &= saveImage(background(), images + "/hintergrund.jpg", "JPG", 90);
        ok &= saveImage(cardBack(), images + "/kartenrueckseite.bmp", "BMP");
        const QString sounds = resources + "/sounds";
        QDir().mkpath(sounds);
        ok &= saveBytes(rightSound(), sounds + "/richtig.wav");
        ok &= saveBytes(wrongSound(), sounds + "/falsch.wav");
        QSaveFile gif(images + "/blumenbeet.gif");
        // Opening comes first in the condition, so the slow painting of the flower bed is skipped
        // if the file cannot be written.
        if (gif.open(QIODevice::WriteOnly) && gif.write(GifWriter::encode(flowerBed())) >= 0 && gif.commit()) {
            std::printf("%s\n", qPrintable(QDir::cleanPath(images + "/blumenbeet.gif")));
        } else {
            std::fprintf(stderr, "artgen: cannot write blumenbeet.gif\n");
            ok = false;
        }
    }
    if (only.isEmpty() || only == u"flags")
        ok &= makeSample(resources);
    return ok ? 0 : 1;
}
