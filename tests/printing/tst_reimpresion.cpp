/*
 * Tests the reprint window, which lists movements in a date range with vekGetMovInv Opcion Q and
 * writes each listed one as a PDF into ReImp under the program folder. SetUp signs in as "ana",
 * points the program folder at a temporary directory and scripts the per-document query (OPCION I)
 * with three rows; openReprint sets a March range. The tests check the SQL sent, the files and
 * their page counts, the dialogs, the progress labels and the shared arMov_ReImp layout. The last
 * test checks the menu registration.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/report/Report.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ListView.h"
#include "printing/Register.h"
#include "printing/arMov_ReImp.h"
#include "printing/frmAdm_Reimpresion.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/frmMenu.h"
#include "shell/zCommon.h"
#include "support/MainMenu.h"
#include "support/WindowTest.h"

namespace qinv::test {
namespace {

// Archivo is the name each document's PDF is written under.
const QStringList kLista = {"IDMovimiento", "IdBodega", "Numero", "Archivo"};
const QStringList kDocumento = {"SERIE",    "INICIALES",  "NUMERO",   "FECHA_DOCUMENTO", "TRANSACCION",
                                "BODEGA",   "IDARTICULO", "ARTICULO", "PRESENTACION",    "NUMERO_LOTE",
                                "CANTIDAD", "PROVEEDOR",  "USUARIO",  "RESPONSABLE",     "NOTAS"};

// CANTIDAD is i × 1.5, so three rows give 1.5, 3 and 4.5, which sum to 9; user, responsable and
// notes vary by row, so the footer can be tied to the last row.
std::vector<QVariantList> documentRows(int count)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({"A", "EC", 45, QDate(2025, 3, 5), "ENTRADA POR COMPRA", "CENTRAL",
                        QStringLiteral("A-%1").arg(i), "ACEITE", "CAJA 12", "L-1", i * 1.5, "OLIVARES",
                        QStringLiteral("USR%1").arg(i), QStringLiteral("JEFE%1").arg(i),
                        QStringLiteral("NOTA %1").arg(i)});
    return rows;
}

// Returns -1 when the file cannot be read or does not start with %PDF. Otherwise it counts "/Type
// /Page" entries not followed by 's', which leaves out the /Pages node. Latin-1 maps every byte to
// one character.
int pdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    if (!data.startsWith("%PDF"))
        return -1;
    return int(QString::fromLatin1(data).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

class ReimpresionTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        // Exports land in the temporary directory; TearDown resets the folder.
        sys::setProgramFolder(folder.path());
        server.on("vekGetMovInv", {{"OPCION", "I"}}).rows(kDocumento, documentRows(3));
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        sys::setProgramFolder({});
        report::Registry::closeAll();
    }
    frmAdm_Reimpresion &openReprint()
    {
        auto &w = open<frmAdm_Reimpresion>();
        child<ui::DateBox>(w, "De")->setDate(QDate(2025, 3, 1));
        child<ui::DateBox>(w, "A")->setDate(QDate(2025, 3, 31));
        return w;
    }
    QString file(const QString &name) const { return QDir(folder.filePath(QStringLiteral("ReImp"))).filePath(name); }

    QTemporaryDir folder;
};

TEST_F(ReimpresionTest, EachListedDocumentIsWrittenAsAPdf)
{
    // The bodega "0'2" checks that the id is quoted with its apostrophe doubled.
    server.on("vekGetMovInv", {{"Opcion", "Q"}}).rows(kLista, {{3, "01", 45, "EC-01-45"}, {7, "0'2", 12, "SAL-02-12"}});
    auto &w = openReprint();
    EXPECT_EQ(child<QLabel>(w, "lblActual")->text(), QStringLiteral("0"));
    // ReImp does not exist yet, so the export has to create it.
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("ReImp"))).exists());
    child<QPushButton>(w, "cbImprimir")->click();

    EXPECT_EQ(server.texts(),
              (QStringList{"Exec vekGetMovInv @Opcion='Q', @FechaDel = '2025-03-01', @FechaAl = '2025-03-31'",
                           "Exec vekGetMovInv @OPCION='I', @IDMOVIMIENTO=3, @IDBODEGA='01', @NUMERO=45",
                           "Exec vekGetMovInv @OPCION='I', @IDMOVIMIENTO=7, @IDBODEGA='0''2', @NUMERO=12"}));
    // The document queries use the login's connection string.
    EXPECT_EQ(server.statements()[1].connectionString, gLogin.gConnectionString);
    // Every document gets the same three scripted rows, so each PDF should have as many pages as
    // the layout's last run.
    const int pages = report::instance<arMov_ReImp>().document().pageCount();
    EXPECT_EQ(pdfPages(file(QStringLiteral("EC-01-45.PDF"))), pages) << "the folder is created when missing";
    EXPECT_EQ(pdfPages(file(QStringLiteral("SAL-02-12.PDF"))), pages);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Re Impresion Finalizada"));
    // Each document leaves the list once it is handled, so the list ends empty.
    EXPECT_EQ(child<ui::ListView>(w, "lvData")->count(), 0) << "the list is the work queue";
    EXPECT_EQ(child<QLabel>(w, "lblActual")->text(), QStringLiteral("2"));

    // The stamp, the company and the user.
    const report::Document &doc = report::instance<arMov_ReImp>().document();
    const report::PageItem *mark = doc.find(0, QStringLiteral("WMark"));
    ASSERT_NE(mark, nullptr);
    // The watermark must match the icon at index 3 of zCommon's icon list, compared in one pixel
    // format.
    EXPECT_EQ(doc.images[size_t(mark->image)].convertToFormat(QImage::Format_ARGB32),
              ui::form<zCommon>().ListaDeIconos().picture(3).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(doc.textsOf(QStringLiteral("lUsuario")).value(0), QStringLiteral("ana"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("NomCorp")).value(0), gSys.gNomCorp);
}

TEST_F(ReimpresionTest, EmptyRangeExportsNothing)
{
    // Columns only: the range holds no movements, so only the listing statement is sent.
    server.on("vekGetMovInv", {{"Opcion", "Q"}}).rows(kLista);
    auto &w = openReprint();
    child<QPushButton>(w, "cbImprimir")->click();
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("No hay registros en ese rango de fechas"));
    EXPECT_EQ(box.buttons, ui::Buttons::Ok);
    EXPECT_EQ(server.statements().size(), 1U);
    EXPECT_EQ(child<QLabel>(w, "lblRegistros")->text(), QString());
}

TEST_F(ReimpresionTest, AFailingDocumentIsSkippedAndCountedAndFilesAreOverwritten)
{
    // A non-PDF file with the same name as the first export; pdfPages > 0 afterwards shows it was
    // replaced.
    QDir().mkpath(folder.filePath(QStringLiteral("ReImp")));
    {
        QFile old(file(QStringLiteral("UNO.PDF")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("viejo");
    }
    server.on("vekGetMovInv", {{"Opcion", "Q"}})
        .rows(kLista, {{3, "01", 45, "UNO"}, {3, "01", 46, "DOS"}, {3, "01", 47, "../FUERA"}, {3, "01", 48, "TRES"}});
    // The failure matches only NUMERO 46; the others still get the default three rows.
    server.on("vekGetMovInv", {{"OPCION", "I"}, {"NUMERO", "46"}}).fails(QStringLiteral("Documento no encontrado"));
    auto &w = openReprint();
    child<QPushButton>(w, "cbImprimir")->click();

    EXPECT_GT(pdfPages(file(QStringLiteral("UNO.PDF"))), 0) << "an existing file is overwritten";
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("DOS.PDF"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("FUERA.PDF")))) << "no file outside the folder";
    EXPECT_GT(pdfPages(file(QStringLiteral("TRES.PDF"))), 0) << "the batch goes on";
    const std::vector<Box> boxes = dialogs.shown();
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0].text, QStringLiteral("NO SE PUDIERON GENERAR 2 DOCUMENTOS"));
    EXPECT_EQ(boxes[1].text, QStringLiteral("Re Impresion Finalizada"));
    // Failed documents still advance the counter, to 4.
    EXPECT_EQ(child<QLabel>(w, "lblActual")->text(), QStringLiteral("4"));
}

TEST_F(ReimpresionTest, AFolderThatCannotBeMadeIsShownOnceAndNothingIsExported)
{
    {
        // A file where the folder should be.
        QFile blocking(folder.filePath(QStringLiteral("ReImp")));
        ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    }
    server.on("vekGetMovInv", {{"Opcion", "Q"}}).rows(kLista, {{3, "01", 45, "UNO"}, {3, "01", 46, "DOS"}});
    auto &w = openReprint();
    child<QPushButton>(w, "cbImprimir")->click();

    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("No se puede crear la carpeta %1, donde se guardan las reimpresiones.")
                            .arg(QDir::toNativeSeparators(folder.filePath(QStringLiteral("ReImp")))));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    // The folder check comes before any document query, so only the listing is sent.
    EXPECT_EQ(server.statements().size(), 1U) << "no document is asked for";
    EXPECT_EQ(child<QLabel>(w, "lblRegistros")->text(), QString());
    EXPECT_EQ(child<QLabel>(w, "lblActual")->text(), QStringLiteral("0"));
}

TEST_F(ReimpresionTest, ProgressCountsEveryDocumentOfALargeBatch)
{
    std::vector<QVariantList> listed;
    // 1500 documents take the counter past 999, so the group separator in "1,000" gets checked.
    for (int i = 1; i <= 1500; ++i)
        listed.push_back({3, "01", i, QStringLiteral("D%1").arg(i)});
    server.on("vekGetMovInv", {{"Opcion", "Q"}}).rows(kLista, listed);
    server.on("vekGetMovInv", {{"OPCION", "I"}}).rows(kDocumento, documentRows(1));
    auto &w = openReprint();
    auto *list = child<ui::ListView>(w, "lvData");
    auto *actual = child<QLabel>(w, "lblActual");
    QStringList counted;
    // The label is read each time a row leaves the list, which shows it is already updated for
    // that document.
    QObject::connect(list->model(), &QAbstractItemModel::rowsRemoved, [&] { counted << actual->text(); });
    child<QPushButton>(w, "cbImprimir")->click();

    EXPECT_EQ(child<QLabel>(w, "lblRegistros")->text(), QStringLiteral("Imprimiendo registro           de 1,500"));
    ASSERT_EQ(counted.size(), 1500);
    EXPECT_EQ(counted.front(), QStringLiteral("1"));
    // Counts below a thousand have no separator; from 1,000 on they have one.
    EXPECT_EQ(counted[998], QStringLiteral("999"));
    EXPECT_EQ(counted[999], QStringLiteral("1,000"));
    EXPECT_EQ(counted.back(), QStringLiteral("1,500"));
    EXPECT_EQ(child<QProgressBar>(w, "pbRegistros")->maximum(), 1500);
    EXPECT_EQ(child<QProgressBar>(w, "pbRegistros")->value(), 1500);
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("ReImp"))).entryList(QDir::Files).size(), 1500);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Re Impresion Finalizada"));
    shot(w);
}

TEST_F(ReimpresionTest, LayoutShadesRowsAndClosesWithTheLastRowsFooter)
{
    gOther.gDirectPrint = false;
    auto &layout = report::instance<arMov_ReImp>();
    layout.data().setConnectionString(gLogin.gConnectionString);
    layout.data().setSource(
        QStringLiteral("Exec vekGetMovInv @OPCION='I', @IDMOVIMIENTO=3, @IDBODEGA='01', @NUMERO=45"));
    layout.run();
    const report::Document &doc = layout.document();
    EXPECT_EQ(doc.setup.orientation, QPageLayout::Landscape);
    EXPECT_EQ(doc.setup.leftMargin, 720);
    EXPECT_EQ(doc.setup.topMargin, 720);
    EXPECT_EQ(doc.setup.rightMargin, 720);
    EXPECT_EQ(doc.setup.bottomMargin, 720);
    QStringList shades;
    for (const report::Band *band : doc.bandsOf(layout.detail().name()))
        shades << QColor::fromRgba(band->back).name();
    // Detail bands alternate white and grey, starting with white.
    EXPECT_EQ(shades, (QStringList{"#ffffff", "#e0e0e0", "#ffffff"}));
    // The total shows two decimals.
    EXPECT_EQ(doc.textsOf(QStringLiteral("TotalCantidad")), QStringList{"9.00"}) << "1.5 + 3 + 4.5";
    EXPECT_EQ(doc.textsOf(QStringLiteral("CANTIDAD")), (QStringList{"1.50", "3.00", "4.50"}));
    // These fields come out once, with the last row's values.
    EXPECT_EQ(doc.textsOf(QStringLiteral("NOTAS")), QStringList{"NOTA 3"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("USUARIO")), QStringList{"USR3"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("RESPONSABLE")), QStringList{"JEFE3"});
    // Dates print as day-month-year with a lowercase abbreviated month.
    EXPECT_EQ(doc.textsOf(QStringLiteral("FECHA_DOCUMENTO")).value(0), QStringLiteral("05-mar-2025"));
}

TEST_F(ReimpresionTest, OptionIA5OpensTheReprintAndClosingItShowsTheMainWindow)
{
    RegisterPrintingWindows();
    for (const char *name : {"frmMov_ImpresionEtiquetas", "frmAdm_Automatico", "frmAdm_ImpresionPOS"})
        EXPECT_TRUE(IsWindowRegistered(QLatin1String(name))) << name;
    MainMenu menu(server);
    // Before the option is chosen it is refused, and no reprint window exists.
    menu.expectRefused(QStringLiteral("IA5"), dialogs);
    EXPECT_EQ(ui::FormRegistry::find<frmAdm_Reimpresion>(), nullptr);

    menu.choose(QStringLiteral("IA5"));
    menu.expectAsked(QStringLiteral("IA5"));
    auto *w = ui::FormRegistry::find<frmAdm_Reimpresion>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->caption(), QStringLiteral("Reimpresion de Ingresos"));
    // Opening the reprint hides the main menu window.
    EXPECT_FALSE(menu.window().isVisible());
    const size_t sent = server.statements().size();
    // Closing through the close box shows the main window again and sends no statement.
    clickCloseBox(*w);
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmAdm_Reimpresion>(), nullptr);
    EXPECT_TRUE(menu.window().isVisible());
    EXPECT_EQ(server.statements().size(), sent);
}

} // namespace
} // namespace qinv::test
