/*
 * Lists the accounts of the accounting chart in a grid so that an edit window can pick one.
 * openAccountPicker puts the kind, the mode, the calling window and the target box into the shared
 * gHand values and then shows the form. onLoad builds the kind's statement with no filter and
 * fills the grid, and Enter in the filter box rebuilds the statement from the typed text. m_sql
 * holds the last statement built, so LoadCuentas always reruns whatever the filter last set.
 * Choosing a row writes the shown account into the target box in mode "MED", and unloading
 * re-enables and activates the caller.
 */
#include "lookups/zCuentasConta.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lookups/PickList.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// The option of vekGetContaCuentas that each kind lists.
QString optionOf(qint16 kind)
{
    // Only kinds 1, 2 and 3 have an option; any other kind gets an empty one, which statementOf
    // turns into no statement at all.
    switch (kind) {
    case 1:
        return QStringLiteral("03");
    case 2:
        return QStringLiteral("05");
    case 3:
        return QStringLiteral("09");
    default:
        return {};
    }
}

// A kind the picker does not know has no statement and lists nothing.
QString statementOf(qint16 kind, const QString &filter)
{
    const QString option = optionOf(kind);
    if (option.isEmpty())
        return {};
    // Both values go as text parameters of the procedure. onLoad passes an empty filter.
    return db::Exec(QStringLiteral("Exec vekGetContaCuentas"))
        .text(QStringLiteral("Opcion"), option)
        .text(QStringLiteral("Cuenta"), filter);
}

// This is the shown text that chooseCurrent refuses.
const QString kNotInMask = QStringLiteral("Error");

} // namespace

zCuentasConta::zCuentasConta()
{
    setObjectName(QStringLiteral("zCuentasConta"));
    setCaption(QStringLiteral("Consulta de Cuentas Contables"));
    setFont(QFont(QStringLiteral("Arial Narrow")));

    auto *layout = new QVBoxLayout(this);
    m_txtFiltro = ui::addNamed<QLineEdit>(layout, "txtFiltro");
    m_txtFiltro->setFixedWidth(ui::twips(9855));
    // The filter lets eventFilter see Enter and Down before the line edit handles them.
    m_txtFiltro->installEventFilter(this);

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    // Row 0 is the header and column 0 is a narrow fixed column, so data starts at row 1, and the
    // account that chooseCurrent reads sits in column 1.
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    m_vsData->setCols(4);
    m_vsData->setText(0, 1, QStringLiteral("Cuenta"));
    m_vsData->setText(0, 2, QStringLiteral("Descripcion"));
    m_vsData->setText(0, 3, QStringLiteral("Tipo"));
    m_vsData->setColWidthTwips(0, 135);
    m_vsData->setColWidthTwips(1, 2200);
    m_vsData->setColWidthTwips(2, 5600);
    m_vsData->setColWidthTwips(3, 1500);
    m_vsData->setMinimumSize(ui::twips(9855), ui::twips(5055));

    // Focusing the form lands in the filter box.
    setFocusProxy(m_txtFiltro);

    connect(m_vsData, &ui::Grid::keyDown, this, &zCuentasConta::onGridKeyDown);
    connect(m_vsData, &ui::Grid::cellDoubleClicked, this, &zCuentasConta::chooseCurrent);
}

void zCuentasConta::onLoad()
{
    m_sql = statementOf(gHand.gLookupKind, QString());
    LoadCuentas();
}

bool zCuentasConta::LoadCuentas()
{
    // With no statement (an unknown kind) the grid is not touched, and this counts as success.
    if (m_sql.isEmpty())
        return true;
    // The result of LoadCuentas is what Guarded returns for this body.
    return Guarded([this] {
        db::Recordset rs = RunSql(m_sql);
        std::vector<QVariantList> rows;
        rows.reserve(size_t(rs.recordCount()));
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({FormatContaCuenta(rs.field(QStringLiteral("IdCuenta")).textOr({})),
                            rs.field(QStringLiteral("Cuenta")).textOr({}),
                            rs.field(QStringLiteral("TipoCuenta")).textOr({})});
        // Read whole before the grid changes, so a failing answer leaves it as it was.
        m_vsData->bind(db::Recordset(
            {QStringLiteral("Cuenta"), QStringLiteral("Descripcion"), QStringLiteral("Tipo")}, std::move(rows)));
        // Column 0 is set back to 135 twips after binding, and only columns 1 to 3 are sized to
        // their contents.
        m_vsData->setColWidthTwips(0, 135);
        m_vsData->autoSizeCols(1, 3);
    });
}

bool zCuentasConta::FilterCuentas()
{
    // The filter goes as typed: the server decides how it matches.
    m_sql = statementOf(gHand.gLookupKind, m_txtFiltro->text());
    return LoadCuentas();
}

void zCuentasConta::chooseCurrent()
{
    const int row = m_vsData->row();
    // Row 0 is the header, and an empty grid has nothing to choose.
    if (row < 1 || m_vsData->dataRows() < 1)
        return;
    // In any other mode the window closes without writing anything.
    if (gHand.gLookupMode == QLatin1String("MED")) {
        const QString account = m_vsData->text(row, 1);
        // An account that does not fit the mask would be saved as the text
        // "Error": the user must pick another one.
        if (account == kNotInMask) {
            ShowError(QStringLiteral("LA CUENTA NO CORRESPONDE AL FORMATO DE CUENTAS"));
            return;
        }
        setControlValue(gHand.gPickAccountBox, account);
    }
    unload();
}

void zCuentasConta::onGridKeyDown(QKeyEvent *event)
{
    // Both keys are accepted so that the grid does not handle them further.
    if (isEnterKey(event)) {
        event->accept();
        chooseCurrent();
    } else if (event->key() == Qt::Key_Escape) {
        event->accept();
        m_txtFiltro->setFocus();
    }
}

bool zCuentasConta::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtFiltro) {
        // Returning true keeps the Enter key from reaching the line edit.
        if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent *>(event))) {
            FilterCuentas();
            return true;
        }
        // The focus moves only when there is at least one data row, and it lands on row 1, column
        // 1, the first account.
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down &&
            m_vsData->dataRows() >= 1) {
            m_vsData->setFocus();
            m_vsData->setCurrentCell(1, 1);
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void zCuentasConta::onUnload()
{
    // When no caller was stored, nothing is re-enabled.
    if (QWidget *caller = gHand.gCallerForm.data()) {
        caller->setEnabled(true);
        ui::activate(caller);
    }
}

zCuentasConta &openAccountPicker(QWidget *caller, QWidget *accountBox)
{
    gHand.gLookupKind = 1;
    gHand.gLookupMode = QStringLiteral("MED");
    // The caller's top-level window is stored, because that is the window onUnload re-enables and
    // activates.
    gHand.gCallerForm = caller ? caller->window() : nullptr;
    gHand.gPickAccountBox = accountBox;
    auto &w = ui::form<zCuentasConta>();
    w.showForm();
    return w;
}

} // namespace qinv
