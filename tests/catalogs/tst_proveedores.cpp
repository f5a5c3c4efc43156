// The suppliers: the list, the edit window with its six tabs, the save that
// goes to the central server first at an agency, and the bank accounts and
// expense types of a saved supplier.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "CatalogTest.h"
#include "catalogs/AccountBox.h"
#include "catalogs/SupplierSave.h"
#include "catalogs/frmCat_ProveedoresNCon.h"
#include "catalogs/frmCat_ProveedoresNData.h"
#include "lookups/zConsultas.h"
#include "lookups/zConsultas2.h"
#include "lookups/zCuentasConta.h"
#include "platform/db/DbError.h"
#include "platform/ui/KeyCombo.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The fixture scripts every read and write of the list and edit window, and tests check the SQL
// texts, the server each one reached and the message boxes. A new supplier first asks for a code
// ('06') and then inserts ('04'), while a change updates ('05'); both are followed by the accounts
// statement ('09'). SupplierSaveRoute carries these across two connections. At an agency the code
// and insert go to the central server, the insert is then repeated locally, and a central success
// is remembered so a retry after a local refusal skips it. central is the server name looked for
// in each connection string.
const QString central = QStringLiteral("SRVCENTRAL");

// Column names of the '03' read, in the order supplierP1 fills them. nTipoProveedor holds the
// type's name and TipoProveedor its key, the same pairing as the '09' type list.
const QStringList readColumnsProveedores{"Nombre",
                              "RazonSocial",
                              "Activo",
                              "DIRECCION",
                              "Estado",
                              "CIUDAD",
                              "idPAIS",
                              "PAIS",
                              "CODIGO_POSTAL",
                              "Telefonos",
                              "FAX",
                              "WEB_SITE",
                              "EMAIL",
                              "nTipoProveedor",
                              "TipoProveedor",
                              "V_NOMBRE",
                              "V_TELEFONO",
                              "V_MOVIL",
                              "V_EMAIL",
                              "CuentaAnticipos",
                              "cCuentaAnticipos",
                              "CuentaPagos",
                              "cCuentaPagos",
                              "Nit",
                              "Retenedor",
                              "ISR",
                              "PCont",
                              "CardCode",
                              "FEIDTipoDocumento",
                              "FETipoDocumento",
                              "FENumeroDocumento",
                              "NRC",
                              "IdActividad",
                              "Actividad",
                              "FESVZip",
                              "IdUsuarioCrea",
                              "FechaCrea",
                              "IdUsuarioModifica",
                              "FechaModifica"};

// One value for each column above, 39 in all. The accounts are stored without mask separators, and
// the modifier fields are null.
QVariantList supplierP1()
{
    return {"ACME",
            "ACME S.A.",
            "S",
            "6A AVENIDA",
            "GUATEMALA",
            "MIXCO",
            "GT",
            "GUATEMALA",
            "01057",
            "2222",
            "2223",
            "acme.com",
            "ventas@acme.com",
            "LOCAL",
            2,
            "ANA",
            "5555",
            "4444",
            "ana@acme.com",
            "101001",
            "CAJA GENERAL",
            "205",
            "PROVEEDORES",
            "123-4",
            "S",
            "N",
            "N",
            "C001",
            "36",
            "NIT",
            "0614",
            "77",
            "10005",
            "COMERCIO",
            "0101",
            "LUIS",
            QDateTime(QDate(2025, 8, 1), QTime(13, 0, 0)),
            QVariant(),
            QVariant()};
}

const QStringList bankColumns{"IdTabla", "Banco", "Detalle", "Cuenta", "Nombre"};

class ProveedoresTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        // The account mask: with #.##.### the stored 101001 shows as 1.01.001 and a typed 999 as
        // 9.99.
        gSys.gContaFormatoCuentas = QStringLiteral("#.##.###");
        server.on(QStringLiteral("vekGetProveedores"), {{"Opcion", "B"}})
            .rows({"IdProveedor", "Nombre", "RazonSocial", "Nit"},
                  {{"P1", "ACME", "ACME S.A.", "123-4"}, {"P2", "BETA", QVariant(), "9"}});
        server.on(QStringLiteral("vekGetProveedores"), {{"Opcion", "09"}})
            .rows({"TipoProveedor", "nTipoProveedor"}, {{1, "EXTERIOR"}, {2, "LOCAL"}});
        server.on(QStringLiteral("vekGetProveedores"), {{"Opcion", "03"}}).row(readColumnsProveedores, supplierP1());
        server.on(QStringLiteral("vekGetProveedores"), {{"Opcion", "G"}})
            .rows(bankColumns, {{5, "BANCO UNO", "PAGOS\nLOCALES", "001-1", QVariant()}});
        server.on(QStringLiteral("vekGetProveedores"), {{"Opcion", "06"}}).rows({"IdGasto", "Gasto"}, {{3, "FLETE"}});
        // The general '07' account read returns no rows, so an account without one of the answers
        // below reads as unknown.
        server.on(QStringLiteral("vekGetContaCuentas"), {{"Opcion", "07"}}).rows({"Cuenta"}, {});
        server.on(QStringLiteral("vekGetContaCuentas"), {{"Opcion", "07"}, {"IdCuenta", "101001"}})
            .row({"Cuenta"}, {"CAJA GENERAL"});
        server.on(QStringLiteral("vekGetContaCuentas"), {{"Opcion", "07"}, {"IdCuenta", "205"}})
            .row({"Cuenta"}, {"PROVEEDORES"});
        // The code request hands out P77, the code that every new supplier and route test ends up
        // with.
        server.on(QStringLiteral("vekSetProveedores"), {{"Opcion", "06"}}).row({"IdProveedor"}, {"P77"});
        // A blank Error value is how the insert and the update report success.
        for (const char *option : {"04", "05"})
            server.on(QStringLiteral("vekSetProveedores"), {{"Opcion", option}}).row({"Error"}, {""});
        // These writes answer with no columns at all.
        for (const char *option : {"09", "G", "H", "I", "07", "08"})
            server.on(QStringLiteral("vekSetProveedores"), {{"Opcion", option}}).rows({}, {});
    }

    static frmCat_ProveedoresNCon &list() { return *ui::FormRegistry::find<frmCat_ProveedoresNCon>(); }
    static frmCat_ProveedoresNData &editWindow() { return *ui::FormRegistry::find<frmCat_ProveedoresNData>(); }

    // Return on the untouched box runs an empty search, which fills the rows P1 and P2.
    frmCat_ProveedoresNCon &searched()
    {
        auto &w = open<frmCat_ProveedoresNCon>();
        press(w.Consulta(), Qt::Key_Return);
        return w;
    }

    // key is the object name of one of the list's actions (N, M or C), and row 0 is P1.
    frmCat_ProveedoresNData &openWith(const char *key)
    {
        auto &w = searched();
        w.lvData()->setSelectedRow(0);
        child<QAction>(w, key)->trigger();
        waitActive(editWindow());
        return editWindow();
    }

    // A new supplier with the required fields filled.
    frmCat_ProveedoresNData &newSupplier()
    {
        auto &edit = openWith("N");
        edit.box("NOMBRE")->setText(QStringLiteral("GAMA"));
        edit.box("Nit")->setText(QStringLiteral("55"));
        edit.box("idPAIS")->setText(QStringLiteral("GT"));
        return edit;
    }

    // Keeps the texts of statements whose connection string contains the given server name; the
    // route tests use it to tell central from local.
    static QStringList on(const std::vector<Statement> &sent, const QString &serverPart)
    {
        QStringList texts;
        for (const Statement &s : sent)
            if (s.connectionString.contains(serverPart))
                texts << s.text;
        return texts;
    }

    // Statements from index from onwards, so a test can look at just what one step sent.
    std::vector<Statement> since(size_t from) const
    {
        return {server.statements().begin() + long(from), server.statements().end()};
    }
};

TEST_F(ProveedoresTest, ListSearchesAsTypedAndOpensTheEditWindow)
{
    auto &w = open<frmCat_ProveedoresNCon>();
    EXPECT_EQ(w.caption(), QStringLiteral("Catalogo de Proveedores"));
    // Opening sends nothing; the search waits for Return.
    EXPECT_TRUE(server.statements().empty());
    w.Consulta()->setFocus();
    type(w.Consulta(), QStringLiteral(" ab'c"));
    press(w.Consulta(), Qt::Key_Return);
    // The leading space is kept and the quote is doubled.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetProveedores @Opcion='B', @Consulta=' ab''c'"));
    // A null value in the third column shows as an empty cell.
    EXPECT_EQ(column(w.lvData(), 2), (QStringList{"ACME S.A.", ""}));
    EXPECT_EQ(w.lvData()->columnTitle(3), QStringLiteral("NIT"));
    shot(w, QStringLiteral("frmCat_ProveedoresNCon"));

    // Nothing to open without a selected supplier.
    for (const char *key : {"M", "C"})
        child<QAction>(w, key)->trigger();
    EXPECT_FALSE(isOpen<frmCat_ProveedoresNData>());

    w.lvData()->setSelectedRow(1);
    // A double-click opens the change window, here for P2, and disables the list until btRegresar.
    doubleClickRow(w.lvData(), 1);
    auto &edit = editWindow();
    waitActive(edit);
    EXPECT_EQ(edit.IDPROVEEDOR()->text(), QStringLiteral("P2"));
    EXPECT_TRUE(edit.btActualizar()->isVisibleTo(&edit)) << "a double-click modifies";
    EXPECT_FALSE(w.isEnabled());
    click(edit, "btRegresar");
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(Window(QStringLiteral("frmCat_ProveedoresNCon")).objectName(), QStringLiteral("frmCat_ProveedoresNCon"));
}

TEST_F(ProveedoresTest, ReadOnlyHidesEveryWayToWrite)
{
    auto &edit = openWith("C");
    // A read-only window hides the save button and every button of the bank-account and expense
    // panels.
    for (const char *name : {"btActualizar", "cNuevo", "cModificar", "cEliminar", "cGastosAdd", "cGastosDel"})
        EXPECT_FALSE(child<QPushButton>(edit, name)->isVisibleTo(&edit)) << name;
    EXPECT_EQ(edit.box("NOMBRE")->text(), QStringLiteral("ACME"));
}

TEST_F(ProveedoresTest, NewSupplierStartsEmptyWithTheListTabsOff)
{
    auto &edit = openWith("N");
    EXPECT_EQ(edit.caption(), QStringLiteral("Proveedores"));
    EXPECT_EQ(edit.IDPROVEEDOR()->text(), QStringLiteral("Auto."));
    EXPECT_TRUE(edit.IDPROVEEDOR()->isReadOnly());
    EXPECT_FALSE(edit.flag("Activo")->isChecked());
    EXPECT_EQ(edit.SSTab1()->currentIndex(), 0);
    const QStringList tabs{"Generales", "Contactos", "Contable", "Transferencias", " Cuenta por Pagar", "FE Salvador"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(edit.SSTab1()->tabText(i), tabs[i]);
    // Tabs 3 and 4, bank transfers and payable expenses, are disabled for a new supplier.
    EXPECT_FALSE(edit.SSTab1()->isTabEnabled(3));
    EXPECT_FALSE(edit.SSTab1()->isTabEnabled(4));
    EXPECT_EQ(edit.TipoProveedor()->count(), 2);
    // The type list is filled from '09', but nothing is chosen.
    EXPECT_EQ(edit.TipoProveedor()->currentIndex(), -1);
    // The '09' type read is the last supplier read sent, so opening a new supplier reads no
    // supplier data.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetProveedores")).back().text,
              QStringLiteral("Exec vekGetProveedores @Opcion='09'"));
}

TEST_F(ProveedoresTest, GoldenChangeWithItsAccounts)
{
    auto &edit = openWith("M");
    // Changing a supplier reads it ('03') and then its bank accounts ('G').
    EXPECT_EQ(server.textsSince(server.statements().size() - 2),
              (QStringList{"Exec vekGetProveedores @Opcion='03', @IdProveedor = 'P1'",
                           "Exec vekGetProveedores @Opcion='G', @IdProveedor='P1'"}));
    EXPECT_EQ(edit.TipoProveedor()->currentText(), QStringLiteral("LOCAL"));
    // The stored 101001 is shown through the account mask.
    EXPECT_EQ(edit.cuentaAnticipos()->box()->text(), QStringLiteral("1.01.001"));
    EXPECT_EQ(child<QLabel>(edit, "lblCuentaPagos")->text(), QStringLiteral("PROVEEDORES"));
    EXPECT_EQ(child<QLabel>(edit, "FechaCrea")->text(), QStringLiteral("01-ago-2025 01:00:00 PM"));
    // A null modifier shows as N/A here, unlike the empty label in the movement types.
    EXPECT_EQ(child<QLabel>(edit, "IdUsuarioModifica")->text(), QStringLiteral("N/A"));
    for (int tab = 0; tab < 6; ++tab) {
        edit.SSTab1()->setCurrentIndex(tab);
        shot(edit, QStringLiteral("frmCat_ProveedoresNData-%1").arg(tab));
    }
    edit.SSTab1()->setCurrentIndex(0);
    edit.box("NOMBRE")->setText(QStringLiteral("ACME'S"));

    const size_t before = server.statements().size();
    click(edit, "btActualizar");
    EXPECT_TRUE(dialogs.shown().empty()) << "no success message";
    const QStringList sent = server.textsSince(before);
    // sent.value gives an empty string past the end, so a short list fails here and prints
    // everything sent. The update names every field, sends accounts without separators and the
    // type as its unquoted key 2, and doubles the quote in the new name.
    EXPECT_EQ(sent.value(2),
              QStringLiteral(
                  "Exec vekSetProveedores @Opcion = '05',@IDPROVEEDOR='P1',@NOMBRE='ACME''S',@DIRECCION='6A AVENIDA',"
                  "@ESTADO='GUATEMALA',@CIUDAD='MIXCO',@IDPAIS='GT',@CODIGO_POSTAL='01057',@TELEFONOS='2222',"
                  "@FAX='2223',@WEB_SITE='acme.com',@EMAIL='ventas@acme.com',@V_NOMBRE='ANA',@V_TELEFONO='5555',"
                  "@V_MOVIL='4444',@V_EMAIL='ana@acme.com',@IDUSUARIO='U1',@CuentaPagos='205',"
                  "@CuentaAnticipos='101001',@RazonSocial='ACME S.A.',@Nit='123-4',@Retenedor='S',@ISR='N',"
                  "@PCont='N',@Activo='S',@TipoProveedor = 2,@CardCode='C001',@NRC='77',@FEIdTipoDocumento='36',"
                  "@FENumeroDocumento='0614',@IdActividad='10005',@FESVZip='0101'"))
        << sent.join(QLatin1Char('\n')).toStdString();
    // The accounts statement follows the update.
    EXPECT_EQ(sent.value(3), QStringLiteral("Exec vekSetProveedores @Opcion = '09', @IdProveedor='P1', "
                                            "@CuentaAnticipos='101001', @CuentaPagos='205'"));
    EXPECT_EQ(sent.value(4), QStringLiteral("Exec vekGetProveedores @Opcion='B', @Consulta='ACME''S'"))
        << "the list searches the saved name";
    EXPECT_FALSE(isOpen<frmCat_ProveedoresNData>());
    // The list's box is left holding the saved name.
    EXPECT_EQ(list().Consulta()->text(), QStringLiteral("ACME'S"));
    EXPECT_TRUE(list().isEnabled());
}

TEST_F(ProveedoresTest, AWithdrawnTypeShowsAsReadAndKeepsItsKey)
{
    QVariantList withdrawn = supplierP1();
    // A type name and key that the '09' list does not contain.
    withdrawn[readColumnsProveedores.indexOf(QStringLiteral("nTipoProveedor"))] = QStringLiteral("MAYORISTA");
    withdrawn[readColumnsProveedores.indexOf(QStringLiteral("TipoProveedor"))] = 7;
    server.on(QStringLiteral("vekGetProveedores"), {{"Opcion", "03"}}).row(readColumnsProveedores, withdrawn);
    auto &edit = openWith("M");
    EXPECT_EQ(edit.TipoProveedor()->currentIndex(), -1) << "the type is among no row";
    EXPECT_EQ(ControlTag(edit.TipoProveedor()), QStringLiteral("7")) << "the key the save sends";
    EXPECT_TRUE(showsAsChosen(edit.TipoProveedor(), QStringLiteral("MAYORISTA"))) << "shown as read, not blank";
}

TEST_F(ProveedoresTest, TheRecordsHeadAuditAndButtonsStandAboveTheTabs)
{
    auto &edit = openWith("M");
    // Each named widget's bottom edge must lie above the top edge of the tabs, both measured in
    // the window's coordinates.
    const int tabsTop = edit.SSTab1()->mapTo(&edit, QPoint(0, 0)).y();
    for (const char *name : {"NOMBRE", "Activo", "FechaCrea", "FechaModifica", "btActualizar", "btRegresar"}) {
        QWidget *w = child<QWidget>(edit, name);
        EXPECT_LT(w->mapTo(&edit, QPoint(0, w->height())).y(), tabsTop) << name;
    }
    EXPECT_GT(edit.SSTab1()->height(), edit.height() / 2) << "the tabs take the rest of the window";
}

TEST_F(ProveedoresTest, SaveRouteOverTheTwoServers)
{
    // These short texts are passed to the route as they are, so each case can compare the sent
    // statements exactly.
    const QString save = QStringLiteral("Exec vekSetProveedores @Opcion = '04',@IDPROVEEDOR='P77'");
    const QString accounts = QStringLiteral("Exec vekSetProveedores @Opcion = '09', @IdProveedor='P77'");
    const QString code = QStringLiteral("Exec vekSetProveedores @Opcion='06'");

    // The central agency: everything local.
    size_t before = server.statements().size();
    // false is the central agency: the code, the save and the accounts all go to the local
    // connection, in that order.
    SupplierSaveRoute home(false);
    EXPECT_EQ(home.requestCode(), QStringLiteral("P77"));
    EXPECT_EQ(home.save(save, accounts), QString());
    EXPECT_EQ(on(since(before), central), QStringList());
    EXPECT_EQ(on(since(before), QStringLiteral("SRVTEST")), (QStringList{code, save, accounts}));

    // An agency: code and save on the central server, then the same save locally.
    before = server.statements().size();
    // true is an agency: the code and the save go to the central server first, then the save and
    // the accounts go locally. The accounts never reach the central server.
    SupplierSaveRoute agency(true);
    EXPECT_EQ(agency.requestCode(), QStringLiteral("P77"));
    EXPECT_EQ(agency.save(save, accounts), QString());
    EXPECT_EQ(on(since(before), central), (QStringList{code, save}));
    EXPECT_EQ(on(since(before), QStringLiteral("SRVTEST")), (QStringList{save, accounts}));

    // The central server refuses: nothing goes to the local database.
    server.on(QStringLiteral("vekSetProveedores"), {{"Opcion", "04"}})
        .server(central)
        .row({"Error"}, {"NIT DUPLICADO"});
    before = server.statements().size();
    SupplierSaveRoute refused(true);
    // The central refusal text is returned and centralSaved stays false, so a retry would go to
    // the central server again.
    EXPECT_EQ(refused.save(save, accounts), QStringLiteral("NIT DUPLICADO"));
    EXPECT_FALSE(refused.centralSaved());
    EXPECT_EQ(on(since(before), QStringLiteral("SRVTEST")), QStringList());

    // The central server answers without its Error row: nothing says it saved, so nothing goes further.
    server.on(QStringLiteral("vekSetProveedores"), {{"Opcion", "04"}}).server(central).rows({"Error"});
    before = server.statements().size();
    SupplierSaveRoute unanswered(true);
    EXPECT_THROW(unanswered.save(save, accounts), db::DbError);
    EXPECT_FALSE(unanswered.centralSaved());
    EXPECT_EQ(on(since(before), QStringLiteral("SRVTEST")), QStringList());

    // The local database refuses, then accepts: the central save is not repeated,
    // and the accounts go only with the accepted save.
    server.on(QStringLiteral("vekSetProveedores"), {{"Opcion", "04"}}).server(central).row({"Error"}, {""});
    // The local connection gets two answers in turn: BLOQUEO for the first save, then a blank
    // Error.
    server.on(QStringLiteral("vekSetProveedores"), {{"Opcion", "04"}})
        .server(QStringLiteral("SRVTEST"))
        .row({"Error"}, {"BLOQUEO"})
        .row({"Error"}, {""});
    before = server.statements().size();
    SupplierSaveRoute retried(true);
    // The first call fails locally after the central save has succeeded, so centralSaved is true.
    EXPECT_EQ(retried.save(save, accounts), QStringLiteral("BLOQUEO"));
    EXPECT_TRUE(retried.centralSaved());
    EXPECT_EQ(retried.save(save, accounts), QString());
    // Across both calls the central server saw one save, and the accounts went once, after the
    // accepted local save.
    EXPECT_EQ(on(since(before), central), (QStringList{save}));
    EXPECT_EQ(on(since(before), QStringLiteral("SRVTEST")), (QStringList{save, save, accounts}));
}

TEST_F(ProveedoresTest, AgencyRetryKeepsTheCodeAndTheCentralSave)
{
    // Setting gIdAgencia sends the edit window's save through the agency route, as the central
    // statements below show.
    gSys.gIdAgencia = QStringLiteral("05");
    server.on(QStringLiteral("vekSetProveedores"), {{"Opcion", "04"}})
        .server(QStringLiteral("SRVTEST"))
        .row({"Error"}, {"BLOQUEO"})
        .row({"Error"}, {""});
    auto &edit = newSupplier();
    const size_t before = server.statements().size();
    click(edit, "btActualizar");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("BLOQUEO"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    // The code P77 stays in the box after the refusal, so the retry reuses it.
    EXPECT_EQ(edit.IDPROVEEDOR()->text(), QStringLiteral("P77"));
    EXPECT_TRUE(isOpen<frmCat_ProveedoresNData>());

    click(edit, "btActualizar");
    const std::vector<Statement> sent = since(before);
    EXPECT_EQ(server.calls(QStringLiteral("vekSetProveedores")).size(), 5u)
        << "one code, one central insert, two local inserts, one accounts statement";
    QStringList centralSent = on(sent, central);
    ASSERT_EQ(centralSent.size(), 2);
    // The retry neither asked for another code nor repeated the central insert.
    EXPECT_EQ(centralSent[0], QStringLiteral("Exec vekSetProveedores @Opcion='06'"));
    EXPECT_TRUE(centralSent[1].startsWith(QLatin1String("Exec vekSetProveedores @Opcion = '04',@IDPROVEEDOR='P77'")));
    EXPECT_FALSE(isOpen<frmCat_ProveedoresNData>());
}

TEST_F(ProveedoresTest, CodeRequestWithoutACodeStops)
{
    // The code request answers with no row.
    server.on(QStringLiteral("vekSetProveedores"), {{"Opcion", "06"}}).rows({"IdProveedor"}, {});
    auto &edit = newSupplier();
    click(edit, "btActualizar");
    EXPECT_EQ(dialogs.takeOne().title, QStringLiteral("Error"));
    EXPECT_EQ(edit.IDPROVEEDOR()->text(), QStringLiteral("Auto."));
    // Only the code request is sent, and the code box keeps Auto.
    EXPECT_EQ(server.calls(QStringLiteral("vekSetProveedores")).size(), 1u);
}

TEST_F(ProveedoresTest, RequiredFieldsInTheirOrder)
{
    const struct {
        const char *empty; // the first required box left empty (blanks only)
        QString message;
    } cases[] = {
        {"NOMBRE", "El Nombre Comercial es un campo obligatorio"},
        {"Nit", "El Numero de indentificacion tributaria es Obligatorio"},
        {"idPAIS", "El pais es un campo obligatorio"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.empty);
        auto &edit = newSupplier();
        // Two spaces count as empty.
        edit.box(c.empty)->setText(QStringLiteral("  "));
        if (QLatin1String(c.empty) == QLatin1String("NOMBRE"))
            edit.box("Nit")->clear(); // only the first failure is shown
        click(edit, "btActualizar");
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_TRUE(server.calls(QStringLiteral("vekSetProveedores")).empty());
        ui::FormRegistry::destroyAll();
        processEvents();
    }
    // An existing supplier's code is required too, and a single space fails that check.
    auto &edit = openWith("M");
    edit.IDPROVEEDOR()->setText(QStringLiteral(" "));
    click(edit, "btActualizar");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("El Codigo es un campo Obligatorio"));
}

TEST_F(ProveedoresTest, TaxFlagsExcludeTheSmallTaxpayer)
{
    // Each case sets all three flags, clicks one and checks all three on the same window. Ticking
    // chkPC clears ISR and Retenedor, and ticking ISR or Retenedor clears PC.
    const struct {
        const char *clicked;
        bool pcBefore, isrBefore, retBefore;
        bool pc, isr, ret;
    } cases[] = {
        {"chkPC", false, true, true, true, false, false},
        {"chkISR", true, false, false, false, true, false},
        {"chkRetenedor", true, false, false, false, false, true},
        {"chkISR", false, true, true, false, false, true}, // unticking changes nothing else
    };
    auto &edit = newSupplier();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clicked);
        edit.flag("chkPC")->setChecked(c.pcBefore);
        edit.flag("chkISR")->setChecked(c.isrBefore);
        edit.flag("chkRetenedor")->setChecked(c.retBefore);
        edit.flag(c.clicked)->click();
        EXPECT_EQ(edit.flag("chkPC")->isChecked(), c.pc);
        EXPECT_EQ(edit.flag("chkISR")->isChecked(), c.isr);
        EXPECT_EQ(edit.flag("chkRetenedor")->isChecked(), c.ret);
    }
}

TEST_F(ProveedoresTest, AccountsAreNamedOnLeavingAndCheckedAtTheSave)
{
    auto &edit = newSupplier();
    edit.SSTab1()->setCurrentIndex(2);
    QLineEdit *anticipos = edit.cuentaAnticipos()->box();
    anticipos->setFocus();
    // The digits 999 go through the #.##.### mask and become 9.99.
    type(anticipos, QStringLiteral("999"));
    edit.box("Nit")->setFocus();
    // No account answers to 999, so the label marks it invalid when the focus leaves.
    EXPECT_EQ(child<QLabel>(edit, "lblCuentaAnticipos")->text(), QStringLiteral("Cuenta Invalida"));
    EXPECT_EQ(QApplication::focusWidget(), edit.box("Nit")) << "leaving is never held up";
    EXPECT_EQ(anticipos->text(), QStringLiteral("9.99."));

    // The save checks the accounts again and stops at the invalid one.
    click(edit, "btActualizar");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Cuenta Invalida"));
    EXPECT_EQ(server.calls(QStringLiteral("vekSetProveedores")).size(), 0u) << "nothing saved";
    EXPECT_EQ(anticipos->text(), QStringLiteral("9.99.")) << "not emptied";

    // Empty accounts pass; a known one is sent without its separators.
    anticipos->clear();
    edit.cuentaPagos()->setValue(QStringLiteral("205"));
    gHand.gNewRecord = true;
    click(edit, "btActualizar");
    // The new supplier got P77 from the code request, and its accounts go without separators.
    const Statement accounts = server.calls(QStringLiteral("vekSetProveedores")).back();
    EXPECT_EQ(accounts.text, QStringLiteral("Exec vekSetProveedores @Opcion = '09', @IdProveedor='P77', "
                                            "@CuentaAnticipos='', @CuentaPagos='205'"));
}

TEST_F(ProveedoresTest, LookUpsOfTheCodedBoxes)
{
    // Answers the account picker's read so that zCuentasConta can open.
    server.on(QStringLiteral("vekGetContaCuentas"), {{"Opcion", "03"}}).rows({"IdCuenta", "Cuenta", "TipoCuenta"}, {});
    // For each coded box: the look-up kind and mode that F1 sets in gHand, the box that receives
    // the description (if any), and the look-up window that must open.
    const struct {
        const char *box;
        qint16 kind;
        QString mode;
        const char *textBox; // nullptr when the look-up fills the code only
        std::function<bool()> opened;
    } cases[] = {
        {"idPAIS", 1, "TXT", "PAIS", [] { return ui::FormRegistry::isLoaded<zConsultas>(); }},
        {"FEIDTipoDocumento", 10, "TEXT", "FETipoDocumento", [] { return ui::FormRegistry::isLoaded<zConsultas2>(); }},
        {"IdActividad", 8, "TEXT", "Actividad", [] { return ui::FormRegistry::isLoaded<zConsultas2>(); }},
        {"FESVZip", 9, "TEXT0", nullptr, [] { return ui::FormRegistry::isLoaded<zConsultas2>(); }},
        {"CuentaPagos", 1, "MED", nullptr, [] { return ui::FormRegistry::isLoaded<zCuentasConta>(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        auto &edit = newSupplier();
        QLineEdit *box = edit.box(c.box);
        box->setFocus();
        type(box, QStringLiteral("x"));
        EXPECT_FALSE(box->text().contains(QLatin1Char('x'))) << "only the look-up fills the box";
        press(box, Qt::Key_F1);
        EXPECT_TRUE(c.opened());
        EXPECT_EQ(gHand.gLookupKind, c.kind);
        EXPECT_EQ(gHand.gLookupMode, c.mode);
        // The account picker sets gPickAccountBox and keeps the window enabled. The other look-ups
        // set the code box and, where given, the text box, and disable the window while open.
        if (c.mode == QLatin1String("MED")) {
            EXPECT_EQ(gHand.gPickAccountBox.data(), box);
            EXPECT_TRUE(edit.isEnabled()) << "the account pick list leaves the window usable";
        } else {
            EXPECT_EQ(gHand.gPickCodeBox.data(), box);
            if (c.textBox) {
                EXPECT_EQ(gHand.gPickTextBox.data(), edit.box(c.textBox));
            }
            EXPECT_FALSE(edit.isEnabled());
        }
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(ProveedoresTest, SupplierGoneClosesTheEditWindow)
{
    // An empty '03' answer stands for a supplier removed since the search.
    server.on(QStringLiteral("vekGetProveedores"), {{"Opcion", "03"}}).rows(readColumnsProveedores, {});
    auto &w = searched();
    w.lvData()->setSelectedRow(0);
    child<QAction>(w, "M")->trigger();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    processEvents();
    EXPECT_FALSE(isOpen<frmCat_ProveedoresNData>());
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(ProveedoresTest, BankAccountsAddChangeAndRemove)
{
    auto &edit = openWith("M");
    edit.SSTab1()->setCurrentIndex(3);
    ui::ListView *lv = edit.lvData();
    EXPECT_EQ(column(lv, 1), QStringList{"BANCO UNO"});
    // Column 4 shows the detail with its line break kept, and column 3 is empty for this row.
    EXPECT_EQ(column(lv, 3), QStringList{""});
    EXPECT_EQ(column(lv, 4), QStringList{"PAGOS\nLOCALES"});

    // A bank and a detail are required; the panel keeps its texts.
    click(edit, "cNuevo");
    EXPECT_TRUE(edit.fData()->isVisibleTo(&edit));
    EXPECT_FALSE(edit.fList()->isVisibleTo(&edit));
    // A detail of spaces counts as missing, but the bank is checked first.
    edit.Detalle()->setPlainText(QStringLiteral("   "));
    click(edit, "cGrabar");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("El Banco es obligatorio"));
    edit.box("Banco")->setText(QStringLiteral("BANCO D'OR"));
    click(edit, "cGrabar");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Ingrese un Detalle Valido"));
    EXPECT_TRUE(edit.fData()->isVisibleTo(&edit));
    edit.Detalle()->setPlainText(QStringLiteral("CHEQUES"));
    size_t before = server.statements().size();
    click(edit, "cGrabar");
    // The insert carries the supplier code, the bank with its quote doubled, and an empty account
    // and name. It is followed by a fresh read of the accounts.
    EXPECT_EQ(server.textsSince(before),
              (QStringList{"Exec vekSetProveedores @Opcion = 'G' ,@IdProveedor='P1',@Banco='BANCO D''OR',"
                           "@Detalle='CHEQUES',@Cuenta='',@NombreCuenta=''",
                           "Exec vekGetProveedores @Opcion='G', @IdProveedor='P1'"}));
    // Saving returns from the data panel to the list.
    EXPECT_TRUE(edit.fList()->isVisibleTo(&edit));

    lv->setSelectedRow(0);
    click(edit, "cModificar");
    EXPECT_EQ(edit.box("Banco")->text(), QStringLiteral("BANCO UNO"));
    EXPECT_EQ(edit.Detalle()->toPlainText(), QStringLiteral("PAGOS\nLOCALES"));
    before = server.statements().size();
    click(edit, "cGrabar");
    // The change is keyed by IdTabla 5 and sends the detail with its line break.
    EXPECT_EQ(server.textsSince(before).value(0),
              QStringLiteral("Exec vekSetProveedores @Opcion = 'H' ,@IdTabla = 5,@Banco='BANCO UNO',"
                             "@Detalle='PAGOS\nLOCALES',@Cuenta='001-1',@NombreCuenta=''"));

    lv->setSelectedRow(0);
    // No to the question sends nothing.
    dialogs.answer(ui::Answer::No);
    before = server.statements().size();
    click(edit, "cEliminar");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Esta seguro de eliminar el registro seleccionado?"));
    EXPECT_EQ(box.title, QStringLiteral("Eliminar"));
    EXPECT_EQ(server.statements().size(), before);
    // The accounts read again while the question is open, another one first
    // now: the account the question was asked on goes.
    dialogs
        .whileNextBoxOpen([&] {
            server.on(QStringLiteral("vekGetProveedores"), {{"Opcion", "G"}})
                .rows(bankColumns, {{6, "BANCO DOS", "", "002-2", QVariant()},
                                    {5, "BANCO UNO", "PAGOS\nLOCALES", "001-1", QVariant()}});
            edit.LoadCuentasBancarias();
        })
        .answer(ui::Answer::Yes);
    click(edit, "cEliminar");
    dialogs.takeOne();
    // The statements in order: the reload made during the question, the delete of 5, then the
    // reload after it.
    EXPECT_EQ(server.textsSince(before), (QStringList{"Exec vekGetProveedores @Opcion='G', @IdProveedor='P1'",
                                                      "Exec vekSetProveedores @Opcion='I', @IdTabla = 5",
                                                      "Exec vekGetProveedores @Opcion='G', @IdProveedor='P1'"}));
}

TEST_F(ProveedoresTest, ExpenseTypesLoadWithTheirTabAndChangeAtOnce)
{
    server.on(QStringLiteral("vekGetGastosCompra")).rows({"IdGasto", "Descripcion"}, {{9, "SEGURO"}});
    auto &edit = openWith("M");
    // The '06' expense read is not among the reads made when the window opens.
    EXPECT_TRUE(server.calls(QStringLiteral("vekGetProveedores")).back().param(QStringLiteral("Opcion")) !=
                QStringLiteral("06"));
    EXPECT_EQ(edit.lvGastos()->count(), 0) << "not read with the supplier";
    // Showing tab 4 is what reads the expenses.
    edit.SSTab1()->setCurrentIndex(4);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetProveedores @Opcion='06', @IdProveedor='P1'"));
    EXPECT_EQ(column(edit.lvGastos(), 1), QStringList{"FLETE"});

    edit.lvGastos()->setSelectedRow(0);
    size_t before = server.statements().size();
    // Removing an expense is sent at once, with no question, and the list is read again.
    click(edit, "cGastosDel");
    EXPECT_EQ(server.textsSince(before),
              (QStringList{"Exec vekSetProveedores @Opcion = '08', @IdProveedor='P1', @IdGasto=3",
                           "Exec vekGetProveedores @Opcion='06', @IdProveedor='P1'"}));
    EXPECT_TRUE(dialogs.shown().empty());

    // Adding opens zConsultas with look-up kind 18 and disables the edit window.
    click(edit, "cGastosAdd");
    auto *lookup = ui::FormRegistry::find<zConsultas>();
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(gHand.gLookupKind, 18);
    EXPECT_FALSE(edit.isEnabled());
    QLineEdit *search = child<QLineEdit>(*lookup, "Consulta");
    // The search fills the look-up from the vekGetGastosCompra answer, which gives expense 9.
    press(search, Qt::Key_Return);
    auto *found = child<ui::ListView>(*lookup, "lvData");
    found->setSelectedRow(0);
    before = server.statements().size();
    // Return on the chosen row adds it with '07' and reads the expenses again.
    press(found, Qt::Key_Return);
    EXPECT_EQ(server.textsSince(before),
              (QStringList{"Exec vekSetProveedores @Opcion='07', @IdProveedor='P1', @IdGasto=9",
                           "Exec vekGetProveedores @Opcion='06', @IdProveedor='P1'"}));
    // Once pending events have run, the edit window is enabled again.
    processEvents();
    EXPECT_TRUE(edit.isEnabled());
}

} // namespace
