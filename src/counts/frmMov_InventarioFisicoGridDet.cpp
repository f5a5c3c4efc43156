/*
 * Lists the entries of one grid line by location and lets the user correct or remove them.
 * beforeEdit allows editing only the quantity column and keeps the old value. afterEdit either
 * sends a correction or puts the old value back. Del removes the current entry after a question,
 * and Esc closes the window; both are caught in the key preview unless a cell editor has the
 * focus. After each change the grid reads the line's total again, and closing gives the grid back
 * unless the grid is closing itself.
 */
#include "counts/frmMov_InventarioFisicoGridDet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "counts/EntryFields.h"
#include "counts/InventarioFisicoSql.h"
#include "counts/frmMov_InventarioFisicoGrid.h"
#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

frmMov_InventarioFisicoGridDet::frmMov_InventarioFisicoGridDet()
{
    setObjectName(QStringLiteral("frmMov_InventarioFisicoGridDet"));
    setCaption(QStringLiteral("Detalle de Conteo"));
    // The key preview lets onKeyPreview see Del and Esc before the grid does.
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    m_vsData->setCols(ColCantidad + 1);
    m_vsData->setText(0, ColIdTabla, QStringLiteral("IdTabla"));
    m_vsData->setText(0, ColUbicacion, QStringLiteral("Ubicacion"));
    m_vsData->setText(0, ColCantidad, QStringLiteral("Cantidad"));
    m_vsData->setColWidthTwips(0, 150);
    m_vsData->setColWidthTwips(ColUbicacion, 1920);
    m_vsData->setColWidthTwips(ColCantidad, 1440);
    m_vsData->setColHidden(ColIdTabla, true);
    // The cell keeps the quantity as the server gave it and shows it rounded.
    m_vsData->setColFormat(ColCantidad, format::patterns::Amount);
    m_vsData->setColAlignment(ColCantidad, Qt::AlignRight | Qt::AlignVCenter);
    m_vsData->setEditable(true);
    m_vsData->setColEditable(ColCantidad, true);
    // Only the keys that FilterNumericKey accepts reach the quantity editor.
    m_vsData->setColKeyFilter(ColCantidad, [](int key) { return FilterNumericKey(key); });
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_vsData->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_vsData, &ui::Grid::beforeEdit, this, &frmMov_InventarioFisicoGridDet::beforeEdit);
    connect(m_vsData, &ui::Grid::afterEdit, this, [this](int row, int col) { afterEdit(row, col); });
    resize(ui::twips(4800), ui::twips(4200));
}

void frmMov_InventarioFisicoGridDet::serve(frmMov_InventarioFisicoGrid &grid, qint64 line)
{
    // As in the add window, the Tag follows each call, and the destroyed connection is made once
    // per grid.
    setTag(QString::number(line));
    if (m_grid == &grid)
        return;
    m_grid = &grid;
    // The grid is half gone when it says so: it is forgotten before anything runs.
    connect(&grid, &QObject::destroyed, this, [this] {
        m_grid = nullptr;
        unload();
    });
}

void frmMov_InventarioFisicoGridDet::onActivate()
{
    // The entries are read again on every activation.
    LoadDetalle();
}

void frmMov_InventarioFisicoGridDet::LoadDetalle()
{
    Guarded([this] {
        const db::Recordset rs = RunSql(inventario::gridLineLocationsSql(qint64(ParseAmount(tag()))));
        // Each column's index is found once, before the loop.
        const int id = rs.requiredColumn(QStringLiteral("IdTabla"));
        const int ubicacion = rs.requiredColumn(QStringLiteral("Ubicacion"));
        const int conteo = rs.requiredColumn(QStringLiteral("Conteo"));
        // The rows are cleared after the read, so they are replaced rather than added to.
        m_vsData->clearRows();
        for (const QVariantList &row : rs.rows())
            m_vsData->addRow(QVariantList{QVariant(), row[id], row[ubicacion], row[conteo]});
    });
}

bool frmMov_InventarioFisicoGridDet::onKeyPreview(QKeyEvent *event)
{
    // Key releases and other events pass through.
    if (event->type() != QEvent::KeyPress)
        return false;
    // The keys of a cell being edited are the editor's.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && focus != m_vsData && m_vsData->isAncestorOf(focus))
        return false;
    if (event->key() == Qt::Key_Delete) {
        eliminar();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        unload();
        return true;
    }
    return false;
}

void frmMov_InventarioFisicoGridDet::beforeEdit(int row, int col, bool *cancel)
{
    // Cancelling every other column keeps the location and the hidden key read-only, even though
    // the grid is editable.
    if (col != ColCantidad) {
        *cancel = true;
        return;
    }
    m_before = m_vsData->value(row, ColCantidad);
}

void frmMov_InventarioFisicoGridDet::afterEdit(int row, int col)
{
    if (col != ColCantidad)
        return;
    const QString typed = m_vsData->value(row, ColCantidad).toString();
    const double quantity = ParseAmount(typed);
    // Compared with what the server gave, not with the rounded text shown.
    if (!inventario::IsNumericText(typed) || quantity == ParseAmount(m_before) || quantity <= 0) {
        // The old value comes back when the text is not numeric, is zero or below, or equals the
        // server's value. For example, with 2.345 from the server shown as 2.35, typing 2.35 still
        // differs from 2.345 and is sent.
        m_vsData->setValue(row, ColCantidad, m_before);
        return;
    }
    Guarded([&] {
        // The correction carries the entry key from the hidden column, the user and the new
        // quantity. The cell keeps the typed value.
        RunSql(inventario::correctLocationSql(qint64(ParseAmount(m_vsData->value(row, ColIdTabla))), gLogin.gIdUsuario,
                                              quantity));
        if (m_grid)
            m_grid->GetConteoLinea();
    });
}

void frmMov_InventarioFisicoGridDet::eliminar()
{
    const int row = m_vsData->row();
    // With no entries, or the heading row current, nothing is asked.
    if (m_vsData->dataRows() == 0 || row < m_vsData->fixedRows())
        return;
    // The line selected when the question is asked, whatever the grid shows
    // once it is answered.
    const qint64 idTabla = qint64(ParseAmount(m_vsData->value(row, ColIdTabla)));
    if (!ui::AskYesNo(QStringLiteral("Desea eliminar el registro seleccionado"), QStringLiteral("Eliminar")))
        return;
    Guarded([&] {
        RunSql(inventario::removeLocationSql(idTabla));
        // The entries are listed again first, then the grid reads the line's total.
        LoadDetalle();
        if (m_grid)
            m_grid->GetConteoLinea();
    });
}

void frmMov_InventarioFisicoGridDet::onUnload()
{
    // Same handover as the add window: the grid is enabled and activated again, unless it is
    // closing itself.
    if (m_grid && !m_grid->isUnloading()) {
        m_grid->setEnabled(true);
        ui::activate(m_grid);
    }
}

} // namespace qinv
