// The draws of a multiple-choice round against sequences worked by hand, and the result text.
#include "multiplechoice/choiceround.h"

#include "support/fakes.h"

#include <QTest>

class TestChoiceRound : public QObject
{
    Q_OBJECT
private slots:
    void choicesFromTheShuffle_data();
    void choicesFromTheShuffle();
    void drawsInTheirOrder();
    void resultText_data();
    void resultText();
};

// A round is 109 shuffle draws (bounds 110 down to 2), then the named item.
static void scriptRound(FakeRandom& random, const QList<int>& firstDraws, int named)
{
    for (int i = 0; i < 109; ++i)
        random.draws.enqueue(i < firstDraws.size() ? firstDraws[i] : 0);
    random.draws.enqueue(named);
}

void TestChoiceRound::choicesFromTheShuffle_data()
{
    QTest::addColumn<QList<int>>("usable");
    QTest::addColumn<QList<int>>("firstDraws");
    QTest::addColumn<int>("named");
    QTest::addColumn<QList<int>>("choices");

    // All partners 0: every step brings the next number to the front, so the shuffle ends as
    // 109, 1, 2, ..., 108, 110.
    QTest::newRow("rows 1-5, no exchange")
        << QList<int>{1, 2, 3, 4, 5} << QList<int>{} << 0 << QList<int>{1, 2, 3, 4, 5};
    // 5 first to the front, then the zeros: 109, 5, 2, 3, 4, 1, 6, ..., 108, 110.
    QTest::newRow("rows 1-5, first partner 4")
        << QList<int>{1, 2, 3, 4, 5} << QList<int>{4} << 2 << QList<int>{5, 2, 3, 4, 1};
    QTest::newRow("three rows") << QList<int>{1, 2, 3} << QList<int>{4} << 1 << QList<int>{2, 3, 1};
    // Rows with gaps are kept as rows, the last ones too.
    QTest::newRow("gaps") << QList<int>{2, 5, 71, 72} << QList<int>{} << 1 << QList<int>{2, 5, 71, 72};
    // First partner 109: 110 to the front, 1 to the end; then the zeros carry 110 along:
    // 109, 110, 2, ..., 108, 1.
    QTest::newRow("first partner 109") << QList<int>{1, 72, 2} << QList<int>{109} << 2 << QList<int>{2, 72, 1};
}

void TestChoiceRound::choicesFromTheShuffle()
{
    QFETCH(QList<int>, usable);
    QFETCH(QList<int>, firstDraws);
    QFETCH(int, named);
    QFETCH(QList<int>, choices);
    FakeRandom random;
    scriptRound(random, firstDraws, named);
    const ChoiceRound round = drawChoiceRound(usable, random);
    QCOMPARE(round.choices, choices);
    QCOMPARE(round.named, named);
    QCOMPARE(round.namedRow(), choices[named]);
    QVERIFY(random.draws.isEmpty());
}

void TestChoiceRound::drawsInTheirOrder()
{
    FakeRandom random;
    drawChoiceRound({1, 2, 3}, random);
    QCOMPARE(random.reseeds, 1);
    QList<int> bounds;
    for (int n = 110; n >= 2; --n)
        bounds << n;
    bounds << 3;
    QCOMPARE(random.bounds, bounds);
}

void TestChoiceRound::resultText_data()
{
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("tries");
    QTest::addColumn<QString>("text");
    QTest::newRow("example") << 7 << 10 << QStringLiteral("24.12.2016, 7 von 10");
    QTest::newRow("nothing yet") << 0 << 0 << QStringLiteral("24.12.2016, 0 von 0");
    QTest::newRow("large") << 1234 << 12345 << QStringLiteral("24.12.2016, 1234 von 12345");
}

void TestChoiceRound::resultText()
{
    QFETCH(int, hits);
    QFETCH(int, tries);
    QFETCH(QString, text);
    QCOMPARE(choiceResultText(QStringLiteral("24.12.2016"), hits, tries), text);
}

QTEST_GUILESS_MAIN(TestChoiceRound)
#include "tst_choiceround_core.moc"
