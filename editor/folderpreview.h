// The preview of "Ordner laden": the entries a folder offers (name | picture | sound), the names
// still editable and each entry with a tick to leave it out, the one choice for name clashes, the
// places left, the files skipped and why; then the progress of the copies with "Abbrechen".
#pragma once

#include "editor/folderimport.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QGroupBox;

class FolderPreview : public QDialog
{
    Q_OBJECT
public:
    // `places`: how many entries the exercise can still take; `clashes`: how many candidates meet a
    // file of the same name in the topic's folders.
    FolderPreview(QWidget* parent, const QString& topic, const folderimport::Content& content, int places, int clashes);

    // The ticked entries with their names as edited, in table order.
    QList<folderimport::Candidate> chosen() const;
    folderimport::Clashes clashChoice() const;
    int places() const { return m_places; }

    // While the copies run: the table is fixed, "Übernehmen" is gone, "Abbrechen" cancels them.
    void setRunning(int total);
    void setProgress(int done, int total);
    // The copies are settled: the window closes.
    void closeAfterRun();

    QLabel* Intro;
    QTableWidget* Entries;
    QLabel* Places;
    QGroupBox* ClashBox;
    QRadioButton* KeepBoth;
    QRadioButton* Replace;
    QLabel* SkippedLabel;
    QPlainTextEdit* Skipped;
    QProgressBar* Progress;
    QPushButton* TakeButton;
    QPushButton* CancelButton;

signals:
    void takeRequested();
    void cancelRequested(); // while running

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    int tickedCount() const;
    void updatePlaces();
    void ticked(int row);

    folderimport::Content m_content;
    int m_places;
    bool m_running = false;
};
