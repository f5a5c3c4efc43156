/*
 * Lists and edits the document types of the current document category. onLoad and every accepted
 * write call LoadTipos, which fetches the category's types and refills the list, selecting the
 * first row. Add, rename and delete each ask the user first, outside Guarded, then build a
 * vekSetDocumentos call and pass it to runWrite. A cancelled or empty answer, or a "no", only
 * reloads the list.
 */
#include "lots/frmCat_LotesDocumentosTipos.h"

#include <optional>

#include <QToolBar>
#include <QVBoxLayout>

#include "lots/DocumentCategories.h"
#include "lots/Toolbar.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Names are cut with left() before sending, so a 60-character answer sends only its first 50
// characters.
constexpr int kMaxNameLength = 50;

// The current name is offered as the starting text, so renaming starts from the type's present
// name.
std::optional<QString> askName(const QString &current)
{
    return ui::InputBox(QStringLiteral("Ingrese Tipo"), QStringLiteral("Tipo Documento"), current);
}

} // namespace

frmCat_LotesDocumentosTipos::frmCat_LotesDocumentosTipos()
{
    setObjectName(QStringLiteral("frmCat_LotesDocumentosTipos"));
    setCaption(QStringLiteral("Tipos de Documentos"));

    QVBoxLayout *body = ToolbarLayout(
        this, m_toolbar,
        {
            {"N", "Nuevo", "Agregar Registro", QStyle::SP_FileIcon, [this] { addTipo(); }},
            {"M", "Modificar", "Modificar Registro", QStyle::SP_FileDialogDetailedView, [this] { renameTipo(); }},
            {"E", "Eliminar", "Eliminar Registro", QStyle::SP_TrashIcon, [this] { deleteTipo(); }},
            {"S", "Salir", "Menu Principal", QStyle::SP_DialogCloseButton, [this] { unload(); }},
        });
    m_lvData = ui::addNamed<ui::ListView>(body, "lvData");
    m_lvData->addColumn(QStringLiteral("IdTipoDocumento"), 2000);
    m_lvData->addColumn(QStringLiteral("Tipo Documento"), 4800);

    resize(ui::twips(7200), ui::twips(5400));
}

void frmCat_LotesDocumentosTipos::onLoad()
{
    Guarded([this] { LoadTipos(); });
}

// Read at each call, so every statement uses whatever category is current at that moment.
int frmCat_LotesDocumentosTipos::category() const
{
    return CurrentDocumentCategory().id;
}

void frmCat_LotesDocumentosTipos::LoadTipos()
{
    // The statement is kept in gDb.gSqlText before it runs.
    gDb.gSqlText = db::Exec(QStringLiteral("Exec vekGetDocumentos"))
                       .text(QStringLiteral("Opcion"), QStringLiteral("05"))
                       .num(QStringLiteral("IdOpcionDoc"), category());
    const db::Recordset rs = RunSql(gDb.gSqlText);
    const std::vector<QStringList> rows =
        ColumnTexts(rs, {QStringLiteral("IdTipoDocumento"), QStringLiteral("TipoDocumento")});
    m_lvData->clear();
    m_lvData->addItemsSelectingFirst(rows);
}

void frmCat_LotesDocumentosTipos::runWrite(const QString &sql)
{
    gDb.gSqlText = sql;
    const db::Recordset rs = RunSql(sql);
    // An empty or null Error means the server accepted the write; otherwise the list is not
    // reloaded and keeps its rows.
    const QString error = rs[QStringLiteral("Error")].textOr(QString());
    if (!error.isEmpty()) {
        ShowError(error);
        return;
    }
    LoadTipos();
}

void frmCat_LotesDocumentosTipos::addTipo()
{
    const std::optional<QString> name = askName({});
    Guarded([&] {
        if (!name || name->isEmpty()) {
            LoadTipos();
            return;
        }
        runWrite(db::Exec(QStringLiteral("Exec vekSetDocumentos"))
                     .text(QStringLiteral("Opcion"), QStringLiteral("02"))
                     .text(QStringLiteral("TipoDocumento"), name->left(kMaxNameLength))
                     .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
                     .num(QStringLiteral("IdOpcionDoc"), category()));
    });
}

void frmCat_LotesDocumentosTipos::renameTipo()
{
    const int row = m_lvData->selectedRow();
    // With no rows or no selection there is nothing to rename, and no box is shown.
    if (m_lvData->count() == 0 || row < 0)
        return;
    const QString key = m_lvData->text(row);
    const std::optional<QString> name = askName(m_lvData->subItem(row, 1));
    Guarded([&] {
        if (!name || name->isEmpty()) {
            LoadTipos();
            return;
        }
        // The type's key from the first column is appended after the built statement, so the
        // rename targets the selected row.
        const QString sql = db::Exec(QStringLiteral("Exec vekSetDocumentos"))
                                .text(QStringLiteral("Opcion"), QStringLiteral("03"))
                                .text(QStringLiteral("TipoDocumento"), name->left(kMaxNameLength))
                                .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
                                .num(QStringLiteral("IdOpcionDoc"), category())
                                .str() +
                            QStringLiteral(",@IdTipoDocumento=") + db::sqlNum(KeyNumber(key));
        runWrite(sql);
    });
}

void frmCat_LotesDocumentosTipos::deleteTipo()
{
    const int row = m_lvData->selectedRow();
    if (m_lvData->count() == 0 || row < 0)
        return;
    const QString key = m_lvData->text(row);
    // The question has always been worded so.
    const bool yes = ui::AskYesNo(QStringLiteral("Desea elminiar el tipo ") + m_lvData->subItem(row, 1),
                                  QStringLiteral("Eliminar?"));
    Guarded([&] {
        if (!yes) {
            LoadTipos();
            return;
        }
        // Deletion sends only the type's key and the option, not the category.
        runWrite(db::Exec(QStringLiteral("Exec vekSetDocumentos"))
                     .text(QStringLiteral("Opcion"), QStringLiteral("04"))
                     .num(QStringLiteral("IdTipoDocumento"), KeyNumber(key)));
    });
}

} // namespace qinv
