#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <typeinfo>

class QKeyEvent;

namespace qinv::ui {

// What happens to the calling window when a child window opens and closes.
enum class CallerOnOpen { Keep, Disable, Hide };
enum class CallerOnClose { Nothing, Enable, EnableAndFocus, ShowAndFocus };

// A window of the program. There is one shared instance per window class: the
// first touch creates it and runs its load step, closing destroys it, so the
// next touch starts again from the design values. Windows are top-level and
// modeless; a child disables (or hides) its caller instead of being modal.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // Window-level key preview: the window sees each key before its controls.
    void setKeyPreview(bool on) { m_keyPreview = on; }
    bool keyPreview() const { return m_keyPreview; }

    // Shows the window modeless. Its activate step runs before this returns
    // when it becomes the program's active window. A window whose opening
    // failed (a step of its load, or of the activation that first shows it,
    // failed and was shown: see noteFailedStep) does not stay open: it closes
    // and the window it was opened from gets the keys back, enabled, where
    // they were.
    void showForm();
    // Shows the window modeless as one of the boxes of `owner`, the window
    // whose step it tells about (a list of what a load refused): it changes
    // nothing there, so `owner` made active again straight from it is as
    // after one of its boxes, and its activate step does not run.
    void showAsBoxOf(Form &owner);
    // Shows the window modeless over `owner` as a box of it opens, but as an ordinary window: `owner` made active
    // again from it runs its activate step, as from any other window.
    void showOver(Form &owner);
    // Shows the window as a child of `caller`, applying the two rules to it.
    void showFrom(QWidget *caller, CallerOnOpen onOpen, CallerOnClose onClose);
    // Unloads the window as the program's own close does: the query-unload and
    // unload steps run; a disabled window is closed too.
    bool unload();

    bool isUnloading() const { return m_unloading; }

    // A window whose design size exceeds the available area of its screen
    // opens at that area's size; where its controls cannot shrink that far,
    // its contents scroll.
    void setVisible(bool visible) override;

    // Called by the application for every key this window's controls receive
    // while key preview is on; true consumes the key.
    bool previewKey(QKeyEvent *event) { return onKeyPreview(event); }

protected:
    virtual void onLoad() {}
    virtual void onActivate() {}
    // false refuses the closing.
    virtual bool onQueryUnload() { return true; }
    virtual void onUnload() {}
    virtual bool onKeyPreview(QKeyEvent *) { return false; }

    // Enter moves to the next field and Esc to the previous one (edit windows).
    bool moveFocusOnEnterEsc(QKeyEvent *event);

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class FormRegistry;
    friend void notifyActivated(Form *form);
    friend void activate(QWidget *widget);
    friend void rememberFocus(QWidget *widget);
    friend void noteFailedStep();
    void runLoad();
    void open();
    void runActivate() { onActivate(); }
    void fitToScreen();
    // Moves the window, not yet up, over `owner`, on that window's screen and all of it in sight.
    void placeOver(const Form &owner);
    // The size it opens at, frame aside.
    QSize openingSize();
    void scrollContents();
    void abandonOpening(QWidget *opener);
    // A window whose keys are with none of its controls gives them to the
    // one activate() names.
    void giveKeysToAControl();

    QString m_tag;
    bool m_keyPreview = false;
    bool m_unloading = false;
    bool m_scrolls = false;
    // The opening ends with the first showing; a step that failed before then
    // ends the window with it.
    bool m_opened = false;
    bool m_openingFailed = false;
    QPointer<QWidget> m_caller;
    CallerOnClose m_callerOnClose = CallerOnClose::Nothing;
    // The window this one was last shown as a box of (showAsBoxOf).
    QPointer<Form> m_boxOf;
    // The control that last had the keyboard: a window disabled while a child
    // is open loses its focus, and gets it back here when given back.
    QPointer<QWidget> m_lastFocus;
};

// Activation as the program means it: a window's activate step runs when it
// becomes the active window after another window of the program was active,
// never when it gets the activation back from one of its own boxes or from
// another application, nor when it gets it back straight from a window shown
// as one of its boxes (Form::showAsBoxOf). Desktop activations arrive here
// through Form::event; tests call it to play the desktop's part.
void notifyActivated(Form *form);
// Gives `widget` the focus of the desktop and, for a window of the program,
// runs its activate step at once by the rule above. A window given the focus
// passes it on to one of its controls: the one that has it, else the one that
// had it when the window was left, else its focus proxy, else the first in its
// tab order that the user fills in (a box that can be typed into or that its
// pick list fills, a list, a choice), never a button while there is such a
// control.
void activate(QWidget *widget);
// Marks `box` as one whose pick list F1 opens from it: the user fills it in
// through the list even when it takes no typed text, so a window whose first
// field it is opens in it.
void markFilledByPickList(QWidget *box);
// Notes that `widget` has the keyboard (it got the focus, a key or a click),
// so that its window can give it back there.
void rememberFocus(QWidget *widget);
// The window that was last activated, if still open.
Form *lastActiveForm();
// Notes that a step failed and its failure was shown to the user. A step of a
// window's opening (its load, or the activation that first shows it) that
// fails is the failure of the opening: the window closes once the opening is
// over (see Form::showForm). Outside an opening it changes nothing.
void noteFailedStep();

// The single instances.
class FormRegistry {
public:
    template <class T> static T &get()
    {
        if (auto *existing = find<T>())
            return *existing;
        auto *form = new T;
        add(typeid(T).name(), form);
        form->runLoad();
        return *form;
    }
    template <class T> static T *find() { return static_cast<T *>(lookup(typeid(T).name())); }
    template <class T> static bool isLoaded() { return find<T>() != nullptr; }

    static QList<Form *> loaded();
    // Ends every window at once, asking none and running no unload step.
    static void destroyAll();

private:
    friend class Form;
    static void add(const char *key, Form *form);
    static Form *lookup(const char *key);
    static void remove(Form *form);
};

// Touching a window loads it: forms::get<frmX>() is the window, loaded.
template <class T> T &form() { return FormRegistry::get<T>(); }

} // namespace qinv::ui
