/*
 * Builds the purchase-order layout in code and drives it at run time. The constructor lays out
 * every band once. The page header holds the company, the order box, the supplier and terms blocks
 * and the column headings. The detail band holds one row per order line. The report footer holds
 * the total, the notes, the documents subreport and the signature boxes. onReportStart binds a
 * fresh arOCD to the order number kept in the Tag, onToolbarClick authorizes or denies that same
 * number, and onReportEnd exports a PDF when the hidden lblReporte caption is not "0", then closes
 * the preview.
 */
#include "purchases/arOC.h"

#include <QDir>

#include "lookups/zConsultas.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

constexpr int kWidth = 11640; // letter, 300 twips each side
const QString kFont = QStringLiteral("Arial");

// One caption-and-value pair of the header blocks: the caption label's control name and text, the
// value's control name, and the data column bound to it. A null column makes the value an unbound
// label instead of a field.
struct Pair {
    const char *label;
    const char *caption;
    const char *field;
    const char *column;
};

// The two blocks under the company: the supplier on the left, the terms on
// the right; each a caption and its field.
const Pair kSupplier[] = {
    {"lPro", "Proveedor:", "fProveedor", "Proveedor"}, {"pDir", "Direccion:", "fDireccion", "Direccion"},
    {"pTel", "Telefonos:", "fTelefonos", "Telefonos"}, {"pFax", "Fax:", "fFax", "Fax"},
    {"pTo", "Atención a:", "fAtencion", "Atencion"},
};
// Its right edge lands exactly on kWidth: 7080 + 1800 caption + 2760 field = 11640.
const Pair kTerms[] = {
    {"pFecha", "Fecha de Entrega:", "fEntrega", "FEntrega"},   {"pMoneda", "Moneda:", "lMoneda", nullptr},
    {"pVenta", "Terminos de Venta:", "fVenta", "TVenta"},      {"pPago", "Terminos de Pago:", "fPagos", "TPagos"},
    {"Label19", "Proforma / Invoice:", "fInvoice", "INVOICE"},
};

// A column heading: its control name, its text, and its left edge and width in twips.
struct LineColumn {
    const char *heading;
    const char *headingCaption;
    int left;
    int width;
};

// The columns touch end to end and fill the page exactly: each left is the previous left plus its
// width (0+1100=1100, …, 10320+1320=11640), and the detail fields are placed inside these spans.
const LineColumn kColumns[] = {
    {"dCodigo", "CODIGO", 0, 1100},
    {"dArticulo", "ARTICULO", 1100, 3200},
    {"CantidadK", "CANTIDAD", 4300, 1500},
    {"dCantidad", "EMPAQUE", 5800, 2000},
    {"PrecioK", "PRECIO UNITARIO", 7800, 1260},
    {"dPrecio", "PRECIO EMPAQUE", 9060, 1260},
    {"dTotal", "TOTAL", 10320, 1320},
};

// Date format given to the dates in the order box.
const QString kDate = QStringLiteral("dd-mmm-yyyy");

} // namespace

arOC::arOC() : report::Report(QStringLiteral("arOC"))
{
    // No report header: the company and order block is in the page header, so it repeats on every
    // page.
    reportHeader().setHeight(0);

    report::Section &head = pageHeader();
    head.setHeight(3780);
    head.addPicture(QStringLiteral("LogCorp"), QRect(0, 0, 1440, 1440));
    const char *company[][2] = {{"Field32", "RAZON"}, {"Field33", "Dir1"},   {"Field34", "Dir2"},
                                {"Field35", "Tel"},   {"Field36", "AgeFax"}, {"Field37", "Web"}};
    // The first line is the company name, bold at 11 points and 260 high at the top; the others
    // step down from 60 + i*220, so i=1 sits at 280 and i=5 at 1160, ending at 1380 inside the
    // 1500-high order box beside it.
    for (int i = 0; i < 6; ++i)
        head.addField(QLatin1String(company[i][0]), QRect(1530, i == 0 ? 0 : 60 + i * 220, 5400, i == 0 ? 260 : 220),
                      QLatin1String(company[i][1]))
            .font(kFont, i == 0 ? 11 : 8, i == 0);

    // The ruled box of the order's number, dates and people.
    const int boxLeft = 7080;
    // The box takes the remaining width: 11640 - 7080 = 4560 twips.
    head.addBox(QStringLiteral("boxOrden"), QRect(boxLeft, 0, kWidth - boxLeft, 1500)).border(15);
    head.addLabel(QStringLiteral("lOc"), QRect(boxLeft + 60, 40, 1800, 300), QStringLiteral("Orden de Compra:"))
        .font(kFont, 10, true);
    head.addField(QStringLiteral("OC"), QRect(boxLeft + 1900, 20, 2600, 320), QStringLiteral("OC"))
        .font(kFont, 12, true)
        .align(Qt::AlignRight);
    struct Row {
        const char *label;
        const char *caption;
        const char *who;
        const char *whoColumn;
        const char *when;
        const char *whenColumn;
    };
    // The first row has no person column, so its who field is null and only its date is drawn.
    const Row rows[] = {
        {"lFecha", "Fecha:", nullptr, nullptr, "Field1", "Fecha"},
        {"lSol", "Solicitada Por:", "Field2", "Solicita", "Field27", "Fecha_Envio"},
        {"lElab", "Elaborada Por:", "Field3", "IdUsuario", "Field28", "Fecha"},
        {"lAut", "Autorizada Por:", "Field4", "Usuario_Autoriza", "Field29", "Fecha_Autoriza"},
    };
    // Each row sits 285 below the last, starting under the order number: 360, 645, 930, 1215. A
    // rule tops each row, and the last row's text ends at 1215 + 40 + 220 = 1475, inside the box's
    // 1500.
    for (int i = 0; i < 4; ++i) {
        const int y = 360 + i * 285;
        head.addLine(QStringLiteral("rule") + QString::number(i), boxLeft, y, kWidth, y);
        head.addLabel(QLatin1String(rows[i].label), QRect(boxLeft + 60, y + 40, 1500, 220),
                      QLatin1String(rows[i].caption))
            .font(kFont, 8, true);
        if (rows[i].who)
            head.addField(QLatin1String(rows[i].who), QRect(boxLeft + 1600, y + 40, 1500, 220),
                          QLatin1String(rows[i].whoColumn))
                .font(kFont, 8);
        head.addField(QLatin1String(rows[i].when), QRect(boxLeft + 3160, y + 40, 1340, 220),
                      QLatin1String(rows[i].whenColumn), kDate)
            .font(kFont, 8)
            .align(Qt::AlignRight);
    }

    // Lays out five pairs as rows 270 apart from 1620; the last, at 2700, ends at 2940, above the
    // rule at 3060. The array reference fixes the count at five.
    const auto block = [&](const Pair(&pairs)[5], int left, int captionWidth, int fieldWidth) {
        for (int i = 0; i < 5; ++i) {
            const int y = 1620 + i * 270;
            head.addLabel(QLatin1String(pairs[i].label), QRect(left, y, captionWidth, 240),
                          QString::fromUtf8(pairs[i].caption))
                .font(kFont, 8, true);
            const QRect rect(left + captionWidth, y, fieldWidth, 240);
            if (pairs[i].column)
                head.addField(QLatin1String(pairs[i].field), rect, QLatin1String(pairs[i].column)).font(kFont, 8);
            else
                head.addLabel(QLatin1String(pairs[i].field), rect).font(kFont, 8);
        }
    };
    // The supplier block spans 0 to 6800, leaving a gap before the terms at 7080.
    block(kSupplier, 0, 1500, 5300);
    block(kTerms, 7080, 1800, 2760);

    head.addLine(QStringLiteral("ruleHead"), 0, 3060, kWidth, 3060);
    for (const LineColumn &c : kColumns)
        head.addLabel(QLatin1String(c.heading), QRect(c.left, 3120, c.width, 420), QLatin1String(c.headingCaption))
            .font(kFont, 8, true)
            .wrap()
            .align(Qt::AlignHCenter | Qt::AlignBottom);
    // This rule closes the headings, which wrap and sit on the bottom edge of their 420-high
    // space.
    head.addLine(QStringLiteral("ruleColumns"), 0, 3600, kWidth, 3600);
    // The export mark: "0" exports nothing.
    head.addLabel(QStringLiteral("lblReporte"), QRect(kWidth - 120, 3660, 120, 100), QStringLiteral("0")).hidden();

    // One row per order line. The quantity column holds weight and unit, and the packaging column
    // holds count, package and weight.
    report::Section &line = detail();
    line.setHeight(270);
    line.addField(QStringLiteral("Field5"), QRect(0, 20, 1080, 220), QStringLiteral("IdArticulo")).font(kFont, 8);
    line.addField(QStringLiteral("Field6"), QRect(1100, 20, 3180, 220), QStringLiteral("Articulo")).font(kFont, 8);
    line.addField(QStringLiteral("Field30"), QRect(4300, 20, 900, 220), QStringLiteral("PESOK"),
                  QStringLiteral("#,##0.00"))
        .font(kFont, 8)
        .align(Qt::AlignRight);
    line.addField(QStringLiteral("MedidaK"), QRect(5230, 20, 560, 220), QStringLiteral("MedidaK")).font(kFont, 8);
    line.addField(QStringLiteral("Field8"), QRect(5800, 20, 560, 220), QStringLiteral("Cantidad"),
                  QStringLiteral("#,##0"))
        .font(kFont, 8)
        .align(Qt::AlignRight);
    line.addField(QStringLiteral("Field31"), QRect(6400, 20, 800, 220), QStringLiteral("Empaque")).font(kFont, 8);
    line.addField(QStringLiteral("Field24"), QRect(7200, 20, 580, 220), QStringLiteral("PESO")).font(kFont, 8);
    line.addField(QStringLiteral("fPrecioK"), QRect(7800, 20, 1240, 220), QStringLiteral("Preciok"),
                  QStringLiteral("#,##0.0000"))
        .font(kFont, 8)
        .align(Qt::AlignRight);
    line.addField(QStringLiteral("fPrecio"), QRect(9060, 20, 1240, 220), QStringLiteral("Precio"),
                  QStringLiteral("#,##0.0000"))
        .font(kFont, 8)
        .align(Qt::AlignRight);
    line.addField(QStringLiteral("fTotal"), QRect(10320, 20, 1320, 220), QStringLiteral("Total"),
                  QStringLiteral("#,##0.00"))
        .font(kFont, 8)
        .align(Qt::AlignRight);

    report::Section &end = reportFooter();
    end.setHeight(3600);
    end.addLine(QStringLiteral("ruleTotal"), 0, 30, kWidth, 30);
    end.addLabel(QStringLiteral("Label17"), QRect(8400, 90, 1800, 260), QStringLiteral("TOTAL")).font(kFont, 10, true);
    // Summed over the whole report, so the footer shows the total of every line's Total, not just
    // one page's lines.
    end.addField(QStringLiteral("tTotal"), QRect(10000, 90, 1640, 260), QStringLiteral("Total"),
                 QStringLiteral("#,##0.00"))
        .font(kFont, 10, true)
        .align(Qt::AlignRight)
        .sum(report::Summary::Report);
    end.addLabel(QStringLiteral("Label18"), QRect(0, 420, 3000, 240), QStringLiteral("OBSERVACIONES"))
        .font(kFont, 9, true);
    end.addField(QStringLiteral("Field25"), QRect(0, 680, kWidth, 660), QStringLiteral("NPROVEEDOR"))
        .font(kFont, 8)
        .wrap();
    end.addLabel(QStringLiteral("pDocumentos"), QRect(0, 1400, kWidth, 240), QStringLiteral("DOCUMENTOS"))
        .font(kFont, 9, true);
    // As wide as the page: the signature boxes below all move down with its rows.
    end.addSubReport(QStringLiteral("srOCD"), QRect(0, 1660, kWidth, 240));
    end.addLabel(QStringLiteral("lFirmas"), QRect(0, 2040, 3000, 240), QStringLiteral("FIRMAS")).font(kFont, 9, true);
    const char *signatures[][2] = {
        {"lSolicitada", "SOLICITADA POR:"}, {"lElaborada", "ELABORADA POR:"}, {"lAutorizada", "AUTORIZADA POR:"}};
    // Three boxes 3780 wide and 3900 apart: lefts 0, 3900 and 7800, the last ending at 11580,
    // inside kWidth.
    for (int i = 0; i < 3; ++i) {
        const int left = i * 3900;
        end.addBox(QStringLiteral("boxFirma") + QString::number(i), QRect(left, 2300, 3780, 1200)).border(15);
        end.addLabel(QLatin1String(signatures[i][0]), QRect(left + 60, 2340, 3600, 220),
                     QLatin1String(signatures[i][1]))
            .font(kFont, 8, true);
    }

    report::Section &foot = pageFooter();
    foot.setHeight(900);
    foot.addPicture(QStringLiteral("WMark"), QRect(3000, 0, 5640, 480));
    foot.addLabel(QStringLiteral("Label10"), QRect(0, 520, 6000, 180),
                  QStringLiteral("Documento generado por el sistema de inventario"))
        .font(kFont, 6);
    foot.addField(QStringLiteral("Field13"), QRect(0, 700, 2700, 180), QStringLiteral("REPORTDATE"),
                  QStringLiteral("dd-MMM-yyyy   HH:MM:SS"))
        .font(kFont, 7);
    foot.addLabel(QStringLiteral("lUsuario"), QRect(2880, 700, 2160, 180)).font(kFont, 7);
    foot.addLabel(QStringLiteral("Label15"), QRect(9900, 700, 600, 180), QStringLiteral("PAGINA:")).font(kFont, 7);
    // Page number and page count print as "PAGINA: n DE: m".
    foot.addPageNumber(QStringLiteral("Field11"), QRect(10500, 700, 400, 180)).font(kFont, 7);
    foot.addLabel(QStringLiteral("Label16"), QRect(10920, 700, 300, 180), QStringLiteral("DE:")).font(kFont, 7);
    foot.addPageCount(QStringLiteral("Field12"), QRect(11220, 700, 420, 180)).font(kFont, 7);
}

void arOC::onReportStart()
{
    page().setMargins(300, 720, 300, 720);
    report::Control &documents = control(QStringLiteral("srOCD"));
    // A new arOCD on every start, owned by the control. It reads the documents of the order whose
    // number is in the Tag, over the session's connection string.
    documents.setSubReport(std::make_unique<arOCD>());
    documents.subReport()->data().setConnectionString(gLogin.gConnectionString);
    documents.subReport()->data().setSource(QStringLiteral("Exec vekGetOrdenesCompra @OPCION='K', @NUMERO=") +
                                            consultas::bareInteger(tag()));
}

void arOC::onToolbarClick(const QString &caption)
{
    // Only these two captions act; any other caption does nothing here.
    if (caption == QLatin1String("Autorizar"))
        decide(QStringLiteral("Au"));
    else if (caption == QLatin1String("Denegar"))
        decide(QStringLiteral("De"));
}

void arOC::decide(const QString &tagCode)
{
    // The preview closes only when the lambda ran to its end, after the server's message has been
    // shown.
    const bool ran = Guarded([&] {
        // Option 'I' carries the tag code ("Au" to authorize, "De" to deny), the order number from
        // the Tag and the signed-in user.
        const db::Recordset answer =
            RunSql(QStringLiteral("Exec vekSetOrdenesCompra @OPCION='I', @TAG=") + db::sqlText(tagCode) +
                   QStringLiteral(", @NUMERO=") + consultas::bareInteger(tag()) + QStringLiteral(", @IDUSUARIO=") +
                   db::sqlText(gLogin.gIdUsuario));
        // The server's word, a refusal as much as a success. An answer
        // without its row raises: nothing is known to be decided, so the
        // failure is shown and the preview stays.
        ui::MsgBox(AnswerError(answer, QStringLiteral("ERRDESC")));
    });
    if (ran)
        close();
}

void arOC::onReportEnd()
{
    // The hidden mark set in the constructor; any caption other than "0" becomes the PDF's file
    // name.
    const QString name = control(QStringLiteral("lblReporte")).caption();
    if (name == QLatin1String("0"))
        return;
    const QDir folder(sys::programFolder());
    // mkpath creates the OC folder under the program folder when it is missing and does nothing
    // when it exists.
    folder.mkpath(QStringLiteral("OC"));
    // For a caption "1234" the file is <program folder>/OC/1234.pdf. An export failure is shown to
    // the user, not rethrown.
    try {
        exportPdf(folder.filePath(QStringLiteral("OC/") + name + QStringLiteral(".pdf")));
    } catch (const report::ReportError &e) {
        ShowError(e.text());
    }
    // The preview closes after a successful export and after a failed one alike.
    close();
}

// Only the rows are drawn: every band but the detail has height zero. Each detail row is 240 high,
// the height the parent's srOCD control starts at, so one document fills that starting space.
arOCD::arOCD() : report::Report(QStringLiteral("arOCD"))
{
    reportHeader().setHeight(0);
    pageHeader().setHeight(0);
    pageFooter().setHeight(0);
    reportFooter().setHeight(0);
    detail().setHeight(240);
    detail().addField(QStringLiteral("Field1"), QRect(0, 0, 6000, 220), QStringLiteral("DOCUMENTO")).font(kFont, 8);
}

} // namespace qinv
