/*
 * Finds suppliers by part of their name, code or tax number and opens a chosen supplier's
 * documents. The event filter catches Enter in the search box and runs search. search stores the
 * vekGetProveedores call in gDb.gSqlText, runs it and writes one grid row per record beneath the
 * heading row. Esc in the box closes the window. A double-click takes the code from column
 * ColCodigo of the current row and hands it to OpenDocuments as a supplier.
 */
#include "lots/frmCon_ProvCon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lots/DocumentCategories.h"
#include "lots/frmCat_LotesDocumentos.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

frmCon_ProvCon::frmCon_ProvCon()
{
    setObjectName(QStringLiteral("frmCon_ProvCon"));
    setCaption(QStringLiteral("Consulta de Proveedores"));

    auto *layout = new QVBoxLayout(this);
    // The hint has always spoken of customers.
    ui::addNamed<QLabel>(layout, "Label1",
                         QStringLiteral("Ingrese parte del nombre, codigo o nit del cliente y presione enter. "
                                        "Doble click para ver Documentos."));
    m_consulta = ui::addNamed<QLineEdit>(layout, "Consulta");
    m_consulta->setMaxLength(100);
    m_consulta->installEventFilter(this);
    InstallSelectOnFocus(m_consulta);

    // Row 0 holds the headings and column 0 is a fixed blank margin, so data starts at row 1 and
    // ColCodigo is 1; headings has exactly ColumnCount (six) entries to match.
    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    m_vsData->setCols(ColumnCount);
    const char *headings[] = {"", "Codigo", "Nombre Comercial", "Razon Social", "Nit / Nif", "Pais"};
    for (int c = 0; c < ColumnCount; ++c)
        m_vsData->setText(0, c, QString::fromLatin1(headings[c]));
    connect(m_vsData, &ui::Grid::cellDoubleClicked, this, &frmCon_ProvCon::openDocuments);

    resize(ui::twips(11400), ui::twips(6600));
}

void frmCon_ProvCon::onLoad()
{
    m_vsData->clearRows();
    m_vsData->autoSizeCols(ColCodigo);
}

bool frmCon_ProvCon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_consulta && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Returning true keeps the key from reaching the box itself.
            Guarded([this] { search(); });
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            unload();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCon_ProvCon::search()
{
    gDb.gSqlText = db::Exec(QStringLiteral("Exec vekGetProveedores"))
                       .text(QStringLiteral("Opcion"), QStringLiteral("07"))
                       .text(QStringLiteral("Consulta"), m_consulta->text());
    const db::Recordset rs = RunSql(gDb.gSqlText);
    const std::vector<QStringList> rows =
        ColumnTexts(rs, {QStringLiteral("IdProveedor"), QStringLiteral("Nombre"), QStringLiteral("RazonSocial"),
                         QStringLiteral("Nit"), QStringLiteral("Pais")});
    // Data rows go in from row 1, below the headings.
    m_vsData->setDataRows(rows, 1);
    m_vsData->autoSizeCols(ColCodigo);
}

void frmCon_ProvCon::openDocuments()
{
    const int row = m_vsData->row();
    // Only data rows count: with a grid of one row, the headings alone, every row fails this test.
    if (row < 1 || row >= m_vsData->rows())
        return;
    OpenDocuments(this, DocProveedor, m_vsData->text(row, ColCodigo));
}

} // namespace qinv
