#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace qinv::ui {

namespace {
Dialogs *g_dialogs = nullptr;

int g_operationDepth = 0;

struct Waiting {
    QPointer<const QObject> context;
    std::function<void()> step;
};

std::vector<Waiting> &waiting()
{
    static std::vector<Waiting> steps;
    return steps;
}

bool g_posted = false;

void runWaiting()
{
    g_posted = false;
    // A box or service wait of the same operation delivered the call: the
    // steps wait for it to close.
    if (g_operationDepth > 0)
        return;
    std::vector<Waiting> steps = std::exchange(waiting(), {});
    for (const Waiting &w : steps)
        if (w.context)
            w.step();
}

// Closing the last box returns control to the operation, which may still
// have statements to run: the steps wait for the event loop, which runs only
// once the operation's handler has returned or it opens its next box.
void postWaiting()
{
    if (g_posted || waiting().empty() || !QCoreApplication::instance())
        return;
    g_posted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &runWaiting, Qt::QueuedConnection);
}

} // namespace

OperationScope::OperationScope()
{
    ++g_operationDepth;
}

OperationScope::~OperationScope()
{
    if (--g_operationDepth == 0)
        postWaiting();
}

void afterOperation(const QObject *context, std::function<void()> step)
{
    if (g_operationDepth == 0) {
        step();
        return;
    }
    waiting().push_back({context, std::move(step)});
}

Dialogs &dialogs()
{
    Q_ASSERT_X(g_dialogs, "dialogs", "no Dialogs implementation installed");
    return *g_dialogs;
}

void setDialogs(Dialogs *dialogs)
{
    g_dialogs = dialogs;
}

void ErrorBox(const QString &text)
{
    // An error can escape before the program has installed its boxes; it is
    // then written to the log rather than lost.
    if (!g_dialogs) {
        qWarning("%s", qUtf8Printable(text));
        return;
    }
    g_dialogs->message(text, QStringLiteral("Error"), Icon::Information, Buttons::Ok);
}

bool Dialogs::openUrl(const QUrl &) { return false; }

Answer MsgBox(const QString &text, Buttons buttons, const QString &title, Icon icon)
{
    return dialogs().message(text, title, icon, buttons);
}

bool AskYesNo(const QString &text, const QString &title, Icon icon)
{
    return dialogs().message(text, title, icon, Buttons::YesNo) == Answer::Yes;
}

std::optional<QString> InputBox(const QString &prompt, const QString &title, const QString &value)
{
    return dialogs().input(prompt, title, value);
}

void EndProgram()
{
    dialogs().endProgram();
}

} // namespace qinv::ui
