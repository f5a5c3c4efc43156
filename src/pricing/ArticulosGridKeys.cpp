// The keys of the item grid's item list: a new item, a change of the current
// one, its deactivation and the substitution of its code.
#include "pricing/frmCat_ArticulosGrid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListView.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

const QString kItemWindow = QStringLiteral("frmCat_ArticulosData");
const QString kCodeWindow = QStringLiteral("frmCat_ArticulosGridCodigo");

} // namespace

void frmCat_ArticulosGrid::itemKeyUp(QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return;
    const int key = event->key();
    Guarded([&] {
        // Asked of every key, before anything else.
        if (!CheckMenuPermission(QStringLiteral("X04"), gLogin.gIdUsuario, false))
            return;
        switch (key) {
        case Qt::Key_F7:
            if (m_lvArticulos->count() > 0)
                openCodeSubstitution();
            break;
        case Qt::Key_F11:
            if (m_lvArticulos->count() > 0 && CheckMenuPermission(QStringLiteral("IC0"), gLogin.gIdUsuario, false))
                openItemWindow(false);
            break;
        case Qt::Key_Insert:
            openItemWindow(true);
            break;
        case Qt::Key_Delete:
            if (selectedItemRow() >= 0)
                deactivateItem();
            break;
        default:
            break;
        }
    });
}

void frmCat_ArticulosGrid::openItemWindow(bool newItem)
{
    // The edit window reads the hand-over values when it loads.
    gHand.gNewRecord = newItem;
    gHand.gArticuloDataCaller = this;
    ui::Form &window = Window(kItemWindow);
    if (!newItem)
        WindowControl<QLineEdit>(window, QStringLiteral("IDArticulo")).setText(itemCode());
    setEnabled(false);
    window.showForm();
}

void frmCat_ArticulosGrid::openCodeSubstitution()
{
    // Until the substitution window is part of the program the key does nothing.
    if (!IsWindowRegistered(kCodeWindow))
        return;
    ui::Form &window = Window(kCodeWindow);
    WindowControl<QLabel>(window, QStringLiteral("IdActual")).setText(itemCode());
    WindowControl<QLabel>(window, QStringLiteral("Descripcion")).setText(itemDescription());
    setEnabled(false);
    window.showForm();
}

void frmCat_ArticulosGrid::deactivateItem()
{
    const QString code = itemCode();
    if (!ui::AskYesNo(QStringLiteral("Esta seguro de desactivar el artículo:") + u'\r' + code + QStringLiteral(" - ") +
                          itemDescription(),
                      QStringLiteral("Desactivar?")))
        return;
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekSetArticulos @OPCION = 'U', @IDARTICULO = ") + db::sqlText(code) +
               QStringLiteral(", @USUARIO = ") + db::sqlText(gLogin.gIdUsuario));
    if (const std::optional<QString> refusal = ServerRefusal(answer))
        ShowError(*refusal);
    // The list shows what the server made of it.
    SearchArticulos();
}

} // namespace qinv
