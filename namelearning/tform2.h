// The name board: 72 "Das ist?" panels around a picture viewer and a text viewer. Hovering a
// panel shows its entry's picture, the wait reveals the name and plays the sound; the panels
// change places by the fixed shuffle.
#pragma once

#include "exercise/picturecache.h"
#include "exercise/pictureloads.h"
#include "exercise/settings.h"
#include "ui/practicewindow.h"

#include <QColor>
#include <QSet>
#include <QTimer>

#include <array>

class ClickLabel;
class ClickPanel;
class PictureBox;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TForm2 : public PracticeWindow
{
    Q_OBJECT
public:
    TForm2(Services& services, FormRegistry& forms, const Exercise& exercise, QWidget* parent = nullptr);
    ~TForm2() override;

    // "Lerne die Namen": the board is shown modally over the main window.
    void launch() override;

    // Controls, named as the program names them.
    PictureBox* backwiealle;
    QFrame* Bildanzeiger;
    PictureBox* Image1;
    QLabel* Textanzeiger;
    QGroupBox* RadioGroup1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QCheckBox* CheckBox1;
    QPushButton* Button3;
    ClickLabel* Label2;
    ClickLabel* Label6;
    ClickLabel* Label7;
    QLabel* Label1;
    QTimer Timer1;

    // Panel N (1..72) by its name, "Panel" + N.
    ClickPanel* panel(int entry) const;

    // State of the board.
    int currentEntry = 0;
    int revealCount = 0;

    // Showing starts decoding the board's pictures in the background (the benchmark holds it off).
    bool prefetchOnShow = true;

    // The picture viewer's area in device pixels: pictures are decoded to fit it.
    QSize pictureBox() const;

    // True while the sound of the last reveal plays and the next wait waits for it ("Ton abwarten").
    bool waitingForSound() const { return m_soundPlaying && options().waitForSound; }

    static inline const QColor normalColour{215, 228, 242}; // clGradientInactiveCaption
    static inline const QColor revealedColour{255, 255, 206};
    static inline const QColor viewerColour{150, 200, 250};

public slots:
    void FormCreate();
    void FormShow() override;
    // The 72 panels' handlers are alike and differ only in N.
    void PanelMouseMove(int N);
    void PanelClick(int N);
    void Timer1Timer();
    void backwiealleMouseMove();
    void FormMouseMove();
    void Label2MouseMove();
    void Label6MouseMove();
    void Label7MouseMove();
    void Label2Click();
    void Label6Click();
    void Label7Click();
    void Button3Click();

signals:
    // A picture decoded for a hover arrived (shown or, when the pointer has moved on, only kept).
    void pictureArrived(int entry);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // Each shown panel's name for a screen reader: its place on the board, and the name once revealed.
    void nameThePanels();
    void startWait(int entry);
    void decodeForHover(int entry, const QString& localPath);
    void takeDecodedPicture(int entry, const QString& localPath, const PictureCache::Result& result);
    void unreadablePicture(const QString& localPath, const QString& error);
    void prefetchPictures();
    void reveal();
    void playRevealSound(int entry);
    void revealSoundOver(int token);
    void applyNameReveal();
    bool clickedSoundGoesOn(int N) const;
    void reportSoundOnce(const QString& localPath, const QString& reason);

    std::array<ClickPanel*, 72> m_panels{};
    // The entry whose hover started the running wait before its picture was known.
    int m_waitStartedFor = 0;
    // Decodes for hovers (first) and the background prefetch, with few decodes in flight.
    PictureLoads m_loads;
    QSet<QString> m_hoverDecoding;
    // Per showing: files already reported, so that no box comes at every move or reveal.
    QSet<QString> m_reportedPictures;
    QSet<QString> m_failedSounds;
    int m_showing = 0;
    // The name reveal the settings last gave the board; the child's own choice of wait stays
    // until the settings change it.
    NameReveal m_appliedReveal = NameReveal::AfterThreeSeconds;
    // The reveal's sound while it plays, and a hover that waits for its end to start the wait.
    bool m_soundPlaying = false;
    int m_soundToken = 0;
    int m_soundEntry = 0;
    bool m_waitAfterSound = false;
};
