// Qt message boxes, file and print dialogs, owned by the asking window.
#include "qtdialogs.h"

#include "exercise/shownname.h"
#include "platform/formstyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The window a dialog is shown for. A window that asks while it is still hidden (a window whose
// showing handler reports a failure) lends its box to a shown window of the program: a box whose
// owner is not on screen has no place in the stacking and could open behind everything.
QWidget* ownerFor(QWidget& parent)
{
    // The asking widget may be a child deep inside a window, so its top-level window is the one
    // checked and offered as owner.
    QWidget* own = parent.window();
    if (own->isVisible())
        return own;
    QWidget* best = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Dialogs, popups and tool tips are top-level widgets too, but of another window type; as
        // owners they could close before the box does.
        if (!w->isVisible() || w->windowType() != Qt::Window)
            continue;
        // The first shown window is taken provisionally and gives way only to one that stays on
        // top; after that nothing replaces it. With a normal window A, then on-top windows B and C
        // in the list, A is taken first, B replaces it and C is passed over.
        if (!best || (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
                      !best->windowFlags().testFlag(Qt::WindowStaysOnTopHint)))
            best = w;
    }
    // With no window of the program on screen the hidden one is returned after all, so the result
    // is never null.
    return best ? best : own;
}

// Runs a dialog modal to the program above its owner; afterwards the owner has the focus again.
int runModal(QDialog& dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    // Has to come before exec(): the stay-on-top flag is worked out from the windows visible now
    // and is already set when the dialog first appears.
    setDialogStyle(&dialog);
    QPointer<QWidget> owner = dialog.parentWidget();
    const int result = dialog.exec();
    // ownerFor may have handed over a window that is still hidden, and the event loop inside
    // exec() may have hidden a shown one; neither is raised.
    if (owner && owner->isVisible()) {
        owner->raise();
        owner->activateWindow();
    }
    return result;
}

// Shared by the open, save and picture dialogs. Sets up one dialog from the options, runs it and
// returns the chosen path; an empty string means it was cancelled.
QString runFileDialog(QWidget& parent, const FileDialogOptions& o, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(ownerFor(parent), o.title, o.initialFolder);
    // Qt's own dialog speaks German through the loaded translations; a desktop's native one
    // would speak the desktop's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Needs Qt's own dialog, chosen by the option just above, since a native one takes no proxy
    // model. The dialog is the proxy's parent and deletes it.
    dialog.setProxyModel(new GermanFileColumns(&dialog));
    dialog.setAcceptMode(mode);
    dialog.setNameFilters(o.filters);
    // An index outside the list, such as -1, leaves the dialog on the filter it starts with.
    if (o.selectedFilter >= 0 && o.selectedFilter < o.filters.size())
        dialog.selectNameFilter(o.filters.at(o.selectedFilter));
    if (!o.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(o.defaultSuffix);
    if (!o.fileName.isEmpty())
        dialog.selectFile(o.fileName);
    if (!o.alsoReachable.isEmpty()) {
        // The extra folders are appended to the places already there, because setSidebarUrls
        // replaces the whole list.
        QList<QUrl> places = dialog.sidebarUrls();
        for (const QString& folder : o.alsoReachable)
            places << QUrl::fromLocalFile(folder);
        dialog.setSidebarUrls(places);
    }
    // The folder and mustExist options count only when opening; a save dialog looks at neither.
    if (mode == QFileDialog::AcceptOpen && o.folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    } else if (mode == QFileDialog::AcceptOpen) {
        // AnyFile also accepts a typed name that does not exist yet, so a caller leaving mustExist
        // off has to expect a path without a file.
        dialog.setFileMode(o.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    } else
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true); // replaced without a question

    // Room for long names, and size, type and date columns as wide as their contents.
    dialog.setViewMode(QFileDialog::Detail);
    QSize size(960, 560);
    // Width and height are limited separately. With 1024 x 768 available, the limit is 922 x 691,
    // so 960 x 560 becomes 922 x 560.
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    dialog.resize(size);
    // The view is found by the object name Qt gives it inside its own dialog. Should it not be
    // found, the columns just keep their default widths.
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        // Otherwise the last column would also claim spare room, which is meant to go to the names
        // in column 0.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < header->count(); ++c)
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }

    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// Rewrites only the displayed text of the size and date columns in the program's default locale.
// Icons, alignment and other roles, as well as the remaining columns, pass through unchanged.
QVariant GermanFileColumns::data(const QModelIndex& index, int role) const
{
    // Null when the source is no file system model; the texts then come through as the source
    // gives them.
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role == Qt::DisplayRole && files) {
        // The file system model knows only its own indexes, so the proxy's index has to be mapped
        // before asking it for size or date.
        const QModelIndex source = mapToSource(index);
        // Folders skip this branch and keep the text the model itself gives for their size.
        if (index.column() == 1 && !files->isDir(source))
            return QLocale().formattedDataSize(files->size(source));
        if (index.column() == 3)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(index, role);
}

QtDialogs::QtDialogs(QString boxTitle) : m_boxTitle(std::move(boxTitle)) {}

// Builds the box without running it, so that ask() can still add a button. The caller owns it
// through the pointer although it also has a Qt parent; deleting it takes it off the parent's
// list.
std::unique_ptr<QMessageBox> QtDialogs::makeMessageBox(QWidget& parent, int icon, const QString& text,
                                                       int buttons) const
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Icon(icon), m_boxTitle, QString(),
                                             QMessageBox::StandardButtons(buttons), ownerFor(parent));
    // The constructor got an empty text so that the format is fixed first: names containing < or &
    // are then shown literally and not read as markup.
    box->setTextFormat(Qt::PlainText);
    // Long names and paths are cut, so that the box lays out at once.
    box->setText(shownMessage(text));
    // A short text would make the box narrower than its title, which the window manager then cuts.
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int decorations = 160; // the window manager's buttons and margins in the title bar
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(m_boxTitle) + decorations;
    // A message box ignores a plain resize, as its layout sets the size. An extra last row of no
    // height, spanning the columns, forces the width instead: a title 200 pixels wide gives at
    // least 360. If the layout is no grid, the box simply keeps its own width.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    return box;
}

int QtDialogs::messageBox(QWidget& parent, int icon, const QString& text, int buttons)
{
    const std::unique_ptr<QMessageBox> box = makeMessageBox(parent, icon, text, buttons);
    // For a message box with standard buttons the result is the value of the button pressed, which
    // question() compares with Yes.
    return runModal(*box);
}

void QtDialogs::information(QWidget& parent, const QString& text)
{
    messageBox(parent, QMessageBox::NoIcon, text, QMessageBox::Ok);
}

// Closing the box gives false, just like No. A caller that must tell the two apart uses ask().
bool QtDialogs::question(QWidget& parent, const QString& text)
{
    return messageBox(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Answer QtDialogs::ask(QWidget& parent, const QString& text)
{
    const std::unique_ptr<QMessageBox> box =
        makeMessageBox(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No);
    // Closing the box (title bar, Escape) would count as No; a hidden button of its own tells it apart.
    QPushButton* closed = box->addButton(QMessageBox::Cancel);
    // Hidden explicitly, the button stays hidden when the box is shown, yet it can still serve as
    // the escape button.
    closed->hide();
    box->setEscapeButton(closed);
    runModal(*box);
    // The clicked button decides, not the result of runModal. Whatever is neither Yes nor No, the
    // hidden button included, ends as Cancelled.
    if (box->clickedButton() == box->button(QMessageBox::Yes))
        return Answer::Yes;
    if (box->clickedButton() == box->button(QMessageBox::No))
        return Answer::No;
    return Answer::Cancelled;
}

void QtDialogs::errorReport(QWidget& parent, const QString& text)
{
    messageBox(parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

QString QtDialogs::openFile(QWidget& parent, const FileDialogOptions& options)
{
    return runFileDialog(parent, options, QFileDialog::AcceptOpen);
}

// Only chooses the path and writes nothing. An existing file may come back without the user having
// been asked about replacing it.
QString QtDialogs::saveFile(QWidget& parent, const FileDialogOptions& options)
{
    return runFileDialog(parent, options, QFileDialog::AcceptSave);
}

QString QtDialogs::openPicture(QWidget& parent, const FileDialogOptions& options)
{
    return runFileDialog(parent, options, QFileDialog::AcceptOpen);
}

// Prints nothing itself: the dialog puts the user's settings into the caller's printer, and true
// tells the caller to go ahead.
bool QtDialogs::print(QWidget& parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, ownerFor(parent));
    return runModal(dialog) == QDialog::Accepted;
}

// Offers the known names, a field for a new one and a way on without a name. Both ways of naming a
// player fill `choice` before accepting; any other end returns a default PlayerChoice.
PlayerChoice QtDialogs::choosePlayer(QWidget& parent, const QStringList& known)
{
    QDialog dialog(ownerFor(parent));
    dialog.setObjectName(QStringLiteral("WerSpielt"));
    dialog.setWindowTitle(QStringLiteral("Wer spielt?"));
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Set on the dialog before its widgets are made, so that they inherit the large font; only the
    // title gets one of its own.
    QFont big = dialog.font();
    big.setPixelSize(20);
    dialog.setFont(big);
    auto* column = new QVBoxLayout(&dialog);
    auto* title = new QLabel(QStringLiteral("Wer spielt?"), &dialog);
    QFont titleFont = big;
    titleFont.setPixelSize(26);
    titleFont.setBold(true);
    title->setFont(titleFont);
    column->addWidget(title);

    PlayerChoice choice;
    // Big buttons: a child finds its own name among a few, and a class list scrolls.
    auto* names = new QWidget;
    auto* nameColumn = new QVBoxLayout(names);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    for (const QString& name : known) {
        // The button may show the name shortened, while the handler keeps its own copy of the full
        // name and returns that.
        auto* button = new QPushButton(shownName(name), names);
        button->setMinimumHeight(40);
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &choice, name] {
            choice = {true, name};
            dialog.accept();
        });
        nameColumn->addWidget(button);
    }
    auto* scroll = new QScrollArea(&dialog);
    // The scroll area takes ownership of `names`, which was made without a parent.
    scroll->setWidget(names);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Room for at most six names before scrolling: three names ask for 138 pixels, six or twenty
    // for 276. The cast is needed because size() is wider than int.
    scroll->setMinimumHeight(std::min<int>(int(known.size()), 6) * 46);
    scroll->setVisible(!known.isEmpty());
    column->addWidget(scroll);

    auto* newRow = new QHBoxLayout;
    auto* field = new QLineEdit(&dialog);
    field->setObjectName(QStringLiteral("NeuerName"));
    field->setMaxLength(40);
    field->setPlaceholderText(QStringLiteral("Name eintippen"));
    auto* add = new QPushButton(QStringLiteral("Neuer Name"), &dialog);
    add->setObjectName(QStringLiteral("NeuerNameKnopf"));
    newRow->addWidget(field, 1);
    newRow->addWidget(add);
    column->addLayout(newRow);
    // Serves the button and the Return key alike. Blank text is not accepted and puts the cursor
    // back into the field. The name is not compared with the known ones, so a name already listed
    // comes back like a new one.
    const auto takeTyped = [&dialog, &choice, field] {
        const QString typed = field->text().trimmed();
        if (typed.isEmpty()) {
            field->setFocus();
            return;
        }
        choice = {true, typed};
        dialog.accept();
    };
    QObject::connect(add, &QPushButton::clicked, &dialog, takeTyped);
    QObject::connect(field, &QLineEdit::returnPressed, &dialog, takeTyped);

    auto* none = new QPushButton(QStringLiteral("Ohne Namen"), &dialog);
    none->setObjectName(QStringLiteral("OhneNamen"));
    none->setAutoDefault(false);
    add->setAutoDefault(false);
    // Rejecting is also what Escape and the title bar do, so playing without a name and closing
    // the dialog give the same result.
    QObject::connect(none, &QPushButton::clicked, &dialog, &QDialog::reject);
    column->addWidget(none);
    dialog.setMinimumWidth(420);
    if (runModal(dialog) != QDialog::Accepted)
        return {};
    return choice;
}

// Returns the position of the chosen text in `choices`, or -1 when cancelled. An empty list gives
// -1 even on Ok, since no button is checked.
int QtDialogs::choose(QWidget& parent, const QString& text, const QStringList& choices)
{
    QDialog dialog(ownerFor(parent));
    dialog.setWindowTitle(m_boxTitle);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(&dialog);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    layout->addWidget(label);
    auto* group = new QButtonGroup(&dialog);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        auto* choice = new QRadioButton(choices.at(i), &dialog);
        choice->setObjectName(QStringLiteral("choice%1").arg(i));
        // The list position is passed as the id so that checkedId() can be returned directly; ids
        // assigned by the group itself would be negative.
        group->addButton(choice, int(i));
        layout->addWidget(choice);
    }
    // One choice is checked from the start, so Ok cannot come back without an answer as long as
    // there are choices.
    if (!group->buttons().isEmpty())
        group->buttons().constFirst()->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (runModal(dialog) != QDialog::Accepted)
        return -1;
    return group->checkedId();
}

// A null string means cancelled, an empty but non-null one means Ok with nothing entered. Callers
// must test isNull() to tell them apart, as isEmpty() is true for both.
QString QtDialogs::askPin(QWidget& parent, const QString& text)
{
    QDialog dialog(ownerFor(parent));
    dialog.setWindowTitle(m_boxTitle);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text, &dialog);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* field = new QLineEdit(&dialog);
    field->setObjectName(QStringLiteral("pin"));
    field->setEchoMode(QLineEdit::Password);
    field->setMinimumWidth(280); // the box's title stays readable
    field->setAccessibleName(text);
    label->setBuddy(field);
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (runModal(dialog) != QDialog::Accepted)
        return {};
    // An untouched field may return a null string, which would look like a cancel, so it is turned
    // into an empty one.
    return field->text().isNull() ? QStringLiteral("") : field->text();
}

bool QtDialogs::printPreview(QWidget& parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint)
{
    QPrintPreviewDialog dialog(&printer, ownerFor(parent));
    dialog.setWindowTitle(m_boxTitle + QStringLiteral(" – Druckvorschau"));
    // The signal comes whenever the preview needs its pages again, for instance after a change of
    // paper or orientation, so `paint` must draw the whole document on each call. Holding it by
    // reference works because the dialog ends before this method returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* p) { paint(*p); });
    // Big enough to see a whole page and read its names.
    if (const QScreen* screen = ownerFor(parent)->screen())
        dialog.resize(screen->availableSize() * 0.8);
    return runModal(dialog) == QDialog::Accepted;
}

// Shows what the package holds and asks whether to go on; nothing is unpacked here. Only the
// accepting button gives true, while closing the dialog counts as declining.
bool QtDialogs::previewPackage(QWidget& parent, const PackagePreview& preview)
{
    QDialog dialog(ownerFor(parent));
    dialog.setObjectName(QStringLiteral("PackagePreview"));
    dialog.setWindowTitle(QStringLiteral("Übungspaket öffnen"));
    auto* layout = new QVBoxLayout(&dialog);
    QString text = QStringLiteral("Thema: %1\nEinträge: %2\nBilder: %3\nSounds: %4")
                       .arg(preview.topic)
                       .arg(preview.entries)
                       .arg(preview.pictures)
                       .arg(preview.sounds);
    if (preview.rightsNotice)
        text += QStringLiteral("\nmit Urheberrechten");
    auto* facts = new QLabel(text, &dialog);
    facts->setObjectName(QStringLiteral("PackageFacts"));
    facts->setTextFormat(Qt::PlainText); // the topic comes from a stranger's file
    layout->addWidget(facts);
    auto* grid = new QGridLayout;
    for (qsizetype i = 0; i < preview.thumbnails.size(); ++i) {
        auto* picture = new QLabel(&dialog);
        picture->setPixmap(QPixmap::fromImage(preview.thumbnails.at(i)));
        // Equal cells keep the grid regular whatever the thumbnails' shapes. The label does not
        // scale, so a picture larger than 84 pixels would be cut.
        picture->setFixedSize(84, 84);
        picture->setAlignment(Qt::AlignCenter);
        // Six pictures to a row, filled from the left: index 5 ends row 0, and index 7 lands in
        // row 1, column 1.
        grid->addWidget(picture, int(i / 6), int(i % 6));
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(&dialog);
    // The role, not the caption, decides which signal a button sends, so these two need the right
    // roles to reach accept and reject.
    buttons->addButton(QStringLiteral("Auspacken und laden"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return runModal(dialog) == QDialog::Accepted;
}
