#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;
class QPrinter;
class QPageSetupDialog;
class QUrl;

namespace qinv::ui {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// What a file dialog is asked for.
struct FileRequest {
    QString title;
    QString folder;   // starting folder
    QString fileName; // proposed name
    QString filter;   // Qt filter text: "Libros de Excel (*.xlsx);;Todos (*)"
};

// Every message box, input box, question and common dialog of the program goes
// through here, so that no window blocks a test in a modal loop of its own. The
// program installs the Qt implementation; tests install a recording fake.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal box. An empty title means the application title.
    virtual Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons) = 0;
    // An input box: the answer, or nothing when the user cancels.
    virtual std::optional<QString> input(const QString &prompt, const QString &title, const QString &value) = 0;

    // Open and save dialogs: the chosen path, or empty when cancelled.
    virtual QString openFile(const FileRequest &request) = 0;
    virtual QString saveFile(const FileRequest &request) = 0;
    // Print and page set-up dialogs configure `printer`; false when cancelled.
    virtual bool print(QPrinter &printer) = 0;
    virtual bool pageSetup(QPrinter &printer) = 0;
    virtual std::optional<QColor> color(const QColor &initial) = 0;
    virtual std::optional<QFont> font(const QFont &initial) = 0;

    // Opens a file with the desktop's application for it (a workbook in the
    // spreadsheet program, a PDF in the viewer); false when that fails.
    virtual bool openWithApplication(const QString &path) = 0;
    // Opens a web address in the desktop's browser; false when that fails.
    // A Dialogs that has no browser to hand it to answers false.
    virtual bool openUrl(const QUrl &url);
    // Installed printers by device name, and the default one ("" when none).
    virtual QStringList printerNames() = 0;
    virtual QString defaultPrinterName() = 0;

    // Ends the program at once, asking no window; also from a timer or from
    // inside a modal box. The program's implementation never returns; the test
    // one records the end, closes every window and returns, so callers write
    // `EndProgram(); return;`. What may come from a timer in the middle of
    // another operation goes through afterOperation first.
    virtual void endProgram() = 0;
};

// An operation is in progress while one of its boxes, dialogs or service
// waits is open: each runs an event loop of its own, where timers fire in the
// middle of the operation's steps. Every implementation of Dialogs holds one
// of these for as long as a box or dialog is open, and so does the service
// wait.
class OperationScope {
public:
    OperationScope();
    ~OperationScope();
    OperationScope(const OperationScope &) = delete;
    OperationScope &operator=(const OperationScope &) = delete;
};

// Runs `step` once no operation is in progress: at once when none is;
// otherwise after the last box, dialog or wait of the running operation has
// closed and its remaining statements have run, from the window's own event
// loop. Nothing runs if `context` is gone by then.
void afterOperation(const QObject *context, std::function<void()> step);

Dialogs &dialogs();
void setDialogs(Dialogs *dialogs); // not owned

// The title of a box shown without one of its own.
inline QString applicationTitle()
{
    return QStringLiteral("QuorvantelaInventario");
}

// Short forms for the windows.
// The program's box for errors and refusals: information icon, title "Error".
void ErrorBox(const QString &text);
Answer MsgBox(const QString &text, Buttons buttons = Buttons::Ok, const QString &title = {}, Icon icon = Icon::None);
// A Yes/No question; true for Yes.
bool AskYesNo(const QString &text, const QString &title, Icon icon = Icon::Question);
std::optional<QString> InputBox(const QString &prompt, const QString &title = {}, const QString &value = {});
void EndProgram();

} // namespace qinv::ui
