// The change requests between presentations and lots: the list in both roles,
// the header of a new request, the document window and the two-step line entry.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include "lookups/zConsultas.h"
#include "platform/ui/Grid.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "support/WindowTest.h"
#include "transfers/Register.h"
#include "transfers/TransfersTest.h"
#include "transfers/frmMov_TraPreLotCon.h"
#include "transfers/frmMov_TraPreLotData.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Procedure names shared by the answers and the expected statements below.
const QString kGet = QStringLiteral("vekGetInvTraPreLot");
const QString kSet = QStringLiteral("vekSetTraPreLot");
const QStringList kListColumns{"IdTraPreLot", "Fecha", "IdUsuarioCrea", "Bodega", "Estado", "Observaciones"};
// Each line holds an origin (the O columns) and a destination (the D columns); line() fills all
// fifteen in this order.
const QStringList kLineColumns{"IdTabla",      "IdPresentacionO", "IdArticuloO", "DescripcionO",    "PresentacionO",
                               "ProveedorO",   "LoteO",           "CantidadO",   "IdPresentacionD", "IdArticuloD",
                               "DescripcionD", "PresentacionD",   "ProveedorD",  "LoteD",           "CantidadD"};
const QStringList kPresentationColumns{"IdPresentacion", "IdArticulo", "Descripcion", "Presentacion",
                                       "Marca",          "Proveedor",  "ItemCode"};
const QStringList kLotColumns{"IdLote", "Numero_Lote", "Fecha_Produccion", "Fecha_Vencimiento", "Cantidad_Disponible"};

// Every request has the same date, so the Fecha column shows "04-03-2026"; Observaciones is null.
QVariantList request(int number, const char *state)
{
    return {number, QDateTime(QDate(2026, 3, 4), QTime(10, 0)), "ana", "01 - CENTRAL", state, QVariant()};
}

// Line n has origin presentation 100 + n with lot L-n and quantity 1234.5 × n, and destination 200
// + n with lot M-n and 2469 × n; line(32, 2) gives 102, 202 and 2469.
QVariantList line(int idTabla, int n)
{
    return {idTabla,    100 + n, "A-1", "ACEITE", "CAJA 12", "ACME", QStringLiteral("L-%1").arg(n),
            1234.5 * n, 200 + n, "A-1", "ACEITE", "CAJA 6",  "ACME", QStringLiteral("M-%1").arg(n),
            2469.0 * n};
}

void click(QWidget &w, const char *button)
{
    child<QPushButton>(w, button)->click();
}

class TraPreLotTest : public TransfersTest {
protected:
    void SetUp() override
    {
        // The list is opened by name, which works only after RegisterTransferWindows().
        TransfersTest::SetUp();
        signIn(QStringLiteral("ana"));
        RegisterTransferWindows();
        // Opcion 01 lists the user's requests, 7 and 9; Opcion 04 lists those to authorize, 7 and
        // 12, so row 2 means 9 in one role and 12 in the other.
        server.on(kGet, {{"Opcion", "01"}}).rows(kListColumns, {request(7, "PENDIENTE"), request(9, "SOLICITADO")});
        server.on(kGet, {{"Opcion", "04"}}).rows(kListColumns, {request(7, "PENDIENTE"), request(12, "SOLICITADO")});
        // An empty Error for Opcion 08 lets a request be opened.
        server.on(kGet, {{"Opcion", "08"}}).row({"Error"}, {QVariant()});
        server.on(kGet, {{"Opcion", "03"}}).rows(kLineColumns, {line(31, 1), line(32, 2), line(33, 3)});
        server.on(kGet, {{"Opcion", "05"}}).row({"Observaciones"}, {"Cambio de cajas por dano"});
        // Every vekSetTraPreLot statement is accepted with an empty Error unless a test answers
        // otherwise.
        server.on(kSet).row({"Error"}, {""});
        // Fixes the server date so a new header shows "06-may-2026".
        server.onText(QStringLiteral("SELECT GETDATE() AS FECHA"))
            .row({"FECHA"}, {QDateTime(QDate(2026, 5, 6), QTime(7, 8))});
    }

    frmMov_TraPreLotCon &openList(const QString &role)
    {
        // dynamic_cast on a reference throws std::bad_cast if the name resolves to another type.
        auto &w = dynamic_cast<frmMov_TraPreLotCon &>(Window(QStringLiteral("frmMov_TraPreLotCon")));
        // The role goes in the tag before showForm, since the list reads it when it is activated.
        w.setTag(role);
        w.showForm();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
    void tool(QWidget &w, const char *key) { child<QAction>(w, key)->trigger(); }
    bool shown(QWidget &w, const char *key) { return child<QAction>(w, key)->isVisible(); }
    // Returns null when no window of that type is loaded; tests compare against nullptr.
    template <class T> T *find() { return ui::FormRegistry::find<T>(); }
    // Row `row` of the list becomes the current one, as a click makes it.
    void choose(ui::Grid *grid, int row) { grid->setCurrentCell(row, 1); }
};

TEST_F(TraPreLotTest, TheRoleComesFromTheTagAtEveryActivation)
{
    const struct {
        const char *tag;
        const char *statement;
        const char *visible;
    } cases[] = {
        {"I", "Exec vekGetInvTraPreLot @Opcion='01', @IdUsuario='ana'", "NMEPS"},
        {"A", "Exec vekGetInvTraPreLot @Opcion='04'", "ARS"},
        {"X", "Exec vekGetInvTraPreLot @Opcion='04'", "ARS"},
    };
    for (const auto &c : cases) {
        frmMov_TraPreLotCon &w = openList(QLatin1String(c.tag));
        EXPECT_EQ(w.caption(), QStringLiteral("Traslado de Presentacion y/o Lote"));
        EXPECT_EQ(server.last().text, QLatin1String(c.statement)) << c.tag;
        // Each key is one letter, so contains() tells whether it is in the visible set.
        for (const char *key : {"N", "M", "E", "P", "A", "R", "S"})
            EXPECT_EQ(shown(w, key), QByteArray(c.visible).contains(key)) << c.tag << " " << key;
        ASSERT_EQ(w.vsData()->dataRows(), 2);
        // The date shows as day-month-year with no time.
        EXPECT_EQ(w.vsData()->text(1, frmMov_TraPreLotCon::ColFecha), QStringLiteral("04-03-2026"));
        EXPECT_EQ(w.vsData()->text(1, frmMov_TraPreLotCon::ColObservaciones), QString()) << "a Null shows empty";
        shot(w, QStringLiteral("rol-%1").arg(QLatin1String(c.tag)));
        // Each case closes its list before the next opens it with another tag.
        w.unload();
        processEvents();
    }
}

TEST_F(TraPreLotTest, OnAnEmptyListNoActionSendsAnything)
{
    server.on(kGet, {{"Opcion", "01"}}).rows(kListColumns);
    frmMov_TraPreLotCon &w = openList(QStringLiteral("I"));
    markSent();
    for (const char *key : {"M", "E", "P", "A", "R"})
        tool(w, key);
    // Row 0 is the heading row, so this double click reaches no request.
    emit w.vsData()->cellDoubleClicked(0, 1);
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_TRUE(newBoxes().empty());
    EXPECT_EQ(find<frmMov_TraPreLotData>(), nullptr);
}

TEST_F(TraPreLotTest, ListActionsSendTheirStatementAndReloadWhateverTheAnswer)
{
    const struct {
        const char *role;
        const char *key;
        const char *statement;
        const char *error; // nullptr: an answer without its row
        const char *title; // of the box after the statement; nullptr: none
        const char *text;
    } cases[] = {
        {"I", "P", "Exec vekSetTraPreLot @Opcion='03', @IdTraPreLot=9", "", nullptr, nullptr},
        {"I", "P", "Exec vekSetTraPreLot @Opcion='03', @IdTraPreLot=9", "Sin lineas", "Error", "Sin lineas"},
        {"I", "E", "Exec vekSetTraPreLot @Opcion='08', @IdUsuario='ana', @IdTraPreLot=9", "", nullptr, nullptr},
        {"I", "E", "Exec vekSetTraPreLot @Opcion='08', @IdUsuario='ana', @IdTraPreLot=9", "Ya autorizado", "Error",
         "Ya autorizado"},
        {"A", "A", "Exec vekSetTraPreLot @Opcion='07', @IdUsuario='ana', @IdTraPreLot=12", "", "Autorizado",
         "Movimiento autorizado exitosamente, el documento de confirmación sera enviado por correo electronico."},
        {"A", "A", "Exec vekSetTraPreLot @Opcion='07', @IdUsuario='ana', @IdTraPreLot=12", "No solicitado", "Error",
         "No solicitado"},
        {"A", "R", "Exec vekSetTraPreLot @Opcion='06', @IdUsuario='ana', @IdTraPreLot=12", "", nullptr, nullptr},
        {"A", "R", "Exec vekSetTraPreLot @Opcion='06', @IdUsuario='ana', @IdTraPreLot=12", "No solicitado", "Error",
         "No solicitado"},
        {"A", "A", "Exec vekSetTraPreLot @Opcion='07', @IdUsuario='ana', @IdTraPreLot=12", nullptr, "Error",
         "El servidor no devolvió la respuesta de la operación: no se sabe si se realizó."},
    };
    for (const auto &c : cases) {
        frmMov_TraPreLotCon &w = openList(QLatin1String(c.role));
        // A row with an Error value, even an empty one, is a known outcome; rows() with only
        // columns is an answer without its row.
        if (c.error)
            server.on(kSet).row({"Error"}, {QString::fromUtf8(c.error)});
        else
            server.on(kSet).rows({"Error"});
        choose(w.vsData(), 2);
        // Drains earlier boxes so the later call returns only those from this action.
        newBoxes();
        markSent();
        const bool asks = QByteArray(c.key) == "E";
        // E asks for confirmation, so Yes is queued before the action runs.
        if (asks)
            dialogs.answer(ui::Answer::Yes);
        tool(w, c.key);
        const QStringList sent = sentSinceMark();
        // Every action sends its statement and then reloads the list, whatever the answer.
        ASSERT_EQ(sent.size(), 2) << c.key << c.error;
        EXPECT_EQ(sent[0], QString::fromUtf8(c.statement));
        EXPECT_TRUE(sent[1].startsWith(QLatin1String("Exec vekGetInvTraPreLot"))) << "reloads";
        std::vector<Box> boxes = newBoxes();
        if (asks) {
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.front().text, QStringLiteral("Desea eliminar el registro seleccionado?"));
            EXPECT_EQ(boxes.front().title, QStringLiteral("Eliminar?"));
            // The confirmation box is removed so the rest is checked like the other actions.
            boxes.erase(boxes.begin());
        }
        if (!c.title) {
            EXPECT_TRUE(boxes.empty()) << c.key;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << c.key << c.error;
            EXPECT_EQ(boxes[0].title, QString::fromUtf8(c.title));
            EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.text));
            // Both success and refusal boxes use the Information icon.
            EXPECT_EQ(boxes[0].icon, ui::Icon::Information);
        }
        w.unload();
        processEvents();
    }
}

TEST_F(TraPreLotTest, EliminarAnsweredNoSendsNothingAndDoesNotReload)
{
    frmMov_TraPreLotCon &w = openList(QStringLiteral("I"));
    choose(w.vsData(), 1);
    markSent();
    dialogs.answer(ui::Answer::No);
    tool(w, "E");
    // The only box is the question; No sends neither the delete nor a reload.
    EXPECT_EQ(newBoxes().size(), 1u);
    EXPECT_TRUE(sentSinceMark().isEmpty());
}

TEST_F(TraPreLotTest, OpeningARequestTheServerHoldsByRole)
{
    const struct {
        const char *role;
        const char *error;
        bool opens;
    } cases[] = {
        {"I", "", true},
        {"I", "La solicitud ya fue enviada", false},
        {"A", "La solicitud ya fue enviada", true},
    };
    for (const auto &c : cases) {
        frmMov_TraPreLotCon &w = openList(QLatin1String(c.role));
        // Opcion 08 is the check made before a request opens.
        server.on(kGet, {{"Opcion", "08"}}).row({"Error"}, {QString::fromUtf8(c.error)});
        choose(w.vsData(), 1);
        newBoxes();
        markSent();
        emit w.vsData()->cellDoubleClicked(1, 2);
        processEvents();
        const QStringList sent = sentSinceMark();
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent[0], QStringLiteral("Exec vekGetInvTraPreLot @Opcion='08', @IdTraPreLot=7"));
        const std::vector<Box> boxes = newBoxes();
        if (*c.error) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.error));
            EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        auto *document = find<frmMov_TraPreLotData>();
        EXPECT_EQ(document != nullptr, c.opens) << c.role << c.error;
        if (document) {
            // The document gets the request number through its tag and reads its lines with Opcion
            // 03.
            EXPECT_EQ(document->tag(), QStringLiteral("7"));
            // The list stays disabled while the document is open and is enabled again once it is
            // unloaded.
            EXPECT_FALSE(w.isEnabled());
            EXPECT_TRUE(sent.contains(QStringLiteral("Exec vekGetInvTraPreLot @Opcion='03', @IdTraPreLot=7")));
            document->unload();
            processEvents();
        }
        EXPECT_TRUE(w.isEnabled());
        w.unload();
        processEvents();
    }
}

TEST_F(TraPreLotTest, NewRequestChecksWarehouseAndObservationsThenGoesOnToItsDocument)
{
    frmMov_TraPreLotCon &w = openList(QStringLiteral("I"));
    tool(w, "N");
    auto *header = find<frmMov_TraPreLotNew>();
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(header->caption(), QStringLiteral("Nuevo Traslado de Presentacion y/o Lote"));
    // The number is given by the server on saving, so the label shows "[Automatico]" until then.
    EXPECT_EQ(header->IdTraPreLot()->text(), QStringLiteral("[Automatico]"));
    EXPECT_EQ(header->Fecha()->text(), QStringLiteral("06-may-2026"));
    const struct {
        const char *bodega;
        const char *observaciones;
        const char *refusal;
    } checks[] = {
        {"", "Observacion suficiente", "Debe seleccionar una bodega para continuar"},
        {"01", "", "Debe ingresar observaciones"},
        {"01", "123456789", "Debe ingresar observaciones"},
    };
    for (const auto &c : checks) {
        header->IdBodega()->setText(QLatin1String(c.bodega));
        header->Observaciones()->setPlainText(QLatin1String(c.observaciones));
        newBoxes();
        markSent();
        // A refusal sends nothing and shows one box titled "Error".
        click(*header, "btActualizar");
        EXPECT_TRUE(sentSinceMark().isEmpty());
        const std::vector<Box> boxes = newBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QLatin1String(c.refusal));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
    }
    header->Bodega()->setText(QStringLiteral("CENTRAL"));
    shot(*header, QStringLiteral("cabecera"));

    // Ten characters, blanks included, are enough; a refusal keeps the input and the number label.
    server.on(kSet, {{"Opcion", "01"}}).row({"IdTraPreLot", "Error"}, {0, "Bodega bloqueada"});
    // "O'Brien  1" is exactly ten characters counting both blanks; the quote goes out doubled.
    header->Observaciones()->setPlainText(QStringLiteral("O'Brien  1"));
    markSent();
    click(*header, "btActualizar");
    ASSERT_EQ(sentSinceMark().size(), 1);
    EXPECT_EQ(sentSinceMark()[0], QStringLiteral("Exec vekSetTraPreLot @Opcion='01',@IdBodega='01',"
                                                 "@Observaciones='O''Brien  1',@IdUsuario='ana'"));
    EXPECT_EQ(newBoxes().at(0).text, QStringLiteral("Bodega bloqueada"));
    // A refusal from the server keeps the header open with its input and the "[Automatico]" label.
    EXPECT_EQ(header->IdTraPreLot()->text(), QStringLiteral("[Automatico]"));
    EXPECT_EQ(header->Observaciones()->toPlainText(), QStringLiteral("O'Brien  1"));
    EXPECT_EQ(header->IdBodega()->text(), QStringLiteral("01"));
    EXPECT_EQ(find<frmMov_TraPreLotNew>(), header);

    // Success returns the new number 15 with a null Error.
    server.on(kSet, {{"Opcion", "01"}}).row({"IdTraPreLot", "Error"}, {15, QVariant()});
    markSent();
    click(*header, "btActualizar");
    processEvents();
    EXPECT_EQ(find<frmMov_TraPreLotNew>(), nullptr);
    const QStringList sent = sentSinceMark();
    // The insert comes first, then the list reload, then the lines of request 15 as its document
    // opens.
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent[1], QStringLiteral("Exec vekGetInvTraPreLot @Opcion='01', @IdUsuario='ana'"))
        << "the list shows the new request before its document opens";
    EXPECT_EQ(sent[2], QStringLiteral("Exec vekGetInvTraPreLot @Opcion='03', @IdTraPreLot=15"));
    auto *document = find<frmMov_TraPreLotData>();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->tag(), QStringLiteral("15"));
    // The list stays disabled, now behind the new document.
    EXPECT_FALSE(w.isEnabled());
}

TEST_F(TraPreLotTest, HeaderClosedWithoutSavingGivesTheListBackAndF1PicksAWarehouse)
{
    frmMov_TraPreLotCon &w = openList(QStringLiteral("I"));
    tool(w, "N");
    auto *header = find<frmMov_TraPreLotNew>();
    ASSERT_NE(header, nullptr);
    // F1 in the warehouse box opens the warehouse lookup and disables the header until the lookup
    // is unloaded.
    QTest::keyClick(header->IdBodega(), Qt::Key_F1);
    auto *lookup = find<zConsultas>();
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->caption(), QStringLiteral("Consulta de Bodegas"));
    EXPECT_FALSE(header->isEnabled());
    lookup->unload();
    processEvents();
    EXPECT_TRUE(header->isEnabled());
    // Closing the header without saving opens no document and gives the list back.
    click(*header, "btRegresar");
    processEvents();
    EXPECT_EQ(find<frmMov_TraPreLotData>(), nullptr);
    EXPECT_TRUE(w.isEnabled());
}

class TraPreLotDocumentTest : public TraPreLotTest {
protected:
    frmMov_TraPreLotData &openDocument()
    {
        auto &d = ui::form<frmMov_TraPreLotData>();
        // The tag sets the request number, 7, before showForm, when the document reads its lines.
        d.setTag(QStringLiteral("7"));
        d.showForm();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        return d;
    }
};

TEST_F(TraPreLotDocumentTest, LinesShowAsTwoGridsThatMoveTogether)
{
    frmMov_TraPreLotData &d = openDocument();
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetInvTraPreLot @Opcion='03', @IdTraPreLot=7"));
    ASSERT_EQ(d.vsDataDe()->dataRows(), 3);
    ASSERT_EQ(d.vsDataA()->dataRows(), 3);
    // Column 0 shows the row number in both grids.
    EXPECT_EQ(d.vsDataDe()->text(3, 0), QStringLiteral("3"));
    EXPECT_EQ(d.vsDataA()->text(3, 0), QStringLiteral("3"));
    EXPECT_EQ(d.vsDataDe()->text(2, 2), QStringLiteral("102"));
    EXPECT_EQ(d.vsDataA()->text(2, 2), QStringLiteral("202"));
    // Column 8 of the origin grid shows CantidadO with the decimal point kept: 2469 shows
    // "2,469.".
    EXPECT_EQ(d.vsDataDe()->text(2, 8), QStringLiteral("2,469."));
    EXPECT_EQ(d.vsDataA()->text(1, 7), QStringLiteral("M-1"));
    EXPECT_TRUE(d.vsDataDe()->colHidden(1));
    shot(d, QStringLiteral("documento"));

    d.vsDataA()->setFocus();
    d.vsDataA()->setCurrentCell(1, 3);
    // Two Downs from row 1 reach row 3, and the other grid follows; moving in the origin grid
    // moves the destination grid too.
    QTest::keyClick(d.vsDataA(), Qt::Key_Down);
    QTest::keyClick(d.vsDataA(), Qt::Key_Down);
    EXPECT_EQ(d.vsDataA()->row(), 3);
    EXPECT_EQ(d.vsDataDe()->row(), 3);
    d.vsDataDe()->setFocus();
    QTest::keyClick(d.vsDataDe(), Qt::Key_Up);
    EXPECT_EQ(d.vsDataA()->row(), 2);
}

TEST_F(TraPreLotDocumentTest, DeleteSendsTheLineAtOnceAndReloadsOnlyWhenAccepted)
{
    frmMov_TraPreLotData &d = openDocument();
    d.vsDataDe()->setCurrentCell(2, 3);
    markSent();
    child<QAction>(d, "E")->trigger();
    // E deletes the current line at once, with no question: row 2 is IdTabla 32, and the lines are
    // reread.
    EXPECT_EQ(sentSinceMark(), (QStringList{"Exec vekSetTraPreLot @Opcion='04', @IdTabla=32",
                                            "Exec vekGetInvTraPreLot @Opcion='03', @IdTraPreLot=7"}));
    EXPECT_TRUE(newBoxes().empty()) << "no confirmation";

    server.on(kSet, {{"Opcion", "04"}}).row({"Error"}, {"Solicitud autorizada"});
    d.vsDataDe()->setCurrentCell(1, 3);
    markSent();
    child<QAction>(d, "E")->trigger();
    // A refusal sends no reload; the box shows the Error text and the three rows stay.
    EXPECT_EQ(sentSinceMark(), QStringList{"Exec vekSetTraPreLot @Opcion='04', @IdTabla=31"});
    EXPECT_EQ(newBoxes().at(0).text, QStringLiteral("Solicitud autorizada"));
    EXPECT_EQ(d.vsDataDe()->dataRows(), 3);

    server.on(kGet, {{"Opcion", "03"}}).rows(kLineColumns);
    // Rereads lines with no rows, after which E has no line to delete and sends nothing.
    d.LoadLineas();
    markSent();
    child<QAction>(d, "E")->trigger();
    EXPECT_TRUE(sentSinceMark().isEmpty());
}

TEST_F(TraPreLotDocumentTest, NotasShowTheObservationsOfTheRequest)
{
    frmMov_TraPreLotData &d = openDocument();
    child<QAction>(d, "NO")->trigger();
    auto *notes = find<frmMov_TraPreLotNotas>();
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetInvTraPreLot @Opcion='05', @IdTraPreLot=7"));
    EXPECT_EQ(notes->Notas()->toPlainText(), QStringLiteral("Cambio de cajas por dano"));
    // The notes window leaves the document enabled.
    EXPECT_TRUE(d.isEnabled());
}

class TraPreLotArtTest : public TraPreLotDocumentTest {
protected:
    void SetUp() override
    {
        TraPreLotDocumentTest::SetUp();
        // Origin search: presentations 101 and 102, the second with a null ItemCode.
        server.on(kGet, {{"Opcion", "07"}})
            .rows(kPresentationColumns, {{101, "A-1", "ACEITE", "CAJA 12", "ACME", "PROV", "SAP1"},
                                         {102, "A-2", "ARROZ", "SACO", "ACME", "PROV", QVariant()}});
        // Both origin presentations get lots 501 and 502, the second with 0 available.
        server.on(QStringLiteral("vekGetExistencias2"))
            .rows(kLotColumns,
                  {{501, "L-1", QDate(2026, 1, 2), QVariant(), 1234.5}, {502, "L-2", QVariant(), QVariant(), 0.0}});
        // Destination search: row 1 is 101 like the origin, row 2 is 103, and row 3 has id 0,
        // which the destination checks refuse.
        server.on(kGet, {{"Opcion", "09"}})
            .rows(kPresentationColumns, {{101, "A-1", "ACEITE", "CAJA 12", "ACME", "PROV", "SAP1"},
                                         {103, "A-1", "ACEITE", "CAJA 6", "ACME", "PROV", "SAP3"},
                                         {0, "A-1", "ACEITE", "SIN CLAVE", "ACME", "PROV", ""}});
        // Destination lots: row 1 is 501 like the origin, row 2 has id 0, row 3 is 601.
        server.on(QStringLiteral("vekGetLotes"), {{"Opcion", "06"}})
            .rows(kLotColumns.mid(0, 4), {{501, "L-1", QVariant(), QVariant()},
                                          {0, "SIN", QVariant(), QVariant()},
                                          {601, "M-1", QVariant(), QVariant()}});
        document = &openDocument();
        // N in the document opens the line entry for request 7.
        child<QAction>(*document, "N")->trigger();
        entry = find<frmMov_TraPreLotArt>();
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(entry));
    }

    void search(const QString &text = QStringLiteral("ACE"))
    {
        entry->Consulta()->setText(text);
        QTest::keyClick(entry->Consulta(), Qt::Key_Return);
    }
    // The origin of a line: presentation row, lot row (0: none), quantity.
    void origin(int presentation, int lot, const QString &quantity)
    {
        // Checks that the origin step (tab 0) is current; it does not switch tabs.
        showStepOf(0);
        search();
        // Down enters presentation row 1 and each further Down moves one row, loading that row's
        // lots.
        QTest::keyClick(entry->Consulta(), Qt::Key_Down);
        for (int r = 1; r < presentation; ++r)
            QTest::keyClick(entry->vsPresentacionDe(), Qt::Key_Down);
        // Lot row 0 becomes -1, so no lot row is current.
        entry->vsLoteDe()->setCurrentCell(lot > 0 ? lot : -1, 2);
        entry->Cantidad()->setText(quantity);
    }
    void destination(int presentation, int lot, const QString &quantity)
    {
        // The destination search and lot search are sent with fixed text; the lot text is one
        // quote, sent doubled.
        entry->ConsultaA()->setText(QStringLiteral("CAJA"));
        QTest::keyClick(entry->ConsultaA(), Qt::Key_Return);
        entry->vsPresentacionA()->setCurrentCell(presentation, 2);
        entry->cLote()->setText(QStringLiteral("'"));
        QTest::keyClick(entry->cLote(), Qt::Key_Return);
        entry->vsLotesA()->setCurrentCell(lot > 0 ? lot : -1, 2);
        entry->CantidadA()->setText(quantity);
    }
    void showStepOf(int tab) { EXPECT_EQ(entry->SSTab1()->currentIndex(), tab); }

    frmMov_TraPreLotData *document = nullptr;
    frmMov_TraPreLotArt *entry = nullptr;
};

TEST_F(TraPreLotArtTest, OriginSearchAndLotsOfTheCurrentPresentation)
{
    // Only the origin step is enabled at first; the entry gets request 7 through its tag and the
    // document stays enabled.
    EXPECT_EQ(entry->caption(), QStringLiteral("Adicionar conversion de presentacion/lote"));
    EXPECT_TRUE(entry->SSTab1()->isTabEnabled(0));
    EXPECT_FALSE(entry->SSTab1()->isTabEnabled(1));
    EXPECT_EQ(entry->tag(), QStringLiteral("7"));
    EXPECT_TRUE(document->isEnabled());
    search(QStringLiteral("D'AGUA"));
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekGetInvTraPreLot @Opcion='07', @Consulta='%D''AGUA%', @IdTraPreLot=7"));
    ASSERT_EQ(entry->vsPresentacionDe()->dataRows(), 2);
    EXPECT_EQ(entry->vsPresentacionDe()->text(2, 7), QString());
    QTest::keyClick(entry->Consulta(), Qt::Key_Down);
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekGetExistencias2 @Opcion='01', @IdTraPreLot=7,@IdPresentacion=101"));
    QTest::keyClick(entry->vsPresentacionDe(), Qt::Key_Down);
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekGetExistencias2 @Opcion='01', @IdTraPreLot=7,@IdPresentacion=102"));
    ASSERT_EQ(entry->vsLoteDe()->dataRows(), 2);
    EXPECT_EQ(entry->vsLoteDe()->text(1, 3), QStringLiteral("02-ene-2026"));
    EXPECT_EQ(entry->vsLoteDe()->text(1, 4), QString());
    // Available quantities show four decimals, so 0 shows "0.0000".
    EXPECT_EQ(entry->vsLoteDe()->text(1, 5), QStringLiteral("1,234.5000"));
    EXPECT_EQ(entry->vsLoteDe()->text(2, 5), QStringLiteral("0.0000"));
    EXPECT_TRUE(entry->vsLoteDe()->colHidden(1));
    // Return walks from the presentations to the lots and from the lots to the quantity box.
    QTest::keyClick(entry->vsPresentacionDe(), Qt::Key_Return);
    EXPECT_TRUE(entry->vsLoteDe()->hasFocus());
    QTest::keyClick(entry->vsLoteDe(), Qt::Key_Return);
    EXPECT_TRUE(entry->Cantidad()->hasFocus());
    entry->Cantidad()->setText(QStringLiteral("5"));
    shot(*entry, QStringLiteral("origen"));
}

TEST_F(TraPreLotArtTest, PastedAndTypedQuantitiesPassTheSameFilter)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("-12.5.3x"));
    QTest::keyClick(entry->Cantidad(), Qt::Key_V, Qt::ControlModifier);
    // Paste and typing both drop the sign, letters and every decimal point after the first:
    // "-12.5.3x" becomes "12.53".
    EXPECT_EQ(entry->Cantidad()->text(), QStringLiteral("12.53"));
    entry->Cantidad()->clear();
    QTest::keyClicks(entry->Cantidad(), QStringLiteral("-4.2.1"));
    EXPECT_EQ(entry->Cantidad()->text(), QStringLiteral("4.21"));
    // The destination box filters alike.
    origin(1, 1, QStringLiteral("5"));
    click(*entry, "cSiguiente1");
    QTest::keyClick(entry->CantidadA(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(entry->CantidadA()->text(), QStringLiteral("12.53"));
}

TEST_F(TraPreLotArtTest, SiguienteChecksInOrderAndRefusalsChangeNothing)
{
    // Presentation 102 has no lots, so choosing it leaves nothing to pick.
    server.on(QStringLiteral("vekGetExistencias2"), {{"IdPresentacion", "102"}}).rows(kLotColumns);
    const struct {
        int presentation; // 0: no search
        int lot;          // 0: none chosen
        const char *quantity;
        const char *refusal;
    } cases[] = {
        {0, 0, "5", "Debe seleccionar una presentacion origen"}, {2, 0, "5", "Debe seleccionar un lote origen"},
        {1, 0, "5", "Debe seleccionar un lote origen"},          {1, 1, "", "La cantidad debe ser mayor a cero"},
        {1, 1, "0", "La cantidad debe ser mayor a cero"},        {1, 1, ".", "La cantidad debe ser mayor a cero"},
    };
    for (const auto &c : cases) {
        // The first case runs before any search, so no presentation is current.
        if (c.presentation > 0)
            origin(c.presentation, c.lot, QLatin1String(c.quantity));
        else
            entry->Cantidad()->setText(QLatin1String(c.quantity));
        newBoxes();
        markSent();
        click(*entry, "cSiguiente1");
        EXPECT_TRUE(sentSinceMark().isEmpty());
        const std::vector<Box> boxes = newBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.refusal;
        EXPECT_EQ(boxes[0].text, QLatin1String(c.refusal));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
        // A refusal keeps the origin step current and the destination step disabled.
        EXPECT_EQ(entry->SSTab1()->currentIndex(), 0);
        EXPECT_FALSE(entry->SSTab1()->isTabEnabled(1));
    }
}

TEST_F(TraPreLotArtTest, AdicionarChecksInOrderThenSendsTheLineAndCloses)
{
    const char *kSame = "Para que se efectue un cambio de presentacion y/o lote, debe de cambiar la presentacion o el "
                        "lote. (ambos son los misos).";
    const struct {
        int presentation; // 0: the destination list is emptied
        int lot;          // 0: no lot row current
        const char *refusal;
    } cases[] = {
        {0, 0, "Debe seleccionar una presentacion destino"},
        {2, 0, "Debe seleccionar un lote destino"},
        {3, 1, "Debe de seleccionar una presentacion destino"},
        {2, 2, "Debe de seleccionar un lote destino"},
        {1, 1, kSame},
    };
    origin(1, 1, QStringLiteral("5"));
    click(*entry, "cSiguiente1");
    // Siguiente enables the destination step and disables the origin step.
    EXPECT_TRUE(entry->SSTab1()->isTabEnabled(1));
    EXPECT_FALSE(entry->SSTab1()->isTabEnabled(0));
    EXPECT_EQ(entry->SSTab1()->currentIndex(), 1);
    for (const auto &c : cases) {
        destination(c.presentation == 0 ? 1 : c.presentation, c.lot, QStringLiteral("10"));
        // Emptying the rows after the search shows the refusal for a missing destination
        // presentation.
        if (c.presentation == 0)
            entry->vsPresentacionA()->clearRows();
        newBoxes();
        markSent();
        click(*entry, "cSiguiente2");
        EXPECT_TRUE(sentSinceMark().isEmpty()) << c.refusal;
        const std::vector<Box> boxes = newBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.refusal;
        EXPECT_EQ(boxes[0].text, QLatin1String(c.refusal));
        EXPECT_NE(find<frmMov_TraPreLotArt>(), nullptr);
    }
    destination(2, 3, QStringLiteral("7.5"));
    shot(*entry, QStringLiteral("destino"));

    // The same presentation with another lot passes; an empty destination quantity goes as 0.
    markSent();
    // Presentation 101 with lot 601 differs from the origin in its lot only, which is enough; the
    // empty quantity is sent as 0.
    destination(1, 3, QString());
    const QStringList searches = sentSinceMark();
    ASSERT_EQ(searches.size(), 2);
    // The destination search is limited to the origin's article A-1.
    EXPECT_EQ(searches[0], QStringLiteral("Exec vekGetInvTraPreLot @Opcion='09', @Consulta='%CAJA%', "
                                          "@IdTraPreLot=7,@IdArticulo='A-1'"));
    EXPECT_EQ(searches[1], QStringLiteral("Exec vekGetLotes @Opcion='06', @IdPresentacion=101, @Consulta=''''"));
    server.on(kSet, {{"Opcion", "02"}}).row({"Error"}, {"Existencia insuficiente"});
    markSent();
    click(*entry, "cSiguiente2");
    processEvents();
    const QStringList sent = sentSinceMark();
    ASSERT_FALSE(sent.isEmpty());
    // Origin 101, lot 501 and quantity 5 with destination 101, lot 601 and quantity 0.
    EXPECT_EQ(sent[0], QStringLiteral("Exec vekSetTraPreLot @Opcion='02',@IdTraPreLot=7,@IdPresentacionO=101,"
                                      "@IdPresentacionD=101,@IdLoteO=501,@IdLoteD=601,@CantidadO=5,@CantidadD=0"));
    EXPECT_EQ(newBoxes().at(0).text, QStringLiteral("Existencia insuficiente"));
    // The entry closes even on a refusal, and the document rereads its lines.
    EXPECT_EQ(find<frmMov_TraPreLotArt>(), nullptr) << "closes whatever the answer";
    EXPECT_TRUE(sent.contains(QStringLiteral("Exec vekGetInvTraPreLot @Opcion='03', @IdTraPreLot=7")))
        << "the document reads its lines again";
}

TEST_F(TraPreLotArtTest, AnteriorKeepsTheDestinationListsAndTheNextSiguienteEmptiesThem)
{
    origin(1, 1, QStringLiteral("5"));
    click(*entry, "cSiguiente1");
    destination(2, 3, QStringLiteral("5"));
    // Going back keeps three destination presentations and three lots, and disables the
    // destination step.
    click(*entry, "cAnterior2");
    EXPECT_EQ(entry->SSTab1()->currentIndex(), 0);
    EXPECT_FALSE(entry->SSTab1()->isTabEnabled(1));
    EXPECT_EQ(entry->vsPresentacionA()->dataRows(), 3);
    EXPECT_EQ(entry->vsLotesA()->dataRows(), 3);
    origin(2, 1, QStringLiteral("5"));
    // The next Siguiente empties both destination grids.
    click(*entry, "cSiguiente1");
    EXPECT_EQ(entry->vsPresentacionA()->dataRows(), 0);
    EXPECT_EQ(entry->vsLotesA()->dataRows(), 0);
    // "<- Cancelar" closes without a line.
    click(*entry, "cAnterior2");
    markSent();
    // cAnterior1 closes the entry without sending any line.
    click(*entry, "cAnterior1");
    processEvents();
    EXPECT_EQ(find<frmMov_TraPreLotArt>(), nullptr);
    for (const QString &text : sentSinceMark())
        EXPECT_FALSE(text.startsWith(QLatin1String("Exec vekSetTraPreLot"))) << text.toStdString();
}

} // namespace
