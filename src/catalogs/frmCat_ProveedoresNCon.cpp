/*
 * Searches suppliers and opens their edit window, with every widget built here rather than from a
 * catalog design. The toolbar holds Nuevo, Modificar, Consultar and Salir; below it sit the search
 * box Consulta and the four-column list lvData. Enter in the search box runs GetProvCat, which
 * replaces the list with the rows that vekGetProveedores returns for option "B" and the search
 * text. nuevo and open set gHand.gNewRecord and show frmCat_ProveedoresNData, which keeps this
 * window disabled until it closes. Consultar opens it with its write buttons hidden.
 */
#include "catalogs/frmCat_ProveedoresNCon.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "catalogs/GridCatalog.h"
#include "catalogs/frmCat_ProveedoresNData.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

frmCat_ProveedoresNCon::frmCat_ProveedoresNCon()
{
    setObjectName(QStringLiteral("frmCat_ProveedoresNCon"));
    setCaption(QStringLiteral("Catalogo de Proveedores"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    m_toolbar = AddToolbar(layout);
    AddToolButtons(
        m_toolbar, this,
        {
            {"N", QStringLiteral("Nuevo"), QStringLiteral("Nuevo"), QStyle::SP_FileIcon, [this] { nuevo(); }},
            {"M", QStringLiteral("Modificar"), QStringLiteral("Modificar"), QStyle::SP_FileDialogDetailedView,
             [this] { open(false); }},
            {"C", QStringLiteral("Consultar"), QStringLiteral("Consultar"), QStyle::SP_FileDialogContentsView,
             [this] { open(true); }},
            {"S", QStringLiteral("Salir"), QStringLiteral("Salir"), QStyle::SP_ArrowBack, nullptr},
        });
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    layout->addLayout(body, 1);
    m_Consulta = ui::addNamed<QLineEdit>(body, "Consulta");
    m_Consulta->setMaxLength(100);
    // The search text is selected on focus, so typing replaces it.
    InstallSelectOnFocus(m_Consulta);
    // The filter catches Enter in the search box.
    m_Consulta->installEventFilter(this);
    m_lvData = ui::addNamed<ui::ListView>(body, "lvData");
    m_lvData->addColumn(QStringLiteral("CODIGO"), 1000);
    m_lvData->addColumn(QStringLiteral("NOMBRE"), 3600);
    m_lvData->addColumn(QStringLiteral("RAZON SOCIAL"), 3600);
    m_lvData->addColumn(QStringLiteral("NIT"), 1500);
    m_lvData->header()->setStretchLastSection(true);
    body->setStretchFactor(m_lvData, 1);
    // Focus given to the window goes to the search box.
    setFocusProxy(m_Consulta);
    // 10800 by 6600 twips is 7.5 by about 4.6 inches.
    resize(ui::twips(10800), ui::twips(6600));

    // The second button decides what a double-click does; the window never hides it.
    connect(m_lvData, &ui::ListView::itemActivated, this, [this] {
        // The second toolbar action is Modificar: while it is visible, a double-click opens for
        // change, and otherwise only for reading.
        const bool modificar = m_toolbar->widgetForAction(m_toolbar->actions().at(1))->isVisible();
        open(!modificar);
    });
}

bool frmCat_ProveedoresNCon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_Consulta && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main and the keypad Enter search, and returning true keeps the key from the
        // box.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GetProvCat();
            return true;
        }
    }
    // Every other event goes on to the base form.
    return ui::Form::eventFilter(watched, event);
}

void frmCat_ProveedoresNCon::GetProvCat()
{
    // The query runs inside Guarded.
    Guarded([this] {
        // The statement is kept in gDb.gSqlText before it runs.
        gDb.gSqlText = db::Exec(QStringLiteral("Exec vekGetProveedores"))
                           .text(QStringLiteral("Opcion"), QStringLiteral("B"))
                           .text(QStringLiteral("Consulta"), m_Consulta->text());
        // The four columns are taken in the list's order: code, name, company name and tax number.
        const std::vector<QStringList> rows =
            ColumnTexts(RunSql(gDb.gSqlText), {QStringLiteral("IdProveedor"), QStringLiteral("Nombre"),
                                               QStringLiteral("RazonSocial"), QStringLiteral("Nit")});
        // The old rows are cleared first, so an empty result leaves an empty list.
        m_lvData->clear();
        m_lvData->addItems(rows);
    });
}

void frmCat_ProveedoresNCon::nuevo()
{
    // The flag is set before the edit window is fetched and shown.
    gHand.gNewRecord = true;
    auto &edit = ui::form<frmCat_ProveedoresNData>();
    // This window is disabled while the edit window is open, and re-enabled and focused when it
    // closes.
    edit.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

void frmCat_ProveedoresNCon::open(bool readOnly)
{
    const int row = m_lvData->selectedRow();
    // Nothing opens when the list is empty or no row is selected.
    if (m_lvData->count() == 0 || row < 0)
        return;
    gHand.gNewRecord = false;
    auto &edit = ui::form<frmCat_ProveedoresNData>();
    // The first column's code names the supplier to read.
    edit.IDPROVEEDOR()->setText(m_lvData->text(row));
    // Consultar shows the supplier without its write buttons.
    if (readOnly)
        edit.hideWriteButtons();
    // The supplier is read when the window first becomes active.
    edit.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

} // namespace qinv
