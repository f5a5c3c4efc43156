#include "platform/ui/Form.h"

#include <map>
#include <string>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

namespace qinv::ui {

namespace {

std::map<std::string, QPointer<Form>> &instances()
{
    static std::map<std::string, QPointer<Form>> map;
    return map;
}

QPointer<Form> &lastActive()
{
    static QPointer<Form> form;
    return form;
}

} // namespace

Form::Form(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

Form::~Form() { FormRegistry::remove(this); }

void Form::runLoad() { onLoad(); }

void Form::showForm()
{
    show();
    raise();
    activate(this);
}

void Form::showFrom(QWidget *caller, CallerOnOpen onOpen, CallerOnClose onClose)
{
    m_caller = caller;
    m_callerOnClose = onClose;
    if (caller) {
        if (onOpen == CallerOnOpen::Disable)
            caller->setEnabled(false);
        else if (onOpen == CallerOnOpen::Hide)
            caller->hide();
    }
    showForm();
}

bool Form::unload() { return close(); }

bool Form::moveFocusOnEnterEsc(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress || event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return true;
    case Qt::Key_Escape:
        focusPreviousChild();
        return true;
    default:
        return false;
    }
}

bool Form::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        notifyActivated(this);
    return QWidget::event(event);
}

void Form::closeEvent(QCloseEvent *event)
{
    // The window manager's close box does nothing on a disabled window: its
    // child is still open and will give it back when it closes.
    if ((event->spontaneous() && !isEnabled()) || m_unloading) {
        event->ignore();
        return;
    }
    if (!onQueryUnload()) {
        event->ignore();
        return;
    }
    m_unloading = true;
    onUnload();
    FormRegistry::remove(this);
    event->accept();

    if (QWidget *caller = m_caller.data()) {
        switch (m_callerOnClose) {
        case CallerOnClose::Nothing:
            break;
        case CallerOnClose::Enable:
            caller->setEnabled(true);
            break;
        case CallerOnClose::EnableAndFocus:
            caller->setEnabled(true);
            activate(caller);
            break;
        case CallerOnClose::ShowAndFocus:
            caller->setEnabled(true);
            caller->show();
            activate(caller);
            break;
        }
    }
}

void notifyActivated(Form *form)
{
    if (!form || form->isUnloading() || lastActive() == form)
        return;
    lastActive() = form;
    form->runActivate();
}

void activate(QWidget *widget)
{
    if (!widget)
        return;
    QWidget *window = widget->window();
    window->activateWindow();
    widget->setFocus(Qt::ActiveWindowFocusReason);
    if (auto *form = qobject_cast<Form *>(window))
        notifyActivated(form);
}

Form *lastActiveForm() { return lastActive().data(); }

void FormRegistry::add(const char *key, Form *form) { instances()[key] = form; }

Form *FormRegistry::lookup(const char *key)
{
    auto &map = instances();
    const auto it = map.find(key);
    if (it == map.end())
        return nullptr;
    if (!it->second || it->second->isUnloading()) {
        map.erase(it);
        return nullptr;
    }
    return it->second.data();
}

void FormRegistry::remove(Form *form)
{
    auto &map = instances();
    for (auto it = map.begin(); it != map.end();) {
        if (it->second == form || !it->second)
            it = map.erase(it);
        else
            ++it;
    }
}

QList<Form *> FormRegistry::loaded()
{
    QList<Form *> list;
    for (const auto &[key, form] : instances())
        if (form && !form->isUnloading())
            list.append(form.data());
    return list;
}

void FormRegistry::destroyAll()
{
    instances().clear();
    lastActive() = nullptr;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        w->hide();
        w->deleteLater();
    }
}

} // namespace qinv::ui
