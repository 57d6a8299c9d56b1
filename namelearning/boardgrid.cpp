// The board grid: which panel sits where at start, and the pixel place of every cell.
#include "boardgrid.h"

namespace boardgrid {

namespace {

// Panel numbers by row and column; 0 where no panel stands. Consecutive entries are spread
// over the board so that a short exercise fills it too.
constexpr int kStart[rows][columns] = {
    {1, 31, 0, 0, 0, 0, 0, 39, 33},       {52, 30, 0, 0, 0, 0, 0, 40, 17},      {3, 29, 0, 0, 0, 0, 0, 41, 61},
    {4, 28, 0, 0, 0, 0, 0, 42, 60},       {5, 27, 0, 0, 0, 0, 0, 43, 59},       {6, 26, 0, 0, 0, 0, 0, 25, 58},
    {57, 44, 0, 0, 0, 0, 0, 45, 7},       {8, 24, 0, 0, 0, 0, 0, 46, 56},       {62, 23, 0, 0, 0, 0, 0, 47, 22},
    {10, 16, 36, 18, 15, 37, 9, 48, 2},   {11, 19, 71, 70, 69, 72, 68, 49, 53}, {12, 55, 66, 65, 64, 67, 63, 50, 54},
    {13, 32, 20, 14, 21, 34, 38, 51, 35},
};

constexpr int kLeft[columns] = {7, 94, 197, 330, 463, 596, 730, 827, 914};
// Rows 1 to 9 beside the viewers; the right-hand columns stand two pixels higher.
constexpr int kSideTop = 58;
constexpr int kSideStep = 56;
constexpr int kRightRaise = 2;
// Rows 10 to 13 below the text viewer.
constexpr int kBottomTop[4] = {553, 592, 631, 672};

} // namespace

Cell startCell(int panel)
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (kStart[r][c] == panel)
                return {r + 1, c + 1};
    return {};
}

int panelAt(Cell cell)
{
    if (cell.row < 1 || cell.row > rows || cell.column < 1 || cell.column > columns)
        return 0;
    return kStart[cell.row - 1][cell.column - 1];
}

QPoint placeOf(Cell cell)
{
    const int left = kLeft[cell.column - 1];
    if (cell.row > 9)
        return {left, kBottomTop[cell.row - 10]};
    const int top = kSideTop + kSideStep * (cell.row - 1);
    return {left, cell.column >= 8 ? top - kRightRaise : top};
}

std::array<QPoint, panels> startPlaces()
{
    std::array<QPoint, panels> places;
    for (int panel = 1; panel <= panels; ++panel)
        places[panel - 1] = placeOf(startCell(panel));
    return places;
}

} // namespace boardgrid
