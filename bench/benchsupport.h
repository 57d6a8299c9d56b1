// Helpers shared by the benchmarks: timing, medians and photo-like test pictures.
#pragma once

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// kB figures from /proc/self/status ("VmHWM:", "VmRSS:"); -1 where there is none.
inline long statusKiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Sets the peak (VmHWM) back to what is resident now (Linux: writing 5 to clear_refs).
inline void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The value at fraction q (0..1) of the sorted figures.
inline double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t k = std::clamp<size_t>(size_t(std::ceil(q * double(v.size()))), 1, v.size());
    return v[k - 1];
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A photograph's make-up: large soft shapes and gradients, edges, and sensor grain on every
// pixel, so the file is as large and decodes as slowly as a camera's.
inline QImage photoLikeImage(int w, int h, quint32 seed)
{
    QImage base(qMax(1, w / 8), qMax(1, h / 8), QImage::Format_RGB32);
    for (int y = 0; y < base.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(base.scanLine(y));
        for (int x = 0; x < base.width(); ++x) {
            const double fx = double(x) / base.width(), fy = double(y) / base.height();
            line[x] = qRgb(int(70 + 90 * fy + 40 * std::sin(fx * 7)), int(110 + 70 * std::cos(fy * 5 + fx * 2)),
                           int(50 + 140 * fx * (1 - fy)));
        }
    }
    {
        QPainter p(&base);
        p.setRenderHint(QPainter::Antialiasing);
        quint32 s = seed;
        const auto next = [&s](int n) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            return int(s % quint32(qMax(1, n)));
        };
        for (int i = 0; i < 40; ++i) {
            const QPointF c(next(base.width()), next(base.height()));
            const QColor colour(next(256), next(256), next(256), 170);
            QRadialGradient g(c, base.width() / 6.0);
            g.setColorAt(0, colour);
            g.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(c, next(base.width() / 5) + 10, next(base.height() / 5) + 10);
        }
        p.setPen(QPen(QColor(30, 30, 20), 2));
        for (int i = 0; i < 25; ++i)
            p.drawLine(next(base.width()), next(base.height()), next(base.width()), next(base.height()));
    }
    QImage img = base.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    quint32 s = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            const int n = int(s % 23) - 11;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    return img;
}

} // namespace benchsupport
