/*
 * Defines the multi-location electronic invoice layout and reads the company's invoice texts from
 * the ini. The constructor sizes the five sections and fills the page header, detail and page
 * footer from the design tables below. onReportStart sets the margins, print width and logo when
 * the report starts. Labels left without text in the tables carry none of their own; FillIssuer
 * sets the issuer ones by control name. All positions are twips from the top left of their
 * section.
 */
#include "invoicing/print/arQuismoMultiLocalFEL.h"

#include "invoicing/print/LayoutDesign.h"
#include "platform/ini/Ini.h"
#include "shell/Session.h"
#include "shell/zCommon.h"

namespace qinv {

// The two variants differ in each of the three values they give.
const InvoiceLayoutVariant InvoiceLayoutA{true, false, false};
const InvoiceLayoutVariant InvoiceLayoutB{false, true, true};

// Reads seven keys of section FACTURA_EMPRESA, each empty when absent. The braces fill
// InvoiceCompanyTexts in member order, so the key order here must follow the struct's member order
// or texts land in the wrong fields without any error.
InvoiceCompanyTexts ReadInvoiceCompanyTexts(const IniText &ini)
{
    const QString section = QStringLiteral("FACTURA_EMPRESA");
    auto read = [&](const char *key) { return ini.setting(section, QLatin1String(key), QString()); };
    return {read("GIRO"),  read("TELEFONOS"), read("WEB"),           read("MAIL"),
            read("WEB_B"), read("MAIL_B"),    read("NOMBRE_CORTO_B")};
}

namespace {

// The layout's tables name the design's kinds and styles unqualified; the directive stays in this
// file's own namespace, not in the anonymous one every file of a unity batch shares.
namespace quismoFelDesign {

using namespace layoutdesign;

// Day/month/year and 12-hour time with an AM/PM marker. Both the certification date field and the
// reference field print through it.
constexpr const char *CertificationDate = "dd/mm/yyyy h:mm:ss AM/PM";

// From the top: the 1530-twip square logo, with issuer captions beside it from x 1620 and the
// document title, serie and number at the right. Next come two rounded boxes from 1620 to 3060,
// one for the customer fields and one for lblProtesto, then the two notices at 3150. Last is the
// band of order, payment, seller and other columns from 3510 to 4050, with its dividing lines. The
// constructor adds the certification block and line headings below.
constexpr ControlDesign PageHeader[] = {
    {Kind::Picture, "LogCorp", 0, 0, 1530, 1530},
    {Kind::Label, "RazonSocial", 1620, 0, 6210, 270, nullptr, 12, Times | Bold},
    {Kind::Label, "NombreComercial", 1620, 270, 6210, 270, nullptr, 9, Times | Bold},
    {Kind::Line, "Line1", 1620, 540, 7830, 540},
    {Kind::Label, "Label3", 1620, 540, 6210, 180, nullptr, 6},
    {Kind::Label, "tNit", 1620, 840, 2580, 180, nullptr, 6, Bold},
    {Kind::Label, "Direccion1", 1620, 990, 5400, 180, nullptr, 6},
    {Kind::Label, "Direccion2", 1620, 1170, 2610, 180, nullptr, 6},
    {Kind::Label, "Telefonos", 1620, 1350, 2610, 180, nullptr, 6},
    {Kind::Label, "lWeb", 4410, 1170, 2610, 180, nullptr, 6, Blue},
    {Kind::Label, "lMail", 4410, 1350, 2610, 180, nullptr, 6, Blue},
    {Kind::Label, "Exported", 7260, 900, 300, 360, "0", 8, Hidden},
    {Kind::Label, "Label7", 8010, 0, 2790, 270, "FACTURA ELECTRONICA", 11.5, Bold | Center},
    {Kind::Label, "CodigoSat", 8010, 270, 2790, 270, "CAMBIARIA", 11.5, Bold | Center},
    {Kind::Label, "Label55", 8010, 540, 2790, 180, "DOCUMENTO TRIBUTARIO ELECTRONICO", 7, Center},
    {Kind::Label, "Label36", 7920, 810, 540, 180, "SERIE", 8.5, Bold},
    {Kind::Label, "txSerie", 8640, 810, 2160, 180, nullptr, 8.5},
    {Kind::Label, "Label37", 7920, 1080, 720, 180, "NUMERO", 8.5, Bold | Center},
    {Kind::Label, "txNumero", 8640, 1080, 2160, 180, nullptr, 8.5},
    {Kind::Label, "lblFecha", 7200, 1350, 3600, 270, nullptr, 8.5, Bold | Right},
    {Kind::Box, "Shape1", 0, 1620, 5820, 1440, nullptr, 0, Rounded},
    {Kind::Field, "Field1", 120, 1680, 2520, 240, "tNit", 8.5},
    {Kind::Field, "Field5", 4920, 1680, 720, 240, "IdCliente", 8.5, Right},
    {Kind::Field, "Field2", 120, 1980, 5580, 420, "tCliente", 8.5, Wrap},
    {Kind::Field, "Field3", 120, 2400, 5580, 360, "tDireccion", 8.5, Wrap},
    {Kind::Field, "Field4", 120, 2760, 5580, 180, "Telefono", 8.5},
    {Kind::Box, "Shape2", 5940, 1620, 4860, 1440, nullptr, 0, Rounded},
    {Kind::Label, "lblProtesto", 6030, 1800, 4680, 1080, nullptr, 7, Wrap},
    {Kind::Label, "Label9", 0, 3150, 4860, 270, "** SUJETO A PAGOS TRIMESTRALES **", 8.5, Bold | Center},
    {Kind::Label, "lblRetenedor", 5940, 3150, 4860, 270, "** AGENTE RETENEDOR DE IVA, NO EFECTUAR RETENCION **", 8.5,
     Bold | Center},
    {Kind::Box, "Shape3", 0, 3510, 10800, 540},
    {Kind::Label, "Label11", 0, 3510, 1440, 180, "PEDIDO", 8.5, Center | Silver},
    {Kind::Label, "Label12", 1440, 3510, 2880, 180, "CONDICIONES DE PAGO", 8.5, Center | Silver},
    {Kind::Label, "Label13", 4320, 3510, 2880, 180, "VENDEDOR", 8.5, Center | Silver},
    {Kind::Label, "lblOtros", 7200, 3510, 3600, 180, "OTROS", 8.5, Center | Silver},
    {Kind::Line, "Line5", 10800, 3690, 0, 3690},
    {Kind::Line, "Line2", 1440, 4050, 1440, 3510},
    {Kind::Line, "Line3", 4320, 4050, 4320, 3510},
    {Kind::Line, "Line4", 7200, 4050, 7200, 3510},
    {Kind::Field, "Field7", 90, 3780, 1260, 180, "PED_ID", 7},
    {Kind::Field, "Field8", 1530, 3780, 2700, 180, "TIPOPAGO", 7},
    {Kind::Field, "Field9", 4410, 3780, 2700, 180, "VENDEDOR", 7},
    {Kind::Field, "fOtros", 7290, 3780, 3420, 180, "", 7},
};

// The certification block; the design prints it twice at the same place, the
// second time under other names.
constexpr ControlDesign Certification[] = {
    {Kind::Label, "Label45", 0, 4140, 2880, 225, "NUMERO DE AUTORIZACION", 8.5, Center | Silver},
    {Kind::Label, "Label46", 2880, 4140, 2880, 225, "CERTIFICADOR", 8.5, Bold | Center | Silver},
    {Kind::Label, "Label47", 5760, 4140, 2880, 225, "FECHA CERTIFICACION", 8.5, Bold | Center | Silver},
    {Kind::Label, "Label48", 8640, 4140, 2160, 225, "REFERENCIA", 8.5, Bold | Center | Silver},
    {Kind::Field, "Field18", 0, 4380, 2880, 225, "CAE", 7, Center},
    {Kind::Label, "Label49", 2880, 4380, 2880, 225, "INFILE, S.A. NIT: 12521337", 7, Center},
    {Kind::Field, "Field23", 5760, 4380, 2880, 225, "FECHACERT", 7, Center, CertificationDate},
    {Kind::Field, "Field24", 8640, 4380, 2160, 225, "REFERENCIA", 7, Center, CertificationDate},
};
// Holds one name per Certification entry, in the same order. build indexes this array by entry, so
// it must keep the same eight entries as Certification.
constexpr const char *CertificationAgain[] = {"Label50", "Label51", "Label52", "Label53",
                                              "Field25", "Label54", "Field26", "Field27"};

// The footer band holds txRecargo, the delivery notice, the total in figures and words, the
// delivery address, instructions, four rounded signature boxes, the sale conditions, and the
// initial and current print captions with page number and count. Its lowest controls are
// lblOriginal (5130 + 360) and the 5310 row (+ 180). Both end at 5490, inside the 5535-twip
// section.
constexpr ControlDesign PageFooter[] = {
    {Kind::Label, "txRecargo", 0, 0, 10800, 270, nullptr, 8.5, Center | Inverse},
    {Kind::Label, "Label56", 0, 360, 10800, 630,
     "***La entrega y recepción de productos se realiza exclusivamente en el área de descarga. Nuestros "
     "colaboradores tienen prohibido ingresar a las instalaciones del cliente. Cualquier situación o problema que "
     "ocurra dentro de las instalaciones del cliente es ajena a la empresa y responsabilidad exclusiva del "
     "cliente.***",
     8.5, Bold | Center | Inverse | Wrap},
    {Kind::Box, "Shape11", 0, 1080, 10800, 450},
    {Kind::Label, "Label21", 90, 1170, 1170, 180, "TOTAL:", 7, Bold},
    {Kind::Label, "lblTLetras", 1440, 1170, 7020, 270, nullptr, 7, Bold},
    {Kind::Line, "Line6", 8640, 1530, 8640, 1080},
    {Kind::Field, "fTotal", 9450, 1170, 1260, 180, "Total", 7, Right},
    {Kind::Box, "Shape5", 0, 1620, 10800, 450, nullptr, 0, Rounded},
    {Kind::Label, "Label19", 90, 1710, 1620, 180, "DIRECCION DE ENTREGA:", 7, Bold},
    {Kind::Field, "Field17", 1800, 1710, 8820, 270, "Entrega", 7},
    {Kind::Box, "Shape6", 0, 2160, 10800, 630, nullptr, 0, Rounded},
    {Kind::Label, "Label20", 90, 2250, 1080, 180, "INSTRUCCIONES:", 7, Bold},
    {Kind::Field, "Field16", 1260, 2250, 9360, 450, "Instrucciones", 6, Wrap},
    {Kind::Box, "Shape7", 0, 2880, 2700, 900, nullptr, 0, Rounded},
    {Kind::Label, "Label23", 90, 2880, 2520, 270, "RECIBO CONFORME", 6, Center},
    {Kind::Label, "Label24", 90, 3510, 2520, 270, "ACEPTADO LIBRE DE PROTESTO", 6, Center},
    {Kind::Box, "Shape8", 2700, 2880, 2700, 900, nullptr, 0, Rounded},
    {Kind::Label, "Label25", 2790, 2880, 2520, 270, "LUGAR Y FECHA DE ACEPTACION", 6, Center},
    {Kind::Label, "Label26", 2790, 3240, 2520, 270, "GUATEMALA", 6},
    {Kind::Label, "Label27", 2790, 3510, 2520, 270, "SELLO", 6},
    {Kind::Box, "Shape9", 5400, 2880, 2700, 900, nullptr, 0, Rounded},
    {Kind::Label, "Label28", 5490, 3510, 2520, 270, "VALIDA POR EL AVAL", 6, Center},
    {Kind::Box, "Shape10", 8100, 2880, 2700, 900, nullptr, 0, Rounded},
    {Kind::Label, "lPieFirma", 8190, 3510, 2520, 270, nullptr, 6, Center},
    {Kind::Label, "Label30", 0, 3870, 2160, 180, "CONDICIONES GENERALES DE LA VENTA:", 6, Bold},
    {Kind::Label, "Label31", 2160, 3870, 8640, 180,
     "1. EL VALOR DE ESTA FACTURA QUEDA SUJETO AL 1.5% DE RECARGO POR INTERES MENSUAL DEL SALDO TOTAL O PARCIAL QUE "
     "EXCEDA DEL TIEMPO ESTIPULADO.",
     6},
    {Kind::Label, "Label32", 0, 4050, 10800, 180,
     "2. NO SE ACEPTAN DEVOLUCIONES DESPUES DE 72 HORAS DE RECIBIDA LA MERCANCIA. 3. LAS DEVOLUCIONES SE ACEPTAN "
     "UNICAMENTE EN PRODUCTO EN BUEN ESTADO Y SELLADO EN EMPAQUE ORIGINAL.",
     6},
    {Kind::Label, "Label33", 0, 4230, 10800, 180,
     "4. LA MERCADERIA VIAJA POR CUENTA Y RIESGO DEL COMPRADOR. 5. CUALQUIER RECLAMO POR CALIDAD DEL PRODUCTO "
     "ADQUIRIDO, LA EMPRESA SE COMPROMETE UNICAMENTE A LA REPOSICION O AL COSTO",
     6},
    {Kind::Label, "Label34", 0, 4410, 10800, 180,
     "PRODUCTO COMPRADO EN NUESTRA EMPRESA. 6. LA EMPRESA CARECE DE RESPONSABILIDAD POR ACTOS O SITUACIONES "
     "CONTRARIOS A LA NORMATIVA APLICABLE, A PARTIR DE LA RECEPCIÓN DE LOS PRODUCTOS",
     6},
    {Kind::Label, "Label57", 0, 4590, 10800, 180,
     "POR PARTE DEL CLIENTE Y/O TERCEROS. EL CLIENTE ES EL ÚNICO RESPONSABLE DE OBTENER LAS AUTORIZACIONES, "
     "LICENCIAS Y PERMISOS QUE CORRESPONDAN. EL CLIENTE NO TIENE AUTORIZACIÓN PARA",
     6},
    {Kind::Label, "Label58", 0, 4770, 10800, 180,
     "UTILIZAR LA PROPIEDAD INTELECTUAL E IMAGEN DE LA EMPRESA Y ENTIDADES RELACIONADAS.", 6},
    {Kind::Label, "Label40", 0, 5130, 1170, 180, "IMPRESION INICIAL:", 6},
    {Kind::Label, "lblOInicial", 1170, 5130, 3150, 180, nullptr, 6},
    {Kind::Label, "lCondiciones", 3960, 5130, 3690, 180, nullptr, 6, Bold | Hidden},
    {Kind::Label, "lblOriginal", 7200, 5130, 3600, 360, nullptr, 16, Black | Right},
    {Kind::Label, "Label42", 0, 5310, 1170, 180, "IMPRESION ACTUAL:", 6},
    {Kind::Label, "lblOActual", 1170, 5310, 3150, 180, nullptr, 6},
    {Kind::Label, "Label43", 4770, 5310, 540, 180, "PAGINA:", 6},
    {Kind::PageNumber, "Field21", 5310, 5310, 450, 180, nullptr, 6},
    {Kind::Label, "Label44", 5760, 5310, 360, 180, "DE:", 6},
    {Kind::PageCount, "Field22", 6120, 5310, 450, 180, nullptr, 6},
};

} // namespace quismoFelDesign

} // namespace

// Section heights leave room for the tables. The header's lowest control is the headings band,
// ending at 4770 + 270 = 5040, within 5055. Each detail row is 180 high within 195, which leaves
// 15 twips between lines.
arQuismoMultiLocalFEL::arQuismoMultiLocalFEL() : report::Report(QStringLiteral("arQuismoMultiLocalFEL"))
{
    // With zero height the report header and footer take no space; every control built below goes
    // into the page sections.
    reportHeader().setHeight(0);
    reportFooter().setHeight(0);
    pageHeader().setHeight(5055);
    detail().setHeight(195);
    pageFooter().setHeight(5535);
    layoutdesign::build(pageHeader(), quismoFelDesign::PageHeader);
    layoutdesign::build(pageHeader(), quismoFelDesign::Certification);
    layoutdesign::build(pageHeader(), quismoFelDesign::Certification, quismoFelDesign::CertificationAgain);
    // 4770 puts the headings below the certification row, which ends at 4380 + 225 = 4605.
    layoutdesign::buildLineHeadings(pageHeader(), 4770);
    // SalesLine is shared with the other sales documents, so a change there moves the lines of
    // every layout built from it.
    layoutdesign::build(detail(), layoutdesign::SalesLine);
    layoutdesign::build(pageFooter(), quismoFelDesign::PageFooter);
}

void arQuismoMultiLocalFEL::onReportStart()
{
    // The wider margin at the top: the print width of 10890 twips then fits
    // letter and A4 paper alike between 360-twip side margins.
    page().setMargins(360, 720, 360, 360);
    // Letter paper is 12240 twips wide and A4 about 11906. Less the two 360-twip margins, that
    // leaves 11520 and 11186, both above 10890. The 10800-wide design then has 90 twips to spare.
    page().printWidth = 10890;
    // The logo is read from the shell's icon list at gSys.gLogoIndex each time the report starts,
    // not at construction. It therefore follows the index in force when the report runs.
    control(QStringLiteral("LogCorp"))
        .setPicture(ui::form<zCommon>().ListaDeIconos().picture(gSys.gLogoIndex).toImage());
}

} // namespace qinv
