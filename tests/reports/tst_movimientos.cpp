// The movements by type report: its lists, its statement and its layout of
// one block per document.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

#include "ReportFixture.h"
#include "platform/report/ReportPreview.h"
#include "reports/frmRep_Movimientos.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Serves the movement types with option B (ids 5 and 1234) and the warehouses with option D (ids
// "01" and "12345"). It also serves three movement rows: two lines of document 101 and one line of
// document 102.
class MovimientosTest : public ReportFilterTest {
protected:
    void SetUp() override
    {
        ReportFilterTest::SetUp();
        server.on(QStringLiteral("vekGetMovInvTipos"), {{"OPCION", "B"}})
            .rows({"IDMOVIMIENTO", "DESCRIPCION"}, {{5, "COMPRA"}, {1234, "X"}});
        server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "D"}})
            .rows({"IDBODEGA", "NOMBRE"}, {{"01", "CENTRAL"}, {"12345", "NORTE"}});
        server.on(QStringLiteral("vekRepMovInv"), {{"OPCION", "A"}})
            .rows({"NUMERO", "FECHA_INGRESO", "USUARIO", "ESTADO", "NOTAS", "IDARTICULO", "ARTICULO", "PRESENTACION",
                   "LOTE", "CANTIDAD"},
                  {{101, QDate(2025, 3, 4), "U01", "P", "COMPRA LOCAL", "A100", "ACEITE", "CAJA 12", "L-1", 10.0},
                   {101, QDate(2025, 3, 4), "U01", "P", "COMPRA LOCAL", "A200", "ARROZ", "SACO", "", 2.5},
                   {102, QDate(2025, 3, 9), "U02", "P", "", "A100", "ACEITE", "CAJA 12", "L-2", 1234.0}});
    }

    // Opens the filter and caches its two dates and three combos. These pointers are null before
    // this call.
    frmRep_Movimientos &openFilter()
    {
        auto &w = open<frmRep_Movimientos>();
        fInicial = child<QDateEdit>(w, "fInicial");
        fFinal = child<QDateEdit>(w, "fFinal");
        cbTran = child<QComboBox>(w, "cbTran");
        cbBodega = child<QComboBox>(w, "cbBodega");
        cbTipo = child<QComboBox>(w, "cbTipo");
        return w;
    }
    arRep_MovimientosDet &layout() { return report::instance<arRep_MovimientosDet>(); }
    QString printed(const char *control) { return layout().document().textsOf(QLatin1String(control)).join('|'); }

    QDateEdit *fInicial = nullptr;
    QDateEdit *fFinal = nullptr;
    QComboBox *cbTran = nullptr;
    QComboBox *cbBodega = nullptr;
    QComboBox *cbTipo = nullptr;
};

TEST_F(MovimientosTest, OpensOnTheFirstEntriesAndTheMonthSoFar)
{
    const size_t from = server.statements().size();
    openFilter();
    // Opening sends only the two list queries, with no clock query for a key.
    EXPECT_EQ(server.textsSince(from), QStringList({QStringLiteral("Exec vekGetMovInvTipos @OPCION='B'"),
                                                    QStringLiteral("Exec vekGetBodegas @OPCION='D'")}))
        << "no report key, nothing else";
    // Both lists are read on a single opened connection.
    EXPECT_EQ(server.opened(), 1) << "both lists on one connection";
    // The period starts on the first of the month and ends today.
    EXPECT_EQ(fInicial->date(), ReportFilter::firstOfMonth());
    EXPECT_EQ(fFinal->date(), QDate::currentDate());
    // Each date's calendar must show "dom" and "lun" as the entries at positions 2 and 3.
    for (QDateEdit *date : {fInicial, fFinal})
        EXPECT_EQ(calendarTexts(*date->calendarWidget()).mid(2, 2), (QStringList{"dom", "lun"}))
            << "its calendar in Spanish";
    EXPECT_EQ(cbTran->currentText(), QStringLiteral("5 - COMPRA"));
    // The warehouse id is padded, so "01" takes five characters before " - ".
    EXPECT_EQ(cbBodega->currentText(), QStringLiteral("01    - CENTRAL"));
    EXPECT_EQ(cbTipo->currentText(), QStringLiteral("P - PENDIENTES"));
    // The state combo holds only two entries.
    EXPECT_EQ(cbTipo->count(), 2);
}

TEST_F(MovimientosTest, StatementTakesTheIdsOutOfTheEntries)
{
    auto &w = openFilter();
    fInicial->setDate(QDate(2025, 3, 1));
    fFinal->setDate(QDate(2025, 3, 20));
    child<QPushButton>(w, "cImprimir")->click();
    // Dates go as yyyy-MM-dd. The movement id goes unquoted and the warehouse id and the state go
    // quoted.
    EXPECT_EQ(server.calls(QStringLiteral("vekRepMovInv")).back().text,
              QStringLiteral("Exec vekRepMovInv @OPCION='A', @FECHA_INICIAL = '2025-03-01', @FECHA_FINAL = "
                             "'2025-03-20', @IDMOVIMIENTO=5, @IDBODEGA='01', @TIPO='P'"));

    struct Case {
        const char *entry;
        const char *id;
    } ids[] = {{"5 - COMPRA", "5"}, {"1234 - X", "1234"}, {"12 - A - B", "12"}};
    for (const Case &c : ids)
        EXPECT_EQ(frmRep_Movimientos::movementTypeId(QLatin1String(c.entry)), QLatin1String(c.id)) << c.entry;

    // A reversed period goes as it is; the longest ids and the other state too.
    fInicial->setDate(QDate(2025, 3, 20));
    fFinal->setDate(QDate(2025, 3, 1));
    cbTran->setCurrentIndex(1);
    cbBodega->setCurrentIndex(1);
    cbTipo->setCurrentIndex(1);
    // Second entries everywhere: 1234, "12345" and state O, with the dates left reversed.
    EXPECT_EQ(w.statement(), QStringLiteral("Exec vekRepMovInv @OPCION='A', @FECHA_INICIAL = '2025-03-20', "
                                            "@FECHA_FINAL = '2025-03-01', @IDMOVIMIENTO=1234, @IDBODEGA='12345', "
                                            "@TIPO='O'"));
}

// The dates are chosen with the keys alone: F4 or Alt+Down opens a date's
// calendar with the keys in it, Enter gives the date the arrows and PgUp/PgDn
// moved to and Escape keeps the date; the statement carries what was chosen.
TEST_F(MovimientosTest, TheDatesCalendarsOpenAndChooseWithTheKeys)
{
    auto &w = openFilter();
    fInicial->setDate(QDate(2025, 3, 1));
    fFinal->setDate(QDate(2025, 3, 20));
    // F4 then PageUp and Right moves 2025-03-01 to 2025-02-01 and then to 2025-02-02, and Enter
    // keeps that date. Alt+Down then PageDown and Up moves 2025-03-20 to 2025-04-20 and then to
    // 2025-04-13, and Escape restores 2025-03-20.
    const struct {
        QDateEdit *date;
        Qt::KeyboardModifiers modifiers;
        int opening;
        int moves[2];
        int end;
    } picks[] = {
        {fInicial, Qt::NoModifier, Qt::Key_F4, {Qt::Key_PageUp, Qt::Key_Right}, Qt::Key_Enter},
        {fFinal, Qt::AltModifier, Qt::Key_Down, {Qt::Key_PageDown, Qt::Key_Up}, Qt::Key_Escape},
    };
    for (const auto &pick : picks) {
        SCOPED_TRACE(pick.date->objectName().toStdString());
        // The date is activated and events are flushed so the key presses reach that date.
        ui::activate(pick.date);
        processEvents();
        pressKey(pick.opening, pick.modifiers);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the calendar opens";
        for (const int key : pick.moves)
            pressKey(key);
        pressKey(pick.end);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the calendar closes";
        EXPECT_EQ(keyboard(), pick.date) << "the keys are back in the date";
    }
    child<QPushButton>(w, "cImprimir")->click();
    EXPECT_EQ(server.calls(QStringLiteral("vekRepMovInv")).back().text,
              QStringLiteral("Exec vekRepMovInv @OPCION='A', @FECHA_INICIAL = '2025-02-02', @FECHA_FINAL = "
                             "'2025-03-20', @IDMOVIMIENTO=5, @IDBODEGA='01', @TIPO='P'"));
}

// Beside Enter and Escape: F4 and Alt+Down close an open calendar as they
// close a combo's list, the date as it opened though Qt's calendar gave it
// each day the arrows moved to, and the keys back in the date; a click into
// the other date closes it as they do, and goes no further, as on an X desk:
// the keys go there, each date as it was.
TEST_F(MovimientosTest, TheDatesCalendarsCloseByTheirOpeningKeysAndByAClickElsewhere)
{
    auto &w = openFilter();
    fInicial->setDate(QDate(2025, 3, 1));
    fFinal->setDate(QDate(2025, 3, 20));
    const struct {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        int key;
    } closings[] = {{"F4", Qt::NoModifier, Qt::Key_F4}, {"Alt+Down", Qt::AltModifier, Qt::Key_Down}};
    for (const auto &closing : closings) {
        SCOPED_TRACE(closing.name);
        ui::activate(fFinal);
        processEvents();
        pressKey(Qt::Key_F4);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the calendar opens";
        pressKey(Qt::Key_PageDown);
        pressKey(Qt::Key_Right);
        // The date moves to 2025-04-21 as the arrows go, yet closing by the opening key restores
        // 2025-03-20.
        pressKey(closing.key, closing.modifiers);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the calendar closes";
        EXPECT_EQ(fFinal->date(), QDate(2025, 3, 20));
        EXPECT_EQ(keyboard(), fFinal);
    }

    ui::activate(fFinal);
    processEvents();
    pressKey(Qt::Key_F4);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    pressKey(Qt::Key_PageDown);
    pressKey(Qt::Key_Right);
    ASSERT_NE(fFinal->date(), QDate(2025, 3, 20)) << "Qt's calendar gives the date each day the arrows move to";
    // The click closes the calendar and moves the keys to fInicial without changing either date.
    clickClosingPopup(fInicial);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(fFinal->date(), QDate(2025, 3, 20));
    ASSERT_EQ(keyboard(), fInicial);
    // Home goes to the date's first section and Up steps it. 2025-03-01 becomes 2025-03-02, so
    // that section is the day here.
    pressKey(Qt::Key_Home);
    pressKey(Qt::Key_Up);
    child<QPushButton>(w, "cImprimir")->click();
    EXPECT_EQ(server.calls(QStringLiteral("vekRepMovInv")).back().text,
              QStringLiteral("Exec vekRepMovInv @OPCION='A', @FECHA_INICIAL = '2025-03-02', @FECHA_FINAL = "
                             "'2025-03-20', @IDMOVIMIENTO=5, @IDBODEGA='01', @TIPO='P'"));
}

TEST_F(MovimientosTest, LayoutHasOneGreyHeaderBlockPerDocument)
{
    auto &w = openFilter();
    child<QPushButton>(w, "cImprimir")->click();
    EXPECT_EQ(printed("lReporte"), QStringLiteral("REPORTE DE MOVIMIENTOS POR TIPO"));
    EXPECT_EQ(printed("lTran"), QStringLiteral("5 - COMPRA"));
    EXPECT_EQ(printed("lBodega"), QStringLiteral("01    - CENTRAL"));
    EXPECT_EQ(printed("NUMERO"), QStringLiteral("101|102"));
    EXPECT_EQ(printed("FECHA_INGRESO"), QStringLiteral("04-mar-2025|09-mar-2025"));
    EXPECT_EQ(printed("CANTIDAD"), QStringLiteral("10.00|2.50|1,234.00"));
    const report::Document &doc = layout().document();
    // One grey box per document, so two boxes for three rows.
    const auto boxes = doc.itemsOf(QStringLiteral("bxMovimiento"));
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(QColor::fromRgba(boxes[0]->back), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(doc.setup.orientation, QPageLayout::Portrait);
    EXPECT_EQ(doc.setup.leftMargin, 720);
    // This layout offers no toolbar buttons, so it has no export.
    EXPECT_TRUE(layout().toolbarButtons().isEmpty());
    for (const report::Band *row : doc.bandsOf(QStringLiteral("Detail")))
        EXPECT_TRUE(qAlpha(row->back) == 0 || row->back == qRgb(255, 255, 255)) << "no shading";
    shot(w);
    shot(*layout().previewWindow(), QStringLiteral("arRep_MovimientosDet"));
}

} // namespace
