// The rules of the memory game: which pictures show which card, the deal, the pair check, the
// texts, and the state of a turn that the picture window drives.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class Exercise;
class Random;
namespace learningrecord {
struct Record;
}

// What the twin of a picture card shows. The picture pairs are the game as it always was.
enum class MemoryPairs { Pictures, Names, Sounds };

struct MemoryVariant
{
    MemoryPairs pairs = MemoryPairs::Pictures;
    bool open = false; // every card face up, for beginners
    bool operator==(const MemoryVariant&) const = default;
};

// "Bild – Name", "Bild – Name, offen", "offen"; empty for the picture pairs face down.
QString memoryVariantName(const MemoryVariant& variant);
// The captions of the pair choice, in the order of MemoryPairs.
QStringList memoryPairsCaptions();

// The two pictures (1..24) that show the card of list item 0..11; {0, 0} outside.
std::array<int, 2> memoryPicturesOfItem(int item);
// The list item (0..11) whose card picture 1..24 shows; -1 outside.
int memoryItemOfPicture(int picture);

// The usable entries whose picture file has a readable picture header, in table order: only
// these are dealt, so that a turn never fails. The local paths of the others go to
// `unreadable`, for one report per deal. Reads headers only, never a whole picture.
QList<int> memoryDealableRows(const Exercise& exercise, QStringList* unreadable = nullptr);

// Of `rows`, those whose sound the program plays itself and whose file starts like a sound:
// a speaker card that stays silent could never be paired by ear.
QList<int> memorySoundRows(const Exercise& exercise, const QList<int>& rows);

// How often the record shows the entry missed: wrong answers, and the turns of its memory cards
// beyond the two that a found pair needs.
int memoryMisses(const learningrecord::Record& record, const QString& name);

// "schwierige zuerst": the twelve rows of `order` whose names the record misses most, ties
// going to the earlier one; they keep their places in `order`, so the card table still decides
// where each lies. The rest of `order` follows unchanged. Twelve or fewer rows stay as they are.
QList<int> memoryWeakFirst(const QList<int>& order, const Exercise& exercise, const learningrecord::Record& record);

// For each of the twelve items, whether its second picture rather than its first shows the
// entry's picture (the other one its twin): one draw below 2 per item, after the deal's shuffle.
std::array<bool, 12> memoryTwinSides(Random& random);

// The deal order: the order shuffle of 1..110 (the caller reseeded `random` right before),
// keeping the numbers that are among `usableRows`, in shuffled order. Its first twelve are the
// cards: item k lies on memoryPicturesOfItem(k).
QList<int> memoryDealOrder(const QList<int>& usableRows, Random& random);

// Two cards match when their keys (the entries' stored picture paths) are equal as texts,
// letter case counting.
bool memoryCardsMatch(const QString& firstCardKey, const QString& secondCardKey);

QString memoryNotEnoughEntriesMessage();
QString memoryPairFoundMessage(const QString& pairName); // "Gefunden wurde: " + name
QString memoryResultText(int tries);                     // "24 Klicks!"
// "24 Klicks! (Bild – Name)"; the plain text for the picture pairs face down.
QString memoryResultText(int tries, const MemoryVariant& variant);

// One game from the deal to the twelfth pair. It knows which card lies where, which cards are
// gone, and the turn in progress; the window shows the cards, counts tries, runs Timer1 and the
// pause, and asks it what a click or the pair check means.
class MemoryGame
{
public:
    static constexpr int pairCount = 12;
    static constexpr int cardCount = 2 * pairCount; // one card on each of the 24 pictures
    // Fewer usable entries give memoryNotEnoughEntriesMessage() instead of a deal.
    static constexpr int minimumEntries = 13;
    static constexpr int pairCheckDelayMs = 1500; // Timer1: from the second card to the check
    static constexpr int pairShownMs = 1000;      // a found pair stays up this much longer

    enum class Phase {
        NoDeal,     // before the first deal, or after leaving the window
        NoTurn,     // the remaining cards face down and clickable
        OneCardUp,  // the first card of a turn is up
        TwoCardsUp, // both up, all pictures disabled, Timer1 running
        GameOver,   // all twelve pairs found
    };

    // What the pair check found. `first` and `second` are pictures 1..24.
    struct Verdict
    {
        bool judged = false; // false when no turn was waiting for a check
        bool pair = false;
        int first = 0;
        int second = 0;
        int secondRow = 0;     // the entry of the second card: its name and sound announce a pair
        bool gameOver = false; // this pair was the twelfth
    };

    // A new deal from memoryDealOrder()'s result (its first twelve items; with fewer the game
    // stays without a deal). All cards face down, no pair found, no turn pending.
    void deal(const QList<int>& order);
    // Drops the game, as leaving the window does.
    void clear();

    Phase phase() const { return m_phase; }
    bool isDealt() const { return m_phase != Phase::NoDeal; }
    // The entry row of the card on picture 1..24; 0 without a deal or outside.
    int rowOnPicture(int picture) const;
    // The cards of found pairs are gone: hidden, never clickable again in this game.
    bool isGone(int picture) const;
    int pairsFound() const { return m_pairsFound; }
    int firstCard() const { return m_firstCard; }   // picture 1..24, 0 = none
    int secondCard() const { return m_secondCard; } // picture 1..24, 0 = none

    // Whether a click on the picture turns its card: not while two are up, not the card that
    // is up already, not a gone one, not after the game.
    bool canTurn(int picture) const;
    // Turns the card with its key. False, and nothing changes, where canTurn() is false: the
    // window then counts no try. After the second card the window starts Timer1.
    bool turn(int picture, const QString& key);
    // Timer1's check of the two cards up. A pair is gone and counted; either way the turn is
    // over (the window turns every card face down). Without a turn waiting: judged = false.
    Verdict judge();

private:
    void endTurn();

    Phase m_phase = Phase::NoDeal;
    std::array<int, pairCount> m_rows{};
    std::array<bool, cardCount> m_gone{};
    int m_pairsFound = 0;
    int m_firstCard = 0;
    int m_secondCard = 0;
    // Between turns these hold two texts that differ, so no stale check finds a pair.
    QString m_firstCardKey = QStringLiteral("1");
    QString m_secondCardKey = QStringLiteral("2");
};
