/*
 * Asks for a family and a search text and hands them to the console. It writes both into the
 * console's tConsulta and tFamilia labels, starts the console's Timer1, and then closes. The
 * family combo is filled from vekGetFamilias option 05, and the family chosen is kept in the
 * combo's Tag.
 */
#include "replenishment/frmMov_AgenciasResurtidoFiltro.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/Twips.h"
#include "replenishment/frmMov_AgenciasResurtido.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"

namespace qinv {

frmMov_AgenciasResurtidoFiltro::frmMov_AgenciasResurtidoFiltro()
{
    setObjectName(QStringLiteral("frmMov_AgenciasResurtidoFiltro"));
    setCaption(QStringLiteral("Filtrado de Resultados"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    m_idFamilia = ui::addNamedRow<ui::KeyCombo>(fields, QStringLiteral("Familia:"), "IdFamilia");
    m_idFamilia->setMinimumWidth(ui::twips(4200));
    m_tFiltro = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Texto:"), "tFiltro");
    layout->addLayout(fields);
    QHBoxLayout *buttons = ui::addButtonBar(layout, "Botones");
    m_cmdFiltrar = ui::addNamed<QPushButton>(buttons, "cmdFiltrar", QStringLiteral("Filtrar"));
    m_cmdSalir = ui::addNamed<QPushButton>(buttons, "cmdSalir", QStringLiteral("Salir"));

    // The chosen family's id is kept as the combo's Tag.
    connect(m_idFamilia, &QComboBox::activated, this, [this] { SetControlTag(m_idFamilia, m_idFamilia->key()); });
    connect(m_cmdFiltrar, &QPushButton::clicked, this, &frmMov_AgenciasResurtidoFiltro::filtrar);
    // Salir closes the window without touching the console.
    connect(m_cmdSalir, &QPushButton::clicked, this, &ui::Form::unload);
}

void frmMov_AgenciasResurtidoFiltro::onLoad()
{
    Guarded([this] {
        FillDbCombo(m_idFamilia, QStringLiteral("Familia"), QStringLiteral("IdFamilia"),
                    QStringLiteral("Exec vekGetFamilias @Opcion='05'"));
    });
}

void frmMov_AgenciasResurtidoFiltro::filtrar()
{
    const QString family = ControlTag(m_idFamilia);
    // The family comes from the Tag, not from the combo's text. A Tag that parses to zero counts
    // as no family chosen, and the window stays open.
    if (ParseAmount(family) == 0) {
        ShowError(QStringLiteral("Debe seleccionar una familia"));
        return;
    }
    // If the console has closed, the window simply closes.
    if (frmMov_AgenciasResurtido *console = m_console.data()) {
        console->tConsulta()->setText(m_tFiltro->text());
        console->tFamilia()->setText(family);
        console->Timer1()->start();
    }
    unload();
}

} // namespace qinv
