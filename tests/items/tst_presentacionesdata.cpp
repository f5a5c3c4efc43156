// The presentation edit window: the composed description and print text, the
// save rules, the insert and change statements, the classification look-ups,
// pick lists and quick-add, and the callers it serves when it closes.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ItemTest.h"
#include "catalogs/frmCat_EmpaquesData.h"
#include "items/PresentationRules.h"
#include "items/frmCat_ArticulosPresentacionesData.h"
#include "lookups/frmCon_ArticulosTipos.h"
#include "platform/ui/KeyCombo.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

using Presentation = frmCat_ArticulosPresentacionesData;

// Column names of the option J row, in the same order as presentation15's values. A later test
// uses indexOf to patch single columns. Paired, the row reads VTIPO "10", VMARCA "01" and
// VPROVEEDOR "11", with the description flag first and the print flag second.
const QStringList loadColumns{"EAN",
                              "IDTIPOARTICULO",
                              "IDEMPAQUE",
                              "IDMEDIDA",
                              "IDMARCAARTICULO",
                              "IDPROVEEDOR",
                              "DESCRIPCION",
                              "IMPRESION",
                              "VTIPO",
                              "VMARCA",
                              "VPROVEEDOR",
                              "CODIGO_PROVEEDOR",
                              "DESCRIPCION_PROVEEDOR",
                              "IdPais",
                              "Pais",
                              "Alto",
                              "Ancho",
                              "Profundidad",
                              "Bruto",
                              "Neto",
                              "MaxD",
                              "ItemCode",
                              "VENDIBLE",
                              "ESTADO",
                              "Desc",
                              "COSTO"};

// Presentation 15 as the server keeps it.
const QVariantList presentation15{"740", 5,    2,          7,      9,    "P01",       "OLD",      "OLD", "10",
                                  "01",  "11", QVariant(), "D'P",  "GT", "GUATEMALA", QVariant(), 1.5,   2,
                                  3,     3,    5,          "SAP1", "N",  "I",         true,       12.5};

// The expected insert from fillNew. A'1 and 7401'1 go out with doubled quotes, and IDMEDIDA keeps
// the typed 007. Costo "1,234.5" goes out as 1234.5 and Neto "2.50" as 2.5. MX comes from country
// index 1, since the rows are GUATEMALA then MEXICO. VTIPO '11' is chkVT and chkIT ticked by
// default, and VMARCA '10' is chkVM alone, so NORTE ends the description but not the print text.
const QString insertGolden = QStringLiteral(
    "EXEC vekSetArticulos @IDARTICULO='A''1',@USUARIO_CREA='U1',@USUARIO_MODIFICA='U1',@IDPROVEEDOR='P01',"
    "@ESTADO='A',@DESCO=0,@VENDIBLE='S',@DESCRIPCION='NATURAL CAJA 12 X 1 LT NORTE',"
    "@IMPRESION='NATURAL CAJA 12 X 1 LT',@IdPais='MX',@EAN='7401''1',@IDTIPOARTICULO=5,@IDEMPAQUE=2,"
    "@IDMEDIDA=007,@IDMARCAARTICULO=9,@VTIPO='11',@VMARCA='10',@VPROVEEDOR='00',@CODIGO_PROVEEDOR='X-1',"
    "@ANTERIOR='',@DESCRIPCION_PROVEEDOR='',@PRECIO=0,@COSTO=1234.5,@ALTO=10,@ANCHO=0,@PROFUNDIDAD=0,"
    "@BRUTO=2.5,@NETO=2.5,@MaxD=0,@ItemCode='',@OPCION='O'");

// The expected change of presentation 15 with nothing edited. DESCRIPCION and IMPRESION are
// recomposed from the flags instead of the stored "OLD": type in the description only, brand in
// print only, supplier in both. ESTADO 'I', VENDIBLE 'N' and Desc true give @DESCO=1. A null
// CODIGO_PROVEEDOR and null Alto go out as '' and 0.
const QString changeGolden = QStringLiteral(
    "EXEC vekSetArticulos @IDARTICULO='A''1',@USUARIO_CREA='U1',@USUARIO_MODIFICA='U1',@IDPROVEEDOR='P01',"
    "@ESTADO='I',@DESCO=1,@VENDIBLE='N',@DESCRIPCION='NATURAL CAJA 12 X 1 LT PROVEEDOR UNO',"
    "@IMPRESION='CAJA 12 X 1 LT NORTE PROVEEDOR UNO',@IdPais='GT',@EAN='740',@IDTIPOARTICULO=5,@IDEMPAQUE=2,"
    "@IDMEDIDA=7,@IDMARCAARTICULO=9,@VTIPO='10',@VMARCA='01',@VPROVEEDOR='11',@CODIGO_PROVEEDOR='',"
    "@ANTERIOR='',@DESCRIPCION_PROVEEDOR='D''P',@PRECIO=0,@COSTO=12.5,@ALTO=0,@ANCHO=1.5,@PROFUNDIDAD=2,"
    "@BRUTO=3,@NETO=3,@MaxD=5,@ItemCode='SAP1',@IDPRESENTACION=15,@OPCION='P',@USUARIO='U1'");

// The look-ups, in the order the window sends them.
const QStringList loadLookups{
    "EXEC vekGetProveedores @OPCION='D', @IDPROVEEDOR='P01'", "EXEC vekGetMedidas @OPCION='G', @IDMEDIDA=7",
    "EXEC vekGetEmpaques @OPCION='G', @IDEMPAQUE=2", "EXEC vekGetArticulos @OPCION='I', @IDMARCAARTICULO=9",
    "EXEC vekGetArticulos @OPCION='H', @IDTIPOARTICULO=5"};
// The same five look-ups as loadLookups, but in the order a save checks them: type, package, unit,
// brand, supplier.
const QStringList saveLookups{
    "EXEC vekGetArticulos @OPCION='H', @IDTIPOARTICULO=5", "EXEC vekGetEmpaques @OPCION='G', @IDEMPAQUE=2",
    "EXEC vekGetMedidas @OPCION='G', @IDMEDIDA=7", "EXEC vekGetArticulos @OPCION='I', @IDMARCAARTICULO=9",
    "EXEC vekGetProveedores @OPCION='D', @IDPROVEEDOR='P01'"};

const QString paramMaxD = QStringLiteral("Select Valor From Parametros Where Parametro='MaxD'");
// A new presentation reads its countries through this procedure, and a change uses the select
// below. SetUp answers both with the same two rows.
const QString countriesNew = QStringLiteral("Exec vekGetPaises @Opcion='A'");
const QString countriesChange = QStringLiteral("Select IdPais, Nombre From Paises Order By Nombre");
// Shown when the option J read of the handed key returns no row.
const QString notFound = QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE");

class PresentacionesDataTest : public ItemTest {
protected:
    // Default answers for every test. A test that needs another answer registers it after this
    // runs.
    void SetUp() override
    {
        ItemTest::SetUp();
        const QStringList countries{"Nombre", "IdPais"};
        server.on(QStringLiteral("vekGetPaises"), {{"Opcion", "A"}})
            .rows(countries, {{"GUATEMALA", "GT"}, {"MEXICO", "MX"}});
        server.onText(countriesChange).rows(countries, {{"GUATEMALA", "GT"}, {"MEXICO", "MX"}});
        // "S" shows the discount box. The MaxD test shows only that exact value does.
        maxD(QStringLiteral("S"));
        known("vekGetArticulos", "H", "IDTIPOARTICULO", "5", "NATURAL");
        known("vekGetEmpaques", "G", "IDEMPAQUE", "2", "CAJA");
        known("vekGetMedidas", "G", "IDMEDIDA", "7", "12 X 1 LT");
        known("vekGetArticulos", "I", "IDMARCAARTICULO", "9", "NORTE");
        // The supplier look-up without a matching key returns no row, so an unknown code such as
        // NADIE gets an empty name, while P01 matches the keyed answer below.
        server.on(QStringLiteral("vekGetProveedores"), {{"OPCION", "D"}}).rows({"NOMBRE"});
        server.on(QStringLiteral("vekGetProveedores"), {{"OPCION", "D"}, {"IDPROVEEDOR", "P01"}})
            .row({"NOMBRE"}, {"PROVEEDOR UNO"});
        // The change load reads presentation 15 through option J.
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "J"}, {"IDPRESENTACION", "15"}})
            .row(loadColumns, presentation15);
        // Every save succeeds with ERRNUM 0 unless a test registers a refusal.
        server.on(QStringLiteral("vekSetArticulos")).row({"ERRNUM", "ERRDESC"}, {0, ""});
    }

    // Called again in the MaxD loop, each call gives the value to the next window opened.
    void maxD(const QString &value) { server.onText(paramMaxD).row({"Valor"}, {value}); }

    // A code the server knows; any other code of that look-up has no row.
    void known(const char *procedure, const char *option, const char *key, const char *code, const char *text)
    {
        // The option alone answers with no row, which the window treats as an unknown code:
        // package 3 and an empty unit are cleared on save.
        server.on(QLatin1String(procedure), {{"OPCION", option}}).rows({"DESCRIPCION"});
        server.on(QLatin1String(procedure), {{"OPCION", option}, {key, code}}).row({"DESCRIPCION"}, {text});
    }

    // As an opener hands a presentation over: mode, caller, item, then show.
    Presentation &openFor(QWidget *caller, bool newRecord, const QString &id = {})
    {
        // Mode and caller are set before the window is built and shown, because showing it reads
        // both to decide between clearing and loading.
        gHand.gNewRecord = newRecord;
        gHand.gPresentacionDataCaller = caller;
        Presentation &w = ui::form<Presentation>();
        // An empty id leaves the key box alone, so a change falls back to the caller's selected
        // row, as ChangeKeyIsTheHandedOneElseTheCallersSelectedRow checks.
        if (!id.isEmpty())
            w.IdPresentacion()->setText(id);
        w.IDARTICULOSRC()->setText(QStringLiteral("A'1"));
        w.DescripcionSrc()->setText(QStringLiteral("JUGO DE NARANJA"));
        // The opener disables itself, and the closing tests expect the window to enable it again.
        if (caller)
            caller->setEnabled(false);
        w.showForm();
        return w;
    }

    Presentation &openNew()
    {
        auto &list = open<PresentationListFixture>();
        // "Auto.." is the placeholder key of a new presentation. The first new test checks that it
        // survives showForm.
        Presentation &w = openFor(&list, true, QStringLiteral("Auto.."));
        return w;
    }

    // A change opened from the presentation list, presentation 15 handed over.
    Presentation &openChange()
    {
        auto &list = open<PresentationListFixture>();
        return openFor(&list, false, QStringLiteral("15"));
    }

    // Look up the window's controls by object name.
    static QLineEdit *box(Presentation &w, const char *name) { return child<QLineEdit>(w, name); }
    static QCheckBox *flag(Presentation &w, const char *name) { return child<QCheckBox>(w, name); }
    static QPushButton *button(Presentation &w, const char *name) { return child<QPushButton>(w, name); }

    // Fills the boxes of the golden new presentation.
    void fillNew(Presentation &w)
    {
        // The quote checks doubling in the insert.
        box(w, "EAN")->setText(QStringLiteral("7401'1"));
        box(w, "IdTipoArticulo")->setText(QStringLiteral("5"));
        box(w, "IdEmpaque")->setText(QStringLiteral("2"));
        // The save looks this up as IDMEDIDA=7, yet the insert keeps the text 007.
        box(w, "IdMedida")->setText(QStringLiteral("007"));
        box(w, "idMarcaArticulo")->setText(QStringLiteral("9"));
        box(w, "IdProveedor")->setText(QStringLiteral("P01"));
        box(w, "CODIGO_PROVEEDOR")->setText(QStringLiteral("X-1"));
        // Adds the brand to the description only, giving VMARCA '10'.
        flag(w, "chkVM")->setChecked(true);
        auto *country = child<ui::KeyCombo>(w, "idPAIS");
        // setCurrentIndex does not emit activated, so the signal is emitted by hand for the window
        // to take MEXICO and send MX.
        country->setCurrentIndex(1);
        emit country->activated(1);
        box(w, "Alto")->setText(QStringLiteral("10"));
        box(w, "Bruto")->setText(QStringLiteral("2.5"));
        // 2.50 equals Bruto 2.5, so the net-above-gross rule passes.
        box(w, "Neto")->setText(QStringLiteral("2.50"));
        // The thousands separator is dropped on save: COSTO=1234.5.
        box(w, "Costo")->setText(QStringLiteral("1,234.5"));
    }
};

// --- The composition and the save rules -----------------------------------

TEST(ComposeDescripcion, FlagsPlaceEachDescriptionAndEveryStepIsCutToFifty)
{
    const QString long40 = QString(40, QLatin1Char('L'));
    const QString long42 = QString(42, QLatin1Char('L'));
    struct Case {
        const char *name;
        Classification in;
        QString descripcion;
        QString impresion;
    };
    // The six flags are, in order, type in description, type in print, brand in description, brand
    // in print, supplier in description and supplier in print. In the third case, package, unit
    // and type are trimmed, but " NORTE " keeps its blanks, so print becomes "CAJA 1 LT" + " " + "
    // NORTE ". In the fifth, "TIPO " (5) + 42 L + " 1 " reaches 50 and the rest of "1 LT" is cut.
    // In the sixth, 5 + 40 + " 1234" reaches 50, so MARCA adds nothing.
    const Case cases[] = {
        {"package, unit, type in front and brand behind",
         {"NATURAL", "CAJA", "12 X 1 LT", "NORTE", "", true, true, true, false, false, false},
         "NATURAL CAJA 12 X 1 LT NORTE",
         "NATURAL CAJA 12 X 1 LT"},
        {"nothing at all is a single blank", {}, " ", " "},
        {"package, unit and type lose their blanks; the brand keeps them",
         {" LIGHT ", " CAJA ", " 1 LT ", " NORTE ", "", true, false, false, true, false, false},
         "LIGHT CAJA 1 LT",
         "CAJA 1 LT  NORTE "},
        {"the supplier goes last",
         {"", "CAJA", "1 LT", "NORTE", "PROV", false, false, true, true, true, false},
         "CAJA 1 LT NORTE PROV",
         "CAJA 1 LT NORTE"},
        {"a type in front pushes the end out",
         {"TIPO", long42, "1 LT", "", "", true, false, false, false, false, false},
         "TIPO " + long42 + " 1 ",
         long42 + " 1 LT"},
        {"a cut text stays cut when the brand follows",
         {"TIPO", long40, "12345678", "MARCA", "", true, true, true, true, false, false},
         "TIPO " + long40 + " 1234",
         "TIPO " + long40 + " 1234"},
    };
    for (const Case &c : cases) {
        const ComposedTexts out = ComposeDescripcion(c.in);
        EXPECT_EQ(out.descripcion, c.descripcion) << c.name;
        EXPECT_EQ(out.impresion, c.impresion) << c.name;
        // Whatever the flags, the description never exceeds ComposedLength.
        EXPECT_LE(out.descripcion.size(), ComposedLength) << c.name;
    }
}

// Messages are joined with a comma and a carriage return, and the discount message starts with a
// blank.
TEST(PresentationErrors, WeightsDiscountAndRequiredDescriptions)
{
    // The fields are gross, net, package, unit, supplier and maximum discount. Equal weights and a
    // 100 discount are the limits that still pass.
    const PresentationEntry ok{2.5, 2.5, "CAJA", "1 LT", "PROV", 100};
    struct Case {
        const char *name;
        PresentationEntry entry;
        QString errors;
    };
    // Copies the passing entry and changes one thing, so each case fails for a single reason.
    auto with = [&ok](auto change) {
        PresentationEntry e = ok;
        change(e);
        return e;
    };
    // Zero weights pass, so the net-above-gross check only compares the two numbers.
    const Case cases[] = {
        {"equal weights and 100% pass", ok, ""},
        {"empty weights pass", with([](PresentationEntry &e) { e.bruto = e.neto = 0; }), ""},
        {"net above gross", with([](PresentationEntry &e) { e.neto = 2.51; }),
         "El peso neto no puede ser mayor al peso bruto"},
        {"a discount above 100", with([](PresentationEntry &e) { e.maxD = 100.01; }),
         " El descuento no puede exceder el 100%"},
        {"package, unit and supplier missing",
         with([](PresentationEntry &e) { e.empaqueDescripcion = e.medidaDescripcion = e.proveedorNombre = ""; }),
         "El Empaque es un Campo OBLIGATORIO,\rLa Medida es un Campo OBLIGATORIO,\rEl Proveedor es un Campo "
         "OBLIGATORIO"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PresentationErrors(c.entry), c.errors) << c.name;
}

// --- New presentations -----------------------------------------------------

TEST_F(PresentacionesDataTest, NewPresentationStartsClearedAndKeepsWhatTheOpenerWrote)
{
    auto &w = openNew();
    EXPECT_EQ(w.caption(), QStringLiteral("Presentaciones - Informacion General"));
    // A new window sends only the country list and the parameter, and looks no code up.
    EXPECT_EQ(server.texts(), (QStringList{countriesNew, paramMaxD}));
    EXPECT_EQ(w.IdPresentacion()->text(), QStringLiteral("Auto.."));
    EXPECT_EQ(w.IDARTICULOSRC()->text(), QStringLiteral("A'1"));
    EXPECT_TRUE(child<QRadioButton>(w, "oVendible_0")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, "oEstado_0")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, "oDesc_0")->isChecked());
    EXPECT_EQ(child<QRadioButton>(w, "oDesc_0")->text(), QStringLiteral("No"));
    EXPECT_TRUE(flag(w, "chkVT")->isChecked());
    EXPECT_TRUE(flag(w, "chkIT")->isChecked());
    EXPECT_FALSE(flag(w, "chkVM")->isChecked());
    EXPECT_FALSE(flag(w, "chkVP")->isVisible()) << "the supplier's flags are never shown";
    EXPECT_EQ(box(w, "Costo")->text(), QStringLiteral("0.00000"));
    EXPECT_EQ(box(w, "Precio")->text(), QStringLiteral("0.00000"));
    EXPECT_EQ(box(w, "MaxD")->text(), QStringLiteral("0.00"));
    // No type or package has been chosen yet, so the composition holds only its separating blanks.
    EXPECT_EQ(box(w, "Descripcion")->text(), QStringLiteral("  ")) << "the empty type in front of a blank";
    EXPECT_EQ(child<ui::KeyCombo>(w, "idPAIS")->count(), 2);
    EXPECT_EQ(child<ui::KeyCombo>(w, "idPAIS")->currentIndex(), -1) << "no country chosen";
    EXPECT_TRUE(box(w, "Costo")->isEnabled());
    EXPECT_TRUE(button(w, "nEmpaque")->isEnabled());
    EXPECT_TRUE(gHand.gNewRecord);

    // The generator's values, written after the window was built, stay.
    gHand.gNewRecord = true;
    // Window opens the copy in new mode because gNewRecord was set just above. The IdEmpaque
    // written before showForm must still be there after it.
    auto &copy = Window(QStringLiteral("frmCat_ArticulosPresentacionesData.Copia"));
    child<QLineEdit>(copy, "IdEmpaque")->setText(QStringLiteral("1"));
    copy.showForm();
    EXPECT_EQ(child<QLineEdit>(copy, "IdEmpaque")->text(), QStringLiteral("1"));
    EXPECT_NE(&copy, &w) << "a copy of its own";
}

TEST_F(PresentacionesDataTest, NewPresentationIsSavedWithTheGoldenInsertAndAnotherKeepsSizes)
{
    auto &w = openNew();
    fillNew(w);
    box(w, "ItemCode")->setText(QStringLiteral("SAP7"));
    dialogs.answer(ui::Answer::Yes);
    // Only statements sent by this save are compared.
    const size_t before = server.statements().size();
    click(w, "btActualizar");

    const QStringList sent = server.textsSince(before);
    // Five look-ups, the insert, and then the country list as the window resets for another record
    // after Yes.
    ASSERT_EQ(sent.size(), 7);
    EXPECT_EQ(sent.mid(0, 5), (QStringList{"EXEC vekGetArticulos @OPCION='H', @IDTIPOARTICULO=5",
                                           "EXEC vekGetEmpaques @OPCION='G', @IDEMPAQUE=2",
                                           "EXEC vekGetMedidas @OPCION='G', @IDMEDIDA=7",
                                           "EXEC vekGetArticulos @OPCION='I', @IDMARCAARTICULO=9",
                                           "EXEC vekGetProveedores @OPCION='D', @IDPROVEEDOR='P01'"}));
    // The same golden insert except for the SAP code typed above.
    EXPECT_EQ(sent[5],
              QString(insertGolden).replace(QStringLiteral("@ItemCode=''"), QStringLiteral("@ItemCode='SAP7'")));
    EXPECT_EQ(sent[6], countriesNew) << "another presentation starts with the country list again";

    const Box asked = dialogs.takeOne();
    EXPECT_EQ(asked.text, QStringLiteral("REGISTRO INGRESADO EXITOSAMENTE, DESEA INGRESAR OTRO?"));
    EXPECT_EQ(asked.title, QStringLiteral("INGRESAR?"));
    EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(w.isVisible());
    // The codes, their descriptions, the EAN and the supplier's code are cleared for the next
    // presentation. Sizes, weights and the SAP code stay, Costo returns to its default and chkVM
    // is unticked.
    for (const char *cleared : {"EAN", "IdTipoArticulo", "TipoDescripcion", "IdEmpaque", "IdMedida", "IdProveedor",
                                "PROVEEDORNOMBRE", "CODIGO_PROVEEDOR"})
        EXPECT_EQ(box(w, cleared)->text(), QString()) << cleared;
    EXPECT_EQ(box(w, "Alto")->text(), QStringLiteral("10"));
    EXPECT_EQ(box(w, "Bruto")->text(), QStringLiteral("2.5"));
    EXPECT_EQ(box(w, "ItemCode")->text(), QStringLiteral("SAP7"));
    EXPECT_EQ(box(w, "Costo")->text(), QStringLiteral("0.00000"));
    EXPECT_FALSE(flag(w, "chkVM")->isChecked());
    // Focus goes to the supplier code to start the next entry.
    EXPECT_EQ(w.focusWidget(), box(w, "IdProveedor"));
    EXPECT_EQ(w.IDARTICULOSRC()->text(), QStringLiteral("A'1")) << "the same item";
}

TEST_F(PresentacionesDataTest, NoToAnotherClosesAndServesTheList)
{
    auto &w = openNew();
    auto *list = find<PresentationListFixture>();
    fillNew(w);
    dialogs.answer(ui::Answer::No);
    click(w, "btActualizar");
    // No closes the window instead of clearing it.
    EXPECT_EQ(dialogs.takeOne().title, QStringLiteral("INGRESAR?"));
    // The close happens once pending events run, so find is checked only after this.
    processEvents();
    EXPECT_EQ(find<Presentation>(), nullptr);
    EXPECT_TRUE(list->isEnabled());
}

TEST_F(PresentacionesDataTest, MaxDParameterChoosesDiscountOrSapCode)
{
    struct Case {
        const char *value;
        bool discount;
    };
    // Only exactly "S" chooses the discount box. "N", empty and lowercase "s" all show the SAP
    // code.
    for (const Case c : {Case{"S", true}, Case{"N", false}, Case{"", false}, Case{"s", false}}) {
        maxD(QLatin1String(c.value));
        auto &w = openNew();
        EXPECT_EQ(box(w, "MaxD")->isVisible(), c.discount) << c.value;
        EXPECT_EQ(box(w, "ItemCode")->isVisible(), !c.discount) << c.value;
        EXPECT_EQ(box(w, "ItemCode")->isEnabled(), !c.discount) << c.value;
        EXPECT_EQ(child<QLabel>(w, "lblMaxD")->text(),
                  c.discount ? QStringLiteral("% Descuento Maximo") : QStringLiteral("Codigo SAP"))
            << c.value;
        fillNew(w);
        box(w, "ItemCode")->setText(QStringLiteral("SAP9"));
        dialogs.answer(ui::Answer::No);
        click(w, "btActualizar");
        dialogs.takeOne();
        const QString sent = server.calls(QStringLiteral("vekSetArticulos")).back().text;
        // Both @MaxD and @ItemCode are sent whichever box is shown: the hidden discount goes as 0
        // and the SAP code as typed.
        EXPECT_TRUE(sent.contains(QStringLiteral("@MaxD=0,"))) << "the discount is sent either way";
        EXPECT_TRUE(sent.contains(QStringLiteral("@ItemCode='SAP9',"))) << c.value;
        processEvents();
        // Destroying every window makes the next openNew build a new one that reads the next
        // parameter value.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(PresentacionesDataTest, SaveRulesStopTheSaveInOneBox)
{
    auto &w = openNew();
    fillNew(w);
    box(w, "IdEmpaque")->setText(QStringLiteral("3"));
    box(w, "IdMedida")->clear();
    box(w, "IdProveedor")->setText(QStringLiteral("NADIE"));
    box(w, "Neto")->setText(QStringLiteral("2.51"));
    box(w, "MaxD")->setText(QStringLiteral("100.01"));
    click(w, "btActualizar");

    const Box shown = dialogs.takeOne();
    // All failures come in one box, in the order weight, package, unit, supplier, discount.
    EXPECT_EQ(shown.text, QStringLiteral("El peso neto no puede ser mayor al peso bruto,\rEl Empaque es un Campo "
                                         "OBLIGATORIO,\rLa Medida es un Campo OBLIGATORIO,\rEl Proveedor es un "
                                         "Campo OBLIGATORIO,\r El descuento no puede exceder el 100%"));
    EXPECT_EQ(shown.title, QStringLiteral("ERROR"));
    EXPECT_EQ(shown.icon, ui::Icon::Information);
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetArticulos")).empty());
    // The look-ups ran: unknown package and unit are emptied, an unknown supplier keeps its code.
    EXPECT_EQ(box(w, "IdEmpaque")->text(), QString());
    EXPECT_EQ(box(w, "IdMedida")->text(), QString());
    // An empty unit box is looked up as code 0.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetMedidas")).back().text,
              QStringLiteral("EXEC vekGetMedidas @OPCION='G', @IDMEDIDA=0"))
        << "an empty box is code 0";
    // An unknown supplier keeps its code and only its name box is emptied.
    EXPECT_EQ(box(w, "IdProveedor")->text(), QStringLiteral("NADIE"));
    EXPECT_EQ(box(w, "PROVEEDORNOMBRE")->text(), QString());
    EXPECT_EQ(box(w, "Neto")->text(), QStringLiteral("2.51")) << "the boxes keep what was typed";
    EXPECT_TRUE(w.isVisible());
}

TEST_F(PresentacionesDataTest, UnknownTypeAndBrandAreSentAsZero)
{
    auto &w = openNew();
    fillNew(w);
    // Type 6 has no row, and an empty brand is code 0, so both go out as 0 and still save.
    box(w, "IdTipoArticulo")->setText(QStringLiteral("6"));
    box(w, "idMarcaArticulo")->clear();
    dialogs.answer(ui::Answer::No);
    click(w, "btActualizar");
    dialogs.takeOne();
    const QString sent = server.calls(QStringLiteral("vekSetArticulos")).back().text;
    EXPECT_TRUE(sent.contains(QStringLiteral("@IDTIPOARTICULO=0,"))) << sent.toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("@IDMARCAARTICULO=0,"))) << sent.toStdString();
    // With no type and no brand, the blanks around "CAJA 12 X 1 LT" remain.
    EXPECT_TRUE(sent.contains(QStringLiteral("@DESCRIPCION=' CAJA 12 X 1 LT ',"))) << sent.toStdString();
}

TEST_F(PresentacionesDataTest, ServerRefusalKeepsTheWindow)
{
    // The refusal's ERRDESC becomes the box text, and the window keeps what was typed.
    server.on(QStringLiteral("vekSetArticulos")).row({"ERRNUM", "ERRDESC"}, {3, "EAN DUPLICADO"});
    auto &w = openNew();
    fillNew(w);
    click(w, "btActualizar");
    const Box shown = dialogs.takeOne();
    EXPECT_EQ(shown.text, QStringLiteral("EAN DUPLICADO"));
    EXPECT_EQ(shown.title, QStringLiteral("ERROR"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(box(w, "EAN")->text(), QStringLiteral("7401'1"));
}

// --- Changes ---------------------------------------------------------------

TEST_F(PresentacionesDataTest, ChangeReadsThePresentationThenLooksItsCodesUp)
{
    auto &w = openChange();
    // A change reads the parameter before the countries, the reverse of a new window's order, then
    // the option J row, then its five codes.
    EXPECT_EQ(server.texts(),
              (QStringList{paramMaxD, countriesChange, "EXEC vekGetArticulos @OPCION='J', @IDPRESENTACION=15"} +
               loadLookups));
    EXPECT_EQ(box(w, "IdPresentacion")->text(), QStringLiteral("15"));
    EXPECT_EQ(box(w, "EAN")->text(), QStringLiteral("740"));
    EXPECT_EQ(box(w, "TipoDescripcion")->text(), QStringLiteral("NATURAL"));
    EXPECT_EQ(box(w, "PROVEEDORNOMBRE")->text(), QStringLiteral("PROVEEDOR UNO"));
    EXPECT_EQ(box(w, "Descripcion")->text(), QStringLiteral("NATURAL CAJA 12 X 1 LT PROVEEDOR UNO"))
        << "composed anew, not the stored text";
    // VTIPO "10" keeps NATURAL out of the print text, VMARCA "01" puts NORTE only in the print
    // text, and VPROVEEDOR "11" adds the supplier to both.
    EXPECT_EQ(box(w, "Impresion")->text(), QStringLiteral("CAJA 12 X 1 LT NORTE PROVEEDOR UNO"));
    // The second character of VPROVEEDOR "11".
    EXPECT_TRUE(flag(w, "chkVP")->isChecked()) << "kept as loaded though never shown";
    // Costo is shown with five decimals, and sizes and the discount with two. The null Alto shows
    // as 0.00.
    EXPECT_EQ(box(w, "Costo")->text(), QStringLiteral("12.50000"));
    EXPECT_EQ(box(w, "Alto")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(box(w, "Ancho")->text(), QStringLiteral("1.50"));
    EXPECT_EQ(box(w, "MaxD")->text(), QStringLiteral("5.00"));
    // Precio is not in the load columns, so it stays empty in a change.
    EXPECT_EQ(box(w, "Precio")->text(), QString()) << "the price is not read";
    EXPECT_EQ(box(w, "CODIGO_PROVEEDOR")->text(), QString());
    // The second buttons answer VENDIBLE "N", ESTADO "I" and Desc true.
    EXPECT_TRUE(child<QRadioButton>(w, "oVendible_1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, "oEstado_1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, "oDesc_1")->isChecked());
    auto *country = child<ui::KeyCombo>(w, "idPAIS");
    EXPECT_EQ(country->currentText(), QStringLiteral("GUATEMALA"));
    EXPECT_FALSE(gHand.gNewRecord);

    // Without the reclassify right, the codes, cost and price are locked in a change, but the EAN
    // stays editable.
    for (const char *locked :
         {"IdTipoArticulo", "IdEmpaque", "IdMedida", "idMarcaArticulo", "IdProveedor", "Costo", "Precio"})
        EXPECT_FALSE(box(w, locked)->isEnabled()) << locked;
    for (const char *add : {"nTipo", "nEmpaque", "nMedida", "nMarca"})
        EXPECT_FALSE(button(w, add)->isEnabled()) << add;
    EXPECT_TRUE(box(w, "EAN")->isEnabled());
}

TEST_F(PresentacionesDataTest, ACountryNotAmongTheRowsShowsItsReadNameAndKeepsItsKey)
{
    // The country HN/HONDURAS is not among the two rows the country list returns.
    QVariantList withdrawn = presentation15;
    withdrawn[loadColumns.indexOf(QStringLiteral("IdPais"))] = QStringLiteral("HN");
    withdrawn[loadColumns.indexOf(QStringLiteral("Pais"))] = QStringLiteral("HONDURAS");
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "J"}, {"IDPRESENTACION", "15"}})
        .row(loadColumns, withdrawn);
    auto &w = openChange();
    auto *country = child<ui::KeyCombo>(w, "idPAIS");
    // Nothing in the list matches, yet the combo keeps HN as its key and shows the loaded name.
    EXPECT_EQ(country->currentIndex(), -1);
    EXPECT_EQ(KeptKey(country), QStringLiteral("HN"));
    EXPECT_TRUE(showsAsChosen(country, QStringLiteral("HONDURAS"))) << "not the grey of nothing chosen";
}

TEST_F(PresentacionesDataTest, ChangeIsSavedWithTheGoldenStatementAndCloses)
{
    auto &w = openChange();
    auto *list = find<PresentationListFixture>();
    const size_t before = server.statements().size();
    click(w, "btActualizar");
    // The save re-checks the five codes and then sends the golden change, with no other statement.
    EXPECT_EQ(server.textsSince(before), saveLookups + QStringList{changeGolden});
    const Box info = dialogs.takeOne();
    EXPECT_EQ(info.text, QStringLiteral("REGISTRO MODIFICADO EXITOSAMENTE"));
    EXPECT_EQ(info.title, QStringLiteral("INFO"));
    EXPECT_EQ(info.icon, ui::Icon::Information);
    // The window closes after the message, and the list is enabled once events run.
    processEvents();
    EXPECT_EQ(find<Presentation>(), nullptr);
    EXPECT_TRUE(list->isEnabled());
}

TEST_F(PresentacionesDataTest, ChangeKeyIsTheHandedOneElseTheCallersSelectedRow)
{
    struct Case {
        const char *name;
        bool grid;
        const char *handed;
    };
    // In the first case the list selects row 0, "14", while 15 is handed over, so loading 15 shows
    // the handed key wins. In the second, nothing is handed and row 1, "15", is used. In the
    // third, the grid's presentation row is used.
    for (const Case c : {Case{"handed over beats the list's row", false, "15"}, Case{"the list's row", false, ""},
                         Case{"the grid's presentation row", true, ""}}) {
        ui::Form *caller = nullptr;
        if (c.grid) {
            auto &grid = open<GridFixture>();
            grid.lvPresentaciones->addItem(QStringLiteral("15"));
            grid.lvPresentaciones->setSelectedRow(0);
            caller = &grid;
        } else {
            auto &list = open<PresentationListFixture>();
            list.lvData->addItem(QStringLiteral("14"));
            list.lvData->addItem(QStringLiteral("15"));
            list.lvData->setSelectedRow(*c.handed ? 0 : 1);
            caller = &list;
        }
        auto &w = openFor(caller, false, QLatin1String(c.handed));
        EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulos"))[0].text,
                  QStringLiteral("EXEC vekGetArticulos @OPCION='J', @IDPRESENTACION=15"))
            << c.name;
        EXPECT_EQ(box(w, "IdPresentacion")->text(), QStringLiteral("15")) << c.name;
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
        // server.clear drops the answers, so SetUp registers them again before the next case.
        SetUp();
    }
}

TEST_F(PresentacionesDataTest, PresentationGoneClosesAndServesTheCaller)
{
    // Option J answers with no row, so presentation 15 is not found.
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "J"}, {"IDPRESENTACION", "15"}}).rows(loadColumns);
    auto &grid = open<GridFixture>();
    openFor(&grid, false, QStringLiteral("15"));
    const Box shown = dialogs.takeOne();
    EXPECT_EQ(shown.text, notFound);
    EXPECT_EQ(shown.title, QStringLiteral("Error"));
    processEvents();
    EXPECT_EQ(find<Presentation>(), nullptr);
    EXPECT_TRUE(grid.isEnabled());
    // A grid caller gets its TGrid active again as well as being enabled.
    EXPECT_TRUE(grid.TGrid->isActive());
    EXPECT_EQ(server.calls(QStringLiteral("vekGetProveedores")).size(), 0u) << "nothing looked up";
}

TEST_F(PresentacionesDataTest, ReclassifyingNeedsRightX03AtProfile23)
{
    struct Case {
        qint16 cliente;
        int granted; // -1: not asked
        bool unlocked;
    };
    // At profile 23 the right X03 is asked for. Granted (1) unlocks the codes and quick-add
    // buttons, refused (0) keeps them locked. Profile 5 never asks.
    for (const Case c : {Case{23, 1, true}, Case{23, 0, false}, Case{5, -1, false}}) {
        gSys.gIdCliente = c.cliente;
        if (c.granted >= 0)
            server.on(QStringLiteral("vekPermisos"), {{"USUARIO", "U1"}, {"IDMENU", "X03"}, {"Especial", "S"}})
                .row({"ERROR"}, {c.granted});
        auto &w = openChange();
        const std::string at = "profile " + std::to_string(c.cliente) + " right " + std::to_string(c.granted);
        // The right is asked for once per change, and only at profile 23.
        EXPECT_EQ(server.calls(QStringLiteral("vekPermisos")).size(), c.granted >= 0 ? 1u : 0u) << at;
        for (const char *code : {"IdTipoArticulo", "IdEmpaque", "idMarcaArticulo", "IdProveedor"})
            EXPECT_EQ(box(w, code)->isEnabled(), c.unlocked) << at << " " << code;
        for (const char *add : {"nTipo", "nEmpaque", "nMarca"})
            EXPECT_EQ(button(w, add)->isEnabled(), c.unlocked) << at << " " << add;
        // The unit's quick-add button and the cost stay locked even with the right, while the unit
        // box opens at profile 23 whatever the answer.
        EXPECT_FALSE(button(w, "nMedida")->isEnabled()) << at;
        EXPECT_EQ(box(w, "IdMedida")->isEnabled(), c.cliente == 23) << at;
        EXPECT_FALSE(box(w, "Costo")->isEnabled()) << at;
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
        SetUp();
    }
}

TEST_F(PresentacionesDataTest, OutsideTheCentralAgencyOnlyStatusAndForSaleAreWritten)
{
    // Agency "07" is not the central agency, so a change may only write status and for-sale.
    gSys.gIdAgencia = QStringLiteral("07");
    const QString notice = QStringLiteral(
        "Este proceso solo se puede realizar en la agencia central, solo se actualiza Estado y Vendible");
    const QString update =
        QStringLiteral("UPDATE ARTICULOS_PRESENTACIONES SET ESTADO='A', VENDIBLE='S' WHERE IDPRESENTACION=15");
    server.onText(update).rows(QStringList{});
    auto &w = openChange();
    child<QRadioButton>(w, "oEstado_0")->setChecked(true);
    child<QRadioButton>(w, "oVendible_0")->setChecked(true);
    const size_t before = server.statements().size();
    click(w, "btActualizar");
    const Box shown = dialogs.takeOne();
    EXPECT_EQ(shown.text, notice);
    EXPECT_EQ(shown.title, QStringLiteral("Error"));
    // Only the UPDATE of ESTADO and VENDIBLE for key 15 is sent. The window stays open behind the
    // notice.
    EXPECT_EQ(server.textsSince(before), QStringList{update});
    EXPECT_TRUE(w.isVisible());

    ui::FormRegistry::destroyAll();
    processEvents();
    // A new window from the same agency shows the notice and sends nothing.
    auto &fresh = openNew();
    const size_t atNew = server.statements().size();
    click(fresh, "btActualizar");
    EXPECT_EQ(dialogs.takeOne().text, notice);
    EXPECT_EQ(server.statements().size(), atNew) << "a new presentation has no key to update";
}

// --- Classification boxes --------------------------------------------------

TEST_F(PresentacionesDataTest, LeavingACodeBoxLooksItUpAndFlagsCompose)
{
    auto &w = openNew();
    waitActive(w);
    QLineEdit *tipo = box(w, "IdTipoArticulo");
    QLineEdit *empaque = box(w, "IdEmpaque");
    QLineEdit *proveedor = box(w, "IdProveedor");
    tipo->setFocus();
    // Letters are dropped, and "+" opens the type quick-add instead of being typed.
    type(tipo, QStringLiteral("5a+"));
    EXPECT_EQ(tipo->text(), QStringLiteral("5")) << "digits only; the + is not typed";
    // "+" opened the quick add of types: close it unchanged.
    auto *tipos = FindOpenWindow(QStringLiteral("frmCat_ArticulosTiposData"));
    // The quick-add opens as a new type with "Auto..", for the same item, and disables this window
    // until it closes.
    ASSERT_NE(tipos, nullptr);
    EXPECT_EQ(child<QLineEdit>(*tipos, "IdTipoArticulo")->text(), QStringLiteral("Auto.."));
    EXPECT_EQ(child<QLabel>(*tipos, "IDARTICULOSRC")->text(), QStringLiteral("A'1"));
    EXPECT_FALSE(w.isEnabled());
    tipos->unload();
    processEvents();
    EXPECT_TRUE(w.isEnabled());
    waitActive(w);
    tipo->setFocus();

    // Enter both looks the type up and moves focus to the package.
    const size_t before = server.statements().size();
    press(tipo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), empaque) << "Enter moves on";
    EXPECT_EQ(server.textsSince(before), QStringList{"EXEC vekGetArticulos @OPCION='H', @IDTIPOARTICULO=5"});
    EXPECT_EQ(box(w, "TipoDescripcion")->text(), QStringLiteral("NATURAL"));
    // The type is composed with blanks for the empty package and unit.
    EXPECT_EQ(box(w, "Descripcion")->text(), QStringLiteral("NATURAL  "));

    type(empaque, QStringLiteral("2"));
    leave(empaque, proveedor);
    // Leaving the package box looks it up and composes again.
    EXPECT_EQ(box(w, "Descripcion")->text(), QStringLiteral("NATURAL CAJA "));
    type(proveedor, QStringLiteral("p01"));
    EXPECT_EQ(proveedor->text(), QStringLiteral("P01")) << "the supplier's code in capitals";
    leave(proveedor, empaque);
    EXPECT_EQ(box(w, "PROVEEDORNOMBRE")->text(), QStringLiteral("PROVEEDOR UNO"));
    // The supplier's description flag is unticked by default, so its name adds nothing.
    EXPECT_EQ(box(w, "Descripcion")->text(), QStringLiteral("NATURAL CAJA ")) << "the supplier does not compose";

    // Unticking chkVT drops the type from the description, while chkIT keeps it in the print text.
    flag(w, "chkVT")->click();
    EXPECT_EQ(box(w, "Descripcion")->text(), QStringLiteral("CAJA "));
    EXPECT_EQ(box(w, "Impresion")->text(), QStringLiteral("NATURAL CAJA ")) << "I still ticked";
    // Esc moves focus back to the previous box and does not close the window.
    press(empaque, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), tipo) << "Esc moves back";
    EXPECT_TRUE(w.isVisible());
}

TEST_F(PresentacionesDataTest, PickListsFillBothBoxesWithoutComposing)
{
    // The picker's option D lists the types of item A'1.
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "D"}, {"IDARTICULO", "A'1"}})
        .rows({"IDTIPOARTICULO", "DESCRIPCION"}, {{5, "NATURAL"}, {6, "LIGHT"}});
    auto &w = openNew();
    waitActive(w);
    QLineEdit *tipo = box(w, "IdTipoArticulo");
    tipo->setFocus();
    // Double-clicking the type box opens the picker and disables this window.
    QTest::mouseDClick(tipo, Qt::LeftButton);
    auto *picks = find<frmCon_ArticulosTipos>();
    ASSERT_NE(picks, nullptr);
    EXPECT_EQ(gHand.gPickIdArticulo, QStringLiteral("A'1")) << "the types of this item";
    EXPECT_FALSE(w.isEnabled());
    auto *lv = child<ui::ListView>(*picks, "lvData");
    // Sorted by description, LIGHT comes before NATURAL, so row 0 is type 6.
    ASSERT_EQ(lv->subItem(0, 1), QStringLiteral("LIGHT")) << "the list sorts by description";
    lv->setSelectedRow(0);
    emit lv->itemActivated(0);
    processEvents();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(tipo->text(), QStringLiteral("6"));
    EXPECT_EQ(box(w, "TipoDescripcion")->text(), QStringLiteral("LIGHT"));
    // The pick fills the code and its description but composes nothing until the box is left.
    EXPECT_EQ(box(w, "Descripcion")->text(), QStringLiteral("  ")) << "composed only when the box is left";
    EXPECT_TRUE(server.calls(QStringLiteral("vekGetArticulos")).back().text.contains(QStringLiteral("'D'")));
}

TEST_F(PresentacionesDataTest, QuickAddInAChangeWritesBackAndStillSavesAsAChange)
{
    // Profile 23 with the right granted unlocks the package's quick-add in a change.
    gSys.gIdCliente = 23;
    server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
    // The package save answers with the new code 2 and its description, which the quick-add writes
    // back.
    server.on(QStringLiteral("vekSetEmpaques"), {{"OPCION", "A"}})
        .row({"ERRNUM", "ERRDESC", "IDEMPAQUE", "DESCRIPCION"}, {0, "", 2, "CAJA"});
    auto &w = openChange();
    // Cleared so the write-back can be seen.
    box(w, "IdEmpaque")->clear();
    click(w, "nEmpaque");
    EXPECT_TRUE(gHand.gNewRecord) << "the package window opens for a new record";
    auto *empaques = find<frmCat_EmpaquesData>();
    ASSERT_NE(empaques, nullptr);
    EXPECT_EQ(empaques->IdEmpaque()->text(), QStringLiteral("Auto..."));
    empaques->Descripcion()->setText(QStringLiteral("CAJA"));
    click(*empaques, "btActualizar");
    processEvents();
    EXPECT_EQ(find<frmCat_EmpaquesData>(), nullptr) << "closed without asking for another";
    // The new package's code and description return to the boxes that opened it.
    EXPECT_EQ(box(w, "IdEmpaque")->text(), QStringLiteral("2"));
    EXPECT_EQ(box(w, "EmpaqueDescripcion")->text(), QStringLiteral("CAJA"));
    EXPECT_TRUE(w.isEnabled());
    // The quick-add set gNewRecord for itself, and the window restores its own change mode
    // afterwards.
    EXPECT_FALSE(gHand.gNewRecord) << "the window's own mode is back";

    // The save still ends with the change's key and option P, not an insert.
    click(w, "btActualizar");
    dialogs.takeOne();
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetArticulos"))
                    .back()
                    .text.endsWith(QStringLiteral("@IDPRESENTACION=15,@OPCION='P',@USUARIO='U1'")));
}

TEST_F(PresentacionesDataTest, PlusKeyOpensQuickAddWhereOnlyTheBoxIsEnabled)
{
    gSys.gIdCliente = 23;
    // The right is refused, yet profile 23 keeps the unit box enabled.
    server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {0});
    auto &w = openChange();
    waitActive(w);
    QLineEdit *medida = box(w, "IdMedida");
    ASSERT_TRUE(medida->isEnabled());
    ASSERT_FALSE(button(w, "nMedida")->isEnabled());
    medida->setFocus();
    // "+" in the unit box opens the unit quick-add even though its button is disabled, and the "+"
    // is not typed.
    type(medida, QStringLiteral("+"));
    auto *medidas = FindOpenWindow(QStringLiteral("frmCat_MedidasData"));
    ASSERT_NE(medidas, nullptr);
    EXPECT_EQ(child<QLineEdit>(*medidas, "IdMedida")->text(), QStringLiteral("Auto..."));
    EXPECT_EQ(medida->text(), QStringLiteral("7")) << "the + is not typed";
}

TEST_F(PresentacionesDataTest, TheGeneratorsCopyReceivesItsOwnQuickAdd)
{
    // The brand quick-add answers with code 44 and SUR.
    server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "F"}})
        .row({"ERRNUM", "ERRDESC", "IDMARCAARTICULO", "DESCRIPCION"}, {0, "", 44, "SUR"});
    auto &shared = openNew();
    auto &generator = open<GeneratorFixture>();
    // The copy is opened in new mode for the generator, which the close will serve.
    gHand.gNewRecord = true;
    gHand.gPresentacionDataCaller = &generator;
    auto &copy = Window(QStringLiteral("frmCat_ArticulosPresentacionesData.Copia"));
    child<QLabel>(copy, "IDARTICULOSRC")->setText(QStringLiteral("B2"));
    copy.showForm();
    // The brand window opens for the copy's item B2.
    click(copy, "nMarca");
    auto *marcas = FindOpenWindow(QStringLiteral("frmCat_ArticulosMarcasData"));
    ASSERT_NE(marcas, nullptr);
    EXPECT_EQ(child<QLabel>(*marcas, "IDARTICULOSRC")->text(), QStringLiteral("B2"));
    child<QLineEdit>(*marcas, "Descripcion")->setText(QStringLiteral("SUR"));
    click(*marcas, "btActualizar");
    processEvents();
    // The brand comes back to the copy that opened it, not to the shared window opened first.
    EXPECT_EQ(child<QLineEdit>(copy, "idMarcaArticulo")->text(), QStringLiteral("44"));
    EXPECT_EQ(child<QLineEdit>(copy, "MarcaDescripcion")->text(), QStringLiteral("SUR"));
    EXPECT_EQ(box(shared, "idMarcaArticulo")->text(), QString()) << "the shared window is untouched";

    click(copy, "btRegresar");
    processEvents();
    // Closing the copy reloads the generator once and enables it again.
    EXPECT_EQ(generator.reloads, 1) << "closing calls GetDataGenerador";
    EXPECT_TRUE(generator.isEnabled());
}

TEST_F(PresentacionesDataTest, ClosingServesEachKindOfCaller)
{
    // Grid, generator, presentation list and item list each need to be enabled again and get focus
    // when the window closes. A Peer form serves as the item list.
    for (const char *name :
         {"frmCat_ArticulosGrid", "frmAdm_Generador", "frmCat_ArticulosPresentacionesCon", "frmCat_ArticulosCon"}) {
        ui::Form *caller = nullptr;
        if (QLatin1String(name) == QLatin1String("frmCat_ArticulosGrid"))
            caller = &open<GridFixture>();
        else if (QLatin1String(name) == QLatin1String("frmAdm_Generador"))
            caller = &open<GeneratorFixture>();
        else if (QLatin1String(name) == QLatin1String("frmCat_ArticulosPresentacionesCon"))
            caller = &open<PresentationListFixture>();
        else
            caller = new Peer(name);
        caller->show();
        // Opening disables the caller, so enabling after the close is the window's doing.
        auto &w = openFor(caller, true, QStringLiteral("Auto.."));
        EXPECT_FALSE(caller->isEnabled()) << name;
        clickCloseBox(w);
        processEvents();
        EXPECT_EQ(find<Presentation>(), nullptr) << name;
        EXPECT_TRUE(caller->isEnabled()) << name;
        // Unlike the lots list's close, each caller here is also made the active form.
        EXPECT_EQ(ui::lastActiveForm(), caller) << name << " gets the focus";
        if (auto *grid = find<GridFixture>()) {
            EXPECT_TRUE(grid->TGrid->isActive()) << name;
        }
        if (auto *generator = find<GeneratorFixture>()) {
            EXPECT_EQ(generator->reloads, 1) << name;
        }
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
        // Answers are registered again for the next kind of caller.
        SetUp();
    }
}

} // namespace
