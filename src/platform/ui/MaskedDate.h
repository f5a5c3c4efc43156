#pragma once

#include <QDate>
#include <QString>

#include <optional>

class QLineEdit;

namespace qinv::ui {

// A date typed as day, month and year into a masked box that shows
// "__-__-____" while empty.
void SetupDateBox(QLineEdit *box);
// While the box is not being typed in, a whole date shows laid out in
// `vbPattern` ("dd-MMM-yyyy" shows "12-dic-2026"); the box's own text, and so
// everything that reads it, stays the typed "dd-MM-yyyy". Entering the box
// brings the typed text back. A box without a whole date shows its text.
void SetDateDisplayFormat(QLineEdit *box, const QString &vbPattern);
// What the box shows the user: the laid-out date while it is displayed, else
// the box's text.
QString ShownDateText(const QLineEdit *box);
// The date in the box; nothing when the box is empty or holds no real date
// (31-02-2025), so such a box counts as a date not entered.
std::optional<QDate> EnteredDate(const QLineEdit *box);
// True when the user typed any digit: an empty mask reads as no date at all.
bool DateTyped(const QLineEdit *box);
// Puts the date into the box; an invalid date empties it.
void SetBoxDate(QLineEdit *box, const QDate &date);

} // namespace qinv::ui
