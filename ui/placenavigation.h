// Moving the keyboard focus over a family of controls by their places on the screen, the way
// the eye reads them, whatever order they were made in or shuffled to.
#pragma once

#include <QList>
#include <QRect>

namespace placenavigation {

enum class Step { Left, Right, Up, Down };

// The place nearest to places[from] in the direction of `step`, preferring places in the same
// row (or column); -1 when there is none that way. Places that are null rects do not count.
int nearest(const QList<QRect>& places, int from, Step step);

// The places' indexes as they are read: rows from the top, each row from the left.
QList<int> readingOrder(const QList<QRect>& places);

// The index of the first place read, -1 when every place is null.
int firstRead(const QList<QRect>& places);

} // namespace placenavigation
