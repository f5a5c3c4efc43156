// Invoice cancellation approvals: the pending requests and the decision on
// one of them.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "invoicing/Register.h"
#include "invoicing/frmMov_AnulacionesData.h"
#include "invoicing/frmMov_ConAnula.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The statement that reads the pending list. SetUp answers it by its exact text.
const QString listSql = QStringLiteral("Exec vekGetFacturas @OPCION = 'Y'");
// Twenty columns; requestLine must give its values in this same order.
const QStringList requestColumns{"ERROR",         "ERRDESC",      "PEDIDO_ACTIVO", "IDCLIENTE", "TNIT",
                                 "TNOMBRE",       "IDVENDEDOR",   "VENDEDOR",      "FECHA",     "MOTIVO",
                                 "OBSERVACIONES", "IDTABLA",      "IDARTICULO",    "ARTICULO",  "PRESENTACION",
                                 "CANTIDAD",      "PRECIO_FINAL", "VALOR",         "SALIDA",    "ENTRADA"};

// Only the PEDIDO_ACTIVO flag and the line fields change from call to call. ERROR 0 with an empty
// ERRDESC makes this a success row.
QVariantList requestLine(const char *pedido, int idTabla, const char *item, double qty, double price, double value)
{
    return {0,
            "",
            pedido,
            "C-0042",
            "7654321",
            "COMERCIAL LA ESQUINA",
            "V07",
            "JUAN LOPEZ",
            QDate(2025, 6, 2),
            "ERROR EN PRECIO",
            "Solicitado por el cliente",
            idTabla,
            item,
            QStringLiteral("ARTICULO %1").arg(QLatin1String(item)),
            "CAJA 12",
            qty,
            price,
            value,
            "CENTRAL",
            "DEVOLUCIONES"};
}

class AnulacionesTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The user is signed in as ANA.
        signIn(QStringLiteral("ANA"));
        // Registers the invoicing windows, so a test can open the list by its name.
        RegisterInvoicingWindows();
        // The second row's series B'1 holds a quote. When the request is read, that series must be
        // sent as 'B''1'.
        server.onText(listSql).rows(
            {"SERIE", "NUMERO", "FECHA", "TNOMBRE", "FECHA_SOLICITA", "USUARIO_SOLICITA"},
            {{"A", 15, QDate(2025, 6, 2), "TIENDA O'NEIL", QDateTime(QDate(2025, 6, 5), QTime(14, 30, 25)), "LUIS"},
             {"B'1", 77, QDate(2025, 6, 3), "FERRETERIA SUR", QDateTime(QDate(2025, 6, 5), QTime(9, 5, 0)), "EVA"}});
        requestAnswer("S");
    }

    // Matches on the procedure name and OPCION Z, not on the full text, so any series and number
    // get this answer. Calling this again replaces the answer, which PendingOrderIsTickedOnlyForS
    // relies on.
    void requestAnswer(const char *pedido)
    {
        server.on(QStringLiteral("vekGetFacturas"), {{"OPCION", "Z"}})
            .rows(requestColumns, {requestLine(pedido, 501, "ART-1", 2, 500.25, 1000.5),
                                   requestLine(pedido, 502, "ART-2", 1, 234, 234)});
    }

    frmMov_ConAnula &openList()
    {
        auto &w = ui::form<frmMov_ConAnula>();
        w.showForm();
        return w;
    }
    // The list, then the request of its second row through Enter.
    frmMov_AnulacionesData &openRequest()
    {
        auto &list = openList();
        // Row 1 is series B'1, number 77; pressing Enter on it opens that request.
        list.lvData()->setSelectedRow(1);
        QTest::keyClick(list.lvData(), Qt::Key_Return);
        auto *w = ui::FormRegistry::find<frmMov_AnulacionesData>();
        // Throws instead of using ASSERT, because the ASSERT macros of gtest can only be used in
        // functions that return void.
        if (!w)
            throw std::runtime_error("the request window did not open");
        return *w;
    }
    static QString box(QWidget &w, const char *name) { return child<QLineEdit>(w, name)->text(); }
    static QStringList rowOf(const ui::ListView *list, int row)
    {
        QStringList texts;
        for (int c = 0; c < list->columnCount(); ++c)
            texts << list->subItem(row, c);
        return texts;
    }
    static bool requestOpen()
    {
        // Runs the queued events first, so that a close already requested has taken effect before
        // the registry is searched.
        processEvents();
        return ui::FormRegistry::find<frmMov_AnulacionesData>() != nullptr;
    }
};

TEST_F(AnulacionesTest, TheListShowsThePendingRequests)
{
    auto &w = openList();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Solicitudes Pendientes"));
    EXPECT_EQ(server.last().text, listSql);
    const ui::ListView *list = w.lvData();
    ASSERT_EQ(list->count(), 2);
    QStringList titles;
    for (int c = 0; c < list->columnCount(); ++c)
        titles << list->columnTitle(c);
    EXPECT_EQ(titles, QStringList({"Serie", "Numero", "Fecha", "Cliente", "Solicitud", "Usuario"}));
    // Dates show as dd-mon-yyyy, and the request time uses a 12-hour clock with AM/PM.
    EXPECT_EQ(rowOf(list, 0),
              QStringList({"A", "15", "02-jun-2025", "TIENDA O'NEIL", "05-jun-2025 02:30:25 PM", "LUIS"}));
    // The list keeps the order the server gave.
    EXPECT_FALSE(list->isSorted());
    processEvents();
    shot(w);
}

TEST_F(AnulacionesTest, AnEmptyListOpensNothingAndEscGivesTheMainWindowBack)
{
    server.onText(listSql).rows({"SERIE", "NUMERO", "FECHA", "TNOMBRE", "FECHA_SOLICITA", "USUARIO_SOLICITA"});
    QWidget menu;
    menu.show();
    ui::Form &w = Window(QStringLiteral("frmMov_ConAnula"));
    // The caller is hidden while the list is open, then shown and focused again when the list
    // closes.
    w.showFrom(&menu, ui::CallerOnOpen::Hide, ui::CallerOnClose::ShowAndFocus);
    EXPECT_FALSE(menu.isVisible());
    auto *list = child<ui::ListView>(w, "lvData");
    // With no rows, neither Enter nor a double-click opens a request, and the list stays enabled.
    QTest::keyClick(list, Qt::Key_Return);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton);
    EXPECT_FALSE(requestOpen());
    EXPECT_TRUE(w.isEnabled());
    // Esc closes the list and gives the menu back.
    QTest::keyClick(list, Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmMov_ConAnula")), nullptr);
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(AnulacionesTest, TheRequestShowsItsInvoiceAndLines)
{
    auto &w = openRequest();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Solicitud de Anulacion de Factura"));
    // The list stays disabled while its request is open.
    EXPECT_FALSE(ui::FormRegistry::find<frmMov_ConAnula>()->isEnabled());
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetFacturas @SERIE='B''1', @NUMERO=77, @OPCION='Z'"));
    const std::pair<const char *, QString> boxes[] = {{"Serie", "B'1"},
                                                      {"Numero", "77"},
                                                      {"tCliente", "C-0042"},
                                                      {"tNit", "7654321"},
                                                      {"tNombre", "COMERCIAL LA ESQUINA"},
                                                      {"Fecha", "02-jun-2025"},
                                                      {"Vendedor", "V07 - JUAN LOPEZ"},
                                                      {"Motivo", "ERROR EN PRECIO"},
                                                      {"Total", "1,234.50"}};
    for (const auto &[name, text] : boxes)
        EXPECT_EQ(box(w, name), text) << name;
    EXPECT_EQ(child<QPlainTextEdit>(w, "Observaciones")->toPlainText(), QStringLiteral("Solicitado por el cliente"));
    // Ticked because the default answer gives PEDIDO_ACTIVO as S.
    EXPECT_TRUE(child<QCheckBox>(w, "chkPed")->isChecked());
    const ui::ListView *lines = w.lvData();
    ASSERT_EQ(lines->count(), 2);
    // The first column, IDTABLA, has width 0 so it is hidden, yet its text 501 is still in the
    // row.
    EXPECT_EQ(lines->columnWidthTwips(0), 0);
    EXPECT_EQ(rowOf(lines, 0), QStringList({"501", "ART-1", "ARTICULO ART-1", "CAJA 12", "2.00", "500.25", "1,000.50",
                                            "CENTRAL", "DEVOLUCIONES"}));
    for (const char *button : {"cAutorizar", "cRechazar"})
        EXPECT_TRUE(child<QPushButton>(w, button)->isEnabled()) << button;
    processEvents();
    shot(w);

    // Every activation reads the request again and rebuilds it.
    ui::activate(ui::FormRegistry::find<frmMov_ConAnula>());
    ui::activate(&w);
    EXPECT_EQ(w.lvData()->count(), 2);
    EXPECT_EQ(box(w, "Total"), QStringLiteral("1,234.50"));
}

TEST_F(AnulacionesTest, PendingOrderIsTickedOnlyForS)
{
    auto &w = openRequest();
    // Only an exact upper-case S ticks the box; N, an empty string and a lower-case s leave it
    // clear.
    for (const char *pedido : {"N", "", "s", "S"}) {
        SCOPED_TRACE(pedido);
        requestAnswer(pedido);
        // Reads the request again, so the answer just set by requestAnswer is the one shown.
        w.Numero_Validate();
        EXPECT_EQ(child<QCheckBox>(w, "chkPed")->isChecked(), QByteArray(pedido) == "S");
    }
}

TEST_F(AnulacionesTest, ARequestThatCannotBeShownLeavesNothingToDecide)
{
    auto &w = openRequest();
    // ERROR 1 with a description and every other column Null is a refusal from the server.
    server.on(QStringLiteral("vekGetFacturas"), {{"OPCION", "Z"}})
        .rows(requestColumns, {{1,          "LA FACTURA YA FUE ANULADA",
                                QVariant(), QVariant(),
                                QVariant(), QVariant(),
                                QVariant(), QVariant(),
                                QVariant(), QVariant(),
                                QVariant(), QVariant(),
                                QVariant(), QVariant(),
                                QVariant(), QVariant(),
                                QVariant(), QVariant(),
                                QVariant(), QVariant()}});
    w.Numero_Validate();
    const Box shown = dialogs.takeOne();
    EXPECT_EQ(shown.text, QStringLiteral("LA FACTURA YA FUE ANULADA"));
    // The refusal uses the title ERROR but an Information icon.
    EXPECT_EQ(shown.title, QStringLiteral("ERROR"));
    EXPECT_EQ(shown.icon, ui::Icon::Information);
    const auto expectNothingToDecide = [&w] {
        EXPECT_EQ(w.lvData()->count(), 0);
        EXPECT_EQ(box(w, "Total"), QStringLiteral("0.00"));
        for (const char *name : {"tCliente", "tNombre", "tNit"})
            EXPECT_EQ(box(w, name), QString()) << name;
        for (const char *button : {"cAutorizar", "cRechazar"})
            EXPECT_FALSE(child<QPushButton>(w, button)->isEnabled()) << button;
    };
    expectNothingToDecide();
    // Only the lines, the total, the customer boxes and the buttons are cleared.
    EXPECT_EQ(box(w, "Vendedor"), QStringLiteral("V07 - JUAN LOPEZ")) << "the other boxes keep what they showed";

    // An answer with columns but no rows clears the same things and shows no box.
    server.on(QStringLiteral("vekGetFacturas"), {{"OPCION", "Z"}}).rows(requestColumns);
    const size_t boxes = dialogs.shown().size();
    w.Numero_Validate();
    expectNothingToDecide();
    EXPECT_EQ(dialogs.shown().size(), boxes) << "an empty answer is not an error";
}

TEST_F(AnulacionesTest, ADecisionIsSentThenConfirmedOrItsRefusalShown)
{
    const struct {
        const char *name;
        const char *button;
        const char *option;
        QStringList columns;
        // With an empty row the reply has only the columns; with no columns as well, it is a bare
        // answer.
        QVariantList row; // empty: no row
        const char *refusal;
    } cases[] = {
        {"authorise", "cAutorizar", "C", {"Error"}, {}, nullptr},
        {"reject", "cRechazar", "D", {}, {}, nullptr},
        {"Error text", "cAutorizar", "C", {"Error"}, {"LA FACTURA TIENE PAGOS"}, "LA FACTURA TIENE PAGOS"},
        {"ERROR number", "cRechazar", "D", {"ERROR", "ERRDESC"}, {1, "SIN PERMISO"}, "SIN PERMISO"},
        {"ERRNUM", "cAutorizar", "C", {"ERRNUM", "ERRDESC"}, {50, "BLOQUEADA"}, "BLOQUEADA"},
        {"ERROR 0", "cAutorizar", "C", {"ERROR", "ERRDESC"}, {0, ""}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The quote in the user name must be doubled in the statement that is sent.
        gLogin.gIdUsuario = QStringLiteral("O'NEIL");
        auto &reply = server.on(QStringLiteral("vekSetFacturas"));
        if (c.row.isEmpty())
            reply.rows(c.columns);
        else
            reply.row(c.columns, c.row);
        auto &w = openRequest();
        // Marks how many statements were already sent, so only those sent by the click are
        // checked.
        const size_t from = server.statements().size();
        child<QPushButton>(w, c.button)->click();
        const QStringList sent = server.textsSince(from);
        ASSERT_FALSE(sent.isEmpty());
        // C authorises and D rejects; the user, series and number follow.
        EXPECT_EQ(sent.first(), QStringLiteral("Exec vekSetFacturas @OPCION='") + QLatin1String(c.option) +
                                    QStringLiteral("', @USUARIO='O''NEIL', @SERIE='B''1', @NUMERO=77"));
        const Box shown = dialogs.takeOne();
        auto *list = ui::FormRegistry::find<frmMov_ConAnula>();
        // A refusal leaves the request open and the list disabled, and nothing is sent after the
        // refusal. The request is closed by hand so the next case starts fresh.
        if (c.refusal) {
            EXPECT_EQ(shown.text, QLatin1String(c.refusal));
            EXPECT_TRUE(requestOpen());
            EXPECT_FALSE(list->isEnabled());
            EXPECT_EQ(sent.size(), 1);
            w.unload();
        } else {
            // Success shows an INFO box, closes the request, enables the list again and reads the
            // list again as its last statement.
            EXPECT_EQ(shown.text, QStringLiteral("INSTRUCCION GIRADA EXITOSAMENTE"));
            EXPECT_EQ(shown.title, QStringLiteral("INFO"));
            EXPECT_FALSE(requestOpen());
            EXPECT_TRUE(list->isEnabled());
            EXPECT_EQ(sent.last(), listSql) << "the list is read again";
        }
        processEvents();
        EXPECT_TRUE(list->isEnabled());
        // Closes the list as well, so the next case's openRequest creates both windows again.
        list->unload();
        processEvents();
    }
}

TEST_F(AnulacionesTest, OnlyAWholeNumberIsDecidedOn)
{
    auto &w = openRequest();
    // An empty number is read as 0.
    w.Numero()->setText(QString());
    w.Numero_Validate();
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetFacturas @SERIE='B''1', @NUMERO=0, @OPCION='Z'"));
    // The grouped text 1,200 is read as 1200.
    w.Numero()->setText(QStringLiteral("1,200"));
    w.Numero_Validate();
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetFacturas @SERIE='B''1', @NUMERO=1200, @OPCION='Z'"));
    const size_t from = server.statements().size();
    // Yet authorising that same text sends nothing and shows a box saying the number is not valid,
    // and the request stays open.
    child<QPushButton>(w, "cAutorizar")->click();
    EXPECT_TRUE(server.textsSince(from).isEmpty());
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("NUMERO DE FACTURA NO VALIDO"));
    EXPECT_TRUE(requestOpen());
}

TEST_F(AnulacionesTest, EnterAndEscMoveBetweenFieldsAndTheNotesTakeNoKeys)
{
    auto &w = openRequest();
    // Key clicks need the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *notes = child<QPlainTextEdit>(w, "Observaciones");
    ui::activate(notes);
    // The notes box ignores typing and Backspace, so its text stays as it was read.
    QTest::keyClicks(notes, QStringLiteral("xyz"));
    QTest::keyClick(notes, Qt::Key_Backspace);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Solicitado por el cliente"));
    // Esc moves the focus out of the notes without closing the request.
    QTest::keyClick(notes, Qt::Key_Escape);
    EXPECT_FALSE(notes->hasFocus());
    EXPECT_TRUE(requestOpen()) << "Esc does not close the request";
    QWidget *previous = QApplication::focusWidget();
    // Enter on the field that now has the focus moves the focus forward, back to the notes.
    QTest::keyClick(previous, Qt::Key_Return);
    EXPECT_TRUE(notes->hasFocus());
}

} // namespace
