#include "platform/ui/DateBox.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include "platform/format/VbFormat.h"

namespace qinv::ui {

namespace {

// The keys that open a combo's list open a calendar too: F4 alone, and the
// down arrow with Alt.
bool OpensCalendar(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
           (key->key() == Qt::Key_Down && modifiers & Qt::AltModifier);
}

// Qt opens a date edit's calendar from a click on its arrow only, and has no
// call that opens it: the keys click the arrow, so that the calendar opens as
// the mouse opens it, on the edit's date, placed and focused by Qt itself.
// Qt's calendar gives the edit each day the arrows move to, and Escape kept
// the last of them: Escape puts back the date the calendar opened on, as it
// leaves a date box's date.
class CalendarPopupKeys final : public QObject {
public:
    explicit CalendarPopupKeys(QDateTimeEdit *edit)
        : QObject(edit), m_edit(edit), m_popup(edit->calendarWidget()->window())
    {
        edit->installEventFilter(this);
        m_popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_popup) {
            if (event->type() == QEvent::Show)
                m_opened = m_edit->date();
            else if (event->type() == QEvent::KeyPress &&
                     static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel))
                m_edit->setDate(m_opened);
            return false;
        }
        if (watched != m_edit || !OpensCalendar(event) || !m_edit->calendarPopup() || m_edit->isReadOnly())
            return false;
        QStyleOptionComboBox option;
        option.initFrom(m_edit);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QPoint arrow =
            m_edit->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, m_edit).center();
        QMouseEvent press(QEvent::MouseButtonPress, arrow, m_edit->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_edit, &press);
        return true;
    }

private:
    QDateTimeEdit *m_edit;
    QWidget *m_popup;
    QDate m_opened;
};

} // namespace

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

    m_edit->installEventFilter(this);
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

bool DateBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && OpensCalendar(event)) {
        showCalendar();
        return true;
    }
    // Closed with a date or without one, the calendar gives the keys back to the box with its text selected, so
    // that the next keys type a new date over it.
    if (watched == m_calendar && event->type() == QEvent::Hide) {
        m_edit->setFocus(Qt::PopupFocusReason);
        m_edit->selectAll();
    }
    return QWidget::eventFilter(watched, event);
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
        m_calendar->installEventFilter(this);
    }
    // A date typed and not yet taken is the one the calendar opens on.
    takeTypedText();
    m_calendar->setSelectedDate(m_date);
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    // A pop-up takes the keys only where one of its controls holds the focus
    // as it opens: without it the arrows, PgUp/PgDn and Enter would wait for a
    // click inside.
    m_calendar->setFocus(Qt::PopupFocusReason);
    m_calendar->show();
}

void DateBox::takeCalendarDate(const QDate &date)
{
    setDate(date);
    m_calendar->hide();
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
    new CalendarPopupKeys(edit);
}

} // namespace qinv::ui
