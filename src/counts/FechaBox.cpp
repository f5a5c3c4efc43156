#include "counts/FechaBox.h"

#include "platform/format/VbFormat.h"

namespace qinv::inventario {

FechaBox::FechaBox(QWidget *parent) : QDateEdit(parent)
{
    // The sections sit where the shown text has them: two digits, three
    // letters, four digits. The C locale's month names are three letters too.
    setLocale(QLocale::c());
    setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    setCalendarPopup(true);
    setDate(QDate::currentDate());
}

QString FechaBox::textFromDateTime(const QDateTime &dateTime) const
{
    return format::VbFormat(dateTime.date(), format::patterns::ShownDate);
}

QDateTime FechaBox::dateTimeFromText(const QString &text) const
{
    const QDateTime typed = format::ParseVbDateTime(text);
    return typed.isValid() ? QDateTime(typed.date(), QTime(0, 0)) : dateTime();
}

QValidator::State FechaBox::validate(QString &input, int &) const
{
    return format::ParseVbDateTime(input).isValid() ? QValidator::Acceptable : QValidator::Intermediate;
}

} // namespace qinv::inventario
