/*
 * Lists the presentations of the item shown in IDARTICULO and opens the presentation edit window
 * for new and changed ones. Each activation runs vekGetArticulos with option K and rebuilds the
 * list sorted by description, with the key kept in a hidden first column. openEdit records this
 * window as the edit window's caller, sets the new-record flag, disables this window and writes
 * the key and item into the edit window before showing it. Eliminar confirms, then runs
 * vekSetArticulos with option R and the user, and reloads when the write is accepted.
 */
#include "items/frmCat_ArticulosPresentacionesCon.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "items/ItemForms.h"
#include "items/frmCat_ArticulosPresentacionesData.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Answer columns in list order; the first, IDPRESENTACION, is the key kept hidden.
const QStringList listColumnsArticulosPresentacionesCon{QStringLiteral("IDPRESENTACION"),   QStringLiteral("DESCRIPCION"),
                              QStringLiteral("Proveedor"),        QStringLiteral("Ean"),
                              QStringLiteral("Codigo_Proveedor"), QStringLiteral("Descripcion_Proveedor")};

} // namespace

frmCat_ArticulosPresentacionesCon::frmCat_ArticulosPresentacionesCon()
{
    setObjectName(QStringLiteral("frmCat_ArticulosPresentacionesCon"));
    setCaption(QStringLiteral("Presentaciones"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CatalogTitle(QStringLiteral("Presentaciones")));
    layout->addLayout(ItemCaption(&m_IDARTICULO, "IDARTICULO", &m_DESCRIPCION, "DESCRIPCION"));

    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    for (const char *title :
         {"Correlativo", "Descripcion", "Proveedor", "Codigo Barra", "Codigo Proveedor", "Descripcion Proveedor"})
        m_lvData->addColumn(QLatin1String(title));
    // A width of zero hides the key column while keeping its text for modificar and eliminar.
    m_lvData->setColumnWidthTwips(0, 0);
    // Headers ignore clicks, so the order stays the one set on load.
    m_lvData->header()->setSectionsClickable(false);
    connect(m_lvData, &ui::ListView::itemActivated, this, [this] { Guarded([this] { modificar(); }); });

    auto *buttons = ui::addButtonBar(layout, "Botones");
    // Each button runs its member function through Guarded via a pointer to member.
    auto button = [&](const char *name, const QString &caption, void (frmCat_ArticulosPresentacionesCon::*action)()) {
        auto *b = ui::addNamed<QPushButton>(buttons, name, caption);
        connect(b, &QPushButton::clicked, this, [this, action] { Guarded([&] { (this->*action)(); }); });
    };
    button("cNuevo", QStringLiteral("Nuevo"), &frmCat_ArticulosPresentacionesCon::nuevo);
    button("cModificar", QStringLiteral("Modificar"), &frmCat_ArticulosPresentacionesCon::modificar);
    button("cEliminar", QStringLiteral("Eliminar"), &frmCat_ArticulosPresentacionesCon::eliminar);
    auto *salida = ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida"));
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
    resize(ui::twips(11000), ui::twips(5600));
}

void frmCat_ArticulosPresentacionesCon::onActivate()
{
    Guarded([this] { loadPresentaciones(); });
}

void frmCat_ArticulosPresentacionesCon::loadPresentaciones()
{
    gDb.gSqlText = QStringLiteral("EXEC vekGetArticulos @IDARTICULO=") + db::sqlText(m_IDARTICULO->text()) +
                   QStringLiteral(", @OPCION='K'");
    // Read whole before the list changes, so a failure leaves it as it was.
    const std::vector<QStringList> rows = ColumnTexts(RunSql(gDb.gSqlText), listColumnsArticulosPresentacionesCon);
    m_lvData->clear();
    // Sorted on column 1, the description.
    m_lvData->setSortKey(1);
    m_lvData->setSorted(true);
    m_lvData->addItems(rows);
    // Auto-sizing would widen the hidden key column, so its width is set to zero again below.
    AutoSizeListViewColumns(m_lvData);
    // The key is never shown, however long it is.
    m_lvData->setColumnWidthTwips(0, 0);
    if (m_lvData->count() > 0)
        m_lvData->setSelectedRow(0);
}

void frmCat_ArticulosPresentacionesCon::nuevo()
{
    // New mode hands "Auto.." as the shown key; the edit window loads no record in new mode.
    openEdit(true, QStringLiteral("Auto.."));
}

void frmCat_ArticulosPresentacionesCon::modificar()
{
    const int row = m_lvData->selectedRow();
    if (m_lvData->count() == 0 || row < 0)
        return;
    // The key comes from the hidden first column of the selected row.
    openEdit(false, m_lvData->text(row));
}

void frmCat_ArticulosPresentacionesCon::openEdit(bool newRecord, const QString &id)
{
    // The edit window learns its caller and its mode before it is touched, and
    // gets the key itself, so nothing read later from this list can change it.
    gHand.gPresentacionDataCaller = this;
    gHand.gNewRecord = newRecord;
    setEnabled(false);
    try {
        auto &edit = ui::form<frmCat_ArticulosPresentacionesData>();
        edit.IdPresentacion()->setText(id);
        edit.IDARTICULOSRC()->setText(m_IDARTICULO->text());
        edit.DescripcionSrc()->setText(m_DESCRIPCION->text());
        edit.showForm();
    } catch (...) {
        // If the edit window cannot be set up, nothing would enable this window again, so it is
        // enabled here before the error goes on.
        setEnabled(true);
        throw;
    }
}

void frmCat_ArticulosPresentacionesCon::eliminar()
{
    // Asked even on an empty list; the presentation deleted is the one
    // selected when the question is asked, whatever the list shows once it is
    // answered.
    const int row = m_lvData->selectedRow();
    const QString id = m_lvData->count() == 0 || row < 0 ? QString() : m_lvData->text(row);
    if (!ui::AskYesNo(QStringLiteral("DESEA ELIMINAR EL REGISTRO SELECCIONADO"), QStringLiteral("ELIMINAR?")))
        return;
    // An empty list or no selection still gets the question, but a yes then does nothing.
    if (id.isEmpty())
        return;
    // The key is sent as a whole number, with the user who deletes it.
    gDb.gSqlText = QStringLiteral("EXEC vekSetArticulos @IDPRESENTACION=") + db::sqlNum(WholeKey(id)) +
                   QStringLiteral(",@IdUsuario=") + db::sqlText(gLogin.gIdUsuario) + QStringLiteral(",@OPCION='R'");
    // Reloaded only when the write is accepted, so a refused delete leaves the list unchanged.
    if (AcceptedWrite(RunSql(gDb.gSqlText)))
        loadPresentaciones();
}

void frmCat_ArticulosPresentacionesCon::onUnload()
{
    // The item list comes back usable, without the focus.
    if (ui::Form *items = FindOpenWindow(QStringLiteral("frmCat_ArticulosCon")))
        items->setEnabled(true);
}

} // namespace qinv
