#include "platform/ui/DateBox.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "platform/format/VbFormat.h"

namespace qinv::ui {

DateBox::DateBox(QWidget *parent) : QWidget(parent), m_date(QDate::currentDate())
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("txtFecha"));
    m_edit->setMaxLength(20);
    layout->addWidget(m_edit);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("btCalendario"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);

    connect(m_edit, &QLineEdit::editingFinished, this, &DateBox::takeTypedText);
    connect(m_button, &QToolButton::clicked, this, &DateBox::showCalendar);
    setDate(m_date);
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00-MMM-00000")));
}

void DateBox::setDate(const QDate &date)
{
    if (date.isValid())
        m_date = date;
    m_edit->setText(text());
}

QString DateBox::text() const
{
    return format::VbFormat(m_date, format::patterns::ShownDate);
}

void DateBox::takeTypedText()
{
    setDate(format::ParseVbDateTime(m_edit->text()).date());
}

void DateBox::showCalendar()
{
    // The calendar's button takes no keys: the date box takes them first, so
    // that another box of the window that refuses to be left keeps them and no
    // calendar opens behind its refusal.
    if (window()->focusWidget() != m_edit) {
        m_edit->setFocus();
        if (window()->focusWidget() != m_edit)
            return;
    }
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setObjectName(QStringLiteral("Calendario"));
        SpeakSpanish(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateBox::takeCalendarDate);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateBox::takeCalendarDate);
    }
    m_calendar->setSelectedDate(m_date);
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
}

void DateBox::takeCalendarDate(const QDate &date)
{
    setDate(date);
    m_calendar->hide();
    m_edit->setFocus();
}

void SpeakSpanish(QCalendarWidget *calendar)
{
    // Spanish as Guatemala writes it: the names all Spanish shares, and the
    // week from Sunday, as the program's desks count it.
    calendar->setLocale(QLocale(QLocale::Spanish, QLocale::Guatemala));
}

void SetSpanishCalendarPopup(QDateTimeEdit *edit)
{
    edit->setCalendarPopup(true);
    SpeakSpanish(edit->calendarWidget());
}

} // namespace qinv::ui
