/*
 * Key rules for the program's boxes and helpers for its lists and combos. Each Install call adds a
 * KeyStep to a single KeyFilter owned by the line edit. That filter catches typed keys,
 * input-method commits, the context-menu paste, middle-button paste and drops. It runs every
 * character through the steps in order and hands the surviving text back to the box as a rebuilt
 * event. While that rebuilt event is delivered, a flag keeps the filter from catching it again.
 * The remaining functions select focused text, set the program-wide pointer, size view columns and
 * fill combos whose chosen key lives in the "Tag" property.
 */
#include "shell/Teclas.h"

#include <vector>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include "platform/db/Recordset.h"
#include "platform/ini/Ini.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/ListView.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Session.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

// Character codes the filters compare against; Backspace, Enter and Esc pass the numeric filter so
// that editing keys keep working.
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kPoint = 46;
constexpr int kSmallEnye = 241;   // ñ
constexpr int kCapitalEnye = 209; // Ñ

// Name of the dynamic property that ControlTag, SetControlTag and the combo helpers all share.
const char *const kTagProperty = "Tag";

bool isDigit(int k)
{
    return k >= '0' && k <= '9';
}

// The "Paste" entry of a box's standard menu: named by newer Qt versions,
// known by its (translated) caption before the shortcut on older ones.
QAction *pasteActionOf(const QMenu *menu)
{
    // Translated in QLineEdit's context so it matches the menu's caption; section before the tab
    // strips the shortcut, so "&Paste\tCtrl+V" compares as "&Paste".
    const QString caption = QLineEdit::tr("&Paste");
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions)
        if (action->objectName() == QLatin1String("edit-paste") ||
            action->text().section(QLatin1Char('\t'), 0, 0) == caption)
            return action;
    return nullptr;
}

// The steps of one box, run on every character typed into it and on every
// text pasted or dropped into it: a paste must not bring in what typing could
// not (small letters in a code box, letters in an amount, a longer login).
// Texts the program sets itself are never filtered.
class KeyFilter final : public QObject {
public:
    // Parented to the box, so the filter lives and dies with it.
    explicit KeyFilter(QLineEdit *edit) : QObject(edit), m_edit(edit) { edit->installEventFilter(this); }

    // Reuses the filter already attached to the box, so several Install calls add to one step
    // list; InstallAmountFilter relies on this to chain two steps.
    static KeyFilter *of(QLineEdit *edit)
    {
        for (QObject *child : edit->children())
            if (auto *existing = dynamic_cast<KeyFilter *>(child))
                return existing;
        return new KeyFilter(edit);
    }

    void add(KeyStep step) { m_steps.push_back(std::move(step)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // While resend delivers the rebuilt event, the filter lets it through; without the flag
        // the event would be filtered again, or recursion would follow.
        if (watched != m_edit || m_resending)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return onKey(static_cast<QKeyEvent *>(event));
        case QEvent::InputMethod:
            return onInputMethod(static_cast<QInputMethodEvent *>(event));
        case QEvent::ContextMenu:
            return onContextMenu(static_cast<QContextMenuEvent *>(event));
        case QEvent::MouseButtonRelease:
            return onMouseRelease(static_cast<QMouseEvent *>(event));
        case QEvent::Drop:
            return onDrop(static_cast<QDropEvent *>(event));
        default:
            return false;
        }
    }

private:
    // The characters that survive the steps; false when nothing changed.
    // Control characters are keys, not text: typed, they keep their editing
    // meaning; pasted, a one-line box has no place for them.
    bool filter(const QString &typed, QString *kept, bool pasted = false) const
    {
        bool changed = false;
        for (const QChar ch : typed) {
            int code = ch.unicode();
            // Pasted control characters are dropped and count as a change; typed ones are kept as
            // they are and never reach the steps.
            if (code < 32 || code == 127) {
                if (pasted)
                    changed = true;
                else
                    *kept += ch;
                continue;
            }
            const int original = code;
            for (const auto &step : m_steps) {
                // Each step sees the box's text plus what this call has already kept. Pasting
                // "1.2.3" into an empty amount box gives "1.23": the second point meets the text
                // "1.2", which holds a point, so FilterDecimalPointKey returns 0.
                code = step(m_edit->text() + *kept, code);
                // A 0 cancels the character and skips the remaining steps.
                if (code == 0)
                    break;
            }
            // A replacement counts as a change too, for example 'a' turned into 'A' by
            // ConvertKeyToUpper.
            changed = changed || code != original;
            if (code != 0)
                *kept += QChar(char16_t(code));
        }
        return changed;
    }

    QString filterPasted(const QString &text) const
    {
        QString kept;
        filter(text, &kept, true);
        return kept;
    }

    bool onKey(QKeyEvent *key)
    {
        // The paste shortcut is routed through the filtered paste; the box's own paste would
        // bypass the steps.
        if (key->matches(QKeySequence::Paste)) {
            paste(QClipboard::Clipboard);
            return true;
        }
        // Shortcuts are not typing; AltGr arrives as Ctrl+Alt on some desktops.
        const auto mods = key->modifiers();
        const bool ctrlOrMeta = mods & (Qt::ControlModifier | Qt::MetaModifier);
        const bool altGr = (mods & Qt::ControlModifier) && (mods & Qt::AltModifier);
        // Ctrl or Meta shortcuts pass unfiltered unless Ctrl and Alt come together (AltGr). Keys
        // with no text, such as arrows, also pass.
        if ((ctrlOrMeta && !altGr) || key->text().isEmpty())
            return false;
        QString kept;
        // Nothing changed: the original event goes on to the box untouched.
        if (!filter(key->text(), &kept))
            return false;
        // When every character was cancelled, the key is swallowed with no resend.
        if (!kept.isEmpty()) {
            // The rebuilt event keeps key code, modifiers, auto-repeat and count; only the text is
            // replaced.
            QKeyEvent changed(key->type(), key->key(), mods, kept, key->isAutoRepeat(), key->count());
            resend(&changed);
        }
        return true;
    }

    // Composed characters (dead keys, input methods) are typed keys too.
    bool onInputMethod(QInputMethodEvent *ime)
    {
        QString kept;
        // Only committed text is filtered; an event carrying just preedit text goes through as it
        // is.
        if (ime->commitString().isEmpty() || !filter(ime->commitString(), &kept))
            return false;
        QInputMethodEvent changed(ime->preeditString(), ime->attributes());
        // The replacement range of the original commit is kept, so composed characters still
        // replace what the input method meant.
        changed.setCommitString(kept, ime->replacementStart(), ime->replacementLength());
        resend(&changed);
        return true;
    }

    // The box's own menu, with its "Paste" going through the steps.
    bool onContextMenu(QContextMenuEvent *event)
    {
        QMenu *menu = m_edit->createStandardContextMenu();
        // popup does not block, so the heap-allocated menu frees itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (QAction *pasteAction = pasteActionOf(menu)) {
            // Removes the box's own paste connection, so only the filtered paste runs when the
            // entry is chosen.
            disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
            connect(pasteAction, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard); });
        }
        menu->popup(event->globalPos());
        return true;
    }

    // The middle button pastes the desktop's selection where the platform has one.
    bool onMouseRelease(QMouseEvent *event)
    {
        // Acts only on a middle-button release inside an editable box on a platform with a
        // selection clipboard; any other release goes on to the box.
        if (event->button() != Qt::MiddleButton || m_edit->isReadOnly() ||
            !QGuiApplication::clipboard()->supportsSelection() || !m_edit->rect().contains(event->position().toPoint()))
            return false;
        // Deselecting first makes the selection paste insert at the caret instead of replacing
        // selected text.
        m_edit->deselect();
        paste(QClipboard::Selection);
        return true;
    }

    // A dropped text is filtered and then dropped as the box would drop it.
    bool onDrop(QDropEvent *event)
    {
        const QMimeData *data = event->mimeData();
        if (!data || !data->hasText())
            return false;
        QString kept;
        if (!filter(data->text(), &kept, true))
            return false;
        // Local mime data is enough because sendEvent delivers the rebuilt drop before this
        // function returns.
        QMimeData filtered;
        filtered.setText(kept);
        QDropEvent changed(event->position(), event->possibleActions(), &filtered, event->buttons(), event->modifiers(),
                           event->type());
        changed.setDropAction(event->dropAction());
        resend(&changed);
        // Acceptance and action are copied back so the drag source learns how the rebuilt drop
        // ended.
        event->setAccepted(changed.isAccepted());
        if (changed.isAccepted())
            event->setDropAction(changed.dropAction());
        return true;
    }

    void paste(QClipboard::Mode mode)
    {
        if (m_edit->isReadOnly())
            return;
        const QString kept = filterPasted(QGuiApplication::clipboard()->text(mode));
        // With nothing left after filtering, insert("") still deletes a selection, as a paste
        // would replace it; with no selection, nothing happens.
        if (!kept.isEmpty() || m_edit->hasSelectedText())
            m_edit->insert(kept);
    }

    void resend(QEvent *event)
    {
        m_resending = true;
        // sendEvent is synchronous, so the flag covers exactly this one delivery.
        QCoreApplication::sendEvent(m_edit, event);
        m_resending = false;
    }

    QLineEdit *m_edit;
    std::vector<KeyStep> m_steps;
    bool m_resending = false;
};

void selectWholeLine(QWidget *w)
{
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        line->home(false);
        line->end(true);
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // An editable combo selects through its line edit; a non-editable combo has no text to
        // select.
        if (combo->lineEdit())
            selectWholeLine(combo->lineEdit());
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
        spin->selectAll();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
        // For multi-line boxes only the caret's current line is selected, not the whole text.
        plain->moveCursor(QTextCursor::StartOfLine);
        plain->moveCursor(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    } else if (auto *rich = qobject_cast<QTextEdit *>(w)) {
        rich->moveCursor(QTextCursor::StartOfLine);
        rich->moveCursor(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    }
}

// Shows `text` in a combo: the row with that text when there is one, else the
// text itself, as the list combo showed any text it was given.
void showComboText(QComboBox *combo, const QString &text)
{
    // Matches exact and case-sensitive, so "codigo" does not choose the "Codigo" row.
    const int row = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row >= 0) {
        combo->setCurrentIndex(row);
    } else if (combo->isEditable()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    } else {
        combo->setCurrentIndex(-1);
        // A non-editable combo cannot hold free text, so the text shows as the placeholder with no
        // row chosen.
        combo->setPlaceholderText(text);
    }
}

} // namespace

int FilterDecimalPointKey(const QString &text, int keyAscii)
{
    // Example: "12.5" with '.' gives 0, while "125" with '.' gives 46.
    if (keyAscii == kPoint && text.contains(QLatin1Char('.')))
        return 0;
    return keyAscii;
}

int FilterNumericKey(int keyAscii)
{
    // Inside KeyFilter, control codes are kept before any step runs, so Backspace, Enter and Esc
    // matter here only to callers that pass them in directly.
    if (isDigit(keyAscii) || keyAscii == kPoint || keyAscii == kBackspace || keyAscii == kEsc || keyAscii == kEnter)
        return keyAscii;
    return 0;
}

int FilterDigitKey(int keyAscii)
{
    return isDigit(keyAscii) || keyAscii == kBackspace ? keyAscii : 0;
}

int ConvertKeyToUpper(int keyAscii)
{
    // ASCII small letters sit 32 above capitals ('a' 97 becomes 'A' 65); ñ 241 becomes Ñ 209, and
    // other accented letters pass unchanged.
    if (keyAscii >= 'a' && keyAscii <= 'z')
        keyAscii -= 32;
    if (keyAscii == kSmallEnye)
        keyAscii = kCapitalEnye;
    return keyAscii;
}

int ConvertKeyToLower(int keyAscii)
{
    if (keyAscii >= 'A' && keyAscii <= 'Z')
        keyAscii += 32;
    if (keyAscii == kCapitalEnye)
        keyAscii = kSmallEnye;
    return keyAscii;
}

void InstallKeyFilter(QLineEdit *edit, KeyStep step)
{
    KeyFilter::of(edit)->add(std::move(step));
}

void InstallNumericFilter(QLineEdit *edit)
{
    InstallKeyFilter(edit, [](const QString &, int k) { return FilterNumericKey(k); });
}

void InstallDecimalPointFilter(QLineEdit *edit)
{
    InstallKeyFilter(edit, FilterDecimalPointKey);
}

void InstallAmountFilter(QLineEdit *edit)
{
    // Numeric runs first, so a letter is already 0 and never reaches the point step.
    InstallNumericFilter(edit);
    InstallDecimalPointFilter(edit);
}

void InstallDigitFilter(QLineEdit *edit)
{
    InstallKeyFilter(edit, [](const QString &, int k) { return FilterDigitKey(k); });
}

void InstallUpperCase(QLineEdit *edit)
{
    InstallKeyFilter(edit, [](const QString &, int k) { return ConvertKeyToUpper(k); });
}

void InstallLowerCase(QLineEdit *edit)
{
    InstallKeyFilter(edit, [](const QString &, int k) { return ConvertKeyToLower(k); });
}

void SelectFieldText()
{
    // A zero-delay shot runs once control returns to the event loop, after the focusing click is
    // handled, and selects whatever box holds the focus at that moment.
    QTimer::singleShot(0, qApp, [] {
        if (QWidget *focused = QApplication::focusWidget())
            selectWholeLine(focused);
    });
}

void InstallSelectOnFocus(QWidget *box)
{
    // The keys given back with the window find the text as the user left it.
    ui::OnEnterFromSibling(box, [] { SelectFieldText(); });
}

qint16 GetCheckValue(qint16 flag)
{
    // -1 and any other non-zero flag give 1; 0 gives 0.
    return flag != 0 ? 1 : 0;
}

void SetCustomCursor()
{
    SetCustomCursor(ui::form<zCommon>().ListaDeIconos().picture(1));
}

void SetCustomCursor(const QPixmap &picture)
{
    // One pointer for the whole program, replaced rather than stacked, so
    // that a single restore gives the usual pointer back.
    const QCursor cursor(picture);
    // Qt keeps override cursors in a stack; changing the top entry instead of pushing keeps a
    // single entry, so one restore brings back the usual pointer.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

void AutoSizeListViewColumns(QAbstractItemView *view, int column)
{
    QHeaderView *header = nullptr;
    if (auto *table = qobject_cast<QTableView *>(view))
        header = table->horizontalHeader();
    else if (auto *tree = qobject_cast<QTreeView *>(view))
        header = tree->header();
    // Only table and tree views have a header here; any other view, or a view with no model, is
    // left as it is.
    if (!header || !view->model())
        return;
    // The program's lists measure every row; the toolkit's own measure reads a
    // thousand, and cuts a wider text further down.
    auto *list = qobject_cast<ui::ListView *>(view);
    auto fit = [&](int c) { header->resizeSection(c, list ? list->widestCellWidth(c) : view->sizeHintForColumn(c)); };
    if (column >= 0) {
        // A column past the last one is ignored; any negative column sizes every shown column.
        if (column < header->count())
            fit(column);
    } else {
        // Hidden columns hold keys and stay hidden.
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                fit(c);
    }
    view->viewport()->update();
}

QString ControlTag(const QObject *control)
{
    return control->property(kTagProperty).toString();
}

void SetControlTag(QObject *control, const QString &tag)
{
    control->setProperty(kTagProperty, tag);
}

void FillDbCombo(ui::KeyCombo *combo, const QString &textField, const QString &keyField, const QString &sql,
                 bool addFirstRow, const QString &keyKind, const QString &firstRowText)
{
    combo->setEditable(false);
    combo->clearRows();
    combo->setCurrentIndex(-1);
    // The Tag is cleared so that a key from the previous contents does not survive the refill.
    SetControlTag(combo, QString());
    if (addFirstRow)
        combo->addRow(firstRowText, keyKind == QLatin1String("N") ? QStringLiteral("0") : QString());
    db::Recordset rs = RunSql(sql);
    for (; !rs.eof(); rs.moveNext())
        combo->addRow(rs.field(textField).textOr(QString()), rs.field(keyField).textOr(QString()));
    // Set again after filling, so no row is chosen whatever the additions selected.
    combo->setCurrentIndex(-1);
}

void KeepChosenKey(ui::KeyCombo *combo)
{
    // activated fires only on a user's choice, so programmatic changes of the current row leave
    // the Tag alone.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [combo](int row) { SetControlTag(combo, combo->keyAt(row)); });
}

void ShowKeptChoice(ui::KeyCombo *combo, const QString &key, const QString &text)
{
    int row = -1;
    // The first row matching both key and text wins; a key alone does not choose a row.
    for (int i = 0; i < combo->count() && row < 0; ++i)
        if (combo->keyAt(i) == key && combo->itemText(i) == text)
            row = i;
    if (row >= 0)
        combo->setCurrentIndex(row);
    else
        combo->showUnlisted(text);
    // The Tag takes the key even when the pair is unlisted and only shown as text.
    SetControlTag(combo, key);
}

QString KeptKey(const ui::KeyCombo *combo)
{
    return ControlTag(combo);
}

void FillSearchModeCombo(ui::KeyCombo *combo)
{
    combo->clearRows();
    combo->addRow(QStringLiteral("Codigo"), QStringLiteral("C"));
    combo->addRow(QStringLiteral("Descripción"), QStringLiteral("D"));
    combo->addRow(QStringLiteral("Barra Presentación"), QStringLiteral("B"));
    // Per-user INI section; a missing key gives "C" and a missing text gives "Codigo".
    const QString section = gLogin.gIdUsuario + QLatin1String("-BC");
    const QString &ini = gConnections.gIniFile;
    SetControlTag(combo, ReadIniValue(ini, section, QStringLiteral("Key"), QStringLiteral("C")));
    // Key and text are read separately, and the shown row is found by its text alone.
    showComboText(combo, ReadIniValue(ini, section, QStringLiteral("Txt"), QStringLiteral("Codigo")));
}

void FillMonedaCombo(QComboBox *combo)
{
    db::Recordset rs = RunSql(QStringLiteral("Exec vekGetMonedas @OPCION='A'"));
    combo->clear();
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant id = rs.field(QStringLiteral("IDMONEDA")).value();
        const QString description = rs.field(QStringLiteral("DESCRIPCION")).toText();
        // The shown text pads the id to width 5 before " - " and the description, while the item
        // data holds the id with width 0.
        combo->addItem(PadText(id, 5, QStringLiteral("D")) + QLatin1String(" - ") + description,
                       PadText(id, 0, QStringLiteral("D")));
    }
    // With no currency there is nothing to choose, and nothing is chosen.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

} // namespace qinv
