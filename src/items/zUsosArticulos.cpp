/*
 * Shows, read-only, the uses related to one presentation whose id is the window's Tag, with the
 * chosen use's detail in a box below. Every activation reads the list again through option '05'
 * and shows the first use's detail. Choosing a row shows that row's detail from its width-0
 * column, and Esc closes the window.
 */
#include "items/zUsosArticulos.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "items/ItemForms.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

zUsosArticulos::zUsosArticulos()
{
    setObjectName(QStringLiteral("zUsosArticulos"));
    setCaption(QStringLiteral("Usos de Articulo"));
    // Key preview lets Esc reach onKeyPreview wherever the focus is.
    setKeyPreview(true);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QFormLayout;
    m_articulo = ui::addNamedRow<QLabel>(heading, QStringLiteral("Articulo:"), "Articulo");
    m_presentacion = ui::addNamedRow<QLabel>(heading, QStringLiteral("Presentación:"), "Presentacion");
    layout->addLayout(heading);
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("Usos"), 6000);
    // The detail travels with its row, unseen, to the box below.
    m_lvData->addColumn(QStringLiteral("Detalle"), 0);
    m_detalle = ui::addNamed<QPlainTextEdit>(layout, "Detalle");
    m_detalle->setReadOnly(true);
    m_detalle->setMaximumHeight(ui::twips(1800));
    connect(m_lvData, &ui::ListView::selectionChangedByUser, this, [this](int row) { showDetail(row); });
    resize(ui::twips(6600), ui::twips(5400));
}

void zUsosArticulos::onActivate()
{
    Guarded([this] { loadUsos(); });
}

bool zUsosArticulos::onKeyPreview(QKeyEvent *event)
{
    // Only an Esc key press is consumed. Everything else returns false.
    if (event->type() != QEvent::KeyPress || event->key() != Qt::Key_Escape)
        return false;
    unload();
    return true;
}

void zUsosArticulos::loadUsos()
{
    gDb.gSqlText =
        QStringLiteral("Exec vekGetArticulosUsos @Opcion = '05', @IdPresentacion = ") + db::sqlNum(WholeKey(tag()));
    const db::Recordset rs = RunSql(gDb.gSqlText);
    const int iUso = rs.requiredColumn(QStringLiteral("UsoArticulo"));
    const int iDetalle = rs.requiredColumn(QStringLiteral("Detalle"));
    std::vector<QStringList> rows;
    rows.reserve(size_t(rs.recordCount()));
    for (const QVariantList &r : rs.rows())
        rows.push_back({db::Field(QString(), r.value(iUso)).textOr(QString()),
                        db::Field(QString(), r.value(iDetalle)).textOr(QString())});
    // The list is cleared only after the answer is read. If the read stops early, the previous
    // list stays.
    m_lvData->clear();
    m_lvData->addItemsSelectingFirst(rows);
    // An empty list passes -1, which empties the detail box.
    showDetail(m_lvData->count() > 0 ? 0 : -1);
}

void zUsosArticulos::showDetail(int row)
{
    m_detalle->setPlainText(row >= 0 ? m_lvData->subItem(row, 1) : QString());
}

} // namespace qinv
