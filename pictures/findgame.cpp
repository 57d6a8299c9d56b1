// The find game's rules.
#include "findgame.h"

#include "exercise/exercise.h"
#include "exercise/ordershuffle.h"

#include <numeric>

namespace findgame {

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
