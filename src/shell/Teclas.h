#pragma once

#include <QString>

#include <functional>

class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QObject;
class QPixmap;
class QWidget;

namespace qinv::ui {
class KeyCombo;
}

// The keyboard rules every window shares (codes and names in upper case,
// amounts with digits and one decimal point, whole text selected on focus)
// and the ways lists are filled.
namespace qinv {

// Key filters on the character code of a typed key (the codes of the
// Windows-1252 characters, which are their Unicode values up to 255: "ñ" is
// 241). Each returns the code to keep: the same code, another character, or 0
// to cancel the key. They serve as grid column filters too.
int FilterDecimalPointKey(const QString &text, int keyAscii); // "." when the text already holds one: 0
int FilterNumericKey(int keyAscii);                           // digits, ".", Backspace, Esc, Enter
int FilterDigitKey(int keyAscii);                             // digits and Backspace only
int ConvertKeyToUpper(int keyAscii);                          // a-z and ñ to capitals; accents stay
int ConvertKeyToLower(int keyAscii);                          // A-Z and Ñ to small letters

// One step of a box's key handling: the box's current text and the typed code
// in, the code to keep out.
using KeyStep = std::function<int(const QString &text, int keyAscii)>;

// Adds a step to the characters typed into `edit`; steps run in the order
// they were added, as one key-press handler calling the filters in turn.
// Text pasted (keys, the box's menu, the middle button) or dropped into the
// box passes through the same steps, character by character, and loses its
// control characters; text the program sets is not filtered. Shortcuts work,
// and the control keys (Backspace, Enter, Esc, Tab) keep their editing and
// navigation meaning, which the windows handle when the key goes down.
void InstallKeyFilter(QLineEdit *edit, KeyStep step);
void InstallNumericFilter(QLineEdit *edit);      // FilterNumericKey
void InstallDecimalPointFilter(QLineEdit *edit); // FilterDecimalPointKey
void InstallAmountFilter(QLineEdit *edit);       // FilterNumericKey, then FilterDecimalPointKey
void InstallDigitFilter(QLineEdit *edit);        // FilterDigitKey
void InstallUpperCase(QLineEdit *edit);          // ConvertKeyToUpper
void InstallLowerCase(QLineEdit *edit);          // ConvertKeyToLower

// Selects the whole text of the box that has the focus (the caret to the
// start, then a selection to the end of the line). It runs once the current
// event is over, so the click that gave the focus does not undo it.
void SelectFieldText();
// Calls SelectFieldText whenever the user goes to `box`, its window opens in
// it or a step of its window moves the keys to it (see ui::OnEnterFromSibling);
// the keys given back with the window where they were find the text as it was
// left.
void InstallSelectOnFocus(QWidget *box);

// The state of a check box from a flag read from the database: 1 when the
// flag is not 0 (a stored True is -1), else 0.
qint16 GetCheckValue(qint16 flag);

// The mouse pointer of the whole program becomes the custom pointer: picture
// 1 of the shared picture list, or the given picture, with its hot spot in
// the middle. QGuiApplication::restoreOverrideCursor gives the usual one back.
void SetCustomCursor();
void SetCustomCursor(const QPixmap &picture);

// Sizes one column (from 0), or every shown column when column is -1, to its
// widest item (the header's text does not count), then repaints the list.
// For any table or tree view.
void AutoSizeListViewColumns(QAbstractItemView *view, int column = -1);

// The Tag of a control: a text the windows keep on it for their own use.
QString ControlTag(const QObject *control);
void SetControlTag(QObject *control, const QString &tag);

// Fills a (text, key) combo from a statement: drop-down list, emptied, Tag ""
// first; optionally a first row `firstRowText` with key "0" when keyKind is
// "N", else ""; then one row per answer row, Null as "". No row is chosen.
// A failing statement or a missing column raises.
void FillDbCombo(ui::KeyCombo *combo, const QString &textField, const QString &keyField, const QString &sql,
                 bool addFirstRow = false, const QString &keyKind = {}, const QString &firstRowText = {});
// A list combo whose chosen key is kept in its Tag: a row the user chooses
// sets the Tag to that row's key; the windows read the Tag.
void KeepChosenKey(ui::KeyCombo *combo);
// Shows `text` and keeps `key` in the Tag as read with a record. The row that
// reads exactly so is chosen; any other pair (a withdrawn type, a key no row
// has) is shown as read, in ordinary text, with no row chosen.
void ShowKeptChoice(ui::KeyCombo *combo, const QString &key, const QString &text);
QString KeptKey(const ui::KeyCombo *combo);
// The three item-search modes, with the user's preferred one from qOne.ini
// (section user id + "-BC": "Key" into the Tag, "Txt" as the shown text).
void FillSearchModeCombo(ui::KeyCombo *combo);
// The currencies as "Q     - QUETZALES" (id padded to 5), the first one
// chosen; with no currency the combo stays empty. The item data holds the id.
// A failing statement or a Null description raises.
void FillMonedaCombo(QComboBox *combo);

} // namespace qinv
