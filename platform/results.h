// The one way results reach the score window.
#pragma once

#include "scores/scorelist.h"

#include <QString>

class ResultSink
{
public:
    virtual ~ResultSink() = default;
    // Shows the score window, moves the list down one place, enters `text` in place 1 and puts
    // the cursor into the empty name cell beside it.
    virtual void addResult(ScoreList list, const QString& text) = 0;
};
