/*
 * Takes the quantity for one item chosen in the barcode pick list and writes it as a line of the
 * transfer held as the current target. The pick list fills the shown and hidden labels by name.
 * Enter parses the quantity, checks that the transfer is still editable and sends the line, and
 * the window closes only when the write reports success. The target lives in one function-local
 * static shared by every instance, so it must be set before the pick list opens this window.
 */
#include "transfers/frmMov_TrasladosArtData.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lookups/PickList.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Bloqueos.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"
#include "transfers/TrasladosCaller.h"
#include "transfers/TrasladosSql.h"

namespace qinv {

namespace {

const QString pickListWindow = QStringLiteral("frmMov_ArticulosCon");

// One value for the whole program, created on first use. setTarget overwrites it and each
// addArticulo copies it, so a later setTarget changes where the next line goes.
traslados::LineTarget &barcodeTarget()
{
    static traslados::LineTarget target;
    return target;
}

} // namespace

frmMov_TrasladosArtData::frmMov_TrasladosArtData()
{
    setObjectName(QStringLiteral("frmMov_TrasladosArtData"));
    setCaption(QStringLiteral("Ingrese cantidad a operar"));
    setKeyPreview(true);

    traslados::QuantityForm form(this);
    m_IdArticulo = form.label("CODIGO:", "IdArticulo");
    m_Descripcion = form.label("ARTICULO:", "Descripcion");
    m_Presentacion = form.label("PRESENTACION:", "Presentacion");
    m_Lote = form.label("LOTE:", "Lote");
    m_Disponible = form.label("DISPONIBLE:", "Disponible");
    m_Cantidad = form.quantity("CANTIDAD:");

    // Nothing on this path fills the customs declaration: both stay empty and are sent as 0.
    m_IdDua = ui::named<QLabel>("IdDua", this);
    m_LineaDua = ui::named<QLabel>("LineaDua", this);
    m_lTag = ui::named<QLabel>("lTag", this);
    for (QLabel *hidden : {m_IdDua, m_LineaDua, m_lTag})
        hidden->hide();

    resize(ui::twips(6600), ui::twips(3300));
}

void frmMov_TrasladosArtData::setTarget(const traslados::LineTarget &target)
{
    barcodeTarget() = target;
}

traslados::LineTarget frmMov_TrasladosArtData::target()
{
    return barcodeTarget();
}

void frmMov_TrasladosArtData::onActivate()
{
    m_Cantidad->setFocus();
    m_Cantidad->setSelection(0, int(m_Cantidad->text().size()));
}

bool frmMov_TrasladosArtData::onKeyPreview(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (isEnterKey(event)) {
        addArticulo();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        leave();
        return true;
    }
    return false;
}

void frmMov_TrasladosArtData::addArticulo()
{
    const double cantidad = ParseAmount(m_Cantidad->text());
    // A quantity that parses to 0 leaves the window open with nothing written.
    if (cantidad == 0)
        return;
    bool added = false;
    Guarded([&] {
        const traslados::LineTarget target = barcodeTarget();
        // A target with no opener means no transfer window set one, and the error ends the write
        // before anything is sent.
        if (!target.opener)
            throw db::DbError(QStringLiteral("No hay un traslado abierto al que agregar la línea."));
        if (!CheckTrasladoEditable(target.numero))
            return;
        traslados::NewLine line;
        line.numero = target.numero;
        line.idArticulo = ControlTag(m_IdArticulo);
        line.idPresentacion = traslados::lineId(ControlTag(m_Presentacion), QStringLiteral("id de la presentación"));
        line.idLote = traslados::lineId(ControlTag(m_Lote), QStringLiteral("id del lote"));
        line.bodegaSalida = target.bodegaSalida;
        line.cantidad = cantidad;
        line.idDua = int(ParseAmount(m_IdDua->text()));
        line.lineaDua = int(ParseAmount(m_LineaDua->text()));
        added = traslados::WriteLine(line);
    });
    // Only a successful write closes the window. A refused or failed write leaves the quantity in
    // place for another try.
    if (added)
        leave();
}

void frmMov_TrasladosArtData::leave()
{
    unload();
}

// However the window closes (a written line, Esc, the close box) the pick list
// takes the next item: enabled, active, in its item grid.
void frmMov_TrasladosArtData::onUnload()
{
    // Only a window whose lTag reads "1" hands the turn back to the pick list. Opened any other
    // way, it just closes.
    if (m_lTag->text() != QLatin1String("1"))
        return;
    ui::Form *pick = FindOpenWindow(pickListWindow);
    if (!pick)
        return;
    ReturnToTrasladosCaller(pick, false);
    if (auto *items = pick->findChild<ui::Grid *>(QStringLiteral("vsArticulos")))
        items->setFocus();
}

} // namespace qinv
