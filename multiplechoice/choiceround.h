// The rules of a multiple-choice round: which three entries it shows and which one it names,
// and the text a result is saved with.
#pragma once

#include "exercise/random.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

struct ChoiceRound
{
    // Row numbers of the exercise table in random order; items 0, 1 and 2 are the choices.
    QList<int> choices;
    int named = 0; // the item (0, 1 or 2) whose name is shown
    int namedRow() const { return choices.value(named); }
};

constexpr int minimumChoices = 3;

// Reseeds, shuffles the numbers 1 to 110 with the order shuffle and keeps the usable rows among
// them, in that order; then draws the named item from 0..2. Needs at least three usable rows.
ChoiceRound drawChoiceRound(const QList<int>& usableRows, Random& random);

// The same round in two steps: first what is drawn, which needs no entry looked at...
struct ChoiceDraw
{
    std::array<int, 110> numbers{};
    int named = 0;
};
ChoiceDraw drawChoiceOrder(Random& random);
// ...then the rows among its numbers that `usable` accepts, in their order, at most `limit`.
ChoiceRound roundOfDraw(const ChoiceDraw& draw, const std::function<bool(int)>& usable, int limit = 110);

// A round of "Nochmal die schwierigen": `named` in a random place of the three, the two others
// drawn by the order shuffle from the other usable rows (at least two).
ChoiceRound drawRetryRound(int named, QList<int> usableRows, Random& random);

// "24.12.2016, 7 von 10"
QString choiceResultText(const QString& date, int hits, int tries);
