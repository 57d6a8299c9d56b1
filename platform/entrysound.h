// Playing a stored sound path by the sound rule, the same in every window.
#pragma once

#include "platform/services.h"

class QWidget;

// Waves and the other types the program plays itself play in-process; other sound files below
// the program folder go to the open-document call; anything else is not handed on.
void playStoredSound(Services& services, QWidget& window, const QString& programFolder, const QString& stored,
                     FailureReport onFailure);
