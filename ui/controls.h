// Controls that the practice windows share.
#pragma once

class QKeyEvent;

// True for the keys that press a focused control: Leertaste, Return and Enter, not repeated.
bool isPressKey(const QKeyEvent* event);

#include <QFrame>
#include <QLabel>

// A clickable label: white, red while the pointer has been over it, white again when the
// window's background is moved over (setHot(false)). Shows its caption as plain text.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    ClickLabel(const QString& name, const QString& caption, QWidget* parent);
    void setHot(bool hot);
    bool isHot() const { return m_hot; }
    void setTextColour(const QColor& colour);

public slots:
    // What a click does; Leertaste and Return do it too when the label has the focus.
    void click() { emit clicked(); }

signals:
    void clicked();
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_hot = false;
};

// A raised panel with a plain-text caption and a colour, reporting clicks and pointer moves.
class ClickPanel : public QFrame
{
    Q_OBJECT
public:
    ClickPanel(const QString& name, const QString& caption, QWidget* parent);
    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }
    // A long caption shows cut (shownName); caption() is the whole one.
    void setCaption(const QString& caption);
    QString caption() const;
    QLabel* captionLabel() const { return m_caption; }

public slots:
    // What a click does; Leertaste and Return do it too when the panel has the focus.
    void click() { emit clicked(); }

signals:
    void clicked();
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_caption;
    QString m_fullCaption;
    QColor m_colour;
};
