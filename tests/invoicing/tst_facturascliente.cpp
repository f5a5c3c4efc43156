// The invoice query of the return entry, and the two windows around it.
#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "invoicing/frmCon_FacturasCliente.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The statement expected when no customer filters the query, for the range openQuery sets (1 to 5
// June 2025): the end is sent as the day after Final, '20250606', with a strict "<", so every time
// on 5 June falls inside.
const QString kAllCustomers = QStringLiteral(
    "SELECT SERIE, NUMERO, FECHA, TNOMBRE FROM FACTURAS_ENC WHERE ESTADO='I' AND FECHA >= '20250601' AND FECHA < "
    "'20250606' ORDER BY SERIE, NUMERO");

// Each test starts signed in as "ana", with the fake server answering the lookups of customers and
// items that the query window sends.
class FacturasClienteTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        // The lookup without a matching code answers no rows, so any code other than C'01 counts
        // as unknown. C'01 carries a quote, which the sent statements must double.
        server.on(QStringLiteral("vekGetClientesI")).rows({"Nombre"});
        server.on(QStringLiteral("vekGetClientesI"), {{"IdCliente", "C'01"}}).rows({"Nombre"}, {{"TIENDA O'NEIL"}});
        server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "C2"}}).rows({"Descripcion"});
        server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "C2"}, {"IdArticulo", "A-10"}})
            .rows({"Descripcion"}, {{"AZUCAR"}});
        // The item types answered here fill the Tipo box: two rows, so the second entry is
        // "OFERTA" with key 2.
        server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "D"}})
            .rows({"Descripcion", "IdTipoArticulo"}, {{"NORMAL", 1}, {"OFERTA", 2}});
    }

    // The dates are set by hand so that the expected statement text does not depend on today's
    // date.
    frmCon_FacturasCliente &openQuery()
    {
        auto &w = open<frmCon_FacturasCliente>();
        w.Inicial()->setDate(QDate(2025, 6, 1));
        w.Final()->setDate(QDate(2025, 6, 5));
        return w;
    }
    static void filtrar(frmCon_FacturasCliente &w) { child<QPushButton>(w, "Filtrar")->click(); }
};

// mid(2, 2) takes the third and fourth texts of the calendar, expected as Spanish day names.
TEST_F(FacturasClienteTest, OpensOnTheCurrentMonthUpToToday)
{
    auto &w = open<frmCon_FacturasCliente>();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(w.Inicial()->date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(w.Final()->date(), today);
    for (QDateEdit *date : {w.Inicial(), w.Final()})
        EXPECT_EQ(calendarTexts(*date->calendarWidget()).mid(2, 2), (QStringList{"dom", "lun"}))
            << "its calendar in Spanish";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Consulta de Facturas"));
}

TEST_F(FacturasClienteTest, TheQueryAsksForTheCustomerAndListsTheInvoicesOfTheWholeRange)
{
    struct Case {
        const char *name;
        const char *customer; // typed
        QStringList statements;
        const char *customerAfter;
    };
    // Each case gives the statements in the order they are sent, the customer lookup first. The
    // last one is the invoice query, which gets a scripted reply. An unknown code is emptied
    // before the query, so it lists every customer.
    const Case cases[] = {
        {"every customer", "", {"Exec vekGetClientesI @Opcion='D', @IdCliente=''", kAllCustomers}, ""},
        {"one customer",
         "C'01",
         {"Exec vekGetClientesI @Opcion='D', @IdCliente='C''01'",
          "SELECT SERIE, NUMERO, FECHA, TNOMBRE FROM FACTURAS_ENC WHERE ESTADO='I' AND IDCLIENTE = 'C''01' AND FECHA "
          ">= '20250601' AND FECHA < '20250606' ORDER BY SERIE, NUMERO"},
         "C'01"},
        {"an unknown customer is emptied and every customer listed",
         "NADIE",
         {"Exec vekGetClientesI @Opcion='D', @IdCliente='NADIE'", kAllCustomers},
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto &w = openQuery();
        // The invoice's time is 23:59:30 on 5 June, at the very end of the range, and the grid
        // shows only its date as "05-jun-2025".
        server.onText(c.statements.last())
            .rows({"SERIE", "NUMERO", "FECHA", "TNOMBRE"},
                  {{"A", 1001, QDateTime(QDate(2025, 6, 5), QTime(23, 59, 30)), "TIENDA O'NEIL"}});
        w.IdCliente()->setText(QString::fromUtf8(c.customer));
        // Counting the statements already sent makes textsSince hold only those that the click
        // sends.
        const size_t before = server.statements().size();
        filtrar(w);
        EXPECT_EQ(server.textsSince(before), c.statements);
        EXPECT_EQ(w.IdCliente()->text(), QString::fromUtf8(c.customerAfter));
        ASSERT_EQ(w.vsData()->dataRows(), 1);
        EXPECT_EQ(w.vsData()->block(0, 1, 1, 4),
                  (std::vector<QStringList>{{"Serie", "Numero", "Fecha", "Cliente"},
                                            {"A", "1001", "05-jun-2025", "TIENDA O'NEIL"}}));
        EXPECT_TRUE(dialogs.shown().empty());
        // The window is unloaded and its events run, so the next case's openQuery opens a fresh
        // window with an empty customer box.
        w.unload();
        processEvents();
    }
}

TEST_F(FacturasClienteTest, AnItemIsLookedUpWithItsTypesButCannotFilterTheQuery)
{
    auto &w = openQuery();
    w.IdArticulo()->setFocus(Qt::MouseFocusReason);
    processEvents();
    w.IdArticulo()->setText(QStringLiteral("A-10"));
    size_t before = server.statements().size();
    // Leaving the box by Tab looks the code up twice, for its description (C2) and for its types
    // (D). The second statement is matched verbatim, spaces around "=" included.
    QTest::keyClick(w.IdArticulo(), Qt::Key_Tab);
    EXPECT_EQ(server.textsSince(before), QStringList({"Exec vekGetArticulos @Opcion='C2', @IdArticulo='A-10'",
                                                      "Exec vekGetArticulos @Opcion = 'D', @IdArticulo='A-10'"}));
    EXPECT_EQ(w.Articulo()->text(), QStringLiteral("AZUCAR"));
    ASSERT_EQ(w.Tipo()->count(), 2);
    EXPECT_EQ(w.Tipo()->itemText(1), QStringLiteral("OFERTA"));
    EXPECT_EQ(w.Tipo()->keyAt(1), QStringLiteral("2"));

    // Looked up already: the query asks only for the customer, then refuses.
    before = server.statements().size();
    // With a looked-up item code the query still asks for the customer, then refuses with a box
    // before any invoice statement is sent.
    filtrar(w);
    EXPECT_EQ(server.textsSince(before), QStringList{"Exec vekGetClientesI @Opcion='D', @IdCliente=''"});
    EXPECT_EQ(dialogs.takeOne().text,
              QStringLiteral("BORRE EL CODIGO DE ARTICULO: LA CONSULTA NO FILTRA POR ARTICULO"));

    // A changed code is looked up again; an unknown one is emptied and the query runs.
    w.IdArticulo()->setText(QStringLiteral("ZZ"));
    // An empty reply for the unfiltered query is enough here: this part checks the statements sent
    // and the emptied code, not the grid.
    server.onText(kAllCustomers).rows({"SERIE", "NUMERO", "FECHA", "TNOMBRE"});
    before = server.statements().size();
    filtrar(w);
    EXPECT_EQ(server.textsSince(before),
              QStringList({"Exec vekGetClientesI @Opcion='D', @IdCliente=''",
                           "Exec vekGetArticulos @Opcion='C2', @IdArticulo='ZZ'", kAllCustomers}));
    EXPECT_EQ(w.IdArticulo()->text(), QString()) << "no second refusal: the unknown code was emptied";
    shot(w);
}

// The list opened from a code box, while a code is half typed, is no leaving
// of the box: the code is looked up when the user goes on, by Tab or Enter.
TEST_F(FacturasClienteTest, AListOpenedFromACodeBoxLooksNothingUpUntilTheBoxIsLeft)
{
    // typed is entered before the list opens; rest is typed after it closes; leaveKey is the key
    // that leaves the box; sent is the first statement that key must send.
    struct Case {
        const char *box;
        const char *typed;
        const char *rest;
        int leaveKey;
        QString sent;
        const char *name;
        const char *shown;
    };
    const Case cases[] = {
        {"IdCliente", "C'0", "1", Qt::Key_Tab, QStringLiteral("Exec vekGetClientesI @Opcion='D', @IdCliente='C''01'"),
         "Cliente", "TIENDA O'NEIL"},
        {"IdCliente", "C'0", "1", Qt::Key_Return,
         QStringLiteral("Exec vekGetClientesI @Opcion='D', @IdCliente='C''01'"), "Cliente", "TIENDA O'NEIL"},
        {"IdArticulo", "A-", "10", Qt::Key_Tab, QStringLiteral("Exec vekGetArticulos @Opcion='C2', @IdArticulo='A-10'"),
         "Articulo", "AZUCAR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.leaveKey == Qt::Key_Tab ? " Tab" : " Enter"));
        auto &w = openQuery();
        auto *box = child<QLineEdit>(w, c.box);
        const size_t from = server.statements().size();
        // The list zConsultas is opened from the box and closed again. Neither step may look the
        // half-typed code up, and the box keeps its text.
        ASSERT_TRUE(typeAndCloseList(w, box, QLatin1String(c.typed), QStringLiteral("zConsultas")));
        EXPECT_EQ(server.textsSince(from), QStringList());
        EXPECT_EQ(box->text(), QLatin1String(c.typed));

        typeOnKeyboard(QLatin1String(c.rest));
        const size_t typed = server.statements().size();
        pressKey(c.leaveKey);
        const QStringList sent = server.textsSince(typed);
        // The assertion guards the front() call below, which would be undefined on an empty list.
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.front(), c.sent);
        EXPECT_EQ(child<QLineEdit>(w, c.name)->text(), QLatin1String(c.shown));
        w.unload();
        processEvents();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(FacturasClienteTest, TheReturnEntryWaitsForTheQuery)
{
    auto &entry = open<frmMov_Devoluciones>();
    EXPECT_EQ(entry.windowTitle(), QStringLiteral("Ingreso de Devoluciones"));
    child<QPushButton>(entry, "Buscar")->click();
    // Buscar opens the invoice query. The entry stays disabled while the query is open, and
    // becomes enabled again once the query is unloaded and its events are run.
    auto *query = ui::FormRegistry::find<frmCon_FacturasCliente>();
    ASSERT_NE(query, nullptr);
    EXPECT_FALSE(entry.isEnabled());
    query->unload();
    processEvents();
    EXPECT_TRUE(entry.isEnabled());

    auto &toolbar = open<frmMov_DevolucionesCon>();
    // Each of the four toolbar actions is triggered. None sends a statement to the server, and
    // none closes the toolbar.
    for (const char *key : {"N", "M", "E", "A"})
        child<QAction>(toolbar, key)->trigger();
    processEvents();
    EXPECT_TRUE(server.statements().empty());
    EXPECT_TRUE(toolbar.isVisible()) << "only Salida closes the toolbar";
    EXPECT_EQ(child<QAction>(toolbar, "A")->toolTip(), QStringLiteral("Autorizar ingreso a inventario"));
}

} // namespace
