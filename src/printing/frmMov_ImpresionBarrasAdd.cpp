/*
 * Item search (option 48) that adds hand-picked lines to the barcode labels window. Enter on a row
 * asks for a number of labels. When the answer parses to a non-zero amount, a line built from the
 * row's cells is appended to the open frmMov_ImpresionBarras and its columns are resized. The
 * typed text itself, not the parsed amount, becomes the Cantidad cell.
 */
#include "printing/frmMov_ImpresionBarrasAdd.h"

#include <QKeyEvent>

#include "lookups/PickList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "printing/frmMov_ImpresionBarras.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"

namespace qinv {

namespace {

ItemSearchForm::Design designImpresionBarrasAdd()
{
    ItemSearchForm::Design d;
    d.name = "frmMov_ImpresionBarrasAdd";
    d.caption = QStringLiteral("Consulta de Productos (Precios y Existencias)");
    d.opcion = QStringLiteral("48");
    d.instruction = QStringLiteral("Ingrese un criterio de Busqueda y presione Enter");
    // addCurrentLine reads the cells back by these headings, so Codigo, Descripcion, Presentacion
    // and Proveedor must keep these names.
    d.columns = {
        {.heading = QStringLiteral("IdPresentacion"), .field = QStringLiteral("IdPresentacion"), .key = true},
        {.heading = QStringLiteral("Codigo"), .field = QStringLiteral("IdArticulo")},
        {.heading = QStringLiteral("Descripcion"), .field = QStringLiteral("Articulo")},
        {.heading = QStringLiteral("Presentacion"), .field = QStringLiteral("Presentacion")},
        {.heading = QStringLiteral("Marca"), .field = QStringLiteral("Marca")},
        {.heading = QStringLiteral("Proveedor"), .field = QStringLiteral("Proveedor")},
    };
    return d;
}

} // namespace

frmMov_ImpresionBarrasAdd::frmMov_ImpresionBarrasAdd() : ItemSearchForm(designImpresionBarrasAdd())
{
    resize(ui::twips(12000), ui::twips(6600));
}

bool frmMov_ImpresionBarrasAdd::onItemKey(QKeyEvent *event)
{
    if (!isEnterKey(event))
        return false;
    addCurrentLine();
    return true;
}

void frmMov_ImpresionBarrasAdd::addCurrentLine()
{
    if (!hasItemRow())
        return;
    const std::optional<QString> answer =
        ui::InputBox(QStringLiteral("Cantidad"), QStringLiteral("Cantidad de Etiquetas a Adicionar"));
    // A cancelled box and an amount that parses to 0 get the same message; a negative amount
    // passes this test.
    if (!answer || ParseAmount(*answer) == 0) {
        ShowError(QStringLiteral("Ingrese un monto valido"));
        return;
    }
    auto *barras = ui::FormRegistry::find<frmMov_ImpresionBarras>();
    // With the list window closed, the pick is dropped without a message.
    if (!barras)
        return;
    // Manual lines carry the presentation id alone, at least six digits.
    const QString barra = itemCell(QStringLiteral("IdPresentacion")).rightJustified(6, QLatin1Char('0'));
    barras->addLine({barra, *answer, itemCell(QStringLiteral("Codigo")), itemCell(QStringLiteral("Descripcion")),
                     itemCell(QStringLiteral("Presentacion")), itemCell(QStringLiteral("Proveedor"))});
    barras->grid()->autoSizeCols();
    ui::MsgBox(QStringLiteral("Agregado"), ui::Buttons::Ok, QStringLiteral("Etiquetas"), ui::Icon::Information);
}

} // namespace qinv
