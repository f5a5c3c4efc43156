/*
 * Removes control characters other than tab, line feed and carriage return from text pasted or
 * dropped into text boxes. deliverCleaned wraps event delivery: a paste key, a middle-click paste
 * from the selection, a context menu or a drop aimed at a text box gets cleaned text, and every
 * other event passes through unchanged. Pastes briefly swap the clipboard's content for the
 * cleaned text through CleanedClipboard, which puts the content back afterwards. Drops deliver a
 * copy of the event that carries cleaned data.
 */
#include "platform/ui/PastedText.h"

#include <algorithm>
#include <memory>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace qinv::ui {

namespace {

bool isDropped(QChar c)
{
    // Other_Control covers the control codes; tab and line ends are kept so that many-line text
    // keeps its shape.
    return c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r';
}

bool hasDropped(const QString &text)
{
    return std::any_of(text.begin(), text.end(), isDropped);
}

// The text box an event goes to: a one-line box, or a many-line box, whose
// mouse and drops arrive at its viewport.
bool isTextBox(QObject *receiver)
{
    if (!receiver || !receiver->isWidgetType())
        return false;
    if (qobject_cast<QLineEdit *>(receiver) || qobject_cast<QTextEdit *>(receiver) ||
        qobject_cast<QPlainTextEdit *>(receiver))
        return true;
    // A many-line box receives mouse events and drops on its viewport, whose parent is the scroll
    // area.
    auto *area = qobject_cast<QAbstractScrollArea *>(receiver->parent());
    return area && area->viewport() == receiver &&
           (qobject_cast<QTextEdit *>(area) || qobject_cast<QPlainTextEdit *>(area));
}

std::unique_ptr<QMimeData> copyOf(const QMimeData &data)
{
    auto copy = std::make_unique<QMimeData>();
    // Every format is copied, because setMimeData below hands the old data to the clipboard, which
    // deletes it.
    for (const QString &format : data.formats())
        copy->setData(format, data.data(format));
    return copy;
}

// The clipboard holding only the cleaned text while a paste reads it; its
// own content comes back afterwards, unless something was copied meanwhile.
class CleanedClipboard {
public:
    explicit CleanedClipboard(QClipboard::Mode mode) : m_mode(mode)
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        const QMimeData *data = clipboard->mimeData(mode);
        // With nothing to clean, m_saved stays null, active() is false and restoring does nothing.
        if (!data || !data->hasText() || !hasDropped(data->text()))
            return;
        m_saved = copyOf(*data);
        auto *cleaned = new QMimeData;
        cleaned->setText(withoutControlCharacters(data->text()));
        m_cleaned = cleaned;
        // The clipboard owns the cleaned data; m_cleaned is kept only to recognise it later.
        clipboard->setMimeData(cleaned, mode);
    }
    ~CleanedClipboard() { restore(); }
    CleanedClipboard(const CleanedClipboard &) = delete;
    CleanedClipboard &operator=(const CleanedClipboard &) = delete;

    bool active() const { return m_saved != nullptr; }

    void restore()
    {
        if (!m_saved)
            return;
        QClipboard *clipboard = QGuiApplication::clipboard();
        // The saved content comes back only if the clipboard still holds the cleaned data;
        // anything copied meanwhile is kept and the saved copy is dropped.
        if (clipboard->mimeData(m_mode) == m_cleaned)
            clipboard->setMimeData(m_saved.release(), m_mode);
        m_saved.reset();
    }

private:
    QClipboard::Mode m_mode;
    std::unique_ptr<QMimeData> m_saved;
    const QMimeData *m_cleaned = nullptr;
};

bool deliverDrop(QObject *receiver, QDropEvent *event, const std::function<bool(QObject *, QEvent *)> &deliver)
{
    const QMimeData *data = event->mimeData();
    if (!data || !data->hasText() || !hasDropped(data->text()))
        return deliver(receiver, event);
    // The cleaned data lives on the stack, and only for as long as the copied event is being
    // delivered.
    QMimeData cleaned;
    cleaned.setText(withoutControlCharacters(data->text()));
    QDropEvent changed(event->position(), event->possibleActions(), &cleaned, event->buttons(), event->modifiers(),
                       event->type());
    changed.setDropAction(event->dropAction());
    const bool result = deliver(receiver, &changed);
    // Acceptance and drop action are copied back, so the drag source sees what the box did.
    event->setAccepted(changed.isAccepted());
    if (changed.isAccepted())
        event->setDropAction(changed.dropAction());
    return result;
}

// The box's menu reads the clipboard when its "Paste" is chosen, after the
// event that opened it: the cleaned clipboard stays until the menu is gone.
bool deliverContextMenu(QObject *receiver, QEvent *event, const std::function<bool(QObject *, QEvent *)> &deliver)
{
    // The object is shared so that the menu's hide handler can keep the swap alive after this
    // function returns.
    auto cleaned = std::make_shared<CleanedClipboard>(QClipboard::Clipboard);
    if (!cleaned->active())
        return deliver(receiver, event);
    QWidget *before = QApplication::activePopupWidget();
    const bool result = deliver(receiver, event);
    QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // If no new menu opened, cleaned dies on return and the content is restored at once.
    if (!menu || menu == before)
        return result;
    // The chosen entry runs right after the menu hides; then the content comes back.
    QObject::connect(menu, &QMenu::aboutToHide, menu,
                     [cleaned] { QTimer::singleShot(0, [cleaned] { cleaned->restore(); }); });
    return result;
}

} // namespace

QString withoutControlCharacters(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (!isDropped(c))
            kept += c;
    return kept;
}

bool deliverCleaned(QObject *receiver, QEvent *event, const std::function<bool(QObject *, QEvent *)> &deliver)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (isTextBox(receiver) && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
            // A paste key reads the clipboard during delivery, so the swap lasts only as long as
            // this scope.
            CleanedClipboard cleaned(QClipboard::Clipboard);
            return deliver(receiver, event);
        }
        break;
    case QEvent::MouseButtonRelease:
        // Middle-click pastes the selection clipboard, so it is cleaned only where the platform
        // has one.
        if (isTextBox(receiver) && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection()) {
            CleanedClipboard cleaned(QClipboard::Selection);
            return deliver(receiver, event);
        }
        break;
    case QEvent::ContextMenu:
        if (isTextBox(receiver))
            return deliverContextMenu(receiver, event, deliver);
        break;
    case QEvent::Drop:
        if (isTextBox(receiver))
            return deliverDrop(receiver, static_cast<QDropEvent *>(event), deliver);
        break;
    default:
        break;
    }
    return deliver(receiver, event);
}

} // namespace qinv::ui
