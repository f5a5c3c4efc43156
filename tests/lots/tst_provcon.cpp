/*
 * Tests the supplier query window frmCon_ProvCon, which is reached by name after
 * RegisterLotWindows, against a test server whose vekGetProveedores option 07 answers with two
 * suppliers. Enter in the Consulta box sends the text as typed, with its quotes doubled, and fills
 * the grid below a header row. A double-click on a supplier row opens frmCat_LotesDocumentos for
 * that supplier's id, disables the query and records it as gHand.gCallerForm until the documents
 * window unloads. A double-click on the header or on an empty list opens nothing, and Esc closes
 * the query.
 */
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "DocumentsFixture.h"
#include "lots/Register.h"
#include "lots/frmCat_LotesDocumentos.h"
#include "lots/frmCon_ProvCon.h"
#include "platform/ui/Grid.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Fixture on top of DocumentsTest that adds a supplier reply for option 07.
class ProvConTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // Matched on Opcion alone, so any search text gets both suppliers unless a rule with more
        // parameters is added, as the ZZZ test does.
        server.on(QStringLiteral("vekGetProveedores"), {{"Opcion", "07"}})
            .rows({"IdProveedor", "Nombre", "RazonSocial", "Nit", "Pais"},
                  {{"P001", "ANDINOS", "LABORATORIOS ANDINOS, S.A.", "1234567-8", "GUATEMALA"},
                   {"P002", "D'ORO", "DISTRIBUIDORA D'ORO, S.A.", "CF", "EL SALVADOR"}});
    }
    // The window as the main window's option IN2 reaches it: by its name.
    frmCon_ProvCon &openQuery()
    {
        // The windows must be registered before Window() can find this name.
        RegisterLotWindows();
        auto *w = dynamic_cast<frmCon_ProvCon *>(&Window(QStringLiteral("frmCon_ProvCon")));
        EXPECT_TRUE(w);
        w->showForm();
        return *w;
    }
};

TEST_F(ProvConTest, SearchSendsTheTextAsTypedAndListsTheSuppliers)
{
    frmCon_ProvCon &w = openQuery();
    EXPECT_EQ(w.caption(), QStringLiteral("Consulta de Proveedores"));
    ui::Grid *grid = w.vsData();
    // Before any search the grid holds only its header row.
    EXPECT_EQ(grid->rows(), 1);

    // Enter with an empty box still queries, with an empty @Consulta.
    QTest::keyClick(w.Consulta(), Qt::Key_Return);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetProveedores @Opcion='07', @Consulta=''"));

    QTest::keyClicks(w.Consulta(), QStringLiteral("d'oro s.a."));
    QTest::keyClick(w.Consulta(), Qt::Key_Return);
    // The text is sent as typed, in lower case, with its quote doubled.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetProveedores @Opcion='07', @Consulta='d''oro s.a.'"));
    // block(0, 1, 2, 5) takes rows 0 through 2 from column 1 on: the headings, then both
    // suppliers.
    EXPECT_EQ(grid->block(0, 1, 2, 5),
              (std::vector<QStringList>{{"Codigo", "Nombre Comercial", "Razon Social", "Nit / Nif", "Pais"},
                                        {"P001", "ANDINOS", "LABORATORIOS ANDINOS, S.A.", "1234567-8", "GUATEMALA"},
                                        {"P002", "D'ORO", "DISTRIBUIDORA D'ORO, S.A.", "CF", "EL SALVADOR"}}));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ProvConTest, DoubleClickOpensTheSuppliersDocumentsAndTheirCloseGivesTheQueryBack)
{
    server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "09"}})
        .rows({"IdDocumento", "NombreArchivo", "oLink", "Proveedor", "TipoArticulo", "TipoDocumento", "Descripcion",
               "IdUSuario", "Fecha", "Vence", "Notas"},
              {{40, "40.pdf", "", "ANDINOS", "", "REGISTRO SANITARIO", "Registro", "ana", QVariant(), QVariant(), ""}});
    frmCon_ProvCon &w = openQuery();
    QTest::keyClick(w.Consulta(), Qt::Key_Return);
    processEvents(); // the desktop's activations of the query are over
    const size_t before = server.statements().size();

    // Row 2 is the second supplier, since row 0 holds the headings, so P002 is the id sent to the
    // documents query.
    doubleClick(w.vsData(), 2, frmCon_ProvCon::ColNombre);

    auto *docs = ui::FormRegistry::find<frmCat_LotesDocumentos>();
    ASSERT_TRUE(docs);
    EXPECT_EQ(docs->caption(), QStringLiteral("Documentos del Proveedor"));
    EXPECT_EQ(server.textsSince(before),
              QStringList{QStringLiteral("Exec vekGetDocumentos @Opcion='09', @IdProveedor='P002'")});
    // The ColPdt column is hidden when the documents window is opened for a supplier.
    EXPECT_TRUE(docs->vsData()->colHidden(frmCat_LotesDocumentos::ColPdt));
    // The name cell holds a location built from the supplier id P002 and the file name 40.pdf.
    EXPECT_EQ(docs->vsData()->text(1, frmCat_LotesDocumentos::ColNombre),
              QStringLiteral("http://docs.quorvantela.test/ftpProveedores/P002/40.pdf"));
    EXPECT_FALSE(w.isEnabled());
    // The query is recorded as the caller, and it is enabled again once the documents window
    // unloads.
    EXPECT_EQ(gHand.gCallerForm, &w);

    docs->unload();
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(ProvConTest, DoubleClickOnTheHeadingOrAnEmptyListOpensNothingAndEscCloses)
{
    // This rule also matches Consulta ZZZ, so that search returns no rows while others still get
    // both suppliers.
    server.on(QStringLiteral("vekGetProveedores"), {{"Opcion", "07"}, {"Consulta", "ZZZ"}})
        .rows({"IdProveedor", "Nombre", "RazonSocial", "Nit", "Pais"}, {});
    frmCon_ProvCon &w = openQuery();
    QTest::keyClick(w.Consulta(), Qt::Key_Return);
    QHeaderView *header = w.vsData()->horizontalHeader();
    // Double-clicks four pixels into the ColNombre heading; a heading is not a supplier, so
    // nothing opens.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(header->sectionViewportPosition(frmCon_ProvCon::ColNombre) + 4, header->height() / 2));
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmCat_LotesDocumentos>());

    QTest::keyClicks(w.Consulta(), QStringLiteral("ZZZ"));
    QTest::keyClick(w.Consulta(), Qt::Key_Return);
    // An empty result leaves only the header row.
    EXPECT_EQ(w.vsData()->rows(), 1);
    // With no supplier rows, a double-click inside the list area finds nothing to open.
    QTest::mouseDClick(w.vsData()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmCat_LotesDocumentos>());

    QTest::keyClick(w.Consulta(), Qt::Key_Escape);
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmCon_ProvCon>());
}

TEST_F(ProvConTest, TheDocumentsWindowIsReachedByName)
{
    RegisterLotWindows();
    EXPECT_TRUE(dynamic_cast<frmCat_LotesDocumentos *>(&Window(QStringLiteral("frmCat_LotesDocumentos"))));
}

} // namespace
