/*
 * Filter for the list of counts: a warehouse range, a date range and a state, turned into the list
 * statement. onLoad fills the states and sets the dates to run from the first of the current month
 * to today. aplicarFiltro writes the statement into frmMov_InventariosSel and has it read its rows
 * again. The window closes afterwards whether or not the list was open.
 */
#include "counts/frmMov_InventarioFisicoCon.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "counts/InventarioFisicoSql.h"
#include "counts/frmMov_InventariosSel.h"
#include "lookups/PickList.h"
#include "lookups/frmConsultasCortas.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"

namespace qinv {

frmMov_InventarioFisicoCon::frmMov_InventarioFisicoCon()
{
    setObjectName(QStringLiteral("frmMov_InventarioFisicoCon"));
    setCaption(QStringLiteral("Inventario Fisico Filtro"));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    m_bodegaDel = ui::named<QLineEdit>("BodegaDel");
    m_bodegaAl = ui::named<QLineEdit>("BodegaAl");
    m_fechaDel = ui::named<ui::DateBox>("FechaDel");
    m_fechaAl = ui::named<ui::DateBox>("FechaAl");
    m_estado = ui::named<QComboBox>("Estado");
    // Both warehouse boxes get the same tooltip, width and pick list.
    for (QLineEdit *box : {m_bodegaDel, m_bodegaAl}) {
        box->setToolTip(QStringLiteral("Doble click para consultar"));
        box->setMaximumWidth(ui::twips(1500));
        // Only the code comes back from the pick list.
        onPickRequest(box, PickKeys::DoubleClickOrF1,
                      [this, box] { openWarehousePick(this, box, nullptr, WarehouseList::PhysicalCount); });
    }
    grid->addWidget(new QLabel(QStringLiteral("BODEGAS:")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("DE:")), 0, 1, Qt::AlignRight);
    grid->addWidget(m_bodegaDel, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("A:")), 0, 3, Qt::AlignRight);
    grid->addWidget(m_bodegaAl, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("FECHAS:")), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("DE:")), 1, 1, Qt::AlignRight);
    grid->addWidget(m_fechaDel, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("A:")), 1, 3, Qt::AlignRight);
    grid->addWidget(m_fechaAl, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("ESTADO:")), 2, 0);
    grid->addWidget(m_estado, 2, 2, 1, 3);
    grid->setColumnStretch(5, 1);
    layout->addStretch();

    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    auto *aplicar = ui::addNamed<QPushButton>(bar, "aplicarFiltro", QStringLiteral("Aplicar Filtro"));
    connect(aplicar, &QPushButton::clicked, this, &frmMov_InventarioFisicoCon::aplicarFiltro);
    resize(ui::twips(6600), ui::twips(2400));
}

void frmMov_InventarioFisicoCon::onLoad()
{
    // The code of each state is the first letter of its text, and aplicarFiltro sends only that
    // letter.
    m_estado->addItems(
        {QStringLiteral("P - EN PROCESO"), QStringLiteral("A - ACTUALIZADO"), QStringLiteral("X - ANULADO")});
    m_estado->setCurrentIndex(0);
    // The workstation's clock.
    const QDate today = QDate::currentDate();
    // On any day of a month, the range runs from the 1st of that month to today. For example, on
    // the 17th it covers days 1 to 17.
    m_fechaDel->setDate(QDate(today.year(), today.month(), 1));
    m_fechaAl->setDate(today);
}

void frmMov_InventarioFisicoCon::aplicarFiltro()
{
    auto *list = ui::FormRegistry::find<frmMov_InventariosSel>();
    if (list) {
        // The warehouse codes go into the statement as typed, so either box may be empty. The
        // state text "A - ACTUALIZADO" goes in as "A".
        list->setListSql(inventario::listSql(m_bodegaDel->text(), m_bodegaAl->text(), m_fechaDel->date(),
                                             m_fechaAl->date(), m_estado->currentText().left(1)));
        list->GetDataIF();
    }
    // This runs even when the list is not open, and then the filter is dropped.
    unload();
}

} // namespace qinv
