// Registers the embedded artwork once.
#include "artwork.h"

#include <QtGlobal>

static void initNamfindelResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace artwork {

void registerResources()
{
    static const bool done = (initNamfindelResources(), true);
    Q_UNUSED(done);
}

} // namespace artwork
