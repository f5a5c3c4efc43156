/*
 * Item search for a label job: option 45 lists presentations keyed by IdPresentacion, and Enter on
 * a row asks for a number of labels. A valid number is sent as option 03 of
 * vekGetEtiquetasTrabajos for the job id held in the window's Tag. m_added records that at least
 * one line was sent. On unload, the labels window is enabled again and reloads its lines only in
 * that case.
 */
#include "printing/frmMov_ArticulosCon2.h"

#include <QKeyEvent>

#include <cmath>

#include "lookups/PickList.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "printing/LabelPrinting.h"
#include "printing/frmMov_ImpresionEtiquetas.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"

namespace qinv {

namespace {

ItemSearchForm::Design design()
{
    ItemSearchForm::Design d;
    d.name = "frmMov_ArticulosCon2";
    d.caption = QStringLiteral("Adicionar Articulos");
    d.opcion = QStringLiteral("45");
    d.instruction = QStringLiteral(" Ingrese un criterio de Busqueda y presione Enter");
    // Only the first five columns name an answer field; Precio, Articulo and Presentacion have
    // none set. The key column IdPresentacion is the one addCurrentLine sends.
    d.columns = {
        {.heading = QStringLiteral("IdPresentacion"), .field = QStringLiteral("IdPresentacion"), .key = true},
        {.heading = QStringLiteral("Codigo"), .field = QStringLiteral("IdArticulo")},
        {.heading = QStringLiteral("EAN"), .field = QStringLiteral("EAN")},
        {.heading = QStringLiteral("Descripcion"), .field = QStringLiteral("Descripcion")},
        {.heading = QStringLiteral("Marca"), .field = QStringLiteral("Marca")},
        {.heading = QStringLiteral("Precio")},
        {.heading = QStringLiteral("Articulo")},
        {.heading = QStringLiteral("Presentacion")},
    };
    return d;
}

} // namespace

frmMov_ArticulosCon2::frmMov_ArticulosCon2() : ItemSearchForm(design())
{
    resize(ui::twips(12000), ui::twips(6600));
}

void frmMov_ArticulosCon2::onLoad()
{
    ItemSearchForm::onLoad();
    // Reset on each load, so a reopened search reloads the labels window only when lines were
    // added during this opening.
    m_added = false;
}

bool frmMov_ArticulosCon2::onItemKey(QKeyEvent *event)
{
    // Any key but Enter is left to the base search by returning false.
    if (!isEnterKey(event))
        return false;
    addCurrentLine();
    return true;
}

void frmMov_ArticulosCon2::addCurrentLine()
{
    if (!hasItemRow())
        return;
    const std::optional<QString> answer =
        ui::InputBox(QStringLiteral("Cantidad"), QStringLiteral("Ingrese cantidad de etiquetas"), QStringLiteral("1"));
    // Cancel, text that is not a number, and a number of zero or less add nothing, with no
    // message.
    if (!answer)
        return;
    const std::optional<double> typed = printing::NumericValue(*answer);
    if (!typed || *typed <= 0)
        return;
    // To the nearest whole number, a half to the even one; a print job takes at most 32767 copies.
    const double quantity = std::nearbyint(*typed);
    if (quantity < 1 || quantity > 32767)
        return;
    const bool sent = Guarded([&] {
        // The job id comes from the window's Tag and the presentation from the key column; both go
        // through ParseAmount and are cut to whole numbers by the cast.
        RunSql(
            db::Exec(QStringLiteral("Exec vekGetEtiquetasTrabajos"), QStringLiteral(","))
                .text(QStringLiteral("Opcion"), QStringLiteral("03"))
                .num(QStringLiteral("IdTrabajo"), qint64(ParseAmount(tag())))
                .num(QStringLiteral("IdPresentacion"), qint64(ParseAmount(itemCell(QStringLiteral("IdPresentacion")))))
                .num(QStringLiteral("Cantidad"), int(quantity)));
    });
    // Only a statement that ran marks the job as changed.
    if (sent)
        m_added = true;
}

void frmMov_ArticulosCon2::onUnload()
{
    // Nothing happens when the labels window is not open. Otherwise it is enabled again, reloaded
    // only if lines were added, and brought to the front.
    auto *labels = ui::FormRegistry::find<frmMov_ImpresionEtiquetas>();
    if (!labels)
        return;
    labels->setEnabled(true);
    if (m_added)
        labels->GetTrabajosDet();
    ui::activate(labels);
}

} // namespace qinv
