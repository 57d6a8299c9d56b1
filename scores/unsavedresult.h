// What a way out of a game or of the program does about a result the score table holds but its
// file does not yet: a child's result is never left behind unasked.
#pragma once

#include "exercise/answer.h"

// What a way out does: go on; drop the unsaved result first, then go on; or stay in the score
// window so the name can be typed and saved.
enum class WayOut { Go, DropAndGo, Stay };

// Only a pending result asks "Ergebnis speichern?"; `answer` is that question's answer. Yes keeps
// the child in the score window, and so does a box closed without an answer: a result is
// dropped only when No was said.
WayOut wayOut(bool pending, Answer answer);
inline constexpr const char* saveResultQuestion = "Ergebnis speichern?";
