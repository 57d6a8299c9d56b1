// Where the practice windows read the options of the settings window, at event time: the main
// window holds them.
#pragma once

#include "exercise/settings.h"

class PracticeOptionsSource
{
public:
    virtual ~PracticeOptionsSource() = default;
    virtual const PracticeOptions& practiceOptions() const = 0;
};
