/*
 * A grid of distinct brand names with Nuevo, Modificar and Eliminar buttons. Each change is one
 * vekGetArticulosMarcas call with an option code. After a call that raised nothing, or for a
 * delete whose answer AcceptedError accepts, the names are read again from ARTICULOS_MARCAS. When
 * the window unloads, the item list, if it is open, is enabled and activated.
 */
#include "catalogs/frmCat_ArtMarcas.h"

#include <QStyle>

#include "catalogs/CatalogAnswers.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// The name sits in column 1, after the 240-wide first column of the widths list.
constexpr int colMarca = 1;
constexpr int nameLength = 50;

const QString itemListWindowArtMarcas = QStringLiteral("frmCat_ArticulosCon");

db::Exec brandsProcedure(const char *option)
{
    // Starts the statement with its Opcion parameter; callers chain the rest, as in
    // brandsProcedure("03").text("Marca", name).
    return db::Exec(QStringLiteral("Exec vekGetArticulosMarcas")).text(QStringLiteral("Opcion"), QLatin1String(option));
}

} // namespace

frmCat_ArtMarcas::frmCat_ArtMarcas()
    : GridCatalog("frmCat_ArtMarcas", QStringLiteral("Administrador de Marcas"), {QStringLiteral("Marca")}, {240, 5400})
{
    addButtons({
        {"N", QStringLiteral("Nuevo"), QStringLiteral("Agregar Registro"), QStyle::SP_FileIcon, [this] { nueva(); }},
        {"M", QStringLiteral("Modificar"), QStringLiteral("Modificar Registro"), QStyle::SP_FileDialogDetailedView,
         [this] { modificar(); }},
        {"E", QStringLiteral("Eliminar"), QStringLiteral("Eliminar Registro"), QStyle::SP_TrashIcon,
         [this] { eliminar(); }},
        {"S", QStringLiteral("Salir"), QStringLiteral("Menu Principal"), QStyle::SP_ArrowBack, nullptr},
    });
    resize(ui::twips(6600), ui::twips(6000));
}

void frmCat_ArtMarcas::onLoad()
{
    LoadNombresMarcas();
}

void frmCat_ArtMarcas::onUnload()
{
    // Only when the item list window is open.
    if (ui::Form *items = FindOpenWindow(itemListWindowArtMarcas)) {
        items->setEnabled(true);
        ui::activate(items);
    }
}

void frmCat_ArtMarcas::LoadNombresMarcas()
{
    Guarded([this] {
        const std::vector<QStringList> names = ColumnTexts(
            RunSql(QStringLiteral("SELECT DISTINCT DESCRIPCION FROM ARTICULOS_MARCAS ORDER BY DESCRIPCION")),
            {QStringLiteral("DESCRIPCION")});
        showRows(names, false);
    });
}

QString frmCat_ArtMarcas::askName(const QString &proposed)
{
    const std::optional<QString> answer =
        ui::InputBox(QStringLiteral("Ingrese Marca"), QStringLiteral("Marca"), proposed);
    // A single character is no name.
    if (!answer || answer->size() <= 1)
        return {};
    // Answers are cut to 50 characters and then upper-cased, so "acme" becomes "ACME". A cancelled
    // box or a one-character answer gives an empty string, which both callers take as no change.
    return answer->left(nameLength).toUpper();
}

void frmCat_ArtMarcas::nueva()
{
    const QString name = askName(QString());
    if (name.isEmpty())
        return;
    // The server answers nothing: the list read again shows what it kept.
    if (Guarded([&] {
            // Option 03 sends the new name and the logged-in user's id.
            RunSql(brandsProcedure("03")
                       .text(QStringLiteral("Marca"), name)
                       .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario));
        }))
        LoadNombresMarcas();
}

void frmCat_ArtMarcas::modificar()
{
    // A negative row means no data row is selected, and then nothing happens.
    const int row = currentDataRow();
    if (row < 0)
        return;
    // The old name goes out as listed.
    const QString old = vsData()->text(row, colMarca);
    const QString name = askName(old);
    if (name.isEmpty())
        return;
    // Option 04 sends the new name and the user, with the name as it stood in the grid passed as
    // oMarca.
    if (Guarded([&] {
            RunSql(brandsProcedure("04")
                       .text(QStringLiteral("Marca"), name)
                       .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
                       .text(QStringLiteral("oMarca"), old));
        }))
        LoadNombresMarcas();
}

void frmCat_ArtMarcas::eliminar()
{
    const int row = currentDataRow();
    if (row < 0)
        return;
    const QString name = vsData()->text(row, colMarca);
    bool deleted = false;
    // If the call raises, Guarded catches it and deleted stays false. It also stays false when
    // AcceptedError refuses the answer, so the grid is read again only after an accepted delete.
    Guarded([&] { deleted = AcceptedError(RunSql(brandsProcedure("05").text(QStringLiteral("Marca"), name))); });
    if (deleted)
        LoadNombresMarcas();
}

} // namespace qinv
