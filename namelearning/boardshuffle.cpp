// The fixed exchanges of the board shuffle and the reveal count.
#include "boardshuffle.h"

#include <utility>

namespace boardshuffle {

namespace {
// Panel numbers are 1-based; shuffleBoard subtracts 1 to index the places.
struct Exchange
{
    int first;
    int second;
};

// Order matters because panels recur: after {1, 15} and {1, 9}, panel 15 has 1's old place, 9 has
// 15's and 1 has 9's.
constexpr Exchange kExchanges[28] = {
    {1, 15}, {1, 9},  {1, 11}, {1, 22}, {2, 25}, {2, 19},  {2, 30},  {3, 18},  {3, 23}, {3, 10},
    {3, 12}, {3, 21}, {4, 13}, {4, 17}, {4, 24}, {5, 32},  {5, 20},  {5, 16},  {5, 27}, {6, 14},
    {6, 26}, {6, 28}, {6, 31}, {7, 29}, {7, 8},  {33, 61}, {17, 49}, {53, 18},
};

constexpr int kRevealsPerShuffle = 7;
} // namespace

std::array<QPoint, 72> shuffleBoard(std::array<QPoint, 72> places)
{
    for (const Exchange& e : kExchanges)
        std::swap(places[e.first - 1], places[e.second - 1]);
    return places;
}

bool countReveal(int& revealCount)
{
    // Counts before comparing, so a stored 6 becomes 7 and reaches the reset.
    if (++revealCount < kRevealsPerShuffle)
        return false;
    revealCount = 0;
    return true;
}

} // namespace boardshuffle
