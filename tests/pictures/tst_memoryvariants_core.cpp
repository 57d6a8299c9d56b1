// Tests of the memory game's kinds of pairs: their names in the result, the entries a speaker
// card may stand for, the sides of picture and twin, and the deal of the names missed most.
#include "exercise/exercise.h"
#include "pictures/memorygame.h"
#include "scores/learningrecord.h"
#include "tests/support/fakes.h"
#include "tests/support/soundbytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

QList<int> range(int first, int last)
{
    QList<int> list(last - first + 1);
    std::iota(list.begin(), list.end(), first);
    return list;
}

// Rows 1..n named "Name <row>".
void nameRows(Exercise& exercise, int n)
{
    for (int row = 1; row <= n; ++row)
        exercise.table().setCell(1, row, u"Name %1"_s.arg(row));
}

using Misses = QMap<int, int>; // row -> wrong answers

} // namespace

class TestMemoryVariants : public QObject
{
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void twinSidesFollowTheDeal();
    void soundRowsAreThoseThatPlayHere();
    void misses();
    void weakFirst_data();
    void weakFirst();
};

void TestMemoryVariants::names_data()
{
    QTest::addColumn<int>("pairs");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("result");

    QTest::newRow("the picture pairs as always") << int(MemoryPairs::Pictures) << false << u"24 Klicks!"_s;
    QTest::newRow("picture and name") << int(MemoryPairs::Names) << false << u"24 Klicks! (Bild – Name)"_s;
    QTest::newRow("picture and sound") << int(MemoryPairs::Sounds) << false << u"24 Klicks! (Bild – Ton)"_s;
    QTest::newRow("open picture pairs") << int(MemoryPairs::Pictures) << true << u"24 Klicks! (offen)"_s;
    QTest::newRow("open, picture and name") << int(MemoryPairs::Names) << true << u"24 Klicks! (Bild – Name, offen)"_s;
}

void TestMemoryVariants::names()
{
    QFETCH(int, pairs);
    QFETCH(bool, open);
    QFETCH(QString, result);
    QCOMPARE(memoryResultText(24, MemoryVariant{MemoryPairs(pairs), open}), result);
    QCOMPARE(memoryPairsCaptions(), (QStringList{u"Bild – Bild"_s, u"Bild – Name"_s, u"Bild – Ton"_s}));
}

// The deal's 109 draws come first, then one below 2 for each item: the same script always gives
// the same cards on the same sides.
void TestMemoryVariants::twinSidesFollowTheDeal()
{
    FakeRandom random;
    for (int i = 0; i < 109; ++i)
        random.draws << 0;
    random.draws << 1 << 0 << 0 << 1 << 1 << 0 << 0 << 0 << 0 << 0 << 0 << 1;
    QCOMPARE(memoryDealOrder(range(1, 13), random), range(1, 13));
    const std::array<bool, 12> sides = memoryTwinSides(random);
    QCOMPARE(sides,
             (std::array<bool, 12>{true, false, false, true, true, false, false, false, false, false, false, true}));
    QCOMPARE(random.bounds.size(), 109 + 12);
    QCOMPARE(random.bounds.mid(109), QList<int>(12, 2));
}

void TestMemoryVariants::soundRowsAreThoseThatPlayHere()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    Exercise exercise(Folders(folder, folder));
    exercise.setTopic(u"Vögel"_s);
    QVERIFY(QDir().mkpath(folder + u"Sound/Vögel"_s));
    const struct
    {
        int row;
        const char* file; // empty: no sound given
        QByteArray bytes;
    } sounds[] = {
        {1, "Amsel.wav", soundbytes::wave(1, QByteArray(64, '\0'))},
        {2, "", {}},
        {3, "Meise.txt", "Kein Ton.\n"},             // not a sound type
        {4, "Drossel.wav", "Nur Text, kein Ton.\n"}, // a sound's name, no sound inside
        {5, "Fink.mid", "MThd"},                     // handed to another program, no speaker card
        {6, "Fehlt.wav", {}},                        // no file
    };
    for (const auto& s : sounds) {
        exercise.table().setCell(1, s.row, u"Name %1"_s.arg(s.row));
        if (!*s.file)
            continue;
        exercise.table().setCell(3, s.row, u"Sound\\Vögel\\"_s + QLatin1String(s.file));
        if (s.bytes.isEmpty())
            continue;
        QFile out(folder + u"Sound/Vögel/"_s + QLatin1String(s.file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(s.bytes);
    }
    QCOMPARE(memorySoundRows(exercise, range(1, 6)), QList<int>{1});
    QCOMPARE(memorySoundRows(exercise, {2, 3}), QList<int>{});
}

void TestMemoryVariants::misses()
{
    learningrecord::Record record;
    record.entries[u"Amsel"_s].wrong = 3;
    record.entries[u"Meise"_s].memoryClicks = 9; // four pairs found: one turn too many
    record.entries[u"Meise"_s].memoryPairs = 4;
    record.entries[u"Fink"_s].memoryClicks = 2; // found at the first go
    record.entries[u"Fink"_s].memoryPairs = 1;
    record.entries[u"Fink"_s].right = 5;
    QCOMPARE(memoryMisses(record, u"Amsel"_s), 3);
    QCOMPARE(memoryMisses(record, u"Meise"_s), 1);
    QCOMPARE(memoryMisses(record, u"Fink"_s), 0);
    QCOMPARE(memoryMisses(record, u"Star"_s), 0);
}

void TestMemoryVariants::weakFirst_data()
{
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<Misses>("wrongOfRow");
    QTest::addColumn<QList<int>>("dealt");

    const QList<int> shuffled{20, 3, 17, 8, 1, 14, 11, 5, 19, 2, 9, 16, 4, 13, 7, 18, 10, 6, 15, 12};
    QTest::newRow("no misses: the shuffle's order") << shuffled << Misses{} << shuffled;
    // The weak ones join the twelve in their shuffled places; the last of the twelve give way.
    QTest::newRow("three weak from the back")
        << shuffled << Misses{{18, 1}, {6, 4}, {12, 2}}
        << QList<int>{20, 3, 17, 8, 1, 14, 11, 5, 19, 18, 6, 12, 2, 9, 16, 4, 13, 7, 10, 15};
    // Twelve rows tie at one miss: the first twelve of them in the shuffle's order.
    QMap<int, int> allOnce;
    for (int row = 1; row <= 20; ++row)
        allOnce.insert(row, row == 3 ? 5 : 1);
    QTest::newRow("ties in the shuffle's order") << shuffled << allOnce << shuffled;
    QMap<int, int> lastThirteen;
    for (int i = 7; i < 20; ++i)
        lastThirteen.insert(shuffled[i], 1);
    lastThirteen.insert(12, 2);
    QTest::newRow("the most missed first, ties to the earlier")
        << shuffled << lastThirteen
        << QList<int>{5, 19, 2, 9, 16, 4, 13, 7, 18, 10, 6, 12, 20, 3, 17, 8, 1, 14, 11, 15};
    QTest::newRow("twelve stay as they are") << shuffled.mid(0, 12) << Misses{{16, 7}} << shuffled.mid(0, 12);
}

void TestMemoryVariants::weakFirst()
{
    QFETCH(QList<int>, order);
    QFETCH(Misses, wrongOfRow);
    QFETCH(QList<int>, dealt);
    Exercise exercise(Folders(u"/nirgends/"_s, u"/nirgends/"_s));
    nameRows(exercise, 20);
    learningrecord::Record record;
    for (auto it = wrongOfRow.cbegin(); it != wrongOfRow.cend(); ++it)
        record.entries[u"Name %1"_s.arg(it.key())].wrong = it.value();
    QCOMPARE(memoryWeakFirst(order, exercise, record), dealt);
}

QTEST_GUILESS_MAIN(TestMemoryVariants)
#include "tst_memoryvariants_core.moc"
