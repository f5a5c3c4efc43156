// The calendars the user picks dates in: a date box's and a date edit's.
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include "platform/format/VbFormat.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHelpers.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

class frmFechas final : public ui::Form {
    Q_OBJECT
public:
    // The calendars open below their row: beside each date is what a click
    // goes to while its calendar is open.
    frmFechas()
    {
        setObjectName(QStringLiteral("frmFechas"));
        auto *layout = new QVBoxLayout(this);
        auto *boxes = new QHBoxLayout;
        layout->addLayout(boxes);
        box = ui::addNamed<ui::DateBox>(boxes, "Fecha");
        other = ui::addNamed<ui::DateBox>(boxes, "Hasta");
        label = ui::addNamed<QLabel>(boxes, "lNota", QStringLiteral("FECHAS"));
        edit = ui::addNamed<QDateEdit>(layout, "Al");
        ui::SetSpanishCalendarPopup(edit);
        layout->addStretch();
    }
    ui::DateBox *box;
    ui::DateBox *other;
    QLabel *label;
    QDateEdit *edit;
};

class DateBoxTest : public WindowTest {};

// A way the user opens a calendar, from the date's own control.
struct Opening {
    const char *name;
    std::function<void()> open;
};

// A key that closes an open calendar: Enter with the date it shows, the
// others with none.
struct Ending {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool takesTheDate;
};

constexpr Ending kEndings[] = {
    {"Enter", Qt::Key_Return, Qt::NoModifier, true},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, false},
    {"F4, as on a combo's open list", Qt::Key_F4, Qt::NoModifier, false},
    {"Alt+Down, as on a combo's open list", Qt::Key_Down, Qt::AltModifier, false},
};

// The user opens the calendar and, without a click inside it, moves a day,
// a month and a week with the keys, then ends with one of kEndings: Enter
// gives the date the calendar shows, the others leave the date as it was,
// and the keys are back in `home` either way; with `text`, its whole text
// selected, for the next keys to type a new date over it.
void pickWithKeys(const Opening &opening, QWidget *home, const std::function<QDate()> &date,
                  const QLineEdit *text = nullptr)
{
    SCOPED_TRACE(opening.name);
    for (const Ending &end : kEndings) {
        SCOPED_TRACE(end.name);
        ui::activate(home);
        processEvents();
        const QDate before = date();
        opening.open();
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the calendar opens";
        for (const int key : {int(Qt::Key_Right), int(Qt::Key_PageDown), int(Qt::Key_Down)})
            pressKey(key);
        pressKey(end.key, end.modifiers);
        if (QWidget *left = QApplication::activePopupWidget()) {
            ADD_FAILURE() << "the calendar stays open";
            left->close();
            processEvents();
        }
        EXPECT_EQ(date(), end.takesTheDate ? before.addDays(1).addMonths(1).addDays(7) : before);
        EXPECT_EQ(keyboard(), home) << "the keys are back in the date";
        if (text) {
            EXPECT_EQ(text->selectedText(), text->text()) << "the next keys replace the date";
        }
    }
}

// Where the user clicks the day `day` of the month an open calendar shows.
QPoint dayOnCalendar(QCalendarWidget &calendar, int day)
{
    auto *days = calendar.findChild<QTableView *>();
    for (int row = 1; row < days->model()->rowCount(); ++row)
        for (int column = 0; column < days->model()->columnCount(); ++column)
            if (cell(days, row, column) == QString::number(day))
                return days->visualRect(days->model()->index(row, column)).center();
    ADD_FAILURE() << "the calendar shows no day " << day;
    return {};
}

// The calendars speak Spanish, their weeks from Sunday, also after the header
// moves to another month, while the program's default locale, which numbers
// and dates never follow anyway, stays the workstation's.
TEST_F(DateBoxTest, TheCalendarsSpeakSpanishAndLeaveTheProgramsLocaleAlone)
{
    auto *w = new frmFechas;
    w->showForm();
    const QStringList december{QStringLiteral("diciembre"), QStringLiteral("2024"), QStringLiteral("dom"),
                               QStringLiteral("lun"),       QStringLiteral("mar"),  QStringLiteral("mié"),
                               QStringLiteral("jue"),       QStringLiteral("vie"),  QStringLiteral("sáb")};
    QStringList january = december;
    january[0] = QStringLiteral("enero");
    january[1] = QStringLiteral("2025");

    w->box->setDate(QDate(2024, 12, 5));
    mouseClickOn(child<QToolButton>(*w->box, "btCalendario"));
    auto *calendar = qobject_cast<QCalendarWidget *>(QApplication::activePopupWidget());
    ASSERT_NE(calendar, nullptr) << "the date box's calendar opens";
    shot(*calendar, QStringLiteral("diciembre"));
    EXPECT_EQ(calendarTexts(*calendar), december);
    QTest::mouseClick(child<QToolButton>(*calendar, "qt_calendar_nextmonth"), Qt::LeftButton);
    EXPECT_EQ(calendarTexts(*calendar), january);
    calendar->hide();
    processEvents();

    w->edit->setDate(QDate(2024, 12, 5));
    ui::activate(w->edit);
    processEvents();
    mouseClickOn(w->edit, QPoint(w->edit->width() - 4, w->edit->height() / 2));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the date edit's calendar opens";
    EXPECT_EQ(calendarTexts(*w->edit->calendarWidget()), december) << "the date edit's calendar";
    QApplication::activePopupWidget()->hide();
    processEvents();

    EXPECT_EQ(QLocale(), QLocale::system()) << "the default locale is still the workstation's";
    EXPECT_EQ(w->box->text(), QStringLiteral("05-dic-2024"));
    w->unload();
    processEvents();
}

// A calendar takes the keys as it opens, whether the mouse, F4 or Alt+Down
// opened it, in the program's date box as in a date edit; in both Escape
// leaves the date the calendar opened on, though Qt's own calendar gives the
// edit each day the arrows move to.
TEST_F(DateBoxTest, ACalendarOpenedByMouseOrKeyTakesTheKeysAtOnce)
{
    auto *w = new frmFechas;
    w->showForm();
    QLineEdit *boxKeys = w->box->editor();
    const Opening boxOpenings[] = {
        {"click on the date box's button", [w] { mouseClickOn(child<QToolButton>(*w->box, "btCalendario")); }},
        {"F4 in the date box", [] { pressKey(Qt::Key_F4); }},
        {"Alt+Down in the date box", [] { pressKey(Qt::Key_Down, Qt::AltModifier); }},
    };
    w->box->setDate(QDate(2024, 12, 5));
    for (const Opening &opening : boxOpenings) {
        pickWithKeys(
            opening, boxKeys, [w] { return w->box->date(); }, boxKeys);
        if (HasFatalFailure())
            return;
    }

    const Opening editOpenings[] = {
        {"click on the date edit's arrow",
         [w] { mouseClickOn(w->edit, QPoint(w->edit->width() - 4, w->edit->height() / 2)); }},
        {"F4 in the date edit", [] { pressKey(Qt::Key_F4); }},
        {"Alt+Down in the date edit", [] { pressKey(Qt::Key_Down, Qt::AltModifier); }},
    };
    w->edit->setDate(QDate(2024, 12, 5));
    for (const Opening &opening : editOpenings) {
        pickWithKeys(opening, w->edit, [w] { return w->edit->date(); });
        if (HasFatalFailure())
            return;
    }
    w->unload();
    processEvents();
}

// A point after the day of the date `box` shows: a click there puts the
// cursor inside the text, away from its end, where the box leaves it.
QPoint intoTheText(const QLineEdit *box)
{
    return {box->fontMetrics().horizontalAdvance(QStringLiteral("20-d")), box->height() / 2};
}

// A click ends an open date box's calendar too, and goes no further: an X
// desk hands the press to the calendar alone. A day clicked is taken and the
// box's own button leaves the date, each giving the keys back to the box with
// its text selected, as the keys that close it do. A click elsewhere leaves
// the date and puts the keys where it fell, as a click with no calendar open:
// in another box, its cursor where the click fell and nothing selected, for
// the next keys to type there; on another date box's button, which takes no
// keys itself, in that box, its text selected as its own calendar leaves it.
// A label, which takes no keys, a disabled box or its button and a box of a
// window that is not the active one leave them in the box as the calendar's
// closing gave them back, nothing selected for them.
TEST_F(DateBoxTest, AClickEndsTheDateBoxsCalendarAndTheKeysGoWhereItFell)
{
    auto *w = new frmFechas;
    w->showForm();
    // Another window, open and enabled, away from the dates and their calendars, its keys in its first box.
    QWidget another;
    auto *anotherLayout = new QHBoxLayout(&another);
    auto *anotherKeys = new QLineEdit(&another);
    anotherLayout->addWidget(anotherKeys);
    auto *anotherBox = new ui::DateBox(&another);
    anotherLayout->addWidget(anotherBox);
    another.move(w->frameGeometry().topRight() + QPoint(400, 0));
    another.show();
    ui::activate(anotherKeys);
    processEvents();
    ASSERT_EQ(another.focusWidget(), anotherKeys);
    ui::activate(w);
    processEvents();
    ASSERT_EQ(QApplication::activeWindow(), w);

    QLineEdit *otherKeys = w->other->editor();
    w->other->setDate(QDate(2024, 12, 20));
    mouseClickOn(otherKeys, intoTheText(otherKeys));
    ASSERT_EQ(keyboard(), otherKeys);
    const int clickedCursor = otherKeys->cursorPosition();
    ASSERT_LT(clickedCursor, otherKeys->text().size()) << "the click falls inside the text";
    ASSERT_EQ(otherKeys->selectedText(), QString());

    const struct {
        const char *name;
        std::function<void(QCalendarWidget &)> click;
        QDate date;
        ui::DateBox *keys;
        bool selected;
        bool otherEnabled = true;
        int cursor = -1; // where the cursor stands, where it matters
    } clicks[] = {
        {"a day",
         [w](QCalendarWidget &calendar) {
             mouseClickOn(calendar.findChild<QTableView *>()->viewport(), dayOnCalendar(calendar, 15));
         },
         QDate(2024, 12, 15), w->box, true},
        {"the box's own button",
         [w](QCalendarWidget &) { clickClosingPopup(child<QToolButton>(*w->box, "btCalendario")); }, QDate(2024, 12, 5),
         w->box, true},
        {"into another date box",
         [otherKeys](QCalendarWidget &) { clickClosingPopup(otherKeys, intoTheText(otherKeys)); }, QDate(2024, 12, 5),
         w->other, false, true, clickedCursor},
        {"on a label", [w](QCalendarWidget &) { clickClosingPopup(w->label); }, QDate(2024, 12, 5), w->box, false},
        {"on another date box's button",
         [w](QCalendarWidget &) { clickClosingPopup(child<QToolButton>(*w->other, "btCalendario")); },
         QDate(2024, 12, 5), w->other, true},
        {"into a disabled date box", [otherKeys](QCalendarWidget &) { clickClosingPopup(otherKeys); },
         QDate(2024, 12, 5), w->box, false, false},
        {"on a disabled date box's button",
         [w](QCalendarWidget &) { clickClosingPopup(child<QToolButton>(*w->other, "btCalendario")); },
         QDate(2024, 12, 5), w->box, false, false},
        {"into a box of another window",
         [anotherBox](QCalendarWidget &calendar) {
             ASSERT_FALSE(calendar.frameGeometry().intersects(anotherBox->window()->frameGeometry()));
             clickClosingPopup(anotherBox->editor());
         },
         QDate(2024, 12, 5), w->box, false},
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.name);
        w->box->setDate(QDate(2024, 12, 5));
        w->other->setDate(QDate(2024, 12, 20));
        w->other->setEnabled(c.otherEnabled);
        ui::activate(w->box->editor());
        processEvents();
        pressKey(Qt::Key_F4);
        auto *calendar = qobject_cast<QCalendarWidget *>(QApplication::activePopupWidget());
        ASSERT_NE(calendar, nullptr);
        c.click(*calendar);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the calendar closes and stays closed";
        EXPECT_EQ(w->box->date(), c.date);
        EXPECT_EQ(QApplication::activeWindow(), w);
        ASSERT_EQ(keyboard(), c.keys->editor());
        EXPECT_EQ(!c.keys->editor()->selectedText().isEmpty(), c.selected);
        if (c.cursor >= 0) {
            EXPECT_EQ(c.keys->editor()->cursorPosition(), c.cursor) << "the cursor where a click puts it";
        }

        // The next keys replace the date of the box that holds them, selected first where the click left the
        // cursor in it, as after any click; the other keeps its own.
        ui::DateBox *kept = c.keys == w->box ? w->other : w->box;
        const QDate keptDate = kept->date();
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeOnKeyboard(QStringLiteral("10-12-2026"));
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(c.keys->text(), QStringLiteral("10-dic-2026"));
        EXPECT_EQ(kept->date(), keptDate);
    }
    EXPECT_EQ(another.focusWidget(), anotherKeys) << "the other window, once active, has its keys where they were";
    w->unload();
    processEvents();
}

// A click outside a date edit's calendar closes it as Escape does, with the
// date it opened on, though Qt's calendar gave the edit each day the arrows
// moved to, and goes no further, as on an X desk; the keys go where it fell,
// as from a date box's calendar: into a date box, its cursor where a click
// puts it; on a date box's button, into that box, its text selected; on the
// edit's own arrow, which only closes the calendar, or on a label, which takes
// no keys, they stay in the edit.
TEST_F(DateBoxTest, AClickOutsideADateEditsCalendarLeavesTheDateItOpenedOn)
{
    auto *w = new frmFechas;
    w->showForm();
    QLineEdit *boxKeys = w->box->editor();
    w->box->setDate(QDate(2024, 12, 20));
    mouseClickOn(boxKeys, intoTheText(boxKeys));
    ASSERT_EQ(keyboard(), boxKeys);
    const int clickedCursor = boxKeys->cursorPosition();
    const struct {
        const char *name;
        std::function<void()> click;
        QWidget *keys;
        bool selected = false;
    } clicks[] = {
        {"into a date box", [boxKeys] { clickClosingPopup(boxKeys, intoTheText(boxKeys)); }, boxKeys},
        {"on a date box's button", [w] { clickClosingPopup(child<QToolButton>(*w->box, "btCalendario")); }, boxKeys,
         true},
        {"on the edit's own arrow",
         [w] { clickClosingPopup(w->edit, QPoint(w->edit->width() - 4, w->edit->height() / 2)); }, w->edit},
        {"on a label", [w] { clickClosingPopup(w->label); }, w->edit},
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.name);
        w->box->setDate(QDate(2024, 12, 20));
        w->edit->setDate(QDate(2024, 12, 5));
        ui::activate(w->edit);
        processEvents();
        pressKey(Qt::Key_F4);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the calendar opens";
        pressKey(Qt::Key_Right);
        pressKey(Qt::Key_PageDown);
        ASSERT_EQ(w->edit->date(), QDate(2025, 1, 6)) << "Qt's calendar gives the edit each day the arrows move to";
        c.click();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the calendar closes and stays closed";
        EXPECT_EQ(w->edit->date(), QDate(2024, 12, 5));
        EXPECT_EQ(w->box->date(), QDate(2024, 12, 20));
        ASSERT_EQ(keyboard(), c.keys);
        if (c.selected) {
            EXPECT_EQ(boxKeys->selectedText(), boxKeys->text()) << "the next keys replace the date";
        } else if (c.keys == boxKeys) {
            EXPECT_EQ(boxKeys->cursorPosition(), clickedCursor) << "the cursor where a click puts it";
            EXPECT_EQ(boxKeys->selectedText(), QString());
        }
    }
    w->unload();
    processEvents();
}

// Beside the keys that open a calendar: the down arrow alone still steps a
// date edit's date and opens nothing, and a date typed into the date box and
// not yet left is the one its calendar opens on and Escape leaves in the box.
TEST_F(DateBoxTest, TheKeysBesideTheCalendarsKeepTheirWork)
{
    auto *w = new frmFechas;
    w->showForm();
    w->edit->setDate(QDate(2024, 12, 5));
    ui::activate(w->edit);
    processEvents();
    pressKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_NE(w->edit->date(), QDate(2024, 12, 5)) << "the down arrow steps the date";

    w->box->setDate(QDate(2024, 12, 5));
    ui::activate(w->box->editor());
    processEvents();
    w->box->editor()->selectAll();
    typeOnKeyboard(QStringLiteral("10-01-2025"));
    pressKey(Qt::Key_F4);
    auto *calendar = qobject_cast<QCalendarWidget *>(QApplication::activePopupWidget());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2025, 1, 10));
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(w->box->text(), QStringLiteral("10-ene-2025"));
    EXPECT_EQ(w->box->editor()->text(), QStringLiteral("10-ene-2025"));
    w->unload();
    processEvents();
}

} // namespace

#include "tst_datebox.moc"
