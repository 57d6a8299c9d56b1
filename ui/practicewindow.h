// What the practice windows share beyond the window base: the way out of the program, the
// background, sounds, pauses and the score entry.
#pragma once

#include "exercise/exercise.h"
#include "exercise/settings.h"
#include "scores/learningrecord.h"
#include "ui/form.h"
#include "ui/results.h"

#include <QColor>
#include <QSet>

#include <functional>

class ClickLabel;
class PictureBox;
class Players;
class QFrame;

class PracticeWindow : public Form
{
    Q_OBJECT
public:
    PracticeWindow(Services& services, FormRegistry& forms, const Exercise& exercise, const QString& name,
                   QWidget* parent = nullptr);
    ~PracticeWindow() override;

    // What the main window's launch button does with this window; plain showing by default.
    virtual void launch();

    // True while a pause runs: the window ignores input until the rest of its step has run.
    bool paused() const { return m_pauses > 0; }

    // How long the answer to a choice stays, input ignored meanwhile.
    static constexpr int feedbackMs = 600;
    static inline const QColor rightColour{0, 170, 60};
    static inline const QColor wrongColour{220, 30, 30};
    static inline const QString rightSound = QStringLiteral(":/sounds/richtig.wav");
    static inline const QString wrongSound = QStringLiteral(":/sounds/falsch.wav");
    // The frame of the answer to a choice while it is shown, else null.
    QFrame* feedbackFrame() const;

protected:
    // Shown, or brought to the front when it is open.
    void showInFront();

    // Closes the main window, which ends the program through its own closing question; this
    // window steps back from its level meanwhile, and keeps it when the close is refused.
    void endProgram();

    // A picture control filling the client area, behind every other control.
    PictureBox* makeBackground(const QString& name, const QImage& picture);

    // Plays entry N's sound by the sound rule; a failure is shown as a box of this window.
    void playEntrySound(int entry);
    void stopSound();

    // The options of the settings window, as the main window holds them now.
    const PracticeOptions& options() const;
    // The named entry's sound as a spoken name, when the settings ask for it: it stops a sound
    // still playing, and only sounds the program plays itself are used. A sound that cannot be
    // played is told once per showing (forgetSoundFailures).
    void speakName(int entry);
    void forgetSoundFailures();
    // The answer to a choice on `chosen`, when the settings ask for it: a green frame and a bright
    // sound when right, a red frame and a low sound when wrong, for feedbackMs with input ignored;
    // then `then`. Without the option `then` runs at once.
    void answerChoice(QWidget& chosen, bool right, std::function<void()> then);

    // Keyboard play. The arrow keys move the focus by screen place over the controls `members`
    // gives that can take it now (shown, enabled, focusable); from outside them they go to the
    // first one read. Escape presses `wayBack` ("zurück").
    void setPlaceFamily(std::function<QList<QWidget*>()> members);
    void setWayBack(ClickLabel* wayBack);
    // The window itself holds the focus: no control is framed or pressed before the keys ask
    // for one; the arrows go on from the place the focus left.
    void takeFocusBack();
    // At a showing: the focus on `first` (the control the window always began with), else on
    // the window itself; the arrows start again at the first place read.
    void startKeyboardPlayAfresh(QWidget* first = nullptr);
    // Moves the focus one step by place, as the arrow keys do; false when there is none that way.
    bool moveFocusByPlace(int key);
    void keyPressEvent(QKeyEvent* event) override;

    // Runs `then` after `ms` milliseconds without blocking; input is ignored meanwhile.
    void pauseThen(int ms, std::function<void()> then);

    // The score window takes the result and stays above this window; `practiseMisses`, when
    // given, is what its "Speichern und üben" runs here afterwards.
    void enterResult(ScoreList list, const QString& text, std::function<void()> practiseMisses = {});

    // "Wer spielt?", when the settings ask for it and nobody was chosen yet in this run.
    void askWhoPlays();
    // Who plays and what the record holds of them; null without the score window.
    Players* players() const;
    // What the game added since the last save goes into the player's learning record; a fresh
    // tally of `game` follows (`retry` for a round of "Nochmal die schwierigen").
    void saveTally();
    void startTally(const QString& game, bool retry = false);
    learningrecord::Tally m_tally;
    void hideEvent(QHideEvent* event) override;
    // Before a way out of the game: the score window asks about a result not saved yet. False
    // when the child stays there to type the name, and the way out is not taken.
    bool scoreWindowLetsGo();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Closed by the window manager rather than "zurück": the main window still gets its level back.
    void closeEvent(QCloseEvent* event) override;

    const Exercise& m_exercise;

private:
    PictureBox* m_background = nullptr;
    int m_pauses = 0;
    QFrame* m_feedbackFrame = nullptr;
    QSet<QString> m_failedPrompts;
    std::function<QList<QWidget*>()> m_placeFamily;
    ClickLabel* m_wayBack = nullptr;
    // Where the last member of the family with the focus was, for the keys to go on from there
    // when the focus had to leave it (a card that cannot be turned again).
    QRect m_lastPlace;
    QMetaObject::Connection m_focusWatch;
};
