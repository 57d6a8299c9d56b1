// "Übersicht" from the main window: the PIN, then the overview of the data folder's records.
#include "editor/overviewwindow.h"
#include "editor/tform1.h"
#include "exercise/programfolder.h"
#include "platform/formstyle.h"
#include "scores/scorefile.h"

void TForm1::Button21Click()
{
    if (const QString stored = m_settings.practice.overviewPin; !stored.isEmpty()) {
        const QString typed = m_services.dialogs.askPin(*this, QStringLiteral("PIN für die Übersicht:"));
        if (typed.isNull())
            return;
        if (!settings::pinMatches(typed, stored)) {
            m_services.dialogs.information(*this, QStringLiteral("Die PIN stimmt nicht."));
            return;
        }
    }
    if (!m_overviewWindow) {
        m_overviewWindow = new OverviewWindow(m_services, this);
        // The records it shows are the children's: nothing of the games runs meanwhile.
        m_overviewWindow->setWindowModality(Qt::ApplicationModal);
    }
    QString error;
    const QString user = scorefile::fileNameUserPart(m_services.env.userName(&error));
    m_overviewWindow->load(programfolder::resolve(m_exercise->folders().data(), Folders::scoresFolder), user);
    setDialogStyle(m_overviewWindow);
    m_overviewWindow->show();
    m_overviewWindow->raise();
    m_overviewWindow->activateWindow();
}

OverviewWindow* TForm1::overviewWindow() const
{
    return m_overviewWindow;
}
