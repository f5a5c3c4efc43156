#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace qinv {

// An accounting-account box of an edit window: a text box in the
// installation's account mask (gContaFormatoCuentas, where "#" takes one
// character of the code and anything else is a separator shown as it is),
// the account's name in a label beside it, and the account pick list on a
// double-click or F1.
//
// The account's value is its code without the mask's separators, the form in
// which the server lists accounts and the pick list lays them out: the look-up
// and the save send it, and a stored code read back into the box takes its
// places in the mask. A box holding nothing but the mask is empty.
class AccountBox final : public QObject {
    Q_OBJECT
public:
    enum class Check { Empty, Found, Unknown };

    AccountBox(QLineEdit *box, QLabel *name);

    QLineEdit *box() const { return m_box; }
    QString value() const;
    void setValue(const QString &code);

    // Looks the account up and shows its name: an empty box clears the name
    // without asking the server; an account the server does not know shows
    // "Cuenta Invalida". A failing statement raises, the name left as it was.
    Check lookUp();

    // The check also runs whenever the focus leaves the box for another
    // control of its window, except for the `free` controls (the window's
    // "Salir"); with `holdFocus` an unknown account keeps the focus in the
    // box. Leaving for another window, or closing the window, never checks.
    void checkOnLeave(const QList<QWidget *> &free, bool holdFocus = true);
    // True while the last check on leaving found no account; a save that
    // follows a click on "Grabar" stops on it.
    bool refused() const { return m_refused; }

private:
    // The check on leaving; false keeps the focus in the box.
    bool onLeave();

    QLineEdit *m_box;
    QLabel *m_name;
    QString m_mask;
    bool m_holdFocus = true;
    bool m_refused = false;
};

// The account mask as the box's input mask: "#" a digit, every other
// character a separator.
QString AccountInputMask(const QString &accountMask);

} // namespace qinv
