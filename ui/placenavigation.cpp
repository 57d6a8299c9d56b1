// Moving by screen place.
#include "placenavigation.h"

#include <algorithm>
#include <limits>

namespace placenavigation {

namespace {

// How far `to` lies ahead of `from` along the step, and how far aside; false when not ahead.
bool ahead(const QRect& from, const QRect& to, Step step, int& along, int& aside, bool& inLine)
{
    const QPoint a = from.center();
    const QPoint b = to.center();
    switch (step) {
    case Step::Left:
        along = a.x() - b.x();
        aside = std::abs(a.y() - b.y());
        inLine = to.top() <= from.bottom() && to.bottom() >= from.top();
        break;
    case Step::Right:
        along = b.x() - a.x();
        aside = std::abs(a.y() - b.y());
        inLine = to.top() <= from.bottom() && to.bottom() >= from.top();
        break;
    case Step::Up:
        along = a.y() - b.y();
        aside = std::abs(a.x() - b.x());
        inLine = to.left() <= from.right() && to.right() >= from.left();
        break;
    case Step::Down:
        along = b.y() - a.y();
        aside = std::abs(a.x() - b.x());
        inLine = to.left() <= from.right() && to.right() >= from.left();
        break;
    }
    return along > 0;
}

} // namespace

int nearest(const QList<QRect>& places, int from, Step step)
{
    if (from < 0 || from >= places.size() || places[from].isNull())
        return -1;
    int best = -1;
    bool bestInLine = false;
    long long bestScore = std::numeric_limits<long long>::max();
    for (int i = 0; i < places.size(); ++i) {
        if (i == from || places[i].isNull())
            continue;
        int along = 0;
        int aside = 0;
        bool inLine = false;
        if (!ahead(places[from], places[i], step, along, aside, inLine))
            continue;
        // A place in the same row always beats one off it; off the row, the side counts double,
        // so Down from a wide row goes below rather than far along it.
        const long long score = inLine ? (long long)along * 4 + aside : (long long)along + 2LL * aside;
        if ((inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            best = i;
            bestInLine = inLine;
            bestScore = score;
        }
    }
    return best;
}

QList<int> readingOrder(const QList<QRect>& places)
{
    QList<int> order;
    for (int i = 0; i < places.size(); ++i)
        if (!places[i].isNull())
            order << i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return places[a].center().y() < places[b].center().y(); });
    // A place joins the row above while it starts before the middle of the row's first place.
    QList<int> read;
    for (qsizetype start = 0; start < order.size();) {
        const int rowMiddle = places[order[start]].center().y();
        qsizetype end = start + 1;
        while (end < order.size() && places[order[end]].top() <= rowMiddle)
            ++end;
        QList<int> row = order.mid(start, end - start);
        std::stable_sort(row.begin(), row.end(), [&](int a, int b) { return places[a].left() < places[b].left(); });
        read << row;
        start = end;
    }
    order = read;
    return order;
}

int firstRead(const QList<QRect>& places)
{
    const QList<int> order = readingOrder(places);
    return order.isEmpty() ? -1 : order.first();
}

} // namespace placenavigation
