/*
 * Certifies and prints invoices by series. ProcessFactura reads the series' print format from the
 * server and picks a path: two formats certify the document first and print only when
 * certification succeeds, a third prints layout A with no certification, and any other format
 * prints nothing. Both layout entry points share printInvoice. It builds a fresh report, fills its
 * captions from the invoice header row, the ini file and the session globals, binds the lines
 * query, and prints three labelled copies straight to the printer. A lookup that returns no row
 * throws a DbError that nothing here catches.
 */
#include "invoicing/print/frmSys_Facturacion.h"

#include <QScopeGuard>

#include "invoicing/fel/FelCertification.h"
#include "invoicing/print/InvoicePrint.h"
#include "invoicing/print/arQuismoMultiLocalFEL.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ini/Ini.h"
#include "shell/Database.h"
#include "shell/Session.h"
#include "shell/SystemData.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

// Print formats of a series.
constexpr qint64 CertifiedA = 249;
constexpr qint64 CertifiedB = 302;
constexpr qint64 PlainA = 10000;

// The annulled-invoice watermark of the shared picture list.
constexpr int AnnulledMark = 20;

// Set into txRecargo on every invoice, in both layouts.
const QString Surcharge = QStringLiteral("** SE HARA UN RECARGO DE Q.250.00 POR CHEQUE RECHAZADO **");

// Runs the statement and returns it on its first row, so callers read fields without checking eof.
// An empty answer throws, naming what was sought and the statement itself.
db::Recordset firstRow(const QString &sql, const QString &what)
{
    db::Recordset rs = RunSql(sql);
    if (rs.eof())
        throw db::DbError(QStringLiteral("No se encontró %1 (%2).").arg(what, sql));
    return rs;
}

// The caller passes the due date already spelled out and upper-cased. gNomCorp is read at each
// call, so the clause names whatever company the session holds at print time.
QString clause(const QString &dueDate)
{
    return QStringLiteral("AL DIA ") + dueDate +
           QStringLiteral(" SE SERVIRA(N) USTED(ES) PAGAR POR ESTA UNICA FACTURA CAMBIARIA ") +
           QStringLiteral("GIRADA LIBRE DE PROTESTO A LA ORDEN DE ") + gSys.gNomCorp + QLatin1Char(' ') +
           QStringLiteral("EL VALOR TOTAL POR EL QUE ESTA EXTENDIDA O POR EL ULTIMO SALDO INSOLUTO QUE APAREZCA,") +
           QLatin1Char(' ') + QStringLiteral("VALOR RECIBIDO QUE ACEPTARA(N) USTED(ES) A CUENTA SEGUN NUESTRO AVISO.");
}

} // namespace

frmSys_Facturacion::frmSys_Facturacion()
{
    setObjectName(QStringLiteral("frmSys_Facturacion"));
}

// The argument is ignored, so no show call, showForm included, ever displays this window.
void frmSys_Facturacion::setVisible(bool)
{
    // A service window: it prints, it is never shown.
    QWidget::setVisible(false);
}

// Adds nothing to ProcessFactura, so a reprint certifies and prints exactly as a first print does.
void frmSys_Facturacion::reImprimirFactura(const QString &serie, int numero)
{
    ProcessFactura(serie, numero);
}

void frmSys_Facturacion::ProcessFactura(const QString &serie, int numero)
{
    // A series with no configuration row throws here, before anything is certified or printed.
    const db::Recordset settings =
        firstRow(QStringLiteral("Exec vekGetFacturas @OPCION='A', @SERIE=") + db::sqlText(serie),
                 QStringLiteral("la configuración de impresión de la serie ") + serie);
    // A format with no case below returns silently, with no message and no printout.
    switch (settings[QStringLiteral("FORMATO")].toInt()) {
    case CertifiedA:
        // A false return from the certification skips printing; the certification call reports its
        // own outcome.
        if (CertifyFelDocument(QStringLiteral("FAC"), serie, numero, false))
            PrintFacturaLayoutA(serie, numero);
        break;
    case CertifiedB:
        if (CertifyFelDocument(QStringLiteral("FAC"), serie, numero, false))
            PrintFacturaLayoutB(serie, numero);
        break;
    // This format prints layout A straight away, with no certification step.
    case PlainA:
        PrintFacturaLayoutA(serie, numero);
        break;
    default:
        break;
    }
}

void frmSys_Facturacion::PrintFacturaLayoutA(const QString &serie, int numero)
{
    printInvoice(serie, numero, InvoiceLayoutA);
}

void frmSys_Facturacion::PrintFacturaLayoutB(const QString &serie, int numero)
{
    printInvoice(serie, numero, InvoiceLayoutB);
}

void frmSys_Facturacion::printInvoice(const QString &serie, int numero, const InvoiceLayoutVariant &variant)
{
    // Read before anything is asked of the server: an invoice is never printed on a printer nobody chose.
    const IniText ini(gConnections.gIniFile);
    // The section is named after the series. A missing PRNFACTURAS key gives an empty name, which
    // leaves the default printer.
    const QString printer = ini.setting(serie, QStringLiteral("PRNFACTURAS"), QString());
    // A layout of its own, as designed: nothing of the last invoice carries over.
    auto &layout = report::Registry::create<arQuismoMultiLocalFEL>();
    // The layout is closed on every exit, including a throw from a lookup or from printing.
    const auto done = qScopeGuard([&layout] { layout.close(); });
    auto caption = [&layout](const char *control, const QString &text) {
        layout.control(QLatin1String(control)).setCaption(text);
    };

    // Formatted once and used both in the header query and in the error text of a missing invoice.
    const QString number = db::sqlNum(numero);
    // A missing invoice throws here, after the layout was created but before any caption is set or
    // anything printed.
    const db::Recordset h = firstRow(QStringLiteral("Exec vekGetEDocumento @Opcion = '01', @Serie=") +
                                         db::sqlText(serie) + QStringLiteral(", @Numero=") + number,
                                     QStringLiteral("la factura %1-%2").arg(serie, number));
    FillIssuer(layout, h);
    // Layout B never evaluates the setting because readsFelFactura is false for it. When the
    // setting is "1" under layout A, four controls are hidden, the withholding-agent notice among
    // them.
    if (variant.readsFelFactura && GetParameter(QStringLiteral("FELFactura")) == QLatin1String("1"))
        for (const char *control : {"Telefonos", "lWeb", "lMail", "lblRetenedor"})
            layout.control(QLatin1String(control)).setVisible(false);
    // This hides the notice whatever FELFactura holds.
    if (variant.hidesRetenedor)
        layout.control(QStringLiteral("lblRetenedor")).setVisible(false);
    const InvoiceCompanyTexts company = ReadInvoiceCompanyTexts(ini);
    caption("Label3", company.giro);
    caption("Telefonos", company.telefonos);
    // For example, layout B puts WEB_B into lWeb and layout A puts WEB there. A key that is not
    // set leaves the caption empty.
    caption("lWeb", variant.ownContactTexts ? company.webB : company.web);
    caption("lMail", variant.ownContactTexts ? company.mailB : company.mail);
    caption("lCondiciones", gSys.gNomCorp);
    // Layout A signs with gNomCorp, as lCondiciones does; layout B signs with the short trade
    // name.
    caption("lPieFirma", variant.ownContactTexts ? company.nombreCortoB : gSys.gNomCorp);
    caption("lblOtros", QStringLiteral("NIT / NIF"));
    // Binds fOtros to the NIF column of the lines query set further down.
    layout.control(QStringLiteral("fOtros")).setDataField(QStringLiteral("NIF"));
    caption("txRecargo", Surcharge);

    // A null Signo gives an empty symbol. Unit prices get 4 decimals; totals and line totals get
    // 2.
    const QString signo = h[QStringLiteral("Signo")].textOr(QString());
    layout.control(QStringLiteral("fPrecio")).setOutputFormat(CurrencyPattern(signo, 4));
    layout.control(QStringLiteral("fTotal")).setOutputFormat(CurrencyPattern(signo, 2));
    layout.control(QStringLiteral("fTlinea")).setOutputFormat(CurrencyPattern(signo, 2));

    const QDateTime fecha = h[QStringLiteral("Fecha")].toDateTime();
    caption("lblFecha", QStringLiteral("Guatemala, ") + LongSpanishDate(fecha.date()));
    // Upper-cased for the exchange-invoice clause, unlike lblFecha, which keeps the issue date as
    // LongSpanishDate returns it.
    const QString due = LongSpanishDate(h[QStringLiteral("Vence")].toDateTime().date()).toUpper();
    // The total is written in words with the currency description DMoneda from the same header
    // row.
    caption("lblTLetras",
            AmountInWordsLine(h[QStringLiteral("Total")].toDouble(), h[QStringLiteral("DMoneda")].textOr(QString())));
    // lblOInicial names who created the invoice and when, using the header's own Fecha in the
    // Stamp pattern.
    caption("lblOInicial", h[QStringLiteral("Usuario")].textOr(QString()) + QStringLiteral("  ") +
                               format::VbFormat(fecha, format::patterns::Stamp));
    // This printout: who prints it and when, by the server's clock.
    caption("lblOActual",
            gLogin.gIdUsuario + QStringLiteral("  ") + format::VbFormat(GetServerDateTime(), format::patterns::Stamp));
    caption("lblProtesto", clause(due));
    // Only Estado "A" sets the watermark; any other value sets an empty image, so no mark is
    // printed.
    const bool annulled = h[QStringLiteral("Estado")].textOr(QString()) == QLatin1String("A");
    layout.setWatermark(annulled ? ui::form<zCommon>().ListaDeIconos().picture(AnnulledMark).toImage() : QImage());

    // The lines are read with the session's connection from option 33 for the same series and
    // number.
    layout.data().setConnectionString(gLogin.gConnectionString);
    layout.data().setSource(QStringLiteral("Exec vekGetFacturas @Opcion = '33', @Serie=") + db::sqlText(serie) +
                            QStringLiteral(", @Numero=") + number);
    layout.control(QStringLiteral("LogCorp"))
        .setPicture(ui::form<zCommon>().ListaDeIconos().picture(gSys.gLogoIndex).toImage());
    // An empty or unknown name leaves the default printer.
    layout.selectPrinter(printer);
    // The captions and data are set once. Between prints only lblOriginal changes, so the three
    // copies differ only in that caption.
    for (const QString &copy : {QStringLiteral("ORIGINAL"), QStringLiteral("COPIA #1"), QStringLiteral("COPIA #2")}) {
        caption("lblOriginal", copy);
        layout.printDirect();
    }
}

} // namespace qinv
