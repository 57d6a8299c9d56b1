// Design fonts.
#include "fonts.h"

#include <QStringList>

QFont narrowFont(int pixelSize, bool bold)
{
    QFont f;
    // Qt takes the first of these families that is installed.
    f.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"),
                   QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("DejaVu Sans Condensed")});
    // Pixels, unlike points, do not grow with the screen's dots per inch.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QFont arialFont(int pixelSize)
{
    QFont f;
    // Order of preference again.
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(pixelSize);
    return f;
}
