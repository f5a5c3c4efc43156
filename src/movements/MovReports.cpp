/*
 * Builds and runs the printouts of movement documents: the read statement for each option, the
 * shared layout instances reset to their design, the session data every layout takes, and the
 * preview or direct print. Previews clear gDirectPrint, and direct prints set it with the user's
 * document printer before the layout runs. Slip statements carry the mark flag that makes the
 * server drop the document from the pending lists; PrintMarkedMovement asks for a printer first
 * and sends nothing when the dialog is cancelled.
 */
#include "movements/MovReports.h"

#include <QPrinter>

#include "lookups/zConsultas.h"
#include "movements/MovPosting.h"
#include "movements/arMov_EntregasPendientes.h"
#include "movements/arMov_Imp.h"
#include "platform/db/Sql.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Dialogs.h"
#include "shell/Session.h"
#include "shell/frmAdm_Impresora.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

// The document's rows: 'H' reads a pending document, 'I' a posted one.
QString printStatement(const MovementKey &key, const QString &opcion)
{
    // Type and number are sent as bare integers, and the warehouse as quoted text.
    return QStringLiteral("Exec vekGetMovInv @OPCION='") + opcion + QStringLiteral("', @IDMOVIMIENTO=") +
           consultas::bareInteger(key.tipo) + QStringLiteral(", @IDBODEGA=") + db::sqlText(key.bodega) +
           QStringLiteral(", @NUMERO=") + consultas::bareInteger(key.numero);
}

arMov_EntregasPendientes &slipLayout()
{
    auto &layout = report::instance<arMov_EntregasPendientes>();
    // The instance is shared between calls, so captions and data fields that an earlier run
    // changed ("Monto", the NOTAS field) are put back to the design before this one.
    layout.restoreDesign();
    return layout;
}

// The layout as designed, before a caller sets its own captions.
arMov_Imp &movementLayout()
{
    auto &layout = report::instance<arMov_Imp>();
    layout.restoreDesign();
    return layout;
}

} // namespace

void PrepareLayout(report::Report &layout, const QString &statement, CopyStamp stamp)
{
    const PictureList &pictures = ui::form<zCommon>().ListaDeIconos();
    // gLogoIndex picks the company logo from the same picture list the copy stamps use.
    layout.control(QStringLiteral("LogCorp")).setPicture(pictures.picture(gSys.gLogoIndex).toImage());
    layout.control(QStringLiteral("NomCorp")).setCaption(gSys.gNomCorp);
    layout.data().setConnectionString(gLogin.gConnectionString);
    layout.data().setSource(statement);
    layout.control(QStringLiteral("lUsuario")).setCaption(gLogin.gIdUsuario);
    if (report::Control *mark = layout.findControl(QStringLiteral("WMark")))
        mark->setPicture(stamp == CopyStamp::None ? QImage() : pictures.picture(int(stamp)).toImage());
}

void PreviewMovement(const MovementKey &key, const QString &estado, bool amountCaptions)
{
    gOther.gDirectPrint = false;
    const bool pending = estado == QLatin1String("P");
    const QString statement = printStatement(key, pending ? QStringLiteral("H") : QStringLiteral("I"));
    arMov_Imp &layout = movementLayout();
    // Only when the caller asks do types 2099 and 1099 label their quantity columns as amounts;
    // the next movementLayout call resets them.
    if (amountCaptions && (key.tipo == QLatin1String("2099") || key.tipo == QLatin1String("1099"))) {
        layout.control(QStringLiteral("lblCantidad")).setCaption(QStringLiteral("Monto"));
        layout.control(QStringLiteral("lblTotalCantidad")).setCaption(QStringLiteral("Monto Total"));
    }
    PrepareLayout(layout, statement, pending ? CopyStamp::PreImpresion : CopyStamp::ReImpresion);
    layout.preview();
}

void PrintMovement(const MovementKey &key)
{
    // The layout goes to the user's own document printer without a dialog.
    gOther.gDirectPrint = true;
    gOther.gDirectPrinterName = UserDocumentPrinter();
    const QString statement = printStatement(key, QStringLiteral("I"));
    arMov_Imp &layout = movementLayout();
    PrepareLayout(layout, statement, CopyStamp::Original);
    layout.printDirect();
}

QString SlipStatement(const MovementKey &key, bool mark)
{
    // The two heads are not spelled alike; the server has always received them so.
    const QString head = mark ? QStringLiteral("Exec vekGetMovInv @OPCION='L', @ACTUALIZA='S', @IDUSUARIO=")
                              : QStringLiteral("Exec vekGetMovInv @OPCION='L', @ACTUALIZA = 'N', @IDUSUARIO=");
    return head + db::sqlText(gLogin.gIdUsuario) + QStringLiteral(", @IDMOVIMIENTO=") +
           consultas::bareInteger(key.tipo) + QStringLiteral(", @IDBODEGA=") + db::sqlText(key.bodega) +
           QStringLiteral(", @NUMERO=") + consultas::bareInteger(key.numero);
}

void PreviewSlip(const MovementKey &key)
{
    gOther.gDirectPrint = false;
    const QString statement = SlipStatement(key, false);
    arMov_EntregasPendientes &layout = slipLayout();
    PrepareLayout(layout, statement, CopyStamp::PreImpresion);
    layout.preview();
}

void PrintSlip(const MovementKey &key)
{
    const QString statement = SlipStatement(key, true);
    gOther.gDirectPrint = true;
    gOther.gDirectPrinterName = UserDocumentPrinter();
    arMov_EntregasPendientes &layout = slipLayout();
    PrepareLayout(layout, statement, CopyStamp::Original);
    layout.printDirect();
}

bool PrintMarkedMovement(const MovementKey &key)
{
    const QString statement = SlipStatement(key, true);
    arMov_Imp &layout = movementLayout();
    // The dialog comes before the run: the run marks the document, so a
    // cancelled dialog must leave it pending.
    QPrinter printer(QPrinter::HighResolution);
    const QString current = ui::dialogs().defaultPrinterName();
    // An empty default leaves QPrinter's own printer in place.
    if (!current.isEmpty())
        printer.setPrinterName(current);
    // One copy is only the dialog's starting value; the user's choice is read back below.
    printer.setCopyCount(1);
    printer.setPageLayout(layout.page().pageLayout());
    if (!ui::dialogs().print(printer))
        return false;
    // A printer the system does not know reads back empty: the current one stays.
    layout.selectPrinter(printer.printerName().isEmpty() ? current : printer.printerName());
    // The copy count chosen in the dialog goes to the layout.
    layout.setCopies(printer.copyCount());
    // The printer is the one just chosen, not the user's direct one.
    gOther.gDirectPrint = false;
    // The slip's rows carry the document's notes as its instructions.
    layout.control(QStringLiteral("NOTAS")).setDataField(QStringLiteral("INSTRUCCIONES"));
    PrepareLayout(layout, statement, CopyStamp::Original);
    // The marking statement runs only here, after the dialog was accepted, so a cancelled dialog
    // leaves the document pending.
    layout.printDirect();
    return true;
}

} // namespace qinv
