// Where a printed picture goes on the page: its size from the control's shape, the printable
// area and the chosen share of the page width.
#pragma once

#include <QRect>
#include <QSize>

namespace printlayout {

// Rounds to the nearest whole number, a half to the even neighbour (2.5 -> 2, 3.5 -> 4),
// as the printing sizes have always been rounded.
qint64 roundHalfEven(double value);

// The rectangle at the top left corner of the printable area into which the picture is drawn
// stretched. `control` is the picture control's size on screen, `page` the printable area in
// printer pixels, `scale` the share of the page width. The picture is fitted by the page width;
// when that makes it taller than the page, by the page height instead. Empty when either size
// has no area.
QRect pictureRect(QSize control, QSize page, double scale);

// Where a picture of size `picture` is drawn inside the print rectangle `area`: as large as fits
// with its proportions kept, at the area's top left corner. A picture shown in the fixed area of
// the screen has another shape than that area.
QRect fittedInside(QSize picture, const QRect& area);

} // namespace printlayout
