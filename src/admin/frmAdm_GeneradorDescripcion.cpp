/*
 * Fills the new description of every row selected in the generator. For each row it joins the
 * family, the subfamily and the added text, stores the result through qOneGetArt option 08, and
 * copies it into the grid cell. The generator is looked up once, when the window is built, and
 * save does nothing if none was found. The generator prefills the added text through setAddedText
 * before showing the window.
 */
#include "admin/frmAdm_GeneradorDescripcion.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/frmAdm_Generador.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

frmAdm_GeneradorDescripcion::frmAdm_GeneradorDescripcion() : m_generator(ui::FormRegistry::find<frmAdm_Generador>())
{
    setObjectName(QStringLiteral("frmAdm_GeneradorDescripcion"));
    setCaption(QStringLiteral("Generador de Descripcion"));
    auto *layout = new QVBoxLayout(this);
    m_chkFamilia = ui::addNamed<QCheckBox>(
        layout, "chkFamilia", QStringLiteral("Utilizando la Familia como primera parte de la descripcion."));
    m_chkSubFamilia = ui::addNamed<QCheckBox>(
        layout, "chkSubFamilia", QStringLiteral("Utilizando la Sub Familia como segunda parte de la descripcion."));
    layout->addWidget(new QLabel(QStringLiteral("Adicionando el siguiente texto:")));
    m_TextoAdicional = ui::addNamed<QLineEdit>(layout, "TextoAdicional");
    m_TextoAdicional->setMinimumWidth(420);
    layout->addStretch(1);
    connect(admin::AddSaveExitButtons(layout, this), &QPushButton::clicked, this, &frmAdm_GeneradorDescripcion::save);
}

void frmAdm_GeneradorDescripcion::setAddedText(const QString &text)
{
    m_TextoAdicional->setText(text);
}

void frmAdm_GeneradorDescripcion::save()
{
    if (!m_generator)
        return;
    ui::Grid *grid = m_generator->grid();
    const QList<int> rows = m_generator->selectedRows();
    const bool done = Guarded([&] {
        DbScope connection;
        for (int r : rows) {
            // Nothing trimmed: the blanks after family and subfamily always stay.
            QString description;
            if (m_chkFamilia->isChecked())
                description += grid->text(r, admin::gcFamilia) + QLatin1Char(' ');
            if (m_chkSubFamilia->isChecked())
                description += grid->text(r, admin::gcSubFamilia) + QLatin1Char(' ');
            description += m_TextoAdicional->text();
            Execute(db::Exec(QStringLiteral("Exec qOneGetArt"), QStringLiteral(","))
                        .text(QStringLiteral("Opcion"), QStringLiteral("08"))
                        .text(QStringLiteral("Descripcion"), description)
                        .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
                        .text(QStringLiteral("CodProd"), grid->text(r, admin::gcCodigo)));
            grid->setText(r, admin::gcNuevaDescripcion, description);
        }
    });
    // Widths are resized and reapplied even when a statement failed.
    grid->autoSizeCols(1);
    m_generator->GridSize();
    // On failure the window stays open with its choices, so the user can try again.
    if (done)
        close();
}

} // namespace qinv
