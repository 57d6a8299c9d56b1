// The picture window: the find game over three pages of 24 pictures, and the memory game.
#pragma once

#include "pictures/memorygame.h"
#include "scores/retryround.h"
#include "ui/practicewindow.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTimer>

#include <array>

class ClickLabel;
class PictureBox;
class PictureLoads;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

// The twins of the picture cards: the name in large letters, as large as it fits, and a speaker.
QImage memoryNameCard(const QString& name, QSize size);
QImage memorySpeakerCard(QSize size);

class TForm3 : public PracticeWindow
{
    Q_OBJECT
public:
    TForm3(Services& services, FormRegistry& forms, const Exercise& exercise, QWidget* parent = nullptr);
    ~TForm3() override;

    // "Lernspiele": the find game with its page controls; a window still open behind the main
    // window after a memory game starts afresh, as if it had been hidden.
    void launch() override;

    // Picture N, 1 to 24.
    PictureBox* image(int n) const { return m_images.at(n - 1); }
    // "Nochmal die schwierigen": names only `rows`, each on its own page, until each was found
    // once; the answers go to the learning record, not to the score lists.
    void startRetry(const QList<int>& rows);
    bool retrying() const { return m_retry.isActive(); }
    const RetryRound& retryRound() const { return m_retry; }

    // A page load is complete once every picture of the page is decoded or known unreadable.
    bool loadingPage() const;
    // Blocks until the pictures being decoded are in and handles them now (tests, benchmarks).
    void finishPictureLoads();

    PictureBox* Hintergrund;
    QLabel* Textanzeiger;
    QLabel* Label9;
    QLabel* Label1;
    QLabel* Label2;
    ClickLabel* Label3;
    ClickLabel* Label4;
    ClickLabel* Label5;
    ClickLabel* Label8;
    ClickLabel* Label6;
    ClickLabel* Label7;
    QPushButton* Button1;
    QPushButton* BitBtn1; // the speaker in the name panel: says the name again ("Namen vorsprechen")
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QComboBox* ComboBox1; // the pairs: "Bild – Bild", "Bild – Name", "Bild – Ton"
    QCheckBox* CheckBox3; // "offen"
    QCheckBox* CheckBox4; // "schwierige zuerst", only while a player is chosen
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button2;
    QListWidget* ListBox1;
    QLabel* Label10; // "Nochmal: N" while the missed names come again
    QTimer Timer1;

    int memoryMode = 0;
    int currentPage = 1;
    int objectCount = 0;
    int targetIndex = 0;
    int tries = 0;
    int hits = 0;

public slots:
    void FormCreate();
    void FormShow() override;
    void Label3Click() { choosePage(1); }
    void Label4Click() { choosePage(2); }
    void Label5Click() { choosePage(3); }
    void Button3Click() { loadPage(1); }
    void Button4Click() { loadPage(2); }
    void Button5Click() { loadPage(3); }
    void Button6Click();
    void Button7Click();
    void ImageClick(int n);
    void Label8Click();
    void Button2Click();
    void Button1Click();
    void Timer1Timer();
    void Label6MouseMove();
    void Label7MouseMove();
    void Label8MouseMove();
    void HintergrundMouseMove();
    void Label6Click();
    void Label7Click();
    void BitBtn1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void choosePage(int page);
    void paintPageLabels();
    bool pageIsEmpty(int page) const;
    void loadPage(int page);
    void pagePicturesLoaded();
    void stopPageLoad();
    QStringList listItems() const;
    void memoryTurn(int n);
    void showFace(int picture);
    // Face down, or face up in the open game.
    void restCard(int picture);
    // The card on `picture` is the twin of a picture card: it shows a name or a speaker.
    bool isTwinCard(int picture) const;
    QString cardKey(int picture) const;
    void markOpenChoice();
    void showMemoryChoices(bool on);
    void endPairCheck();
    void pairGone(const MemoryGame::Verdict& verdict);
    void enableAllPictures();
    // Stops a pending pair check and drops the memory game.
    void dropMemoryGame();
    void noteUnreadable(const QString& localPath, bool unreadable);
    bool knownUnreadable(const QString& localPath) const;
    void setTries(int value);
    void setHits(int value);
    void showAllPictures();
    void showSpeaker();
    void retryStep();
    void nameRetryTarget();
    void retryClick(int n);
    // Back to the plain find game; `done` when every missed name was found.
    void endRetry(bool done);
    // Each picture's name for a screen reader: its place, and what it shows only once it is no
    // question any more (found, or a card turned up).
    void nameThePictures();
    // The picture with the keyboard focus, 0 for none.
    int focusedPicture() const;

    std::array<PictureBox*, 24> m_images{};
    PictureLoads* m_loads;
    // Pictures of the page being loaded: decoded ones wait here until the whole page is in.
    std::array<QImage, 24> m_pageImages;
    QList<int> m_pageTargets;
    QString m_named;                 // the whole name the text panel shows, which may show it cut
    int m_namedEntry = 0;            // the entry of the current target, for its spoken name
    QMap<int, QString> m_unreadable; // picture number -> why it cannot be shown
    bool m_pageLoading = false;
    bool m_unreadableReported = false; // once per showing
    bool m_passScored = false;         // the all-correct entry of this pass is made
    QSet<int> m_found;                 // pictures found in this pass
    int m_keyPicture = 0;              // the card the keys turned, to take the focus back after the check
    // Picture files found unreadable, with their modification time then.
    QHash<QString, QDateTime> m_unreadableFiles;

    MemoryGame m_game;
    // The faces of the twelve dealt cards, decoded in the background since the deal.
    std::array<QImage, MemoryGame::pairCount> m_faces;
    std::array<bool, MemoryGame::pairCount> m_faceLoaded{};
    std::array<QImage, MemoryGame::pairCount> m_twins;    // the name or speaker cards
    std::array<bool, MemoryGame::pairCount> m_twinSide{}; // see memoryTwinSides()
    MemoryVariant m_variant;                              // of the game dealt
    std::array<QFrame*, 2> m_openMarks{};                 // the cards chosen in the open game
    QHash<QString, int> m_memoryClicks;                   // turns of each entry's cards in this game
    RetryRound m_retry;
};
