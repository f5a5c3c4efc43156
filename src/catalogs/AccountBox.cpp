/*
 * Turns the installation's account mask into a Qt input mask and sizes the box to fit it. It
 * attaches the account pick list and reads the code back by keeping only the characters that sit
 * on "#" places. lookUp asks the server for the account's name, and checkOnLeave hooks onLeave
 * into the window's leave check, which records in m_refused whether the focus was held.
 */
#include "catalogs/AccountBox.h"

#include <QLabel>
#include <QLineEdit>

#include "catalogs/LookupBox.h"
#include "lookups/zCuentasConta.h"
#include "platform/ui/LeaveCheck.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

const QChar codePlace = QLatin1Char('#');
const QChar blank = QLatin1Char(' ');

} // namespace

// Each separator is escaped, so it stays a literal even when it is itself an input-mask character;
// for example "##-###" becomes "99\-999".
QString AccountInputMask(const QString &accountMask)
{
    QString mask;
    for (const QChar c : accountMask) {
        if (c == codePlace) {
            mask += QLatin1Char('9');
        } else {
            mask += QLatin1Char('\\');
            mask += c;
        }
    }
    return mask;
}

AccountBox::AccountBox(QLineEdit *box, QLabel *name)
    : QObject(box), m_box(box), m_name(name), m_mask(gSys.gContaFormatoCuentas)
{
    if (!m_mask.isEmpty())
        m_box->setInputMask(AccountInputMask(m_mask));
    // The width is the average character width times the mask length plus 4, plus 8 pixels; a
    // 10-character mask at 7 pixels gives 7*14+8=106, and an empty mask gives room for 4
    // characters.
    m_box->setFixedWidth(m_box->fontMetrics().averageCharWidth() * (int(m_mask.size()) + 4) + 8);
    new LookupBox(box, [box] { openAccountPicker(box->window(), box); });
}

QString AccountBox::value() const
{
    // With no mask the text is returned as typed.
    if (m_mask.isEmpty())
        return m_box->text();
    // displayText includes the separators and a space for each unfilled place; with mask "##.##"
    // and shown "12.3 ", only "1", "2" and "3" are kept, giving "123".
    const QString shown = m_box->displayText();
    QString code;
    for (qsizetype i = 0; i < m_mask.size() && i < shown.size(); ++i)
        if (m_mask.at(i) == codePlace && shown.at(i) != blank)
            code += shown.at(i);
    return code;
}

void AccountBox::setValue(const QString &code)
{
    m_box->setText(code);
}

AccountBox::Check AccountBox::lookUp()
{
    const QString code = value();
    if (code.isEmpty()) {
        m_name->clear();
        return Check::Empty;
    }
    const QString name = GetContaCuentaName(code);
    if (name.isEmpty()) {
        m_name->setText(QStringLiteral("Cuenta Invalida"));
        return Check::Unknown;
    }
    m_name->setText(name);
    return Check::Found;
}

void AccountBox::checkOnLeave(const QList<QWidget *> &free, bool holdFocus)
{
    m_holdFocus = holdFocus;
    ui::CheckOnLeave(
        m_box, [this] { return onLeave(); }, free);
}

bool AccountBox::onLeave()
{
    Check check = Check::Unknown;
    // A look-up that failed has shown its error; the account stays unchecked.
    Guarded([&] { check = lookUp(); });
    // An unknown account refuses only when holdFocus is set; an empty box, or holdFocus false,
    // always lets the focus leave and clears m_refused.
    m_refused = m_holdFocus && check == Check::Unknown;
    return !m_refused;
}

} // namespace qinv
