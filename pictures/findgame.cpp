// The find game's rules.
#include "findgame.h"

#include "exercise/exercise.h"
#include "exercise/ordershuffle.h"

#include <numeric>

namespace findgame {

const std::array<QPoint, pictureCount>& startPlaces()
{
    // Picture numbers on the grid; the fifth and sixth columns of rows 2 to 4 hold the higher
    // number first.
    static const int lefts[6] = {16, 182, 348, 514, 680, 846};
    static const int tops[4] = {44, 200, 352, 504};
    static const int grid[4][6] = {
        {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 12, 11}, {13, 14, 15, 16, 18, 17}, {19, 20, 21, 22, 24, 23}};
    static const std::array<QPoint, pictureCount> places = [] {
        std::array<QPoint, pictureCount> p{};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 6; ++col)
                p[grid[row][col] - 1] = QPoint(lefts[col], tops[row]);
        p[17 - 1].setX(848); // Image17 stands two pixels further right
        return p;
    }();
    return places;
}

QStringList targetOrder(const QList<int>& targets, Random& random)
{
    std::array<int, pictureCount + 1> order{};
    std::iota(order.begin(), order.end(), 1);
    orderShuffle(order, random);
    QStringList list;
    for (int n : order)
        if (targets.contains(n))
            list << QString::number(n);
    return list;
}

int targetEntry(const QStringList& list, int index, int page)
{
    if (index < 0 || index >= list.size())
        return 0;
    bool ok = false;
    const int picture = list.at(index).toInt(&ok);
    // A number that is no picture of the page would name an entry of another page.
    if (!ok || picture < 1 || picture > pictureCount)
        return 0;
    const int entry = entryOf(page, picture);
    return entry >= 1 && entry <= Exercise::maxEntries ? entry : 0;
}

QString resultText(const QString& date, int page)
{
    return date + QStringLiteral(", S. ") + QString::number(page) + QStringLiteral(" - alle richtig!");
}

} // namespace findgame
