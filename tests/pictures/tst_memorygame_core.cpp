// Tests of the memory game's rules: the card table, deals worked out by hand with scripted
// draws, the texts, and the turns of a game as the window drives them.
#include "exercise/exercise.h"
#include "pictures/memorygame.h"
#include "tests/support/fakes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <QMap>
#include <QSet>
#include <QTest>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Both ends are included: range(1, 12) gives 12 values and range(5, 5) gives one. last may be as
// low as first - 1, which gives an empty list, but no lower.
QList<int> range(int first, int last)
{
    // The round brackets matter: they make a list of that many zeros for iota to overwrite, while
    // braces would make a list holding one number, the count.
    QList<int> list(last - first + 1);
    std::iota(list.begin(), list.end(), first);
    return list;
}

// The window's side of a game: the keys are the rows' picture paths, and a click that turns a
// card counts a try.
struct Table
{
    MemoryGame game;
    // Filled per row, not per card, so both cards of an item share one key. The key is looked up
    // at click time, so a test may change a path after the deal.
    QMap<int, QString> pictureOfRow;
    // Counts turned cards, not finished turns: a turn of two cards adds 2.
    int tries = 0;

    // A picture with no card gives row 0, which has no entry here, so its key is an empty text.
    QString key(int picture) const { return pictureOfRow.value(game.rowOnPicture(picture)); }
    bool click(int picture)
    {
        // The key goes along even with a click the game refuses; only the return value tells
        // whether the card turned.
        const bool turned = game.turn(picture, key(picture));
        tries += turned ? 1 : 0;
        return turned;
    }
};

// Twelve rows with pictures of their own, dealt in table order onto the cards.
void dealTwelve(Table& table, QList<int> rows = range(1, 12))
{
    // The row number in the path keeps the keys apart, so with distinct rows two cards match only
    // if they hold the same row, unless a test overwrites a path.
    for (int row : rows)
        table.pictureOfRow.insert(row, u"Fotos\\Vögel\\%1.jpg"_s.arg(row));
    table.game.deal(rows);
}

// Builds a real picture file in memory, so the reading test needs no sample files. The format name
// is Qt's, such as "PNG", "JPEG" or "BMP".
QByteArray encoded(const char* format)
{
    QImage image(40, 30, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    // The buffer writes straight into bytes, so bytes is declared first and outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot ending in _data first to
// supply the rows of its test. Each game test builds its own game, so none depends on what an
// earlier one left behind.
class TestMemoryGame : public QObject
{
    Q_OBJECT
private slots:
    void cardTable_data();
    void cardTable();
    void everyPictureShowsOneCard();
    void deal_data();
    void deal();
    void dealDrawsOverTheWholeRange();
    void onlyReadablePicturesAreDealt();
    void texts();
    void keysCompareAsTexts_data();
    void keysCompareAsTexts();
    void gameAsDealt();
    void turnOfTwoDifferentCards();
    void clicksThatDoNothing();
    void pairIsGone();
    void twelvePairsInTwentyFourClicks();
    void samePicturePathPairs();
    void newDealDuringTheWait();
    void leavingDropsTheGame();
};

// Item k mostly lies on pictures k and k + 12, as 4 lies on 4 and 16. The rows single out the
// exceptions: item 0 has 12 and 24, and items 5 and 6 have their second places exchanged, 18 and
// 17 instead of 17 and 18.
void TestMemoryGame::cardTable_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("0 on 12 and 24") << 0 << 12 << 24;
    QTest::newRow("1") << 1 << 1 << 13;
    QTest::newRow("4") << 4 << 4 << 16;
    QTest::newRow("5 on 18") << 5 << 5 << 18;
    QTest::newRow("6 on 17") << 6 << 6 << 17;
    QTest::newRow("7") << 7 << 7 << 19;
    QTest::newRow("11") << 11 << 11 << 23;
}

void TestMemoryGame::cardTable()
{
    QFETCH(int, item);
    QFETCH(int, first);
    QFETCH(int, second);
    // The extra brackets around the array keep the macro from splitting its argument at the
    // commas.
    QCOMPARE(memoryPicturesOfItem(item), (std::array<int, 2>{first, second}));
    QCOMPARE(memoryItemOfPicture(first), item);
    QCOMPARE(memoryItemOfPicture(second), item);
}

void TestMemoryGame::everyPictureShowsOneCard()
{
    // Twelve items give 24 numbers. If all lie in 1 to 24 and the set still holds 24, no picture
    // is used twice and none is left out.
    QSet<int> pictures;
    for (int k = 0; k < MemoryGame::pairCount; ++k)
        for (int picture : memoryPicturesOfItem(k)) {
            QVERIFY(picture >= 1 && picture <= 24);
            pictures.insert(picture);
        }
    QCOMPARE(pictures.size(), 24);
    // The nearest values outside the items 0 to 11. The answer is a pair of zeros, and 0 is no
    // picture's number.
    for (int outside : {-1, 12})
        QCOMPARE(memoryPicturesOfItem(outside), (std::array<int, 2>{0, 0}));
    // The way back answers -1 here, since 0 is a real item.
    for (int outside : {0, 25})
        QCOMPARE(memoryItemOfPicture(outside), -1);
}

void TestMemoryGame::deal_data()
{
    QTest::addColumn<QList<int>>("usable");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QList<int>>("order");

    // All draws 0: each step swaps a[i] with a[0], so the shuffle gives 109, 1, 2, ..., 108, 110.
    QTest::newRow("all usable, draws 0") << range(1, 72) << QList<int>{} << range(1, 72);
    // The rows are given unsorted but come out ascending: the order follows the shuffled numbers,
    // and the list of usable rows only decides which of them are kept.
    QTest::newRow("gaps: only usable rows")
        << QList<int>{70, 3, 41, 9, 66, 25, 50, 12, 33, 1, 58, 72, 20} << QList<int>{}
        << QList<int>{1, 3, 9, 12, 20, 25, 33, 41, 50, 58, 66, 70, 72};

    // First draw 71 puts 72 in front and 1 at place 71; draws i for i = 1..54 exchange nothing;
    // draws 109 - i for i = 55..108 reverse places 1..108. So: 72, 109..73, 1, 71..2, 110.
    QList<int> lastInFront{71};
    for (int i = 1; i <= 54; ++i)
        lastInFront << i;
    // Step i draws below 110 - i and swaps place i with the place drawn. At i = 54 the bound is
    // 56, so drawing 54 is possible; at i = 55 the bound is 55, so a draw of i is out of range and
    // the script has to change here. The last step, i = 108, draws 1 from a bound of 2.
    for (int i = 55; i <= 108; ++i)
        lastInFront << 109 - i;
    // The numbers 109 to 73 that the shuffle puts between 72 and 1 are missing here because they
    // are not usable rows.
    QList<int> expected{72, 1};
    for (int row = 71; row >= 2; --row)
        expected << row;
    QTest::newRow("the last usable row dealt first") << range(1, 72) << lastInFront << expected;
    // The same shuffle with fewer usable rows: 71 to 13 drop out as well, which leaves 72, 1 and
    // then 12 down to 2.
    QTest::newRow("13 usable, the 13th dealt")
        << (range(1, 12) << 72) << lastInFront << QList<int>{72, 1, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
}

void TestMemoryGame::deal()
{
    QFETCH(QList<int>, usable);
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, order);
    // Data rows with an empty script rely on the fake answering 0 when no draw is left.
    FakeRandom random;
    for (int d : draws)
        random.draws << d;
    QCOMPARE(memoryDealOrder(usable, random), order);
}

void TestMemoryGame::dealDrawsOverTheWholeRange()
{
    FakeRandom random;
    memoryDealOrder(range(1, 13), random);
    QList<int> bounds;
    // 109 draws, although only 13 rows are usable: the whole range is shuffled first and filtered
    // afterwards, so the number of draws does not depend on the table.
    for (int n = 110; n >= 2; --n)
        bounds << n;
    QCOMPARE(random.bounds, bounds);
    QCOMPARE(random.reseeds, 0); // the caller reseeds, right before

    // A row listed twice is dealt once.
    QCOMPARE(memoryDealOrder(QList<int>{5, 5, 7}, random).size(), 2);
}

void TestMemoryGame::onlyReadablePicturesAreDealt()
{
    QTemporaryDir dir;
    // The closing slash is needed because the paths below are made by appending to this text.
    const QString folder = dir.path() + u'/';
    Exercise exercise(Folders(folder, folder));
    exercise.setTopic(u"Vögel"_s);
    Grid& table = exercise.table();
    const QByteArray png = encoded("PNG");
    const struct
    {
        int row;
        const char* file;
        QByteArray bytes;
    } files[] = {
        {2, "Amsel.png", png},
        {5, "Drossel.jpg", encoded("JPEG")},
        {9, "Meise.jpg", png}, // named wrongly, still a picture
        {11, "Notiz.jpg", "Kein Bild, nur Text.\n"},
        {14, "Leer.png", {}},
        {20, "Abgerissen.png", png.left(8)}, // the signature and no header after it
        {30, "Fink.BMP", encoded("BMP")},
    };
    for (const auto& f : files) {
        QDir().mkpath(folder + u"Fotos/Vögel"_s);
        // The file is closed when out goes out of scope at the end of each pass, so its bytes are
        // on disk before the rows are read.
        QFile out(folder + u"Fotos/Vögel/"_s + QLatin1String(f.file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(f.bytes);
        table.setCell(1, f.row, u"Name %1"_s.arg(f.row));
        // Column 1 holds the name and column 2 the picture path, written with backslashes and
        // relative to the folder. The unreadable files are reported below as full paths with
        // forward slashes.
        table.setCell(2, f.row, u"Fotos\\Vögel\\"_s + QLatin1String(f.file));
    }
    table.setCell(2, 40, u"Fotos\\Vögel\\Amsel.png"_s); // no name: not usable, not reported
    table.setCell(1, 41, u"Fehlt"_s);
    table.setCell(2, 41, u"Fotos\\Vögel\\Fehlt.png"_s); // no file: not usable, not reported

    QStringList unreadable;
    QCOMPARE(memoryDealableRows(exercise, &unreadable), (QList<int>{2, 5, 9, 30}));
    QCOMPARE(unreadable, (QStringList{folder + u"Fotos/Vögel/Notiz.jpg"_s, folder + u"Fotos/Vögel/Leer.png"_s,
                                      folder + u"Fotos/Vögel/Abgerissen.png"_s}));
    // The list of unreadable files is optional; leaving it out does not change which rows are
    // dealt.
    QCOMPARE(memoryDealableRows(exercise), (QList<int>{2, 5, 9, 30}));
}

void TestMemoryGame::texts()
{
    QCOMPARE(memoryResultText(24), u"24 Klicks!"_s);
    QCOMPARE(memoryResultText(131), u"131 Klicks!"_s);
    // The name's markup is passed on as it is, not escaped.
    QCOMPARE(memoryPairFoundMessage(u"<b>Amsel</b>"_s), u"Gefunden wurde: <b>Amsel</b>"_s);
    QCOMPARE(memoryNotEnoughEntriesMessage(), u"Ich benötige mindestens 13 Objekte, sonst macht es keinen Spaß!"_s);
}

void TestMemoryGame::keysCompareAsTexts_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("match");
    QTest::newRow("equal") << u"Fotos\\Vögel\\Amsel.jpg"_s << u"Fotos\\Vögel\\Amsel.jpg"_s << true;
    QTest::newRow("letter case") << u"Fotos\\Vögel\\Amsel.jpg"_s << u"Fotos\\Vögel\\amsel.jpg"_s << false;
    // The keys are compared as plain texts, so two spellings of the same path do not match.
    QTest::newRow("other separator") << u"Fotos\\Vögel\\Amsel.jpg"_s << u"Fotos/Vögel/Amsel.jpg"_s << false;
    QTest::newRow("between turns") << u"1"_s << u"2"_s << false;
}

void TestMemoryGame::keysCompareAsTexts()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, match);
    QCOMPARE(memoryCardsMatch(first, second), match);
}

void TestMemoryGame::gameAsDealt()
{
    MemoryGame game;
    QCOMPARE(game.phase(), MemoryGame::Phase::NoDeal);
    QVERIFY(!game.canTurn(1));
    QCOMPARE(game.rowOnPicture(1), 0);

    // Item k takes the row at place k of the list. Row 40 at place 0 shows that the row number
    // itself plays no part: it lands on 12 and 24, the pictures of item 0.
    game.deal(QList<int>{40, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99});
    QCOMPARE(game.phase(), MemoryGame::Phase::NoTurn);
    QCOMPARE(game.rowOnPicture(12), 40); // item 0
    QCOMPARE(game.rowOnPicture(24), 40);
    QCOMPARE(game.rowOnPicture(18), 6); // item 5
    QCOMPARE(game.rowOnPicture(17), 7); // item 6
    QCOMPARE(game.rowOnPicture(25), 0);
    for (int picture = 1; picture <= 24; ++picture) {
        QVERIFY(game.canTurn(picture));
        QVERIFY(game.rowOnPicture(picture) != 99); // the thirteenth is not dealt
    }

    // Too few for twelve cards: no deal.
    game.deal(range(1, 11));
    // The refused deal also ends the one before it, rather than leaving the old cards in play.
    QCOMPARE(game.phase(), MemoryGame::Phase::NoDeal);
    QVERIFY(!game.canTurn(1));
}

void TestMemoryGame::turnOfTwoDifferentCards()
{
    Table table;
    dealTwelve(table);
    QVERIFY(table.click(1));
    QCOMPARE(table.game.phase(), MemoryGame::Phase::OneCardUp);
    QCOMPARE(table.game.firstCard(), 1);
    QVERIFY(table.click(14));
    QCOMPARE(table.game.phase(), MemoryGame::Phase::TwoCardsUp);
    QCOMPARE(table.game.secondCard(), 14);

    // Judging ends the turn and resets both cards to 0, so the verdict has to carry the picture
    // numbers itself.
    const MemoryGame::Verdict verdict = table.game.judge();
    QVERIFY(verdict.judged);
    QVERIFY(!verdict.pair);
    QVERIFY(!verdict.gameOver);
    QCOMPARE(verdict.first, 1);
    QCOMPARE(verdict.second, 14);
    // Picture 14 shows item 2, which holds the third row dealt.
    QCOMPARE(verdict.secondRow, 3);
    QCOMPARE(table.tries, 2);
    QCOMPARE(table.game.pairsFound(), 0);
    QCOMPARE(table.game.phase(), MemoryGame::Phase::NoTurn);
    QCOMPARE(table.game.firstCard(), 0);
    QCOMPARE(table.game.secondCard(), 0);
    QVERIFY(!table.game.isGone(1) && !table.game.isGone(14));
    QVERIFY(table.game.canTurn(1) && table.game.canTurn(14));
}

void TestMemoryGame::clicksThatDoNothing()
{
    Table table;
    dealTwelve(table);
    QVERIFY(table.click(5));
    QVERIFY(!table.click(5)); // the card that is up
    QCOMPARE(table.game.phase(), MemoryGame::Phase::OneCardUp);
    QVERIFY(table.click(6));
    // Covers both cards that are up, an untouched one (7) and the partner of the first (18).
    for (int picture : {5, 6, 7, 18}) // while two are up: every picture
        QVERIFY(!table.click(picture));
    QVERIFY(!table.click(0));
    QVERIFY(!table.click(25));
    // Nine clicks were made, but only the two that turned a card count.
    QCOMPARE(table.tries, 2);
    QCOMPARE(table.game.firstCard(), 5);
    QCOMPARE(table.game.secondCard(), 6);
}

void TestMemoryGame::pairIsGone()
{
    Table table;
    dealTwelve(table);
    // The higher picture goes first here, so a pair is found in either order. Both show item 5,
    // which holds row 6.
    QVERIFY(table.click(18));
    QVERIFY(table.click(5));
    const MemoryGame::Verdict verdict = table.game.judge();
    QVERIFY(verdict.pair);
    QCOMPARE(verdict.secondRow, 6);
    QCOMPARE(table.game.pairsFound(), 1);
    QVERIFY(table.game.isGone(5) && table.game.isGone(18));
    QVERIFY(!table.click(5));
    QVERIFY(!table.click(18));
    // The first judge used up the turn, so a second call must not count the pair again.
    QVERIFY(!table.game.judge().judged); // no turn waiting
    QCOMPARE(table.game.pairsFound(), 1);
}

void TestMemoryGame::twelvePairsInTwentyFourClicks()
{
    Table table;
    // The scattered rows make sure that a pair does not depend on row numbers matching item
    // numbers.
    dealTwelve(table, QList<int>{72, 3, 41, 9, 66, 25, 50, 12, 33, 1, 58, 70});
    for (int k = 0; k < MemoryGame::pairCount; ++k) {
        const std::array<int, 2> pictures = memoryPicturesOfItem(k);
        QVERIFY(table.click(pictures[1]));
        QVERIFY(table.click(pictures[0]));
        const MemoryGame::Verdict verdict = table.game.judge();
        QVERIFY(verdict.pair);
        QCOMPARE(verdict.gameOver, k == MemoryGame::pairCount - 1);
    }
    QCOMPARE(table.game.phase(), MemoryGame::Phase::GameOver);
    QCOMPARE(table.game.pairsFound(), 12);
    for (int picture = 1; picture <= 24; ++picture) {
        QVERIFY(table.game.isGone(picture));
        // These refused clicks must leave the tries alone, or the result text below would show
        // more than 24.
        QVERIFY(!table.click(picture));
    }
    QCOMPARE(memoryResultText(table.tries), u"24 Klicks!"_s);
}

void TestMemoryGame::samePicturePathPairs()
{
    Table table;
    dealTwelve(table);
    // Pairs are decided by the keys, not by the items: pictures 1 and 14 belong to different items
    // and still match.
    table.pictureOfRow[3] = table.pictureOfRow[2]; // rows 2 and 3 show the same file
    // Row 2 lies on pictures 1 and 13 (item 1), row 3 on 2 and 14: any two of the four pair.
    QVERIFY(table.click(1));
    QVERIFY(table.click(14));
    QVERIFY(table.game.judge().pair);
    QVERIFY(table.click(2));
    QVERIFY(table.click(13));
    QVERIFY(table.game.judge().pair);
    QCOMPARE(table.game.pairsFound(), 2);
}

void TestMemoryGame::newDealDuringTheWait()
{
    Table table;
    dealTwelve(table);
    QVERIFY(table.click(1));
    QVERIFY(table.click(13));
    // The new deal comes while two matching cards wait to be judged. Its rows need no picture
    // paths, as no card is clicked afterwards.
    table.game.deal(range(20, 31));
    QCOMPARE(table.game.phase(), MemoryGame::Phase::NoTurn);
    QCOMPARE(table.game.firstCard(), 0);
    // A check still on its way finds no turn, and no pair.
    const MemoryGame::Verdict stale = table.game.judge();
    QVERIFY(!stale.judged);
    QVERIFY(!stale.pair);
    QCOMPARE(table.game.pairsFound(), 0);
    for (int picture = 1; picture <= 24; ++picture)
        QVERIFY(table.game.canTurn(picture));
    // Picture 1 shows item 1, which holds the second row of 20 to 31.
    QCOMPARE(table.game.rowOnPicture(1), 21);
}

void TestMemoryGame::leavingDropsTheGame()
{
    Table table;
    dealTwelve(table);
    QVERIFY(table.click(3));
    QVERIFY(table.click(15));
    QVERIFY(table.game.judge().pair);
    QVERIFY(table.click(4));
    // Clears a game that has both a found pair and a single card up, so the checks below cover
    // each kind of leftover.
    table.game.clear();
    QCOMPARE(table.game.phase(), MemoryGame::Phase::NoDeal);
    QCOMPARE(table.game.pairsFound(), 0);
    QVERIFY(!table.game.isGone(3));
    QVERIFY(!table.game.canTurn(4));
    QVERIFY(!table.game.judge().judged);
}

// This main creates no GUI application; QImage can be painted, saved and read without one.
QTEST_GUILESS_MAIN(TestMemoryGame)
#include "tst_memorygame_core.moc"
