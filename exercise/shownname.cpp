// Cutting names on character boundaries.
#include "shownname.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

// A low surrogate right after a high one adds nothing, so a pair counts once and a lone surrogate
// still counts as one: "a" plus an emoji outside the BMP is three UTF-16 units but 2 here.
int codePointsIn(QStringView text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++count;
    return count;
}

// The first `codePoints` code points of a character, a surrogate pair kept whole.
QStringView headOf(QStringView character, int codePoints)
{
    qsizetype end = 0;
    for (int n = 0; n < codePoints && end < character.size(); ++n)
        end += (character[end].isHighSurrogate() && end + 1 < character.size() && character[end + 1].isLowSurrogate())
                   ? 2
                   : 1;
    return character.first(end);
}

// Calls `take(character)` for each character of `text` in order until it returns false.
template <typename Take> void forEachCharacter(const QString& text, Take take)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = finder.toNextBoundary();
        // The finder gives -1 when no boundary is left. Taking the rest of the text then keeps the
        // loop moving forward to its end.
        if (end <= start || end > text.size())
            end = text.size();
        if (!take(QStringView(text).sliced(start, end - start)))
            return;
        start = end;
    }
}

// Two passes: the first only measures and stops at the first breach, so a name within both limits
// comes back untouched. The second builds the cut text. With a limit of 200, a name of 200 plain
// letters stays whole, while one of 201 shows 199 and "…".
QString cut(const QString& name, int maxCodePoints)
{
    using shownname::maxCodePointsPerCharacter;
    bool tooLong = false;
    int total = 0;
    forEachCharacter(name, [&](QStringView character) {
        const int size = codePointsIn(character);
        total += size;
        tooLong = size > maxCodePointsPerCharacter || total > maxCodePoints;
        return !tooLong;
    });
    if (!tooLong)
        return name;

    QString shown;
    int kept = 0;
    forEachCharacter(name, [&](QStringView character) {
        // An oversized character is shortened, not dropped: a base with 40 marks keeps the base
        // and 30 marks.
        if (codePointsIn(character) > maxCodePointsPerCharacter)
            character = headOf(character, maxCodePointsPerCharacter);
        const int size = codePointsIn(character);
        if (kept + size > maxCodePoints - 1) // room for the "…"
            return false;
        shown += character;
        kept += size;
        return true;
    });
    return shown + QChar(0x2026);
}

} // namespace

QString shownName(const QString& name)
{
    return cut(name, shownname::maxCodePoints);
}

QString shownMessage(const QString& text)
{
    // Empty parts are kept by the split, so blank lines survive the join.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = cut(line, shownname::maxMessageLineCodePoints);
    return lines.join(QLatin1Char('\n'));
}
