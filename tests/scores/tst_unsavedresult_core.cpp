// The rule of a result not saved yet, and what a way out does about it.
#include "exercise/grid.h"
#include "scores/scoretable.h"
#include "scores/unsavedresult.h"

#include <QTemporaryDir>

#include <QTest>

// Follows a score table through load, add and save, watching when it reports an unsaved result,
// and then checks the decision on leaving by itself. That decision takes only the pending flag and
// the answer, so its table needs no score table or file. The two enums are declared as metatypes
// to serve as columns of test data.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(WayOut)

class TestUnsavedResult : public QObject
{
    Q_OBJECT
private slots:
    void pendingFromAResultUntilTheFileHoldsIt();
    void wayOut_data();
    void wayOut();
};

void TestUnsavedResult::pendingFromAResultUntilTheFileHoldsIt()
{
    QTemporaryDir dir;
    Grid cells;
    ScoreTable r(cells, 8101964);
    const ScoreFileOwner owner{dir.path() + u'/', QStringLiteral("Flaggen"), QStringLiteral("kind"), {}};
    // The folder is still empty, so loading without a score file counts as success.
    QVERIFY(r.load(owner).succeeded());
    QVERIFY(!r.hasUnsavedResult()); // a table as loaded
    r.addResult(ScoreList::FindGame, QStringLiteral("31.12.2026, S. 1 - alle richtig!"));
    r.addResult(ScoreList::MultipleChoice, QStringLiteral("31.12.2026, 7 von 10"));
    QVERIFY(r.hasUnsavedResult());
    QCOMPARE(r.lastList(), ScoreList::MultipleChoice); // the newest result's name is asked for
    QVERIFY(r.save(owner).succeeded());
    QVERIFY(!r.hasUnsavedResult());
    // Saving cleared the flag; one more result must set it again and move lastList on.
    r.addResult(ScoreList::Memory, QStringLiteral("24 Klicks!"));
    QVERIFY(r.hasUnsavedResult());
    QCOMPARE(r.lastList(), ScoreList::Memory);
}

void TestUnsavedResult::wayOut_data()
{
    QTest::addColumn<bool>("pending");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<WayOut>("expected");
    // With nothing pending the answer has no say: even Cancelled lets the user go.
    QTest::newRow("nothing unsaved") << false << Answer::Cancelled << WayOut::Go;
    QTest::newRow("Ja: stays for the name") << true << Answer::Yes << WayOut::Stay;
    QTest::newRow("box closed: keeps the result") << true << Answer::Cancelled << WayOut::Stay;
    QTest::newRow("Nein: dropped, then out") << true << Answer::No << WayOut::DropAndGo;
}

void TestUnsavedResult::wayOut()
{
    QFETCH(bool, pending);
    QFETCH(Answer, answer);
    QFETCH(WayOut, expected);
    // The leading colons are needed, as the test slot of the same name hides the free function.
    QCOMPARE(::wayOut(pending, answer), expected);
}

QTEST_APPLESS_MAIN(TestUnsavedResult)
#include "tst_unsavedresult_core.moc"
