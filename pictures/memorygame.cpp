// The card table, the deal and the turn of the memory game.
#include "memorygame.h"

#include "exercise/exercise.h"
#include "exercise/ordershuffle.h"
#include "exercise/random.h"
#include "exercise/shownname.h"
#include "exercise/soundrule.h"
#include "scores/learningrecord.h"

#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

// kPictures[k]: the two pictures that show the card of list item k.
constexpr std::array<std::array<int, 2>, MemoryGame::pairCount> kPictures{{
    {12, 24},
    {1, 13},
    {2, 14},
    {3, 15},
    {4, 16},
    {5, 18},
    {6, 17},
    {7, 19},
    {8, 20},
    {9, 21},
    {10, 22},
    {11, 23},
}};

// The numbers shuffled for a deal; only those that are usable rows are kept.
constexpr int dealRange = 110;

// A format the reader knows, and the picture's size where the format tells it without decoding.
bool hasReadableHeader(const QString& localPath)
{
    QImageReader reader(localPath);
    // Only the format is probed here, so an absent file and one of an unknown format both end as
    // unreadable. A format that cannot tell its size without decoding passes on this test alone.
    if (!reader.canRead())
        return false;
    return !reader.supportsOption(QImageIOHandler::Size) || reader.size().isValid();
}

bool isPicture(int picture)
{
    return picture >= 1 && picture <= MemoryGame::cardCount;
}

} // namespace

std::array<int, 2> memoryPicturesOfItem(int item)
{
    if (item < 0 || item >= MemoryGame::pairCount)
        return {0, 0};
    return kPictures[item];
}

// Inverse of memoryPicturesOfItem(), found by scanning the table. Each number from 1 to 24 stands
// in it exactly once, so the first hit is the only one: picture 18 gives item 5, whose other
// picture is 5.
int memoryItemOfPicture(int picture)
{
    for (int k = 0; k < MemoryGame::pairCount; ++k)
        if (kPictures[k][0] == picture || kPictures[k][1] == picture)
            return k;
    return -1;
}

QList<int> memoryDealableRows(const Exercise& exercise, QStringList* unreadable)
{
    QList<int> rows;
    for (int row : exercise.usableEntries()) {
        const QString file = exercise.pictureFile(row);
        if (hasReadableHeader(file))
            rows << row;
        else if (unreadable)
            *unreadable << file;
    }
    return rows;
}

QString memoryVariantName(const MemoryVariant& variant)
{
    QStringList parts;
    // The enum value serves as the index into the captions, so both must keep the same order.
    if (variant.pairs != MemoryPairs::Pictures)
        parts << memoryPairsCaptions().value(int(variant.pairs));
    if (variant.open)
        parts << QStringLiteral("offen");
    return parts.join(QStringLiteral(", "));
}

QStringList memoryPairsCaptions()
{
    return {QStringLiteral("Bild – Bild"), QStringLiteral("Bild – Name"), QStringLiteral("Bild – Ton")};
}

QList<int> memorySoundRows(const Exercise& exercise, const QList<int>& rows)
{
    QList<int> kept;
    for (int row : rows) {
        const QString stored = exercise.soundPath(row);
        // The stored path answers the first two tests; the format of the local file is asked for
        // last, only for rows that passed them.
        if (!stored.isEmpty() && soundrule::playsInProcess(stored) &&
            soundrule::soundFormatOf(exercise.soundFile(row)) != soundrule::SoundFormat::None)
            kept << row;
    }
    return kept;
}

int memoryMisses(const learningrecord::Record& record, const QString& name)
{
    const auto it = record.entries.constFind(name);
    if (it == record.entries.cend())
        return 0;
    // With 1 wrong answer, 7 clicks and 2 found pairs this gives 1 + (7 - 4) = 4. The lower bound
    // of 0 keeps a record with fewer than two clicks per pair from cancelling wrong answers.
    return it->wrong + std::max(0, it->memoryClicks - 2 * it->memoryPairs);
}

QList<int> memoryWeakFirst(const QList<int>& order, const Exercise& exercise, const learningrecord::Record& record)
{
    if (order.size() <= MemoryGame::pairCount)
        return order;
    // Holds positions in `order`, not rows, so that the choice can be marked by position
    // afterwards.
    QList<int> ranked(order.size());
    std::iota(ranked.begin(), ranked.end(), 0);
    QList<int> misses;
    for (int row : order)
        misses << memoryMisses(record, exercise.name(row));
    // Most misses first. The sort must be stable: with equal counts the earlier position has to
    // stay ahead, or the choice among ties would no longer follow the shuffle.
    std::stable_sort(ranked.begin(), ranked.end(), [&](int a, int b) { return misses[a] > misses[b]; });
    QList<bool> chosen(order.size(), false);
    for (int i = 0; i < MemoryGame::pairCount; ++i)
        chosen[ranked[i]] = true;
    QList<int> result;
    QList<int> rest;
    // Walking `order` itself, not `ranked`, keeps the shuffled sequence within both lists; the
    // ranking decides only who is among the twelve that deal() will take.
    for (int i = 0; i < order.size(); ++i)
        (chosen[i] ? result : rest) << order[i];
    return result + rest;
}

std::array<bool, 12> memoryTwinSides(Random& random)
{
    std::array<bool, 12> sides{};
    for (bool& side : sides)
        side = random.below(2) == 1;
    return sides;
}

QList<int> memoryDealOrder(const QList<int>& usableRows, Random& random)
{
    QList<int> numbers(dealRange);
    std::iota(numbers.begin(), numbers.end(), 1);
    // The whole range is shuffled before filtering, so the usable rows do not influence the draws:
    // if the shuffle starts 40, 3, 77 and 40 is not usable, the order starts 3, 77. A row above
    // 110 would never be dealt.
    orderShuffle(numbers, random);
    const QSet<int> usable(usableRows.begin(), usableRows.end());
    QList<int> order;
    for (int n : numbers)
        if (usable.contains(n))
            order << n;
    return order;
}

bool memoryCardsMatch(const QString& firstCardKey, const QString& secondCardKey)
{
    return firstCardKey == secondCardKey;
}

QString memoryNotEnoughEntriesMessage()
{
    return QStringLiteral("Ich benötige mindestens 13 Objekte, sonst macht es keinen Spaß!");
}

QString memoryPairFoundMessage(const QString& pairName)
{
    return QStringLiteral("Gefunden wurde: ") + shownName(pairName);
}

QString memoryResultText(int tries)
{
    return QString::number(tries) + QStringLiteral(" Klicks!");
}

QString memoryResultText(int tries, const MemoryVariant& variant)
{
    const QString name = memoryVariantName(variant);
    return name.isEmpty() ? memoryResultText(tries) : memoryResultText(tries) + QStringLiteral(" (%1)").arg(name);
}

void MemoryGame::deal(const QList<int>& order)
{
    // Clearing comes before the length check, so an order that is too short also ends a game in
    // progress. Twelve rows are enough here; minimumEntries is not checked.
    clear();
    if (order.size() < pairCount)
        return;
    for (int k = 0; k < pairCount; ++k)
        m_rows[k] = order[k];
    m_phase = Phase::NoTurn;
}

void MemoryGame::clear()
{
    m_phase = Phase::NoDeal;
    m_rows.fill(0);
    m_gone.fill(false);
    m_pairsFound = 0;
    endTurn();
}

int MemoryGame::rowOnPicture(int picture) const
{
    const int item = memoryItemOfPicture(picture);
    // Rows stay in place when a pair is found, so a gone card still gives its entry until the next
    // deal or clear().
    return isDealt() && item >= 0 ? m_rows[item] : 0;
}

bool MemoryGame::isGone(int picture) const
{
    // The range test guards the array index. A number outside 1 to 24 counts as not gone, which is
    // why canTurn() tests the range itself.
    return isPicture(picture) && m_gone[picture - 1];
}

bool MemoryGame::canTurn(int picture) const
{
    if (!isPicture(picture) || isGone(picture))
        return false;
    switch (m_phase) {
    case Phase::NoTurn:
        return true;
    case Phase::OneCardUp:
        // Without this a second click on the open card would compare its key with itself and count
        // as a pair.
        return picture != m_firstCard;
    case Phase::NoDeal:
    case Phase::TwoCardsUp:
    case Phase::GameOver:
        break;
    }
    return false;
}

bool MemoryGame::turn(int picture, const QString& key)
{
    if (!canTurn(picture))
        return false;
    if (m_phase == Phase::NoTurn) {
        m_firstCardKey = key;
        m_firstCard = picture;
        m_phase = Phase::OneCardUp;
    } else {
        // canTurn() has ruled out every phase but NoTurn and OneCardUp, so this is the second
        // card.
        m_secondCardKey = key;
        m_secondCard = picture;
        m_phase = Phase::TwoCardsUp;
    }
    return true;
}

MemoryGame::Verdict MemoryGame::judge()
{
    Verdict verdict;
    if (m_phase != Phase::TwoCardsUp)
        return verdict;
    verdict.judged = true;
    // The verdict must be filled before endTurn(), which resets both cards and keys.
    verdict.first = m_firstCard;
    verdict.second = m_secondCard;
    verdict.secondRow = rowOnPicture(m_secondCard);
    verdict.pair = memoryCardsMatch(m_firstCardKey, m_secondCardKey);
    if (verdict.pair) {
        m_gone[m_firstCard - 1] = true;
        m_gone[m_secondCard - 1] = true;
        ++m_pairsFound;
    }
    verdict.gameOver = m_pairsFound == pairCount;
    endTurn();
    // endTurn() leaves the phase alone, so it is set here; until then a repeated check would still
    // be taken for a waiting turn.
    m_phase = verdict.gameOver ? Phase::GameOver : Phase::NoTurn;
    return verdict;
}

void MemoryGame::endTurn()
{
    m_firstCard = 0;
    m_secondCard = 0;
    m_firstCardKey = QStringLiteral("1");
    m_secondCardKey = QStringLiteral("2");
}
