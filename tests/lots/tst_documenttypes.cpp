/*
 * Tests the document-type catalog window against the scripted server: listing the types of one
 * document category, adding, renaming and deleting a type, and what an empty list does. The
 * fixture stores the category in gHand.gIdOpcionDoc before each window opens, and SetUp scripts
 * category 1 with two types, 3 CERTIFICADO and 7 FICHA TECNICA. Actions are found by their object
 * names "N", "M" and "E" and triggered directly. Dialog answers are queued before the trigger that
 * shows the box, and the server's statement log is read afterwards to see what was sent.
 */
#include <cstring>

#include <QAction>

#include "DocumentsFixture.h"
#include "lots/frmCat_LotesDocumentosTipos.h"
#include "platform/ui/ListView.h"

using namespace qinv;
using namespace qinv::test;

namespace {

using Tipos = frmCat_LotesDocumentosTipos;

class DocumentTypesTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "05"}, {"IdOpcionDoc", "1"}})
            .rows({"IdTipoDocumento", "TipoDocumento"}, {{3, "CERTIFICADO"}, {7, "FICHA TECNICA"}});
    }
    // The category is stored before open<Tipos>() so the window lists that category; the default
    // "1" matches the rows scripted in SetUp.
    Tipos &openTypes(const QString &category = QStringLiteral("1"))
    {
        gHand.gIdOpcionDoc = category;
        return open<Tipos>();
    }
    // Counts every vekGetDocumentos call so far; tests compare it before and after an action to
    // tell whether the list was read again.
    int listings() const { return int(server.calls(QStringLiteral("vekGetDocumentos")).size()); }
    void trigger(Tipos &w, const char *key) { child<QAction>(w, key)->trigger(); }
};

TEST_F(DocumentTypesTest, ListsTheTypesOfTheDocumentsWindowsCategoryOnly)
{
    server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "05"}, {"IdOpcionDoc", "2"}})
        .rows({"IdTipoDocumento", "TipoDocumento"}, {{11, "FICHA DE SEGURIDAD"}});
    Tipos &w = openTypes(QStringLiteral("2"));
    EXPECT_EQ(w.caption(), QStringLiteral("Tipos de Documentos"));
    // Opcion is sent quoted while IdOpcionDoc goes as a bare number.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetDocumentos @Opcion='05', @IdOpcionDoc=2"));
    ui::ListView *list = w.lvData();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->text(0), QStringLiteral("11"));
    EXPECT_EQ(list->subItem(0, 1), QStringLiteral("FICHA DE SEGURIDAD"));
    EXPECT_EQ(list->columnTitle(0), QStringLiteral("IdTipoDocumento"));
    EXPECT_EQ(list->columnTitle(1), QStringLiteral("Tipo Documento"));
}

TEST_F(DocumentTypesTest, AddSendsTheTypedNameCutTo50AndReloadsUnlessRefused)
{
    // The 21-character prefix plus 45 X makes 66 characters; the window keeps the first 50, so the
    // expected name ends after 29 X, with the apostrophe counted once.
    const QString longName = QStringLiteral("CERTIFICADO D'ORIGEN ") + QString(45, QLatin1Char('X'));
    struct Case {
        const char *what;
        std::optional<QString> typed;
        const char *error; // the server's answer; nullptr: nothing is sent
        const char *sentName;
        bool reloads;
    };
    // A null error sends nothing, an empty error string is the server accepting, and a non-empty
    // one is a refusal shown in a second box; cancelling and an empty entry still read the list
    // again, and only a refusal skips the reload.
    const Case cases[] = {
        {"cancelled", std::nullopt, nullptr, nullptr, true},
        {"empty", QString(), nullptr, nullptr, true},
        {"long, with a quote", longName, "", "CERTIFICADO D'ORIGEN XXXXXXXXXXXXXXXXXXXXXXXXXXXXX", true},
        {"refused", QStringLiteral("CERTIFICADO"), "EL TIPO YA EXISTE", "CERTIFICADO", false},
    };
    Tipos &w = openTypes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Only the cases that reach the server script an answer for option 02.
        if (c.error)
            server.on(QStringLiteral("vekSetDocumentos"), {{"Opcion", "02"}})
                .row({"Error"}, {QString::fromUtf8(c.error)});
        const int listed = listings();
        const size_t before = server.statements().size();
        dialogs.answerInput(c.typed);
        trigger(w, "N");

        const bool refused = c.error && *c.error;
        // A refusal leaves two new boxes, the prompt and then the error; otherwise only the prompt
        // is shown, so boxes[0] is always the prompt.
        const std::vector<Box> boxes = lastBoxes(refused ? 2 : 1);
        const Box &input = boxes[0];
        EXPECT_EQ(input.kind, Box::Kind::Input);
        EXPECT_EQ(input.text, QStringLiteral("Ingrese Tipo"));
        EXPECT_EQ(input.title, QStringLiteral("Tipo Documento"));
        // The add prompt starts empty, unlike the rename prompt, which is filled with the current
        // name.
        EXPECT_EQ(input.value, QString());
        const auto sent = server.calls(QStringLiteral("vekSetDocumentos"));
        if (c.sentName) {
            // `before` indexes the first statement logged after the trigger, which is the add
            // itself.
            const Statement &st = server.statements()[before];
            EXPECT_EQ(st.procedure, QStringLiteral("vekSetDocumentos"));
            EXPECT_EQ(st.paramNames(), (QStringList{"Opcion", "TipoDocumento", "IdUsuario", "IdOpcionDoc"}));
            EXPECT_EQ(st.param(QStringLiteral("Opcion")), QStringLiteral("02"));
            EXPECT_EQ(st.param(QStringLiteral("TipoDocumento")), QString::fromUtf8(c.sentName));
            // Checks that the received name has exactly as many characters as sentName, so no
            // extra text slipped past the cut.
            EXPECT_EQ(st.param(QStringLiteral("TipoDocumento")).size(), qsizetype(std::strlen(c.sentName)));
            EXPECT_EQ(st.param(QStringLiteral("IdUsuario")), QStringLiteral("ana"));
            EXPECT_EQ(st.param(QStringLiteral("IdOpcionDoc")), QStringLiteral("1"));
            EXPECT_FALSE(st.find(QStringLiteral("IdOpcionDoc"))->quoted);
        } else {
            // With nothing to send, the only new statement is the reload of the list.
            EXPECT_EQ(server.statements().size(), before + 1) << "only the list is read again";
        }
        if (refused) {
            const Box &box = boxes[1];
            EXPECT_EQ(box.text, QString::fromUtf8(c.error));
            EXPECT_EQ(box.title, QStringLiteral("Error"));
        }
        EXPECT_EQ(listings(), listed + (c.reloads ? 1 : 0));
    }
    // Guards the table itself: the expected cut name must be exactly 50 characters long.
    EXPECT_EQ(std::string(cases[2].sentName).size(), 50U);
}

TEST_F(DocumentTypesTest, RenameOffersTheCurrentNameAndSendsTheSelectedKey)
{
    // An empty Error column means the server accepted the rename.
    server.on(QStringLiteral("vekSetDocumentos"), {{"Opcion", "03"}}).row({"Error"}, {QString()});
    Tipos &w = openTypes();
    // Row 1 is type 7, FICHA TECNICA, from the rows scripted in SetUp.
    w.lvData()->setSelectedRow(1);
    dialogs.answerInput(QStringLiteral("FICHA TECNICA 2025"));
    const int listed = listings();
    trigger(w, "M");
    const Box input = dialogs.takeOne();
    EXPECT_EQ(input.text, QStringLiteral("Ingrese Tipo"));
    EXPECT_EQ(input.value, QStringLiteral("FICHA TECNICA"));
    // The selected row's key is appended as IdTipoDocumento after the same parameters an add
    // sends.
    EXPECT_EQ(server.calls(QStringLiteral("vekSetDocumentos")).back().text,
              QStringLiteral("Exec vekSetDocumentos @Opcion='03', @TipoDocumento='FICHA TECNICA 2025', "
                             "@IdUsuario='ana', @IdOpcionDoc=1,@IdTipoDocumento=7"));
    EXPECT_EQ(listings(), listed + 1);
}

TEST_F(DocumentTypesTest, DeleteAsksWithTheTypesNameAndShowsARefusal)
{
    Tipos &w = openTypes();
    w.lvData()->setSelectedRow(1);

    // Declining must send no delete, yet the list is still read once more.
    dialogs.answer(ui::Answer::No);
    int listed = listings();
    trigger(w, "E");
    Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Desea elminiar el tipo FICHA TECNICA"));
    EXPECT_EQ(box.title, QStringLiteral("Eliminar?"));
    EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetDocumentos")).empty());
    EXPECT_EQ(listings(), listed + 1) << "No reads the list again";

    server.on(QStringLiteral("vekSetDocumentos"), {{"Opcion", "04"}})
        .row({"Error"}, {QStringLiteral("EL TIPO TIENE DOCUMENTOS")});
    dialogs.answer(ui::Answer::Yes);
    listed = listings();
    // Row 1 is selected again after the reload that the No answer caused, so the delete targets
    // type 7.
    w.lvData()->setSelectedRow(1);
    trigger(w, "E");
    // The confirmation is the first of the two boxes and the refusal is the second.
    box = lastBoxes(2)[1];
    EXPECT_EQ(box.text, QStringLiteral("EL TIPO TIENE DOCUMENTOS"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_EQ(server.calls(QStringLiteral("vekSetDocumentos")).back().text,
              QStringLiteral("Exec vekSetDocumentos @Opcion='04', @IdTipoDocumento=7"));
    // A refused delete does not read the list again and both rows stay listed.
    EXPECT_EQ(listings(), listed);
    EXPECT_EQ(w.lvData()->count(), 2);
}

TEST_F(DocumentTypesTest, ChangeAndDeleteDoNothingOnAnEmptyList)
{
    // Category 3 is scripted with no rows, so no row can be selected.
    server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "05"}, {"IdOpcionDoc", "3"}})
        .rows({"IdTipoDocumento", "TipoDocumento"}, {});
    Tipos &w = openTypes(QStringLiteral("3"));
    const size_t before = server.statements().size();
    trigger(w, "M");
    trigger(w, "E");
    // With no row, neither action sends a statement or shows a box.
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
