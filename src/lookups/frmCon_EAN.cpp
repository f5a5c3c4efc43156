/*
 * Sets up an ItemSearchForm whose columns mark IdPresentacion and Codigo as keys and keep three
 * columns hidden. openFrom records the opener, disables it and shows this window. Enter on an item
 * runs returnProducto, which finds three named line edits on the opener and fills them from the
 * selected row's cells. The window unloads only when that write succeeds, and onUnload then
 * enables and activates the opener if it still exists.
 */
#include "lookups/frmCon_EAN.h"

#include <stdexcept>

#include <QKeyEvent>
#include <QLineEdit>

#include "lookups/PickList.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

ItemSearchForm::Design designEAN()
{
    ItemSearchForm::Design d;
    d.name = "frmCon_EAN";
    d.caption = QStringLiteral("Consulta de Productos");
    d.opcion = QStringLiteral("44");
    d.instruction = QStringLiteral(" Ingrese un criterio de Busqueda y presione Enter");
    d.columns = {
        {.heading = QStringLiteral("IdPresentacion"), .field = QStringLiteral("IdPresentacion"), .hidden = true,
         .key = true},
        {.heading = QStringLiteral("Codigo"), .field = QStringLiteral("IdArticulo"), .key = true},
        {.heading = QStringLiteral("EAN"), .field = QStringLiteral("EAN")},
        {.heading = QStringLiteral("Descripcion"), .field = QStringLiteral("Descripcion")},
        {.heading = QStringLiteral("Marca"), .field = QStringLiteral("Marca")},
        {.heading = QStringLiteral("Articulo"), .field = QStringLiteral("Articulo"), .hidden = true},
        {.heading = QStringLiteral("Presentacion"), .field = QStringLiteral("Presentacion"), .hidden = true},
    };
    return d;
}

// Throws a message naming the window and the missing field when the opener has no such line edit.
QLineEdit &openerBox(QWidget &opener, const char *name)
{
    auto *box = opener.findChild<QLineEdit *>(QLatin1String(name));
    if (!box)
        throw std::runtime_error(
            QStringLiteral("La ventana %1 no tiene el campo %2.").arg(opener.objectName(), QLatin1String(name)).toStdString());
    return *box;
}

} // namespace

frmCon_EAN::frmCon_EAN() : ItemSearchForm(designEAN())
{
    resize(ui::twips(12000), ui::twips(6600));
}

frmCon_EAN &frmCon_EAN::openFrom(ui::Form &opener)
{
    auto &w = ui::form<frmCon_EAN>();
    w.setTag(QStringLiteral("1"));
    w.setOpener(&opener);
    opener.setEnabled(false);
    w.showForm();
    return w;
}

bool frmCon_EAN::onItemKey(QKeyEvent *event)
{
    // Only Enter is handled here; every other key is reported as not handled.
    if (!isEnterKey(event))
        return false;
    returnProducto();
    return true;
}

void frmCon_EAN::returnProducto()
{
    if (!hasItemRow())
        return;
    // Read outside the lambda; QPointer gives null once the opener widget has been destroyed.
    QWidget *opener = m_opener.data();
    const bool written = Guarded([this, opener] {
        if (!opener)
            return;
        QLineEdit &idArticulo = openerBox(*opener, "IDArticulo");
        QLineEdit &descripcion = openerBox(*opener, "Descripcion");
        // All three boxes are found before any of them is written, so a missing box leaves the
        // opener unchanged.
        QLineEdit &idPresentacion = openerBox(*opener, "IdPresentacion");
        idArticulo.setText(itemCell(QStringLiteral("Codigo")));
        descripcion.setText(itemCell(QStringLiteral("Articulo")));
        // The presentation id goes into the box's Tag, while its visible text is the presentation
        // description taken from the hidden Presentacion column.
        SetControlTag(&idPresentacion, itemCell(QStringLiteral("IdPresentacion")));
        idPresentacion.setText(itemCell(QStringLiteral("Presentacion")));
    });
    if (written)
        unload();
}

void frmCon_EAN::onUnload()
{
    if (QWidget *opener = m_opener.data()) {
        opener->setEnabled(true);
        ui::activate(opener);
    }
}

} // namespace qinv
