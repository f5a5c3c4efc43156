/*
 * Searches the previous system's items by a text and lists code, description, cost and sale price.
 * The Consulta box and the list are both filtered by eventFilter. It runs the search on Enter,
 * moves between box and list with Down and Escape, and closes the window on Escape from the box.
 * search replaces the whole list with the server's answer.
 */
#include "pricing/frmCat_ArticulosGridOld.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "pricing/PricingForms.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"

namespace qinv {

frmCat_ArticulosGridOld::frmCat_ArticulosGridOld()
{
    setObjectName(QStringLiteral("frmCat_ArticulosGridOld"));
    setCaption(QStringLiteral("Consultas Sistema Anterior"));
    auto *layout = new QVBoxLayout(this);
    AddTitleBand(layout, QStringLiteral("  Consultas Sistema Anterior"));
    m_consulta = ui::addNamed<QLineEdit>(layout, "Consulta");
    // The query text is capped at 100 characters before it is sent as @CONSULTA.
    m_consulta->setMaxLength(100);
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("Codigo"), 1200);
    m_lvData->addColumn(QStringLiteral("Articulo"), 4000);
    m_lvData->addColumn(QStringLiteral("Costo"), 1100, Qt::AlignRight);
    m_lvData->addColumn(QStringLiteral("Venta"), 1100, Qt::AlignRight);
    InstallUpperCase(m_consulta);
    InstallSelectOnFocus(m_consulta);
    m_consulta->installEventFilter(this);
    m_lvData->installEventFilter(this);
    resize(ui::twips(8000), ui::twips(5400));
}

bool frmCat_ArticulosGridOld::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool press = type == QEvent::KeyPress;
        // Both the main Enter and the keypad Enter run the search, and the key is consumed.
        if (watched == m_consulta && press && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            Guarded([this] { search(); });
            return true;
        }
        if (watched == m_consulta && press && key == Qt::Key_Escape) {
            unload();
            return true;
        }
        // Down moves to the list on key release, and only when the search found something, so an
        // empty list never takes the focus.
        if (watched == m_consulta && !press && key == Qt::Key_Down && m_lvData->count() > 0) {
            m_lvData->setFocus();
            return true;
        }
        // Escape in the list goes back to the box instead of closing, so a second Escape there
        // closes the window.
        if (watched == m_lvData && press && key == Qt::Key_Escape) {
            m_consulta->setFocus();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCat_ArticulosGridOld::search()
{
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekGetArticulos @OPCION = 'Y', @CONSULTA = ") + db::sqlText(m_consulta->text()));
    std::vector<QStringList> rows;
    for (db::Recordset rs = answer; !rs.eof(); rs.moveNext())
        rows.push_back({rs[QStringLiteral("CODIGO")].textOr(QString()),
                        rs[QStringLiteral("DESCRIPCION")].textOr(QString()),
                        FormatOr(rs[QStringLiteral("COSTO")].value(), format::patterns::Amount, QString()),
                        FormatOr(rs[QStringLiteral("PREVENDOL")].value(), format::patterns::Amount, QString())});
    m_lvData->clear();
    m_lvData->addItems(rows);
}

} // namespace qinv
