#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>
#include <string>

#include <QTemporaryDir>

#include "platform/sheet/Csv.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"
#include "tst_sheet_support.h"

namespace sheet = qinv::sheet;
namespace detail = qinv::sheet::detail;
using namespace sheettest;

namespace {

// The process' local time zone set to `zone` (a TZ value) while it lives, and then put back as it was.
class LocalZone {
public:
    explicit LocalZone(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_was(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (m_had)
            qputenv("TZ", m_was);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    bool m_had;
    QByteArray m_was;
};

// Zones whose clocks change at 02:00, at midnight (the day starts at 01:00), at the end of the day, by half an
// hour, south of the equator, never, and three whose history the time zone database keeps (Apia skipped 30
// December 2011 whole; the Azores skip midnight into UTC, where a time that is not shown stands 0 from UTC too).
const char *const Zones[] = {
    "CET-1CEST,M3.5.0,M10.5.0/3",
    "CST5CDT,M3.2.0/0,M11.1.0/1",
    "<-04>4<-03>,M9.1.6/24,M4.1.6/24",
    "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
    "UTC0",
    ":America/Mexico_City",
    ":Pacific/Apia",
    ":Atlantic/Azores",
};

// Times of day around the changes of the clocks and the ends of the day, in milliseconds.
const int TimesOfDay[] = {0,       1,       999,      1800000,  3599999,  3600000,  5400000,  7199999,
                          7200000, 9000000, 10800000, 43200000, 82800000, 84600000, 86399000, 86399999};

// The serial of a wall-clock date and time, as the workbooks of the 1900 system count.
double serialOf(QDate date, int msecs)
{
    return double(QDate(1899, 12, 30).daysTo(date)) + double(msecs) / 86400000.0;
}

// What a date cell was read as when every cell built its QDateTime: the value, and its text.
QString textBuiltFrom(const QDateTime &when)
{
    if (!when.isValid())
        return QString();
    return when.toString(when.time().msecsSinceStartOfDay() == 0 ? QStringLiteral("dd/MM/yyyy")
                                                                 : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void expectSameDateTime(const QDateTime &read, const QDateTime &built)
{
    ASSERT_EQ(read.isValid(), built.isValid());
    if (!built.isValid())
        return;
    EXPECT_EQ(read, built);
    EXPECT_EQ(read.date(), built.date());
    EXPECT_EQ(read.time(), built.time());
    EXPECT_EQ(read.timeSpec(), built.timeSpec());
    EXPECT_EQ(read.offsetFromUtc(), built.offsetFromUtc());
    EXPECT_EQ(read.isDaylightTime(), built.isDaylightTime());
    EXPECT_EQ(read.toMSecsSinceEpoch(), built.toMSecsSinceEpoch());
}

// Compares what the workbook's dates give for one serial with the QDateTime built for it, as a value and as a text.
void expectReadAsBuilt(detail::LocalDates &dates, double serial, bool date1904)
{
    SCOPED_TRACE(testing::Message() << "serial " << std::to_string(serial) << (date1904 ? " (1904)" : ""));
    const QDateTime built = detail::dateTimeFromSerial(serial, date1904);
    expectSameDateTime(dates.dateTime(serial, date1904), built);
    expectSameDateTime(dates.dateTime(serial, date1904), built); // the second time, remembered
    EXPECT_EQ(dates.text(serial, date1904), textBuiltFrom(built));
}

} // namespace

// A date cell is handed the QDateTime built for its serial the first time and shown from the serial's digits on
// days the local clocks keep; either way it reads exactly as building a local QDateTime for every cell read it,
// in zones whose clocks change at any hour of the day, on every day of years with changes, at the hours where the
// clocks jump, in both date systems, and at the edges of the serials.
TEST(SheetValuesTest, DatesReadAsTheirLocalQDateTimeInEveryZone)
{
    for (const char *zone : Zones) {
        SCOPED_TRACE(zone);
        const LocalZone local(zone);
        detail::LocalDates dates;
        for (const int year : {1970, 2011, 2024}) {
            for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
                for (const int msecs : TimesOfDay)
                    expectReadAsBuilt(dates, serialOf(day, msecs), false);
            }
        }
        const double edges[] = {0,    0.5,     1,     59,         59.75,    60,       60.5,    61,
                                -1,   -0.25,   1e-10, 0.99999999, 1.999999, 2958465,  2958466, 3e6,
                                -3e6, 3e6 + 1, -1e7,  -700000.5,  -693594,  -693595.5};
        for (const double serial : edges) {
            expectReadAsBuilt(dates, serial, false);
            expectReadAsBuilt(dates, serial, true);
        }
        for (const double serial : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
            EXPECT_FALSE(dates.dateTime(serial, false).isValid());
    }
}

// A date written as text (a cell of type "d") is the date and time written, whatever the local zone: a time the
// local clocks skip, a day whose midnight they skip, an offset from UTC (kept as written, not applied) and the end
// of a day (24:00) alike, in both date systems. Where reading it as a local time kept it as written, the serial is
// the one that reading gave; texts that are not such dates are refused.
TEST(SheetValuesTest, DateTextsReadAsWrittenInEveryZone)
{
    for (const char *zone : Zones) {
        SCOPED_TRACE(zone);
        const LocalZone local(zone);
        for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1)) {
            for (const int msecs : {0, 1800000, 5400000, 9000000, 86399999}) {
                const QString date = day.toString(Qt::ISODate);
                const QString time = QTime::fromMSecsSinceStartOfDay(msecs).toString(Qt::ISODateWithMs);
                const struct {
                    QString text;
                    QDate date;
                    int msecs;
                } cases[] = {
                    {date, day, 0},
                    {date + u'T' + time, day, msecs},
                    {date + u' ' + time.left(5), day, msecs / 60000 * 60000},
                    {date + u'T' + time + u'Z', day, msecs},
                    {date + u'T' + time + QStringLiteral("+05:30"), day, msecs},
                    {date + QStringLiteral("T24:00"), day.addDays(1), 0},
                };
                for (const auto &c : cases) {
                    SCOPED_TRACE(c.text.toStdString());
                    const QDateTime asLocal = QDateTime::fromString(c.text, Qt::ISODateWithMs);
                    const bool keptAsWritten = asLocal.isValid() && asLocal.date() == c.date &&
                                               asLocal.time().msecsSinceStartOfDay() == c.msecs;
                    for (const bool date1904 : {false, true}) {
                        const double written = detail::serialFromDateTime(
                            QDateTime(c.date, QTime::fromMSecsSinceStartOfDay(c.msecs), Qt::UTC), date1904);
                        double read = -1;
                        ASSERT_TRUE(detail::serialFromIsoText(c.text, date1904, read));
                        EXPECT_EQ(read, written);
                        if (keptAsWritten) {
                            EXPECT_EQ(read, detail::serialFromDateTime(asLocal, date1904));
                        }
                    }
                }
            }
        }
    }
    double read = 0;
    for (const char *text : {"", "2024-02-30", "2024-03-31T25:00", "2024-03-31X02:30", "2024-03-31T", "31/03/2024",
                             "2024-03-31T02:30+25:00", "2024-3-31", "mañana"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(detail::serialFromIsoText(QString::fromUtf8(text), false, read));
    }
}

namespace {

// A workbook of the date cells `rows`, formatted as dates with times (style 2), in the 1904 date system where
// asked.
QByteArray workbookOfDates(const QByteArray &rows, bool date1904)
{
    const QByteArray styles =
        "<styleSheet xmlns=\"" + QByteArray(MainNs) +
        "\"><cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"22\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>";
    std::vector<ZipEntry> parts = workbookParts(sheetWithRows(rows), {{"xl/styles.xml", styles}});
    for (ZipEntry &p : parts) {
        if (p.name == "xl/_rels/workbook.xml.rels")
            p.data.replace(
                "</Relationships>",
                R"(<Relationship Id="rIdEstilos" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)");
        if (p.name == "xl/workbook.xml" && date1904)
            p.data.replace("<sheets>", R"(<workbookPr date1904="1"/><sheets>)");
    }
    return zipOf(parts);
}

// The cell at `row`, column A, read as the local QDateTime `built` for its date and time: the value, the date
// (refused where the local clocks skip the time) and the text (the number, there). A time the clocks show twice
// is either of the two, as the system's conversion takes it: the same wall clock, its offset one of the two.
void expectReadAs(const sheet::Sheet &s, int row, const QDateTime &built, bool shownTwice)
{
    const auto expectSame = [&](const QDateTime &read) {
        if (!shownTwice)
            return expectSameDateTime(read, built);
        EXPECT_EQ(read.date(), built.date());
        EXPECT_EQ(read.time(), built.time());
        EXPECT_EQ(read.timeSpec(), built.timeSpec());
        EXPECT_TRUE(read.offsetFromUtc() == 3600 || read.offsetFromUtc() == 7200) << read.offsetFromUtc();
    };
    expectSame(s.value(row, 1).toDateTime());
    if (built.isValid()) {
        expectSame(s.dateTime(row, 1));
        EXPECT_EQ(s.text(row, 1), textBuiltFrom(built));
    } else {
        EXPECT_THROW(s.dateTime(row, 1), sheet::SheetError);
        EXPECT_EQ(s.text(row, 1), sheet::plainNumber(s.number(row, 1)));
    }
}

} // namespace

// The date cells of a workbook, in a zone whose clocks go forward at 02:00 on 31 March 2024: serials of a time
// within the hour the clocks skip, of the days around it, of the hour they show twice on 27 October and of the
// false 29 February 1900, and dates written
// as ISO texts, read as the local QDateTime built for the date and time each holds, as values, dates and texts,
// in both date systems. A text holding a time the clocks skip is read, not refused with the workbook.
TEST(SheetValuesTest, DateCellsReadAsTheirLocalQDateTime)
{
    const LocalZone local("CET-1CEST,M3.5.0,M10.5.0/3");
    const struct {
        const char *written; // as a text; a serial where empty
        QDate date;
        QTime time;
    } cells[] = {
        {"", QDate(2024, 3, 31), QTime(2, 30)},
        {"", QDate(2024, 3, 31), QTime(0, 0)},
        {"", QDate(2024, 3, 31), QTime(3, 0)},
        {"", QDate(2024, 3, 30), QTime(2, 30)},
        {"", QDate(2024, 10, 27), QTime(2, 30)},
        {"", QDate(1900, 2, 28), QTime(0, 0)},
        {"2024-03-31T02:30:00", QDate(2024, 3, 31), QTime(2, 30)},
        {"2024-03-31", QDate(2024, 3, 31), QTime(0, 0)},
        {"2024-03-31T02:30:00Z", QDate(2024, 3, 31), QTime(2, 30)},
        {"2024-03-31T12:00:00+05:30", QDate(2024, 3, 31), QTime(12, 0)},
        {"2024-10-27 02:30", QDate(2024, 10, 27), QTime(2, 30)},
    };
    for (const bool date1904 : {false, true}) {
        SCOPED_TRACE(date1904 ? "1904" : "1900");
        QByteArray rows;
        int row = 0;
        for (const auto &c : cells) {
            const QByteArray n = QByteArray::number(++row);
            const QByteArray value =
                *c.written ? QByteArray(c.written)
                           : QByteArray::number(
                                 detail::serialFromDateTime(QDateTime(c.date, c.time, Qt::UTC), date1904), 'g', 17);
            rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"2\"" + (*c.written ? " t=\"d\"" : "") + "><v>" +
                    value + "</v></c></row>";
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fechas.xlsx"));
        putBytes(path, workbookOfDates(rows, date1904));
        sheet::Workbook wb = sheet::Workbook::open(path);
        const sheet::Sheet &s = wb.sheet(1);
        row = 0;
        for (const auto &c : cells) {
            SCOPED_TRACE(testing::Message() << c.written << " " << c.date.toString(Qt::ISODate).toStdString() << " "
                                            << c.time.toString().toStdString());
            expectReadAs(s, ++row, QDateTime(c.date, c.time), c.date == QDate(2024, 10, 27));
        }
    }
}

// Numbers are read as the standard library reads them, bit for bit, whether they take the short way (a few
// digits and a point) or not: a table of the spellings that matter, and a sweep of generated ones.
TEST(SheetValuesTest, NumbersReadAsTheStandardLibraryReadsThem)
{
    const auto expectAsFromChars = [](const std::string &text) {
        SCOPED_TRACE(text);
        double expected = 0;
        const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), expected);
        double read = 0;
        ASSERT_TRUE(detail::parseNumber(std::string_view(text), read));
        ASSERT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size());
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << read << " against " << expected;
    };
    for (const char *text : {"0",
                             "-0",
                             "-0.0",
                             "0.1",
                             "0.30000000000000004",
                             "5.",
                             ".5",
                             "-.5",
                             "44562.30069444444",
                             "9007199254740992",
                             "9007199254740993",
                             "900719925474099.3",
                             "0.9007199254740993",
                             "1234567890123456789",
                             "12345678901234567890",
                             "0.0000000000000000000001",
                             "0.00000000000000000000001",
                             "00012.5000",
                             "1e5",
                             "1.5E-3",
                             "-2.5e+2",
                             "1.7976931348623157e308"})
        expectAsFromChars(text);
    std::mt19937_64 random(20240331);
    for (int i = 0; i < 200000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        const int whole = int(random() % 12);
        const int decimals = int(random() % 12);
        for (int d = 0; d < whole; ++d)
            text += char('0' + random() % 10);
        if (decimals > 0 || whole == 0)
            text += '.';
        for (int d = 0; d < (whole == 0 && decimals == 0 ? 1 : decimals); ++d)
            text += char('0' + random() % 10);
        expectAsFromChars(text);
    }
    double value = 0;
    for (const char *text : {"", "-", ".", "-.", "1.2.3", "--1", "1-", "inf", "nan", "0x10", "1,5", "1e", "e5"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(detail::parseNumber(std::string_view(text), value));
    }
    EXPECT_TRUE(detail::parseNumber(std::string_view(" +12.5\t"), value));
    EXPECT_EQ(value, 12.5);
}
