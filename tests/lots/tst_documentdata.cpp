// The document upload window: checks, numbering, the FTP upload into the
// owner's folder, and the record written at the central server and here.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "DocumentsFixture.h"
#include "lots/frmCat_LotesDocumentos.h"
#include "lots/frmCat_LotesDocumentosData.h"
#include "platform/ui/KeyCombo.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "support/StandIn.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The start of a new record's write. 1234 is the number stubbed for vekGetCorrelativo, and the
// file name is that number with the source file's extension, e.g. certificado.pdf becomes
// 1234.pdf.
const QString kCreate =
    QStringLiteral("Exec vekSetDocumentos @Opcion='01',@NombreArchivo='1234.pdf',@IdDocumento=1234");
// The start of a change's write. 77 is the id openUpload sets as the tag when newRecord is false.
const QString kChange = QStringLiteral("Exec vekSetDocumentos @Opcion='05',@IdDocumento=77");

class DocumentDataTest : public DocumentsTest {
protected:
    // Stubs every read the upload window makes: the default listing, document types (02), item
    // types (03), suppliers (04), the number 1234, and an answer with an empty Error column for
    // writes, which the tests treat as a good save. Folder "15" exists on the fake FTP. Tests that
    // reset the server call SetUp again to get these back.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // pdf() writes its files into this directory, so it must exist.
        ASSERT_TRUE(dir.isValid());
        server.on(QStringLiteral("vekGetDocumentos")).rows(lotColumns());
        server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "02"}})
            .rows({"TipoDocumento", "IdTipoDocumento"}, {{"CERTIFICADO", 3}, {"FICHA TECNICA", 4}});
        server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "03"}})
            .rows({"TipoArticulo", "IdTipoArticulo"}, {{"MATERIA PRIMA", 2}});
        server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "04"}})
            .rows({"Proveedor", "IdProveedor"}, {{"LABORATORIOS ANDINOS", "P'01"}});
        server.on(QStringLiteral("vekGetCorrelativo")).row({"Correlativo"}, {1234});
        server.on(QStringLiteral("vekSetDocumentos")).rows({"Error"});
        ftp.folders = {QStringLiteral("15")};
    }

public:
    // The documents window of the owner, then its "Nuevo" or "Modificar".
    frmCat_LotesDocumentosData &openUpload(int category, const QString &owner, bool newRecord = true)
    {
        // The documents window is opened first because the upload window is shown from it and
        // hands the focus back to it on close.
        OpenDocuments(nullptr, category, owner);
        auto &documents = ui::form<frmCat_LotesDocumentos>();
        // The upload window's mode comes from this global, so it is set before the window is
        // fetched and shown.
        gHand.gNewRecord = newRecord;
        auto &w = ui::form<frmCat_LotesDocumentosData>();
        // A change needs the id of the record it reads; 77 is the id kChange expects.
        if (!newRecord)
            w.setTag(QStringLiteral("77"));
        // The caller is disabled while the upload window is open and enabled and focused when it
        // closes.
        w.showFrom(&documents, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
        ui::activate(&w);
        return w;
    }
    // Writes a file of `bytes` 'x' characters, so the size checks and the uploaded bytes can be
    // compared exactly.
    QString pdf(qint64 bytes = 1000, const QString &name = QStringLiteral("certificado.pdf"))
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
        return path;
    }
    // setCurrentIndex alone does not emit activated, so each pick also emits it, as a user's
    // choice would. The item-type and supplier combos are set only when the item-type combo is
    // enabled and has entries.
    static void fill(frmCat_LotesDocumentosData &w, const QString &path, const QString &vence = {})
    {
        w.IdTipoDocumento()->setCurrentIndex(0);
        emit w.IdTipoDocumento()->activated(0);
        if (w.IdTipoArticulo()->isEnabled() && w.IdTipoArticulo()->count() > 0) {
            w.IdTipoArticulo()->setCurrentIndex(0);
            emit w.IdTipoArticulo()->activated(0);
            w.IdProveedor()->setCurrentIndex(0);
            emit w.IdProveedor()->activated(0);
        }
        // The apostrophe checks quote doubling in the written description.
        w.Descripcion()->setText(QStringLiteral("Certificado O'Neil"));
        w.Notas()->setPlainText(QStringLiteral("lote de junio"));
        w.tOrigen()->setText(path);
        // The expiry is typed as ddmmyyyy digits; left empty it means "no expiry" and @Vence is
        // left out of the write.
        w.Vence()->setText(vence);
    }
    static void grabar(frmCat_LotesDocumentosData &w) { child<QPushButton>(w, "btActualizar")->click(); }
    // Collects the text of every vekSetDocumentos call in order, so a test can slice off the
    // writes after a count with mid.
    QStringList writes() const
    {
        QStringList texts;
        for (const Statement &s : server.calls(QStringLiteral("vekSetDocumentos")))
            texts << s.text;
        return texts;
    }
    QTemporaryDir dir;
};

TEST_F(DocumentDataTest, EnterAndEscInTheNotesMoveToTheNextAndThePreviousField)
{
    auto &w = openUpload(1, QStringLiteral("15"));
    // Focus moves from key clicks need an active window, hence the wait.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    std::vector<QWidget *> reached;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        w.Notas()->setPlainText(QStringLiteral("lote de junio"));
        w.Notas()->setFocus();
        w.Notas()->moveCursor(QTextCursor::End);
        QTest::keyClick(w.Notas(), key);
        // Return in a plain-text edit would normally add a line break; an unchanged text shows the
        // key was taken for moving the focus.
        EXPECT_EQ(w.Notas()->toPlainText(), QStringLiteral("lote de junio")) << "no line break";
        EXPECT_NE(QApplication::focusWidget(), w.Notas());
        EXPECT_TRUE(w.isVisible()) << "Esc does not close the window";
        reached.push_back(QApplication::focusWidget());
    }
    // Both keys start from the notes, so two different targets show they move in opposite
    // directions.
    EXPECT_NE(reached[0], reached[1]) << "Enter goes forward, Esc back";
}

TEST_F(DocumentDataTest, EachCategoryWritesItsOwnerIntoTheRecord)
{
    struct Case {
        int category;
        const char *owner;
        const char *tail; // after the head, for a typed document of type 3
    };
    // The category decides which field carries the owner: 1 gives @IdLote=15, 2 @IdArticulo, 3
    // @IdProveedor, 4 @IdVersionFormula=9. The typed 31032026 is sent as '2026-03-31'. Categories
    // 3 and 4 send @IdTipoArticulo=0 and 4 an empty supplier.
    const Case cases[] = {
        {1, "15",
         ",@Descripcion='Certificado O''Neil',@IdUsuario='ana',@IdArticulo='',@IdLote=15,@IdOpcionDoc='1',"
         "@Vence='2026-03-31',@IdTipoDocumento=3,@IdTipoArticulo=2,@IdProveedor='P''01',@IdVersionFormula=0,"
         "@Notas='lote de junio'"},
        {2, "0042A",
         ",@Descripcion='Certificado O''Neil',@IdUsuario='ana',@IdArticulo='0042A',@IdLote=0,@IdOpcionDoc='2',"
         "@Vence='2026-03-31',@IdTipoDocumento=3,@IdTipoArticulo=2,@IdProveedor='P''01',@IdVersionFormula=0,"
         "@Notas='lote de junio'"},
        {3, "P'01",
         ",@Descripcion='Certificado O''Neil',@IdUsuario='ana',@IdArticulo='',@IdLote=0,@IdOpcionDoc='3',"
         "@Vence='2026-03-31',@IdTipoDocumento=3,@IdTipoArticulo=0,@IdProveedor='P''01',@IdVersionFormula=0,"
         "@Notas='lote de junio'"},
        {4, "9",
         ",@Descripcion='Certificado O''Neil',@IdUsuario='ana',@IdArticulo='',@IdLote=0,@IdOpcionDoc='4',"
         "@Vence='2026-03-31',@IdTipoDocumento=3,@IdTipoArticulo=0,@IdProveedor='',@IdVersionFormula=9,"
         "@Notas='lote de junio'"},
    };
    for (const Case &c : cases) {
        // Each case runs as a new record and as a change, and both must send the same tail.
        for (const bool newRecord : {true, false}) {
            SCOPED_TRACE(std::to_string(c.category) + (newRecord ? " new" : " change"));
            // The owner's folder is made to exist so a new record's upload needs no mkdir.
            ftp.folders.insert(QString::fromUtf8(c.owner));
            // The record a change reads (option 06), with item type and supplier matching each
            // category so that the change's tail equals the new record's.
            server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "06"}})
                .row({"IdTipoDocumento", "TipoDocumento", "IdTipoArticulo", "TipoArticulo", "IdProveedor", "Proveedor",
                      "Descripcion", "IdUsuarioCrea", "FechaCrea", "IdUsuarioModifica", "FechaModifica", "Vence",
                      "Notas"},
                     {3, "CERTIFICADO", c.category >= 3 ? 0 : 2, "MATERIA PRIMA", c.category == 4 ? "" : "P'01",
                      "LABORATORIOS ANDINOS", "viejo", "luis", QDateTime(QDate(2025, 5, 20), QTime(14, 7, 9)), "ana",
                      QDateTime(QDate(2025, 6, 1), QTime(9, 0)), QDate(2026, 1, 1), "viejas"});
            auto &w = openUpload(c.category, QString::fromUtf8(c.owner), newRecord);
            if (newRecord) {
                fill(w, pdf(), QStringLiteral("31032026"));
                // For a formula the supplier's tag is cleared so the write sends @IdProveedor=''.
                if (c.category == 4)
                    SetControlTag(w.IdProveedor(), QString());
            } else {
                // A change retypes only the free fields; the combos keep what the 06 read loaded.
                w.Descripcion()->setText(QStringLiteral("Certificado O'Neil"));
                w.Notas()->setPlainText(QStringLiteral("lote de junio"));
                w.Vence()->setText(QStringLiteral("31032026"));
            }
            // The server keeps calls across iterations, so only writes after this count belong to
            // this save.
            const size_t before = server.calls(QStringLiteral("vekSetDocumentos")).size();
            grabar(w);
            const QStringList sent = writes().mid(int(before));
            EXPECT_EQ(sent, QStringList{(newRecord ? kCreate : kChange) + QLatin1String(c.tail)});
            // A good save closes the window and shows no box.
            EXPECT_EQ(ui::FormRegistry::find<frmCat_LotesDocumentosData>(), nullptr) << "a save closes the window";
            EXPECT_TRUE(dialogs.shown().empty());
            // Destroying all forms and running the queued events lets the next iteration build
            // fresh windows.
            ui::FormRegistry::destroyAll();
            processEvents();
        }
    }
}

TEST_F(DocumentDataTest, TheChecksComeInOrderAndTakeNoNumberUntilTheyPass)
{
    struct Case {
        const char *name;
        std::function<void(DocumentDataTest &, frmCat_LotesDocumentosData &)> prepare;
        QString box; // empty: the document is saved
        bool numberTaken;
    };
    const auto valid = [](DocumentDataTest &t, frmCat_LotesDocumentosData &w) { fill(w, t.pdf()); };
    // Cases follow the order the checks run. Apart from the first, each starts from a valid fill
    // and breaks one thing, so the box is that check's message. Only the last case passes every
    // check and takes a number.
    const Case cases[] = {
        {"no type",
         [](DocumentDataTest &, frmCat_LotesDocumentosData &w) { w.Descripcion()->setText(QStringLiteral("x")); },
         "Debe seleccionar un tipo de documento", false},
        {"description of blanks",
         [&](DocumentDataTest &t, frmCat_LotesDocumentosData &w) {
             valid(t, w);
             w.Descripcion()->setText(QStringLiteral("   "));
         },
         "Debe Ingresar una descripcion al nombre", false},
        {"no path",
         [&](DocumentDataTest &t, frmCat_LotesDocumentosData &w) {
             valid(t, w);
             w.tOrigen()->clear();
         },
         "Debe seleccionar un archivo", false},
        {"a path to no file",
         [&](DocumentDataTest &t, frmCat_LotesDocumentosData &w) {
             valid(t, w);
             w.tOrigen()->setText(t.dir.filePath(QStringLiteral("no-existe.pdf")));
         },
         "Debe seleccionar un archivo", false},
        {"2,048,001 bytes", [](DocumentDataTest &t, frmCat_LotesDocumentosData &w) { fill(w, t.pdf(2048001)); },
         "No puede cargar archivos de mas de 2MB, Restructure su archivo", false},
        {"31 February",
         [](DocumentDataTest &t, frmCat_LotesDocumentosData &w) { fill(w, t.pdf(), QStringLiteral("31022026")); },
         "Ingrese una fecha válida de vencimiento o no ingrese valor alguno si no vence", false},
        {"2,048,000 bytes and no expiry",
         [](DocumentDataTest &t, frmCat_LotesDocumentosData &w) { fill(w, t.pdf(2048000)); },
         {},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the server and running SetUp again starts each case with fresh stubs and zero
        // recorded calls.
        server.clear();
        SetUp();
        auto &w = openUpload(1, QStringLiteral("15"));
        c.prepare(*this, w);
        grabar(w);
        EXPECT_EQ(server.calls(QStringLiteral("vekGetCorrelativo")).size(), c.numberTaken ? 1U : 0U);
        if (c.box.isEmpty()) {
            ASSERT_EQ(writes().size(), 1);
            EXPECT_FALSE(writes().front().contains(QStringLiteral("@Vence")));
        } else {
            EXPECT_EQ(dialogs.takeOne().text, c.box);
            EXPECT_TRUE(writes().isEmpty());
            EXPECT_TRUE(ftp.files.empty());
            EXPECT_TRUE(w.isVisible()) << "the window stays with its values";
        }
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(DocumentDataTest, TheFileGoesIntoTheOwnersFolderUnderItsNumber)
{
    struct Case {
        const char *name;
        std::function<void(FakeFtp &)> server;
        QStringList calls;
        QString box;
    };
    const QString login = QStringLiteral("login certis@ftp.quorvantela.test:21");
    // A folder that is already there is only checked; a missing one is made before the upload. A
    // refused login goes straight to close, and a failed transfer still tried its upload. Each
    // case ends with "close".
    const Case cases[] = {
        {"folder there", [](FakeFtp &) {}, {login, "exists 15", "upload 15/1234.PDF", "close"}, {}},
        {"folder missing",
         [](FakeFtp &f) { f.folders.clear(); },
         {login, "exists 15", "mkdir 15", "upload 15/1234.PDF", "close"},
         {}},
        {"login refused",
         [](FakeFtp &f) { f.refuseLogin = QStringLiteral("530 Login incorrect."); },
         {login, "close"},
         "Error al conectarse a:ftp.quorvantela.test'. Description: 530 Login incorrect."},
        {"transfer fails",
         [](FakeFtp &f) { f.failTransfer = QStringLiteral("426 Connection closed; transfer aborted."); },
         {login, "exists 15", "upload 15/1234.PDF", "close"},
         "426 Connection closed; transfer aborted."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ftp.calls.clear();
        ftp.files.clear();
        // The fake FTP is a fixture member, so its state is reset for each case.
        ftp.folders = {QStringLiteral("15")};
        ftp.refuseLogin.reset();
        ftp.failTransfer.reset();
        c.server(ftp);
        auto &w = openUpload(1, QStringLiteral("15"));
        // An upper-case extension shows the stored name keeps the source file's case: 1234.PDF.
        const QString path = pdf(3000, QStringLiteral("Certificado.PDF"));
        fill(w, path);
        // Counts value changes of the progress bar during the upload.
        QSignalSpy progress(w.pbCarga(), &QProgressBar::valueChanged);
        const size_t writesBefore = server.calls(QStringLiteral("vekSetDocumentos")).size();
        grabar(w);
        EXPECT_EQ(ftp.calls, c.calls);
        if (c.box.isEmpty()) {
            ASSERT_EQ(ftp.files.size(), 1U);
            EXPECT_EQ(ftp.files.front().bytes, QByteArray(3000, 'x'));
            EXPECT_GE(progress.count(), 2) << "the bar moves while the file goes";
            EXPECT_EQ(server.calls(QStringLiteral("vekSetDocumentos")).size(), writesBefore + 1);
            EXPECT_TRUE(writes().last().contains(QStringLiteral("@NombreArchivo='1234.PDF'")));
        } else {
            EXPECT_EQ(dialogs.takeOne().text, c.box);
            EXPECT_EQ(server.calls(QStringLiteral("vekSetDocumentos")).size(), writesBefore) << "nothing written";
            // The number is taken before the upload, so a failed upload still uses one up.
            EXPECT_EQ(server.calls(QStringLiteral("vekGetCorrelativo")).size(), 1U) << "the number is used up";
        }
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
        SetUp();
    }
}

// Agency id 05 makes the save take its number and make its first write at the central server, then
// write at the local one.
TEST_F(DocumentDataTest, AnAgencyNumbersAndWritesAtTheCentralServerFirstAndRetriesOnlyHere)
{
    gSys.gIdAgencia = QStringLiteral("05");
    const QString central = gSys.gCentralConnectionString;
    // The central write succeeds and the local one fails with a key violation, so the record
    // exists only centrally.
    server.on(QStringLiteral("vekSetDocumentos")).rows({"Error"}).server(QStringLiteral("SRVCENTRAL"));
    server.on(QStringLiteral("vekSetDocumentos")).fails(QStringLiteral("Violation of PRIMARY KEY"));
    auto &w = openUpload(1, QStringLiteral("15"));
    fill(w, pdf());
    grabar(w);
    EXPECT_EQ(server.calls(QStringLiteral("vekGetCorrelativo")).front().connectionString, central);
    std::vector<Statement> sent = server.calls(QStringLiteral("vekSetDocumentos"));
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0].connectionString, central);
    EXPECT_EQ(sent[1].connectionString, gLogin.gConnectionString);
    // The box says the record is already at the central server, and the window stays open for a
    // retry.
    EXPECT_TRUE(dialogs.takeOne().text.contains(QStringLiteral("YA ESTA GRABADO EN EL SERVIDOR CENTRAL")));
    ASSERT_TRUE(w.isVisible());

    // The next save writes here only, the same record, with no new number or upload.
    server.on(QStringLiteral("vekSetDocumentos")).rows({"Error"});
    w.Descripcion()->setText(QStringLiteral("cambiada"));
    grabar(w);
    sent = server.calls(QStringLiteral("vekSetDocumentos"));
    ASSERT_EQ(sent.size(), 3U);
    // The retry sends the same text as the failed local write, although the description was
    // retyped before it.
    EXPECT_EQ(sent[2].text, sent[1].text);
    EXPECT_EQ(sent[2].connectionString, gLogin.gConnectionString);
    // No second number is taken and no second file is uploaded.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetCorrelativo")).size(), 1U);
    EXPECT_EQ(ftp.files.size(), 1U);
    EXPECT_EQ(ui::FormRegistry::find<frmCat_LotesDocumentosData>(), nullptr);
}

TEST_F(DocumentDataTest, AChangeReadsTheRecordOnceAndCannotReplaceTheFile)
{
    server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "06"}})
        .row({"IdTipoDocumento", "TipoDocumento", "IdTipoArticulo", "TipoArticulo", "IdProveedor", "Proveedor",
              "Descripcion", "IdUsuarioCrea", "FechaCrea", "IdUsuarioModifica", "FechaModifica", "Vence", "Notas"},
             {4, "FICHA TECNICA", 2, "MATERIA PRIMA", "P'01", "LABORATORIOS ANDINOS", "Ficha", "luis",
              QDateTime(QDate(2025, 5, 20), QTime(14, 7, 9)), "ana", QDateTime(QDate(2025, 6, 1), QTime(9, 0)),
              QDate(2026, 1, 31), "notas"});
    auto &w = openUpload(1, QStringLiteral("15"), false);
    // The browse button is disabled in a change, so the file cannot be replaced.
    EXPECT_FALSE(w.btExaminar()->isEnabled());
    EXPECT_EQ(w.IdTipoDocumento()->currentText(), QStringLiteral("FICHA TECNICA"));
    EXPECT_EQ(ControlTag(w.IdTipoDocumento()), QStringLiteral("4"));
    EXPECT_EQ(w.Descripcion()->text(), QStringLiteral("Ficha"));
    // The expiry shows as dd-MM-yyyy and the creation time as dd-MMM-yyyy with a 12-hour clock,
    // e.g. 14:07:09 becomes 02:07:09 PM.
    EXPECT_EQ(w.Vence()->text(), QStringLiteral("31-01-2026"));
    EXPECT_EQ(child<QLabel>(w, "FechaCrea")->text(), QStringLiteral("20-may-2025 02:07:09 PM"));
    EXPECT_EQ(child<QLabel>(w, "IdUsuarioModifica")->text(), QStringLiteral("ana"));
    shot(w);

    w.Descripcion()->setText(QStringLiteral("tecleado"));
    // Activating the documents window and then the upload window again must not read the record a
    // second time and overwrite what was typed.
    ui::notifyActivated(&ui::form<frmCat_LotesDocumentos>());
    ui::notifyActivated(&w);
    int recordReads = 0;
    for (const Statement &s : server.calls(QStringLiteral("vekGetDocumentos")))
        recordReads += s.param(QStringLiteral("Opcion")) == QLatin1String("06");
    EXPECT_EQ(recordReads, 1) << "the record is read once";
    EXPECT_EQ(w.Descripcion()->text(), QStringLiteral("tecleado")) << "coming back keeps what was typed";
}

TEST_F(DocumentDataTest, ARecordThatIsGoneIsSaidAndTheWindowCloses)
{
    // Columns with no rows stand for a record that no longer exists.
    server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "06"}}).rows({"IdTipoDocumento"});
    openUpload(1, QStringLiteral("15"), false);
    // Lets queued events run before the message and the close are checked.
    processEvents();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    EXPECT_EQ(ui::FormRegistry::find<frmCat_LotesDocumentosData>(), nullptr);
    // The documents window is enabled again after the upload window closes.
    EXPECT_TRUE(ui::form<frmCat_LotesDocumentos>().isEnabled());
}

TEST_F(DocumentDataTest, SupplierAndFormulaDocumentsShowTheirOwnCombos)
{
    auto &supplier = openUpload(3, QStringLiteral("P'01"));
    EXPECT_FALSE(supplier.IdTipoArticulo()->isEnabled());
    EXPECT_FALSE(supplier.IdProveedor()->isEnabled());
    // A supplier's upload window asks for the 04 list with the owner in @IdArticulo, its quote
    // doubled. Its item-type and supplier combos are disabled.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetDocumentos")).back().text,
              QStringLiteral("Exec vekGetDocumentos @Opcion='04', @IdLote=0, @IdOpcionDoc=3,@IdArticulo='P''01'"));
    ui::FormRegistry::destroyAll();
    processEvents();

    auto &formula = openUpload(4, QStringLiteral("9"));
    // For formulas these combos are hidden rather than disabled.
    EXPECT_FALSE(formula.IdTipoArticulo()->isVisible());
    EXPECT_FALSE(formula.IdProveedor()->isVisible());
}

} // namespace
