/*
 * Keeps the location list of one warehouse, whose code is the window's tag(). LoadUbicaciones
 * reads the locations through vekGetBodegas option 20 into the grid. Each add, rename or removal
 * asks for its input, then sends a plain statement through write; when that succeeds, the grid is
 * read again. The hidden column 1 holds each row's IdUbicacion, which rename and removal read back
 * as the key of their statements.
 */
#include "catalogs/frmCat_BodegasUbicaciones.h"

#include "catalogs/CatalogAnswers.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Column 1 holds the hidden IdUbicacion key and column 2 the name, matching the order of the
// values LoadUbicaciones puts in each row.
constexpr int colId = 1;
constexpr int colUbicacion = 2;
// The longest name askName lets through; the notice text states the same limit.
constexpr int nameLengthBodegasUbicaciones = 20;

} // namespace

frmCat_BodegasUbicaciones::frmCat_BodegasUbicaciones()
    : GridCatalog("frmCat_BodegasUbicaciones", QString(),
                  {QStringLiteral("IdUbicacion"), QStringLiteral("Ubicacion"), QStringLiteral("Usuario"),
                   QStringLiteral("Fecha")},
                  {240, 0, 2400, 1200, 2600})
{
    addButtons({
        {"N", QStringLiteral("Nuevo"), QStringLiteral("Adicionar Registro"), QStyle::SP_FileIcon, [this] { nuevo(); }},
        {"M", QStringLiteral("Modificar"), QStringLiteral("Modificar Registro"), QStyle::SP_FileDialogDetailedView,
         [this] { modificar(); }},
        {"E", QStringLiteral("Eliminar"), QStringLiteral("Eliminar Registro"), QStyle::SP_TrashIcon,
         [this] { eliminar(); }},
        {"S", QStringLiteral("Salir"), QStringLiteral("Menu Principal"), QStyle::SP_ArrowBack, nullptr},
    });
    // The key addresses the changes and is never seen.
    vsData()->setColHidden(colId, true);
    resize(ui::twips(7200), ui::twips(5400));
}

void frmCat_BodegasUbicaciones::onActivate()
{
    // The grid is read again on each activation, so it shows the table as it is whenever the
    // window comes to the front.
    LoadUbicaciones();
}

void frmCat_BodegasUbicaciones::LoadUbicaciones()
{
    Guarded([this] {
        gDb.gSqlText = db::Exec(QStringLiteral("Exec vekGetBodegas"))
                           .text(QStringLiteral("Opcion"), QStringLiteral("20"))
                           .text(QStringLiteral("IdBodega"), tag());
        db::Recordset rs = RunSql(gDb.gSqlText);
        std::vector<QStringList> rows;
        rows.reserve(size_t(rs.recordCount()));
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({rs[QStringLiteral("IdUbicacion")].toText(), rs[QStringLiteral("Ubicacion")].textOr({}),
                            rs[QStringLiteral("IdUsuario")].textOr({}), FormatStamp(rs[QStringLiteral("Fecha")])});
        // The key column is hidden again after each fill, not only in the constructor.
        showRows(rows, true);
        vsData()->setColHidden(colId, true);
    });
}

QString frmCat_BodegasUbicaciones::askName(const QString &proposed)
{
    const std::optional<QString> typed =
        ui::InputBox(QStringLiteral("Ingrese Ubicacion"), QStringLiteral("Ubicacion"), proposed);
    // A cancelled box gives no value, and the empty result makes the caller stop.
    if (!typed)
        return {};
    // For example, 25 typed characters bring the notice and then the first 20 are kept; exactly 20
    // pass without it.
    if (typed->size() > nameLengthBodegasUbicaciones)
        ShowError(QStringLiteral("El Maximo es de 20 Caracteres el dato sera truncado"));
    return typed->left(nameLengthBodegasUbicaciones);
}

void frmCat_BodegasUbicaciones::write(const QString &sql)
{
    // Guarded reports success, and only then is the grid read again, so a failed write leaves the
    // rows as they were.
    if (Guarded([&] {
            gDb.gSqlText = sql;
            RunSql(sql);
        }))
        LoadUbicaciones();
}

void frmCat_BodegasUbicaciones::nuevo()
{
    // Names go as typed: small letters and blanks stay.
    const QString name = askName(QString());
    if (name.isEmpty())
        return;
    // tag() ties the location to the warehouse; the logged-in user and the server's GetDate()
    // stamp the row.
    write(QStringLiteral("Insert Into BodegasUbicaciones(Ubicacion,IdBodega,IdUsuario,Fecha) Values(") +
          db::sqlText(name) + QLatin1Char(',') + db::sqlText(tag()) + QLatin1Char(',') +
          db::sqlText(gLogin.gIdUsuario) + QStringLiteral(",GetDate())"));
}

void frmCat_BodegasUbicaciones::modificar()
{
    const int row = currentDataRow();
    // Nothing happens without a current data row.
    if (row < 0)
        return;
    const QString key = vsData()->text(row, colId);
    const QString name = askName(vsData()->text(row, colUbicacion));
    if (name.isEmpty())
        return;
    // Sent also when the name did not change: it stamps the user and the time.
    Guarded([&] {
        // The outer Guarded also covers building the statement from the hidden key text with
        // CatalogKey; write keeps its own guard for the run and the reload.
        const QString sql = QStringLiteral("Update BodegasUbicaciones Set Ubicacion=") + db::sqlText(name) +
                            QStringLiteral(", IdUsuario=") + db::sqlText(gLogin.gIdUsuario) +
                            QStringLiteral(", Fecha=GetDate() Where IdUbicacion=") + db::sqlNum(CatalogKey(key));
        write(sql);
    });
}

void frmCat_BodegasUbicaciones::eliminar()
{
    const int row = currentDataRow();
    if (row < 0)
        return;
    const QString key = vsData()->text(row, colId);
    // The question names the location, and only a yes goes on to the delete, which is keyed by the
    // hidden IdUbicacion.
    if (!ui::AskYesNo(QStringLiteral("Desea eliminar la ubicacion: ") + vsData()->text(row, colUbicacion),
                      QStringLiteral("Eliminar?")))
        return;
    Guarded(
        [&] { write(QStringLiteral("Delete BodegasUbicaciones Where IdUbicacion = ") + db::sqlNum(CatalogKey(key))); });
}

} // namespace qinv
