// The practice window base.
#include "practicewindow.h"

#include "platform/formstyle.h"
#include "ui/entrysound.h"
#include "ui/keptwindow.h"
#include "ui/picturebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>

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

void PracticeWindow::enterResult(ScoreList list, const QString& text)
{
    if (auto* sink = dynamic_cast<ResultSink*>(m_forms.find(QStringLiteral("Form5"))))
        sink->addResult(list, text, this);
}

bool PracticeWindow::scoreWindowLetsGo()
{
    auto* sink = dynamic_cast<ResultSink*>(m_forms.find(QStringLiteral("Form5")));
    return !sink || sink->settleBeforeLeaving();
}
