// The places of the picture window's 24 pictures and the three fixed rearrangements of them
// ("mischen", and the start of every memory deal).
#pragma once

#include <QPoint>

#include <array>

class Random;

constexpr int pictureCount = 24;

// Places of pictures 1..24 (index N - 1) as (Left, Top) of their top-left corners.
using PicturePlaces = std::array<QPoint, pictureCount>;

// The picture grid at program start. Image17 stands at Left 848, not 846.
PicturePlaces startPicturePlaces();

// The picture whose place picture N takes in variant 1..3; 0 for anything outside the table.
int pictureShuffleSource(int variant, int picture);

// Picture N moves to the place that picture M held before the call (M from the variant's
// table). The places are only permuted, so each place stays taken by exactly one picture and
// shuffles compose. A variant outside 1..3 changes nothing.
void applyPictureShuffle(PicturePlaces& places, int variant);

// 1 + a draw below 3. The caller reseeds the generator right before.
int drawPictureShuffleVariant(Random& random);
