/*
 * Lists the counting tokens of the count whose number is in the Tag, and adds or removes them.
 * Each activation reads the list again. addToken loads the session globals that frmCon_Usuarios
 * reads: the caller, the candidate list statement and the grant statement. It then opens that
 * window, which calls GetTokens back. removeToken deletes the token in the current row and reads
 * the list again.
 */
#include "counts/frmMov_InventarioToken.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "counts/InventarioFisicoSql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/frmCon_Usuarios.h"

namespace qinv {

frmMov_InventarioToken::frmMov_InventarioToken()
{
    setObjectName(QStringLiteral("frmMov_InventarioToken"));
    setCaption(QStringLiteral("Tokens para conteo"));

    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto *add = ui::addNamed<QPushButton>(buttons, "cmdAdd", QStringLiteral("+"));
    add->setToolTip(QStringLiteral("Adicionar Usuario"));
    auto *del = ui::addNamed<QPushButton>(buttons, "cmdDel", QStringLiteral("-"));
    del->setToolTip(QStringLiteral("Eliminar Usuario"));
    for (QPushButton *b : {add, del})
        b->setFixedWidth(ui::twips(600));
    buttons->addStretch();

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    // Column 0 is the fixed marker column. Columns 1 and 2 hold the token and the user.
    m_vsData->setCols(3);
    m_vsData->setText(0, 1, QStringLiteral("Token"));
    m_vsData->setText(0, 2, QStringLiteral("Usuario"));
    m_vsData->setColWidthTwips(0, 195);
    m_vsData->setColWidthTwips(1, 1080);
    m_vsData->setColWidthTwips(2, 1080);
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vsData->setSelectionMode(QAbstractItemView::SingleSelection);

    connect(add, &QPushButton::clicked, this, &frmMov_InventarioToken::addToken);
    connect(del, &QPushButton::clicked, this, &frmMov_InventarioToken::removeToken);
    resize(ui::twips(4800), ui::twips(4800));
}

qint64 frmMov_InventarioToken::numero() const
{
    return tag().toLongLong();
}

void frmMov_InventarioToken::onActivate()
{
    GetTokens();
}

void frmMov_InventarioToken::GetTokens()
{
    Guarded([this] {
        const std::vector<QStringList> rows =
            ColumnTexts(RunSql(inventario::tokensSql(numero())), {QStringLiteral("Token"), QStringLiteral("Nombre")});
        m_vsData->setDataRows(rows, 1);
        m_vsData->autoSizeCols(1);
    });
}

void frmMov_InventarioToken::addToken()
{
    // The token window stays enabled: the pick list calls it back.
    gHand.gCallerForm2 = this;
    auto &users = ui::form<frmCon_Usuarios>();
    users.IdTag()->setText(QStringLiteral("Tokens"));
    gAccess.gUserListSql = inventario::tokenCandidatesSql(numero());
    gAccess.gAccessAddSql = inventario::grantTokenPrefixSql(numero());
    // The alternative forms of another opener would replace these statements.
    gAccess.gUserListSqlAlt.clear();
    gAccess.gAccessAddSqlAlt.clear();
    users.showForm();
}

void frmMov_InventarioToken::removeToken()
{
    const int row = m_vsData->row();
    // With no rows, or the heading row current, nothing is removed.
    if (m_vsData->dataRows() < 1 || row < m_vsData->fixedRows())
        return;
    Guarded([&] {
        // The token is read from column 1 as a number, together with the count number.
        RunSql(inventario::removeTokenSql(m_vsData->text(row, 1).toLongLong(), numero()));
        GetTokens();
    });
}

} // namespace qinv
