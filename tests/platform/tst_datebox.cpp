// The calendars the user picks dates in: a date box's and a date edit's.
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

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
    frmFechas()
    {
        setObjectName(QStringLiteral("frmFechas"));
        auto *layout = new QVBoxLayout(this);
        box = ui::addNamed<ui::DateBox>(layout, "Fecha");
        edit = ui::addNamed<QDateEdit>(layout, "Al");
        ui::SetSpanishCalendarPopup(edit);
    }
    ui::DateBox *box;
    QDateEdit *edit;
};

class DateBoxTest : public WindowTest {};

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

} // namespace

#include "tst_datebox.moc"
