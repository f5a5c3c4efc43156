/*
 * Implements the user pick list, which grants an access and, depending on the mode, calls back the
 * window that opened it. The statements kept in gAccess drive it: LoadUsuarios runs gUserListSql
 * on each activation, and grant builds its call from gAccessAddSql or from its Alt form. grant
 * reads the mode from the hidden IdTag label, may first ask for a token, and runs the statement
 * under Guarded. The window closes only when that guarded block ran to its end. onUnload restores
 * the default list statement for modes "B" and "Tokens" and gives focus back to gCallerForm2.
 */
#include "shell/frmCon_Usuarios.h"

#include <vector>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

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

const QString modeBodegas = QStringLiteral("B");
const QString modeTokens = QStringLiteral("Tokens");

// The opener that a mode calls back after a grant, by window and method name.
struct CallBack {
    const char *window;
    const char *method;
};

// Only the first loaded window with that object name is called, synchronously. When no such window
// is loaded nothing happens, and a window without the method only logs a warning.
void callBack(const CallBack &target)
{
    const QList<ui::Form *> loaded = ui::FormRegistry::loaded();
    for (ui::Form *form : loaded) {
        if (form->objectName() != QLatin1String(target.window))
            continue;
        if (!QMetaObject::invokeMethod(form, target.method, Qt::DirectConnection))
            qWarning("%s has no invokable method %s", target.window, target.method);
        return;
    }
}

} // namespace

QString DefaultUserListSql()
{
    return QStringLiteral("EXEC vekGetUsuarios @OPCION='C'");
}

// Examples: "1234" passes; "0123" fails on its first digit, "123" and "12345" fail on length, and
// "12a4" fails the digit test. The range check uses plain '0' to '9', so digits of other scripts
// are refused.
bool IsValidToken(const QString &token)
{
    if (token.size() != 4 || token[0] == QLatin1Char('0'))
        return false;
    for (const QChar c : token)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

frmCon_Usuarios::frmCon_Usuarios()
{
    setObjectName(QStringLiteral("frmCon_Usuarios"));
    setCaption(QStringLiteral("Consulta de Usuarios"));
    auto *layout = new QVBoxLayout(this);
    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    // Row 0 holds the headings and column 0 is the selector, so data lives in rows 1 and up, with
    // the id in column 1 and the name in column 2.
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    m_vsData->setCols(3);
    m_vsData->setText(0, 1, QStringLiteral("Codigo"));
    m_vsData->setText(0, 2, QStringLiteral("Nombre"));
    m_vsData->setColWidthTwips(0, 240);
    m_vsData->setColWidthTwips(1, 1500);
    m_vsData->setColWidthTwips(2, 4500);
    m_vsData->horizontalHeader()->setStretchLastSection(true);
    // IdTag starts as "Label1"; any caption other than "B" or "Tokens" means a plain grant.
    m_idTag = ui::addNamed<QLabel>(layout, "IdTag", QStringLiteral("Label1"));
    m_idTag->hide();
    resize(ui::twips(6900), ui::twips(5400));

    connect(m_vsData, &ui::Grid::cellDoubleClicked, this, &frmCon_Usuarios::grant);
    // Only Enter, from either key, and Escape are taken; any other key is left unaccepted.
    connect(m_vsData, &ui::Grid::keyDown, this, [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            grant();
        } else if (event->key() == Qt::Key_Escape) {
            event->accept();
            unload();
        }
    });
}

void frmCon_Usuarios::onActivate()
{
    // The list is read again on every activation, so coming back to the window shows the current
    // candidates.
    Guarded([this] { LoadUsuarios(); });
}

void frmCon_Usuarios::LoadUsuarios()
{
    gDb.gSqlText = gAccess.gUserListSql;
    const std::vector<QStringList> rows =
        ColumnTexts(RunSql(gDb.gSqlText), {QStringLiteral("IdUsuario"), QStringLiteral("Nombre")});
    // Column 0 is the grid's fixed selector.
    m_vsData->setDataRows(rows, 1);
    m_vsData->autoSizeCols(1);
    // After one listing the Alt statement, when set, replaces gUserListSql for later activations;
    // onUnload restores the default only in modes "B" and "Tokens".
    if (!gAccess.gUserListSqlAlt.isEmpty())
        gAccess.gUserListSql = gAccess.gUserListSqlAlt;
}

void frmCon_Usuarios::grant()
{
    const int row = m_vsData->row();
    // With no data rows, or with the cursor on the heading row, there is nothing to grant.
    if (m_vsData->dataRows() < 1 || row < m_vsData->fixedRows())
        return;
    const QString mode = m_idTag->text();
    const QString id = m_vsData->text(row, 1);
    QString sql;
    // With gAccessAddSqlAlt empty, the quoted id goes in as the named argument @IDUSUARIO;
    // otherwise the quoted id is appended straight after the Alt text.
    if (gAccess.gAccessAddSqlAlt.isEmpty())
        sql = gAccess.gAccessAddSql + QStringLiteral(" , @IDUSUARIO=") + db::sqlText(id);
    else
        sql = gAccess.gAccessAddSqlAlt + db::sqlText(id);
    if (mode == modeTokens) {
        // A cancelled input box yields an empty text, which fails the token test like any bad
        // entry.
        const QString token =
            ui::InputBox(QStringLiteral("Ingrese Numero de Token [4 Digitos]"), QStringLiteral("Token"))
                .value_or(QString());
        if (!IsValidToken(token)) {
            ShowError(QStringLiteral("Error, Ingrese Exactamente 4 Digitos, El digito inicial no puede ser CERO"));
            return;
        }
        // The token, now known to lie between 1000 and 9999, is appended as a number rather than
        // as quoted text.
        sql += QStringLiteral(", @Token=") + db::sqlNum(token.toInt());
    }
    // granted turns true only when the guarded block reaches its end, so a failing statement or a
    // reported Error leaves the list open.
    bool granted = false;
    Guarded([&] {
        gDb.gSqlText = sql;
        const db::Recordset rs = RunSql(sql);
        if (mode == modeTokens) {
            // An Error with no text counts as success.
            const QString error = rs[QStringLiteral("Error")].textOr(QString());
            if (!error.isEmpty()) {
                ShowError(error);
                return;
            }
            // The opener is called back before this window closes.
            callBack({"frmMov_InventarioToken", "GetTokens"});
        } else if (mode == modeBodegas) {
            callBack({"frmCat_BodegasUsuarios", "GetBodAdmin"});
        }
        granted = true;
    });
    if (granted)
        unload();
}

void frmCon_Usuarios::onUnload()
{
    // The modes' openers name their own candidates; whoever lists next
    // without naming them must get every user again.
    const QString mode = m_idTag->text();
    if (mode == modeBodegas || mode == modeTokens)
        gAccess.gUserListSql = DefaultUserListSql();
    // The caller is enabled before it is activated, since a disabled window cannot take focus;
    // when gCallerForm2 holds no window, nothing is restored.
    if (QWidget *caller = gHand.gCallerForm2.data()) {
        caller->setEnabled(true);
        ui::activate(caller);
    }
}

} // namespace qinv
