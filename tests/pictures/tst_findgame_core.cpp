// The find game's rules: the target order over the pictures that hold a
// usable entry, the guarded reading of the target list and the result text.
#include "pictures/findgame.h"

#include <QTest>

#include <QQueue>

using namespace Qt::StringLiterals;

namespace {
class ScriptedRandom : public Random
{
public:
    QQueue<int> draws;
    QList<int> bounds;
    void reseedFromClock() override {}
    int below(int n) override
    {
        bounds << n;
        return draws.isEmpty() ? 0 : draws.dequeue();
    }
};
} // namespace

class TestFindGame : public QObject
{
    Q_OBJECT
private slots:
    void targetOrder_data();
    void targetOrder();
    void targetEntry_data();
    void targetEntry();
    void resultText();
};

void TestFindGame::targetOrder_data()
{
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QList<int>>("targets");
    QTest::addColumn<QStringList>("list");
    // All draws 0: every place i exchanges with place 0, giving 24, 1, 2, ..., 23, 25.
    QTest::newRow("draws 0, full page") << QList<int>{} << [] {
        QList<int> all;
        for (int n = 1; n <= 24; ++n)
            all << n;
        return all;
    }() << QStringList{u"24"_s, u"1"_s,  u"2"_s,  u"3"_s,  u"4"_s,  u"5"_s,  u"6"_s,  u"7"_s,
                       u"8"_s,  u"9"_s,  u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"15"_s,
                       u"16"_s, u"17"_s, u"18"_s, u"19"_s, u"20"_s, u"21"_s, u"22"_s, u"23"_s};
    // With gaps only the pictures holding a usable entry are named, the last one included.
    QTest::newRow("gaps 1, 3, 24") << QList<int>{} << QList<int>{1, 3, 24} << QStringList{u"24"_s, u"1"_s, u"3"_s};
    // Partner drawn from the first n - i places, counted from the start of the sequence.
    QTest::newRow("partner from the start")
        << QList<int>{24, 0} << QList<int>{1, 2, 25} << QStringList{u"25"_s, u"2"_s, u"1"_s};
    QTest::newRow("empty page") << QList<int>{} << QList<int>{} << QStringList{};
}

void TestFindGame::targetOrder()
{
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, targets);
    QFETCH(QStringList, list);
    ScriptedRandom random;
    for (int d : draws)
        random.draws << d;
    const QStringList order = findgame::targetOrder(targets, random);
    QCOMPARE(order, list);
    QCOMPARE(random.bounds.size(), 24); // n = 25 whatever the page holds
    QCOMPARE(random.bounds.first(), 25);
    QCOMPARE(random.bounds.last(), 2);
}

void TestFindGame::targetEntry_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("entry");
    const QStringList list{u"3"_s, u"x"_s, u"24"_s, u"0"_s, u"2147483647"_s, u"-30"_s, u""_s};
    QTest::newRow("page 1") << list << 0 << 1 << 3;
    QTest::newRow("page 2") << list << 0 << 2 << 27;
    QTest::newRow("page 3 last") << list << 2 << 3 << 72;
    QTest::newRow("not a number") << list << 1 << 1 << 0;
    QTest::newRow("row 0") << list << 3 << 1 << 0;
    QTest::newRow("huge, no overflow") << list << 4 << 3 << 0;
    QTest::newRow("negative, another page") << list << 5 << 3 << 0;
    QTest::newRow("no picture of the page") << QStringList{u"25"_s} << 0 << 1 << 0;
    QTest::newRow("empty item") << list << 6 << 1 << 0;
    QTest::newRow("past the end") << list << 7 << 1 << 0;
    QTest::newRow("before the start") << list << -1 << 1 << 0;
    QTest::newRow("empty list") << QStringList{} << 0 << 1 << 0;
    QTest::newRow("page 4 beyond 72") << QStringList{u"1"_s} << 0 << 4 << 0;
}

void TestFindGame::targetEntry()
{
    QFETCH(QStringList, list);
    QFETCH(int, index);
    QFETCH(int, page);
    QFETCH(int, entry);
    QCOMPARE(findgame::targetEntry(list, index, page), entry);
}

void TestFindGame::resultText()
{
    QCOMPARE(findgame::resultText(u"31.12.2026"_s, 2), u"31.12.2026, S. 2 - alle richtig!"_s);
}

QTEST_APPLESS_MAIN(TestFindGame)
#include "tst_findgame_core.moc"
