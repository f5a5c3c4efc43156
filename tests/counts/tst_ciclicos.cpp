// Cycle counts: the list of counting days, the day-state rule of its
// actions, the annulment, the adjustment with its invoice, the filter, the
// creation and the holiday pick window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include "counts/CiclicoDay.h"
#include "counts/CountsTest.h"
#include "counts/frmMov_InventarioCiclicoCon.h"
#include "counts/frmMov_InventarioCiclicoFiltro.h"
#include "counts/frmMov_InventarioCiclicoNew.h"
#include "counts/frmSys_Asuetos.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Grid.h"
#include "shell/Session.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The invoicing window, as the adjustment reaches it: by name, through its slot.
class frmPrueba_Facturacion final : public ui::Form {
    Q_OBJECT
public:
    // Records each reprint as serie/numero, for example "FA'C/1234". Q_INVOKABLE lets the
    // adjustment reach the method by name.
    Q_INVOKABLE void reImprimirFactura(const QString &serie, int numero)
    {
        calls << serie + QLatin1Char('/') + QString::number(numero);
    }
    // Shared by all instances and cleared in SetUp and before each adjustment case, so it holds
    // only the calls of the current run.
    static inline QStringList calls;
};

// The day's windows the list opens, with the labels it fills.
class frmPrueba_DiaCiclico : public ui::Form {
public:
    // Labels named after the controls the list writes the day into. lReportes_0 to lReportes_2
    // take the place of the report links whose enabled state the tests read.
    frmPrueba_DiaCiclico()
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *name :
             {"IdInventario", "Fecha", "Bodega", "lFecha", "lBodega", "lReportes_0", "lReportes_1", "lReportes_2"})
            ui::addNamed<QLabel>(layout, name);
    }
};
// Two distinct types, so that ui::form gives the grid name and the report name separate windows.
class frmPrueba_CiclicoGrid final : public frmPrueba_DiaCiclico {};
class frmPrueba_CiclicoRep final : public frmPrueba_DiaCiclico {};

// The column order of the list answers built with dayRow.
const QStringList dayColumns = {"IdInventario", "Fecha", "Bodega", "FechaInicial", "FechaFinal", "Estado"};

// One listed day in warehouse CENTRAL, with the period June 2 to June 30 and state "P" unless
// another state is given.
QVariantList dayRow(int id, const QVariant &fecha, const QVariant &estado = QStringLiteral("P"))
{
    return {id,
            fecha,
            QStringLiteral("CENTRAL"),
            QDateTime(QDate(2025, 6, 2), QTime()),
            QDateTime(QDate(2025, 6, 30), QTime()),
            estado};
}

// The statement the list sends when it opens. The filter replaces it with an option 2 statement.
const QString listSql = QStringLiteral("Exec vekGetInventarioCiclico @Opcion=1, @IdUsuario='ana'");
// An odd text of the day, kept and sent back as it came.
const QString oddDay = QStringLiteral("05/06/2025 0:00:00 a.m.");

class CiclicosTest : public CountsTest {
protected:
    void SetUp() override
    {
        // The call log is cleared, and the invoicing, grid and report windows are registered under
        // the names the list looks them up by.
        CountsTest::SetUp();
        frmPrueba_Facturacion::calls.clear();
        invoicing = standIn<frmPrueba_Facturacion>("frmSys_Facturacion");
        grid = standIn<frmPrueba_CiclicoGrid>("frmMov_InventarioCiclicoGrid");
        reports = standIn<frmPrueba_CiclicoRep>("frmMov_InventarioCiclicoRep");
    }
    // Builds a registration whose factory returns the single ui::form<T> window.
    template <class T> static std::unique_ptr<WindowStandIn> standIn(const char *name)
    {
        return std::make_unique<WindowStandIn>(QLatin1String(name), []() -> ui::Form & { return ui::form<T>(); });
    }
    // The registrations are dropped in reverse order of creation before the base fixture tears
    // down.
    void TearDown() override
    {
        reports.reset();
        grid.reset();
        invoicing.reset();
        CountsTest::TearDown();
    }

    // The mark is set after the list's own read, so tests see only what their actions send.
    frmMov_InventarioCiclicoCon &openList(const std::vector<QVariantList> &rows)
    {
        server.on(QStringLiteral("vekGetInventarioCiclico"), {{"Opcion", "1"}}).rows(dayColumns, rows);
        auto &w = open<frmMov_InventarioCiclicoCon>();
        vsData = child<ui::Grid>(w, "vsData");
        markSent();
        return w;
    }

    void state(const QString &estado)
    {
        // The Estado that the option 3 state query answers with.
        server.on(QStringLiteral("vekGetInventarioCiclico"), {{"Opcion", "3"}}).row({"Estado"}, {estado});
    }
    void permission(const char *code, bool granted)
    {
        // ERROR 1 grants the menu code; 0 refuses it.
        server.on(QStringLiteral("vekPermisos"), {{"IDMENU", code}}).row({"ERROR"}, {granted ? 1 : 0});
    }
    void trigger(QWidget &w, const char *key) { child<QAction>(w, key)->trigger(); }

    std::unique_ptr<WindowStandIn> invoicing, grid, reports;
    ui::Grid *vsData = nullptr;
};

TEST_F(CiclicosTest, TheListShowsOneRowPerDayAndKeepsTheDayTextAsItCame)
{
    // Day 7 at midnight, and day 8 with a text date and a Null state.
    auto &w = openList({dayRow(7, QDateTime(QDate(2025, 6, 5), QTime())), dayRow(8, oddDay, QVariant())});
    EXPECT_EQ(server.texts().contains(listSql), true);
    EXPECT_EQ(w.listSql(), listSql);
    // A header row plus the two days.
    ASSERT_EQ(vsData->rows(), 3);
    // Seven columns: id, day text, warehouse, the day's long name, start and end as dd/MM/yyyy,
    // and state. A midnight value drops its time in the day text.
    const QStringList first = {QStringLiteral("7"),          QStringLiteral("2025/06/05"),
                               QStringLiteral("CENTRAL"),    QStringLiteral("Jueves, 5 de Junio de 2025"),
                               QStringLiteral("02/06/2025"), QStringLiteral("30/06/2025"),
                               QStringLiteral("P")};
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(vsData->text(1, c), first[c - 1]) << "column " << c;
    // A text date is shown exactly as it came.
    EXPECT_EQ(vsData->text(2, 2), oddDay);
    EXPECT_EQ(vsData->text(2, 7), QString()) << "a Null state shows empty";
    EXPECT_EQ(vsData->text(0, 4), QStringLiteral("Dia"));

    // Every statement that names the day sends the text it was read as.
    vsData->setRow(2);
    state(QStringLiteral("A"));
    markSent();
    // The state query for row 2 sends oddDay back unchanged in @Fecha.
    EXPECT_EQ(w.GetDayState(), QStringLiteral("A"));
    EXPECT_EQ(sentSinceMark(),
              QStringList{QStringLiteral("Exec vekGetInventarioCiclico @Opcion=3, @IdInventario=8, @Fecha='") + oddDay +
                          QLatin1Char('\'')});
}

TEST(CiclicoDayText, ADayIsKeptInAFormThatNamesTheSameInstantWhenSentBack)
{
    // Each form the server may give a day in, paired with the text the list keeps for it.
    const struct {
        QVariant value;
        QString text;
    } cases[] = {
        {QDate(2025, 6, 5), QStringLiteral("2025/06/05")},
        {QDateTime(QDate(2025, 6, 5), QTime()), QStringLiteral("2025/06/05")},
        {QDateTime(QDate(2025, 6, 5), QTime(10, 15, 30)), QStringLiteral("2025/06/05 10:15:30")},
        // Cut to the second, the key would name another instant than the stored one.
        {QDateTime(QDate(2025, 6, 5), QTime(10, 15, 30, 123)), QStringLiteral("2025/06/05 10:15:30.123")},
        {oddDay, oddDay},
        {QVariant(), QString()},
    };
    // Every non-empty text must parse back to June 5, oddDay included. The empty text of a Null
    // has no date to check.
    for (const auto &c : cases) {
        EXPECT_EQ(ciclico::dayText(c.value), c.text) << c.value.toString().toStdString();
        if (!c.text.isEmpty()) {
            EXPECT_EQ(ciclico::dayDate(c.text), QDate(2025, 6, 5)) << c.text.toStdString();
        }
    }
}

TEST_F(CiclicosTest, EveryActionFollowsTheDayStateRule)
{
    permission("M1302", true);
    permission("M1303", true);
    // An Error row with an empty text means the annulment was done.
    server.on(QStringLiteral("vekSetInventarioCiclico"), {{"Opcion", "6"}}).row({"Error"}, {QString()});
    const QString day = QStringLiteral(", @IdInventario=7, @Fecha='2025/06/05'");
    const QString stateSql = QStringLiteral("Exec vekGetInventarioCiclico @Opcion=3") + day;
    const QString m1302 = QStringLiteral("Exec vekPermisos @USUARIO='ana', @IDMENU='M1302', @Especial=''");
    const QString m1303 = QStringLiteral("Exec vekPermisos @USUARIO='ana', @IDMENU='M1303', @Especial=''");
    const QString annul =
        QStringLiteral("Exec vekSetInventarioCiclico @Opcion=6,@IdInventario=7,@Fecha='2025/06/05',@IdUsuario='ana'");
    // Nothing: no window opens and no blocked box appears. Blocked: BlockedMessage. OpensAll and
    // OpensDifferences: the day window opens. Asks: the adjustment question, answered No. Annuls:
    // the annulment is sent and the list is read again.
    enum Outcome { Nothing, Blocked, OpensAll, OpensDifferences, Asks, Annuls };
    const struct {
        const char *state; // "0": no day listed
        const char *action;
        Outcome outcome;
    } cases[] = {
        {"0", "R1", Nothing},  {"1", "R1", Blocked}, {"P", "R1", OpensAll}, {"A", "R1", OpensDifferences},
        {"X", "R1", OpensAll}, {"0", "Cg", Nothing}, {"1", "Cg", Blocked},  {"P", "Cg", OpensAll},
        {"A", "Cg", Blocked},  {"X", "Cg", Blocked}, {"0", "Ac", Nothing},  {"1", "Ac", Blocked},
        {"P", "Ac", Asks},     {"A", "Ac", Nothing}, {"X", "Ac", Nothing},  {"0", "An", Nothing},
        {"1", "An", Annuls},   {"P", "An", Annuls},  {"A", "An", Annuls},   {"X", "An", Annuls},
    };
    // With no day listed, only the permission checks are sent. State "1" blocks every action
    // except annulment. The reports open for P and X with all links, and for A with the
    // differences only. The grid opens only for P. The adjustment asks only in P. Annulment asks
    // and annuls in every listed state.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.action) + " in state " + c.state);
        const bool noDay = QLatin1String(c.state) == QLatin1String("0");
        auto &w = openList(noDay ? std::vector<QVariantList>{}
                                 : std::vector<QVariantList>{dayRow(7, QDateTime(QDate(2025, 6, 5), QTime()))});
        // Registered even for no day, where the query is never sent.
        state(QLatin1String(c.state));
        const bool annulment = QLatin1String(c.action) == QLatin1String("An");
        // Annulment is answered Yes and the adjustment question No, so an adjustment that asks
        // sends nothing more.
        if (annulment || c.outcome == Asks)
            dialogs.answer(annulment ? ui::Answer::Yes : ui::Answer::No);
        trigger(w, c.action);
        QStringList sent = sentSinceMark();

        QStringList expected;
        // The adjustment checks M1302 first in every state, even with no day. Annulment checks
        // M1303 and sends no state query. Every other action sends the state query whenever a day
        // is listed.
        if (QLatin1String(c.action) == QLatin1String("Ac"))
            expected << m1302;
        if (annulment)
            expected << m1303;
        else if (!noDay)
            expected << stateSql;
        // A completed annulment sends the option 6 statement and then reads the list again.
        if (c.outcome == Annuls)
            expected << annul << listSql;
        EXPECT_EQ(sent, expected);

        if (annulment || c.outcome == Asks) {
            const Box asked = dialogs.takeOne();
            EXPECT_EQ(asked.title, annulment ? QStringLiteral("Anular?") : QStringLiteral("Ajustar?"));
        }
        if (c.outcome == Blocked) {
            const Box box = dialogs.takeOne();
            EXPECT_EQ(box.text, ciclico::BlockedMessage);
            EXPECT_EQ(box.title, QStringLiteral("Error"));
        }
        ui::Form *opened = FindOpenWindow(
            QLatin1String(c.action[0] == 'R' ? "frmMov_InventarioCiclicoRep" : "frmMov_InventarioCiclicoGrid"));
        const bool opens = c.outcome == OpensAll || c.outcome == OpensDifferences;
        EXPECT_EQ(opened != nullptr && opened->isVisible(), opens);
        if (opens) {
            // The list is disabled while a day window is open.
            EXPECT_FALSE(w.isEnabled());
            EXPECT_EQ(WindowControl(*opened, QStringLiteral("IdInventario")).text(), QStringLiteral("7"));
            EXPECT_EQ(WindowControl(*opened, QStringLiteral("Fecha")).text(), QStringLiteral("2025/06/05"));
            if (c.action[0] == 'R') {
                EXPECT_EQ(WindowControl(*opened, QStringLiteral("Bodega")).text(), QStringLiteral("CENTRAL"));
                // Report links 0 and 2 are enabled only for the full set; link 1 is enabled in
                // both cases.
                EXPECT_EQ(WindowControl(*opened, QStringLiteral("lReportes_0")).isEnabled(), c.outcome == OpensAll);
                EXPECT_TRUE(WindowControl(*opened, QStringLiteral("lReportes_1")).isEnabled());
                EXPECT_EQ(WindowControl(*opened, QStringLiteral("lReportes_2")).isEnabled(), c.outcome == OpensAll);
            } else {
                EXPECT_EQ(WindowControl(*opened, QStringLiteral("lFecha")).text(),
                          QStringLiteral("Jueves, 5 de Junio de 2025"));
                EXPECT_EQ(WindowControl(*opened, QStringLiteral("lBodega")).text(), QStringLiteral("CENTRAL"));
            }
            // Closed so that the next case finds no window open.
            opened->unload();
        }
        // No case in the table reprints an invoice.
        EXPECT_TRUE(frmPrueba_Facturacion::calls.isEmpty());
        w.unload();
    }
}

TEST_F(CiclicosTest, AnAdjustmentPrintsItsInvoiceAndReadsTheListAgain)
{
    const QString day = QStringLiteral(",@IdInventario=7,@Fecha='2025/06/05'");
    const QString m1302 = QStringLiteral("Exec vekPermisos @USUARIO='ana', @IDMENU='M1302', @Especial=''");
    const QString state3 =
        QStringLiteral("Exec vekGetInventarioCiclico @Opcion=3, @IdInventario=7, @Fecha='2025/06/05'");
    const QString adjust =
        QStringLiteral("Exec vekSetInventarioCiclico @Opcion=5") + day + QStringLiteral(",@IdUsuario='ana'");
    const QString invoice =
        QStringLiteral("Exec vekGetInventarioCiclico @Opcion=8, @IdInventario=7,@Fecha='2025/06/05'");
    // Each step stops the adjustment at a later point. The last three change only the invoice
    // answer.
    enum Step { Refused, Declined, ServerRefuses, NoAdjustRow, Invoice, NoInvoiceRow, InvoiceZero, InvoiceNull };
    const struct {
        Step step;
        QStringList sent;
        QStringList boxes; // texts, in order
        QStringList printed;
    } cases[] = {
        {Refused,
         {m1302},
         {QStringLiteral("NO POSEE ACCESO A ESTA OPCION [M1302], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA")},
         {}},
        {Declined, {m1302, state3}, {QStringLiteral("Desea aplicar los ajustes de las diferencias?")}, {}},
        {ServerRefuses,
         {m1302, state3, adjust},
         {QStringLiteral("Desea aplicar los ajustes de las diferencias?"), QStringLiteral("DIA YA AJUSTADO")},
         {}},
        {NoAdjustRow,
         {m1302, state3, adjust},
         {QStringLiteral("Desea aplicar los ajustes de las diferencias?"),
          QStringLiteral("El servidor no devolvió la respuesta de la operación: no se sabe si se realizó.")},
         {}},
        {Invoice,
         {m1302, state3, adjust, invoice, listSql},
         {QStringLiteral("Desea aplicar los ajustes de las diferencias?"),
          QStringLiteral("Inventario Ajustado exitosamente")},
         {QStringLiteral("FA'C/1234")}},
        {NoInvoiceRow,
         {m1302, state3, adjust, invoice, listSql},
         {QStringLiteral("Desea aplicar los ajustes de las diferencias?"),
          QStringLiteral("EL AJUSTE NO DEVOLVIO FACTURA PARA IMPRIMIR"),
          QStringLiteral("Inventario Ajustado exitosamente")},
         {}},
        {InvoiceZero,
         {m1302, state3, adjust, invoice, listSql},
         {QStringLiteral("Desea aplicar los ajustes de las diferencias?"),
          QStringLiteral("EL AJUSTE NO DEVOLVIO FACTURA PARA IMPRIMIR"),
          QStringLiteral("Inventario Ajustado exitosamente")},
         {}},
        {InvoiceNull,
         {m1302, state3, adjust, invoice, listSql},
         {QStringLiteral("Desea aplicar los ajustes de las diferencias?"),
          QStringLiteral("EL AJUSTE NO DEVOLVIO FACTURA PARA IMPRIMIR"),
          QStringLiteral("Inventario Ajustado exitosamente")},
         {}},
    };
    // Refused stops at the permission check and Declined at the question. A server Error text or a
    // missing row stops the adjustment after it is sent. Once adjusted, an invoice number other
    // than 0 or Null is reprinted. No row, 0 or Null each show that no invoice came back. In all
    // three of those cases the list is still read again and success is shown.
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.step));
        frmPrueba_Facturacion::calls.clear();
        auto &w = openList({dayRow(7, QDateTime(QDate(2025, 6, 5), QTime()))});
        takeBoxes();
        permission("M1302", c.step != Refused);
        state(QStringLiteral("P"));
        // An Error row with an empty text is a completed adjustment. NoAdjustRow answers with no
        // row at all.
        server.on(QStringLiteral("vekSetInventarioCiclico"), {{"Opcion", "5"}})
            .rows({"Error"}, c.step == NoAdjustRow
                                 ? std::vector<QVariantList>{}
                                 : std::vector<QVariantList>{
                                       {c.step == ServerRefuses ? QStringLiteral("DIA YA AJUSTADO") : QString()}});
        // The option 8 invoice answer. The serie FA'C keeps its quote in the reprint call.
        auto &answer = server.on(QStringLiteral("vekGetInventarioCiclico"), {{"Opcion", "8"}});
        if (c.step == NoInvoiceRow)
            answer.rows({"SerieFactura", "NumeroFactura"});
        else
            answer.row({"SerieFactura", "NumeroFactura"},
                       {QStringLiteral("FA'C"), c.step == InvoiceZero   ? QVariant(0)
                                                : c.step == InvoiceNull ? QVariant()
                                                                        : QVariant(1234)});
        // The question comes only after a granted permission. Declined answers it No.
        if (c.step != Refused)
            dialogs.answer(c.step == Declined ? ui::Answer::No : ui::Answer::Yes);
        trigger(w, "Ac");
        EXPECT_EQ(sentSinceMark(), c.sent);
        EXPECT_EQ(takeBoxes(), c.boxes);
        // The success box is titled "Exito" and uses the information icon.
        if (c.boxes.last() == QStringLiteral("Inventario Ajustado exitosamente")) {
            EXPECT_EQ(dialogs.shown().back().title, QStringLiteral("Exito"));
            EXPECT_EQ(dialogs.shown().back().icon, ui::Icon::Information);
        }
        EXPECT_EQ(frmPrueba_Facturacion::calls, c.printed);
        w.unload();
    }
}

TEST_F(CiclicosTest, AnnulmentRefusedByTheServerOrUnansweredLeavesTheList)
{
    // An Error text, or no row at all. Both show a box, and the list is not read again.
    const struct {
        std::vector<QVariantList> rows;
        QString text;
    } cases[] = {
        {{{QStringLiteral("NO SE PUEDE")}}, QStringLiteral("NO SE PUEDE")},
        {{}, QStringLiteral("El servidor no devolvió la respuesta de la operación: no se sabe si se realizó.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto &w = openList({dayRow(7, QDateTime(QDate(2025, 6, 5), QTime()))});
        takeBoxes();
        permission("M1303", true);
        server.on(QStringLiteral("vekSetInventarioCiclico"), {{"Opcion", "6"}}).rows({"Error"}, c.rows);
        dialogs.answer(ui::Answer::Yes);
        trigger(w, "An");
        EXPECT_FALSE(sentSinceMark().contains(listSql));
        EXPECT_EQ(takeBoxes(), (QStringList{QStringLiteral("Desea Anular el inventario seleccionado?"), c.text}));
        // The header and the one day are still there.
        EXPECT_EQ(vsData->rows(), 2);
        w.unload();
    }
}

TEST_F(CiclicosTest, AnAnnulmentTakesTheDayItWasAskedOnThoughAnotherIsSelectedMeanwhile)
{
    permission("M1303", true);
    server.on(QStringLiteral("vekSetInventarioCiclico"), {{"Opcion", "6"}}).row({"Error"}, {QString()});
    auto &w =
        openList({dayRow(7, QDateTime(QDate(2025, 6, 5), QTime())), dayRow(8, QDateTime(QDate(2025, 6, 6), QTime()))});
    // Day 8 is current when the annulment starts. While the question is open, the selection moves
    // to day 7.
    vsData->setRow(2);
    dialogs.whileNextBoxOpen([this] { vsData->setRow(1); }).answer(ui::Answer::Yes);
    trigger(w, "An");
    // The second statement, after the permission check, still names day 8 as it was before the
    // question.
    EXPECT_EQ(sentSinceMark().value(1), QStringLiteral("Exec vekSetInventarioCiclico @Opcion=6,@IdInventario=8,"
                                                       "@Fecha='2025/06/06',@IdUsuario='ana'"));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Desea Anular el inventario seleccionado?"));
    w.unload();
}

TEST_F(CiclicosTest, TheFilterChecksTheWarehouseAndThePeriodAndReplacesTheStatement)
{
    auto &list = openList({});
    trigger(list, "Fl");
    auto &filter = ui::form<frmMov_InventarioCiclicoFiltro>();
    ASSERT_TRUE(filter.isVisible());
    auto *idBodega = child<QLineEdit>(filter, "IdBodega");
    auto *fInicial = child<ui::DateBox>(filter, "fInicial");
    auto *fFinal = child<ui::DateBox>(filter, "fFinal");
    // Both dates start at the server's day, from the GETDATE answer set up in the fixture.
    EXPECT_EQ(fInicial->date(), serverToday);
    EXPECT_EQ(fFinal->date(), serverToday);
    shot(filter);

    // A warehouse the server refuses stops the filter.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "31"}})
        .row({"Error", "Nombre"}, {QStringLiteral("BODEGA NO ASIGNADA"), QString()});
    // The quote in B'1 is doubled in the statement.
    idBodega->setText(QStringLiteral("B'1"));
    markSent();
    filter.filtrar();
    // A refused warehouse sends only its check '31'; no list read follows.
    EXPECT_EQ(sentSinceMark(),
              QStringList{QStringLiteral("Exec vekGetBodegas @Opcion='31', @IdBodega='B''1', @IdUsuario='ana'")});
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("BODEGA NO ASIGNADA"));

    // A start after the end stops it too.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "31"}})
        .row({"Error", "Nombre"}, {QString(), QStringLiteral("CENTRAL")});
    // The start is set to one day after the end.
    fInicial->setDate(serverToday.addDays(1));
    filter.filtrar();
    EXPECT_EQ(dialogs.takeOne().text, ciclico::BadPeriodMessage);
    // The warehouse check ran and filled the name, even though the period stopped the filter.
    EXPECT_EQ(child<QLineEdit>(filter, "Bodega")->text(), QStringLiteral("CENTRAL"));

    // Equal dates pass; the list takes the option 2 statement and reads it.
    const QString filtered = QStringLiteral("Exec vekGetInventarioCiclico @Opcion=2, @fInicial='2025-06-05', "
                                            "@fFinal='2025-06-05', @IdUsuario='ana', @IdBodega='B''1'");
    // Dates go out as yyyy-MM-dd in the option 2 statement.
    server.on(QStringLiteral("vekGetInventarioCiclico"), {{"Opcion", "2"}})
        .rows(dayColumns, {dayRow(9, QDateTime(QDate(2025, 6, 5), QTime()))});
    fInicial->setDate(serverToday);
    markSent();
    filter.filtrar();
    EXPECT_EQ(
        sentSinceMark(),
        (QStringList{QStringLiteral("Exec vekGetBodegas @Opcion='31', @IdBodega='B''1', @IdUsuario='ana'"), filtered}));
    // The list keeps the filtered statement as its own.
    EXPECT_EQ(list.listSql(), filtered);
    EXPECT_EQ(vsData->text(1, 1), QStringLiteral("9"));
    // The filter hides and gives the turn back to the list.
    EXPECT_FALSE(filter.isVisible());
    EXPECT_TRUE(list.isEnabled());

    // An empty warehouse passes without a statement.
    trigger(list, "Fl");
    auto &again = ui::form<frmMov_InventarioCiclicoFiltro>();
    markSent();
    again.filtrar();
    // An empty warehouse sends no check '31', so the first statement is the option 2 read with
    // @IdBodega=''.
    EXPECT_EQ(sentSinceMark().first(), QStringLiteral("Exec vekGetInventarioCiclico @Opcion=2, @fInicial='2025-06-05', "
                                                      "@fFinal='2025-06-05', @IdUsuario='ana', @IdBodega=''"));
}

TEST_F(CiclicosTest, ACreationSendsTheFlagsAndTheHolidaysAndLeavesTheListAsItWas)
{
    auto &list = openList({dayRow(7, QDateTime(QDate(2025, 6, 5), QTime()))});
    // M1301 is the permission asked before the creation window opens.
    permission("M1301", true);
    trigger(list, "Nu");
    auto &w = ui::form<frmMov_InventarioCiclicoNew>();
    ASSERT_TRUE(w.isVisible());
    // The list is disabled while the creation window is open.
    EXPECT_FALSE(list.isEnabled());
    EXPECT_EQ(child<ui::DateBox>(w, "fInicial")->date(), serverToday);
    child<ui::DateBox>(w, "fFinal")->setDate(QDate(2025, 6, 30));

    // The holidays of the period: three of four ticked.
    server.on(QStringLiteral("vekGetAsuetos"), {{"Opcion", "01"}})
        .rows({"Fecha", "Descripcion"}, {{QDateTime(QDate(2025, 6, 10), QTime()), QStringLiteral("DIA A")},
                                         {QDateTime(QDate(2025, 6, 17), QTime()), QStringLiteral("DIA B")},
                                         {oddDay, QStringLiteral("DIA C")},
                                         {QDateTime(QDate(2025, 6, 29), QTime()), QStringLiteral("DIA D")}});
    markSent();
    child<QPushButton>(w, "cAsuetos")->click();
    auto &holidays = ui::form<frmSys_Asuetos>();
    ui::activate(&holidays);
    // The holidays are read for the window's period, in yyyy-MM-dd.
    EXPECT_EQ(sentSinceMark().last(),
              QStringLiteral("Exec vekGetAsuetos @Opcion='01', @fInicial='2025-06-05', @fFinal='2025-06-30'"));
    auto *grid = child<ui::Grid>(holidays, "vsData");
    // A header row plus the four holidays.
    ASSERT_EQ(grid->rows(), 5);
    // Column 3 shows the holiday's long day name.
    EXPECT_EQ(grid->text(1, 3), QStringLiteral("Martes, 10 de Junio de 2025"));
    EXPECT_EQ(grid->text(3, 4), QStringLiteral("DIA C"));
    // Row 2 is ticked only for the screenshots and then unticked, so the joins below start from
    // none.
    grid->setChecked(2, frmSys_Asuetos::ColCheck, true);
    shot(holidays);
    shot(w);
    grid->setChecked(2, frmSys_Asuetos::ColCheck, false);
    // The creation window stays disabled while the holiday window is open.
    EXPECT_FALSE(w.isEnabled());

    auto *label = child<QLabel>(w, "lAsuetos");
    const struct {
        std::vector<int> ticked;
        bool accept;
        const char *expected;
    } joins[] = {
        {{}, true, ""},
        {{2}, true, "2025/06/17"},
        {{1, 3, 4}, true, "2025/06/10,05/06/2025 0:00:00 a.m.,2025/06/29"},
        {{1}, false, "2025/06/10,05/06/2025 0:00:00 a.m.,2025/06/29"},
    };
    // Accepting writes the ticked days' texts into lAsuetos, joined by commas in row order, with
    // oddDay kept as it came. Ticking none gives an empty label. Closing without accepting leaves
    // the previous label.
    for (const auto &j : joins) {
        SCOPED_TRACE(j.expected);
        // A holiday window closed by the previous case is opened again through cAsuetos.
        if (!holidays.isVisible())
            child<QPushButton>(w, "cAsuetos")->click();
        ui::activate(&ui::form<frmSys_Asuetos>());
        auto *g = child<ui::Grid>(ui::form<frmSys_Asuetos>(), "vsData");
        // Every activation lists the holidays unticked, whatever was accepted before.
        for (int r = 1; r < g->rows(); ++r)
            EXPECT_FALSE(g->checked(r, frmSys_Asuetos::ColCheck)) << "every activation lists them unticked";
        for (int r : j.ticked)
            g->setChecked(r, frmSys_Asuetos::ColCheck, true);
        if (j.accept)
            ui::form<frmSys_Asuetos>().aceptar();
        else
            ui::form<frmSys_Asuetos>().unload();
        EXPECT_EQ(label->text(), QString::fromUtf8(j.expected));
        // The creation window is enabled again after the holiday window closes.
        EXPECT_TRUE(w.isEnabled());
    }

    // "Aceptar": the check '31' even for an empty box, the question, option 1.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "31"}}).row({"Error", "Nombre"}, {QString(), QString()});
    // An empty Error row answers the creation as done.
    server.on(QStringLiteral("vekSetInventarioCiclico"), {{"Opcion", "1"}}).row({"Error"}, {QString()});
    // Sundays ticked and Saturdays not, which go out as @Sabados='N' and @Domingos='S'.
    child<QCheckBox>(w, "Domingos")->setChecked(true);
    dialogs.answer(ui::Answer::Yes);
    markSent();
    w.grabar();
    EXPECT_EQ(
        sentSinceMark(),
        (QStringList{QStringLiteral("Exec vekGetBodegas @Opcion='31', @IdBodega='', @IdUsuario='ana'"),
                     QStringLiteral("Exec vekSetInventarioCiclico @Opcion=1,@IdBodega='',@fInicial='2025-06-05',"
                                    "@fFinal='2025-06-30',@Sabados='N',@Domingos='S',"
                                    "@Asuetos='2025/06/10,05/06/2025 0:00:00 a.m.,2025/06/29',@IdUsuario='ana'")}));
    const Box asked = dialogs.takeOne();
    EXPECT_EQ(asked.text, QStringLiteral("Desea generar el inventario Ciclico?"));
    EXPECT_EQ(asked.title, QStringLiteral("Generar?"));
    // After a creation the window hides, and the list is enabled again but not read again.
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(vsData->rows(), 2) << "the list is not read again";
}

// A warehouse refused on being left keeps the keys: a click on a date's
// calendar button, which takes no keys itself, or on a check box does nothing
// more than show the refusal, once, and the next keys replace the code. Beside
// a good warehouse the calendar opens.
TEST_F(CiclicosTest, ARefusedWarehouseKeepsTheKeysFromTheCalendarAndTheCheckBoxes)
{
    auto &w = open<frmMov_InventarioCiclicoNew>();
    auto *idBodega = child<QLineEdit>(w, "IdBodega");
    auto *fInicial = child<ui::DateBox>(w, "fInicial");
    auto *calendar = child<QToolButton>(*fInicial, "btCalendario");
    auto *sabados = child<QCheckBox>(w, "Sabados");
    // The refusal stays registered for every attempt in the loop.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "31"}})
        .row({"Error", "Nombre"}, {QStringLiteral("BODEGA NO ASIGNADA"), QString()});
    // The check box is ticked by a click on its square.
    const QPoint square(sabados->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2, sabados->height() / 2);
    // The calendar button is clicked at the default point and the check box on its square.
    const std::pair<QWidget *, QPoint> clicks[] = {{calendar, QPoint()}, {sabados, square}};
    // Each click is tried twice: once with the refusal box shown while the window stays active,
    // and once with the box taking the window.
    for (const bool boxTakesTheWindow : {false, true})
        for (const auto &[clicked, at] : clicks) {
            SCOPED_TRACE(boxTakesTheWindow ? "the box takes the window" : "the window stays active");
            SCOPED_TRACE(clicked->objectName().toStdString());
            // The keys start in the warehouse code, so the click is what leaves the field and
            // sends the check.
            ui::activate(idBodega);
            processEvents();
            idBodega->setText(QStringLiteral("B'1"));
            if (boxTakesTheWindow)
                clickOpeningABox(dialogs, clicked, at);
            else
                mouseClickOn(clicked, at);
            // The refusal is shown exactly once.
            EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("BODEGA NO ASIGNADA"));
            // The calendar did not open.
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_FALSE(sabados->isChecked());
            ASSERT_EQ(keyboard(), idBodega);
            typeOnKeyboard(QStringLiteral("01"));
            // The typed "01" replaced "B'1" instead of being added to it.
            EXPECT_EQ(idBodega->text(), QStringLiteral("01"));
        }

    // A good warehouse answers the next check, so the calendar may open.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "31"}})
        .row({"Error", "Nombre"}, {QString(), QStringLiteral("CENTRAL")});
    const size_t boxes = dialogs.shown().size();
    mouseClickOn(calendar);
    auto *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("Calendario"));
    // The check filled in the warehouse name.
    EXPECT_EQ(child<QLineEdit>(w, "Bodega")->text(), QStringLiteral("CENTRAL"));
    popup->hide();
    processEvents();
    // Hiding the popup gives the keys to the date's editor.
    EXPECT_EQ(keyboard(), fInicial->editor());
    // A good warehouse shows no box.
    EXPECT_EQ(dialogs.shown().size(), boxes);
}

TEST_F(CiclicosTest, ACreationTheServerRefusesKeepsTheWindowAndItsValues)
{
    auto &w = open<frmMov_InventarioCiclicoNew>();
    child<QLineEdit>(w, "IdBodega")->setText(QStringLiteral("01"));
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "31"}})
        .row({"Error", "Nombre"}, {QString(), QStringLiteral("CENTRAL")});
    // Saturdays ticked, which the statement carries as @Sabados='S'.
    child<QCheckBox>(w, "Sabados")->setChecked(true);
    // A refusal, or an answer without its Error row, creates nothing the window could leave for.
    const struct {
        std::vector<QVariantList> rows;
        QString text;
    } refusals[] = {
        {{{QStringLiteral("YA EXISTE UN CICLO")}}, QStringLiteral("YA EXISTE UN CICLO")},
        {{}, QStringLiteral("El servidor no devolvió la respuesta de la operación: no se sabe si se realizó.")},
    };
    for (const auto &refusal : refusals) {
        SCOPED_TRACE(refusal.text.toStdString());
        // Each refusal is answered Yes at the question before the creation is sent.
        server.on(QStringLiteral("vekSetInventarioCiclico"), {{"Opcion", "1"}}).rows({"Error"}, refusal.rows);
        dialogs.answer(ui::Answer::Yes);
        w.grabar();
        EXPECT_TRUE(server.last().text.contains(QStringLiteral("@Sabados='S',@Domingos='N',@Asuetos=''")));
        EXPECT_EQ(takeBoxes(), (QStringList{QStringLiteral("Desea generar el inventario Ciclico?"), refusal.text}));
        // The window stays open with its values, and the name field keeps CENTRAL.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(child<QLineEdit>(w, "Bodega")->text(), QStringLiteral("CENTRAL"));
    }

    // A period that ends before it starts asks nothing.
    child<ui::DateBox>(w, "fFinal")->setDate(serverToday.addDays(-1));
    markSent();
    // The holiday button checks the period first. A period ending the day before it starts shows
    // BadPeriodMessage, reads no holidays and loads no holiday window.
    child<QPushButton>(w, "cAsuetos")->click();
    EXPECT_EQ(takeBoxes(), QStringList{ciclico::BadPeriodMessage});
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmSys_Asuetos>());
}

TEST_F(CiclicosTest, AHundredThousandDaysBind)
{
    std::vector<QVariantList> rows;
    rows.reserve(100000);
    // 100000 days, cycling over the 365 days of 2025.
    for (int i = 0; i < 100000; ++i)
        rows.push_back(dayRow(i + 1, QDateTime(QDate(2025, 1, 1).addDays(i % 365), QTime())));
    openList(rows);
    // A header row plus every day.
    ASSERT_EQ(vsData->rows(), 100001);
    // Data row 100000 holds id 100000, the last day built.
    EXPECT_EQ(vsData->text(100000, 1), QStringLiteral("100000"));
}

} // namespace

#include "tst_ciclicos.moc"
