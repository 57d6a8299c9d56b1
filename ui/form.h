// The base of the program's five windows: the showing hook, the levels against the main window
// and the way back to it, covering and centring on it, and the boxes of the window.
#pragma once

#include "exercise/answer.h"
#include "platform/formstyle.h"
#include "platform/services.h"
#include "ui/formregistry.h"

#include <QWidget>

#include <functional>

class FocusFrame;

class Form : public QWidget
{
    Q_OBJECT
public:
    Form(Services& services, FormRegistry& forms, const QString& name, QWidget* parent = nullptr);

    // Runs FormShow when the window becomes visible. A shown window shown again is no new
    // showing, nor one only re-shown for a new stay-on-top level or by remapUnshown.
    void setVisible(bool visible) override;

    // The visible keyboard focus.
    FocusFrame* focusFrame() const { return m_focusFrame; }

public slots:
    virtual void FormShow() {}

protected:
    QWidget* mainWindow() const;
    template <class T> T* form(const QString& name) const { return m_forms.find<T>(name); }

    // The level the window gives itself, not taken from another window.
    void takeLevel(FormStyle style);
    // The main window becomes normal, this window system-wide stay-on-top.
    void takeTopLevelFromMainWindow();
    // The reverse swap, and nothing else.
    void giveLevelToMainWindow();

    enum class Leave { Close, Hide, Stay };
    // The way back: the reverse swap, this window closed, hidden or left open as `leave` says,
    // and the main window in front with the focus.
    void backToMainWindow(Leave leave = Leave::Close);
    // Hidden with the levels as they are, the main window taking the focus: the window was
    // refused what it was opened for.
    void hideToMainWindow();
    // Steps down from its level and hides; the way out that follows gives the main window its level.
    void stepDownAndHide();

    // Takes the main window's window state and size (creation).
    void takeMainWindowStateAndSize();
    // Takes the main window's height, width, top and left, covering it exactly.
    void coverMainWindow();
    // Centred on the main window, frame on frame.
    void centreOverMainWindow();

    // `step` hides and shows the window again (a new window type or owner): no new showing.
    void remapUnshown(const std::function<void()>& step);

    // Boxes of this window.
    void inform(const QString& text);
    void reportError(const QString& text);
    bool askYesNo(const QString& text);
    Answer ask(const QString& text);
    // A failure known only later (a sound, an opened program), shown as a box of this window
    // while it exists.
    FailureReport reportHere();

    Services& m_services;
    FormRegistry& m_forms;

private:
    bool m_remapping = false;
    FocusFrame* m_focusFrame;
};
