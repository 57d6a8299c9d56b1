// The one way results reach the score window, and who plays.
#pragma once

#include "scores/scorelist.h"

#include <QString>

#include <functional>

class QWidget;
namespace learningrecord {
class Tally;
struct Record;
} // namespace learningrecord

class ResultSink
{
public:
    virtual ~ResultSink() = default;
    // Shows the score window, moves the list down one place, enters `text` in place 1 and puts
    // the cursor into the name cell beside it, empty or with the player's name. It stays above
    // `shownBy`, the game window. With `practiseMisses` the window also offers "Speichern und
    // üben", which saves and then runs it back in the game.
    virtual void addResult(ScoreList list, const QString& text, QWidget* shownBy = nullptr,
                           std::function<void()> practiseMisses = {}) = 0;
    // Before a way out of a game or of the program: a result not saved yet is shown and
    // "Ergebnis speichern?" asked. True when the way out may go on (nothing unsaved, or No: the
    // result is dropped); false when the child stays to type the name and save it.
    virtual bool settleBeforeLeaving() = 0;
};

// "Wer spielt?": the player chosen in this run, and that player's learning record.
class Players
{
public:
    virtual ~Players() = default;
    // With the option on and nobody chosen yet in this run: the choice, above `window`.
    virtual void askWhoPlays(QWidget& window) = 0;
    // The player chosen while the option is on; empty without.
    virtual QString player() const = 0;
    // Into the player's record for the current topic; nothing without a player. A record that is
    // damaged or cannot be written is told once, above `window`.
    virtual void addToRecord(const learningrecord::Tally& tally, QWidget& window) = 0;
    // The player's record for the current topic as it is on disk, left untouched; empty without
    // a player, a file, or for a damaged one.
    virtual learningrecord::Record playerRecord() = 0;
};
