/*
 * Lays out and previews two credit note documents. arNotaCreditoFEL uses its own header and footer
 * tables with the shared sales line detail, and arNotaCreditoSV uses three tables of its own.
 * PreviewNotaCreditoFel and SVDteNCR create a layout through FreshLayout, fill its captions from a
 * header row read once, point the layout's data at a statement for the lines, and preview it.
 * SVDteNCR also writes a QR bitmap to disk and loads it into the header. If anything throws before
 * the preview, FreshLayout closes the layout, so the next call starts again from the design.
 */
#include "invoicing/print/CreditNotes.h"

#include <QDir>
#include <QScopeGuard>

#include "invoicing/dte/DteJson.h"
#include "invoicing/print/InvoicePrint.h"
#include "invoicing/print/LayoutDesign.h"
#include "platform/codes/Codes.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/sys/Sys.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Session.h"
#include "shell/SystemData.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

// The layouts' tables name the design's kinds and styles unqualified; the directive stays in this
// file's own namespace, not in the anonymous one every file of a unity batch shares.
namespace creditNoteDesign {

using namespace layoutdesign;

// Each entry gives the kind, control name, position and size, then optionally a fixed caption or
// bound field, the font size and the style flags. The fill functions find controls by these names,
// so renaming one here breaks the matching caption or format call.
constexpr ControlDesign FelHeader[] = {
    {Kind::Picture, "LogCorp", 0, 0, 1530, 1530},
    {Kind::Label, "RazonSocial", 1620, 0, 6210, 270, nullptr, 12, Times | Bold},
    {Kind::Label, "NombreComercial", 1620, 270, 6210, 270, nullptr, 9, Times | Bold},
    {Kind::Line, "Line1", 1620, 540, 7830, 540},
    {Kind::Label, "tNit", 1620, 630, 2580, 180, nullptr, 7, Bold},
    {Kind::Label, "Direccion1", 1620, 810, 5400, 180, nullptr, 7},
    {Kind::Label, "Direccion2", 1620, 990, 5400, 180, nullptr, 7},
    {Kind::Label, "Label7", 8010, 0, 2790, 270, "NOTA DE CREDITO", 11.5, Bold | Center},
    {Kind::Label, "CodigoSat", 8010, 270, 2790, 270, "ELECTRONICA", 11.5, Bold | Center},
    {Kind::Label, "Label55", 8010, 540, 2790, 180, "DOCUMENTO TRIBUTARIO ELECTRONICO", 7, Center},
    {Kind::Label, "Label36", 7920, 810, 720, 180, "SERIE", 8.5, Bold},
    {Kind::Label, "txSerie", 8640, 810, 2160, 180, nullptr, 8.5},
    {Kind::Label, "Label37", 7920, 1080, 720, 180, "NUMERO", 8.5, Bold},
    {Kind::Label, "txNumero", 8640, 1080, 2160, 180, nullptr, 8.5},
    {Kind::Label, "lblFecha", 5400, 1350, 5400, 270, nullptr, 8.5, Bold | Right},
    {Kind::Box, "Shape1", 0, 1620, 10800, 450, nullptr, 0, Rounded},
    {Kind::Label, "Label8", 90, 1755, 2790, 180, "DOCUMENTO QUE SE ACREDITA:", 8.5, Bold},
    {Kind::Label, "lDocumento", 2880, 1755, 7830, 180, nullptr, 8.5},
    {Kind::Label, "Label45", 0, 2160, 2880, 225, "NUMERO DE AUTORIZACION", 8.5, Bold | Center | Silver},
    {Kind::Label, "Label46", 2880, 2160, 2880, 225, "CERTIFICADOR", 8.5, Bold | Center | Silver},
    {Kind::Label, "Label47", 5760, 2160, 2880, 225, "FECHA CERTIFICACION", 8.5, Bold | Center | Silver},
    {Kind::Label, "Label48", 8640, 2160, 2160, 225, "REFERENCIA", 8.5, Bold | Center | Silver},
    {Kind::Label, "fCae", 0, 2400, 2880, 225, nullptr, 7, Center},
    {Kind::Label, "Label49", 2880, 2400, 2880, 225, "INFILE, S.A. NIT: 12521337", 7, Center},
    {Kind::Label, "fFechacert", 5760, 2400, 2880, 225, nullptr, 7, Center},
    {Kind::Label, "fReferencia", 8640, 2400, 2160, 225, nullptr, 7, Center},
};

// fTotal is bound to the data's "Total" column; the lines of text here are filled by
// PreviewNotaCreditoFel.
constexpr ControlDesign FelFooter[] = {
    {Kind::Box, "Shape11", 0, 0, 10800, 450},
    {Kind::Label, "Label21", 90, 90, 1170, 180, "TOTAL:", 7, Bold},
    {Kind::Label, "lblTLetras", 1440, 90, 7020, 270, nullptr, 7, Bold},
    {Kind::Line, "Line6", 8640, 450, 8640, 0},
    {Kind::Field, "fTotal", 9450, 90, 1260, 180, "Total", 7, Right},
    {Kind::Box, "Shape7", 0, 540, 2700, 900, nullptr, 0, Rounded},
    {Kind::Label, "Label23", 90, 540, 2520, 270, "RECIBO CONFORME", 6, Center},
    {Kind::Box, "Shape9", 8100, 540, 2700, 900, nullptr, 0, Rounded},
    {Kind::Label, "lAval", 8190, 720, 2520, 450, nullptr, 7, Bold | Center | Wrap},
    {Kind::Label, "Label28", 8190, 1170, 2520, 270, "VALIDA POR EL AVAL", 6, Center},
    {Kind::Label, "Label40", 0, 1530, 1170, 180, "IMPRESION INICIAL:", 6},
    {Kind::Label, "lblOInicial", 1170, 1530, 3150, 180, nullptr, 6},
    {Kind::Label, "lblOriginal", 7200, 1530, 3600, 360, nullptr, 16, Black | Right},
    {Kind::Label, "Label42", 0, 1710, 1170, 180, "IMPRESION ACTUAL:", 6},
    {Kind::Label, "lblOActual", 1170, 1710, 3150, 180, nullptr, 6},
    {Kind::Label, "Label43", 4770, 1710, 540, 180, "PAGINA:", 6},
    {Kind::PageNumber, "Field21", 5310, 1710, 450, 180, nullptr, 6},
    {Kind::Label, "Label44", 5760, 1710, 360, 180, "DE:", 6},
    {Kind::PageCount, "Field22", 6120, 1710, 450, 180, nullptr, 6},
};

// QRCode starts empty and gets the bitmap SVDteNCR writes; fCodigo and fFecha are bound to the
// data source.
constexpr ControlDesign SvHeader[] = {
    {Kind::Picture, "LogCorp", 0, 0, 1530, 1530},
    {Kind::Label, "Label1", 1710, 0, 7200, 270, "DOCUMENTO TRIBUTARIO ELECTRONICO", 11.5, Bold | Center},
    {Kind::Label, "Label2", 1710, 270, 7200, 270, "NOTA DE CREDITO", 11.5, Bold | Center},
    {Kind::Label, "Label3", 1710, 720, 2070, 180, "CODIGO DE GENERACION:", 7, Bold},
    {Kind::Field, "fCodigo", 3780, 720, 5130, 180, "IdDocumento", 7},
    {Kind::Label, "Label4", 1710, 900, 2070, 180, "FECHA DE EMISION:", 7, Bold},
    {Kind::Field, "fFecha", 3780, 900, 5130, 180, "Fecha", 7, 0, "dd/mm/yyyy hh:mm:ss"},
    {Kind::Picture, "QRCode", 9270, 0, 1530, 1530},
};

// Bound to the Cantidad, Descripcion, Precio and TLinea columns of the rows the layout reads
// itself.
constexpr ControlDesign SvDetail[] = {
    {Kind::Field, "fCantidad", 0, 0, 1080, 180, "Cantidad", 7, Center, "#,##0.00"},
    {Kind::Field, "fDescripcion", 1440, 0, 6570, 180, "Descripcion", 7},
    {Kind::Field, "fPrecio", 8100, 0, 1260, 180, "Precio", 7, Right, "##,##0.00"},
    {Kind::Field, "fTlinea", 9450, 0, 1260, 180, "TLinea", 7, Right, "##,##0.00"},
};

constexpr ControlDesign SvFooter[] = {
    {Kind::Box, "Shape11", 0, 0, 10800, 450},
    {Kind::Label, "lLetras", 90, 90, 8460, 270, nullptr, 7, Bold},
    {Kind::Line, "Line6", 8640, 450, 8640, 0},
    {Kind::Field, "fTotal", 9450, 90, 1260, 180, "TOTAL", 7, Bold | Right, "##,##0.00"},
    {Kind::Label, "Label40", 0, 540, 1170, 180, "IMPRESION INICIAL:", 6},
    {Kind::Label, "lblOInicial", 1170, 540, 3150, 180, nullptr, 6},
    {Kind::Label, "lblOriginal", 5400, 540, 5400, 360, nullptr, 14, Black | Right},
    {Kind::Label, "Label42", 0, 720, 1170, 180, "IMPRESION ACTUAL:", 6},
    {Kind::Label, "lblOActual", 1170, 720, 3150, 180, nullptr, 6},
    {Kind::Label, "Label43", 0, 900, 540, 180, "PAGINA:", 6},
    {Kind::PageNumber, "Field21", 540, 900, 450, 180, nullptr, 6},
    {Kind::Label, "Label44", 990, 900, 360, 180, "DE:", 6},
    {Kind::PageCount, "Field22", 1350, 900, 450, 180, nullptr, 6},
};

} // namespace creditNoteDesign

// As the invoice: letter and A4 alike between 360-twip side margins.
void pageLikeTheInvoice(report::Report &layout)
{
    // Runs from each layout's onReportStart, so every run gets these margins and print width.
    layout.page().setMargins(360, 720, 360, 360);
    layout.page().printWidth = 10890;
}

QImage companyLogo()
{
    // The logo is the zCommon icon-list picture at gSys.gLogoIndex.
    return ui::form<zCommon>().ListaDeIconos().picture(gSys.gLogoIndex).toImage();
}

// A missing header row throws, with the statement in the message, and this unwinds FreshLayout so
// the unused layout is closed.
db::Recordset headerRow(const QString &sql)
{
    db::Recordset rs = RunSql(sql);
    if (rs.eof())
        throw db::DbError(QStringLiteral("No se encontró la nota de crédito (%1).").arg(sql));
    return rs;
}

// A date of the answer as the certifier's stamp reads, any other value as sent.
QString certificationText(const db::Field &field)
{
    // QDateTime and QDate values are formatted as a 12-hour stamp; text, numbers and null pass
    // through textOr unchanged.
    const QVariant value = field.value();
    if (value.metaType().id() == QMetaType::QDateTime || value.metaType().id() == QMetaType::QDate)
        return format::VbFormat(value, QStringLiteral("dd/mm/yyyy h:mm:ss AM/PM"));
    return field.textOr(QString());
}

// Closes a layout that never reached its preview: the next note starts again
// from the design.
template <class T> struct FreshLayout {
    T &layout = report::Registry::create<T>();
    bool shown = false;
    // Also runs when preview itself throws, because shown is set only after preview returns.
    ~FreshLayout()
    {
        if (!shown)
            layout.close();
    }
    void preview()
    {
        layout.preview();
        shown = true;
    }
};

} // namespace

// Report header and footer are zero height; the page header holds the design, with the line
// headings at 2790, above the shared sales line detail.
arNotaCreditoFEL::arNotaCreditoFEL() : report::Report(QStringLiteral("arNotaCreditoFEL"))
{
    reportHeader().setHeight(0);
    reportFooter().setHeight(0);
    pageHeader().setHeight(3105);
    detail().setHeight(195);
    pageFooter().setHeight(1935);
    layoutdesign::build(pageHeader(), creditNoteDesign::FelHeader);
    layoutdesign::buildLineHeadings(pageHeader(), 2790);
    layoutdesign::build(detail(), layoutdesign::SalesLine);
    layoutdesign::build(pageFooter(), creditNoteDesign::FelFooter);
    setPreviewCaption(QStringLiteral("Nota de Crédito"));
}

// The logo is set at each report start, not at construction.
void arNotaCreditoFEL::onReportStart()
{
    pageLikeTheInvoice(*this);
    control(QStringLiteral("LogCorp")).setPicture(companyLogo());
}

arNotaCreditoSV::arNotaCreditoSV() : report::Report(QStringLiteral("arNotaCreditoSV"))
{
    reportHeader().setHeight(0);
    reportFooter().setHeight(0);
    pageHeader().setHeight(2025);
    detail().setHeight(195);
    pageFooter().setHeight(1125);
    layoutdesign::build(pageHeader(), creditNoteDesign::SvHeader);
    layoutdesign::buildLineHeadings(pageHeader(), 1710);
    layoutdesign::build(detail(), creditNoteDesign::SvDetail);
    layoutdesign::build(pageFooter(), creditNoteDesign::SvFooter);
    setPreviewCaption(QStringLiteral("Nota de Crédito"));
}

void arNotaCreditoSV::onReportStart()
{
    pageLikeTheInvoice(*this);
}

// id is formatted once and used in both the header query and the data source, so both read the
// same return.
void PreviewNotaCreditoFel(int idDevolucion)
{
    const QString id = db::sqlNum(idDevolucion);
    FreshLayout<arNotaCreditoFEL> note;
    report::Report &layout = note.layout;
    auto caption = [&layout](const char *control, const QString &text) {
        layout.control(QLatin1String(control)).setCaption(text);
    };
    {
        // Scoped so the header recordset is released before the layout's own data source is set.
        const db::Recordset h =
            headerRow(QStringLiteral("Exec vekGetDevoluciones @Opcion = '11', @IdDevolucion=") + id);
        auto text = [&h](const char *column) { return h[QLatin1String(column)].textOr(QString()); };
        FillIssuer(layout, h);
        caption("lDocumento", text("Documento"));
        caption("fCae", text("cae"));
        caption("fFechacert", certificationText(h[QStringLiteral("FechaCert")]));
        caption("fReferencia", certificationText(h[QStringLiteral("Referencia")]));
        caption("lAval", gSys.gNomCorp);
        const QString signo = text("Signo");
        // Prices show four decimals and totals two, each with the currency sign from the answer's
        // Signo.
        layout.control(QStringLiteral("fPrecio")).setOutputFormat(CurrencyPattern(signo, 4));
        layout.control(QStringLiteral("fTotal")).setOutputFormat(CurrencyPattern(signo, 2));
        layout.control(QStringLiteral("fTlinea")).setOutputFormat(CurrencyPattern(signo, 2));
        const QDateTime fecha = h[QStringLiteral("Fecha")].toDateTime();
        caption("lblFecha", QStringLiteral("Guatemala, ") + LongSpanishDate(fecha.date()));
        caption("lblTLetras", AmountInWordsLine(h[QStringLiteral("Total")].toDouble(), text("DMoneda")));
        // The note is stamped with its own date both times.
        const QString stamp = text("Usuario") + QStringLiteral("  ") + format::VbFormat(fecha, format::patterns::Stamp);
        caption("lblOInicial", stamp);
        caption("lblOActual", stamp);
    }
    layout.data().setConnectionString(gLogin.gConnectionString);
    layout.data().setSource(QStringLiteral("Exec vekGetDevoluciones @Opcion = '12', @IdDevolucion=") + id);
    caption("lblOriginal", QStringLiteral("ORIGINAL"));
    note.preview();
}

// Builds the QR text from SvPublicQueryAddress, the environment, the generation code and the issue
// date formatted as yyyy-MM-dd.
QString SvQrText(const QString &ambiente, const QString &codGen, const QDate &fechaEmi)
{
    return SvPublicQueryAddress + QStringLiteral("/consultaPublica?ambiente=") + ambiente + QStringLiteral("&codGen=") +
           codGen + QStringLiteral("&fechaEmi=") + fechaEmi.toString(QStringLiteral("yyyy-MM-dd"));
}

void SVDteNCR(int numero)
{
    // The same statement gives the header row here and the layout's lines below.
    const QString sql = QStringLiteral("Exec vekGetFESalvador @Opcion=12, @Numero=") + db::sqlNum(numero);
    FreshLayout<arNotaCreditoSV> note;
    report::Report &layout = note.layout;
    auto caption = [&layout](const char *control, const QString &text) {
        layout.control(QLatin1String(control)).setCaption(text);
    };
    // One fixed bitmap in the program folder's qr subfolder, written again for every note.
    const QString folder = QDir(sys::programFolder()).filePath(QStringLiteral("qr"));
    const QString bitmap = QDir(folder).filePath(QStringLiteral("uno.bmp"));
    {
        const db::Recordset h = headerRow(sql);
        // The environment the document itself was sent to; the processing of
        // this approval has just read it.
        const QString ambiente = gFesvAmbiente.isEmpty() ? GetParameter(QStringLiteral("FESVAmbiente")) : gFesvAmbiente;
        const QDateTime fecha = h[QStringLiteral("Fecha")].toDateTime();
        const QString text = SvQrText(ambiente, h[QStringLiteral("IdDocumento")].toText(), fecha.date());
        // A folder or QR write failure throws before the picture is loaded, and FreshLayout closes
        // the layout.
        if (!QDir().mkpath(folder) || !codes::QrCodeToFile(bitmap, text, 3, 5, 0))
            throw db::DbError(QStringLiteral("No se pudo escribir el código QR en %1.").arg(bitmap));
        const QString usuario = h[QStringLiteral("Usuario")].textOr(QString());
        caption("lLetras", QStringLiteral("SON: ") + GetAmountInWords(h[QStringLiteral("TOTAL")].toDouble()) +
                               QStringLiteral(" DOLARES"));
        // Unlike the other note, the current stamp takes the server's time now and not the
        // document date.
        caption("lblOInicial", usuario + QStringLiteral("  ") + format::VbFormat(fecha, format::patterns::Stamp));
        caption("lblOActual",
                usuario + QStringLiteral("  ") + format::VbFormat(GetServerDateTime(), format::patterns::Stamp));
    }
    layout.control(QStringLiteral("LogCorp")).setPicture(companyLogo());
    // The file is read here, after the QR was written to it above.
    layout.control(QStringLiteral("QRCode")).setPicture(QImage(bitmap));
    layout.data().setConnectionString(gLogin.gConnectionString);
    layout.data().setSource(sql);
    caption("lblOriginal", QStringLiteral("ORIGINAL - CLIENTE"));
    note.preview();
}

} // namespace qinv
