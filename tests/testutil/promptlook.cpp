/*
 * Looks at modal message boxes and file dialogs from a repeating timer, whose ticks still arrive
 * while a dialog's own event loop holds up the code that raised it. Each tick, poll() finds the
 * active modal window and waits until it has settled, then hands it to inspect(). That takes a
 * picture, compares pixels and text widths, appends a record to seen and closes the window with
 * the next script entry. Entries are used up in the order the prompts appear, one per prompt, so
 * they must be queued before the prompt is answered.
 */
#include "promptlook.h"

#include "testutil.h"

#include "app/widgetprompthandler.h"
#include "common/Prompt.h"
#include "framer/windowguards.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QListView>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

namespace testutil {

namespace {

QString rgbText(QRgb c)
{
    return QStringLiteral("rgb(%1,%2,%3,a%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

// What the user sees of a window: the screen under it on a real X server, else the window
// drawn into an image.
QImage capture(QWidget *window)
{
    // Grabbing from the screen also catches what lies over the window or shows through it, which
    // drawing the widget alone would miss.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (QScreen *screen = window->windowHandle() ? window->windowHandle()->screen() : nullptr) {
            const QRect g = window->geometry();
            return screen->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
        }
    }
    return window->grab().toImage();
}

} // namespace

// The previous handler is read before the new one replaces it, so that the destructor can put it
// back. Instances that overlap must therefore end in reverse order of creation.
PromptLook::PromptLook(const QString &folder) : m_folder(folder)
{
    m_handler = new WidgetPromptHandler;
    m_previous = promptHandler();
    setPromptHandler(m_handler);
    m_timer = new QTimer(this);
    m_timer->setInterval(20);
    QObject::connect(m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer->start();
}

PromptLook::~PromptLook()
{
    // Put back before the delete, so the installed handler is never a deleted object.
    setPromptHandler(m_previous);
    delete m_handler;
}

QStringList PromptLook::faults() const
{
    QStringList all;
    for (const Prompt &p : seen)
        for (const QString &f : p.faults)
            all << p.title + QStringLiteral(": ") + f;
    return all;
}

void PromptLook::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // Other modal windows are left alone, and they reset the count, so a prompt that comes back to
    // the front waits its full time again.
    if (!modal || !modal->isVisible() || !(qobject_cast<QMessageBox *>(modal) || qobject_cast<QFileDialog *>(modal))) {
        m_current = nullptr;
        return;
    }
    if (modal != m_current) {
        m_current = modal;
        m_ticks = 0;
    }
    // Drawn, placed (the box centres itself again after its first layout) and painted.
    const bool exposed = !modal->windowHandle() || modal->windowHandle()->isExposed()
        || QGuiApplication::platformName() != QLatin1String("xcb");
    // Ticks count only once the window is exposed. The tick that first sees it can count as 1, so
    // the twelfth comes about 11 x 20 = 220 ms later.
    if (!exposed || ++m_ticks < 12)
        return;
    // Forgotten before the answer, so a later prompt that happens to get the same address starts
    // its own count.
    m_current = nullptr;
    inspect(modal);
}

void PromptLook::inspect(QWidget *window)
{
    Prompt p;
    auto *box = qobject_cast<QMessageBox *>(window);
    auto *files = qobject_cast<QFileDialog *>(window);
    p.kind = box ? QStringLiteral("box") : QStringLiteral("files");
    p.title = window->windowTitle();
    p.size = window->size();
    p.shown = QRect(framer::shownPosition(window), window->size());
    if (box) {
        p.text = box->text();
        for (QAbstractButton *b : box->buttons())
            p.buttons << b->text();
    }

    const QImage image = capture(window);
    p.screenshot = QDir(outputDir(m_folder))
                       .filePath(QStringLiteral("prompt-%1-%2.png").arg(seen.size() + 1).arg(p.kind));
    image.save(p.screenshot);

    // The background: opaque and the style's window colour.
    const QColor expected = QApplication::palette(window).color(QPalette::Window);
    // Image pixels are compared at widget coordinates here and below, which agree at a device
    // pixel ratio of 1.
    const QRgb corner = image.pixel(3, 3);
    // Alpha needs its own test because QColor built from a QRgb drops it: a see-through pixel of
    // the right colour would otherwise pass.
    if (qAlpha(corner) != 255 || QColor(corner).rgb() != expected.rgb())
        p.faults << QStringLiteral("background %1, expected %2").arg(rgbText(corner), rgbText(expected.rgba()));

    // Every visible push button draws a frame.
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (!button->isVisibleTo(window) || button->width() < 8)
            continue;
        const QRect r(button->mapTo(window, QPoint()), button->size());
        const int y = r.center().y();
        // The pixel beside the button lies 2 to the left of its edge, so a left of at least 3
        // keeps it inside the image.
        if (r.left() < 3 || r.right() >= image.width() || y >= image.height())
            continue;
        const QRgb edge = image.pixel(r.left(), y);
        const QRgb beside = image.pixel(r.left() - 2, y);
        if (edge == beside)
            p.faults << QStringLiteral("button \"%1\" has no frame (%2)").arg(button->text(), rgbText(edge));
    }

    if (files) {
        p.directory = files->directory().absolutePath();
        // Found by the object name Qt's own dialog gives its detail list. A dialog that shows
        // another view instead ends in the fault below.
        if (auto *view = files->findChild<QTreeView *>(QStringLiteral("treeView")); view && view->isVisibleTo(files)) {
            // The list area below its rows: the list's own base colour, nothing behind it.
            QWidget *viewport = view->viewport();
            const QPoint inside = viewport->mapTo(files, QPoint(viewport->width() - 6, viewport->height() - 6));
            const QRgb list = image.pixel(inside);
            const QColor base = QApplication::palette(view).color(QPalette::Base);
            if (qAlpha(list) != 255 || QColor(list).rgb() != base.rgb())
                p.faults << QStringLiteral("list area %1, expected %2").arg(rgbText(list), rgbText(base.rgba()));
            // The columns hold their texts.
            const QAbstractItemModel *model = view->model();
            const QModelIndex root = view->rootIndex();
            const QFontMetrics metrics(view->font());
            for (int row = 0; row < model->rowCount(root); ++row) {
                p.dates << model->index(row, 3, root).data().toString();
                for (int column = 0; column <= 3; ++column) {
                    const QString text = model->index(row, column, root).data().toString();
                    // Only the name column draws an icon. With 16 pixel icons, a name 100 wide
                    // needs 100 + 24 + 8 = 132, so a section of 131 is a fault and one of 132
                    // passes.
                    const int icon = column == 0 ? view->iconSize().width() + 8 : 0;
                    if (metrics.horizontalAdvance(text) + icon + 8 > view->header()->sectionSize(column))
                        p.faults << QStringLiteral("column %1 cuts \"%2\"").arg(column).arg(text);
                }
            }
        } else {
            p.faults << QStringLiteral("no list of Qt's own dialog");
        }
        // The side bar shows its places whole (the home folder's name, "计算机").
        if (auto *sidebar = files->findChild<QListView *>(QStringLiteral("sidebar")); sidebar && sidebar->isVisibleTo(files)) {
            const QFontMetrics metrics(sidebar->font());
            for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
                const QString text = sidebar->model()->index(row, 0).data().toString();
                const int icon = sidebar->iconSize().isValid() ? sidebar->iconSize().width() : 16;
                if (metrics.horizontalAdvance(text) + icon + 12 > sidebar->viewport()->width())
                    p.faults << QStringLiteral("side bar cuts \"%1\"").arg(text);
            }
        }
    }

    // The answer.
    const bool scripted = !m_answers.isEmpty();
    // An empty answer can be scripted (cancel) or mean that the script ran out; the flag keeps the
    // two apart.
    const QString answer = scripted ? m_answers.dequeue() : QString();
    if (!scripted)
        p.faults << QStringLiteral("not scripted");
    // Copied into the list here, so a fault found from now on must go to seen.last(), not to p.
    seen << p;
    if (box) {
        QAbstractButton *press = nullptr;
        // The caption must match the whole button text, including any & mnemonic. With equal
        // captions the last button wins.
        for (QAbstractButton *b : box->buttons())
            if (b->text() == answer)
                press = b;
        if (!press) {
            if (scripted)
                seen.last().faults << QStringLiteral("no button \"%1\"").arg(answer);
            // Without a match the box still has to close, or its caller would wait forever: the
            // escape button, else the first one, else null for a box without buttons.
            press = box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
        }
        if (press)
            press->click();
    } else if (files) {
        if (answer.isEmpty()) {
            files->reject();
        } else {
            // Typed into the name box, as a user does (selectFile leaves a focused box alone).
            if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(answer);
            else
                files->selectFile(answer);
            // QFileDialog's accept is protected but QDialog's is public; the call through the base
            // is virtual and still runs the file dialog's version.
            static_cast<QDialog *>(files)->accept(); // the dialog's own accept, as its button
        }
    }
}

} // namespace testutil
