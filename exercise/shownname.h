// Names and file names as message boxes and labels show them: cut to a length that lays out at
// once. The exercise keeps the full name.
#pragma once

#include <QString>

namespace shownname {

// Code points a shown name keeps at most, the "…" of a cut included.
constexpr int maxCodePoints = 200;
// Code points one character (a base and its marks) keeps at most: Unicode's stream-safe limit of
// 30 marks in a row. Text layout slows down badly on a character with thousands of marks.
constexpr int maxCodePointsPerCharacter = 31;
// Code points one line of a message box keeps at most: room for a name or path and the words
// around it.
constexpr int maxMessageLineCodePoints = 1000;

} // namespace shownname

// `name` unchanged when it is short enough; otherwise its first whole characters (never half a
// surrogate pair, never a base without its first marks) followed by "…".
QString shownName(const QString& name);

// A message as a box shows it: each line cut the same way, for names and paths that no caller cut.
QString shownMessage(const QString& text);
