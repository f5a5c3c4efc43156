// The free-zone customs stock report: its typed dates, its refusals, and the
// numbered blocks with running balances of its layout.
#include <QLineEdit>
#include <QPushButton>

#include "ReportFixture.h"
#include "lookups/zConsultas.h"
#include "reports/frmRep_Amigo.h"
#include "shell/Session.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Fixture for the free-zone stock filter. openFilter looks up the five boxes once, so each test
// must call it before it touches any of these pointers.
class AmigoTest : public ReportFilterTest {
protected:
    frmRep_Amigo &openFilter()
    {
        auto &w = open<frmRep_Amigo>();
        // The window is made active in both ways and the events are run. QApplication::focusWidget
        // only reports a widget of the active window, and the focus checks and the leave-the-box
        // date checks depend on that.
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        processEvents();
        inicial = child<QLineEdit>(w, "FechaInicial");
        final = child<QLineEdit>(w, "FechaFinal");
        articuloIni = child<QLineEdit>(w, "IdArticuloIni");
        articuloFin = child<QLineEdit>(w, "IdArticuloFin");
        dua = child<QLineEdit>(w, "IdDua");
        return w;
    }
    // The box's text is selected first so that the keystrokes replace it rather than add to it.
    // The text goes in as key events, unlike the setText calls elsewhere, so the box's own key
    // handling sees each character.
    void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void printClick(frmRep_Amigo &w) { child<QPushButton>(w, "cImprimir")->click(); }
    arRep_Amigo &layout() { return report::instance<arRep_Amigo>(); }
    // Joins with '|' every text the control printed across the whole document, so one string lists
    // each printed instance in order.
    QString printed(const char *control) { return layout().document().textsOf(QLatin1String(control)).join('|'); }
    // Column names of the vekRepAmigo result. The row values scripted below fill them in this
    // order.
    const QStringList columns{"IdDua",    "Fecha",   "DuaIngreso", "TipoDuaIngreso", "DuaSalida", "TipoDuaSalida",
                              "Articulo", "Partida", "Entradas",   "Salidas",        "UM",        "Tipo"};
    size_t reportCalls() { return server.calls(QStringLiteral("vekRepAmigo")).size(); }

    QLineEdit *inicial = nullptr;
    QLineEdit *final = nullptr;
    QLineEdit *articuloIni = nullptr;
    QLineEdit *articuloFin = nullptr;
    QLineEdit *dua = nullptr;
};

// dateText turns ddMMyyyy into dd-MMM-yyyy with an English month. Seven digits give an empty text.
// Month 13 keeps its day and year but leaves the month empty, giving "01--2025".
TEST_F(AmigoTest, DatesGoWithEnglishMonthAbbreviations)
{
    struct Case {
        const char *typed;
        const char *text;
    } cases[] = {{"01122025", "01-Dec-2025"}, {"31012024", "31-Jan-2024"}, {"0112202", ""}, {"01132025", "01--2025"}};
    for (const Case &c : cases)
        EXPECT_EQ(frmRep_Amigo::dateText(QLatin1String(c.typed)), QLatin1String(c.text)) << c.typed;

    auto &w = openFilter();
    // The checks that follow count on no statement having been sent before Print.
    EXPECT_TRUE(server.statements().empty()) << "the filter reads nothing at opening";
    type(inicial, QStringLiteral("01122025"));
    type(final, QStringLiteral("31122025"));
    articuloIni->setText(QStringLiteral("A'1"));
    // An empty answer, so the print runs with the statement only.
    server.on(QStringLiteral("vekRepAmigo")).rows(columns, {});
    printClick(w);
    // The option '01' is fixed, and the dates go in their dateText form. The quote in A'1 is
    // doubled, and the empty end item still goes as ''.
    EXPECT_EQ(server.calls(QStringLiteral("vekRepAmigo")).back().text,
              QStringLiteral("Exec vekRepAmigo @Opcion='01', @FechaInicial='01-Dec-2025', @FechaFinal='31-Dec-2025', "
                             "@IdArticuloInicial='A''1', @IdArticuloFinal=''"));
    EXPECT_TRUE(dialogs.shown().empty());
    shot(w);
}

TEST_F(AmigoTest, BadDatesAndRangesPrintNothing)
{
    auto &w = openFilter();
    // Leaving a box with a date that is none keeps the focus there.
    for (const char *typed : {"31022025", "0112202"}) {
        type(inicial, QLatin1String(typed));
        // Moving the focus to another box is what leaves the date box and fires its check.
        articuloIni->setFocus();
        // takeOne removes the box it returns, so each pass sees only its own message.
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("Fecha Invalida")) << typed;
        EXPECT_EQ(box.icon, ui::Icon::Information);
        EXPECT_EQ(QApplication::focusWidget(), inicial) << typed;
    }

    // Printing checks both dates, each with its own message, before it stops.
    final->setText(QStringLiteral("3102202"));
    const size_t before = dialogs.shown().size();
    printClick(w);
    const std::vector<Box> &boxes = dialogs.shown();
    // One click gives two messages. The start box still holds the short date from the loop, and
    // the end box holds "3102202".
    ASSERT_EQ(boxes.size(), before + 2);
    EXPECT_EQ(boxes[before].text, QStringLiteral("Fecha Invalida"));
    EXPECT_EQ(boxes[before + 1].text, QStringLiteral("Fecha Invalida"));
    // After the refusals the focus goes back to the start box, the first one that failed.
    EXPECT_EQ(QApplication::focusWidget(), inicial);
    // With the end date made valid, only the start date is still refused, which gives one message.
    final->setText(QStringLiteral("01122025"));
    printClick(w);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Fecha Invalida"));
    EXPECT_EQ(QApplication::focusWidget(), inicial);

    // The start date is now a day after the end date, so the range check speaks. Its title is
    // "error" in lower case, unlike the DUA refusal's "Error".
    type(inicial, QStringLiteral("02122025"));
    printClick(w);
    const Box range = dialogs.takeOne();
    EXPECT_EQ(range.text, QStringLiteral("Rango de fecha inválido"));
    EXPECT_EQ(range.title, QStringLiteral("error"));

    // A document chosen in its box would not restrict the report: refused.
    type(final, QStringLiteral("31122025"));
    dua->setText(QStringLiteral("DUA-7"));
    printClick(w);
    const Box refused = dialogs.takeOne();
    EXPECT_EQ(refused.text, QStringLiteral("LA DUA ESPECIFICA NO SE APLICA A ESTE REPORTE; BORRELA PARA IMPRIMIR"));
    EXPECT_EQ(refused.title, QStringLiteral("Error"));
    // The refusals stop before the statement is sent and before any preview opens.
    EXPECT_EQ(reportCalls(), 0U);
    EXPECT_EQ(layout().previewWindow(), nullptr);
}

// F1 opens the shared lookup on its release, not its press. The item boxes ask for kind 3 in mode
// NOR and the DUA box for kind 22 in mode TAG. The box that asked is recorded in gPickCodeBox, and
// the filter stays disabled while the lookup is open.
TEST_F(AmigoTest, LookupsOfItemsAndDocuments)
{
    auto &w = openFilter();
    struct Case {
        QLineEdit *box;
        qint16 kind;
        const char *mode;
    } cases[] = {{articuloIni, 3, "NOR"}, {articuloFin, 3, "NOR"}, {dua, 22, "TAG"}};
    for (const Case &c : cases) {
        QTest::keyRelease(c.box, Qt::Key_F1);
        auto *lookup = FindOpenWindow(QStringLiteral("zConsultas"));
        ASSERT_NE(lookup, nullptr) << c.mode;
        EXPECT_EQ(gHand.gLookupKind, c.kind);
        EXPECT_EQ(gHand.gLookupMode, QLatin1String(c.mode));
        EXPECT_EQ(gHand.gPickCodeBox, c.box);
        EXPECT_FALSE(w.isEnabled());
        // The lookup is closed and its close is processed before the next box asks, so
        // FindOpenWindow finds the new window.
        lookup->unload();
        processEvents();
    }
}

// The rows form three documents: 7 with two rows, 9 with three and 12 with one. Each document is
// one numbered block.
TEST_F(AmigoTest, BlocksNumberOnAndBalancesRestartPerDocument)
{
    auto &w = openFilter();
    type(inicial, QStringLiteral("01122025"));
    type(final, QStringLiteral("31122025"));
    const QDate day(2025, 12, 3);
    server.on(QStringLiteral("vekRepAmigo"))
        .rows(columns, {{7, day, "D-7", "IM", "", "", "ACEITE", "1507", 10.0, 0.0, "KG", "E"},
                        {7, day, "D-7", "IM", "S-1", "EX", "ACEITE", "1507", 0.0, 4.0, "KG", "S"},
                        {9, day, "D-9", "IM", "", "", "ARROZ", "1006", 1.006, 0.0, "KG", "E"},
                        {9, day, "D-9", "IM", "", "", "ARROZ", "1006", 1.006, 0.0, "KG", "E"},
                        {9, day, "D-9", "IM", "S-2", "EX", "ARROZ", "1006", 0.0, 1.004, "KG", "S"},
                        {12, day, "D-12", "IM", "", "", "SAL", "2501", 1.0, 0.0, "KG", "E"}});
    printClick(w);
    ASSERT_TRUE(layout().hasRun());
    EXPECT_EQ(printed("lblLinea"), QStringLiteral("1|2|3"));
    // The running balance restarts per document. Document 7 gives 10, then 10-4=6. Document 9
    // gives 1.006, 2.012, then 2.012-1.004=1.008, printed 1.01, 2.01, 1.01. Document 12 gives
    // 1.00.
    EXPECT_EQ(printed("lblSaldo"), QStringLiteral("10.00|6.00|1.01|2.01|1.01|1.00"));
    // Zero quantities print blank; an exit row shows neither entry document nor item.
    EXPECT_EQ(printed("fEntradas"), QStringLiteral("10.00|1.01|1.01|1.00"));
    EXPECT_EQ(printed("fSalidas"), QStringLiteral("4.00|1.00"));
    EXPECT_EQ(printed("fDuaEntrada"), QStringLiteral("D-7|D-9|D-9|D-12"));
    EXPECT_EQ(printed("fArticulo"), QStringLiteral("ACEITE|ARROZ|ARROZ|SAL"));
    EXPECT_EQ(printed("fUM"), QStringLiteral("KG|KG|KG|KG"));
    // Row dates print as dd-MM-yyyy, not in the English-month form the statement uses.
    EXPECT_EQ(printed("fFecha").section('|', 0, 0), QStringLiteral("03-12-2025"));
    // The block's balance is its entries less its exits, summed from the
    // values as they came (2.012 - 1.004, not the printed 1.01 + 1.01 - 1.00).
    EXPECT_EQ(printed("fTEntradas"), QStringLiteral("10.00|2.01|1.00"));
    EXPECT_EQ(printed("fTSalidas"), QStringLiteral("4.00|1.00|0.00"));
    EXPECT_EQ(printed("lblTSAldo"), QStringLiteral("6.00|1.01|1.00"));
    const report::Document &doc = layout().document();
    EXPECT_EQ(doc.setup.orientation, QPageLayout::Landscape);
    EXPECT_EQ(doc.setup.leftMargin, 720);
    // The preview offers no toolbar buttons, so this layout has no export.
    EXPECT_TRUE(layout().toolbarButtons().isEmpty());
    shot(*layout().previewWindow(), QStringLiteral("arRep_Amigo"));

    // A second run numbers from 1 again and shows the rows as designed.
    printClick(w);
    EXPECT_EQ(printed("lblLinea"), QStringLiteral("1|2|3"));
}

} // namespace
