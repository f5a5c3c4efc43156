/*
 * Implements the list of suppliers linked to an item and the window that edits one item-supplier
 * link. The list reads its rows with vekGetArticulos option 'F' and deletes the selected link with
 * vekSetArticulos option 'J', reloading only after an accepted write. The edit window checks the
 * supplier code against vekGetProveedores whenever the box is left, a row is read, or a save
 * starts. It then inserts with option 'H' or updates with option 'I', chosen by gHand.gNewRecord.
 * The four lead-time boxes, their labels, the columns they are read from and the save parameters
 * all follow one shared index order.
 */
#include "items/frmCat_ArticulosProveedoresCon.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "items/ItemForms.h"
#include "lookups/PickList.h"
#include "lookups/frmCon_Proveedores.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// These two arrays are parallel: index i gives both the column and parameter name and the label of
// m_times[i], so reordering one without the other mislabels a lead time.
const char *const timeNames[4] = {"TIEMPO_DESPACHO", "TIEMPO_INTERNACIONAL", "TIEMPO_ADUANAS", "TIEMPO_LOCAL"};
const char *const timeLabels[4] = {"DESPACHO PROVEEDOR:", "TRANSITO INTERNACIONAL:", "ADUANAS:", "TRANSITO LOCAL:"};

// Adds a labelled row whose box carries the given object name, caps its length at the given number
// of characters and turns typed text to upper case.
QLineEdit *upperBox(QFormLayout *form, const QString &label, const char *name, int length)
{
    auto *box = ui::addNamedRow<QLineEdit>(form, label, name);
    box->setMaxLength(length);
    InstallUpperCase(box);
    return box;
}

} // namespace

frmCat_ArticulosProveedoresCon::frmCat_ArticulosProveedoresCon()
    : ItemRelationList({"frmCat_ArticulosProveedoresCon",
                        QStringLiteral("Proveedores"),
                        {QStringLiteral("CORRELATIVO"), QStringLiteral("PROVEEDOR"), QStringLiteral("TIPO ARTICULO")},
                        QStringLiteral("frmCat_ArticulosProveedoresData")})
{
}

// The item goes in as quoted text; option 'F' asks for the supplier rows of that item.
QString frmCat_ArticulosProveedoresCon::listStatement(const QString &item) const
{
    return QStringLiteral("EXEC vekGetArticulos @IDARTICULO=") + db::sqlText(item) + QStringLiteral(", @OPCION='F'");
}

// Gives three column names, matching in count the three headings passed to the constructor.
QStringList frmCat_ArticulosProveedoresCon::answerColumns() const
{
    return {QStringLiteral("IDProveedorARTICULO"), QStringLiteral("NOMBRE"), QStringLiteral("TIPO")};
}

void frmCat_ArticulosProveedoresCon::eliminar()
{
    const QString key = selectedKey();
    // With no selected row there is nothing to delete, so no statement is run.
    if (key.isEmpty())
        return;
    // The selected key goes through WholeKey and is sent as a number, not as quoted text.
    gDb.gSqlText = QStringLiteral("EXEC vekSetArticulos ") + QStringLiteral("@IDProveedorARTICULO=") +
                   db::sqlNum(WholeKey(key)) + QStringLiteral(",") + QStringLiteral("@OPCION='J'");
    if (AcceptedWrite(RunSql(gDb.gSqlText)))
        reload();
}

frmCat_ArticulosProveedoresData::frmCat_ArticulosProveedoresData()
    : ItemRelationEdit("frmCat_ArticulosProveedoresData", QStringLiteral("Proveedores - Informacion General"),
                       QStringLiteral("INFORMACION DEL PROVEEDOR"), "idProveedorArticulo")
{
    QFormLayout *form = fields();
    addKeyRow();
    m_idProveedor = upperBox(form, QStringLiteral("PROVEEDOR:"), "IdProveedor", 5);
    PaintCodeBox(m_idProveedor);
    // Display only; checkSupplier fills it from the looked-up supplier, or clears it when the code
    // is unknown.
    m_nombre = ui::named<QLineEdit>("PROVEEDORNOMBRE");
    ShowOnly(m_nombre);
    form->addRow(QString(), m_nombre);
    m_codigo = upperBox(form, QStringLiteral("CODIGO:"), "CODIGO_PROVEEDOR", 20);
    m_descripcion = upperBox(form, QStringLiteral("DESCRIPCION:"), "DESCRIPCION_PROVEEDOR", 100);
    auto *heading = new QLabel(QStringLiteral("INFORMACION PARA CALCULO DE ORDENES (EN DIAS)"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    form->addRow(heading);
    // Each lead time is a digit-only box of at most five characters, counted in days.
    for (int i = 0; i < 4; ++i) {
        m_times[i] = ui::addNamedRow<QLineEdit>(form, QLatin1String(timeLabels[i]), timeNames[i]);
        m_times[i]->setMaxLength(5);
        m_times[i]->setMaximumWidth(ui::twips(1000));
        InstallDigitFilter(m_times[i]);
    }
    // A double-click opens the supplier pick list, which writes both the code and the name.
    onPickRequest(m_idProveedor, PickKeys::DoubleClick,
                  [this] { Guarded([this] { openPickList<frmCon_Proveedores>(this, m_idProveedor, m_nombre); }); });
    // Leaving the code box looks the supplier up again, so a mistyped code immediately blanks the
    // name.
    OnLeave(m_idProveedor, [this] { Guarded([this] { checkSupplier(); }); });
    resize(ui::twips(8400), ui::twips(6000));
}

bool frmCat_ArticulosProveedoresData::prepare(const QString &item, const QString &description, const QString &key)
{
    ItemRelationEdit::prepare(item, description, key);
    // The result of start() decides whether the window goes on; the base prepare only receives the
    // item, description and key.
    return start();
}

bool frmCat_ArticulosProveedoresData::readRow()
{
    gDb.gSqlText = QStringLiteral("EXEC vekGetArticulos @OPCION='G', @IDPROVEEDORARTICULO=") +
                   db::sqlNum(WholeKey(keyBox()->text()));
    const db::Recordset rs = RunSql(gDb.gSqlText);
    // An empty result makes readRow return false after the error, so the caller can stop instead
    // of showing blank fields.
    if (rs.recordCount() == 0) {
        // Deleted since the list was read.
        ShowError(QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
        return false;
    }
    ShowKeptChoice(IdTipoArticulo(), rs[QStringLiteral("IDTIPOARTICULO")].textOr(QString()),
                   rs[QStringLiteral("TIPO")].textOr(QString()));
    m_idProveedor->setText(rs[QStringLiteral("IDPROVEEDOR")].textOr(QString()));
    m_codigo->setText(rs[QStringLiteral("CODIGO_PROVEEDOR")].textOr(QString()));
    m_descripcion->setText(rs[QStringLiteral("DESCRIPCION_PROVEEDOR")].textOr(QString()));
    for (int i = 0; i < 4; ++i)
        m_times[i]->setText(rs[QLatin1String(timeNames[i])].textOr(QStringLiteral("0")));
    // Refreshes the name and m_supplierValid from the code just loaded.
    checkSupplier();
    return true;
}

bool frmCat_ArticulosProveedoresData::checkSupplier()
{
    gDb.gSqlText =
        QStringLiteral("EXEC vekGetProveedores @OPCION='D', @IDPROVEEDOR=") + db::sqlText(m_idProveedor->text());
    const db::Recordset rs = RunSql(gDb.gSqlText);
    // Any returned row counts as a valid supplier; otherwise the name is emptied so a stale name
    // cannot remain.
    m_supplierValid = rs.recordCount() > 0;
    m_nombre->setText(m_supplierValid ? rs[QStringLiteral("NOMBRE")].textOr(QString()) : QString());
    return m_supplierValid;
}

void frmCat_ArticulosProveedoresData::clearForNext()
{
    // The item type stays chosen for the next row.
    keyBox()->setText(items::kNewKey);
    for (QLineEdit *box : {m_idProveedor, m_nombre, m_codigo, m_descripcion})
        box->clear();
    for (QLineEdit *box : m_times)
        box->clear();
    m_idProveedor->setFocus();
}

void frmCat_ArticulosProveedoresData::save()
{
    // The code is checked again here because it can be typed without the box ever being left.
    if (!checkSupplier()) {
        ShowItemError(QStringLiteral("DEBE SELECCIONAR UN PROVEEDOR VALIDO"));
        return;
    }
    QString sql = QStringLiteral("EXEC vekSetArticulos ") + QStringLiteral("@IDARTICULO=") +
                  db::sqlText(IDARTICULOSRC()->text()) + QStringLiteral(",") + QStringLiteral("@IDTIPOARTICULO=") +
                  typeKeySql() + QStringLiteral(",") + QStringLiteral("@IDPROVEEDOR=") +
                  db::sqlText(m_idProveedor->text()) + QStringLiteral(",") + QStringLiteral("@CODIGO_PROVEEDOR=") +
                  db::sqlText(m_codigo->text()) + QStringLiteral(",") + QStringLiteral("@DESCRIPCION_PROVEEDOR=") +
                  db::sqlText(m_descripcion->text()) + QStringLiteral(",");
    // Each lead time is parsed as an amount and sent as a number; every parameter ends with a
    // comma, so the option always comes last.
    for (int i = 0; i < 4; ++i)
        sql += QStringLiteral("@") + QLatin1String(timeNames[i]) + QStringLiteral("=") +
               db::sqlNum(ParseAmount(QVariant(m_times[i]->text()))) + QStringLiteral(",");
    const bool created = gHand.gNewRecord;
    // A new record sends no link key; a change adds the current key so the existing row is
    // updated.
    if (created)
        sql += QStringLiteral("@OPCION='H'");
    else
        sql += QStringLiteral("@IDPROVEEDORARTICULO=") + db::sqlNum(WholeKey(keyBox()->text())) + QStringLiteral(",") +
               QStringLiteral("@OPCION='I'");
    gDb.gSqlText = sql;
    // On a rejected write the window stays open with every entry kept for correction.
    if (!AcceptedWrite(RunSql(gDb.gSqlText)))
        return;
    if (created) {
        // After an insert, yes clears the window for another supplier on the same item, and no
        // closes it.
        if (ui::AskYesNo(QStringLiteral("REGISTRO INGRESADO EXITOSAMENTE, DESEA INGRESAR OTRO?"),
                         QStringLiteral("INGRESAR?")))
            clearForNext();
        else
            unload();
        return;
    }
    ui::MsgBox(QStringLiteral("REGISTRO MODIFICADO EXITOSAMENTE"), ui::Buttons::Ok, QStringLiteral("INFO"),
               ui::Icon::Information);
    unload();
}

} // namespace qinv
