// The application of a count: the kind chosen in the window, then the run
// on one connection: generation, exit posting between its two calls, entry,
// entry by transfer for kind 2, and the close that unlocks the warehouse.
// Each case looks at every statement, every box, and whether the window
// closes and the list is read again.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "counts/CountsTest.h"
#include "counts/frmMov_InventariosActu.h"
#include "counts/frmMov_InventariosSel.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "shell/Database.h"
#include "shell/Teclas.h"
#include "shell/VersionCheck.h"
#include "shell/zCommon.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Columns of the counts list the selector reads; openApplication fills one row for count 12, the
// number every statement below carries.
const QStringList listColumns = {"NUMERO", "FECHA", "NOMBRE", "ESTADO", "DESCRIPCION"};
// Columns of the one row each movement read returns; movement() builds such a row field by field
// in this order.
const QStringList movementColumns = {"Error", "IdMovimiento", "IdBodega", "Numero"};

// Kind 1 with no destination chosen: the destination box's tag is still empty, so @IdBodegaTra is
// sent as ''.
const QString generate1 = QStringLiteral(
    "EXEC vekSetInventarioFisico @OPCION = 'U', @IDUSUARIO='ana', @NUMERO=12,@TipoAjuste=1,@IdBodegaTra=''");
// Kind 2 with the first destination, whose id 0'2 holds a quote; the statement doubles it to
// '0''2'.
const QString generate2 = QStringLiteral(
    "EXEC vekSetInventarioFisico @OPCION = 'U', @IDUSUARIO='ana', @NUMERO=12,@TipoAjuste=2,@IdBodegaTra='0''2'");
const QString exitRead = QStringLiteral("Exec vekGetInventarioFisico @Opcion='06', @Numero=12");
const QString entryRead = QStringLiteral("Exec vekGetInventarioFisico @Opcion='07', @Numero=12");
const QString transferRead = QStringLiteral("Exec vekGetInventarioFisico @Opcion='13', @Numero=12");
// The exit posting is bracketed by these two calls, spelled vekSEt; script answers both with one
// rule that has no option filter.
const QString beforeExit = QStringLiteral("Exec vekSEtInventarioFisico @Opcion='07', @Numero=12");
const QString afterExit = QStringLiteral("Exec vekSEtInventarioFisico @Opcion='08', @Numero=12");
// Sent only when the run completes; in the cases it is always followed by the list being read
// again.
const QString close = QStringLiteral("Exec vekSetInventarioFisico @Opcion='06', @IdUsuario='ana', @Numero=12");
// Each posting carries IdMovimiento, IdBodega and Numero from the row its read returned, so 21, 11
// and 31 identify exit, entry and transfer.
const QString postExit = QStringLiteral("Exec vekSetMovInvDet @IDMOVIMIENTO=21, @IDBODEGA='01', @NUMERO=501");
const QString postEntry = QStringLiteral("Exec vekSetMovInvDet @IDMOVIMIENTO=11, @IDBODEGA='01', @NUMERO=502");
const QString postTransfer = QStringLiteral("Exec vekSetMovInvDet @IDMOVIMIENTO=31, @IDBODEGA='0''2', @NUMERO=77");

// Boxes are compared as text and title joined by '|', the form boxesSeen produces.
const QString question = QStringLiteral("Desea actualizar los conteos?|Actualizar?");
const QString generated = QStringLiteral(
    "Movimientos Generados, a continuacion se procedera a actualizar la Salida de Inventario|Actualizar Salida");
const QString toEntry =
    QStringLiteral("A continuacion se procedera a actualizar la Entrada de Inventario|Actualizar Entrada");
const QString toTransfer = QStringLiteral(
    "A continuacion se procedera a actualizar la Entrada por Traslado en la bodega Destino|Actualizar Entrada");
const QString done = QStringLiteral("Inventario Fisico Actualizado exitosamente, la bodega ha sido desbloqueada|Exito");

// In the cases, only an Error of "T" leads to a posting; "", "F" and "N" skip straight to the next
// read.
QVariantList movement(const char *error, int tipo, const char *bodega, int numero)
{
    return {QString::fromLatin1(error), tipo, QString::fromLatin1(bodega), numero};
}

class InventariosActuTest : public CountsTest {
protected:
    // Opens the selector with one count, triggers its "Ac" action to open this window, and checks
    // the selector is disabled meanwhile. markSent and newBoxes then drop what opening sent and
    // showed, so each case sees only its own run.
    frmMov_InventariosActu &openApplication()
    {
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"OPCION", "B"}})
            .rows(listColumns, {{12, QDateTime(QDate(2025, 6, 2), QTime()), QStringLiteral("CENTRAL"),
                                 QStringLiteral("P"), QStringLiteral("ANUAL")}});
        // The first destination's id has a quote so the SQL escaping shows up in generate2 and
        // postTransfer.
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "24"}})
            .rows({"IdBodega", "Nombre"},
                  {{QStringLiteral("0'2"), QStringLiteral("SUR")}, {QStringLiteral("03"), QStringLiteral("NORTE")}});
        list = &open<frmMov_InventariosSel>();
        list->GetDataIF();
        child<QAction>(*list, "Ac")->trigger();
        // The action creates the window, so it is found through the registry rather than opened
        // here.
        auto *w = ui::FormRegistry::find<frmMov_InventariosActu>();
        EXPECT_NE(w, nullptr);
        EXPECT_FALSE(list->isEnabled());
        markSent();
        newBoxes();
        return *w;
    }
    // The three generated movements and the postings, as a case scripts them.
    void script(const char *exit, const char *entry, const char *transfer, int exitError, int entryError,
                int transferError)
    {
        // Generation, both vekSEt calls and the close answer with no rows. Each movement read
        // returns one row, and each posting answers Error and MSG.
        server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "U"}}).rows({});
        server.on(QStringLiteral("vekSEtInventarioFisico")).rows({});
        server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "06"}}).rows({});
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "06"}})
            .row(movementColumns, movement(exit, 21, "01", 501));
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "07"}})
            .row(movementColumns, movement(entry, 11, "01", 502));
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "13"}})
            .row(movementColumns, movement(transfer, 31, "0'2", 77));
        // Postings are told apart by IDMOVIMIENTO, so each of the three gets its own answer; the
        // message text depends on whether its error flag is set.
        const auto posting = [this](int tipo, int error, const char *msg) {
            server.on(QStringLiteral("vekSetMovInvDet"), {{"IDMOVIMIENTO", QString::number(tipo)}})
                .row({"Error", "MSG"}, {error, QString::fromLatin1(msg)});
        };
        posting(21, exitError, exitError ? "SIN EXISTENCIA PARA LA SALIDA" : "SALIDA OPERADA");
        posting(11, entryError, entryError ? "ENTRADA RECHAZADA" : "ENTRADA OPERADA");
        posting(31, transferError, transferError ? "TRASLADO RECHAZADO" : "TRASLADO OPERADO");
    }
    // newBoxes also clears the record, so each call sees only boxes since the last one; bare calls
    // elsewhere just discard.
    QStringList boxesSeen()
    {
        QStringList out;
        for (const Box &b : newBoxes())
            out << b.text + QLatin1Char('|') + b.title;
        return out;
    }
    // setCurrentIndex does not emit activated, which Qt raises only for a user's choice, so the
    // signal is emitted by hand to reach the window's handler that sets the destination.
    void chooseDestination(frmMov_InventariosActu &w, int row)
    {
        auto *combo = child<ui::KeyCombo>(w, "IdBodega");
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    }

    // Kept so cases can check the selector is enabled again once the window closes.
    frmMov_InventariosSel *list = nullptr;
};

TEST_F(InventariosActuTest, TheWindowWarnsAboutTheCountAndOffersTheDestinations)
{
    auto &w = openApplication();
    EXPECT_EQ(w.caption(), QStringLiteral("Actualizacion de diferencias"));
    const QString lMes = child<QLabel>(w, "lMes")->text();
    EXPECT_TRUE(lMes.startsWith(QStringLiteral(
        "Este movimiento no tiene reversión automática, se procederá a operar una entrada por ajuste para todos los "
        "faltantes y una salida por ajuste para todos los sobrantes.\n\nAl momento de efectuar")));
    // The warning ends with the count's number, 12.
    EXPECT_TRUE(lMes.endsWith(QStringLiteral("seleccionado salida por ajuste y 12 <<")));
    EXPECT_TRUE(child<QRadioButton>(w, "oAju1")->isChecked());
    auto *combo = child<ui::KeyCombo>(w, "IdBodega");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("SUR"));
    // No destination has been chosen yet, so the tag is empty; that is where generate1's
    // @IdBodegaTra='' comes from.
    EXPECT_EQ(ControlTag(combo), QString());
    EXPECT_EQ(server.calls(QStringLiteral("vekGetBodegas")).front().text,
              QStringLiteral("Exec vekGetBodegas @Opcion='24', @IdUsuario='ana'"));
    shot(w);
}

TEST_F(InventariosActuTest, TheKindComesFromTheOptionsAndTheDestinationFromTheChosenRow)
{
    auto &w = openApplication();
    script("", "", "", 0, 0, 0);
    // Generation answers with an error row, so each click below stops after its first statement
    // and only the statement itself is checked.
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "U"}})
        .row({"Error"}, {QStringLiteral("PARA LA PRUEBA")});
    auto *oAju1 = child<QRadioButton>(w, "oAju1");
    auto *combo = child<ui::KeyCombo>(w, "IdBodega");

    // Kind 2 chosen by going to the destinations, with none chosen: refused, nothing sent.
    QApplication::setActiveWindow(&w);
    // Focus is only delivered to an active window, so the test waits for it before moving focus to
    // the destination box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    combo->setFocus(Qt::TabFocusReason);
    // Focusing the destination box switches the kind to 2 by itself.
    EXPECT_TRUE(child<QRadioButton>(w, "oAju2")->isChecked());
    dialogs.answer(ui::Answer::Yes);
    child<QPushButton>(w, "cOperar")->click();
    // The question is still asked first; the missing destination is caught only after Yes.
    EXPECT_EQ(boxesSeen(),
              (QStringList{question, QStringLiteral("Debe seleccionar una bodega para trasladar diferencias|Error")}));
    EXPECT_TRUE(sentSinceMark().isEmpty());

    // Kind 2 with a destination; then kind 1 still carries the destination chosen.
    chooseDestination(w, 0);
    dialogs.answer(ui::Answer::Yes);
    child<QPushButton>(w, "cOperar")->click();
    EXPECT_EQ(sentSinceMark(), QStringList{generate2});
    // Back on kind 1, the chosen destination is still sent as @IdBodegaTra.
    oAju1->setChecked(true);
    markSent();
    dialogs.answer(ui::Answer::Yes);
    child<QPushButton>(w, "cOperar")->click();
    EXPECT_EQ(sentSinceMark(),
              QStringList{QStringLiteral("EXEC vekSetInventarioFisico @OPCION = 'U', @IDUSUARIO='ana', "
                                         "@NUMERO=12,@TipoAjuste=1,@IdBodegaTra='0''2'")});
    boxesSeen();

    // Anything but Yes sends nothing.
    markSent();
    dialogs.answer(ui::Answer::No);
    child<QPushButton>(w, "cOperar")->click();
    EXPECT_TRUE(sentSinceMark().isEmpty());
    // With No, only the question appears and nothing reaches the server.
    EXPECT_EQ(boxesSeen(), QStringList{question});
}

TEST_F(InventariosActuTest, TheRunPostsEachGeneratedMovementInOrderAndStopsAtARefusal)
{
    struct Case {
        const char *name;
        bool kind2;
        const char *exit;
        const char *entry;
        const char *transfer;
        int exitError, entryError, transferError;
        const char *generateError;
        QStringList sent;
        QStringList boxes;
        bool closes;
    };
    // The reread list uses the selector's filter, starting on the first day of the current month
    // and with state P.
    const QString list =
        QStringLiteral("Exec vekGetInventarioFisico @OPCION='B', @BODEGAINICIAL='', @BODEGAFINAL='', "
                       "@FECHAINICIAL='") +
        QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).toString(QStringLiteral("yyyy-MM-dd")) +
        QStringLiteral("' ,@FECHAFINAL='2025-06-05' ,@ESTADO='P'");
    // Each case gives the kind, the Error flag of each movement row, the error of each posting, an
    // optional generation error, then the expected statements, boxes and whether the window
    // closes. Runs that stop end right after the refused step, with no close and no list read.
    const Case cases[] = {
        {"generation refused",
         false,
         "",
         "",
         "",
         0,
         0,
         0,
         "EL CONTEO YA FUE APLICADO",
         {generate1},
         {question, QStringLiteral("EL CONTEO YA FUE APLICADO|Error")},
         false},
        {"no differences",
         false,
         "F",
         "",
         "",
         0,
         0,
         0,
         nullptr,
         {generate1, exitRead, entryRead, close, list},
         {question, generated, toEntry, done},
         true},
        {"exit only",
         false,
         "T",
         "N",
         "",
         0,
         0,
         0,
         nullptr,
         {generate1, exitRead, beforeExit, postExit, afterExit, entryRead, close, list},
         {question, generated, QStringLiteral("SALIDA OPERADA|EXITO!"), toEntry, done},
         true},
        {"exit refused",
         false,
         "T",
         "T",
         "",
         1,
         0,
         0,
         nullptr,
         {generate1, exitRead, beforeExit, postExit, afterExit},
         {question, generated, QStringLiteral("SIN EXISTENCIA PARA LA SALIDA|ERROR")},
         false},
        {"entry refused",
         false,
         "",
         "T",
         "",
         0,
         1,
         0,
         nullptr,
         {generate1, exitRead, entryRead, postEntry},
         {question, generated, toEntry, QStringLiteral("ENTRADA RECHAZADA|ERROR")},
         false},
        {"transfer refused",
         true,
         "",
         "",
         "T",
         0,
         0,
         1,
         nullptr,
         {generate2, exitRead, entryRead, transferRead, postTransfer},
         {question, generated, toEntry, toTransfer, QStringLiteral("TRASLADO RECHAZADO|ERROR")},
         false},
        {"full success",
         true,
         "T",
         "T",
         "T",
         0,
         0,
         0,
         nullptr,
         {generate2, exitRead, beforeExit, postExit, afterExit, entryRead, postEntry, transferRead, postTransfer, close,
          list},
         {question, generated, QStringLiteral("SALIDA OPERADA|EXITO!"), toEntry,
          QStringLiteral("ENTRADA OPERADA|EXITO!"), toTransfer, QStringLiteral("TRASLADO OPERADO|EXITO!"), done},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Destroying the previous case's window and letting its deletion run means each case
        // starts from a fresh window and selector.
        ui::FormRegistry::destroyAll();
        processEvents();
        auto &w = openApplication();
        script(c.exit, c.entry, c.transfer, c.exitError, c.entryError, c.transferError);
        // Replaces the generation answer with an error row, which stops the run after its first
        // statement.
        if (c.generateError)
            server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "U"}})
                .row({"Error"}, {QString::fromUtf8(c.generateError)});
        if (c.kind2) {
            child<QRadioButton>(w, "oAju2")->setChecked(true);
            // Row 0 is the destination 0'2, hence '0''2' in generate2 and postTransfer.
            chooseDestination(w, 0);
        }
        // Connections are counted from here so that opening the window is left out.
        const int opened = server.opened();
        dialogs.answer(ui::Answer::Yes);
        child<QPushButton>(w, "cOperar")->click();
        processEvents();

        EXPECT_EQ(sentSinceMark(), c.sent);
        EXPECT_EQ(boxesSeen(), c.boxes);
        // One connection for the whole run; the list is read on its own.
        EXPECT_EQ(server.opened() - opened, c.closes ? 2 : 1);
        EXPECT_EQ(ui::FormRegistry::find<frmMov_InventariosActu>() == nullptr, c.closes);
        // When the run stops, the selector's state is not checked.
        EXPECT_TRUE(this->list->isEnabled() || !c.closes);
    }
}

TEST_F(InventariosActuTest, AnExitPostingThatFailsIsStillFollowedByTheClosingCall)
{
    const struct {
        const char *name;
        std::function<void(FakeServer &)> failure;
        QString shown; // in the error box
    } cases[] = {
        {"statement fails",
         [](FakeServer &s) {
             // The exit posting's rule is replaced after script, so its failure takes effect only
             // here.
             s.on(QStringLiteral("vekSetMovInvDet"), {{"IDMOVIMIENTO", "21"}}).fails("Deadlock victim");
         },
         "Deadlock victim"},
        {"answer without its row",
         [](FakeServer &s) {
             // Columns come back with no row, so the box shows no message; an empty shown string
             // matches any text.
             s.on(QStringLiteral("vekSetMovInvDet"), {{"IDMOVIMIENTO", "21"}}).rows({"Error", "MSG"});
         },
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui::FormRegistry::destroyAll();
        processEvents();
        auto &w = openApplication();
        script("T", "T", "", 0, 0, 0);
        c.failure(server);
        dialogs.answer(ui::Answer::Yes);
        child<QPushButton>(w, "cOperar")->click();
        processEvents();

        // afterExit is still sent after the failed posting, and the run then stops before the
        // entry read.
        EXPECT_EQ(sentSinceMark(), (QStringList{generate1, exitRead, beforeExit, postExit, afterExit}));
        const QStringList boxes = boxesSeen();
        ASSERT_EQ(boxes.size(), 3);
        EXPECT_EQ(boxes.mid(0, 2), (QStringList{question, generated}));
        EXPECT_TRUE(boxes[2].contains(c.shown)) << boxes[2].toStdString();
        // The window stays open after the failure.
        EXPECT_NE(ui::FormRegistry::find<frmMov_InventariosActu>(), nullptr);
    }
}

TEST_F(InventariosActuTest, ARunStoppedByAPostingIsRepeatedFromTheGeneration)
{
    auto &w = openApplication();
    // The first click stops at a refused exit posting; the rescript lets the exit succeed.
    script("T", "", "", 1, 0, 0);
    dialogs.answer(ui::Answer::Yes);
    child<QPushButton>(w, "cOperar")->click();
    script("T", "", "", 0, 0, 0);
    markSent();
    dialogs.answer(ui::Answer::Yes);
    child<QPushButton>(w, "cOperar")->click();
    boxesSeen();
    const QStringList sent = sentSinceMark();
    ASSERT_FALSE(sent.isEmpty());
    // A repeated run starts again from generation rather than from the step that failed, and this
    // time reaches the close.
    EXPECT_EQ(sent.first(), generate1);
    EXPECT_TRUE(sent.contains(close));
}

// A run of kind 1 whose exit is posted and whose entry has no movement: seven
// statements on one connection, boxes between them, the warehouse locked
// until the last.
class RunBesideTimersTest : public InventariosActuTest {
protected:
    // Every test here starts with the window open and the run scripted but not started.
    void SetUp() override
    {
        InventariosActuTest::SetUp();
        window = &openApplication();
        script("T", "N", "", 0, 0, 0);
    }
    // Starts the run; the box that announces the exit posting stays open,
    // running events, until `until` holds.
    void run(std::function<bool()> until)
    {
        dialogs.answer(ui::Answer::Yes);
        dialogs.holdNextBox(5000, std::move(until));
        child<QPushButton>(*window, "cOperar")->click();
    }
    QStringList runStatements() const
    {
        // The run's statements in order; tests splice a timer's statement in after the first.
        return {generate1, exitRead, beforeExit, postExit, afterExit, entryRead, close};
    }
    QStringList runBoxes() const
    {
        return {question, generated, QStringLiteral("SALIDA OPERADA|EXITO!"), toEntry, done};
    }

    frmMov_InventariosActu *window = nullptr;
};

TEST_F(RunBesideTimersTest, AVersionRefusalDuringABoxEndsTheProgramOnlyAfterTheRunsLastStatement)
{
    const QString gate = QStringLiteral("vekGetVersion");
    // An empty Error lets the version check pass first, so the timer started below is the one that
    // asks again.
    server.on(gate).row({"Error", "Timer"}, {QString(), 60000});
    ASSERT_TRUE(CheckAllowedVersion(gStartup.gModulo, gStartup.gVersion));
    server.on(gate).row({"Error", "Timer"}, {QStringLiteral("VERSION BLOQUEADA POR EL ADMINISTRADOR"), 60000});
    // The held box is released once the version has been asked once more than now.
    const size_t asked = server.calls(gate).size();
    markSent();
    QStringList sentAtTheEnd;
    dialogs.whenProgramEnds([&] { sentAtTheEnd = sentSinceMark(); });

    ui::form<zCommon>().timerVersion()->start(20);
    run([&] { return server.calls(gate).size() > asked; });
    // The refusal box is seen during the run, but ending the program waits for the event loop.
    EXPECT_FALSE(dialogs.programEnded()) << "the end waits for the event loop";
    processEvents();

    ASSERT_TRUE(dialogs.programEnded());
    // The version read arrives right after generation, during the box that announces the exit
    // posting; every remaining run statement still follows before the program ends.
    QStringList expected{generate1, server.calls(gate).back().text};
    expected << runStatements().mid(1);
    EXPECT_EQ(sentAtTheEnd.mid(0, expected.size()), expected);
    EXPECT_EQ(sentAtTheEnd.size(), expected.size() + 1) << "the list of counts, read again as the window closes";
    // The refusal box appears after all of the run's boxes.
    EXPECT_EQ(boxesSeen(), runBoxes() << QStringLiteral("VERSION BLOQUEADA POR EL ADMINISTRADOR|Error"));
}

TEST_F(RunBesideTimersTest, AStatementFromATimerDuringABoxLeavesTheRunItsConnection)
{
    // As a printing station's pass does: a statement of its own, from a timer.
    QTimer station;
    station.setSingleShot(true);
    bool ran = false;
    QObject::connect(&station, &QTimer::timeout, [&] {
        GetServerDateTime();
        ran = true;
    });
    const int opened = server.opened();
    // A zero-delay single shot fires inside the held box's event loop, in the middle of the run.
    station.start(0);
    run([&] { return ran; });
    processEvents();

    QStringList expected{generate1, QStringLiteral("SELECT GETDATE() AS FECHA")};
    expected << runStatements().mid(1);
    const QStringList sent = sentSinceMark();
    EXPECT_EQ(sent.mid(0, expected.size()), expected);
    EXPECT_EQ(boxesSeen(), runBoxes());
    EXPECT_EQ(ui::FormRegistry::find<frmMov_InventariosActu>(), nullptr) << "the run was completed";
    // The run, the timer's statement and the list read again: one connection each.
    EXPECT_EQ(server.opened() - opened, 3);
    // None stays open afterwards, and the shared connection handle is cleared.
    EXPECT_EQ(server.openNow(), 0);
    EXPECT_FALSE(gDb.gConnection);
}

} // namespace
