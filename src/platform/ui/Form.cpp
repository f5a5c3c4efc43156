#include "platform/ui/Form.h"

#include <algorithm>
#include <map>
#include <string>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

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

// The window that was active when the one active now, shown as a box of it,
// was made active: made active again straight from there, it is back from one
// of its boxes. Kept apart from the box, which may be gone by then.
QPointer<Form> &leftForItsBox()
{
    static QPointer<Form> form;
    return form;
}

// The window whose opening step (its load, its first activation) is running.
QPointer<Form> &openingForm()
{
    static QPointer<Form> form;
    return form;
}

class OpeningStep {
public:
    explicit OpeningStep(Form *form) : m_outer(openingForm()) { openingForm() = form; }
    ~OpeningStep() { openingForm() = m_outer; }
    OpeningStep(const OpeningStep &) = delete;
    OpeningStep &operator=(const OpeningStep &) = delete;

private:
    QPointer<Form> m_outer;
};

QMargins windowFrameOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

// The window manager's frame around `window`: its own once it has been up,
// else that of another window of the program, else none yet.
QMargins knownWindowFrame(const QWidget *window)
{
    if (window->isVisible())
        return windowFrameOf(window);
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows)
        if (other != window && other->isVisible() && qobject_cast<const Form *>(other))
            return windowFrameOf(other);
    return {};
}

// Where a window whose frame is `outer` goes for all of it to be inside `area`: moved the least that does it, its
// top left corner in the area where it is the larger.
QPoint insideArea(const QRect &outer, const QRect &area)
{
    return {std::clamp(outer.left(), area.left(), std::max(area.left(), area.left() + area.width() - outer.width())),
            std::clamp(outer.top(), area.top(), std::max(area.top(), area.top() + area.height() - outer.height()))};
}

bool takesKeyboard(const QWidget *control, const QWidget *window)
{
    return control && control != window && control->window() == window && control->isEnabled() &&
           control->isVisibleTo(window);
}

constexpr char filledByPickList[] = "qinvFilledByPickList";

// A control the user fills in or chooses from: not a button, which closes or
// acts on a key, nor a box that only shows. A box that takes no typed text but
// is filled by its pick list, which F1 opens there, is filled in all the same.
bool fillsIn(const QWidget *control)
{
    if (qobject_cast<const QPushButton *>(control) || qobject_cast<const QToolButton *>(control) ||
        qobject_cast<const QTabBar *>(control))
        return false;
    if (control->property(filledByPickList).toBool())
        return true;
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return !edit->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(control))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(control))
        return !plain->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(control))
        return !spin->isReadOnly();
    return true;
}

QWidget *firstInTabOrder(QWidget *window, bool fillsInOnly)
{
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && takesKeyboard(w, window) &&
            (!fillsInOnly || fillsIn(w)))
            return w;
    return nullptr;
}

// Where the keyboard goes when `window` itself is given the focus: a window
// never keeps it, since no key typed to it would reach a control. A window
// that names no control opens in the first one the user fills in, so that
// neither a typed code goes nowhere nor Space or Enter presses a button that
// happens to come first in the tab order.
QWidget *keyboardTarget(QWidget *window, QWidget *remembered)
{
    if (takesKeyboard(window->focusWidget(), window))
        return window->focusWidget();
    if (takesKeyboard(remembered, window))
        return remembered;
    if (window->focusProxy())
        return window;
    if (QWidget *first = firstInTabOrder(window, true))
        return first;
    if (QWidget *first = firstInTabOrder(window, false))
        return first;
    return window;
}

} // namespace

Form::Form(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

Form::~Form() { FormRegistry::remove(this); }

void Form::runLoad()
{
    OpeningStep step(this);
    try {
        onLoad();
    } catch (...) {
        // A load that broke off leaves no half-loaded window behind: the next
        // touch loads it anew.
        m_unloading = true;
        FormRegistry::remove(this);
        deleteLater();
        throw;
    }
}

void Form::showForm()
{
    // Shown as an ordinary window, it is nobody's box any more, even while it is the active one.
    if (m_boxOf && lastActive() == this)
        leftForItsBox() = nullptr;
    m_boxOf = nullptr;
    open();
}

void Form::showAsBoxOf(Form &owner)
{
    // Named before the showing, whose activation looks at it.
    m_boxOf = &owner;
    placeOver(owner);
    open();
}

void Form::showOver(Form &owner)
{
    placeOver(owner);
    showForm();
}

void Form::placeOver(const Form &owner)
{
    // Where a box opens: over its window, on that window's screen, all of it in sight. One already up stays where
    // the user has it.
    if (isVisible() || !owner.screen())
        return;
    QScreen *screen = owner.screen();
    setScreen(screen);
    QRect outer({}, openingSize().grownBy(knownWindowFrame(this)));
    outer.moveCenter(owner.frameGeometry().center());
    move(insideArea(outer, screen->availableGeometry()));
}

void Form::open()
{
    if (m_opened) {
        show();
        raise();
        activate(this);
        return;
    }
    m_opened = true;
    // The window the user was in when this one was asked for.
    QPointer<QWidget> opener = m_caller ? m_caller->window() : static_cast<QWidget *>(lastActiveForm());
    // A window whose load failed is not shown at all.
    if (!m_openingFailed) {
        show();
        raise();
        try {
            OpeningStep step(this);
            activate(this);
        } catch (...) {
            abandonOpening(opener);
            throw;
        }
    }
    if (m_openingFailed)
        abandonOpening(opener);
}

void Form::abandonOpening(QWidget *opener)
{
    m_openingFailed = true;
    QPointer<QWidget> back = opener;
    // A window that the failed opening opened in turn keeps the keys.
    Form *active = lastActiveForm();
    const bool keysHere = !active || active == this || active == back;
    if (!m_unloading && !close())
        return;
    if (!back || back == this || !keysHere)
        return;
    if (auto *form = qobject_cast<Form *>(back.data()); form && form->isUnloading())
        return;
    // Enabled first: the window manager gives a disabled window the keys too,
    // and none of them would reach a control.
    back->setEnabled(true);
    if (back && back->isVisible())
        activate(back);
}

void Form::showFrom(QWidget *caller, CallerOnOpen onOpen, CallerOnClose onClose)
{
    m_caller = caller;
    m_callerOnClose = onClose;
    if (caller) {
        // Disabling the caller takes its focus away: it is noted first.
        rememberFocus(caller->window()->focusWidget());
        if (onOpen == CallerOnOpen::Disable)
            caller->setEnabled(false);
        else if (onOpen == CallerOnOpen::Hide)
            caller->hide();
    }
    showForm();
}

bool Form::unload() { return close(); }

void Form::setVisible(bool visible)
{
    const bool showing = visible && !isVisible();
    if (showing)
        fitToScreen();
    QWidget::setVisible(visible);
    // The frame is known for certain once the window is up: a window that
    // fitted only without it is fitted again.
    if (showing && isVisible())
        fitToScreen();
}

void Form::fitToScreen()
{
    QScreen *screen = this->screen();
    if (!screen || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = knownWindowFrame(this);
    const QSize room = area.marginsRemoved(frame).size();
    const QSize wanted = openingSize();
    if (wanted.width() <= room.width() && wanted.height() <= room.height())
        return;
    const QSize target = wanted.boundedTo(room);
    if (minimumWidth() > target.width() || minimumHeight() > target.height())
        scrollContents();
    resize(target);
    // The whole window, frame and all, inside the area.
    move(insideArea(QRect(pos(), target.grownBy(frame)), area));
}

QSize Form::openingSize()
{
    ensurePolished();
    if (QLayout *own = layout())
        own->activate();
    // The one it was given, or what its layout asks, never below what its controls need.
    const QSize design = isVisible() || testAttribute(Qt::WA_Resized) ? size() : sizeHint();
    return design.expandedTo(minimumSize());
}

void Form::scrollContents()
{
    QLayout *contents = layout();
    if (m_scrolls || !contents)
        return;
    m_scrolls = true;
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollForm"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    // The page is in the window before it takes the layout over, so that the
    // controls never leave the window and keep their tab order.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("scrollFormPage"));
    scroll->setWidget(page);
    const auto loose = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    page->setLayout(contents);
    // Controls the window places itself go along, where they were.
    for (QWidget *control : loose)
        if (control != scroll && control->parentWidget() == this && !control->isWindow()) {
            const QRect place = control->geometry();
            control->setParent(page);
            control->setGeometry(place);
        }
    // What the old layout asked of the window no longer holds: the scroll
    // area takes any size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scroll);
}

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
    if (event->type() == QEvent::WindowActivate) {
        // The platform would hand a window whose keys are with no control to
        // the first of its tab order, a button as often as not: the program's
        // own choice comes first.
        giveKeysToAControl();
        notifyActivated(this);
    }
    // Disabling took the focus from the control that had it (while the window
    // was busy, or waited for a child): enabled again, it is given back there.
    if (event->type() == QEvent::EnabledChange && isEnabled() && isVisible())
        giveKeysToAControl();
    return QWidget::event(event);
}

void Form::giveKeysToAControl()
{
    if (takesKeyboard(focusWidget(), this))
        return;
    QWidget *target = keyboardTarget(this, m_lastFocus);
    if (target != this || focusProxy())
        target->setFocus(Qt::ActiveWindowFocusReason);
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
    const bool backFromItsBox = leftForItsBox() == form;
    leftForItsBox() = form->m_boxOf && form->m_boxOf == lastActive() ? form->m_boxOf.data() : nullptr;
    lastActive() = form;
    if (!backFromItsBox)
        form->runActivate();
}

void activate(QWidget *widget)
{
    if (!widget)
        return;
    QWidget *window = widget->window();
    auto *form = qobject_cast<Form *>(window);
    // Chosen before the activation: the platform's own activation may already
    // hand the keys to the first control of the tab order.
    QWidget *target = widget == window ? keyboardTarget(window, form ? form->m_lastFocus.data() : nullptr) : widget;
    window->activateWindow();
    target->setFocus(Qt::ActiveWindowFocusReason);
    if (form) {
        rememberFocus(window->focusWidget());
        notifyActivated(form);
    }
}

void markFilledByPickList(QWidget *box)
{
    box->setProperty(filledByPickList, true);
}

void rememberFocus(QWidget *widget)
{
    if (!widget)
        return;
    auto *form = qobject_cast<Form *>(widget->window());
    if (!form || widget == form)
        return;
    // A cell editor lives only while its cell is edited: the view is the control.
    for (QWidget *up = widget->parentWidget(); up && up != form; up = up->parentWidget())
        if (auto *view = qobject_cast<QAbstractItemView *>(up)) {
            widget = view;
            break;
        }
    if (widget->focusPolicy() != Qt::NoFocus)
        form->m_lastFocus = widget;
}

Form *lastActiveForm() { return lastActive().data(); }

void noteFailedStep()
{
    if (Form *form = openingForm().data())
        form->m_openingFailed = true;
}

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
    leftForItsBox() = nullptr;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        w->hide();
        w->deleteLater();
    }
}

} // namespace qinv::ui
