/*
 * Lists the customs declaration lines of the presentation that is current in the item search, so
 * that an entry in customs mode chooses one before its quantity. Every activation reloads the list
 * with vekGetDuas option '06'. The button asks for confirmation, adds the presentation to the
 * general declaration with vekSetDuas option '07', and reloads. Enter on a data row hands the
 * declaration to the quantity window and unloads; onUnload then shows that window if a line was
 * chosen, and otherwise gives control back to the item search.
 */
#include "movements/frmMov_ArtDua.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "lookups/PickList.h"
#include "lookups/zConsultas.h"
#include "movements/MovCommon.h"
#include "movements/frmMov_ArtCon.h"
#include "movements/frmMov_ArtData.h"
#include "platform/db/DbError.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

const std::vector<GridColumn> &duaColumns()
{
    // chooseDua reads the grid by column number: 1 is the hidden id, 2 is the declaration and 3 is
    // its line. Column 0 is kept narrow.
    static const std::vector<GridColumn> columns = {
        {.heading = QStringLiteral("IdDua"), .field = QStringLiteral("IdDua"), .hidden = true, .key = true},
        {.heading = QStringLiteral("Dua"), .field = QStringLiteral("Dua")},
        {.heading = QStringLiteral("Linea Dua"), .field = QStringLiteral("LineaDua")},
    };
    return columns;
}

const QString kAddQuestion = QStringLiteral("El sistema adicionara el producto a la DUA General \r\n"
                                            "utilizando el costo actual del mismo, debe serciorarse\r\n"
                                            "de que sea el correcto, desea continuar?");

// The presentation is the one current in the item search.
QString presentationId()
{
    const frmMov_ArtCon *search = ui::FormRegistry::find<frmMov_ArtCon>();
    if (!search)
        throw db::DbError(QStringLiteral("La ventana frmMov_ArtCon no está abierta."));
    // When the search window is not open, the DbError is shown by the Guarded callers LoadDuas and
    // addToGeneral instead of a query being run.
    return consultas::bareInteger(search->currentPresentationId());
}

} // namespace

frmMov_ArtDua::frmMov_ArtDua()
{
    setObjectName(QStringLiteral("frmMov_ArtDua"));
    setCaption(QStringLiteral("Debe Seleccionar una DUA"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    SetupGrid(m_vsData, duaColumns());
    m_vsData->setColWidthTwips(0, 195);
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vsData->setSelectionMode(QAbstractItemView::SingleSelection);
    m_vsData->autoSizeCols(1);
    QHBoxLayout *buttons = ui::addButtonBar(layout, "Picture1");
    m_cAdicionar = ui::addNamed<QPushButton>(buttons, "cAdicionar", QStringLiteral("Adicionar a Dua General"));
    // Without this, Enter in the grid could be taken as a press of the add button.
    m_cAdicionar->setAutoDefault(false);
    resize(ui::twips(6000), ui::twips(4200));

    connect(m_cAdicionar, &QPushButton::clicked, this, &frmMov_ArtDua::addToGeneral);
    connect(m_vsData, &ui::Grid::keyDown, this, [this](QKeyEvent *event) {
        if (isEnterKey(event)) {
            event->accept();
            chooseDua();
        }
    });
}

void frmMov_ArtDua::onActivate()
{
    // Reloading on each activation lets the list show declarations added since it was last opened.
    Guarded([this] { LoadDuas(); });
}

bool frmMov_ArtDua::onKeyPreview(QKeyEvent *event)
{
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape) {
        // Leaving with Esc keeps m_DuaElegida false, so onUnload returns control to the item
        // search.
        unload();
        return true;
    }
    return false;
}

void frmMov_ArtDua::LoadDuas()
{
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekGetDuas @Opcion='06', @IdPresentacion=") + presentationId());
    FillGrid(m_vsData, duaColumns(), answer);
    // The narrow column 0 and the automatic column sizes are applied again after every fill.
    m_vsData->setColWidthTwips(0, 195);
    m_vsData->autoSizeCols(1);
}

void frmMov_ArtDua::addToGeneral()
{
    if (!ui::AskYesNo(kAddQuestion, QStringLiteral("Adicionar?")))
        return;
    Guarded([this] {
        const db::Recordset answer =
            RunSql(QStringLiteral("Exec vekSetDuas @Opcion='07', @IdPresentacion=") + presentationId() +
                   QStringLiteral(",@IdUsuario=") + db::sqlText(gLogin.gIdUsuario));
        // An empty or missing Error field counts as success, and the reload then shows the new
        // general declaration line.
        const QString error = answer[QStringLiteral("Error")].textOr(QString());
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        LoadDuas();
    });
}

void frmMov_ArtDua::chooseDua()
{
    // Unlike the lot grid, the heading row chooses nothing.
    if (!HasCurrentDataRow(m_vsData))
        return;
    const int row = m_vsData->row();
    // The caption goes to the DUA label, the id goes to its Tag for lineStatement, and the line
    // number goes to the LINEA DUA label.
    ui::form<frmMov_ArtData>().setDua(m_vsData->text(row, 2), m_vsData->text(row, 1), m_vsData->text(row, 3));
    // The flag must be set before unload, because onUnload uses it to choose where control goes.
    m_DuaElegida = true;
    unload();
}

void frmMov_ArtDua::onUnload()
{
    if (m_DuaElegida) {
        // The quantity window holds item, presentation, lot and now the
        // declaration line; the search waits for it.
        ui::form<frmMov_ArtData>().showForm();
        return;
    }
    GiveBackTo(QStringLiteral("frmMov_ArtCon"));
}

} // namespace qinv
