// The score window: three lists of the newest results of the current topic and user, with a
// name typed beside the newest result, saved to the scrambled score file.
#pragma once

#include "scores/scoretable.h"
#include "scores/unsavedresult.h"
#include "ui/form.h"
#include "ui/results.h"

#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

struct AppSettings;
class Exercise;
class PictureBox;
class QLabel;
class QPushButton;
class StringGrid;

class TForm5 : public Form, public ResultSink, public Players
{
    Q_OBJECT
public:
    TForm5(Services& services, FormRegistry& forms, const Exercise& exercise, const AppSettings& settings,
           QWidget* parent = nullptr);

    // What a game does with a result: shows this window (loading the table if it was hidden),
    // moves its list down one place, enters the result in place 1 and puts the cursor into the
    // empty name cell beside it. A multiple-choice result first writes the game's titles, which
    // a loaded file's own titles replace. The window stays above `shownBy`.
    void addResult(ScoreList list, const QString& text, QWidget* shownBy = nullptr,
                   std::function<void()> practiseMisses = {}) override;
    bool settleBeforeLeaving() override;

    void askWhoPlays(QWidget& window) override;
    QString player() const override;
    learningrecord::Record playerRecord() override;
    void addToRecord(const learningrecord::Tally& tally, QWidget& window) override;
    // The names the choice offers: those in the topic's score file and those with a record.
    QStringList knownPlayers();
    bool holdsUnsavedResult() const { return m_table->hasUnsavedResult(); }

    PictureBox* Image1;
    StringGrid* StringGrid1;
    QLabel* Label1;
    QPushButton* Button1;
    QPushButton* Button2; // "Speichern und üben", while the game just played has misses to practise

    // The lists this window shows; made at creation.
    ScoreTable& table() { return *m_table; }

public slots:
    void FormCreate();
    void FormShow() override;
    void StringGrid1DrawCell();
    void Button1Click();
    void Button2Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void applyGridLayout();
    // The current topic and user, read at the moment of a load or save.
    ScoreFileOwner scoreFileOwner();
    bool loadScoreTable();
    ScoreFileOutcome saveScoreTable();
    bool saveAndClose();
    // Kept above the game window that showed it: a click on that window does not bury it.
    void stayAbove(QWidget* game);
    // In front, with the editor of the newest result's name cell open and the caret in it.
    void askForName();
    void focusNameEditor();
    // The unsaved result goes: the table as its file holds it, the window hidden.
    void dropUnsavedResult();
    // "Speichern und üben" shown with a practice to run, hidden without.
    void offerPractice(std::function<void()> practise);
    bool whoPlaysIsOn() const;

    const Exercise& m_exercise;
    // Read once at creation: a seed edited during the run must not save a table loaded with another.
    quint32 m_scrambleSeed = 0;
    std::unique_ptr<ScoreTable> m_table;
    QPointer<QWidget> m_shownBy;
    std::function<void()> m_practiseMisses;
    QString m_player; // kept for the run
    QSet<QString> m_toldRecords;
};
