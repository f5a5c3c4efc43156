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
#include "transfers/TrasladosCaller.h"
#include "transfers/TrasladosSql.h"
#include "transfers/frmMov_Traslados2ArtCon.h"

namespace qinv {

namespace {

QLabel *valueRow(QFormLayout *form, const char *heading, const char *name)
{
    auto *label = ui::addNamedRow<QLabel>(form, QString::fromUtf8(heading), name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setMinimumWidth(ui::twips(4200));
    return label;
}

} // namespace

frmMov_Traslados2ArtData::frmMov_Traslados2ArtData()
{
    setObjectName(QStringLiteral("frmMov_Traslados2ArtData"));
    setCaption(QStringLiteral("Agregar / Modificar Articulos Traslado"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->setContentsMargins(12, 12, 12, 12);
    form->setVerticalSpacing(6);
    m_IdPresentacion = valueRow(form, "Sku:", "IdPresentacion");
    m_IdArticulo = valueRow(form, "Codigo:", "IdArticulo");
    m_Descripcion = valueRow(form, "Descripción:", "Descripcion");
    m_Presentacion = valueRow(form, "Presentación:", "Presentacion");
    m_Proveedor = valueRow(form, "Proveedor:", "Proveedor");
    m_Lote = valueRow(form, "Lote:", "Lote");
    m_IdDua = valueRow(form, "IdDua:", "IdDua");
    m_LineaDua = valueRow(form, "Linea Dua:", "LineaDua");
    m_Cantidad = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Cantidad:"), "Cantidad");
    m_Cantidad->setAlignment(Qt::AlignRight);
    m_Cantidad->setFixedWidth(ui::twips(2400));
    InstallAmountFilter(m_Cantidad);
    InstallSelectOnFocus(m_Cantidad);
    layout->addLayout(form);
    layout->addStretch();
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
        line.idDua = int(ParseAmount(m_IdDua->text()));
        line.lineaDua = int(ParseAmount(m_LineaDua->text()));
        const traslados::LineAdded answer = traslados::readLineAdded(RunSql(traslados::addLineSql(line)));
        if (answer.refused) {
            ui::MsgBox(answer.reason, ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Information);
            return;
        }
        added = true;
    });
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
