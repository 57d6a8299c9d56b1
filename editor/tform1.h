// The main window: the exercise editor and the launcher of the practice windows.
#pragma once

#include "editor/folderimport.h"
#include "editor/folderimportrun.h"
#include "editor/folderpreview.h"
#include "editor/sheetprint.h"
#include "exercise/exercise.h"
#include "exercise/settings.h"
#include "ui/form.h"
#include "ui/practiceoptions.h"

#include <QHash>
#include <QPointer>
#include <QStandardPaths>
#include <QStringList>

#include <functional>
#include <memory>

class PictureBox;
class PictureLoads;
class StringGrid;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProcess;
class QProgressBar;
class QTemporaryDir;
class QTimer;
class QPushButton;
class QWindow;
class OverviewWindow;
class SettingsWindow;

class TForm1 : public Form, public PracticeOptionsSource
{
    Q_OBJECT
public:
    // Creating the window runs FormCreate; args are the command-line arguments after the program.
    // The window holds the exercise, whose files live in `folders`.
    TForm1(Services& services, FormRegistry& forms, const Folders& folders, const AppSettings& settings,
           const QStringList& args, QWidget* parent = nullptr);

    // Controls, named as the program names them, placed by the layout table (editor/mainlayout.h).
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* Edit3Label;
    QLineEdit* Edit3;
    QPushButton* Button1;
    QPushButton* Button4;
    QLabel* Edit1Label;
    QLineEdit* Edit1;
    QPushButton* Button16;
    QPushButton* BitBtn1;
    QLabel* Label4;
    QLineEdit* Edit2;
    QPushButton* BitBtn2;
    QPushButton* Button2;
    QPushButton* Button12;
    QPushButton* Button14;
    QPushButton* Button17; // "Neue Übung"
    QPushButton* Button18; // "Ordner laden"
    QPushButton* Button19; // "Übung weitergeben"
    QPushButton* Button23; // "Aufnehmen"
    QPushButton* Button24; // "Aussprache erzeugen"
    QProgressBar* ProgressBar1;
    QTimer* Timer2; // a press held long enough records while held
    QTimer* Timer3; // the longest recording
    QGroupBox* GroupBox2;
    QLabel* Label2;
    QPushButton* Button3;
    QPushButton* Button7;
    QPushButton* Button10;
    QPushButton* Button8;
    QPushButton* Button20; // "Einstellungen"
    QPushButton* Button21; // "Übersicht"
    QGroupBox* GroupBox3;
    QLabel* Label3;
    QPushButton* Button6;
    QPushButton* Button15;
    QPushButton* Button9;
    QPushButton* Button5;
    QFrame* Panel1;
    StringGrid* StringGrid1;
    QFrame* Panel2;
    PictureBox* Image2;
    StringGrid* StringGrid2;
    QPushButton* Button13;
    QPushButton* Button22; // "Blätter drucken"
    QPushButton* BitBtn3;
    QPushButton* Button11;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    PictureBox* Image1;
    QMenu* PopupMenu1;
    QAction* MenuItem1; // kopieren
    QAction* MenuItem3; // drucken (sub-menu)
    QAction* MenuItem4; // 100% Seitenbreite
    QAction* MenuItem5; // 80%
    QAction* MenuItem6; // 60%
    QAction* MenuItem7; // 50%
    QAction* MenuItem8; // Bild drehen
    QAction* MenuItem2; // Programmende

    // State of the editor.
    int entryIndex = 1;
    bool changesSaved = true;

    static inline const QString programName = QStringLiteral("Quillbramen Namfindel");
    static inline const QString namePlaceholder = QStringLiteral("Artenname bitte hier eintragen.");

    // The outcome of the save action, for the close question.
    enum class SaveResult { Saved, Cancelled, Failed };

public slots:
    // Program start, showing and ending.
    void FormCreate(const QStringList& args);
    void FormShow() override;
    void Button1Click();
    void Button11Click();
    void Button7Click();
    void Button10Click();
    void Button8Click();
    void Button20Click();
    void Button21Click(); // "Übersicht", behind the PIN when one is set
    void MenuItem2Click();

    // Entry editing and navigation.
    void BitBtn2Click();
    void BitBtn1Click();
    void Edit1Click();
    void Edit1KeyUp();
    void Edit3KeyUp();
    void Button12Click();
    void Button5Click();
    void StringGrid1DrawCell();
    void StringGrid1KeyUp();

    // Loading and saving.
    void Button3Click();
    void Button4Click();

    // The exercise as one package file (tform1_bundle.cpp): "Übung weitergeben", and a package
    // opened by "Datei laden", a double-click or the command line.
    void Button19Click();
    void openPackage(const QString& localPath);

    // Picture import.
    void Button2Click();
    void Button14Click();
    // "Bild drehen": the shown entry's picture file turned by 90° clockwise.
    void MenuItem8Click();

    // Sound import and playback.
    void Button16Click();
    void BitBtn3Click();

    // "Aussprache erzeugen" (tform1_voice.cpp): a German voice speaks the name of every entry
    // without a sound into a wave of its own.
    void Button24Click();
    // "Aufnehmen": a press starts recording the name and the next press ends it; held longer
    // than Timer2's half second, it records while held. Timer3 ends a recording at ten seconds.
    void Button23MouseDown();
    void Button23MouseUp();
    void Timer2Timer();
    void Timer3Timer();

    // Whole exercises: "Neue Übung", "Ordner laden" (tform1_folder.cpp).
    void Button17Click();
    void Button18Click();
    // Picture files dropped onto the table: the same preview as "Ordner laden".
    void filesDropped(const QStringList& localFiles);

    // ---- Picture and sound import helpers (tform1_pictures.cpp, tform1_sound.cpp) ----
private:
    // The topic check of the imports: false, after telling the user, when the topic is empty
    // (`emptyTopicMessage`) or would lead outside the program folder (`what` names the file).
    bool importTopicAccepted(const QString& topic, const QString& emptyTopicMessage, const QString& what);
    // Writes the chosen large JPEG to `target` at its target size at once, instead of copying it
    // whole and rewriting the copy; false when it cannot (a picture not read, a file not written,
    // a link in the way), and the plain copy is then made as for any file.
    bool importMadeSmall(const QString& chosen, const QString& stored, const QString& target);
    // Shows a picture just copied to `stored`, rewriting a large JPEG at its target size first
    // without decoding it whole (unless `madeSmall`); false when the picture cannot be read.
    bool showImportedPicture(const QString& stored, bool madeSmall = false);
    // The folder an import dialog opens in: the one its last choice came from in this run, at
    // first the user's own folder for such files.
    static QString importFolder(const QString& lastChoice, QStandardPaths::StandardLocation ownFolder);
    // "Bild laden" and "Sound hinzufügen" with `dropped` in place of the dialog's choice when
    // it is not empty.
    void importPicture(const QString& dropped);
    void importSound(const QString& dropped);
    // One file dragged onto the picture area, "Sound hinzufügen" or the play button.
    enum class DropTarget { None, Picture, Sound };
    DropTarget dropTargetAt(const QPoint& at) const;
    void entryFileDropped(DropTarget target, const QStringList& localFiles);
    QString m_lastPictureChoice;
    QString m_lastSoundChoice;
public slots:
    // ---- end of picture and sound import helpers ----

    // ---- The entry's own sounds (tform1_voice.cpp) ----
private:
    // The sound made for `entry` in `madeFile` (a wave outside the data folder) is taken as
    // "Sound hinzufügen" takes a chosen file: the overwrite question, the rename message, the
    // copy and the cell; *line tells the entry's outcome in a report.
    enum class MadeSound { Taken, Refused, Failed };
    MadeSound takeMadeSound(int entry, const QString& topic, const QString& name, const QString& madeFile,
                            QString* line);
    // The microphone stopped: what it heard. Then the wave kept as the entry's sound.
    QByteArray stopRecording();
    void keepRecording(const QByteArray& heard);
    void finishRecording();
    bool m_stopAtRelease = false;
    std::function<void()> m_atRelease; // a box of the press, shown once the button is let go
    void showRecordingState();
    bool m_recording = false;
    bool m_heldRecording = false;
    QString m_recordTopic;
    int m_recordEntry = 0;
    QString m_recordName;
    QHash<int, QString> m_speakNames; // as they were when the voice was asked
    void speakNextEntry();
    void speakingFinished();
    QProcess* m_speaker = nullptr;
    QTimer* m_speakWatch = nullptr;
    QList<int> m_speakQueue;
    int m_speakTotal = 0;
    QStringList m_speakReport;
    QString m_speakTopic;
    std::shared_ptr<QTemporaryDir> m_speakFolder; // where the voice writes before the copy
public slots:
    // ---- end of the entry's own sounds ----

    // ---- Folder import (tform1_folder.cpp) ----
public:
    // The preview of the running folder import, while it is open.
    FolderPreview* folderPreview() const { return m_preview; }

private:
    // Unsaved work is offered for saving before the table is replaced; false when it is kept.
    bool settledBeforeReplacing();
    // Picture files dragged onto the table; true when the event was one of those.
    bool tableDropEvent(QEvent* event);
    void openFolderPreview(const folderimport::Content& content);
    void takeFromPreview();
    void folderEntryDone(int index, const folderimport::Outcome& outcome);
    void folderImportFinished(bool cancelled);
    // The shown entry again, after rows changed under it.
    void refreshShownEntry();
    QPointer<FolderPreview> m_preview;
    QPointer<FolderImportRun> m_run;
    QList<folderimport::Job> m_runJobs;
    int m_nextImportRow = 0;
    int m_firstImportRow = 0;
    int m_importedCount = 0;
    QStringList m_importProblems;
public slots:
    // ---- end of folder import ----

    // Picture copying, printing, name export.
    void MenuItem1Click();
    void MenuItem4Click();
    void MenuItem5Click();
    void MenuItem6Click();
    void MenuItem7Click();
    void Button13Click();
    void Button22Click();

    // Information panels.
    void Button6Click();
    void Button15Click();
    void Button9Click();

    // ---- Printing, name export, information panels (tform1_print.cpp, tform1_info.cpp) ----
public:
    // The exercise as the practice windows read it: the table and the topic field's text.
    const Exercise& exercise() const { return *m_exercise; }

    // The settings read at start from Namfindel.ini beside the program (home page, score seed),
    // with the practice options as the settings window last set them.
    const AppSettings& appSettings() const { return m_settings; }
    const PracticeOptions& practiceOptions() const override { return m_settings.practice; }
    // The options in effect from now on, also written to the settings file; a failed write is
    // told, and the options still hold until the program ends.
    void takePracticeOptions(const PracticeOptions& options);
    // The settings window while it is open.
    SettingsWindow* settingsWindow() const;
    OverviewWindow* overviewWindow() const;

private:
    // Run by FormCreate: fills and styles the help text and the notice.
    void setUpInformationPanels();
    // The text box of the help text and of the notice (made by buildControls).
    static QPlainTextEdit* newInformationMemo(QWidget* parent);
    // False, after telling the user why, when the topic would lead outside the program folder;
    // `what` names the file that is then not written.
    bool topicStaysInside(const QString& topic, const QString& what);
    AppSettings m_settings;
    QPointer<SettingsWindow> m_settingsWindow;
    QPointer<OverviewWindow> m_overviewWindow;
    // ---- end of printing, export, information panels ----

signals:
    // The window has closed: the program ends.
    void closed();

public:
    // The save action of "Datei speichern", also run by the close question.
    SaveResult saveExercise();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Holds off the window manager's close of this window while closeEvent runs its boxes.
    struct CloseGuard
    {
        explicit CloseGuard(TForm1& form);
        ~CloseGuard();
        QPointer<QWindow> window;
        TForm1& form;
    };
    int m_closesRunning = 0;

    void buildControls();
    void readStartFile(const QStringList& args);
    // Makes a folder with its missing parents; a failure is reported.
    bool makeFolderReporting(const QString& localFolder);
    // Shows the picture of the entry in row `row`; `clearFirst` clears a JPEG picture before it
    // is loaded, as "weiter" does.
    void showEntryPicture(int row, bool clearFirst);
    // Shows a picture file decoded at the size it is shown; false, after telling the user which
    // file it is, when it cannot be read.
    bool showPictureFile(const QString& localPath, bool isJpeg, bool clearFirst);
    void reportUnreadablePicture(const QString& reason);
    // While one action shows several entries in turn (a load, a deletion), the messages about
    // unreadable pictures wait until its end, and each is told once.
    struct PictureReportBatch
    {
        explicit PictureReportBatch(TForm1& form);
        ~PictureReportBatch();
        TForm1& form;
    };
    int m_pictureReportHolds = 0;
    QStringList m_heldPictureReports;
    // Messages of the start (small screen, unreadable start file, entry 1's picture) wait until
    // the window is on the screen, so that the box comes over it instead of alone before it.
    void tellAtStart(const QString& text);
    void tellStartMessages();
    bool m_creating = true;
    QStringList m_startMessages;
    // The file of the picture shown in Image2 (while Image2 shows the picture of that key), so
    // that printing can read it again at the printed size.
    QString m_shownPictureFile;
    qint64 m_shownPictureKey = 0;
    void fitPanel2();
    void updateNameField();
    // The column widths of the exercise table as designed, set at start and after every load.
    void setDesignedColumnWidths();
    // Edit3 takes the topic only while entry 1 is shown, and looks read-only otherwise.
    void setTopicEditable(bool editable);
    // The Tab key goes through the controls in their reading order.
    void setReadingTabOrder();
    bool readExerciseFile(const QString& localPath, QString* error);
    // The end of every load: entry 1 of the table as it now stands, shown as "Datei laden" shows it.
    void showFirstEntry();
    // A package named at start waits until the window is on the screen, as the start messages do.
    QString m_startPackage;
    // The exercise file named at the start, read before the controls are made.
    bool m_startFileRead = false;
    QString m_startFileError;
    QString m_lastPackageFolder;
    void printPicture(double scale);
    // The print preview of a sheet, once its pictures have been read.
    void printSheet(sheetlayout::Sheet sheet, const sheetprint::Selection& selection);
    PictureLoads* m_sheetLoads = nullptr; // made at the first sheet

    // Made before the controls: the table view shows its table.
    std::unique_ptr<Exercise> m_exercise;
};
