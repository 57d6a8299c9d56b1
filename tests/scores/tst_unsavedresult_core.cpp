// The rule of a result not saved yet, and what a way out does about it.
#include "scores/unsavedresult.h"

#include <QTest>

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
    UnsavedResult r;
    QVERIFY(!r.pending()); // a table as loaded
    r.added(ScoreList::FindGame);
    r.added(ScoreList::MultipleChoice);
    QVERIFY(r.pending());
    QCOMPARE(r.list(), ScoreList::MultipleChoice); // the newest result's name is asked for
    r.matchesFile();
    QVERIFY(!r.pending());
    r.added(ScoreList::Memory);
    QVERIFY(r.pending());
    QCOMPARE(r.list(), ScoreList::Memory);
}

void TestUnsavedResult::wayOut_data()
{
    QTest::addColumn<bool>("pending");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<WayOut>("expected");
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
    QCOMPARE(::wayOut(pending, answer), expected);
}

QTEST_APPLESS_MAIN(TestUnsavedResult)
#include "tst_unsavedresult_core.moc"
