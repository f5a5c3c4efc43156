/*
 * Gives DateBox its masked setup, date reading and server-ready text through the ui masked-date
 * helpers; isoDate turns a missing date into a runtime_error carrying the caller's message.
 */
#include "movements/DateBox.h"

#include <stdexcept>

#include "platform/ui/MaskedDate.h"

namespace qinv {

DateBox::DateBox(QWidget *parent) : QLineEdit(parent)
{
    ui::SetupDateBox(this);
}

void DateBox::setDate(const QDate &date)
{
    ui::SetBoxDate(this, date);
}

std::optional<QDate> DateBox::date() const
{
    return ui::EnteredDate(this);
}

QString DateBox::isoDate(const QString &message) const
{
    const std::optional<QDate> d = date();
    if (!d)
        throw std::runtime_error(message.toStdString());
    return d->toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace qinv
