// The practice window base.
#include "practicewindow.h"

#include "platform/formstyle.h"
#include "ui/controls.h"
#include "ui/entrysound.h"
#include "ui/keptwindow.h"
#include "ui/picturebox.h"
#include "ui/placenavigation.h"
#include "ui/practiceoptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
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
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old && m_placeFamily && old->window() == this && m_placeFamily().contains(old))
            m_lastPlace = QRect(old->mapTo(this, QPoint(0, 0)), old->size());
    });
}

// The focus moves while the window's base is taken down, when the family's controls are gone.
PracticeWindow::~PracticeWindow()
{
    disconnect(m_focusWatch);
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
    if (event->type() == QEvent::KeyPress && m_pauses == 0 && qobject_cast<QAbstractButton*>(watched) &&
        m_placeFamily) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const int k = key->key();
        if (plain && (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down)) {
            moveFocusByPlace(k);
            return true;
        }
    }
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

void PracticeWindow::setPlaceFamily(std::function<QList<QWidget*>()> members)
{
    m_placeFamily = std::move(members);
    // A button or check box would move the focus along the Tab order with the arrows; here they
    // lead to the places. The radio buttons of a choice keep them for their choice.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        if (!button->autoExclusive())
            button->installEventFilter(this);
}

void PracticeWindow::setWayBack(ClickLabel* wayBack)
{
    m_wayBack = wayBack;
}

void PracticeWindow::takeFocusBack()
{
    setFocus(Qt::OtherFocusReason);
}

void PracticeWindow::startKeyboardPlayAfresh(QWidget* first)
{
    m_lastPlace = QRect();
    if (first && !first->isHidden())
        first->setFocus(Qt::OtherFocusReason);
    else
        takeFocusBack();
}

bool PracticeWindow::moveFocusByPlace(int key)
{
    if (!m_placeFamily)
        return false;
    QList<QWidget*> members = m_placeFamily();
    members.removeIf(
        [](const QWidget* w) { return !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus; });
    QList<QRect> places;
    for (const QWidget* w : std::as_const(members))
        places << QRect(w->mapTo(this, QPoint(0, 0)), w->size());
    int from = int(members.indexOf(focusWidget()));
    const bool fromLeftPlace = from < 0 && focusWidget() == this && !m_lastPlace.isNull();
    if (fromLeftPlace) {
        // Going on from the place the focus left, which is no stop itself.
        places << m_lastPlace;
        from = int(places.size()) - 1;
    }
    int to = -1;
    if (from < 0) {
        to = placenavigation::firstRead(places);
    } else {
        using placenavigation::Step;
        const Step step = key == Qt::Key_Left    ? Step::Left
                          : key == Qt::Key_Right ? Step::Right
                          : key == Qt::Key_Up    ? Step::Up
                                                 : Step::Down;
        to = placenavigation::nearest(places, from, step);
        // Nothing that way from a place now empty: back onto the table where the keys left it.
        for (const Step other : {Step::Left, Step::Up, Step::Right, Step::Down})
            if (to < 0 && fromLeftPlace)
                to = placenavigation::nearest(places, from, other);
    }
    if (to < 0)
        return false;
    members[to]->setFocus(Qt::OtherFocusReason);
    return true;
}

void PracticeWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && key == Qt::Key_Escape && !event->isAutoRepeat() && m_wayBack) {
        m_wayBack->click();
        return;
    }
    if (plain && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) &&
        m_placeFamily) {
        moveFocusByPlace(key);
        return;
    }
    Form::keyPressEvent(event);
}
