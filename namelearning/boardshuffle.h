// The name board's position shuffle: one fixed run of 28 exchanges of panel places, and the
// counting of reveals that triggers it automatically at every seventh.
#pragma once

#include <QPoint>

#include <array>

namespace boardshuffle {

// One shuffle over the places of panels 1..72 (index 0 = panel 1): the 28 exchanges in order,
// each using the places the two panels have after the exchanges before it.
std::array<QPoint, 72> shuffleBoard(std::array<QPoint, 72> places);

// Counts one reveal. True when this was the seventh since the count was last reset, which then
// starts again from 0; the caller shuffles if automatic shuffling is on at that moment.
bool countReveal(int& revealCount);

} // namespace boardshuffle
