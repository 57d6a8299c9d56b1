// The one way results reach the score window.
#pragma once

#include "scores/scorelist.h"

#include <QString>

class QWidget;

class ResultSink
{
public:
    virtual ~ResultSink() = default;
    // Shows the score window, moves the list down one place, enters `text` in place 1 and puts
    // the cursor into the empty name cell beside it. It stays above `shownBy`, the game window.
    virtual void addResult(ScoreList list, const QString& text, QWidget* shownBy = nullptr) = 0;
    // Before a way out of a game or of the program: a result not saved yet is shown and
    // "Ergebnis speichern?" asked. True when the way out may go on (nothing unsaved, or No: the
    // result is dropped); false when the child stays to type the name and save it.
    virtual bool settleBeforeLeaving() = 0;
};
