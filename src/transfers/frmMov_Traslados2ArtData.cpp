/*
 * Shows one chosen lot with its item and customs declaration texts, and takes the quantity to
 * write as a transfer line. openFor fills the labels from the search's Line, keeps the lot id in
 * the lot label's tag and disables the search. Enter, caught by onKeyPreview, runs AddArticulo,
 * which builds the line from the search's target and these labels. On success the search reads its
 * lots again and this window closes. m_search is a QPointer, and AddArticulo and onUnload check
 * that it is still set before using it.
 */
#include "transfers/frmMov_Traslados2ArtData.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lookups/PickList.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"
#include "transfers/LineEntry.h"
#include "transfers/TrasladosCaller.h"
#include "transfers/TrasladosSql.h"
#include "transfers/frmMov_Traslados2ArtCon.h"

namespace qinv {

frmMov_Traslados2ArtData::frmMov_Traslados2ArtData()
{
    setObjectName(QStringLiteral("frmMov_Traslados2ArtData"));
    setCaption(QStringLiteral("Agregar / Modificar Articulos Traslado"));
    // Key preview lets Enter and Escape act while the focus is in the quantity box.
    setKeyPreview(true);

    traslados::QuantityForm form(this);
    m_IdPresentacion = form.label("Sku:", "IdPresentacion");
    m_IdArticulo = form.label("Codigo:", "IdArticulo");
    m_Descripcion = form.label("Descripción:", "Descripcion");
    m_Presentacion = form.label("Presentación:", "Presentacion");
    m_Proveedor = form.label("Proveedor:", "Proveedor");
    m_Lote = form.label("Lote:", "Lote");
    m_IdDua = form.label("IdDua:", "IdDua");
    m_LineaDua = form.label("Linea Dua:", "LineaDua");
    m_Cantidad = form.quantity("Cantidad:");
    InstallSelectOnFocus(m_Cantidad);
    resize(ui::twips(7200), ui::twips(4200));
}

frmMov_Traslados2ArtData &frmMov_Traslados2ArtData::openFor(frmMov_Traslados2ArtCon &search, const Line &line)
{
    auto &w = ui::form<frmMov_Traslados2ArtData>();
    w.m_search = &search;
    w.m_IdPresentacion->setText(line.idPresentacion);
    w.m_IdArticulo->setText(line.idArticulo);
    w.m_Descripcion->setText(line.descripcion);
    w.m_Presentacion->setText(line.presentacion);
    w.m_Proveedor->setText(line.proveedor);
    w.m_Lote->setText(line.lote);
    // The label shows the lot number, while the lot id is carried in its tag; AddArticulo reads
    // the id back from there.
    SetControlTag(w.m_Lote, line.idLote);
    w.m_IdDua->setText(line.idDua);
    w.m_LineaDua->setText(line.lineaDua);
    search.setEnabled(false);
    w.showForm();
    return w;
}

void frmMov_Traslados2ArtData::onActivate()
{
    m_Cantidad->setFocus();
}

bool frmMov_Traslados2ArtData::onKeyPreview(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (isEnterKey(event)) {
        AddArticulo();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        unload();
        return true;
    }
    return false;
}

void frmMov_Traslados2ArtData::AddArticulo()
{
    bool added = false;
    Guarded([&] {
        // Without a search there is no transfer number or warehouse, so no line is built.
        if (!m_search)
            throw db::DbError(QStringLiteral("No hay un traslado abierto al que agregar la línea."));
        const traslados::LineTarget &target = m_search->target();
        traslados::NewLine line;
        line.numero = target.numero;
        line.withItem = false;
        line.idPresentacion = traslados::lineId(m_IdPresentacion->text(), QStringLiteral("id de la presentación"));
        line.idLote = traslados::lineId(ControlTag(m_Lote), QStringLiteral("id del lote"));
        line.bodegaSalida = target.bodegaSalida;
        line.cantidad = ParseAmount(m_Cantidad->text());
        // The customs declaration texts go through the same parsing as the quantity and are then
        // cut to int.
        line.idDua = int(ParseAmount(m_IdDua->text()));
        line.lineaDua = int(ParseAmount(m_LineaDua->text()));
        added = traslados::WriteLine(line);
    });
    // When the write fails the window stays open with its quantity, so the user can try again.
    if (!added)
        return;
    // The lots show the availability the new line left.
    m_search->getExistencias();
    unload();
}

void frmMov_Traslados2ArtData::onUnload()
{
    // Closed with its search, the search is on its way out and needs nothing.
    if (m_search && !m_search->isUnloading())
        ReturnToTrasladosCaller(m_search, false);
}

} // namespace qinv
