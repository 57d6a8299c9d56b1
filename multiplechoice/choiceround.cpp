// The draws of a multiple-choice round.
#include "choiceround.h"

#include "exercise/ordershuffle.h"

#include <QSet>

#include <array>
#include <numeric>

ChoiceRound drawChoiceRound(const QList<int>& usableRows, Random& random)
{
    const QSet<int> usable(usableRows.cbegin(), usableRows.cend());
    return roundOfDraw(drawChoiceOrder(random), [&usable](int row) { return usable.contains(row); });
}

// The shuffle and the named item use the same generator one after the other, so swapping these
// steps would change the draw.
ChoiceDraw drawChoiceOrder(Random& random)
{
    // 110 numbers, more than there are entries: the draw is the program's own and kept as it is.
    ChoiceDraw draw;
    std::iota(draw.numbers.begin(), draw.numbers.end(), 1);
    random.reseedFromClock();
    orderShuffle(draw.numbers, random);
    draw.named = random.below(minimumChoices);
    return draw;
}

// `named` is a position, not a row, so a limit of 3 gives the same three choices and named row as
// the full order. Rows after the limit are not asked.
ChoiceRound roundOfDraw(const ChoiceDraw& draw, const std::function<bool(int)>& usable, int limit)
{
    ChoiceRound round;
    round.named = draw.named;
    for (int n : draw.numbers) {
        if (round.choices.size() >= limit)
            break;
        if (usable(n))
            round.choices.append(n);
    }
    return round;
}

ChoiceRound drawRetryRound(int named, QList<int> usableRows, Random& random)
{
    random.reseedFromClock();
    // Taken out first so that the named row cannot appear twice.
    usableRows.removeAll(named);
    orderShuffle(usableRows, random);
    ChoiceRound round;
    round.choices = usableRows.mid(0, minimumChoices - 1);
    round.named = random.below(minimumChoices);
    // With others 7 and 4, named row 12 and place 1, the choices become 7, 12, 4.
    round.choices.insert(round.named, named);
    return round;
}

QString choiceResultText(const QString& date, int hits, int tries)
{
    return QStringLiteral("%1, %2 von %3").arg(date).arg(hits).arg(tries);
}
