// The three lists of the score table: which game's results each holds, in which columns, under
// which title. A game added later gets one more line here.
#pragma once

#include <QString>

#include <array>

enum class ScoreList { MultipleChoice, FindGame, Memory };

namespace scorelist {

struct Place
{
    ScoreList list;
    int resultCol;     // the name stands in the column after it
    const char* title; // as the game writes it into the title row
};

inline constexpr std::array<Place, 3> places{{
    {ScoreList::MultipleChoice, 1, "Multiple Choice"},
    {ScoreList::FindGame, 3, "Lernspiel"},
    {ScoreList::Memory, 5, "Memory"},
}};

constexpr const Place& placeOf(ScoreList list)
{
    for (const Place& p : places)
        if (p.list == list)
            return p;
    return places.front();
}

constexpr int resultColumn(ScoreList list)
{
    return placeOf(list).resultCol;
}

constexpr int nameColumn(ScoreList list)
{
    return placeOf(list).resultCol + 1;
}

inline QString title(ScoreList list)
{
    return QString::fromUtf8(placeOf(list).title);
}

// Only the name beside the newest result of a list can be typed.
constexpr bool isNameCellOfPlaceOne(int col, int row)
{
    if (row != 1)
        return false;
    for (const Place& p : places)
        if (col == p.resultCol + 1)
            return true;
    return false;
}

} // namespace scorelist
