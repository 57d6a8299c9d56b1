// The three rearrangements as one table: for picture N, the picture whose place it takes.
#include "pictureshuffle.h"

#include "exercise/random.h"

namespace {

constexpr int variantCount = 3;

// kSource[v - 1][N - 1] = M: in variant v, picture N moves to the place picture M held.
constexpr std::array<std::array<int, pictureCount>, variantCount> kSource{{
    {22, 7, 21, 24, 19, 15, 8, 13, 3, 23, 9, 10, 4, 6, 1, 2, 16, 20, 14, 18, 12, 11, 5, 17},
    {11, 19, 21, 24, 4, 1, 8, 7, 3, 10, 9, 23, 13, 6, 15, 18, 16, 2, 14, 20, 12, 22, 5, 17},
    {16, 7, 21, 24, 4, 15, 2, 13, 3, 10, 11, 23, 20, 6, 18, 8, 9, 19, 14, 5, 12, 22, 1, 17},
}};

// The grid by rows of six: Top per row, Left per column.
constexpr std::array<int, 4> kTops{44, 200, 352, 504};
constexpr std::array<int, 6> kLefts{16, 182, 348, 514, 680, 846};
// The picture standing in each cell, row by row; rows 2 to 4 hold the higher number first in
// their last two columns.
constexpr std::array<int, pictureCount> kGrid{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 11,
                                              13, 14, 15, 16, 18, 17, 19, 20, 21, 22, 24, 23};

} // namespace

PicturePlaces startPicturePlaces()
{
    PicturePlaces places;
    for (int cell = 0; cell < pictureCount; ++cell)
        places[kGrid[cell] - 1] = QPoint(kLefts[cell % 6], kTops[cell / 6]);
    places[17 - 1].setX(848);
    return places;
}

int pictureShuffleSource(int variant, int picture)
{
    if (variant < 1 || variant > variantCount || picture < 1 || picture > pictureCount)
        return 0;
    return kSource[variant - 1][picture - 1];
}

void applyPictureShuffle(PicturePlaces& places, int variant)
{
    if (variant < 1 || variant > variantCount)
        return;
    const PicturePlaces before = places;
    for (int n = 1; n <= pictureCount; ++n)
        places[n - 1] = before[pictureShuffleSource(variant, n) - 1];
}

int drawPictureShuffleVariant(Random& random)
{
    return 1 + random.below(variantCount);
}
