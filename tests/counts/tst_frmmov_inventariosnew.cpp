// The creation of a physical count: the warehouse check, the server's
// pre-check and its obstacles, the reservations the user may delete, the
// creation itself and the list read again afterwards.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "counts/CountsTest.h"
#include "counts/frmMov_InventariosNew.h"
#include "counts/frmMov_InventariosSel.h"
#include "lookups/frmConsultasCortas.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Column names of the count list reply read by the list window.
const QStringList listColumnsFrmmovInventariosnew = {"NUMERO", "FECHA", "NOMBRE", "ESTADO", "DESCRIPCION"};

// A count in state P dated 2025-06-02 for the given warehouse name.
QVariantList countRow(int numero, const char *bodega)
{
    return {numero, QDateTime(QDate(2025, 6, 2), QTime()), QString::fromUtf8(bodega), QStringLiteral("P"),
            QStringLiteral("CONTEO")};
}

// The list statement starts at the first day of the current month by the machine's clock, so the
// expected text follows the day the test runs.
QString firstOfMonth()
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd"));
}

// Sent just before the creation, which takes its date from the reply.
const QString getDate = QStringLiteral("SELECT GETDATE() AS FECHA");
// The warehouse check sent first on saving, with the quote in 0'1 doubled.
const QString check = QStringLiteral("Exec vekGetBodegas @OPCION='C', @IDBODEGA='0''1'");
const QString precheck = QStringLiteral("Exec vekSetInventarioFisico @OPCION = '04',@IDBODEGA = '0''1'");
// The deletion of the reservations carries the session user.
const QString deleteReservations =
    QStringLiteral("Exec vekSetInventarioFisico @Opcion='05', @IdBodega='0''1', @IdUsuario='ana'");
// The description's quotes are doubled, CONTEO DE 'JUNIO' becoming 'CONTEO DE ''JUNIO''', and the
// type and item choice are the single options each combo offers.
const QString create =
    QStringLiteral("Exec vekSetInventarioFisico @OPCION = 'N',@IDBODEGA = '0''1',@FECHA = '2025-06-05',"
                   "@DESCRIPCION = 'CONTEO DE ''JUNIO''',@IDUSUARIO = 'ana',@TIPO = '0',@ARTICULOS = '1',"
                   "@ARTINICIAL = '00000000',@ARTFINAL = '99999999'");

// Expected text of the first box when the pre-check reports reservations.
const char *const reservationsNotice =
    "A continuacion se le presentara una lista de productos reservados\n"
    "en pedidos de venta, tendra la opcion de exportarlos a excel y solicitar\n"
    "a los usuarios la eliminación de las mismas o proceder y eliminar todas\n"
    "las reservas y generar el conteo, debe tomar en cuenta que estas reservas\n"
    "no se pueden recuperar luego de eliminadas y es responsabilidad unica del\n"
    "usuario que genera el inventario el notificar a todas las partes de las\n"
    "reservas que seran eliminadas, debe de tomar en cuenta que puede haber casos\n"
    "en que sean pedidos que ya estan AUTORIZADOS solo pendiente de imprimir factura\n";

class InventariosNewTest : public CountsTest {
protected:
    // The list read once with the default statement, then the creation window
    // opened from it with a warehouse and a description typed.
    frmMov_InventariosNew &openCreation(const std::vector<QVariantList> &after)
    {
        // The first rows answer the first list read, the rows in after answer the read after a
        // creation.
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"OPCION", "B"}})
            .rows(listColumnsFrmmovInventariosnew, {countRow(7, "NORTE")})
            .rows(listColumnsFrmmovInventariosnew, after);
        server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "C"}})
            .row({"IDBODEGA", "NOMBRE"}, {QStringLiteral("0'1"), QStringLiteral("CENTRAL")});
        list = &open<frmMov_InventariosSel>();
        // Reads the list once, using up the first reply.
        list->GetDataIF();
        child<QAction>(*list, "Nu")->trigger();
        auto *w = ui::FormRegistry::find<frmMov_InventariosNew>();
        // Not an assert, since a helper that returns a reference cannot end the test early.
        EXPECT_NE(w, nullptr);
        // The warehouse with a quote and the description with quotes test the doubling in each
        // statement.
        child<QLineEdit>(*w, "IdBodega")->setText(QStringLiteral("0'1"));
        child<QLineEdit>(*w, "Descripcion")->setText(QStringLiteral("CONTEO DE 'JUNIO'"));
        // Statements from opening the list and the window are left out of what the tests check.
        markSent();
        return *w;
    }
    // The default list filter: all warehouses, from the first of the current month to the server
    // date, counts in process only.
    QString listStatement() const
    {
        return QStringLiteral("Exec vekGetInventarioFisico @OPCION='B', @BODEGAINICIAL='', @BODEGAFINAL='', "
                              "@FECHAINICIAL='") +
               firstOfMonth() + QStringLiteral("' ,@FECHAFINAL='2025-06-05' ,@ESTADO='P'");
    }
    // Found by window name; null when no obstacle list is open.
    ui::Form *obstacles() const { return FindOpenWindow(QStringLiteral("frmMov_NoCostoInv")); }

    frmMov_InventariosSel *list = nullptr;
};

TEST_F(InventariosNewTest, TheWindowOffersOneKindAndOneItemChoiceAndTheServersDate)
{
    auto &w = openCreation({});
    EXPECT_EQ(w.caption(), QStringLiteral("Nueva toma de inventario"));
    EXPECT_EQ(child<QLabel>(w, "Numero")->text(), QStringLiteral("Auto..."));
    auto *tipo = child<ui::KeyCombo>(w, "cbTipo");
    auto *articulos = child<ui::KeyCombo>(w, "cbArticulos");
    EXPECT_EQ(tipo->count(), 1);
    EXPECT_EQ(tipo->currentText(), QStringLiteral("0 - Por Articulos"));
    EXPECT_EQ(articulos->count(), 1);
    EXPECT_EQ(articulos->currentText(), QStringLiteral("1 - Articulos con Saldo"));
    // The date box starts at the server's date, not the machine's.
    EXPECT_EQ(child<ui::DateBox>(w, "Fecha")->date(), serverToday);
    // The list window is disabled while the creation window is open.
    EXPECT_FALSE(list->isEnabled());
    shot(w);
}

TEST_F(InventariosNewTest, AWarehouseThatDoesNotExistIsRefusedAndNothingElseIsSent)
{
    auto &w = openCreation({});
    // An empty reply means no warehouse matches.
    server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "C"}}).rows({"IDBODEGA", "NOMBRE"});
    child<QLineEdit>(w, "IdBodega")->clear();
    child<QLineEdit>(w, "Bodega")->setText(QStringLiteral("VIEJA"));
    child<QPushButton>(w, "cGrabar")->click();

    // The empty id is sent as it is; the name typed in Bodega plays no part in the check.
    EXPECT_EQ(sentSinceMark(), QStringList{"Exec vekGetBodegas @OPCION='C', @IDBODEGA=''"});
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("DEBE SELECCIONAR UNA BODEGA"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_EQ(box.icon, ui::Icon::Information);
    // A refused warehouse also clears the name shown beside it.
    EXPECT_EQ(child<QLineEdit>(w, "Bodega")->text(), QString());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(InventariosNewTest, ThePrecheckDecidesWhetherTheCountIsCreated)
{
    struct Case {
        const char *name;
        const char *error;
        std::optional<ui::Answer> deleteReservations;
        QStringList sent;
        QStringList boxes;     // text|title of each box
        const char *obstacles; // caption of the obstacle list, or null
        bool closes;
    };
    const QString transfers = QStringLiteral(
        "Hay traslados pendientes que afectan la toma de inventario, debe completarlos o anularlos para continuar");
    const QString question = QStringLiteral("Desea eliminar las reservas y generar el conteo?|Eliminar Reservas?");
    const QString notice = QString::fromUtf8(reservationsNotice) + QStringLiteral("|Error");
    // An empty error lets the count be created; any other text stops it, except XX, which opens
    // the pending transfers, and YY, which opens the reservations and asks whether to delete them.
    const Case cases[] = {
        {"no obstacle", "", std::nullopt, {check, precheck, getDate, create, listStatement()}, {}, nullptr, true},
        {"refusal",
         "LA BODEGA TIENE UN CONTEO ABIERTO",
         std::nullopt,
         {check, precheck},
         {"LA BODEGA TIENE UN CONTEO ABIERTO|Error"},
         nullptr,
         false},
        {"pending transfers",
         "XX",
         std::nullopt,
         {check, precheck},
         {transfers + QStringLiteral("|Error")},
         "Traslados",
         false},
        {"reservations deleted",
         "YY",
         ui::Answer::Yes,
         {check, precheck, deleteReservations, getDate, create, listStatement()},
         {notice, question},
         "Reservas por Pedidos",
         true},
        {"reservations kept",
         "YY",
         ui::Answer::No,
         {check, precheck, listStatement()},
         {notice, question},
         "Reservas por Pedidos",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::FormRegistry::destroyAll();
        processEvents();
        // The list read after saving holds count 13 of CENTRAL, so no box reports the new count
        // missing.
        auto &w = openCreation({countRow(7, "NORTE"), countRow(13, "CENTRAL")});
        // Two rows of obstacles; an obstacle list shows them under a header row.
        server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "04"}})
            .rows({"Error", "Numero", "Bodega"}, {{QString::fromUtf8(c.error), 41, QStringLiteral("SUR")},
                                                  {QString::fromUtf8(c.error), 42, QStringLiteral("NORTE")}});
        server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "05"}}).rows({});
        server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "N"}}).rows({});
        // Ok to the reservations notice, then the answer to the deletion question.
        if (c.deleteReservations)
            dialogs.answer(ui::Answer::Ok).answer(*c.deleteReservations);
        // Discards the boxes so far, so the next call holds only those raised by saving.
        newBoxes();
        const int openedBefore = server.opened();
        child<QPushButton>(w, "cGrabar")->click();
        processEvents();

        EXPECT_EQ(sentSinceMark(), c.sent);
        QStringList boxes;
        for (const Box &b : newBoxes())
            boxes << b.text + QLatin1Char('|') + b.title;
        EXPECT_EQ(boxes, c.boxes);
        // The pre-check and the deletion of the reservations share one
        // connection without a time limit; the creation has its own.
        EXPECT_EQ(server.opened() - openedBefore, c.sent.size() - (c.deleteReservations == ui::Answer::Yes ? 1 : 0));
        EXPECT_EQ(server.calls(QStringLiteral("vekSetInventarioFisico")).front().timeout, 0);
        if (c.obstacles) {
            ui::Form *list = obstacles();
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->caption(), QString::fromUtf8(c.obstacles));
            EXPECT_TRUE(list->isVisible());
            auto *vxData = child<ui::Grid>(*list, "vxData");
            EXPECT_FALSE(child<ui::Grid>(*list, "vsData")->isVisible());
            EXPECT_TRUE(vxData->isVisible());
            // A header row and the two obstacle rows; row 2 is the second one, warehouse NORTE.
            ASSERT_EQ(vxData->rows(), 3);
            EXPECT_EQ(vxData->text(0, 2), QStringLiteral("Numero"));
            EXPECT_EQ(vxData->text(2, 3), QStringLiteral("NORTE"));
            shot(*list, QString::fromUtf8(c.obstacles));
        } else {
            EXPECT_EQ(obstacles(), nullptr);
        }
        // Kept reservations also close the window, without creating, and the list is read again.
        EXPECT_EQ(ui::FormRegistry::find<frmMov_InventariosNew>() == nullptr, c.closes);
        if (!c.closes) {
            EXPECT_TRUE(w.isEnabled());
        }
        // The list window is given back only when the creation window closes.
        EXPECT_EQ(this->list->isEnabled(), c.closes);
    }
}

TEST_F(InventariosNewTest, ACreationTheServerRefusesKeepsTheWindowAsItWas)
{
    auto &w = openCreation({});
    // An empty error lets the pre-check pass, so the refusal comes from the creation itself.
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "04"}}).row({"Error"}, {QString()});
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "N"}})
        .row({"Error"}, {QStringLiteral("LA BODEGA YA ESTA BLOQUEADA")});
    child<QPushButton>(w, "cGrabar")->click();

    EXPECT_EQ(sentSinceMark(), (QStringList{check, precheck, getDate, create}));
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("LA BODEGA YA ESTA BLOQUEADA"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_TRUE(w.isVisible());
    // The typed description is kept for another try.
    EXPECT_EQ(child<QLineEdit>(w, "Descripcion")->text(), QStringLiteral("CONTEO DE 'JUNIO'"));
}

TEST_F(InventariosNewTest, TheUserIsToldWhenTheNewCountIsNotInTheListReadAgain)
{
    // The list read after creation holds only count 7 of NORTE.
    auto &w = openCreation({countRow(7, "NORTE")});
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "04"}}).row({"Error"}, {QString()});
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "N"}}).rows({});
    child<QPushButton>(w, "cGrabar")->click();
    processEvents();

    EXPECT_EQ(sentSinceMark(), (QStringList{check, precheck, getDate, create, listStatement()}));
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text,
              QStringLiteral("El nuevo conteo no aparece en la lista de conteos, revise el filtro de la lista"));
    EXPECT_EQ(ui::FormRegistry::find<frmMov_InventariosNew>(), nullptr);
}

TEST_F(InventariosNewTest, TheWarehouseComesFromTheUsersWarehousesWithItsName)
{
    auto &w = openCreation({});
    child<QLineEdit>(w, "IdBodega")->clear();
    server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "30"}})
        .rows({"IDBODEGA", "NOMBRE"}, {{QStringLiteral("02"), QStringLiteral("SUR")}});
    // A double-click in the warehouse id opens the user's warehouses; the creation window is
    // disabled meanwhile.
    QTest::mouseDClick(child<QLineEdit>(w, "IdBodega"), Qt::LeftButton);
    auto *pick = ui::FormRegistry::find<frmConsultasCortas>();
    ASSERT_NE(pick, nullptr);
    EXPECT_FALSE(w.isEnabled());
    // Enter takes the one warehouse, filling both id and name and giving the window back.
    QTest::keyClick(pick->list(), Qt::Key_Return);
    processEvents();

    EXPECT_EQ(sentSinceMark(), QStringList{"EXEC vekGetBodegas @OPCION = '30', @IDUSUARIO='ana'"});
    EXPECT_EQ(child<QLineEdit>(w, "IdBodega")->text(), QStringLiteral("02"));
    EXPECT_EQ(child<QLineEdit>(w, "Bodega")->text(), QStringLiteral("SUR"));
    EXPECT_TRUE(w.isEnabled());
}

// The warehouse is the first field to fill, and required: the window opens in
// its box, past the date that only shows, though the box takes no typed text,
// and F1 there opens the user's warehouses.
TEST_F(InventariosNewTest, TheWindowOpensInTheWarehouseWhoseListF1Opens)
{
    auto &w = openCreation({});
    processEvents();
    auto *bodega = child<QLineEdit>(w, "IdBodega");
    // The window opens with the focus in the warehouse id.
    ASSERT_EQ(keyboard(), bodega);
    bodega->clear();
    server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "30"}})
        .rows({"IDBODEGA", "NOMBRE"}, {{QStringLiteral("02"), QStringLiteral("SUR")}});
    pressKey(Qt::Key_F1);
    auto *pick = ui::FormRegistry::find<frmConsultasCortas>();
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(sentSinceMark(), QStringList{"EXEC vekGetBodegas @OPCION = '30', @IDUSUARIO='ana'"});
    QTest::keyClick(pick->list(), Qt::Key_Return);
    processEvents();
    EXPECT_EQ(bodega->text(), QStringLiteral("02"));
    EXPECT_EQ(child<QLineEdit>(w, "Bodega")->text(), QStringLiteral("SUR"));
}

TEST_F(InventariosNewTest, TheRangesShowTheirDescriptionsWhenTheFocusLeavesThem)
{
    auto &w = openCreation({});
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "C2"}})
        .row({"DESCRIPCION"}, {QStringLiteral("CAJA DE TORNILLOS")});
    server.on(QStringLiteral("vekGetFamilias"), {{"OPCION", "D"}}).rows({"DESCRIPCION"});
    // The window must be active for focus changes to raise the leave checks.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *artInicial = child<QLineEdit>(w, "ArtInicial");
    auto *famInicial = child<QLineEdit>(w, "FamInicial");
    auto *famFinal = child<QLineEdit>(w, "FamFinal");
    // Old descriptions that a leave with no match must clear.
    child<QLineEdit>(w, "FamFinalD")->setText(QStringLiteral("VIEJA"));
    child<QLineEdit>(w, "FamInicialD")->setText(QStringLiteral("VIEJA"));

    famFinal->setFocus(Qt::OtherFocusReason); // the warehouse, where the window opens, is checked on leaving
    artInicial->setFocus(Qt::TabFocusReason); // an empty family box: no statement
    // The item is sent in upper case with its quote doubled: t'1 becomes 'T''1'.
    type(artInicial, QStringLiteral("t'1"));
    famInicial->setFocus(Qt::TabFocusReason);
    // Only digits are taken, so 1x2 becomes 12.
    type(famInicial, QStringLiteral("1x2"));
    // Leaving the family box sends its statement; the empty reply clears the old description.
    artInicial->setFocus(Qt::TabFocusReason);

    EXPECT_EQ(sentSinceMark(), (QStringList{check, "Exec vekGetArticulos @OPCION='C2', @IDARTICULO='T''1'",
                                            "Exec vekGetFamilias @OPCION='D', @IDFAMILIA=12"}));
    EXPECT_EQ(child<QLineEdit>(w, "ArtInicialD")->text(), QStringLiteral("CAJA DE TORNILLOS"));
    EXPECT_EQ(child<QLineEdit>(w, "FamFinalD")->text(), QString());
    EXPECT_EQ(child<QLineEdit>(w, "FamInicialD")->text(), QString());
}

} // namespace
