// The practice window base.
#include "practicewindow.h"

#include "platform/formstyle.h"
#include "ui/entrysound.h"
#include "ui/keptwindow.h"
#include "ui/picturebox.h"
#include "ui/practiceoptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QPointer>

PracticeWindow::PracticeWindow(Services& services, FormRegistry& forms, const Exercise& exercise, const QString& name,
                               QWidget* parent)
    : Form(services, forms, name, parent), m_exercise(exercise)
{
    // It covers the main window at its size: nothing to minimise it to, and a larger window would
    // show its fixed layout in a corner of an empty background. Maximised only with the main window.
    setWindowFlags(keptWindowFlags(true));
    keepWindowInPlace(
        this,
        [this] {
            const QWidget* main = mainWindow();
            return main ? main->windowState() : Qt::WindowStates();
        },
        [this] { coverMainWindow(); });
}

void PracticeWindow::launch()
{
    askWhoPlays();
    showInFront();
}

void PracticeWindow::showInFront()
{
    bringBackIfMinimised(this);
    if (isVisible())
        raise();
    show();
    activateWindow();
}

void PracticeWindow::closeEvent(QCloseEvent* event)
{
    // Closed by the window manager rather than "zurück": the main window gets its level back.
    // Not while the score window is open: the main window would come in front of the unsaved
    // table, and "Speichern und schließen" gives the level back anyway.
    QWidget* main = mainWindow();
    const QWidget* scores = m_forms.find(QStringLiteral("Form5"));
    const bool restoreMain = main && formStyle(main) == FormStyle::Normal && !(scores && scores->isVisible());
    QWidget::closeEvent(event);
    if (!restoreMain || !event->isAccepted())
        return;
    giveLevelToMainWindow();
    main->activateWindow();
}

void PracticeWindow::endProgram()
{
    QWidget* main = mainWindow();
    if (!main)
        return;
    saveTally();
    // The main window's question "Änderungen speichern?" must not open behind this window.
    const FormStyle style = formStyle(this);
    const FormStyle mainStyle = formStyle(main);
    giveLevelToMainWindow();
    main->close();
    if (main->isVisible() && isVisible()) {
        // Closing was refused (a failed save): back to the game as it was.
        setFormStyle(main, mainStyle);
        setFormStyle(this, style);
        raise();
        activateWindow();
    }
}

PictureBox* PracticeWindow::makeBackground(const QString& name, const QImage& picture)
{
    m_background = new PictureBox(this);
    m_background->setObjectName(name);
    m_background->setStretch(true);
    m_background->setMouseTracking(true);
    m_background->setPicture(picture);
    m_background->setGeometry(rect());
    m_background->lower();
    return m_background;
}

void PracticeWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_background)
        m_background->setGeometry(rect());
}

void PracticeWindow::playEntrySound(int entry)
{
    const QString stored = m_exercise.soundPath(entry);
    if (!stored.isEmpty())
        playSoundOfEntry(m_services, *this, m_exercise.rootFor(stored), stored, m_exercise.name(entry), entry,
                         reportHere());
}

void PracticeWindow::stopSound()
{
    m_services.sound.stop();
}

const PracticeOptions& PracticeWindow::options() const
{
    static const PracticeOptions defaults;
    const auto* source = dynamic_cast<const PracticeOptionsSource*>(mainWindow());
    return source ? source->practiceOptions() : defaults;
}

void PracticeWindow::speakName(int entry)
{
    if (!options().speakNames)
        return;
    // The name of a round gone by must not run on into the next one.
    stopSound();
    const QString stored = m_exercise.soundPath(entry);
    const QString local = m_exercise.soundFile(entry);
    if (stored.isEmpty() || m_failedPrompts.contains(local))
        return;
    QPointer<PracticeWindow> self(this);
    playSoundOfEntry(
        m_services, *this, m_exercise.rootFor(stored), stored, m_exercise.name(entry), entry,
        [self, local](const QString& reason) {
            if (!self || self->m_failedPrompts.contains(local))
                return;
            self->m_failedPrompts.insert(local);
            self->m_services.dialogs.information(*self, reason);
        },
        nullptr, OtherSounds::Skip);
}

void PracticeWindow::forgetSoundFailures()
{
    m_failedPrompts.clear();
}

QFrame* PracticeWindow::feedbackFrame() const
{
    return m_feedbackFrame && m_feedbackFrame->isVisible() ? m_feedbackFrame : nullptr;
}

void PracticeWindow::answerChoice(QWidget& chosen, bool right, std::function<void()> then)
{
    if (!options().feedback) {
        then();
        return;
    }
    constexpr int line = 6;
    if (!m_feedbackFrame) {
        m_feedbackFrame = new QFrame(this);
        m_feedbackFrame->setObjectName(QStringLiteral("Rueckmeldung"));
        m_feedbackFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Around what the child sees of the picture, or its whole place when it shows none.
    const auto* box = qobject_cast<const PictureBox*>(&chosen);
    const QRect shown = box && box->hasPicture() ? box->pictureRect() : chosen.rect();
    const QRect around(chosen.mapTo(this, shown.topLeft()), shown.size());
    m_feedbackFrame->setGeometry(around.adjusted(-line, -line, line, line));
    m_feedbackFrame->setStyleSheet(QStringLiteral("#Rueckmeldung { border: %1px solid %2; background: transparent; }")
                                       .arg(line)
                                       .arg((right ? rightColour : wrongColour).name()));
    m_feedbackFrame->show();
    m_feedbackFrame->raise();
    m_services.sound.playOwn(right ? rightSound : wrongSound, *this);
    pauseThen(feedbackMs, [this, then = std::move(then)] {
        m_feedbackFrame->hide();
        // Closed meanwhile: the next showing starts afresh, and a hidden window says no name.
        if (isVisible())
            then();
    });
}

void PracticeWindow::pauseThen(int ms, std::function<void()> then)
{
    if (m_pauses++ == 0)
        qApp->installEventFilter(this);
    m_services.pause.after(ms, *this, [this, then = std::move(then)] {
        if (--m_pauses == 0)
            qApp->removeEventFilter(this);
        then();
    });
}

bool PracticeWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pauses > 0 && watched->isWidgetType()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* w = static_cast<QWidget*>(watched);
            if (w->window() == this)
                return true;
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PracticeWindow::enterResult(ScoreList list, const QString& text, std::function<void()> practiseMisses)
{
    if (auto* sink = dynamic_cast<ResultSink*>(m_forms.find(QStringLiteral("Form5"))))
        sink->addResult(list, text, this, std::move(practiseMisses));
}

void PracticeWindow::askWhoPlays()
{
    if (auto* players = dynamic_cast<Players*>(m_forms.find(QStringLiteral("Form5"))))
        players->askWhoPlays(*this);
}

Players* PracticeWindow::players() const
{
    return dynamic_cast<Players*>(m_forms.find(QStringLiteral("Form5")));
}

void PracticeWindow::saveTally()
{
    const learningrecord::Tally done = std::exchange(m_tally, learningrecord::Tally(m_tally.game(), m_tally.retry()));
    if (auto* players = dynamic_cast<Players*>(m_forms.find(QStringLiteral("Form5"))))
        players->addToRecord(done, *this);
}

void PracticeWindow::startTally(const QString& game, bool retry)
{
    saveTally();
    m_tally = learningrecord::Tally(game, retry);
}

void PracticeWindow::hideEvent(QHideEvent* event)
{
    // Whichever way the window goes, what was played stays in the record.
    saveTally();
    QWidget::hideEvent(event);
}

bool PracticeWindow::scoreWindowLetsGo()
{
    auto* sink = dynamic_cast<ResultSink*>(m_forms.find(QStringLiteral("Form5")));
    return !sink || sink->settleBeforeLeaving();
}
