// Choosing the practice options through the settings window.
#include "practicesettings.h"

#include "editor/tform1.h"
#include "editor/tform1_settings.h"
#include "ui/picturebox.h"
#include "ui/practicewindow.h"

#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace testsupport {

namespace {

// A click toggles a check box, so it is sent only when the state differs from `on`. The point lies
// 8 pixels from the left edge at mid height, because a box stretched wide ignores clicks beyond
// its mark and label.
void setBox(QCheckBox* box, bool on)
{
    if (box->isChecked() != on)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

} // namespace

// Success also requires the main window to report exactly `options` afterwards, so a window that
// closes without taking the choice over counts as a failure.
bool choosePracticeOptions(TForm1& main, const PracticeOptions& options)
{
    QTest::mouseClick(main.Button20, Qt::LeftButton);
    SettingsWindow* window = main.settingsWindow();
    if (!window || !window->isVisible())
        return false;
    setBox(window->CheckBox1, options.speakNames);
    setBox(window->CheckBox2, options.feedback);
    // Any value other than AfterTwoSeconds and OnClick ends at RadioButton2.
    QRadioButton* reveal = options.nameReveal == NameReveal::AfterTwoSeconds ? window->RadioButton1
                           : options.nameReveal == NameReveal::OnClick       ? window->RadioButton3
                                                                             : window->RadioButton2;
    QTest::mouseClick(reveal, Qt::LeftButton, {}, QPoint(8, reveal->height() / 2));
    setBox(window->CheckBox3, options.waitForSound);
    setBox(window->CheckBox4, options.askPlayer);
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    return !window->isVisible() && main.practiceOptions() == options;
}

QColor answerFrameColour(PracticeWindow& window)
{
    const QFrame* frame = window.feedbackFrame();
    if (!frame)
        return {};
    const QImage shot = window.grab().toImage();
    // Inside the line along the top, halfway across.
    const QPoint at(frame->geometry().center().x(), frame->geometry().top() + 2);
    // Widget geometry is in logical pixels, the grabbed image in device pixels: at ratio 2 the
    // point (100, 12) is read at (200, 24).
    const qreal ratio = shot.devicePixelRatio();
    return shot.pixelColor(QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio)));
}

bool answerFrameSurrounds(PracticeWindow& window, QWidget& chosen)
{
    const QFrame* frame = window.feedbackFrame();
    if (!frame)
        return false;
    const auto* box = qobject_cast<const PictureBox*>(&chosen);
    const QRect shown = box && box->hasPicture() ? box->pictureRect() : chosen.rect();
    const QRect inWindow(chosen.mapTo(&window, shown.topLeft()), shown.size());
    const QRect inner = frame->geometry().adjusted(2, 2, -2, -2);
    return inner.contains(inWindow) && !frame->geometry().adjusted(16, 16, -16, -16).contains(inWindow);
}

} // namespace testsupport
