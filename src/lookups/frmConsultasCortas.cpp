/*
 * Serves two-column pick lists whose statement, answer fields, header titles and return count are
 * read from gHand each time they are used. openShortPickList writes them from a ShortPickSetup
 * just before showing the shared form, so the last opener's settings are the ones in force.
 * openWarehousePick is that opener for the four warehouse statements that warehouseListSql builds.
 */
#include "lookups/frmConsultasCortas.h"

#include "platform/db/Sql.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"

namespace qinv {

namespace {

PickList::Design designFrmConsultasCortas()
{
    PickList::Design d;
    d.name = "frmConsultasCortas";
    d.caption = QStringLiteral("MODIFICABLE");
    d.columns = {{QStringLiteral("CODIGO"), {}, 1500}, {QStringLiteral("DESCRIPCION"), {}, 5000}};
    d.sortAtLoad = 0;
    d.headerSort = true;
    return d;
}

} // namespace

frmConsultasCortas::frmConsultasCortas() : PickList(designFrmConsultasCortas()) {}

void frmConsultasCortas::beforeLoad()
{
    // The titles are taken from gHand before every load, so a reused form shows the current
    // opener's headers.
    list()->setColumnTitle(0, gHand.gPickCodeTitle);
    list()->setColumnTitle(1, gHand.gPickTextTitle);
}

QString frmConsultasCortas::statement()
{
    return gHand.gPickListSql;
}

QStringList frmConsultasCortas::answerColumns() const
{
    return {gHand.gPickCodeField, gHand.gPickTextField};
}

// Maps a clicked header's title to the column to sort, or -1 for a title that matches neither.
int frmConsultasCortas::headerSortColumn(int, const QString &title) const
{
    // The code title is asked first, so equal titles both sort by the code.
    if (title == gHand.gPickCodeTitle)
        return 0;
    if (title == gHand.gPickTextTitle)
        return 1;
    return -1;
}

void frmConsultasCortas::returnRow(int row)
{
    setControlValue(gHand.gPickCodeBox, list()->text(row));
    // The code always goes back; the description goes back only for a return count of 2 or more,
    // into gPickTextBox.
    if (gHand.gPickReturnCount > 1)
        setControlValue(gHand.gPickTextBox, list()->subItem(row, 1));
}

frmConsultasCortas &openShortPickList(QWidget *caller, QLineEdit *codeBox, QWidget *textBox,
                                      const ShortPickSetup &setup)
{
    handOverTo(caller, codeBox, textBox);
    // These must be set before ui::form and showPickList, because statement, beforeLoad,
    // answerColumns and returnRow read them.
    gHand.gPickListSql = setup.sql;
    gHand.gPickCodeField = setup.codeField;
    gHand.gPickCodeTitle = setup.codeTitle;
    gHand.gPickTextField = setup.textField;
    gHand.gPickTextTitle = setup.textTitle;
    gHand.gPickReturnCount = setup.returnCount;
    auto &list = ui::form<frmConsultasCortas>();
    list.setCaption(setup.caption);
    showPickList(list, caller);
    return list;
}

QString warehouseListSql(WarehouseList which)
{
    // Spaced and spelled as each window has always sent them.
    const QString user = db::sqlText(gLogin.gIdUsuario);
    switch (which) {
    case WarehouseList::All:
        return QStringLiteral("EXEC vekGetBodegas @OPCION = 'A'");
    case WarehouseList::Inventory:
        return QStringLiteral("EXEC vekGetBodegas @OPCION = '30', @IDUSUARIO=") + user;
    case WarehouseList::Movement:
        return QStringLiteral("EXEC vekGetBodegas @OPCION = 'P', @IDUSUARIO=") + user +
               QStringLiteral(", @TipoPermiso='A'");
    case WarehouseList::PhysicalCount:
        return QStringLiteral("EXEC vekGetBodegas @OPCION = '30', @IdUsuario=") + user;
    }
    // Reached only for a value outside the four cases, and gives an empty statement.
    return {};
}

frmConsultasCortas &openWarehousePick(QWidget *caller, QLineEdit *codeBox, QWidget *nameBox, WarehouseList which)
{
    // The return count is 2 when a name box is given and 1 otherwise, so no name is written
    // without one. The code column reads IDBODEGA under the title CODIGO, and the name reads
    // NOMBRE.
    return openShortPickList(caller, codeBox, nameBox,
                             {QStringLiteral("Consulta de Bodegas"), warehouseListSql(which),
                              QStringLiteral("IDBODEGA"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"),
                              QStringLiteral("NOMBRE"), qint16(nameBox ? 2 : 1)});
}

} // namespace qinv
