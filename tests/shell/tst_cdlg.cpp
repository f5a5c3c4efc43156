/*
 * Tests CDlg in two parts: first the pure rules in cdlg that convert filters, clean file names and
 * convert colours, units and margins, then the object itself against fake dialogs and printers.
 * The object keeps its settings in properties and loads the default printer silently on the first
 * read of a printer property. Each cancelled dialog is marked in Canceled, and CDlgError is raised
 * only when CancelError is set.
 */
#include <functional>
#include <optional>

#include "shell/CDlg.h"
#include "support/CupsQueue.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// ---- The pure rules ----

TEST(CDlgRules, FilterBecomesTheZeroSeparatedListAndTheQtFilter)
{
    const QString filter = QStringLiteral("Libros de Excel|*.xls;*.xlsx|Todos|*.*");
    // filterList turns each "|" into a NUL and ends the list with one more NUL, so an empty filter
    // gives a single NUL.
    EXPECT_EQ(cdlg::filterList(filter), QStringLiteral("Libros de Excel") + QChar(0) + QStringLiteral("*.xls;*.xlsx") +
                                            QChar(0) + QStringLiteral("Todos") + QChar(0) + QStringLiteral("*.*") +
                                            QChar(0));
    EXPECT_EQ(cdlg::filterList(QString()), QString(QChar(0)));

    struct Case {
        const char *filter;
        const char *qt;
    };
    // qtFilter writes each description with its patterns as "description (p1 p2)" and joins the
    // pairs with ";;". It drops a trailing description that has no pattern, shows an empty pattern
    // as the bare description, and passes text without "|" unchanged.
    constexpr Case cases[] = {
        {"Libros de Excel|*.xls;*.xlsx|Todos|*.*", "Libros de Excel (*.xls *.xlsx);;Todos (*.*)"},
        {"Texto (*.txt)|*.txt", "Texto (*.txt)"},
        {"Texto|*.txt|Sin patron", "Texto (*.txt)"},
        {"Solo texto|", "Solo texto"},
        {"Excel Workbook (*.xls)", "Excel Workbook (*.xls)"},
        {"*.xml", "*.xml"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cdlg::qtFilter(QString::fromUtf8(c.filter)), QString::fromUtf8(c.qt)) << c.filter;
}

TEST(CDlgRules, FileNameCleaning)
{
    struct Case {
        const char *name;
        const char *clean;
    };
    // When a backslash is present, runs of backslashes shrink to one, and : * " < > | ? are
    // removed except for the drive colon in second place. Runs of slashes also shrink to one.
    constexpr Case cases[] = {
        {R"(C:\\datos\\libro?.xls)", R"(C:\datos\libro.xls)"}, // the drive's colon stays
        {R"(C:\a:b*c"d<e>f|g?)", R"(C:\abcdefg)"},
        {R"(\\\\servidor\\\compartido)", R"(\servidor\compartido)"},
        {"a//b////c", "a/b/c"},
        {"li?bro.xls", "li?bro.xls"}, // without a backslash only the last character is looked at
        {"libro.xls?", "libro.xls"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cdlg::cleanFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.clean)) << c.name;

    // A proposed name is cut to one below the maximum size, so 255 gives 254 and 10 gives 9. A
    // maximum below 1 counts as 255, and multi-select turns the cut off.
    const QString longName(300, QLatin1Char('x'));
    EXPECT_EQ(cdlg::proposedFileName(longName, 255, 0).size(), 254);
    EXPECT_EQ(cdlg::proposedFileName(longName, 0, 0).size(), 254) << "below 1 means 255";
    EXPECT_EQ(cdlg::proposedFileName(longName, 10, 0).size(), 9);
    EXPECT_EQ(cdlg::proposedFileName(longName, 10, cdlg::FileAllowMultiSelect).size(), 300);
}

TEST(CDlgRules, ColoursUnitsAndRounding)
{
    // A value with the top bit set does not translate and gives an invalid QColor.
    EXPECT_EQ(cdlg::toQColor(0x0000FF), QColor(255, 0, 0)) << "colours are kept blue-green-red";
    EXPECT_EQ(cdlg::fromQColor(QColor(0, 0, 255)), 0xFF0000);
    EXPECT_FALSE(cdlg::toQColor(qint32(0x8000000F)).isValid()) << "a system colour does not translate";

    // roundWhole rounds halves to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    EXPECT_EQ(cdlg::roundWhole(2.5), 2);
    EXPECT_EQ(cdlg::roundWhole(3.5), 4);
    EXPECT_EQ(cdlg::roundWhole(-2.5), -2);

    struct UnitsCase {
        qint32 forUser;
        bool us;
        qint32 shown;
    };
    // A unit of 5 or 6 given for the user wins. A 0 falls back on the flag, giving 5 when the flag
    // is true and 6 when it is false.
    constexpr UnitsCase units[] = {{5, false, 5}, {6, true, 6}, {0, true, 5}, {0, false, 6}};
    for (const UnitsCase &c : units)
        EXPECT_EQ(cdlg::dialogUnits(c.forUser, c.us), c.shown) << c.forUser << " " << c.us;

    struct MarginCase {
        float mm;
        qint32 units;
        qint32 dialog;
        float back;
    };
    // Dialog values are computed from millimetres. In unit 6 they are hundredths of a millimetre:
    // 20 becomes 2000, and 10.004 becomes 1000, which reads back as 10. In unit 5, 20 mm gives 787
    // and returns 20, while 10 mm gives 394 and returns 10.02.
    const MarginCase margins[] = {
        {20.0f, 6, 2000, 20.0f}, {10.004f, 6, 1000, 10.0f}, {20.0f, 5, 787, 20.0f}, {10.0f, 5, 394, 10.02f}};
    for (const MarginCase &c : margins) {
        EXPECT_EQ(cdlg::marginToDialog(c.mm, c.units), c.dialog) << c.mm << " in " << c.units;
        EXPECT_FLOAT_EQ(cdlg::marginFromDialog(c.dialog, c.units), c.back) << c.mm << " in " << c.units;
    }
}

// ---- The object ----

class CDlgTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Printers the machine has: a printer object keeps no name the print
        // system does not know, it takes the first printer instead.
        dialogs.defaultPrinter = pdfQueueName();
        dialogs.printers = {otherQueueName(), pdfQueueName()};
    }
};

TEST_F(CDlgTest, FreshObjectStartsWithTheDesignValues)
{
    CDlg d;
    d.setAmbientUserMode(false); // read the margins without loading a printer
    EXPECT_EQ(d.Flags(), 0);
    EXPECT_FALSE(d.CancelError());
    EXPECT_FALSE(d.Canceled());
    EXPECT_EQ(d.MaxFileSize(), 255);
    EXPECT_EQ(d.FilterIndex(), 0);
    EXPECT_EQ(d.Copies(), 1);
    EXPECT_FALSE(d.Collate());
    EXPECT_EQ(d.Units(), 6);
    EXPECT_EQ(d.UnitsForUser(), 0);
    EXPECT_TRUE(d.AutoSaveCustomColors());
    EXPECT_EQ(d.LeftMargin(), 20.0f);
    EXPECT_EQ(d.RightMargin(), 15.0f);
    EXPECT_EQ(d.TopMargin(), 20.0f);
    EXPECT_EQ(d.BottomMargin(), 20.0f);
    EXPECT_EQ(d.MinLeftMargin(), 0.0f);
    EXPECT_EQ(d.DeviceName(), QString());
    EXPECT_EQ(d.DevModePtr(), nullptr);
    EXPECT_FALSE(d.PrinterDefault().isValid());
    // The custom colours start as a grey ramp, from 255 down by 16 per index to 15, with the same
    // value in each channel.
    for (int i = 0; i < 16; ++i) {
        const qint32 grey = 255 - 16 * i;
        EXPECT_EQ(d.CustomColors(i), grey | grey << 8 | grey << 16) << i;
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// Min and Max keep Min ≤ Max by moving the other bound. InitDir and RootFolder are trimmed.
TEST_F(CDlgTest, PropertyRules)
{
    CDlg d;
    d.setMax(10);
    d.setMin(12);
    EXPECT_EQ(d.Min(), 12);
    EXPECT_EQ(d.Max(), 12) << "Min above Max raises Max";
    d.setMax(5);
    EXPECT_EQ(d.Min(), 5) << "Max below Min lowers Min";

    d.setInitDir(QStringLiteral("  C:\\datos  "));
    d.setRootFolder(QStringLiteral(" raiz "));
    EXPECT_EQ(d.InitDir(), QStringLiteral("C:\\datos"));
    EXPECT_EQ(d.RootFolder(), QStringLiteral("raiz"));

    d.setFileName(QStringLiteral("libro.xls"));
    EXPECT_EQ(d.FolderName(), QStringLiteral("libro.xls")) << "second name of the same value";

    // Setting a colour outside 0..15 is ignored without error, while reading one raises CDlgError
    // 9.
    d.setCustomColors(16, 0x123456);
    d.setCustomColors(-1, 0x123456);
    d.setCustomColors(3, 0x00FF00);
    EXPECT_EQ(d.CustomColors(3), 0x00FF00);
    for (int index : {16, -1}) {
        try {
            d.CustomColors(index);
            ADD_FAILURE() << "index " << index << " was read";
        } catch (const CDlgError &e) {
            EXPECT_EQ(e.number(), 9);
            EXPECT_EQ(e.description(), QStringLiteral("El subíndice está fuera del intervalo"));
        }
    }

    // setFont copies the name, bold and size, and a null font changes nothing. The size rounds
    // half to even, so 10.5 gives 10 and 11.5 gives 12.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.5);
    font.setBold(true);
    d.setFont(&font);
    d.setFont(nullptr);
    EXPECT_EQ(d.FontName(), QStringLiteral("Arial"));
    EXPECT_TRUE(d.FontBold());
    EXPECT_EQ(d.FontSize(), 10) << "half rounds to even";
    font.setPointSizeF(11.5);
    d.setFont(&font);
    EXPECT_EQ(d.FontSize(), 12);

    // 7 is not taken and the value stays 0, while 5 is kept.
    d.setUnitsForUser(7);
    EXPECT_EQ(d.UnitsForUser(), 0);
    d.setUnitsForUser(5);
    EXPECT_EQ(d.UnitsForUser(), 5);
}

// Raising a minimum raises the margin, here from 15 to 18, and a margin set below its minimum
// takes the minimum. setUnits(5) divides margins and minimums by 25.4, 7 is refused, and 6
// multiplies them back.
TEST_F(CDlgTest, UnitsConvertEveryMarginAndMinimumsHoldTheMargins)
{
    CDlg d;
    d.setMinRightMargin(18); // raises the margin of 15 to its new minimum
    EXPECT_EQ(d.RightMargin(), 18.0f);
    d.setRightMargin(10);
    EXPECT_EQ(d.RightMargin(), 18.0f) << "below its minimum a margin takes the minimum";

    d.setUnits(5);
    EXPECT_FLOAT_EQ(d.LeftMargin(), 20.0f / 25.4f);
    EXPECT_FLOAT_EQ(d.MinRightMargin(), 18.0f / 25.4f);
    d.setUnits(7);
    EXPECT_EQ(d.Units(), 5) << "only 5 and 6";
    d.setUnits(6);
    EXPECT_FLOAT_EQ(d.LeftMargin(), 20.0f);
    EXPECT_FLOAT_EQ(d.RightMargin(), 18.0f);
    EXPECT_EQ(dialogs.shown().size(), 0U) << "the default printer loads without a dialog";
}

// Reading DeviceName loads the default printer with no dialog, with orientation 1. With no default
// printer the name is empty and Canceled is set, or CDlgError is raised when CancelError is on.
TEST_F(CDlgTest, PrinterPropertiesLoadTheDefaultPrinterSilently)
{
    CDlg fresh;
    EXPECT_EQ(fresh.DeviceName(), pdfQueueName());
    EXPECT_FALSE(fresh.Canceled());
    EXPECT_NE(fresh.DevModePtr(), nullptr);
    EXPECT_EQ(fresh.Orientation(), 1);

    CDlg ignoring;
    ignoring.setOrientation(2);
    ignoring.setOrientation(0);
    EXPECT_EQ(ignoring.Orientation(), 2) << "0 is ignored while the ambient user mode is on";

    dialogs.defaultPrinter.clear();
    CDlg none;
    EXPECT_EQ(none.DeviceName(), QString());
    EXPECT_TRUE(none.Canceled()) << "no default printer counts as a cancelled dialog";
    CDlg raising;
    raising.setCancelError(true);
    EXPECT_THROW(raising.DeviceName(), CDlgError);

    EXPECT_TRUE(dialogs.shown().empty());
}

// An accepted print dialog keeps the chosen device, turns 0 copies into 1, and keeps unknown flag
// bits and the page range. Paper size 5 reads as 215.9 by 355.6 in unit 6 and 8.5 wide in unit 5.
// A new object takes whatever the default printer is at that moment.
TEST_F(CDlgTest, ShowPrinterGivesTheChosenDeviceAndKeepsItForTheNextDialog)
{
    CDlg d;
    d.setFlags(cdlg::PrintPageNums | 0x10000);
    d.setFromPage(2);
    d.setToPage(5);
    d.setCopies(0);
    dialogs.answerDialog(true);
    d.ShowPrinter();
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::Print);
    EXPECT_FALSE(d.Canceled());
    EXPECT_EQ(d.DeviceName(), pdfQueueName());
    EXPECT_EQ(d.Copies(), 1) << "no copies count as one";
    EXPECT_EQ(d.Flags(), cdlg::PrintPageNums | 0x10000);
    EXPECT_EQ(d.FromPage(), 2);
    EXPECT_EQ(d.ToPage(), 5);

    // The settings chosen stay with the object, not with the default printer.
    dialogs.defaultPrinter = otherQueueName();
    d.setPaperSize(5);
    d.setOrientation(2);
    dialogs.answerDialog(true);
    d.ShowPrinter();
    dialogs.takeOne();
    EXPECT_EQ(d.DeviceName(), pdfQueueName());
    EXPECT_EQ(d.PaperSize(), 5);
    EXPECT_EQ(d.Orientation(), 2);
    EXPECT_FLOAT_EQ(d.PaperWidth(), 215.9f);
    EXPECT_FLOAT_EQ(d.PaperHeight(), 355.6f);
    d.setUnits(5);
    EXPECT_FLOAT_EQ(d.PaperWidth(), 8.5f);

    CDlg fresh;
    dialogs.answerDialog(true);
    fresh.ShowPrinter();
    dialogs.takeOne();
    EXPECT_EQ(fresh.DeviceName(), otherQueueName()) << "a fresh object knows nothing of others";
}

// A cancelled print dialog leaves no device. The next DeviceName read loads the default and clears
// Canceled without showing another dialog.
TEST_F(CDlgTest, CancelledPrintDialogThenDeviceNameLoadsTheDefault)
{
    CDlg d;
    dialogs.answerDialog(false);
    d.ShowPrinter();
    dialogs.takeOne();
    EXPECT_TRUE(d.Canceled());
    EXPECT_EQ(d.DeviceName(), pdfQueueName());
    EXPECT_FALSE(d.Canceled());
    EXPECT_EQ(dialogs.shown().size(), 1U) << "no second dialog";
}

// Each of the six dialogs is cancelled with CancelError off and then on. Canceled is set either
// way, CDlgError 32755 "Cancel Pressed" comes only when CancelError is on, and the file dialogs
// clear FileName and FileTitle.
TEST_F(CDlgTest, EveryCancelledDialogSetsCanceledAndRaisesOnlyWhenAsked)
{
    struct Case {
        const char *dialog;
        std::function<void(FakeDialogs &)> answer;
        std::function<void(CDlg &)> show;
    };
    const Case cases[] = {
        {"open", [](FakeDialogs &f) { f.answerFile({}); }, [](CDlg &d) { d.ShowOpen(); }},
        {"save", [](FakeDialogs &f) { f.answerFile({}); }, [](CDlg &d) { d.ShowSave(); }},
        {"colour", [](FakeDialogs &f) { f.answerDialog(false); }, [](CDlg &d) { d.ShowColor(); }},
        {"font", [](FakeDialogs &f) { f.answerDialog(false); }, [](CDlg &d) { d.ShowFont(); }},
        {"printer", [](FakeDialogs &f) { f.answerDialog(false); }, [](CDlg &d) { d.ShowPrinter(); }},
        {"page set-up", [](FakeDialogs &f) { f.answerDialog(false); }, [](CDlg &d) { d.ShowPageSetup(); }},
    };
    for (const Case &c : cases) {
        for (bool raise : {false, true}) {
            CDlg d;
            d.setCancelError(raise);
            d.setFileName(QStringLiteral("libro.xls"));
            d.setFileTitle(QStringLiteral("libro"));
            c.answer(dialogs);
            try {
                c.show(d);
                EXPECT_FALSE(raise) << c.dialog << ": no error raised";
            } catch (const CDlgError &e) {
                EXPECT_TRUE(raise) << c.dialog;
                EXPECT_EQ(e.number(), 32755) << c.dialog;
                EXPECT_EQ(e.description(), QStringLiteral("Cancel Pressed")) << c.dialog;
            }
            dialogs.takeOne();
            EXPECT_TRUE(d.Canceled()) << c.dialog;
            if (QByteArray(c.dialog) == "open" || QByteArray(c.dialog) == "save") {
                EXPECT_EQ(d.FileName(), QString()) << c.dialog;
                EXPECT_EQ(d.FileTitle(), QString()) << c.dialog;
            }
        }
    }
}

// The open dialog shows the title and the cleaned name. A chosen name without an extension gets
// DefaultExt, and FileTitle is the last part of the path. Save keeps an extension the user typed.
TEST_F(CDlgTest, OpenDialogGetsTheCleanNameAndGivesTheChosenFile)
{
    CDlg d;
    d.setDialogTitle(QStringLiteral("Importar Plantilla"));
    d.setFileName(QStringLiteral("C:\\\\plantillas\\\\mov?.xls"));
    d.setDefaultExt(QStringLiteral("xls"));
    dialogs.answerFile(QStringLiteral("/home/ana/plantillas/traslado"));
    d.ShowOpen();
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.kind, Box::Kind::OpenFile);
    EXPECT_EQ(box.text, QStringLiteral("Importar Plantilla"));
    EXPECT_EQ(box.value, QStringLiteral("C:\\plantillas\\mov.xls"));
    EXPECT_FALSE(d.Canceled());
    EXPECT_EQ(d.FileName(), QStringLiteral("/home/ana/plantillas/traslado.xls")) << "the default extension is added";
    EXPECT_EQ(d.FileTitle(), QStringLiteral("traslado.xls"));

    dialogs.answerFile(QStringLiteral("/home/ana/libro.xlsx"));
    d.ShowSave();
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::SaveFile);
    EXPECT_EQ(d.FileName(), QStringLiteral("/home/ana/libro.xlsx")) << "a typed extension stays";
}

// Only actions 1, 2 and 5 show a dialog: open, save and printer. 3, 4, 6, 7 and 0 show none, so an
// answer is queued only for the actions that show one.
TEST_F(CDlgTest, ActionRunsOnlyOpenSavePrinterAndHelp)
{
    struct Case {
        qint16 action;
        std::optional<Box::Kind> box;
    };
    const Case cases[] = {{1, Box::Kind::OpenFile}, {2, Box::Kind::SaveFile}, {3, std::nullopt}, {4, std::nullopt},
                          {5, Box::Kind::Print},    {6, std::nullopt},        {7, std::nullopt}, {0, std::nullopt}};
    for (const Case &c : cases) {
        CDlg d;
        if (c.box == Box::Kind::Print)
            dialogs.answerDialog(true);
        else if (c.box)
            dialogs.answerFile(QStringLiteral("/tmp/x.txt"));
        const size_t before = dialogs.shown().size();
        d.setAction(c.action);
        const auto &shown = dialogs.shown();
        ASSERT_EQ(shown.size() - before, c.box ? 1U : 0U) << c.action;
        if (c.box) {
            EXPECT_EQ(shown.back().kind, *c.box) << c.action;
        }
    }
}

// Margins are set in millimetres before the units switch to 5, and the dialog converts them
// through the unit for the user. With 6, 10.004 comes back as 10 and 15 stays 15. With 5, 20 stays
// 20 while 10 and 15 gain 0.02. Units are 5 again afterwards, even when cancelling raises.
TEST_F(CDlgTest, PageSetupRoundsMarginsThroughTheDialogUnitsAndRestoresUnits)
{
    struct Case {
        qint32 unitsForUser;
        float left;
        float leftBack;
        float rightBack; // 15 at the start
    };
    constexpr Case cases[] = {{6, 10.004f, 10.0f, 15.0f}, {5, 20.0f, 20.0f, 15.02f}, {5, 10.0f, 10.02f, 15.02f}};
    for (const Case &c : cases) {
        CDlg d;
        d.setUnitsForUser(c.unitsForUser);
        d.setLeftMargin(c.left);
        d.setUnits(5);
        dialogs.answerDialog(true);
        d.ShowPageSetup();
        EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::PageSetup);
        EXPECT_EQ(d.Units(), 5) << "the caller's unit comes back";
        d.setUnits(6);
        EXPECT_NEAR(d.LeftMargin(), c.leftBack, 1e-4) << c.left << " shown in " << c.unitsForUser;
        EXPECT_NEAR(d.RightMargin(), c.rightBack, 1e-4) << c.left << " shown in " << c.unitsForUser;
    }

    CDlg raising;
    raising.setCancelError(true);
    raising.setUnits(5);
    dialogs.answerDialog(false);
    EXPECT_THROW(raising.ShowPageSetup(), CDlgError);
    dialogs.takeOne();
    EXPECT_EQ(raising.Units(), 5) << "also when the cancel error is raised";
    EXPECT_FLOAT_EQ(raising.LeftMargin(), 20.0f / 25.4f);
}

// The colour dialog opens on the object's colour, with 0x0000FF shown as #ff0000, and the font
// dialog opens on its font name. Accepted without change, both values stay as set.
TEST_F(CDlgTest, ColourDialogStartsFromTheColourAndFontDialogFromTheFont)
{
    CDlg d;
    d.setColor(0x0000FF);
    dialogs.answerDialog(true);
    d.ShowColor();
    EXPECT_EQ(dialogs.takeOne().value, QStringLiteral("#ff0000"));
    EXPECT_EQ(d.Color(), 0x0000FF);
    EXPECT_FALSE(d.Canceled());

    d.setFontName(QStringLiteral("Courier New"));
    d.setFontSize(9);
    d.setFontItalic(true);
    dialogs.answerDialog(true);
    d.ShowFont();
    EXPECT_EQ(dialogs.takeOne().value, QStringLiteral("Courier New"));
    EXPECT_EQ(d.FontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(d.FontSize(), 9);
    EXPECT_TRUE(d.FontItalic());
    EXPECT_FALSE(d.FontBold());
}

} // namespace
