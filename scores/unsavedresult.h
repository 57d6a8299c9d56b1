// Whether the score table holds a result that is not in its file yet, and what a way out of a
// game or of the program does about it: a child's result is never left behind unasked.
#pragma once

#include "platform/results.h"
#include "platform/services.h"

class UnsavedResult
{
public:
    // A game entered a result into the table.
    void added(ScoreList list);
    // The table now is what its file holds: saved there, or read (again) from it.
    void matchesFile();

    bool pending() const { return m_pending; }
    // The list of the newest result entered; its name cell is where the name goes.
    ScoreList list() const { return m_list; }

private:
    bool m_pending = false;
    ScoreList m_list = ScoreList::MultipleChoice;
};

// What a way out does: go on; drop the unsaved result first, then go on; or stay in the score
// window so the name can be typed and saved.
enum class WayOut { Go, DropAndGo, Stay };

// Only a pending result asks "Ergebnis speichern?"; `answer` is that question's answer. Yes keeps
// the child in the score window, and so does a box closed without an answer: a result is
// dropped only when No was said.
WayOut wayOut(bool pending, Answer answer);
inline constexpr const char* saveResultQuestion = "Ergebnis speichern?";
