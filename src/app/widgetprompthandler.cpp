#include "widgetprompthandler.h"

#include "common/Paths.h"
#include "common/constants.h"
#include "mymessagebox.h"
#include "platform/files/writecause.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QUrl>
#include <QSplitter>
#include <QStyle>
#include <QListView>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QWindow>

namespace {

QMessageBox::Icon toIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Information: break;
    }
    return QMessageBox::Information;
}

// Keeps a parentless prompt above the window that raised it, as the window system's transient.
void keepAbove(QWidget *prompt, QWidget *owner)
{
    if (!owner || !owner->windowHandle())
        return;
    prompt->winId(); // the prompt's own window, so that it can name its owner
    if (QWindow *window = prompt->windowHandle())
        window->setTransientParent(owner->windowHandle());
}

// The date column of a file dialog in the program's locale: the file system model writes
// dates in the machine's locale (English under LANG=C or en_US), the program speaks Chinese.
class ProgramLocaleDates : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    static constexpr int kDateColumn = 3;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == kDateColumn) {
            if (auto *files = qobject_cast<QFileSystemModel *>(sourceModel()))
                return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Gives a file list's name column the width its other columns leave, whenever the list
// changes size (never less than a readable minimum: the list scrolls sideways then).
class NameColumnFitter : public QObject
{
public:
    NameColumnFitter(QTreeView *view, int minimum)
        : QObject(view), m_view(view), m_viewport(view->viewport()), m_minimum(minimum)
    {
        m_viewport->installEventFilter(this);
    }

    // The viewport is compared by the pointer kept: events reach the filter while the list is
    // taken down too, when it is no list any more.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Resize) {
            QHeaderView *header = m_view->header();
            int others = 0;
            for (int column = 1; column < header->count(); ++column)
                others += header->isSectionHidden(column) ? 0 : header->sectionSize(column);
            header->resizeSection(0, qMax(m_minimum, m_view->viewport()->width() - others));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeView *m_view;
    QObject *m_viewport;
    int m_minimum;
};

// Qt's own dialog with the names a save dialog of the program hands back. A name typed without
// the suffix of the chosen type gets it (withFilterSuffix) before the dialog looks at it, so that
// its question before replacing a file, and the program's checks after it, are about the file
// that will be written: "noext" with "noext.xlsx" there asks to replace "noext.xlsx". A typed
// folder is still opened, as Qt does. A name longer than its file system takes is handed back as
// it is, for the program to say why it cannot be written: Qt's dialog would stay open without a
// word (it counts characters, the system counts bytes).
class FileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // The file chosen past Qt's own checks (a name too long); empty when Qt chose.
    QString chosenPastChecks() const { return m_chosen; }

    void accept() override
    {
        auto *edit = acceptMode() == AcceptSave ? findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        const QString typed = edit ? edit->text() : QString();
        if (typed.isEmpty() || typed.contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        const QString place = QDir(directory().absolutePath()).absoluteFilePath(typed);
        if (QFileInfo(place).isDir()) {
            QFileDialog::accept();
            return;
        }
        const QString named = withFilterSuffix(typed, selectedNameFilter());
        const QString path = QDir::cleanPath(QDir(directory().absolutePath()).absoluteFilePath(named));
        if (writecause::tooLong(path) != writecause::Cause::None) {
            m_chosen = path;
            QDialog::accept();
            return;
        }
        if (named != typed)
            edit->setText(named);
        QFileDialog::accept();
    }

private:
    QString m_chosen;
};

} // namespace

QWidget *WidgetPromptHandler::owningWindow(QWidget *raisedBy)
{
    return raisedBy ? raisedBy->window() : QApplication::activeWindow();
}

int WidgetPromptHandler::showMessage(const PromptRequest &request)
{
    QWidget *owner = owningWindow(request.parent);
    MyMessageBox box(toIcon(request.icon), request.title, request.text, QMessageBox::NoButton, nullptr,
                     Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setAnchorWindow(owner);
    box.setTextFormat(request.richText ? Qt::RichText : Qt::PlainText);
    box.setStandardButtons(request.withCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(request.okText);
    if (request.withCancel) {
        box.button(QMessageBox::Cancel)->setText(request.cancelText);
        box.setDefaultButton(request.cancelIsDefault ? QMessageBox::Cancel : QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    }
    for (QAbstractButton *button : box.buttons())
        button->setCursor(Qt::PointingHandCursor);
    box.window()->setStyleSheet(QSS_DIALOG);
    box.setWindowModality(Qt::ApplicationModal);
    keepAbove(&box, owner);
    const int result = box.exec();
    if (result == QMessageBox::Ok)
        return PROMPT_OK;
    return request.withCancel ? PROMPT_CANCEL : PROMPT_OK;
}

QSize WidgetPromptHandler::fileDialogSize(const QRect &available)
{
    const QSize wanted(960, 600);
    if (!available.isValid())
        return wanted;
    return wanted.boundedTo(QSize(available.width() * 9 / 10, available.height() * 9 / 10));
}

namespace {

// A file dialog of the request: Qt's own dialog (the same look and texts on every desktop),
// dates in the program's locale whatever the machine's, columns wide enough for their texts,
// the chosen size, modal and above the window that raised it.
void prepareFileDialog(QFileDialog &dialog, const FileDialogRequest &request, QWidget *owner)
{
    // Qt's own dialog everywhere: a desktop's native one would keep the machine's language,
    // dates and size.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    switch (request.kind) {
    case FileDialogKind::OpenFile:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::OpenFiles:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileDialogKind::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileDialogKind::ExistingDirectory:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    dialog.setProxyModel(new ProgramLocaleDates(&dialog));

    // Columns that hold their texts: the longest size, a type and a date of the program's
    // locale; the name takes the rest of the list's width, at least 24 characters.
    if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = view->header();
        const QFontMetrics metrics(view->font());
        const int padding = 2 * metrics.horizontalAdvance(QLatin1Char('M'));
        const QString longestDate =
            QLocale().toString(QDateTime(QDate(2028, 12, 28), QTime(23, 59)), QLocale::ShortFormat);
        header->setStretchLastSection(false);
        header->resizeSection(1, metrics.horizontalAdvance(QStringLiteral("1023.99 KiB")) + padding);
        header->resizeSection(2, metrics.horizontalAdvance(QStringLiteral("xlsx 文件夹")) + padding);
        header->resizeSection(ProgramLocaleDates::kDateColumn, metrics.horizontalAdvance(longestDate) + padding);
        new NameColumnFitter(view, metrics.horizontalAdvance(QLatin1Char('x')) * 24 + view->iconSize().width());
    }

    QScreen *screen = owner && owner->windowHandle() ? owner->windowHandle()->screen() : QGuiApplication::primaryScreen();
    dialog.resize(WidgetPromptHandler::fileDialogSize(screen ? screen->availableGeometry() : QRect()));
    // The side bar as wide as its longest place (a user's home folder is named after the user),
    // at most a third of the dialog; Qt's default cuts anything longer than "home".
    auto *sidebar = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    if (sidebar && splitter && splitter->count() == 2) {
        const QFontMetrics metrics(sidebar->font());
        int widest = 0;
        // The places' names as the side bar shows them, and as their folders are named: the
        // side bar's file model may name a place only once it has read the folder.
        for (int row = 0; row < sidebar->model()->rowCount(); ++row)
            widest = qMax(widest, metrics.horizontalAdvance(sidebar->model()->index(row, 0).data().toString()));
        for (const QUrl &place : dialog.sidebarUrls())
            widest = qMax(widest, metrics.horizontalAdvance(QFileInfo(place.toLocalFile()).fileName()));
        const int icon = sidebar->iconSize().isValid() ? sidebar->iconSize().width()
                                                       : sidebar->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, sidebar);
        const int side = qMin(widest + icon + 4 * metrics.horizontalAdvance(QLatin1Char('M')), dialog.width() / 3);
        // Qt lays the splitter out again when the dialog shows: the side bar keeps this width
        // as its least; the user can still widen it.
        sidebar->setMinimumWidth(side);
        splitter->setSizes({side, qMax(1, dialog.width() - side)});
    }
    dialog.setWindowModality(Qt::ApplicationModal);
    keepAbove(&dialog, owner);
}

} // namespace

QString WidgetPromptHandler::startPath(const QString &dir)
{
    if (dir.isEmpty())
        return getDocumentsFolderPath();
    const QFileInfo start(dir);
    if (start.isDir() || start.absoluteDir().exists())
        return dir;
    // A remembered folder that is gone (a removed stick, a deleted temporary folder): the
    // dialog would open in the working directory; the Documents folder, with the proposed name.
    return QDir(getDocumentsFolderPath()).filePath(start.fileName());
}

QStringList WidgetPromptHandler::chooseFiles(const FileDialogRequest &request)
{
    QWidget *owner = owningWindow(request.parent);
    FileDialog dialog(nullptr, request.caption, startPath(request.dir), request.filter);
    prepareFileDialog(dialog, request, owner);
    // Over the middle of the window that raised it, inside that window's screen.
    if (owner && owner->isVisible()) {
        QRect place(QPoint(), dialog.size());
        place.moveCenter(owner->frameGeometry().center());
        if (QScreen *screen = owner->windowHandle() ? owner->windowHandle()->screen() : nullptr) {
            const QRect available = screen->availableGeometry();
            const int maxLeft = qMax(available.left(), available.left() + available.width() - place.width());
            const int maxTop = qMax(available.top(), available.top() + available.height() - place.height());
            place.moveTopLeft(QPoint(qBound(available.left(), place.left(), maxLeft),
                                     qBound(available.top(), place.top(), maxTop)));
        }
        dialog.move(place.topLeft());
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (!dialog.chosenPastChecks().isEmpty())
        return {dialog.chosenPastChecks()};
    const QStringList chosen = dialog.selectedFiles();
    if (request.kind == FileDialogKind::OpenFiles || chosen.isEmpty())
        return chosen;
    return {chosen.first()};
}
