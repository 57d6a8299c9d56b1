// The draws of a multiple-choice round.
#include "choiceround.h"

#include "exercise/ordershuffle.h"

#include <QSet>

#include <array>
#include <numeric>

ChoiceRound drawChoiceRound(const QList<int>& usableRows, Random& random)
{
    // 110 numbers, more than there are entries: the draw is the program's own and kept as it is.
    std::array<int, 110> numbers;
    std::iota(numbers.begin(), numbers.end(), 1);
    random.reseedFromClock();
    orderShuffle(numbers, random);

    const QSet<int> usable(usableRows.cbegin(), usableRows.cend());
    ChoiceRound round;
    for (int n : numbers)
        if (usable.contains(n))
            round.choices.append(n);
    round.named = random.below(minimumChoices);
    return round;
}

ChoiceRound drawRetryRound(int named, QList<int> usableRows, Random& random)
{
    random.reseedFromClock();
    usableRows.removeAll(named);
    orderShuffle(usableRows, random);
    ChoiceRound round;
    round.choices = usableRows.mid(0, minimumChoices - 1);
    round.named = random.below(minimumChoices);
    round.choices.insert(round.named, named);
    return round;
}

QString choiceResultText(const QString& date, int hits, int tries)
{
    return QStringLiteral("%1, %2 von %3").arg(date).arg(hits).arg(tries);
}
