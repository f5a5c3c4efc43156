#include "platform/ui/MaskedDate.h"

#include <QLineEdit>

namespace qinv::ui {

namespace {
const QString kShape = QStringLiteral("dd-MM-yyyy");
}

void SetupDateBox(QLineEdit *box)
{
    box->setInputMask(QStringLiteral("99-99-9999;_"));
}

std::optional<QDate> EnteredDate(const QLineEdit *box)
{
    const QDate date = QDate::fromString(box->text(), kShape);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool DateTyped(const QLineEdit *box)
{
    for (const QChar c : box->text())
        if (c.isDigit())
            return true;
    return false;
}

void SetBoxDate(QLineEdit *box, const QDate &date)
{
    box->setText(date.isValid() ? date.toString(kShape) : QString());
}

} // namespace qinv::ui
