#pragma once

#include <QDate>
#include <QString>

#include <optional>

class QLineEdit;

namespace qinv::ui {

// A date typed as day, month and year into a masked box that shows
// "__-__-____" while empty.
void SetupDateBox(QLineEdit *box);
// While the box does not have the focus, an entered date is shown in this
// form (a Basic date pattern such as "dd-MMM-yyyy"); with the focus it comes
// back to the mask for typing. The date entered stays the same.
void SetDateDisplayFormat(QLineEdit *box, const QString &format);
// The date in the box; nothing when the box is empty or holds no real date
// (31-02-2025), so such a box counts as a date not entered.
std::optional<QDate> EnteredDate(const QLineEdit *box);
// True when the user typed any digit: an empty mask reads as no date at all.
bool DateTyped(const QLineEdit *box);
// Puts the date into the box; an invalid date empties it.
void SetBoxDate(QLineEdit *box, const QDate &date);

} // namespace qinv::ui
