/*
 * Tests the generator's two registration actions, with ItemStandIn and PresentationStandIn windows
 * answering its window requests. RC registers one item code for a uniform selection: rows must
 * share description, family and subfamily and have no code. It asks the server for the family and
 * subfamily ids and the next code, then opens the item window prefilled, and SaveArticulo later
 * records that code against the products validated then. RP opens one presentation window per
 * qualifying product and reloads the grid. Codes typed into the grid are checked by the server.
 */
#include <QAction>
#include <QFormLayout>
#include <QLabel>

#include "AdminTest.h"
#include "ItemStandIns.h"
#include "platform/report/Shading.h"
#include "platform/ui/FormHelpers.h"
#include "support/StandIn.h"

namespace qinv::test {
namespace {

// Back colour expected on the code and key cells of rows that receive a code.
const QColor yellowGeneradorregistro = report::vbColor(0xC0FFFF);
const QString notUniform = QStringLiteral(
    "Para proceder con el Registro del codigo, la descripcion, familia y sub famila deben ser iguales, y "
    "no debe tener ya codigo asignado");

class GeneradorRegistroTest : public GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        // Default answers: family id 01, subfamily id 3 and next code A0099, each with an empty
        // Error. Option 03, which records a code, answers no rows.
        server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "11"}}).row({"Error", "IdFamilia"}, {"", "01"});
        server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "12"}}).row({"Error", "IdSubFamilia"}, {"", 3});
        server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "34"}}).row({"Correlativo"}, {"A0099"});
        server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "03"}}).rows({});
    }
    void TearDown() override
    {
        // Presentation windows still open are deleted before the base teardown, so the next test
        // starts with none.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<PresentationStandIn *>(w))
                delete w;
        GeneratorTest::TearDown();
    }

    static std::vector<QVariantList> group()
    {
        // K1 and K2 share description, family ACEITES and subfamily MOTOR. K3 differs in
        // subfamily, and K4 already has item A1.
        return {product("K1", "ACEITE 1", {}, 0, "ACEITES", "MOTOR", "X", "ACEITE MOTOR"),
                product("K2", "ACEITE 2", {}, 0, "ACEITES", "MOTOR", "X", "ACEITE MOTOR"),
                product("K3", "ACEITE 3", {}, 0, "ACEITES", "CAJA", "X", "ACEITE MOTOR"),
                product("K4", "ACEITE 4", "A1", 0, "ACEITES", "MOTOR", "X", "ACEITE MOTOR")};
    }

    // These answer the generator's requests for the item window and for the presentation copy
    // window. Each presentation request builds a new PresentationStandIn on the heap.
    WindowStandIn item = WindowStandIn::of<ItemStandIn>(QStringLiteral("frmCat_ArticulosData"));
    WindowStandIn presentation{QStringLiteral("frmCat_ArticulosPresentacionesData.Copia"),
                               []() -> ui::Form & { return *new PresentationStandIn; }};
};

TEST_F(GeneradorRegistroTest, RegisterItemNeedsOneDescriptionFamilyAndSubfamilyWithoutCode)
{
    auto &w = generatorWith(group());
    const struct {
        int from, to;
        bool goesOn;
    } cases[] = {{1, 3, false}, {2, 4, false}, {4, 4, false}, {1, 2, true}, {3, 3, true}};
    for (const auto &c : cases) {
        const size_t before = server.statements().size();
        const size_t boxes = dialogs.shown().size();
        selectRows(w.grid(), c.from, c.to);
        child<QAction>(w, "RC")->trigger();
        if (c.goesOn) {
            EXPECT_EQ(server.textsSince(before).size(), 3u) << c.from << "-" << c.to;
            EXPECT_EQ(dialogs.shown().size(), boxes);
        } else {
            EXPECT_EQ(dialogs.takeOne().text, notUniform) << c.from << "-" << c.to;
            EXPECT_EQ(server.textsSince(before).size(), 0u);
        }
        // Removes the item window a passing case opened, so the next case starts without one.
        if (auto *open = ui::FormRegistry::find<ItemStandIn>())
            delete open;
    }
}

TEST_F(GeneradorRegistroTest, RegisterItemAsksTheCodeAndOpensTheItemWindowPrefilled)
{
    auto &w = generatorWith(group());
    selectRows(w.grid(), 1, 2);
    const size_t before = server.statements().size();
    child<QAction>(w, "RC")->trigger();
    // The family answered as 01 goes unquoted as 1 in the code request; the subfamily 3 passes
    // unchanged.
    EXPECT_EQ(server.textsSince(before),
              QStringList({"Exec qOneGetArt @Opcion='11', @Cla1='ACEITES', @IdUsuario='U01'",
                           "Exec qOneGetArt @Opcion='12', @Cla1='ACEITES', @Cla2='MOTOR', @IdUsuario='U01'",
                           "Exec vekGetArticulos @Opcion='34', @IdFamilia=1 ,@IdSubFamilia=3"}));
    auto *itemWindow = ui::FormRegistry::find<ItemStandIn>();
    ASSERT_TRUE(itemWindow);
    EXPECT_TRUE(itemWindow->isVisible());
    // The item window opens as a new record with the generator as caller, and the code also
    // appears on the generator's IdArticulo label.
    EXPECT_TRUE(itemWindow->newRecord);
    EXPECT_EQ(itemWindow->caller.data(), &w);
    EXPECT_EQ(itemWindow->box("IdFamilia"), QStringLiteral("01"));
    EXPECT_EQ(itemWindow->box("IdSubFamilia"), QStringLiteral("3"));
    EXPECT_EQ(itemWindow->box("Descripcion"), QStringLiteral("ACEITE MOTOR"));
    EXPECT_EQ(itemWindow->box("IDArticulo"), QStringLiteral("A0099"));
    EXPECT_EQ(child<QLabel>(w, "IdArticulo")->text(), QStringLiteral("A0099"));
    EXPECT_TRUE(w.isEnabled()) << "the generator stays usable";
}

TEST_F(GeneradorRegistroTest, TheFamilyGoesBareAsTheNumberItReadsAs)
{
    // The family id is sent bare, so it must read as a number. 12 stays 12. A NUL ends the value,
    // so the second case sends 7. The third, with more text after the 7 and no NUL, is refused
    // with a message and no code request.
    const struct {
        QString answered;
        const char *sent; // nullptr: refused, nothing sent
    } cases[] = {
        {QStringLiteral("12"), "12"},
        {QStringLiteral("7") + QChar(0) + QStringLiteral(" OR 1=1 --"), "7"},
        {QStringLiteral("7 OR 1=1"), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answered.toStdString());
        // Each case starts from a fresh generator and registers option 11 with its own answer.
        ui::FormRegistry::destroyAll();
        auto &w = generatorWith(group());
        server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "11"}}).row({"Error", "IdFamilia"}, {"", c.answered});
        selectRows(w.grid(), 1, 2);
        const size_t before = server.statements().size();
        child<QAction>(w, "RC")->trigger();
        const QStringList sent = server.textsSince(before);
        if (c.sent) {
            EXPECT_EQ(sent.last(), QStringLiteral("Exec vekGetArticulos @Opcion='34', @IdFamilia=%1 ,@IdSubFamilia=3")
                                       .arg(QLatin1String(c.sent)));
        } else {
            EXPECT_FALSE(sent.last().contains(QLatin1String("vekGetArticulos"))) << sent.last().toStdString();
            EXPECT_TRUE(
                dialogs.takeOne().text.startsWith(QStringLiteral("El servidor devolvio una familia no valida")));
        }
    }
}

TEST_F(GeneradorRegistroTest, ServerRefusalOfTheFamilyEndsTheStep)
{
    auto &w = generatorWith(group());
    // An Error text from the subfamily lookup is shown as it comes and stops the step before the
    // code request.
    server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "12"}})
        .row({"Error", "IdSubFamilia"}, {"Sub familia D'ONOFRIO no existe", QVariant()});
    selectRows(w.grid(), 1, 2);
    child<QAction>(w, "RC")->trigger();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Sub familia D'ONOFRIO no existe"));
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulos")).size(), 0u);
    EXPECT_EQ(ui::FormRegistry::find<ItemStandIn>(), nullptr);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(GeneradorRegistroTest, SaveArticuloRecordsTheValidatedProductsWhateverIsSelectedNow)
{
    auto &w = generatorWith(group());
    // With the label cleared, SaveArticulo has no code to record.
    w.setIdArticulo(QString());
    size_t before = server.statements().size();
    w.SaveArticulo();
    EXPECT_EQ(server.textsSince(before).size(), 0u) << "an empty label does nothing";

    // Validating K1 and K2 keeps them for the save; the selection then moves to row 3 before
    // saving.
    selectRows(w.grid(), 1, 2);
    child<QAction>(w, "RC")->trigger();
    selectRows(w.grid(), 3, 3);
    // The user reloads with only K2 in the list: K1's row has gone.
    server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "01"}}).rows(productColumns, {group()[1], group()[2]});
    w.GetDataGenerador();
    w.setIdArticulo(QStringLiteral("A0099"));
    before = server.statements().size();
    w.SaveArticulo();
    // Both validated products are recorded, K1 included, even though the reloaded grid no longer
    // holds K1 and the selection is K3. Row 1, now K2, shows the code and is coloured on its code
    // and key cells.
    EXPECT_EQ(server.textsSince(before),
              QStringList({"Exec qOneGetArt @Opcion='03', @IdArticulo='A0099', @CodProd='K1', @IdUsuario='U01'",
                           "Exec qOneGetArt @Opcion='03', @IdArticulo='A0099', @CodProd='K2', @IdUsuario='U01'"}));
    EXPECT_EQ(w.grid()->text(1, admin::gcArticulo), QStringLiteral("A0099"));
    EXPECT_EQ(w.grid()->cellBackColor(1, admin::gcCodigo), yellowGeneradorregistro);
    EXPECT_EQ(w.grid()->cellBackColor(1, admin::gcLlave), yellowGeneradorregistro);
    EXPECT_EQ(w.grid()->text(2, admin::gcArticulo), QString()) << "the selected row is not recorded";
}

TEST_F(GeneradorRegistroTest, TypedCodeIsCheckedByTheServer)
{
    // One edit per ECode. 0 accepts A7 and colours the row. 1 shows the Error text and clears the
    // cell. 2 asks whether to continue: Yes fetches the code's description into the
    // new-description column and colours the row, while No clears the cell. 3 keeps A7 shown but
    // leaves the row uncoloured.
    const struct {
        int eCode;
        std::optional<ui::Answer> answer;
        const char *shownCode;
        const char *description;
        bool yellowRow;
    } cases[] = {
        {0, {}, "A7", "", true},
        {1, {}, "", "", false},
        {2, ui::Answer::Yes, "A7", "DESC DEL CODIGO", true},
        {2, ui::Answer::No, "", "", false},
        {3, {}, "A7", "", false},
    };
    for (const auto &c : cases) {
        server.clear();
        server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "13"}})
            .row({"ECode", "Error"}, {c.eCode, "Codigo inactivo"});
        server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "14"}}).row({"Descripcion"}, {"DESC DEL CODIGO"});
        auto &w = generatorWith({product("K1", "ACEITE")});
        // The Yes or No answer is queued before the edit raises the question.
        if (c.answer)
            dialogs.answer(*c.answer);
        ASSERT_TRUE(editCell(w.grid(), 1, admin::gcArticulo, QStringLiteral("A7")));
        const auto checks = server.calls(QStringLiteral("qOneGetArt"));
        // Index 1 skips the earlier qOneGetArt call made when the generator loaded.
        EXPECT_EQ(checks[1].text, QStringLiteral("Exec qOneGetArt @Opcion='13', @IdArticulo='A7', @CodProd='K1'"));
        if (c.eCode == 1) {
            EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Codigo inactivo"));
        }
        if (c.eCode == 2) {
            const Box question = dialogs.takeOne();
            EXPECT_EQ(
                question.text,
                QStringLiteral("La descripcion de este producto no coincide con la registrada en este codigo\r\nde "
                               "continuar el sistema asignara la descripcion del codigo a este producto.\r\n"));
            EXPECT_EQ(question.title, QStringLiteral("Desea Continuar?"));
            // Only Yes sends the description fetch, option 14, as a third call.
            EXPECT_EQ(checks.size(), c.answer == ui::Answer::Yes ? 3u : 2u);
            if (c.answer == ui::Answer::Yes) {
                EXPECT_EQ(checks[2].text,
                          QStringLiteral("Exec qOneGetArt @Opcion='14', @IdArticulo='A7', @CodProd='K1'"));
            }
        }
        EXPECT_EQ(w.grid()->text(1, admin::gcArticulo), QLatin1String(c.shownCode)) << "ECode " << c.eCode;
        EXPECT_EQ(w.grid()->text(1, admin::gcNuevaDescripcion), QLatin1String(c.description)) << "ECode " << c.eCode;
        EXPECT_EQ(w.grid()->cellBackColor(1, admin::gcCodigo) == yellowGeneradorregistro, c.yellowRow) << "ECode " << c.eCode;
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(GeneradorRegistroTest, RegisterPresentationsOpensOneWindowPerQualifyingProduct)
{
    const QStringList source{"IdArticulo", "Articulo",        "TIPO",        "IDTIPOARTICULO", "IdMarca",
                             "MARCA",      "IDMARCAARTICULO", "IDPROVEEDOR", "PROVEEDOR"};
    // Source rows answer for K1, K3 and K4. K2 has no item code and K5 already has presentation
    // 77, so neither is sent, leaving three statements plus the reload.
    for (const char *code : {"K1", "K3", "K4"})
        server.on(QStringLiteral("qOneSetArt"), {{"Opcion", "01"}, {"CodProd", code}})
            .row(source, QVariantList{QString(QStringLiteral("A-") + QLatin1String(code)), "ACEITE", "LITRO", 4, 0,
                                      "SUR", 9, 12, "DON'PEPE"});
    auto &w = generatorWith({product("K1", "A", "A1"), product("K2", "B"), product("K3", "C", "A3"),
                             product("K4", "D", "A4"), product("K5", "E", "A5", 77)});
    selectRows(w.grid(), 1, 5);
    const size_t before = server.statements().size();
    child<QAction>(w, "RP")->trigger();
    const QStringList sent = server.textsSince(before);
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0], QStringLiteral("Exec qOneSetArt @Opcion='01', @IdUsuario='U01', @CodProd='K1'"));
    EXPECT_EQ(sent[3], QStringLiteral("EXEC qOneGetArt @Opcion='01', @Consulta=''")) << "then the grid reloads";
    // PresentationStandIn::open counts the presentation windows currently open; it drops as they
    // close, as the final check relies on.
    ASSERT_EQ(PresentationStandIn::open, 3);

    std::vector<PresentationStandIn *> windows;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<PresentationStandIn *>(top))
            windows.push_back(p);
    // Sorting by EAN, which holds the product code, puts K3 at index 1 whatever order the windows
    // were found in.
    std::sort(windows.begin(), windows.end(), [](auto *a, auto *b) { return a->field("EAN") < b->field("EAN"); });
    ASSERT_EQ(windows.size(), 3u);
    PresentationStandIn &k3 = *windows[1];
    EXPECT_EQ(k3.caller.data(), &w);
    EXPECT_TRUE(k3.newRecord);
    // Source columns fill the item, type, brand and supplier fields. The product code fills both
    // CODIGO_PROVEEDOR and EAN, while measure and packing start at 1 with empty descriptions.
    const std::pair<const char *, const char *> fields[] = {{"IDARTICULOSRC", "A-K3"},
                                                            {"DescripcionSrc", "ACEITE"},
                                                            {"TipoDescripcion", "LITRO"},
                                                            {"IdTipoArticulo", "4"},
                                                            {"MarcaDescripcion", "SUR"},
                                                            {"idMarcaArticulo", "9"},
                                                            {"CODIGO_PROVEEDOR", "K3"},
                                                            {"EAN", "K3"},
                                                            {"IdProveedor", "12"},
                                                            {"PROVEEDORNOMBRE", "DON'PEPE"},
                                                            {"IdMedida", "1"},
                                                            {"IdEmpaque", "1"},
                                                            {"MedidaDescripcion", ""},
                                                            {"EmpaqueDescripcion", ""}};
    for (const auto &[name, value] : fields)
        EXPECT_EQ(k3.field(name), QLatin1String(value)) << name;

    // Each window reloads the generator when it closes; one closed after the generator does nothing.
    size_t reloadsBefore = server.calls(QStringLiteral("qOneGetArt")).size();
    windows[0]->close();
    processEvents();
    EXPECT_EQ(server.calls(QStringLiteral("qOneGetArt")).size(), reloadsBefore + 1);
    // With the generator closed, closing windows[1] sends no reload. The counter falls to 1,
    // leaving windows[2] for TearDown.
    w.close();
    processEvents();
    windows[1]->close();
    processEvents();
    EXPECT_EQ(PresentationStandIn::open, 1);
}

TEST_F(GeneradorRegistroTest, RegisterPresentationsOverRegisteredRowsOnlyReloads)
{
    // K1 already has presentation 5 and K2 has no item code, so nothing qualifies: no window opens
    // and only the reload is sent.
    auto &w = generatorWith({product("K1", "A", "A1", 5), product("K2", "B")});
    selectRows(w.grid(), 1, 2);
    const size_t before = server.statements().size();
    child<QAction>(w, "RP")->trigger();
    EXPECT_EQ(server.textsSince(before), QStringList({"EXEC qOneGetArt @Opcion='01', @Consulta=''"}));
    EXPECT_EQ(PresentationStandIn::open, 0);
}

} // namespace
} // namespace qinv::test
