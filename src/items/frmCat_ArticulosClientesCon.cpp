/*
 * Implements the customers of one item: the list reads its rows with vekGetArt option 05 and
 * deletes one with vekSetArt option 06; the edit window reads a row with option 06, looks a
 * customer up by its code, and saves with vekSetArt option 04 for a new row or 05 for a change.
 * The edit window starts on its first activation, and each write stops on a refusal that
 * RefusedAnswer shows.
 */
#include "items/frmCat_ArticulosClientesCon.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "items/ItemForms.h"
#include "lookups/PickList.h"
#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

const QString kCaption = QStringLiteral("Descripcion de Articulos por Cliente");
const QString kErrorTitle = QStringLiteral("Error");

// Refusals of this pair show the information icon under the title Error.
void refuse(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::Ok, kErrorTitle, ui::Icon::Information);
}

} // namespace

frmCat_ArticulosClientesCon::frmCat_ArticulosClientesCon()
    : ItemRelationList({"frmCat_ArticulosClientesCon",
                        kCaption,
                        {QStringLiteral("CORRELATIVO"), QStringLiteral("Cliente"), QStringLiteral("Tipo Articulo")},
                        QStringLiteral("frmCat_ArticulosClientesData")})
{
}

QString frmCat_ArticulosClientesCon::listStatement(const QString &item) const
{
    return QStringLiteral("EXEC vekGetArt @IDARTICULO=") + db::sqlText(item) + QStringLiteral(", @OPCION='05'");
}

QStringList frmCat_ArticulosClientesCon::answerColumns() const
{
    // Pairs up by position with the shown columns: IdArticuloCliente as CORRELATIVO, NOMBRE as
    // Cliente, TIPO as Tipo Articulo.
    return {QStringLiteral("IdArticuloCliente"), QStringLiteral("NOMBRE"), QStringLiteral("TIPO")};
}

void frmCat_ArticulosClientesCon::eliminar()
{
    // Asked even on an empty list, which then loses nothing; the relation
    // deleted is the one selected when the question is asked.
    const QString key = selectedKey();
    if (!ui::AskYesNo(QStringLiteral("Desea eliminar la relacion cliente articulo?"), QStringLiteral("Eliminar")))
        return;
    if (key.isEmpty())
        return;
    // WholeKey raises std::runtime_error for a key that is not a whole number, so only a number
    // reaches the statement.
    gDb.gSqlText = QStringLiteral("EXEC vekSetArt ") + QStringLiteral("@IdArticuloCliente=") +
                   db::sqlNum(WholeKey(key)) + QStringLiteral(",") + QStringLiteral("@OPCION='06'");
    // A refused delete leaves the list as it is; otherwise the list is read again.
    if (items::RefusedAnswer(RunSql(gDb.gSqlText), kErrorTitle))
        return;
    reload();
}

frmCat_ArticulosClientesData::frmCat_ArticulosClientesData()
    : ItemRelationEdit("frmCat_ArticulosClientesData", kCaption, QStringLiteral("INFORMACION DEL CLIENTE"),
                       "IdArticuloCliente")
{
    QFormLayout *form = fields();
    m_idCliente = ui::addNamedRow<QLineEdit>(form, QStringLiteral("CLIENTE:"), "IdCliente");
    m_idCliente->setMaxLength(5);
    PaintCodeBox(m_idCliente);
    m_cliente = ui::named<QLineEdit>("Cliente");
    m_cliente->setMaxLength(50);
    // The customer name sits under the code, on a row with no label.
    form->addRow(QString(), m_cliente);
    m_descripcion = ui::addNamedRow<QLineEdit>(form, QStringLiteral("DESCRIPCION:"), "Descripcion");
    m_descripcion->setMaxLength(100);
    addKeyRow();
    // A double-click on the code opens the customer lookup, which writes the code and the name
    // into these two boxes.
    onPickRequest(m_idCliente, PickKeys::DoubleClick, [this] {
        Guarded([this] {
            ConsultasRequest request;
            request.kind = 9;
            request.mode = QStringLiteral("TXT");
            request.codeBox = m_idCliente;
            request.textBox = m_cliente;
            openConsultas(this, request);
        });
    });
    // Leaving the code box checks it at once, so an unknown code empties both boxes before any
    // save.
    OnLeave(m_idCliente, [this] { Guarded([this] { checkCustomer(); }); });
    resize(ui::twips(8400), ui::twips(4200));
}

void frmCat_ArticulosClientesData::onActivate()
{
    // Only the first activation starts the window: coming back from the
    // customer lookup keeps what was typed.
    if (m_started)
        return;
    m_started = true;
    // Its result is not needed here: a window that fails to start unloads itself.
    start();
}

bool frmCat_ArticulosClientesData::readRow()
{
    // The key box holds the row key that prepare wrote.
    gDb.gSqlText =
        QStringLiteral("Exec vekGetArt @Opcion = '06', @IdArticuloCliente=") + db::sqlNum(WholeKey(keyBox()->text()));
    const db::Recordset rs = RunSql(gDb.gSqlText);
    if (rs.recordCount() == 0) {
        // Deleted since the list was read.
        ShowError(QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
        return false;
    }
    // Shows the stored type with both its key and its text, since the types filled by start carry
    // no choice.
    ShowKeptChoice(IdTipoArticulo(), rs[QStringLiteral("IdTipoArticulo")].textOr(QString()),
                   rs[QStringLiteral("Tipo")].textOr(QString()));
    m_idCliente->setText(rs[QStringLiteral("IdCliente")].textOr(QString()));
    m_cliente->setText(rs[QStringLiteral("Cliente")].textOr(QString()));
    m_descripcion->setText(rs[QStringLiteral("Descripcion")].textOr(QString()));
    return true;
}

void frmCat_ArticulosClientesData::checkCustomer()
{
    // An unknown code empties the code and the name, which save then refuses.
    gDb.gSqlText = QStringLiteral("Exec vekGetClientes @Opcion='I', @IdCliente=") + db::sqlText(m_idCliente->text());
    const db::Recordset rs = RunSql(gDb.gSqlText);
    if (rs.recordCount() == 0) {
        m_idCliente->clear();
        m_cliente->clear();
        return;
    }
    m_cliente->setText(rs[QStringLiteral("Nombre")].textOr(QString()));
}

void frmCat_ArticulosClientesData::save()
{
    // Checked again before the write, so an unknown code is caught even if the leave step did not
    // run.
    checkCustomer();
    // The customer is checked first, then the description, which must be longer than 3 characters:
    // "ab c" passes and "abc" fails.
    if (m_idCliente->text().isEmpty()) {
        refuse(QStringLiteral("El cliente es un campo obligatorio"));
        return;
    }
    // Counted as typed, blanks included.
    if (m_descripcion->text().size() <= 3) {
        refuse(QStringLiteral("La descripcion es un campo obligatorio"));
        return;
    }
    // One tail serves both writes; only the option and, for a change, the row key in front of it
    // differ.
    const QString tail = QStringLiteral(",@IdTipoArticulo=") + typeKeySql() + QStringLiteral(",@IdCliente=") +
                         db::sqlText(m_idCliente->text()) + QStringLiteral(",@Descripcion=") +
                         db::sqlText(m_descripcion->text()) + QStringLiteral(",@IdUsuario=") +
                         db::sqlText(gLogin.gIdUsuario) + QStringLiteral(",@IdArticulo=") +
                         db::sqlText(IDARTICULOSRC()->text());
    if (gHand.gNewRecord)
        gDb.gSqlText = QStringLiteral("Exec vekSetArt @Opcion='04'") + tail;
    else
        gDb.gSqlText = QStringLiteral("Exec vekSetArt @Opcion='05', @IdArticuloCliente=") +
                       db::sqlNum(WholeKey(keyBox()->text())) + tail;
    // On a refusal the window stays open with what was typed; on success it unloads, and the list,
    // given the focus again, reads its rows anew.
    if (items::RefusedAnswer(RunSql(gDb.gSqlText), kErrorTitle))
        return;
    unload();
}

} // namespace qinv
