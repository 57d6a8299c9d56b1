// The find game's rules with numbers in them: which entry a picture shows,
// the target order, the guarded reading of the target list and the result text.
#pragma once

#include "exercise/random.h"
#include "pictures/pictureshuffle.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace findgame {

constexpr int pageCount = 3;
constexpr QSize pictureSize{150, 145};

// The entry that picture N shows on page p.
constexpr int entryOf(int page, int picture)
{
    return pictureCount * (page - 1) + picture;
}

// The target list of a new order: the order shuffle of the numbers 1 to 25, keeping the picture
// numbers in `targets` (the pictures that hold a usable, readable entry), as decimal text.
QStringList targetOrder(const QList<int>& targets, Random& random);

// The entry named at list position `index` on page p, or 0 when there is none: a position past
// the end, an item that is not a picture number 1 to 24, or an entry outside 1 to 72.
int targetEntry(const QStringList& list, int index, int page);

// "31.12.2026, S. 2 - alle richtig!"
QString resultText(const QString& date, int page);

} // namespace findgame
