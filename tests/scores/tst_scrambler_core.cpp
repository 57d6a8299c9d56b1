// Tests of the score scrambler: the ring arithmetic, round trips over every byte, the bytes it
// must leave alone, and the pinned output that keeps old score files readable.
#include "exercise/settings.h"
#include "scores/scrambler.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks the scrambler from single bytes up to whole texts. Two table-driven pairs cover the ring
// arithmetic and the round trips; the later tests pin what stored files depend on: which bytes use
// up a number, where the sequence starts and which numbers the generator gives. A turn moves a
// ring byte down, and the ring runs from space (32) to z (122), 91 values. When several tests fail
// together, the generator test tells whether the number sequence itself has changed or only its
// use.
class TestScrambler : public QObject
{
    Q_OBJECT
private slots:
    void ringTurn_data();
    void ringTurn();
    void roundTrip_data();
    void roundTrip();
    void bytesOutsideTheRingDrawNoNumber();
    void everyTextStartsTheSequenceAnew();
    void generatorIsPcg32();
    void pinnedVectorForDefaultSeed();
    void turnsCoverTheirRangeEvenly();
};

void TestScrambler::ringTurn_data()
{
    QTest::addColumn<int>("plain");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("scrambled");
    QTest::newRow("a by 10 is W") << int('a') << 10 << int('W');
    QTest::newRow("space by 10 wraps to q") << 32 << 10 << int('q');
    QTest::newRow("no turn") << int('k') << 0 << int('k');
    // 89 is the largest turn drawn. 122 - 89 is 33 and stays in the ring, while 32 - 89 is -57 and
    // becomes 34 once 91 is added.
    QTest::newRow("z by 89") << 122 << 89 << 33;
    QTest::newRow("space by 89") << 32 << 89 << 34;
    // 42 - 10 is exactly 32, the lowest ring byte, so nothing wraps. The next row comes to 31 and
    // needs 91 added, which gives 122; the two rows together fix the edge.
    QTest::newRow("lands exactly on space") << 42 << 10 << 32;
    QTest::newRow("one below space wraps to z") << 41 << 10 << 122;
}

void TestScrambler::ringTurn()
{
    QFETCH(int, plain);
    QFETCH(int, turn);
    QFETCH(int, scrambled);
    QCOMPARE(int(scrambler::scrambleByte(uchar(plain), turn)), scrambled);
    QCOMPARE(int(scrambler::unscrambleByte(uchar(scrambled), turn)), plain);
}

void TestScrambler::roundTrip_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint32>("seed");
    QByteArray all, reversed;
    // Both orders hold each byte value once, so the same byte meets different turns in the two
    // rows.
    for (int b = 0; b < 256; ++b) {
        all.append(char(b));
        reversed.prepend(char(b));
    }
    QTest::newRow("all bytes, default seed") << all << settings::defaultScrambleSeed;
    QTest::newRow("all bytes reversed, default seed") << reversed << settings::defaultScrambleSeed;
    QTest::newRow("all bytes, seed 0") << all << 0u;
    QTest::newRow("all bytes, seed max") << all << 0xFFFFFFFFu;
    QTest::newRow("long ring text") << QByteArray(5000, 'e') << 7u;
    QTest::newRow("empty") << QByteArray() << settings::defaultScrambleSeed;
    QTest::newRow("result with umlauts") << "31.12.26, 7 von 9 – Jörg Müßig"_ba << settings::defaultScrambleSeed;
}

void TestScrambler::roundTrip()
{
    QFETCH(QByteArray, text);
    QFETCH(quint32, seed);
    const QByteArray scrambled = scrambler::scramble(text, seed);
    QCOMPARE(scrambled.size(), text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto p = uchar(text[i]);
        const auto s = uchar(scrambled[i]);
        // A ring byte has to stay in the ring: unscramble sees only the scrambled bytes and must
        // tell from them which ones used up a number. One byte crossing the border would put all
        // later turns out of step.
        if (scrambler::inRing(p))
            QVERIFY2(scrambler::inRing(s), qPrintable(u"byte %1 left the ring"_s.arg(p)));
        else
            QCOMPARE(s, p);
    }
    QCOMPARE(scrambler::unscramble(scrambled, seed), text);
    // Only the row of 5000 e passes this condition. The empty row has to be kept out, since its
    // result equals its input.
    if (text.count('e') > 100)
        QVERIFY(scrambled != text); // the turns are not all zero
}

void TestScrambler::bytesOutsideTheRingDrawNoNumber()
{
    const quint32 seed = settings::defaultScrambleSeed;
    const QByteArray a = scrambler::scramble("abc"_ba, seed);
    // In UTF-8 the umlaut is two bytes, both above 122. If either drew a number, the letters after
    // it would come out differently from a.
    QCOMPARE(scrambler::scramble("ä"_ba + "abc"_ba, seed), "ä"_ba + a);
    QCOMPARE(scrambler::scramble("\t{|}~\x7F\r\n"_ba + "abc"_ba, seed), "\t{|}~\x7F\r\n"_ba + a);
    // The first insert turns xyz into x~yz, so the second tilde belongs at index 3, giving x~y~z.
    QCOMPARE(scrambler::scramble("a~b~c"_ba, seed), QByteArray(a).insert(1, '~').insert(3, '~'));
}

void TestScrambler::everyTextStartsTheSequenceAnew()
{
    const quint32 seed = settings::defaultScrambleSeed;
    const QByteArray once = scrambler::scramble("Anna"_ba, seed);
    QCOMPARE(scrambler::scramble("Anna"_ba, seed), once);
    // A longer text begins with the same four bytes, so a turn depends on the ring bytes before it
    // and not on the length.
    QCOMPARE(scrambler::scramble("Annabell"_ba, seed).left(4), once);
    QVERIFY(scrambler::scramble("Anna"_ba, seed + 1) != once);
}

void TestScrambler::generatorIsPcg32()
{
    // PCG32's published first numbers for state 42, stream 54; then the score stream's own.
    scrambler::Generator reference(quint64(42), quint64(54));
    QList<quint32> first;
    for (int i = 0; i < 3; ++i)
        first << reference.next();
    QCOMPARE(first, (QList<quint32>{0xa15c02b7u, 0x7b47f409u, 0xba1d3330u}));

    // With a seed alone the generator takes the score stream. These numbers are fixed too, as
    // another stream would change the files even with a correct generator.
    scrambler::Generator score(settings::defaultScrambleSeed);
    first.clear();
    for (int i = 0; i < 3; ++i)
        first << score.next();
    QCOMPARE(first, (QList<quint32>{2768482427u, 446907564u, 910462812u}));
}

void TestScrambler::pinnedVectorForDefaultSeed()
{
    // Score files written so far were scrambled exactly like this. If this fails, every stored
    // score file would read as garbage: do not change the expected bytes, fix the scrambler.
    const QByteArray plain = "Anna, 3 von 5 {|}~ J\xC3\xB6rg"_ba;
    // The first byte shows a turn of 58: A is 65, 65 - 58 is 7, and 7 + 91 is 98, hex 62. The
    // bytes 7b to 7e and c3 b6 stand unchanged in their places. fromHex skips the spaces.
    const QByteArray expected = QByteArray::fromHex("62655b30 20776d74 6677624a 543d7b7c 7d7e3e65 c3b64363");
    QCOMPARE(settings::defaultScrambleSeed, 8101964u);
    QCOMPARE(scrambler::scramble(plain, settings::defaultScrambleSeed), expected);
    QCOMPARE(scrambler::unscramble(expected, settings::defaultScrambleSeed), plain);
}

void TestScrambler::turnsCoverTheirRangeEvenly()
{
    // Every turn from 0 to 89 occurs, none beyond, and none far more often than another.
    scrambler::Generator g(settings::defaultScrambleSeed);
    // One slot more than there are turns, so that a draw equal to the bound is counted there and
    // found by the check on the last slot.
    QList<int> counts(int(scrambler::turnBound) + 1, 0);
    const int draws = 90 * 2000;
    for (int i = 0; i < draws; ++i)
        ++counts[int(g.below(scrambler::turnBound))];
    QCOMPARE(counts.last(), 0);
    // The average is 2000 draws per turn. The seed is fixed, so the counts are the same in each
    // run and the limits cannot fail by chance.
    for (int t = 0; t < int(scrambler::turnBound); ++t)
        QVERIFY2(counts[t] > 1700 && counts[t] < 2300, qPrintable(u"turn %1 drawn %2 times"_s.arg(t).arg(counts[t])));
}

QTEST_GUILESS_MAIN(TestScrambler)
#include "tst_scrambler_core.moc"
