// The rectangle of a printed picture.
#include "printlayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace printlayout {

qint64 roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Explicit rather than std::nearbyint, which follows whatever rounding mode is set.
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double result = lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
        result = lower + 1.0;
    constexpr double limit = double(std::numeric_limits<int>::max());
    return qint64(std::clamp(result, -limit, limit));
}

static int toPixels(double value)
{
    return int(std::max<qint64>(0, roundHalfEven(value)));
}

QRect pictureRect(QSize control, QSize page, double scale)
{
    if (control.isEmpty() || page.isEmpty() || !(scale > 0.0))
        return {};
    double ratio = double(control.height()) / double(control.width());
    int w = toPixels(page.width() * scale);
    int h = toPixels(w * ratio);
    if (page.height() < h) {
        ratio = 1.0 / ratio;
        h = toPixels(page.height() * scale);
        w = toPixels(h * ratio);
    }
    return QRect(0, 0, w, h);
}

QRect fittedInside(QSize picture, const QRect& area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    // Compared in whole numbers: the side that limits is the one whose share is smaller.
    const qint64 byWidth = qint64(area.width()) * picture.height();  // height * width / width
    const qint64 byHeight = qint64(area.height()) * picture.width(); // width * height / height
    QSize s;
    if (byWidth <= byHeight)
        s = QSize(area.width(), toPixels(double(area.width()) * picture.height() / picture.width()));
    else
        s = QSize(toPixels(double(area.height()) * picture.width() / picture.height()), area.height());
    return QRect(area.topLeft(), s.boundedTo(area.size()).expandedTo(QSize(1, 1)));
}

} // namespace printlayout
