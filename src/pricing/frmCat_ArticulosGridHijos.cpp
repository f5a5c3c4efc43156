/*
 * Lets the user tick which presentations of an item follow the purchased one. On each activation,
 * load asks the server for the item's presentations with their link state and fills a checkbox
 * list, keeping each presentation id in a hidden second column. Each tick or untick by the user
 * goes through store at once. When the write raises a failure the box is turned back; when the
 * server answers with a refusal, its message is shown and the list is read again.
 */
#include "pricing/frmCat_ArticulosGridHijos.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "pricing/PricingForms.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

frmCat_ArticulosGridHijos::frmCat_ArticulosGridHijos()
{
    setObjectName(QStringLiteral("frmCat_ArticulosGridHijos"));
    setCaption(QStringLiteral("Detalle de Presentaciones Afectas"));
    setKeyPreview(true);
    auto *layout = new QVBoxLayout(this);
    AddTitleBand(layout, QStringLiteral("  Detalle de Presentaciones Afectas"));
    layout->addWidget(new QLabel(QStringLiteral("Al comprar esta presentacion:")));
    m_idArticulo = ui::addNamed<QLabel>(layout, "IdArticulo");
    m_idPresentacion = ui::addNamed<QLabel>(layout, "IdPresentacion");
    for (QLabel *shown : {m_idArticulo, m_idPresentacion}) {
        QFont bold = shown->font();
        bold.setBold(true);
        shown->setFont(bold);
    }
    layout->addWidget(new QLabel(
        QStringLiteral("El sistema debe afectar el costo y la venta de las presentaciones abajo marcadas:")));
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("Presentacion"), 10000);
    // Width 0 and hidden: the column only carries the presentation id that store sends as
    // @IdAfecta.
    m_lvData->addColumn(QStringLiteral("IdPresentacion"), 0);
    m_lvData->setColumnHidden(1, true);
    m_lvData->setCheckBoxes(true);
    connect(m_lvData, &ui::ListView::itemCheckedByUser, this, [this](int row, bool checked) {
        // A write that failed outright leaves the box as the server still has it.
        if (!Guarded([&] { store(row, checked); }))
            m_lvData->setChecked(row, !checked);
    });
    resize(ui::twips(8000), ui::twips(5400));
}

void frmCat_ArticulosGridHijos::onActivate()
{
    Guarded([this] { load(); });
}

void frmCat_ArticulosGridHijos::load()
{
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekGetArt @Opcion = 'D', @IdArticulo = ") + db::sqlText(ControlTag(m_idArticulo)) +
               QStringLiteral(", @IdPresentacion=") + consultas::bareInteger(ControlTag(m_idPresentacion)));
    std::vector<QStringList> rows;
    std::vector<int> ticked;
    for (db::Recordset rs = answer; !rs.eof(); rs.moveNext()) {
        // Estado 1 marks a presentation already linked; any other value, or none, leaves it
        // unticked.
        if (rs[QStringLiteral("Estado")].intOr(0) == 1)
            ticked.push_back(int(rows.size()));
        rows.push_back({rs[QStringLiteral("Descripcion")].textOr(QString()),
                        rs[QStringLiteral("IdPresentacion")].textOr(QString())});
    }
    // Filling ticks the linked rows without storing them again.
    m_lvData->fillChecked(rows, ticked);
}

void frmCat_ArticulosGridHijos::store(int row, bool linked)
{
    // The changed row is selected first so the user sees which presentation is being stored.
    m_lvData->setSelectedRow(row);
    // Option A links the presentation in the hidden column to the purchased one, and option B
    // removes that link.
    const QString head = QStringLiteral("Exec vekSetArt @Opcion = '") + (linked ? u'A' : u'B') +
                         QStringLiteral("', @IdPresentacion=") + consultas::bareInteger(ControlTag(m_idPresentacion)) +
                         QStringLiteral(",@IdAfecta = ") + consultas::bareInteger(m_lvData->subItem(row, 1));
    // Unlinking carries no user.
    const db::Recordset answer =
        RunSql(linked ? head + QStringLiteral(", @IdUsuario = ") + db::sqlText(gLogin.gIdUsuario) : head);
    if (const std::optional<QString> refusal = ServerRefusal(answer)) {
        ShowError(*refusal);
        // The box shows what the server keeps.
        load();
    }
}

bool frmCat_ArticulosGridHijos::onKeyPreview(QKeyEvent *event)
{
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape) {
        // Escape closes the window, and the key is consumed so it goes no further.
        unload();
        return true;
    }
    return false;
}

void frmCat_ArticulosGridHijos::onUnload()
{
    ReturnToGrid();
}

} // namespace qinv
