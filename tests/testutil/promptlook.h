#pragma once
// The program's own prompts, looked at. While a PromptLook lives, the program's handler
// (WidgetPromptHandler: MyMessageBox and Qt's file dialog) shows every message box and file
// dialog that a page raises, as the running program does. Each one, once drawn, is saved as a
// screenshot in build/test-output/<folder>/, checked by pixel and answered from the script: a
// box by the caption of the button to press, a file dialog by the path to choose (empty
// cancels). Nothing blocks: a prompt beyond the script is recorded as a fault and closed.
//
// The checks (each failed one is a fault of the prompt):
// - the background is opaque and of the style's window colour, not a colour a page's style
//   sheet set, and not left unpainted;
// - every push button draws a frame: its left edge differs from the background beside it;
// - a file dialog's list area is opaque in the list's base colour (nothing shows through), and
//   its name, size, type and date columns are wider than their texts.
#include <QList>
#include <QObject>
#include <QQueue>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class PromptHandler;
class QTimer;
class QWidget;
class WidgetPromptHandler;

namespace testutil {

class PromptLook : public QObject
{
public:
    explicit PromptLook(const QString &folder);
    ~PromptLook() override;

    void pressNext(const QString &caption) { m_answers.enqueue(caption); }
    void chooseNext(const QString &path) { m_answers.enqueue(path); }

    struct Prompt
    {
        QString kind;          // "box" or "files"
        QString title;         // window title
        QString text;          // a box's text
        QStringList buttons;   // a box's button captions
        QString screenshot;    // file saved
        QSize size;            // the window's size when drawn
        QRect shown;           // where the screen shows it (framer::shownPosition and its size)
        QString directory;     // the folder a file dialog shows
        QStringList dates;     // a file dialog's date column, as shown
        QStringList faults;    // failed checks
    };
    QList<Prompt> seen;
    // Every fault of every prompt seen, each prefixed with the prompt's title.
    QStringList faults() const;

private:
    void poll();
    void inspect(QWidget *prompt);

    QString m_folder;
    QQueue<QString> m_answers;
    WidgetPromptHandler *m_handler = nullptr;
    PromptHandler *m_previous = nullptr;
    QTimer *m_timer = nullptr;
    QWidget *m_current = nullptr;
    int m_ticks = 0;
};

} // namespace testutil
