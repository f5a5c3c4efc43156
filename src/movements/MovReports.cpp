#include "movements/MovReports.h"

#include "lookups/zConsultas.h"
#include "movements/MovPosting.h"
#include "movements/arMov_Imp.h"
#include "platform/db/Sql.h"
#include "platform/ini/Ini.h"
#include "shell/Session.h"
#include "shell/frmAdm_Impresora.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

// The document's rows: 'H' reads a pending document, 'I' a posted one.
QString printStatement(const MovementKey &key, const QString &opcion)
{
    return QStringLiteral("Exec vekGetMovInv @OPCION='") + opcion + QStringLiteral("', @IDMOVIMIENTO=") +
           consultas::bareInteger(key.tipo) + QStringLiteral(", @IDBODEGA=") + db::sqlText(key.bodega) +
           QStringLiteral(", @NUMERO=") + consultas::bareInteger(key.numero);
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
    if (amountCaptions && (key.tipo == QLatin1String("2099") || key.tipo == QLatin1String("1099"))) {
        layout.control(QStringLiteral("lblCantidad")).setCaption(QStringLiteral("Monto"));
        layout.control(QStringLiteral("lblTotalCantidad")).setCaption(QStringLiteral("Monto Total"));
    }
    PrepareLayout(layout, statement, pending ? CopyStamp::PreImpresion : CopyStamp::ReImpresion);
    layout.preview();
}

void PrintMovement(const MovementKey &key)
{
    gOther.gDirectPrint = true;
    gOther.gDirectPrinterName = UserDocumentPrinter();
    const QString statement = printStatement(key, QStringLiteral("I"));
    arMov_Imp &layout = movementLayout();
    PrepareLayout(layout, statement, CopyStamp::Original);
    layout.printDirect();
}

} // namespace qinv
