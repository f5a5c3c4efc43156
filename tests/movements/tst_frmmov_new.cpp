// The new document header: the server's date and the type's numbering at
// load, the checks and statements of "Grabar", and the hand-over to the lines.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include "MovTest.h"
#include "lookups/frmConsultasCortas.h"
#include "movements/frmMov_Con.h"
#include "movements/frmMov_Data.h"
#include "movements/frmMov_New.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The fixed start of every header save: option 'A' for movement 5, the "ENTRADA POR COMPRA" type.
// Each expected statement appends @NUMERO and the remaining fields to it.
const QString kSaveHead = QStringLiteral("Exec vekSetMovInv @OPCION = 'A',@IDMOVIMIENTO=5,");

// Drives the header through the list as a user would. It keeps the list so each test can check
// that the list is disabled while the header or the lines window is open, and enabled again once
// they close.
class MovNewTest : public MovTest {
protected:
    // The list with the entry type chosen, and "Nuevo" pressed; `numbering`
    // is the type's TIPO_CORRELATIVO.
    frmMov_New &openHeader(const QString &numbering)
    {
        // The server's clock is scripted at 23:40 on 2025-06-05. The header must show only the
        // day, as 05-06-2025 in day-month-year order.
        server.onText(QStringLiteral("SELECT GETDATE() AS FECHA"))
            .row({"FECHA"}, {QDateTime(QDate(2025, 6, 5), QTime(23, 40))});
        // Only the numbering answer of option 'O' varies per test: "A" makes the number automatic,
        // and any other value leaves it to be typed.
        server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "O"}}).row({"TIPO_CORRELATIVO"}, {numbering});
        // Two reference types are offered, though the reference box stays hidden for this type.
        server.on(QStringLiteral("vekGetMovInvRef")).rows({"DESCRIPCION"}, {{"FACTURA"}, {"PEDIDO"}});
        list = &openList();
        chooseType(*list, QStringLiteral("ENTRADA POR COMPRA"));
        child<QPushButton>(*list, "cNuevo")->click();
        // A null result means "Nuevo" did not open the header; throwing stops the test here
        // instead of dereferencing null below.
        auto *header = ui::FormRegistry::find<frmMov_New>();
        if (!header)
            throw std::runtime_error("the header did not open");
        // The focus and key checks below need the header to be the active window.
        makeActive(*header);
        return *header;
    }

    // What the warehouse pick list writes.
    void pickWarehouse(frmMov_New &w, const QString &code, const QString &name)
    {
        // The text is set directly rather than typed, because IdBodega refuses typed keys (see
        // KeysOfTheHeaderFields); filling it this way does what the pick list does.
        child<QLineEdit>(w, "IdBodega")->setText(code);
        child<QLineEdit>(w, "Bodega")->setText(name);
    }

    // Every save is answered with one ERRNUM/ERRDESC row. ERRNUM 0 counts as stored and leads to
    // the lines window; any other value shows ERRDESC and keeps the header open.
    void scriptSave(int errnum, const QString &errdesc = {})
    {
        server.on(QStringLiteral("vekSetMovInv"), {{"OPCION", "A"}}).row({"ERRNUM", "ERRDESC"}, {errnum, errdesc});
    }

    // Set by openHeader; it stays null in tests that open the list themselves.
    frmMov_Con *list = nullptr;
};

TEST_F(MovNewTest, LoadTakesTheServersDateAndTheTypesNumbering)
{
    // Each numbering starts from a cleared server and fresh basics. The pass closes both windows
    // at its end, so the second pass opens them anew.
    for (const char *numbering : {"A", "M"}) {
        SCOPED_TRACE(numbering);
        server.clear();
        scriptBasics();
        const bool automatic = QLatin1String(numbering) == QLatin1String("A");
        auto &w = openHeader(QString::fromLatin1(numbering));
        // From the third statement on, the header's load must be exactly these three, in this
        // order: the date, then the numbering of option 'O', then the reference types.
        const QStringList sent = server.textsSince(2);
        EXPECT_EQ(sent, QStringList({"SELECT GETDATE() AS FECHA", "Exec vekGetMovInv @OPCION='O', @IDMOVIMIENTO = 5",
                                     "Exec vekGetMovInvRef"}));
        EXPECT_EQ(child<QLineEdit>(w, "Fecha")->text(), QStringLiteral("05-06-2025"));
        auto *numero = child<QLineEdit>(w, "Numero");
        // Automatic numbering shows "Auto..." in a disabled field; manual numbering leaves the
        // field empty and editable.
        EXPECT_EQ(numero->text(), automatic ? QStringLiteral("Auto...") : QString());
        EXPECT_EQ(numero->isEnabled(), !automatic);
        EXPECT_EQ(w.caption(), QStringLiteral("Nuevo Ingreso"));
        EXPECT_FALSE(child<QWidget>(w, "RefTipo")->isVisible());
        EXPECT_FALSE(list->isEnabled());
        child<QPushButton>(w, "btRegresar")->click();
        list->unload();
        // Lets the closes finish before the next pass checks the registry.
        processEvents();
    }
}

// One press of "Grabar": the numbering and the fields filled before it, the statements expected
// after the load, the error boxes, and the field that should end with the focus. When handedOver
// is set, the test adds the two loads of the lines window, built with numeroSaved, to the expected
// statements.
struct SaveCase {
    const char *name;
    const char *numbering;
    QString numero; // typed
    QString fecha;
    QString bodega;
    int errnum;
    QStringList sent;  // after the load
    QStringList boxes; // texts, title "ERROR"
    const char *focus; // where the focus ends, or nullptr
    bool handedOver;
    QString numeroSaved = {};
};

TEST_F(MovNewTest, GrabarChecksNumbersAndStoresTheHeader)
{
    // The tail every accepted save carries: the date turned into yyyy-MM-dd, the session user, the
    // notes upper-cased with the quote doubled ("it's ok" becomes 'IT''S OK'), and empty reference
    // fields.
    const QString saved = QStringLiteral(
        ",@FECHA='2025-06-05',@USUARIO='ana',@NOTAS='IT''S OK',@IDBODEGA='01',@REFTIPO='',@REFSERIE='',@REFNUMERO=0");
    // Empty and zero numbers are refused before anything is sent, and the focus goes back to
    // Numero. With automatic numbering, vekGetCorrInv is asked first and its 77 goes into @NUMERO.
    // A bad date and no warehouse give both boxes, date first, with the focus on the date. A
    // warehouse of spaces counts as none. A server refusal still sends the save, shows ERRDESC and
    // keeps the header open.
    const SaveCase cases[] = {
        {"typed number",
         "M",
         "120",
         "05-06-2025",
         "01",
         0,
         {kSaveHead + "@NUMERO=120" + saved},
         {},
         nullptr,
         true,
         "120"},
        {"empty number", "M", "", "05-06-2025", "01", 0, {}, {"DEBE INGRESAR UN NUMERO VALIDO"}, "Numero", false},
        {"zero", "M", "0", "05-06-2025", "01", 0, {}, {"DEBE INGRESAR UN NUMERO VALIDO"}, "Numero", false},
        {"automatic number",
         "A",
         "",
         "05-06-2025",
         "01",
         0,
         {"Exec vekGetCorrInv @OPCION='A', @IDMOVIMIENTO=5, @IDBODEGA='01'", kSaveHead + "@NUMERO=77" + saved},
         {},
         nullptr,
         true,
         "77"},
        {"bad date and no warehouse",
         "M",
         "120",
         "31-02-2025",
         "",
         0,
         {},
         {"INGRESE UNA FECHA VALIDA", "DEBE DE SELECCIONAR UNA BODEGA"},
         "Fecha",
         false},
        {"no warehouse", "M", "120", "05-06-2025", "  ", 0, {}, {"DEBE DE SELECCIONAR UNA BODEGA"}, "IdBodega", false},
        {"refused by the server",
         "M",
         "120",
         "05-06-2025",
         "01",
         2627,
         {kSaveHead + "@NUMERO=120" + saved},
         {"EL DOCUMENTO 120 YA EXISTE"},
         nullptr,
         false},
    };
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        scriptBasics();
        // Any warehouse gets 77; only the automatic case asks for it.
        server.on(QStringLiteral("vekGetCorrInv")).row({"CORRELATIVO"}, {77});
        scriptSave(c.errnum, c.errnum ? QStringLiteral("EL DOCUMENTO 120 YA EXISTE") : QString());
        // Cleared before the load, so that the check after it proves the header set the flag
        // itself.
        gHand.gNewRecord = false;
        auto &w = openHeader(QString::fromLatin1(c.numbering));
        EXPECT_TRUE(gHand.gNewRecord);
        // The automatic case types nothing, since its Numero is disabled.
        if (!c.numero.isEmpty())
            type(child<QLineEdit>(w, "Numero"), c.numero);
        child<QLineEdit>(w, "Fecha")->setText(c.fecha);
        pickWarehouse(w, c.bodega, QStringLiteral("CENTRAL"));
        // Typed in lower case; the expected 'IT''S OK' relies on the field upper-casing it.
        type(child<QPlainTextEdit>(w, "Notas"), QStringLiteral("it's ok"));
        const size_t before = server.statements().size();
        const size_t boxesBefore = dialogs.shown().size();

        child<QPushButton>(w, "btActualizar")->click();
        processEvents();

        QStringList sent = c.sent;
        // The lines window's own loads follow the save: option 'E' and then option 'P', each for
        // the saved number in warehouse 01. The two texts differ in quoting and spacing and are
        // matched exactly.
        if (c.handedOver)
            sent << QStringLiteral("Exec vekGetMovInv @OPCION = 'E', @IDMOVIMIENTO='5', @NUMERO=%1, @IDBODEGA='01'")
                        .arg(c.numeroSaved)
                 << QStringLiteral("Exec vekGetMovInv @OPCION='P', @IDMOVIMIENTO=5, @NUMERO=%1,@IDBODEGA='01'")
                        .arg(c.numeroSaved);
        EXPECT_EQ(server.textsSince(before), sent);
        const std::vector<Box> &shown = dialogs.shown();
        QStringList texts;
        // Only the boxes shown since the click are compared, and each must be titled ERROR.
        for (size_t i = boxesBefore; i < shown.size(); ++i) {
            texts << shown[i].text;
            EXPECT_EQ(shown[i].title, QStringLiteral("ERROR"));
        }
        EXPECT_EQ(texts, c.boxes);
        auto *lines = ui::FormRegistry::find<frmMov_Data>();
        // The header closes exactly when the document is handed to the lines window.
        EXPECT_EQ(ui::FormRegistry::find<frmMov_New>() == nullptr, c.handedOver);
        EXPECT_FALSE(list->isEnabled()) << "the list waits for the header or the lines";
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(w, c.focus));
        }
        // The lines window takes movement, description, warehouse, number and warehouse name from
        // the header just saved; in the automatic case the number is 77.
        if (c.handedOver) {
            ASSERT_NE(lines, nullptr);
            EXPECT_EQ(child<QLabel>(*lines, "IDMovimiento")->text(), QStringLiteral("5"));
            EXPECT_EQ(child<QLabel>(*lines, "Descripcion")->text(), QStringLiteral("ENTRADA POR COMPRA"));
            EXPECT_EQ(child<QLabel>(*lines, "IdBodega")->text(), QStringLiteral("01"));
            EXPECT_EQ(child<QLabel>(*lines, "Numero")->text(), c.numeroSaved);
            EXPECT_EQ(child<QLabel>(*lines, "Nombre")->text(), QStringLiteral("CENTRAL"))
                << "the lines window reads the new header";
            lines->unload();
        } else {
            EXPECT_EQ(lines, nullptr);
            child<QPushButton>(w, "btRegresar")->click();
        }
        // Whichever window was closed, the list must be enabled again afterwards.
        processEvents();
        EXPECT_TRUE(list->isEnabled());
        list->unload();
        processEvents();
    }
}

// Every press is refused by the server. The first press takes a number for warehouse 01, and a
// second press in 01 reuses that 77 without asking again. Moving to 02 asks anew and gets 12,
// which stays shown. Numero stays disabled throughout.
TEST_F(MovNewTest, AnAutomaticNumberIsTakenAgainForAnotherWarehouse)
{
    server.on(QStringLiteral("vekGetCorrInv"), {{"IDBODEGA", "01"}}).row({"CORRELATIVO"}, {77});
    server.on(QStringLiteral("vekGetCorrInv"), {{"IDBODEGA", "02"}}).row({"CORRELATIVO"}, {12});
    // ERRNUM 1 makes every save a refusal, so the header stays open for the next attempt.
    scriptSave(1, QStringLiteral("NO HAY CORRELATIVO DISPONIBLE"));
    auto &w = openHeader(QStringLiteral("A"));
    auto *grabar = child<QPushButton>(w, "btActualizar");

    struct Attempt {
        QString bodega;
        QStringList sent;
    };
    // No notes are typed here, so @NOTAS is empty; %1 takes each attempt's warehouse.
    const QString rest = QStringLiteral(",@FECHA='2025-06-05',@USUARIO='ana',@NOTAS='',@IDBODEGA='%1',@REFTIPO='',"
                                        "@REFSERIE='',@REFNUMERO=0");
    const Attempt attempts[] = {
        {"01",
         {"Exec vekGetCorrInv @OPCION='A', @IDMOVIMIENTO=5, @IDBODEGA='01'",
          kSaveHead + "@NUMERO=77" + rest.arg("01")}},
        {"01", {kSaveHead + "@NUMERO=77" + rest.arg("01")}},
        {"02",
         {"Exec vekGetCorrInv @OPCION='A', @IDMOVIMIENTO=5, @IDBODEGA='02'",
          kSaveHead + "@NUMERO=12" + rest.arg("02")}},
    };
    for (const Attempt &a : attempts) {
        SCOPED_TRACE(a.bodega.toStdString());
        pickWarehouse(w, a.bodega, QStringLiteral("BODEGA ") + a.bodega);
        const size_t before = server.statements().size();
        grabar->click();
        EXPECT_EQ(server.textsSince(before), a.sent);
        // Each attempt shows the server's refusal text once.
        EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("NO HAY CORRELATIVO DISPONIBLE"));
        EXPECT_FALSE(child<QLineEdit>(w, "Numero")->isEnabled());
    }
    EXPECT_EQ(child<QLineEdit>(w, "Numero")->text(), QStringLiteral("12"));
}

// Numero keeps only digits ("a1b2.3" gives "123") and at most twelve of them: the thirteen digits
// of "123" plus "4567890123" are cut to the first twelve.
TEST_F(MovNewTest, KeysOfTheHeaderFields)
{
    auto &w = openHeader(QStringLiteral("M"));
    auto *numero = child<QLineEdit>(w, "Numero");
    type(numero, QStringLiteral("a1b2.3"));
    EXPECT_EQ(numero->text(), QStringLiteral("123"));
    type(numero, QStringLiteral("4567890123"));
    EXPECT_EQ(numero->text(), QStringLiteral("123456789012")) << "twelve digits at most";

    auto *notas = child<QPlainTextEdit>(w, "Notas");
    // Notes are upper-cased, accented letters included.
    type(notas, QStringLiteral("caja dañada"));
    EXPECT_EQ(notas->toPlainText(), QStringLiteral("CAJA DAÑADA"));

    auto *bodega = child<QLineEdit>(w, "IdBodega");
    type(bodega, QStringLiteral("01"));
    // Typed keys never reach the warehouse code.
    EXPECT_EQ(bodega->text(), QString());

    // Return moves from Numero to Fecha and Up moves back. The date still holds the server's valid
    // date, so leaving it shows no box.
    numero->setFocus();
    QTest::keyClick(numero, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(w, "Fecha"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), numero);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MovNewTest, LeavingTheDateOrTheWarehouseChecksThem)
{
    auto &w = openHeader(QStringLiteral("M"));
    auto *fecha = child<QLineEdit>(w, "Fecha");
    auto *bodega = child<QLineEdit>(w, "IdBodega");
    auto *notas = child<QWidget>(w, "Notas");

    fecha->setFocus();
    // 30-02-2025 is no date, so Return shows the box and the focus stays in the field.
    fecha->setText(QStringLiteral("30-02-2025"));
    QTest::keyClick(fecha, Qt::Key_Return);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("INGRESE UNA FECHA VALIDA"));
    EXPECT_EQ(QApplication::focusWidget(), fecha);

    fecha->setText(QStringLiteral("28-02-2025"));
    QTest::keyClick(fecha, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), bodega);
    // Tabbing into the notes with no warehouse chosen shows the box and pulls the focus back to
    // the code.
    notas->setFocus(Qt::TabFocusReason);
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("DEBE DE SELECCIONAR UNA BODEGA"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_EQ(QApplication::focusWidget(), bodega);

    // Salir leaves without the checks.
    child<QPushButton>(w, "btRegresar")->setFocus(Qt::TabFocusReason);
    // Still two boxes, the date's and the warehouse's; moving to Salir added none.
    EXPECT_EQ(dialogs.shown().size(), 2U);
}

// A refused date keeps the keys with its text selected, so that the next
// keys replace it: with the window active all along, and when the desktop
// gives the window back only after the box that said so closed and the keys
// were put back into the date. A click on a combo is refused the same way,
// and its list does not open to take the keys.
TEST_F(MovNewTest, ARefusedDateIsReplacedByTheNextKeysWhenTheWindowIsBack)
{
    // With header set, "Nuevo" is opened with automatic numbering and its date already holds the
    // keyboard; otherwise the list's date is activated first. Each field has its own message, down
    // to its capitals, and the texts are matched exactly.
    struct Case {
        bool header; // "Nuevo", opening in its date selected; else the list's dates
        const char *box;
        const char *message;
        const char *clicked; // left by Tab where null
    };
    const Case cases[] = {
        {true, "Fecha", "INGRESE UNA FECHA VALIDA", nullptr},
        {false, "FechaDel", "Debe ingresar una fecha valida", nullptr},
        {false, "FechaAl", "Debe ingresar una fecha Valida", nullptr},
        {false, "FechaDel", "Debe ingresar una fecha valida", "Estado"},
        {false, "FechaAl", "Debe ingresar una fecha Valida", "IDMovimiento"},
    };
    // Every case runs twice: once with the window active throughout, once with the box taking the
    // window.
    for (const bool boxTakesTheWindow : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(boxTakesTheWindow ? "the box takes the window" : "the window stays active");
            SCOPED_TRACE(c.clicked ? c.clicked : "Tab");
            SCOPED_TRACE(c.box);
            // The cast gives both branches the common ui::Form type.
            ui::Form &w = c.header ? static_cast<ui::Form &>(openHeader(QStringLiteral("A"))) : openList();
            processEvents();
            auto *box = child<QLineEdit>(w, c.box);
            if (c.header) {
                ASSERT_EQ(keyboard(), box);
                typeOnKeyboard(QStringLiteral("1"));
            } else {
                ui::activate(box);
                processEvents();
                box->setText(QStringLiteral("1"));
            }
            // The date's mask shows the single typed digit followed by the blanks of an incomplete
            // date.
            ASSERT_EQ(box->displayText(), QStringLiteral("1_-__-____"));

            // The helper receives the combo to click, or null to leave the date by Tab.
            expectRefusedDateTypedOver(dialogs, box, QLatin1String(c.message), boxTakesTheWindow,
                                       c.clicked ? child<QWidget>(w, c.clicked) : nullptr);

            // Every form is destroyed, so the next case opens its window from scratch.
            ui::FormRegistry::destroyAll();
            processEvents();
        }
}

// The wheel turned over a combo asks for the focus as a click does: beside a
// refused date it shows the refusal and leaves the combo as it was; beside a
// good date it turns the combo to its next row.
TEST_F(MovNewTest, TheWheelOverAComboChangesNothingWhileTheDateIsRefused)
{
    auto &w = openList();
    processEvents();
    auto *fechaDel = child<QLineEdit>(w, "FechaDel");
    auto *estado = child<QComboBox>(w, "Estado");
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "good");
        // Each pass starts from row 0, so the index after the wheel shows whether the combo moved.
        estado->setCurrentIndex(0);
        ui::activate(fechaDel);
        processEvents();
        // Only the refused pass leaves a single digit, an incomplete date.
        if (refused)
            fechaDel->setText(QStringLiteral("1"));
        const QPointF at = QRectF(estado->rect()).center();
        // One wheel notch downward (angle delta -120) at the combo's centre. It is marked
        // spontaneous and sent through notify so it reaches the application as a user's wheel
        // would.
        QWheelEvent wheel(at, estado->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(estado, &wheel);
        processEvents();
        if (refused) {
            EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Debe ingresar una fecha valida"));
            EXPECT_EQ(estado->currentIndex(), 0);
            EXPECT_EQ(keyboard(), fechaDel);
            // A full date is put back, so the second pass starts beside a good date.
            fechaDel->setText(QStringLiteral("01-06-2025"));
        } else {
            // Beside a good date, the notch moves the combo from row 0 to row 1.
            EXPECT_EQ(estado->currentIndex(), 1);
        }
    }
}

// Beside a good date, a click on a combo of the list opens its list, which
// takes the keys until Esc closes it.
TEST_F(MovNewTest, AComboClickedBesideAGoodDateOpensItsList)
{
    auto &w = openList();
    processEvents();
    // Both combos of the list are tried, each after the date has been activated.
    for (const char *name : {"Estado", "IDMovimiento"}) {
        SCOPED_TRACE(name);
        auto *combo = child<QComboBox>(w, name);
        ui::activate(child<QLineEdit>(w, "FechaDel"));
        processEvents();
        mouseClickOn(combo);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        // The open popup is the clicked combo's own. Esc must close it and leave the keyboard on
        // that combo, and no box may appear at any point.
        EXPECT_EQ(QApplication::activePopupWidget()->parentWidget(), combo);
        pressKey(Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(keyboard(), combo);
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MovNewTest, WarehousePickListWritesCodeAndName)
{
    auto &w = openHeader(QStringLiteral("M"));
    // Scripted after the header loaded, so only the pick list's query gets these two warehouses.
    server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "P"}})
        .rows({"IDBODEGA", "NOMBRE"}, {{"01", "CENTRAL"}, {"02", "NORTE"}});
    auto *bodega = child<QLineEdit>(w, "IdBodega");
    bodega->setFocus();
    // A double-click on the code opens the pick list. Its query carries the session user and
    // permission type 'A', and the header is disabled while the list is open.
    QTest::mouseDClick(bodega, Qt::LeftButton);
    auto *pick = ui::FormRegistry::find<frmConsultasCortas>();
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->caption(), QStringLiteral("Consulta de Bodegas"));
    EXPECT_EQ(server.last().text,
              QStringLiteral("EXEC vekGetBodegas @OPCION = 'P', @IDUSUARIO='ana', @TipoPermiso='A'"));
    EXPECT_FALSE(w.isEnabled());
    // Row 1 is the second warehouse, 02 NORTE. Return writes code and name back and enables the
    // header again.
    pick->list()->setSelectedRow(1);
    QTest::keyClick(pick->list(), Qt::Key_Return);
    processEvents();
    EXPECT_EQ(bodega->text(), QStringLiteral("02"));
    EXPECT_EQ(child<QLineEdit>(w, "Bodega")->text(), QStringLiteral("NORTE"));
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(dialogs.shown().empty()) << "opening the pick list is no leaving of the box";
}

TEST_F(MovNewTest, SalirGivesTheListBackWhichListsAgain)
{
    auto &w = openHeader(QStringLiteral("M"));
    const size_t before = server.statements().size();
    // Salir sends no save; the one statement that follows is the list's reload.
    child<QPushButton>(w, "btRegresar")->click();
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmMov_New>(), nullptr);
    EXPECT_TRUE(list->isEnabled());
    const QStringList after = server.textsSince(before);
    ASSERT_EQ(after.size(), 1);
    EXPECT_TRUE(after[0].startsWith(QStringLiteral("EXEC vekGetMovInv @OPCION = '02'")));
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetMovInv")).empty());
}

TEST_F(MovNewTest, AServerThatCannotBeReadLeavesTheListAsItWas)
{
    // The date query fails, so the header cannot load: the server's message is shown, no header is
    // registered and the list stays enabled.
    server.onText(QStringLiteral("SELECT GETDATE() AS FECHA")).fails(QStringLiteral("Login timeout expired"));
    auto &w = openList();
    chooseType(w, QStringLiteral("ENTRADA POR COMPRA"));
    child<QPushButton>(w, "cNuevo")->click();
    processEvents();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Login timeout expired"));
    EXPECT_EQ(ui::FormRegistry::find<frmMov_New>(), nullptr);
    EXPECT_TRUE(w.isEnabled());
}

} // namespace
