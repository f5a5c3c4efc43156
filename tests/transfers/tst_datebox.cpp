// The date picker of the transfer list's filters: the program's own month table, and
// a typed text that is no date never loses the date.
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include "platform/ui/DateBox.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

TEST(DateBoxTest, ShowsTheProgramsMonthsAndReadsTypedDates)
{
    // Whatever the workstation's language: September is "sep", never "sept" or "Sep".
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    ui::DateBox box;
    box.setDate(QDate(2025, 9, 5));
    EXPECT_EQ(box.editor()->text(), QStringLiteral("05-sep-2025"));
    QLocale::setDefault(QLocale::c());

    struct Case {
        const char *typed;
        QDate date;
        const char *shown;
    };
    const Case cases[] = {
        {"15-FEB-2024", QDate(2024, 2, 15), "15-feb-2024"},
        {"2024-12-31", QDate(2024, 12, 31), "31-dic-2024"},
        {"01/03/2025", QDate(2025, 3, 1), "01-mar-2025"},
        {"31-feb-2025", QDate(2025, 3, 1), "01-mar-2025"}, // no such day: the last date stays
        {"mañana", QDate(2025, 3, 1), "01-mar-2025"},
        {"", QDate(2025, 3, 1), "01-mar-2025"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        box.editor()->setText(QString::fromUtf8(c.typed));
        emit box.editor()->editingFinished();
        EXPECT_EQ(box.date(), c.date);
        EXPECT_EQ(box.editor()->text(), QString::fromUtf8(c.shown));
    }
}

} // namespace
