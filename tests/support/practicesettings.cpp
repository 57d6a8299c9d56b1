// Choosing the practice options through the settings window.
#include "practicesettings.h"

#include "editor/tform1.h"
#include "editor/tform1_settings.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace testsupport {

namespace {

void setBox(QCheckBox* box, bool on)
{
    if (box->isChecked() != on)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

} // namespace

bool choosePracticeOptions(TForm1& main, const PracticeOptions& options)
{
    QTest::mouseClick(main.Button20, Qt::LeftButton);
    SettingsWindow* window = main.settingsWindow();
    if (!window || !window->isVisible())
        return false;
    setBox(window->CheckBox1, options.speakNames);
    setBox(window->CheckBox2, options.feedback);
    QRadioButton* reveal = options.nameReveal == NameReveal::AfterTwoSeconds ? window->RadioButton1
                           : options.nameReveal == NameReveal::OnClick       ? window->RadioButton3
                                                                             : window->RadioButton2;
    QTest::mouseClick(reveal, Qt::LeftButton, {}, QPoint(8, reveal->height() / 2));
    setBox(window->CheckBox3, options.waitForSound);
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    return !window->isVisible() && main.practiceOptions() == options;
}

} // namespace testsupport
