#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qinv {

namespace db {
class Recordset;
}
namespace ui {
class KeyCombo;
}

// What the item and presentation windows share: their option pairs, the step
// that runs when the user leaves a box, the list combos that keep a key apart
// from the text they show, and the answers of their writes.

// Two option buttons in a frame of their own, each carrying the code of its
// value. The buttons are named after the pair: "oEstado_0" and "oEstado_1".
class OptionPair final : public QWidget {
    Q_OBJECT
public:
    OptionPair(const char *name, const QString &caption0, const QString &code0, const QString &caption1,
               const QString &code1, QWidget *parent = nullptr);

    QRadioButton *button(int index) const;
    // The selected button, -1 when none is.
    int selected() const;
    // Selects a button; -1 clears both.
    void select(int index);
    // The code of the selected button, "" when none is selected.
    QString code() const;
    QString codeOf(int index) const { return index == 0 ? m_code0 : m_code1; }

private:
    QButtonGroup *m_group;
    QRadioButton *m_buttons[2];
    QString m_code0;
    QString m_code1;
};

// The big title of a list window, "•  " and its text, named lCatalogos.
QLabel *CatalogTitle(const QString &title);
// "Artículo:" and the two labels of the item a window serves: its code and
// its description, named as the window's openers know them.
QHBoxLayout *ItemCaption(QLabel **code, const char *codeName, QLabel **description, const char *descriptionName);

// Runs `step` whenever the focus leaves `box` for another control of its
// window, as a user leaves a box. Leaving the window (another window or a box
// comes to the front, the window is disabled for a child) is not leaving the box.
void OnLeave(QWidget *box, std::function<void()> step);

// The light orange of the code boxes that can be looked up.
void PaintCodeBox(QLineEdit *box);
// A box that only shows what the window puts into it: never typed into,
// never visited by the focus, on the window's own colour.
void ShowOnly(QLineEdit *box);

// A refusal of these windows: the text in a box titled "ERROR" with the
// information icon.
void ShowItemError(const QString &text);
// The ERRNUM/ERRDESC answer of a write: ERRNUM 0 is success; any other value,
// Null included, shows ERRDESC with ShowItemError and gives false.
bool AcceptedWrite(const db::Recordset &answer);

// True for a non-empty text of the digits 0 to 9 only.
bool AllDigits(const QString &text);

// The installations whose new item codes the server builds from a family and
// a subfamily (gStrucAP "1" or "2"); elsewhere a code begins with its family.
bool ItemCodeByStructure();

// A key that a list or a box gave as text, as the whole number a statement
// carries. Raises std::runtime_error when it is not one, so a statement never
// receives it unchecked.
qint64 WholeKey(const QString &text);

} // namespace qinv
