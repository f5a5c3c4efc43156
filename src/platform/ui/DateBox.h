#pragma once

#include <QDate>
#include <QPoint>
#include <QWidget>

#include <optional>

class QCalendarWidget;
class QDateTimeEdit;
class QLineEdit;
class QToolButton;

namespace qinv::ui {

// A date picker that shows its date as "dd-MMM-yyyy" with the program's own
// Spanish month table, whatever the workstation's locale. The date is typed
// (any of the forms the program reads back) or chosen in a calendar, which
// its button, F4 or Alt+Down opens and closes again, as a combo's list opens
// and closes; a typed text that is no date gives the last date back. It
// always holds a date.
class DateBox final : public QWidget {
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    QString text() const;

    QLineEdit *editor() const { return m_edit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeTypedText();
    void showCalendar();
    void takeCalendarDate(const QDate &date);

    QDate m_date;
    QLineEdit *m_edit;
    QToolButton *m_button;
    QCalendarWidget *m_calendar = nullptr;
    // Where the last press on the open calendar fell, outside it and its button.
    std::optional<QPoint> m_clickedElsewhere;
};

// A calendar the user picks a date in speaks Spanish ("diciembre", "lun") and
// starts its weeks on Sunday, as the desks' own calendars do, whatever the
// workstation's locale: Qt carries the Spanish names itself, so no locale
// need be installed. Only the calendar: the program's default locale, and
// with it every number and date it formats, stays as it is.
void SpeakSpanish(QCalendarWidget *calendar);

// Gives `edit` its calendar pop-up, in Spanish, which F4 and Alt+Down open
// and close as they open and close a combo's list and a date box's calendar;
// Escape, F4, Alt+Down and a click outside it close it leaving the date it
// opened on, as a date box's calendar does.
void SetSpanishCalendarPopup(QDateTimeEdit *edit);

} // namespace qinv::ui
