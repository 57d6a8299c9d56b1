// The multiple-choice window: three pictures, one name, tries and hits.
#pragma once

#include "exercise/picturecache.h"
#include "exercise/pictureloads.h"
#include "multiplechoice/choiceround.h"
#include "scores/retryround.h"
#include "ui/practicewindow.h"

#include <QSet>

#include <array>
#include <utility>

class ClickLabel;
class ClickPanel;
class PictureBox;
class QLabel;
class QPushButton;

class TForm4 : public PracticeWindow
{
    Q_OBJECT
public:
    TForm4(Services& services, FormRegistry& forms, const Exercise& exercise, QWidget* parent = nullptr);

    // The picture places' size; pictures are decoded to it.
    static constexpr QSize choiceSize{310, 258};

    PictureBox* Image1; // background
    PictureBox* Image2; // item 0, left
    PictureBox* Image3; // item 1, right
    PictureBox* Image4; // item 2, middle
    ClickPanel* Textanzeiger;
    QLabel* Label5;
    QLabel* Label1;
    QLabel* Label2;
    ClickLabel* Label6;
    ClickLabel* Label3;
    ClickLabel* Label4;
    QPushButton* Button1; // never shown: its click makes a new round
    QPushButton* BitBtn1; // the speaker beside the name: says it again ("Namen vorsprechen")
    QLabel* Label7;       // "Nochmal: N", in place of "Score speichern" while the missed names come again

    int tries = 0;
    int hits = 0;
    // The choice list (the program's ListBox1): the current round's rows, items 0..2 shown.
    const QList<int>& choiceList() const { return m_round.choices; }

    // True from a new round's draw until its pictures are on screen; clicks wait for it.
    bool roundPending() const { return m_pending; }

    // "Nochmal die schwierigen": the rounds name only `rows`, each until it was chosen right once;
    // the answers go to the learning record, not to the score lists.
    void startRetry(const QList<int>& rows);
    bool retrying() const { return m_retry.isActive(); }
    const RetryRound& retryRound() const { return m_retry; }

public slots:
    void FormShow() override;
    void Button1Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Label6Click();
    void Label3Click();
    void Label4Click();
    void Label3MouseMove();
    void Label4MouseMove();
    void Label6MouseMove();
    void Image1MouseMove();
    void BitBtn1Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void choiceClick(int item);
    void showCounts();
    // The three choices from the left as they stand on the screen.
    std::array<PictureBox*, 3> choicesByPlace() const;
    void roundPicturesReady();
    void startRoundPictures();
    void showRetryState();
    void endRetry();

    ChoiceRound m_round;
    ChoiceRound m_next;
    bool m_pending = false;
    // The three pictures of the next round, decoded side by side; a new round supersedes them.
    PictureLoads m_pictures;
    QList<PictureCache::Result> m_nextPictures;
    // Entries whose picture could not be decoded in this showing; reported once, then left out.
    QSet<int> m_unreadable;
    RetryRound m_retry;
};
