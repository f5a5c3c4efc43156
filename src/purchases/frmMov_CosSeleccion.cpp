/*
 * Lists the movement types from the server. On Enter or a double-click it hides itself and opens
 * the receipt list, captioned with the chosen type's description. ChosenPurchaseType reads this
 * window's selected row each time a statement needs the type, so the selection must stay as it was
 * chosen.
 */
#include "purchases/frmMov_CosSeleccion.h"

#include <stdexcept>

#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "purchases/frmMov_CosCon.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

frmMov_CosSeleccion::frmMov_CosSeleccion()
{
    setObjectName(QStringLiteral("frmMov_CosSeleccion"));
    setCaption(QStringLiteral("Ingresos con Costo"));
    auto *layout = new QVBoxLayout(this);
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("CODIGO"), 1000);
    m_lvData->addColumn(QStringLiteral("DESCRIPCION"), 4500);
    // Enter or a double-click chooses.
    connect(m_lvData, &ui::ListView::itemActivated, this, &frmMov_CosSeleccion::choose);
    resize(ui::twips(6300), ui::twips(4800));
}

void frmMov_CosSeleccion::onLoad()
{
    Guarded([this] { LoadTipos(); });
}

void frmMov_CosSeleccion::LoadTipos()
{
    gDb.gSqlText = QStringLiteral("EXEC vekGetMovInvTipos @OPCION = 'A'");
    const std::vector<QStringList> rows =
        ColumnTexts(RunSql(gDb.gSqlText), {QStringLiteral("IDMOVIMIENTO"), QStringLiteral("DESCRIPCION")});
    m_lvData->clear();
    // The first row is selected as the list fills, so tipo() has a value as soon as any type has
    // loaded.
    m_lvData->addItemsSelectingFirst(rows);
}

QString frmMov_CosSeleccion::tipo() const
{
    const int row = m_lvData->selectedRow();
    return row < 0 ? QString() : m_lvData->text(row);
}

void frmMov_CosSeleccion::choose()
{
    const int row = m_lvData->selectedRow();
    if (m_lvData->count() == 0 || row < 0)
        return;
    auto &list = ui::form<frmMov_CosCon>();
    list.setCaption(m_lvData->subItem(row, 1));
    // Hidden, not unloaded: the selected row must outlive the window's visibility.
    hide();
    list.showForm();
}

QString ChosenPurchaseType()
{
    const auto *types = ui::FormRegistry::find<frmMov_CosSeleccion>();
    const QString tipo = types ? types->tipo() : QString();
    bool whole = false;
    // Example: "12" gives 12 and goes out as sqlNum(12). An empty id, "12a" or a window that is
    // not loaded leaves whole false and raises.
    const qint64 id = tipo.toLongLong(&whole);
    if (!whole)
        throw std::runtime_error(QStringLiteral("No hay un tipo de movimiento elegido (%1).").arg(tipo).toStdString());
    // The number read goes into the statements, never the text it came from.
    return db::sqlNum(id);
}

} // namespace qinv
