/*
 * Removes server registrations for the rows selected in the open generator window, either by
 * presentation id (option '14') or by item code (option '15'), depending on which radio button is
 * checked. The constructor looks up the generator form once. save then reads that form's grid and
 * selected rows and sends one statement per row inside a single DbScope. Afterwards it reloads the
 * generator's data and closes only when Guarded reports success.
 */
#include "admin/frmAdm_GeneradorEliminaReg.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/frmAdm_Generador.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"

namespace qinv {

// m_generator is a QPointer, so it becomes null if the generator window is destroyed, and save
// then does nothing.
frmAdm_GeneradorEliminaReg::frmAdm_GeneradorEliminaReg() : m_generator(ui::FormRegistry::find<frmAdm_Generador>())
{
    setObjectName(QStringLiteral("frmAdm_GeneradorEliminaReg"));
    setCaption(QStringLiteral("Eliminar Registro en Quorvantela"));
    auto *layout = new QVBoxLayout(this);
    m_op01 = ui::addNamed<QRadioButton>(layout, "op01",
                                        QStringLiteral("Eliminar registro de las presentaciones seleccionadas."));
    m_Op02 = ui::addNamed<QRadioButton>(layout, "Op02",
                                        QStringLiteral("Eliminar registro del codigo y presentaciones seleccionadas."));
    // With op01 checked from the start, save removes by presentation unless the user picks Op02.
    m_op01->setChecked(true);
    layout->addStretch(1);
    connect(admin::AddSaveExitButtons(layout, this), &QPushButton::clicked, this, &frmAdm_GeneradorEliminaReg::save);
}

void frmAdm_GeneradorEliminaReg::save()
{
    if (!m_generator)
        return;
    ui::Grid *grid = m_generator->grid();
    const QList<int> rows = m_generator->selectedRows();
    // Only op01 is read; any other state removes by item code.
    const bool presentations = m_op01->isChecked();
    const bool done = Guarded([&] {
        DbScope connection;
        for (int r : rows) {
            // A row with nothing registered has nothing to remove.
            if (presentations) {
                const double id = ParseAmount(grid->text(r, admin::gcIdPresentacion));
                if (id != 0)
                    Execute(QStringLiteral("Exec qOneSetArt @Opcion='14', @IdPresentacion=") + db::sqlNum(id));
            } else {
                const QString code = grid->text(r, admin::gcArticulo);
                if (!code.isEmpty())
                    Execute(QStringLiteral("Exec qOneSetArt @Opcion='15', @IdArticulo=") + db::sqlText(code));
            }
        }
    });
    // The generator reloads even when Guarded reports failure, so rows handled before the failure
    // show their new state.
    m_generator->GetDataGenerador();
    if (done)
        close();
}

} // namespace qinv
