// A purchase order printed from the grid's order tab: its Spanish or English
// face, the banner, the sign of its currency, the documents, the buttons that
// authorize or deny it, and its export.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/ListView.h"
#include "pricing/Register.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "purchases/Register.h"
#include "purchases/arOC.h"
#include "shell/Session.h"
#include "shell/zCommon.h"
#include "support/StandIn.h"
#include "tst_gridfixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Columns of the order's face row (option L): its type, the two currency names, the currency sign
// and its state.
const QStringList kFaceColumns{"TIPO", "MonI", "MonE", "Signo", "ESTADO"};
// Columns of the order-lines answer (option F), one row per line; orderLine fills them in this
// order.
const QStringList kOrderColumns{"OC",
                                "Fecha",
                                "Solicita",
                                "Fecha_Envio",
                                "IdUsuario",
                                "Usuario_Autoriza",
                                "Fecha_Autoriza",
                                "RAZON",
                                "Dir1",
                                "Dir2",
                                "Tel",
                                "AgeFax",
                                "Web",
                                "Proveedor",
                                "Direccion",
                                "Telefonos",
                                "Fax",
                                "Atencion",
                                "FEntrega",
                                "TVenta",
                                "TPagos",
                                "INVOICE",
                                "IdArticulo",
                                "Articulo",
                                "PESOK",
                                "MedidaK",
                                "Cantidad",
                                "Empaque",
                                "PESO",
                                "Preciok",
                                "Precio",
                                "Total",
                                "NPROVEEDOR",
                                "REPORTDATE"};

// One line of order OC-77 in kOrderColumns order: only the item code, Preciok (the unit price),
// Precio (the unit price times 25) and Total vary; e.g. orderLine("A-10", 1234.5, 1234.5) gives
// Precio 30862.5.
QVariantList orderLine(const char *item, double unitPrice, double total)
{
    // The same day is Fecha, Fecha_Envio and the day of REPORTDATE.
    const QDate day(2025, 5, 20);
    return {"OC-77",
            day,
            "beto",
            day,
            "ana",
            {},
            {},
            "QUORVANTELA S.A.",
            "ZONA 4",
            "CIUDAD",
            "2222-0000",
            "2222-0001",
            "www.quorvantela.test",
            "IMPORTADORA",
            "AV. PRINCIPAL 1",
            "5555-1234",
            "5555-1235",
            "SR. PEREZ",
            QDate(2025, 6, 30),
            "FOB",
            "30 DIAS",
            "PF-12",
            item,
            "ARROZ",
            1000,
            "KG",
            40,
            "SACO",
            "25 KG",
            unitPrice,
            unitPrice * 25,
            total,
            "ENTREGAR EN BODEGA",
            QDateTime(day, QTime(9, 30))};
}

class OrdenCompraTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        RegisterPricingWindows();
        RegisterPurchaseWindows();
        // Every print takes a new instance; the test keeps the last one.
        layout.emplace(QStringLiteral("arOC"), [this]() -> report::Report & {
            auto &r = report::Registry::create<arOC>();
            // The caption of lblReporte is the export name: "0" exports nothing, any other name
            // writes a PDF of that name.
            r.control(QStringLiteral("lblReporte")).setCaption(m_exportName);
            m_printed = &r;
            // Counted, so print() can tell whether a double click printed anything.
            ++m_prints;
            return r;
        });
        scriptTabs();
        // Any menu right is granted; X12 is then answered apart by mayDecide(false), so only the
        // right to decide starts refused.
        server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
        mayDecide(false);
        // A Spanish face with no state and the sign "$".
        face("N", {});
        // Lines of 1234.5 and 100, so the order's total is 1334.5.
        server.on(QStringLiteral("vekGetOrdenesCompra"), {{"OPCION", "F"}})
            .rows(kOrderColumns, {orderLine("A-10", 1234.5, 1234.5), orderLine("A-11", 2, 100)});
        server.on(QStringLiteral("vekGetOrdenesCompra"), {{"OPCION", "K"}})
            .rows({"DOCUMENTO"}, {{"FACTURA ORIGINAL"}, {"CERTIFICADO DE ORIGEN"}});
    }
    void mayDecide(bool granted)
    {
        // Only the X12 question is answered here; 1 grants it and 0 refuses it.
        server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "X12"}}).row({"ERROR"}, {granted ? 1 : 0});
    }
    void face(const QVariant &tipo, const QVariant &estado, const char *sign = "$")
    {
        // MonI is the currency name the English face prints and MonE the one the Spanish face
        // prints: tipo "E" shows "US DOLLARS", "N" shows "DOLARES".
        server.on(QStringLiteral("vekGetOrdenesCompra"), {{"OPCION", "L"}})
            .row(kFaceColumns, {tipo, "US DOLLARS", "DOLARES", sign, estado});
    }
    // The grid on its order tab, the first order double-clicked: the layout printed.
    arOC &print()
    {
        // The grid is searched and set to tab 3 only once per test; later prints reuse the same
        // grid.
        if (!m_grid) {
            m_grid = &searched();
            m_grid->TabInfo()->setCurrentIndex(3);
        }
        ui::ListView *orders = m_grid->lvOC();
        const int printsBefore = m_prints;
        // Column 1 of the first order; the click goes to the middle of that cell.
        const QModelIndex index = orders->model()->index(0, 1);
        // The first click of a double-click, then the second.
        QTest::mouseClick(orders->viewport(), Qt::LeftButton, {}, orders->visualRect(index).center());
        // The double click, with no modifiers, is what prints the order.
        QTest::mouseDClick(orders->viewport(), Qt::LeftButton, {}, orders->visualRect(index).center());
        processEvents();
        // An exception rather than ASSERT, because this function returns a reference; the
        // exception fails the test.
        if (m_prints == printsBefore)
            throw std::runtime_error("no order printed");
        return *m_printed;
    }
    static report::ReportPreview *previewOf(report::Report &report) { return report.previewWindow(); }
    static QString textOf(report::Report &report, const char *control)
    {
        // Only the first text of the control is returned, or an empty string when the control
        // printed nothing.
        const QStringList texts = report.document().textsOf(QLatin1String(control));
        return texts.isEmpty() ? QString() : texts.front();
    }
    // Summarizes each order or rights statement sent from index from onward as its procedure and
    // its OPCION, or its IDMENU when it has no OPCION, e.g. "vekPermisos X12"; every other
    // procedure is skipped.
    QStringList optionsSent(size_t from) const
    {
        QStringList out;
        for (size_t i = from; i < server.statements().size(); ++i) {
            const Statement &s = server.statements()[i];
            if (s.procedure == QStringLiteral("vekGetOrdenesCompra") || s.procedure == QStringLiteral("vekPermisos"))
                out << s.procedure + u' ' +
                           (s.hasParam(QStringLiteral("OPCION")) ? s.param(QStringLiteral("OPCION"))
                                                                 : s.param(QStringLiteral("IDMENU")));
        }
        return out;
    }

    // Set by the first print() and kept for the rest of the test.
    frmCat_ArticulosGrid *m_grid = nullptr;
    arOC *m_printed = nullptr;
    int m_prints = 0;
    // Read by the factory at each print, so a change here affects only later prints.
    QString m_exportName = QStringLiteral("0");
    std::optional<LayoutStandIn> layout;
};

TEST_F(OrdenCompraTest, EachPrintReadsTheFaceTheLinesAndTheDocumentsOnce)
{
    const size_t before = server.statements().size();
    arOC &r = print();
    // One of each per print, in this order: the face, the right to decide, the lines, the
    // documents.
    EXPECT_EQ(optionsSent(before), (QStringList{"vekGetOrdenesCompra L", "vekPermisos X12", "vekGetOrdenesCompra F",
                                                "vekGetOrdenesCompra K"}));
    // Every order query carries the order's number, 9001.
    for (const Statement &s : server.calls(QStringLiteral("vekGetOrdenesCompra")))
        EXPECT_EQ(s.param(QStringLiteral("NUMERO")), QStringLiteral("9001")) << s.text.toStdString();
    EXPECT_EQ(server.calls(QStringLiteral("vekGetOrdenesCompra")).front().text,
              QStringLiteral("Exec vekGetOrdenesCompra @OPCION='L', @NUMERO=9001"));
    // The report is tagged with the order's number.
    EXPECT_EQ(r.tag(), QStringLiteral("9001"));
    // Margins as laid out for the order; each print must keep them.
    EXPECT_EQ(r.page().leftMargin, 300);
    EXPECT_EQ(r.page().rightMargin, 300);
    EXPECT_EQ(r.page().topMargin, 720);
    EXPECT_EQ(r.page().bottomMargin, 720);
    ASSERT_NE(previewOf(r), nullptr);
    EXPECT_TRUE(previewOf(r)->isVisible());
    shot(*previewOf(r), QStringLiteral("espanol"));

    // The sign as it stands, a blank, the amount.
    EXPECT_EQ(r.document().textsOf(QStringLiteral("fPrecioK")), (QStringList{"$ 1,234.5000", "$ 2.0000"}));
    // Totals print with two decimals, unit prices with four.
    EXPECT_EQ(r.document().textsOf(QStringLiteral("fTotal")), (QStringList{"$ 1,234.50", "$ 100.00"}));
    // 1234.5 + 100 = 1334.5, printed as "$ 1,334.50".
    EXPECT_EQ(textOf(r, "tTotal"), QStringLiteral("$ 1,334.50"));
    EXPECT_EQ(textOf(r, "Field1"), QStringLiteral("20-may-2025"));
    const QStringList all = r.document().allTexts();
    EXPECT_TRUE(all.contains(QStringLiteral("FACTURA ORIGINAL")));
    EXPECT_TRUE(all.contains(QStringLiteral("CERTIFICADO DE ORIGEN")));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(OrdenCompraTest, TheFaceFollowsTheTypeAndASecondPrintStartsAsDesigned)
{
    struct Case {
        QVariant tipo;
        const char *oc, *dir, *articulo, *documentos, *moneda;
    };
    // "E" gives the English face; "N" and a null type both give the Spanish one.
    const Case cases[] = {
        {"E", "P.O.", "Adress:", "Descripcion", "PLEASE INCLUDE THIS DOCUMENTATION", "US DOLLARS"},
        {"N", "Orden de Compra:", "Direccion:", "ARTICULO", "DOCUMENTOS", "DOLARES"},
        {QVariant(), "Orden de Compra:", "Direccion:", "ARTICULO", "DOCUMENTOS", "DOLARES"},
    };
    // One grid prints all three faces in turn; each print is a new instance, so an English face
    // printed first must leave nothing behind.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tipo.toString().toStdString());
        // The sign "Q" replaces "$" in front of every amount, whatever the face.
        face(c.tipo, {}, "Q");
        arOC &r = print();
        EXPECT_EQ(textOf(r, "lOc"), QLatin1String(c.oc));
        EXPECT_EQ(textOf(r, "pDir"), QLatin1String(c.dir));
        EXPECT_EQ(textOf(r, "dArticulo"), QLatin1String(c.articulo));
        EXPECT_EQ(textOf(r, "pDocumentos"), QLatin1String(c.documentos));
        EXPECT_EQ(textOf(r, "lMoneda"), QLatin1String(c.moneda));
        EXPECT_EQ(textOf(r, "pFecha"), QStringLiteral("Fecha de Entrega:")) << "Spanish on both faces";
        EXPECT_EQ(textOf(r, "fPrecioK"), QStringLiteral("Q 1,234.5000"));
        if (c.tipo == QVariant("E"))
            shot(*previewOf(r), QStringLiteral("english"));
    }
}

TEST_F(OrdenCompraTest, TheBannerIsOriginalOnlyForAnAuthorizedOrder)
{
    PictureList &pictures = ui::form<zCommon>().ListaDeIconos();
    struct Case {
        QVariant estado;
        int picture;
    };
    // "A" and a null state both show picture 4 of the common icon list, "P" and an empty state
    // both show picture 9.
    for (const Case &c : {Case{"A", 4}, Case{QVariant(), 4}, Case{"P", 9}, Case{"", 9}}) {
        SCOPED_TRACE(c.estado.toString().toStdString());
        face("N", c.estado);
        arOC &r = print();
        const std::vector<const report::PageItem *> items = r.document().itemsOf(QStringLiteral("WMark"));
        ASSERT_FALSE(items.empty());
        // The expected picture is converted to the printed image's format, so pixels are compared
        // rather than formats.
        EXPECT_EQ(r.document().images.at(size_t(items.front()->image)),
                  pictures.picture(c.picture).toImage().convertToFormat(
                      r.document().images.at(size_t(items.front()->image)).format()));
    }
}

TEST_F(OrdenCompraTest, AnOrderWithoutDocumentsPrintsTheRestAndDirectPrintingChangesNothing)
{
    // A documents answer with its column but no rows.
    server.on(QStringLiteral("vekGetOrdenesCompra"), {{"OPCION", "K"}}).rows({"DOCUMENTO"});
    gOther.gDirectPrint = true;
    arOC &r = print();
    EXPECT_FALSE(r.document().allTexts().contains(QStringLiteral("FACTURA ORIGINAL")));
    EXPECT_EQ(textOf(r, "pDocumentos"), QStringLiteral("DOCUMENTOS"));
    EXPECT_EQ(textOf(r, "Field6"), QStringLiteral("ARROZ"));
    ASSERT_NE(previewOf(r), nullptr) << "a preview, whatever the flag says";
    EXPECT_TRUE(previewOf(r)->isVisible());
}

TEST_F(OrdenCompraTest, OnlyAUserWithX12MayAuthorizeOrDeny)
{
    // X12 is still refused from SetUp.
    arOC &refused = print();
    EXPECT_EQ(previewOf(refused)->button(QStringLiteral("Autorizar")), nullptr);
    EXPECT_EQ(previewOf(refused)->button(QStringLiteral("Denegar")), nullptr);
    // The right is asked without any message when it is refused.
    EXPECT_TRUE(dialogs.shown().empty()) << "asked silently";
    // Closed before the right is granted, so the next print is a new preview.
    refused.close();
    processEvents();

    mayDecide(true);
    struct Case {
        const char *button;
        const char *tag;
    };
    for (const Case &c : {Case{"Autorizar", "Au"}, Case{"Denegar", "De"}}) {
        SCOPED_TRACE(c.button);
        // The answer's ERRDESC is what the box shows, with no icon and no title.
        server.on(QStringLiteral("vekSetOrdenesCompra")).row({"ERRNUM", "ERRDESC"}, {0, "ORDEN ACTUALIZADA"});
        arOC &r = print();
        report::ReportPreview *preview = previewOf(r);
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(preview->button(QStringLiteral("Autorizar")), nullptr);
        ASSERT_NE(preview->button(QStringLiteral("Denegar")), nullptr);
        // A QPointer becomes null if the preview is deleted once it closes; isNull covers that.
        const QPointer<report::ReportPreview> watched(preview);
        const size_t before = server.statements().size();
        preview->click(QLatin1String(c.button));
        processEvents();
        // Exactly one statement, the decision, and no reread of the orders.
        ASSERT_EQ(server.textsSince(before).size(), 1) << "the order tab is not read again";
        // The tag follows the button: Autorizar sends "Au", Denegar sends "De".
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekSetOrdenesCompra @OPCION='I', @TAG='") +
                                          QLatin1String(c.tag) + QStringLiteral("', @NUMERO=9001, @IDUSUARIO='ana'"));
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("ORDEN ACTUALIZADA"));
        EXPECT_EQ(box.icon, ui::Icon::None);
        EXPECT_EQ(box.title, QString());
        EXPECT_TRUE(watched.isNull() || !watched->isVisible()) << "the preview closes";
    }
}

TEST_F(OrdenCompraTest, AnAuthorizationAnsweredWithoutItsRowIsAFailureAndThePreviewStays)
{
    mayDecide(true);
    for (const char *button : {"Autorizar", "Denegar"}) {
        SCOPED_TRACE(button);
        // The columns arrive but no row.
        server.on(QStringLiteral("vekSetOrdenesCompra")).rows({"ERRNUM", "ERRDESC"});
        arOC &r = print();
        report::ReportPreview *preview = previewOf(r);
        ASSERT_NE(preview, nullptr);
        const QPointer<report::ReportPreview> watched(preview);
        preview->click(QLatin1String(button));
        processEvents();
        const Box box = dialogs.takeOne();
        // The title is "Error", not the empty title the server's own text is shown with.
        EXPECT_EQ(box.title, QStringLiteral("Error")) << "shown as a failure, not as the server's word";
        EXPECT_FALSE(box.text.isEmpty());
        ASSERT_FALSE(watched.isNull());
        EXPECT_TRUE(watched->isVisible()) << "the preview stays";
        // Closed by hand, since the failure leaves the preview open.
        r.close();
        processEvents();
    }
}

TEST_F(OrdenCompraTest, AnExportNameWritesThePdfBesideTheProgram)
{
    // The PDF goes into an OC folder beside the program, named after the export name.
    const QString pdf = programDir.filePath(QStringLiteral("OC/OC-77.pdf"));
    print();
    EXPECT_FALSE(QFile::exists(pdf)) << "\"0\" exports nothing";

    m_exportName = QStringLiteral("OC-77");
    print();
    ASSERT_TRUE(QFile::exists(pdf));
    // pdftotext must be on the PATH; without it the test fails here.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty());
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished());
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The Spanish face, the order's number, an item, a unit price, a document and the signature
    // block must all come out of the PDF's text.
    for (const char *expected : {"Orden de Compra:", "OC-77", "ARROZ", "$ 1,234.5000", "FACTURA ORIGINAL", "FIRMAS"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
}

} // namespace
