// The multiple-choice window. A click on a picture counts a try, a hit when it is the named
// one, and brings the next round; a round's pictures are decoded on workers and the round
// changes whole once all three are ready.
#include "tform4.h"

#include "ui/artwork.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/picturebox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {
const QColor windowColour(0, 85, 170);       // dark blue, seen in the margin around the background
const QColor textPanelColour(182, 233, 252); // light blue
constexpr int backgroundMargin = 3;

QLabel* makeLabel(QWidget* parent, const char* name, QPoint at)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(narrowFont(19, true));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    label->move(at);
    return label;
}

ClickLabel* makeClickLabel(QWidget* parent, const char* name, const QString& caption, QPoint at)
{
    auto* label = new ClickLabel(QLatin1String(name), caption, parent);
    label->setFont(narrowFont(19, true));
    label->move(at);
    label->adjustSize();
    label->setFocusPolicy(Qt::TabFocus);
    return label;
}
} // namespace

TForm4::TForm4(Services& services, FormRegistry& forms, const Exercise& exercise, QWidget* parent)
    : PracticeWindow(services, forms, exercise, QStringLiteral("Form4"), parent),
      m_pictures(services.pictures, nullptr, minimumChoices)
{
    setWindowTitle(QStringLiteral("Multiple Choice"));
    buildControls();
}

void TForm4::buildControls()
{
    resize(1004, 681);
    QPalette p = palette();
    p.setColor(QPalette::Window, windowColour);
    setPalette(p);
    setAutoFillBackground(true);

    Image1 = new PictureBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setStretch(true);
    Image1->setKeepDrawn(true); // repainted behind the pictures at every round
    Image1->setMouseTracking(true);
    Image1->setPictureSource([] { return artwork::mottledBackground(); }); // decoded when first shown
    Image1->setGeometry(rect().adjusted(backgroundMargin, backgroundMargin, -backgroundMargin, -backgroundMargin));
    connect(Image1, &PictureBox::mouseMoved, this, &TForm4::Image1MouseMove);

    const struct
    {
        PictureBox** box;
        const char* name;
        int left;
        void (TForm4::*click)();
    } places[] = {{&Image2, "Image2", 16, &TForm4::Image2Click},
                  {&Image3, "Image3", 672, &TForm4::Image3Click},
                  {&Image4, "Image4", 344, &TForm4::Image4Click}};
    for (const auto& place : places) {
        auto* box = new PictureBox(this);
        box->setObjectName(QLatin1String(place.name));
        box->setProportional(true);
        box->setGeometry(QRect(QPoint(place.left, 400), choiceSize));
        box->setBackdrop(Image1);
        box->setCursor(Qt::PointingHandCursor);
        // By keys only, so a click shows no focus: pointer play looks as it always did.
        box->setFocusPolicy(Qt::TabFocus);
        connect(box, &PictureBox::clicked, this, place.click);
        *place.box = box;
    }

    Textanzeiger = new ClickPanel(QStringLiteral("Textanzeiger"), QString(), this);
    Textanzeiger->setFrameShape(QFrame::Panel);
    Textanzeiger->setFrameShadow(QFrame::Sunken);
    Textanzeiger->setLineWidth(6);
    Textanzeiger->setColour(textPanelColour);
    Textanzeiger->captionLabel()->setFont(arialFont(24));
    Textanzeiger->setGeometry(168, 216, 650, 48);

    Label5 = new QLabel(QStringLiteral("Klicke auf, click on:"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFont(arialFont(16));
    QPalette black = Label5->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label5->setPalette(black);
    Label5->move(272, 184);
    Label5->adjustSize(); // takes the pointer itself: moving over it leaves the labels' colours alone

    Label1 = makeLabel(this, "Label1", {80, 8});
    Label2 = makeLabel(this, "Label2", {208, 8});
    Label6 = makeClickLabel(this, "Label6", QStringLiteral("Score speichern"), {328, 8});
    Label3 = makeClickLabel(this, "Label3", QStringLiteral("zurück"), {766, 8});
    Label4 = makeClickLabel(this, "Label4", QStringLiteral("Programmende"), {848, 8});
    Label7 = makeLabel(this, "Label7", {328, 8});
    Label7->hide();
    connect(Label6, &ClickLabel::clicked, this, &TForm4::Label6Click);
    connect(Label3, &ClickLabel::clicked, this, &TForm4::Label3Click);
    connect(Label4, &ClickLabel::clicked, this, &TForm4::Label4Click);
    connect(Label6, &ClickLabel::mouseMoved, this, &TForm4::Label6MouseMove);
    connect(Label3, &ClickLabel::mouseMoved, this, &TForm4::Label3MouseMove);
    connect(Label4, &ClickLabel::mouseMoved, this, &TForm4::Label4MouseMove);

    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);

    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(artwork::pngIcon(QStringLiteral(":/images/lautsprecher.png")));
    BitBtn1->setIconSize(QSize(36, 36));
    BitBtn1->setGeometry(826, 216, 48, 48);
    BitBtn1->setToolTip(QStringLiteral("Noch einmal hören (Taste R)"));
    BitBtn1->setAccessibleName(QStringLiteral("Namen vorsprechen"));
    BitBtn1->setFocusPolicy(Qt::NoFocus); // the keys stay with the window: R repeats
    BitBtn1->setCursor(Qt::PointingHandCursor);
    BitBtn1->hide(); // only while names are spoken
    connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);

    setWayBack(Label3);
    setPlaceFamily([this] {
        const auto boxes = choicesByPlace();
        return QList<QWidget*>(boxes.begin(), boxes.end());
    });
    // Never the answer: the places say where they are, and which key chooses them.
    const auto byPlace = choicesByPlace();
    for (int k = 0; k < 3; ++k) {
        byPlace[k]->setAccessibleName(QStringLiteral("Bild %1 von 3").arg(k + 1));
        byPlace[k]->setAccessibleDescription(QStringLiteral("Taste %1").arg(k + 1));
    }
}

void TForm4::resizeEvent(QResizeEvent* event)
{
    PracticeWindow::resizeEvent(event);
    Image1->setGeometry(rect().adjusted(backgroundMargin, backgroundMargin, -backgroundMargin, -backgroundMargin));
}

// ---- Showing ----

void TForm4::FormShow()
{
    m_unreadable.clear(); // a picture mended meanwhile gets its chance again
    forgetSoundFailures();
    BitBtn1->setVisible(options().speakNames);
    m_retry.clear();
    showRetryState();
    startTally(QStringLiteral("Multiple Choice"));
    startKeyboardPlayAfresh();
    Button1->click();
    tries = 0;
    hits = 0;
    showCounts();
    takeMainWindowStateAndSize();
    coverMainWindow();
    takeTopLevelFromMainWindow();
}

void TForm4::showCounts()
{
    Label1->setText(QStringLiteral("Versuche: %1").arg(tries));
    Label1->adjustSize();
    Label2->setText(QStringLiteral("Treffer: %1").arg(hits));
    Label2->adjustSize();
}

// ---- New round ----

namespace {

// Whether an entry can be drawn asks the disk for its picture file, a good part of a round's
// start: asked once per entry and round, and only as far as the caller needs to know.
class DrawableRows
{
public:
    DrawableRows(const Exercise& exercise, const QSet<int>& unreadable) : m_exercise(exercise), m_unreadable(unreadable)
    {
    }
    bool operator()(int row)
    {
        if (row < 1 || row > Exercise::maxEntries)
            return false;
        qint8& known = m_known[row];
        if (known == 0)
            known = m_exercise.isUsable(row) && !m_unreadable.contains(row) ? 1 : -1;
        return known > 0;
    }
    bool atLeast(int count)
    {
        int found = 0;
        for (int row = 1; row <= Exercise::maxEntries && found < count; ++row)
            found += (*this)(row) ? 1 : 0;
        return found >= count;
    }
    QList<int> all()
    {
        QList<int> rows;
        for (int row = 1; row <= Exercise::maxEntries; ++row)
            if ((*this)(row))
                rows.append(row);
        return rows;
    }

private:
    const Exercise& m_exercise;
    const QSet<int>& m_unreadable;
    std::array<qint8, Exercise::maxEntries + 1> m_known{};
};

} // namespace

void TForm4::Button1Click()
{
    DrawableRows drawable(m_exercise, m_unreadable);
    if (!drawable.atLeast(minimumChoices)) {
        // The round on screen, if any, stays as it was.
        m_pending = false;
        inform(QStringLiteral("Ich benötige mindestens 3 Objekte!"));
        return;
    }
    // A missed entry that cannot be shown any more is not asked again.
    const bool wasRetrying = m_retry.isActive();
    if (wasRetrying) {
        const QList<int> rows = drawable.all();
        while (m_retry.isActive() && !rows.contains(m_retry.current()))
            m_retry.answer(true);
        if (!m_retry.isActive())
            endRetry();
    }
    if (m_retry.isActive()) {
        m_next = drawRetryRound(m_retry.current(), drawable.all(), m_services.random);
        startRoundPictures();
        return;
    }
    // The first three of the draw decode while the other entries are asked, for the whole order.
    const ChoiceDraw draw = drawChoiceOrder(m_services.random);
    const auto usable = [&drawable](int row) { return drawable(row); };
    m_next = roundOfDraw(draw, usable, minimumChoices);
    startRoundPictures();
    m_next = roundOfDraw(draw, usable);
}

void TForm4::startRoundPictures()
{
    QList<PictureLoads::Item> items;
    for (int item = 0; item < minimumChoices; ++item)
        items.append({item, m_exercise.pictureFile(m_next.choices[item])});
    const qreal ratio = devicePixelRatioF();
    m_pending = true;
    m_nextPictures = QList<PictureCache::Result>(minimumChoices);
    m_pictures.start(
        items, QSize(qRound(choiceSize.width() * ratio), qRound(choiceSize.height() * ratio)),
        [this](int item, const PictureCache::Result& result) { m_nextPictures[item] = result; },
        [this] { roundPicturesReady(); });
    // Under way while the window is still being shown and painted.
    m_pictures.takeUpNow();
}

void TForm4::roundPicturesReady()
{
    if (!m_pending)
        return;
    const QList<PictureCache::Result> pictures = std::exchange(m_nextPictures, {});
    bool failed = false;
    for (int item = 0; item < pictures.size(); ++item) {
        if (pictures[item].image.isNull()) {
            failed = true;
            m_unreadable.insert(m_next.choices[item]);
            reportError(pictures[item].error);
        }
    }
    if (failed) {
        // Drawn again from the others, with a new shuffle.
        Button1->click();
        return;
    }
    m_round = m_next;
    Image2->setPicture(pictures[0].image);
    Image3->setPicture(pictures[1].image);
    Image4->setPicture(pictures[2].image);
    Textanzeiger->setCaption(m_exercise.name(m_round.namedRow()));
    m_pending = false;
    BitBtn1->setVisible(options().speakNames);
    speakName(m_round.namedRow());
}

// ---- Choice click ----

void TForm4::Image2Click()
{
    choiceClick(0);
}

void TForm4::Image3Click()
{
    choiceClick(1);
}

void TForm4::Image4Click()
{
    choiceClick(2);
}

void TForm4::choiceClick(int item)
{
    // No round yet, or the next one still coming: nothing to choose from.
    if (m_round.choices.size() < minimumChoices || m_pending)
        return;
    ++tries;
    // Names, not rows: two entries of the same name are both right while it is shown.
    const QString chosen = m_exercise.name(m_round.choices[item]);
    const bool right = Textanzeiger->caption() == chosen;
    if (right)
        ++hits;
    showCounts();
    m_tally.answer(Textanzeiger->caption(), chosen);
    const bool retried = m_retry.isActive();
    if (retried) {
        m_retry.answer(right);
        showRetryState();
    }
    PictureBox* places[] = {Image2, Image3, Image4};
    answerChoice(*places[item], right, [this, retried] {
        if (retried && !m_retry.isActive())
            endRetry();
        Button1->click();
    });
}

// ---- Nochmal die schwierigen ----

void TForm4::startRetry(const QList<int>& rows)
{
    if (rows.isEmpty() || !isVisible())
        return;
    m_retry = RetryRound(rows);
    startTally(QStringLiteral("Multiple Choice"), true);
    tries = 0;
    hits = 0;
    showCounts();
    showRetryState();
    Button1->click();
}

void TForm4::endRetry()
{
    startTally(QStringLiteral("Multiple Choice"));
    // A new game: the score lists count from here.
    tries = 0;
    hits = 0;
    showCounts();
    showRetryState();
    inform(QStringLiteral("Geschafft! Alle schwierigen Namen waren einmal richtig."));
}

void TForm4::showRetryState()
{
    const bool on = m_retry.isActive();
    Label6->setVisible(!on);
    Label7->setVisible(on);
    if (on) {
        Label7->setText(QStringLiteral("Nochmal: %1").arg(m_retry.remaining()));
        Label7->adjustSize();
    }
}

// ---- The spoken name again ----

void TForm4::BitBtn1Click()
{
    if (m_round.choices.size() >= minimumChoices && !m_pending)
        speakName(m_round.namedRow());
}

std::array<PictureBox*, 3> TForm4::choicesByPlace() const
{
    std::array<PictureBox*, 3> boxes{Image2, Image4, Image3};
    std::sort(boxes.begin(), boxes.end(), [](const PictureBox* a, const PictureBox* b) { return a->x() < b->x(); });
    return boxes;
}

void TForm4::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_R && !event->isAutoRepeat() && options().speakNames) {
        BitBtn1Click();
        return;
    }
    // 1, 2 and 3 choose the pictures from the left, whichever has the focus.
    const int digit = event->key() - Qt::Key_1;
    if (digit >= 0 && digit < 3 && !event->isAutoRepeat() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        choicesByPlace()[digit]->click();
        return;
    }
    PracticeWindow::keyPressEvent(event);
}

// ---- Score entry, back, end ----

void TForm4::Label6Click()
{
    if (m_retry.isActive())
        return; // a retry's answers are not scored
    // The misses of the game since the last score entry, asked again if the child wants.
    const QStringList missed = m_tally.missed();
    saveTally();
    std::function<void()> practise;
    if (!missed.isEmpty()) {
        QPointer<TForm4> self(this);
        practise = [self, missed] {
            if (self)
                self->startRetry(retryRows(missed, self->m_exercise));
        };
    }
    enterResult(ScoreList::MultipleChoice, choiceResultText(m_services.env.shortDate(), hits, tries),
                std::move(practise));
}

void TForm4::Label3Click()
{
    if (scoreWindowLetsGo())
        backToMainWindow();
}

void TForm4::Label4Click()
{
    if (scoreWindowLetsGo())
        endProgram();
}

void TForm4::closeEvent(QCloseEvent* event)
{
    // Closed by the window manager: an unsaved result is asked about as with "zurück".
    if (isVisible() && !scoreWindowLetsGo()) {
        event->ignore();
        return;
    }
    PracticeWindow::closeEvent(event);
}

// ---- Hover ----

void TForm4::Label3MouseMove()
{
    Label3->setHot(true);
}

void TForm4::Label4MouseMove()
{
    Label4->setHot(true);
}

void TForm4::Label6MouseMove()
{
    Label6->setHot(true);
}

void TForm4::Image1MouseMove()
{
    Label6->setHot(false);
    Label3->setHot(false);
    Label4->setHot(false);
}
