// The keyboard focus made visible: a frame around the control of the window that has the focus,
// drawn above every other control and following it when it moves (a shuffle). It shows once the
// keys are used in the window and goes with the next press of a mouse button, so pointer play
// looks as it always did.
#pragma once

#include <QPointer>
#include <QWidget>

class FocusFrame : public QWidget
{
    Q_OBJECT
public:
    explicit FocusFrame(QWidget* window);

    // The control framed now, or null.
    QWidget* framed() const { return m_target; }

    static constexpr int line = 3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(QWidget* now);
    void place();
    bool inWindow(QObject* o) const;

    QPointer<QWidget> m_target;
    bool m_keys = false;
};
