#include "platform/ui/DateBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolButton>

#include <utility>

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

// The days of a calendar: the control that holds its keys while it is open.
QAbstractItemView *CalendarDays(const QCalendarWidget *calendar)
{
    return calendar->findChild<QTableView *>();
}

// A press outside a pop-up only closes it: Qt gives the keys back to the
// control of the window that had them, and passes the press on to what it
// falls on only where the platform does, which an X desk never does. The
// keys go where the click fell, as a click gives them with no pop-up open:
// to the first control under it, or around it, that takes the focus from the
// mouse, a box with its cursor where the click fell and nothing selected. A
// date box takes them through its editor, which a click on its button, the
// press swallowed, gives them to as its own calendar gives them back when it
// closes: its text selected, for the next keys to type a new date over it. A
// click on a control that takes no keys, or one that is disabled, or outside
// the active window (a window blocked behind a dialog is never the active
// one), leaves them where Qt gave them back.
void GiveKeysWhereClicked(const QPoint &global)
{
    QWidget *under = QApplication::widgetAt(global);
    if (!under || under->window() != QApplication::activeWindow())
        return;
    for (QWidget *control = under; control; control = control->isWindow() ? nullptr : control->parentWidget()) {
        if (!control->isEnabled())
            continue;
        if (auto *date = qobject_cast<DateBox *>(control)) {
            QLineEdit *editor = date->editor();
            editor->setFocus(Qt::MouseFocusReason);
            // A box left refused keeps the keys, and its text as the refusal left it.
            if (editor->hasFocus())
                editor->selectAll();
            return;
        }
        if (!(control->focusPolicy() & Qt::ClickFocus))
            continue;
        control->setFocus(Qt::MouseFocusReason);
        // A box left refused keeps the keys, and its text as the refusal left it.
        if (auto *box = qobject_cast<QLineEdit *>(control); box && box->hasFocus())
            box->setCursorPosition(box->cursorPositionAt(box->mapFromGlobal(global)));
        return;
    }
}

// The date box's calendar is a pop-up by itself. Qt's calendar keeps every
// press that reaches it from being passed on, as it may inside a date edit's
// pop-up, which no press outside reaches: here the press outside that closes
// it goes on to what it falls on where the platform passes it on, as after a
// combo's list. A press on the box's own button only closes it, as a combo's
// arrow closes its list.
class DateCalendar final : public QCalendarWidget {
public:
    DateCalendar(QWidget *opener, QWidget *parent) : QCalendarWidget(parent), m_opener(opener) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint())) {
            QCalendarWidget::mousePressEvent(event);
            return;
        }
        const QPoint onOpener = m_opener->mapFromGlobal(event->globalPosition().toPoint());
        setAttribute(Qt::WA_NoMouseReplay, m_opener->rect().contains(onOpener));
        QWidget::mousePressEvent(event);
    }

private:
    QWidget *m_opener;
};

// Qt opens a date edit's calendar from a click on its arrow only, and has no
// call that opens it: the keys click the arrow, so that the calendar opens as
// the mouse opens it, on the edit's date, placed and focused by Qt itself.
// Qt's calendar gives the edit each day the arrows move to, and Escape kept
// the last of them: Escape puts back the date the calendar opened on, as it
// leaves a date box's date. The keys that open it close it as Escape does, as
// they close a combo's list; Qt's calendar took Alt+Down for a week down. A
// click outside it closes it as Escape does too, the keys going where it fell.
class CalendarPopupKeys final : public QObject {
public:
    explicit CalendarPopupKeys(QDateTimeEdit *edit)
        : QObject(edit), m_edit(edit), m_popup(edit->calendarWidget()->window())
    {
        edit->installEventFilter(this);
        m_popup->installEventFilter(this);
        if (QAbstractItemView *days = CalendarDays(edit->calendarWidget()))
            days->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_popup) {
            if (event->type() == QEvent::Show) {
                m_opened = m_edit->date();
            } else if (event->type() == QEvent::KeyPress &&
                       static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)) {
                m_edit->setDate(m_opened);
            } else if (event->type() == QEvent::MouseButtonPress) {
                const auto *press = static_cast<QMouseEvent *>(event);
                m_clickedElsewhere.reset();
                if (!m_popup->rect().contains(press->position().toPoint()))
                    m_clickedElsewhere = press->globalPosition().toPoint();
            } else if (event->type() == QEvent::Hide && m_clickedElsewhere) {
                m_edit->setDate(m_opened);
                GiveKeysWhereClicked(*std::exchange(m_clickedElsewhere, std::nullopt));
            }
            return false;
        }
        if (watched != m_edit) {
            if (!OpensCalendar(event))
                return false;
            m_edit->setDate(m_opened);
            m_popup->close();
            return true;
        }
        if (!OpensCalendar(event) || !m_edit->calendarPopup() || m_edit->isReadOnly())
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
    // Where the last press on the open calendar fell, outside it.
    std::optional<QPoint> m_clickedElsewhere;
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
    // The keys that open the calendar close it from its days, with the date as it was.
    if (watched != m_edit && watched != m_calendar && OpensCalendar(event)) {
        m_calendar->hide();
        return true;
    }
    if (watched == m_calendar) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *press = static_cast<QMouseEvent *>(event);
            const QPoint at = press->globalPosition().toPoint();
            m_clickedElsewhere.reset();
            if (!m_calendar->rect().contains(press->position().toPoint()) &&
                !m_button->rect().contains(m_button->mapFromGlobal(at)))
                m_clickedElsewhere = at;
        } else if (event->type() == QEvent::Hide) {
            // Closed by its keys, a day or the box's button, with a date or without one, the calendar gives the keys
            // back to the box with its text selected, so that the next keys type a new date over it. A click
            // elsewhere puts the keys where it fell.
            if (m_clickedElsewhere) {
                GiveKeysWhereClicked(*std::exchange(m_clickedElsewhere, std::nullopt));
            } else {
                m_edit->setFocus(Qt::PopupFocusReason);
                m_edit->selectAll();
            }
        }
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
        m_calendar = new DateCalendar(m_button, this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setObjectName(QStringLiteral("Calendario"));
        SpeakSpanish(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateBox::takeCalendarDate);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateBox::takeCalendarDate);
        m_calendar->installEventFilter(this);
        CalendarDays(m_calendar)->installEventFilter(this);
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
