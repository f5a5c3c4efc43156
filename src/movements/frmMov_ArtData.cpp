/*
 * Builds the quantity window that stores one line and then hands control back to the window that
 * opened it. For a new line, the item search fills the window through setChoice, and for a customs
 * entry the declaration picker also calls setDua; for a changed quantity, setLine fills it. Enter
 * runs save, which builds a movement statement or a count statement from gItemPickContext, runs
 * it, and calls goBack unless the server refuses. Esc and the close box also go back, and
 * m_wentBack lets goBack and onUnload share one return, so GiveBackTo is reached once per closing.
 */
#include "movements/frmMov_ArtData.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lookups/zConsultas.h"
#include "movements/MovCommon.h"
#include "movements/frmMov_ArtCon.h"
#include "movements/frmMov_Data.h"
#include "platform/db/DbError.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/SystemData.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// These are the values of gItemPickContext that save stores for. Any other value, such as 3 for
// the count grid, makes Enter do nothing.
constexpr int kMovimiento = 1;
constexpr int kConteo = 2;

// Adds a form row whose value is a bold label. The heading and the starting caption are passed
// separately, so the DUA rows start blank while the others start with their heading.
QLabel *valueRow(QFormLayout *form, const QString &heading, const char *name, const QString &caption)
{
    auto *label = ui::addNamedRow<QLabel>(form, heading, name, caption);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Throwing DbError, rather than using a window that is not open, lets a Guarded caller show the
// message.
frmMov_Data &document()
{
    if (auto *lines = ui::FormRegistry::find<frmMov_Data>())
        return *lines;
    throw db::DbError(QStringLiteral("La ventana frmMov_Data no está abierta."));
}

// Used only by countStatement, which reads the presentation and lot rows that are current in the
// search.
frmMov_ArtCon &search()
{
    if (auto *open = ui::FormRegistry::find<frmMov_ArtCon>())
        return *open;
    throw db::DbError(QStringLiteral("La ventana frmMov_ArtCon no está abierta."));
}

} // namespace

frmMov_ArtData::frmMov_ArtData()
{
    setObjectName(QStringLiteral("frmMov_ArtData"));
    setCaption(QStringLiteral("Ingrese cantidad a operar"));
    // Key preview lets onKeyPreview take Enter and Esc before the quantity box sees them.
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->setContentsMargins(12, 12, 12, 12);
    form->setVerticalSpacing(6);
    m_IdArticulo = valueRow(form, QStringLiteral("CODIGO:"), "IdArticulo", QStringLiteral("CODIGO:"));
    m_Descripcion = valueRow(form, QStringLiteral("ARTICULO:"), "Descripcion", QStringLiteral("ARTICULO:"));
    m_Presentacion = valueRow(form, QStringLiteral("PRESENTACION:"), "Presentacion", QStringLiteral("PRESENTACION:"));
    m_Lote = valueRow(form, QStringLiteral("LOTE:"), "Lote", QStringLiteral("LOTE:"));
    m_IdDua = valueRow(form, QStringLiteral("DUA:"), "IdDua", QString());
    m_LineaDua = valueRow(form, QStringLiteral("LINEA DUA:"), "LineaDua", QString());
    m_Cantidad = ui::addNamedRow<QLineEdit>(form, QStringLiteral("CANTIDAD:"), "Cantidad");
    m_Cantidad->setAlignment(Qt::AlignRight);
    m_Cantidad->setFixedWidth(ui::twips(2400));
    InstallAmountFilter(m_Cantidad);
    layout->addLayout(form);
    layout->addStretch();
    resize(ui::twips(6000), ui::twips(3300));
}

void frmMov_ArtData::setLine(const QString &codigo, const QString &descripcion, const QString &presentacion,
                             const QString &lote, const QString &cantidad)
{
    m_IdArticulo->setText(codigo);
    m_Descripcion->setText(descripcion);
    m_Presentacion->setText(presentacion);
    m_Lote->setText(lote);
    m_Cantidad->setText(cantidad);
}

void frmMov_ArtData::setChoice(const QString &codigo, const QString &descripcion, const QString &presentacion,
                               const QString &idPresentacion, const QString &lote, const QString &idLote)
{
    // The ids that lineStatement sends are read back from the Tags, not from the shown texts. The
    // item code is both the caption and the tag.
    m_IdArticulo->setText(codigo);
    SetControlTag(m_IdArticulo, codigo);
    m_Descripcion->setText(descripcion);
    m_Presentacion->setText(presentacion);
    SetControlTag(m_Presentacion, idPresentacion);
    m_Lote->setText(lote);
    SetControlTag(m_Lote, idLote);
}

void frmMov_ArtData::setDua(const QString &dua, const QString &idDua, const QString &lineaDua)
{
    m_IdDua->setText(dua);
    SetControlTag(m_IdDua, idDua);
    m_LineaDua->setText(lineaDua);
}

void frmMov_ArtData::onActivate()
{
    m_Cantidad->setFocus();
    m_Cantidad->selectAll();
}

bool frmMov_ArtData::onKeyPreview(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        save();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        leave();
        return true;
    }
    return false;
}

// A new line is sent with option 'E', the document's idMovimiento, numero and warehouse, and the
// ids taken from the Tags. A change is sent with option 'F' and only the document's selected line
// id and the new quantity.
QString frmMov_ArtData::lineStatement(double quantity) const
{
    const frmMov_Data &lines = document();
    if (gHand.gNewRecord)
        return QStringLiteral("Exec vekSetMovInv @OPCION='E' ,@IDMOVIMIENTO = ") +
               consultas::bareInteger(lines.idMovimiento()) + QStringLiteral(",@NUMERO = ") +
               consultas::bareInteger(lines.numero()) + QStringLiteral(",@IDARTICULO = ") +
               db::sqlText(ControlTag(m_IdArticulo)) + QStringLiteral(",@IDPRESENTACION = ") +
               consultas::bareInteger(ControlTag(m_Presentacion)) + QStringLiteral(",@IDLOTE = ") +
               consultas::bareInteger(ControlTag(m_Lote)) + QStringLiteral(",@IDBODEGA = ") +
               db::sqlText(lines.idBodega()) + QStringLiteral(",@CANTIDAD = ") + db::sqlNum(quantity) +
               QStringLiteral(",@IdDua = ") + db::sqlNum(ParseAmount(ControlTag(m_IdDua))) +
               QStringLiteral(",@LineaDua = ") + db::sqlNum(ParseAmount(m_LineaDua->text()));
    return QStringLiteral("Exec vekSetMovInv @OPCION='F' ,@IDTABLA = ") +
           consultas::bareInteger(lines.selectedLineId()) + QStringLiteral(",@CANTIDAD = ") + db::sqlNum(quantity);
}

// A new count line takes its count number from the Numero control of frmMov_InventariosData and
// its item code from the label text. Its presentation and lot are read live from the search's
// current rows, so moving in those grids before Enter changes what is stored.
QString frmMov_ArtData::countStatement(double quantity) const
{
    if (gHand.gNewRecord) {
        const ui::Form &count = Window(QStringLiteral("frmMov_InventariosData"));
        const frmMov_ArtCon &lines = search();
        return QStringLiteral("Exec vekSetInventarioFisico @OPCION='E', @NUMERO = ") +
               consultas::bareInteger(WindowControl(count, QStringLiteral("Numero")).text()) +
               QStringLiteral(", @IDARTICULO = ") + db::sqlText(m_IdArticulo->text()) +
               QStringLiteral(", @IDPRESENTACION = ") + consultas::bareInteger(lines.currentPresentationId()) +
               QStringLiteral(",@IDLOTE = ") + consultas::bareInteger(lines.currentLotId()) +
               QStringLiteral(", @CONTEO = ") + db::sqlNum(quantity) + QStringLiteral(",@IdUsuario = ") +
               db::sqlText(gLogin.gIdUsuario);
    }
    const ui::Form &count = Window(QStringLiteral("frmMov_InventariosData"));
    const auto &list = WindowControl<ui::ListView>(count, QStringLiteral("lvData"));
    // For a change, the line id is the selected row's text in lvData. With no row selected, the id
    // is built from an empty string.
    const int row = list.selectedRow();
    return QStringLiteral("Exec vekSetInventarioFisico @OPCION='V', @IDTABLA=") +
           consultas::bareInteger(row < 0 ? QString() : list.text(row)) + QStringLiteral(", @CONTEO=") +
           db::sqlNum(quantity);
}

void frmMov_ArtData::save()
{
    const int context = gHand.gItemPickContext;
    // Context 3 and every other value leave the window open with nothing stored.
    if (context != kMovimiento && context != kConteo)
        return;
    const double quantity = ParseAmount(m_Cantidad->text());
    // Returning here skips goBack, so a zero or unreadable quantity keeps the window open for
    // another try.
    if (quantity == 0)
        return;
    bool refused = false;
    // A statement that fails is shown, and the window still goes back as
    // after a stored line; a refusal the server answers keeps it open.
    Guarded([&] {
        // The statement is built inside Guarded, so a document or count window that is not open is
        // shown as an error like a failing statement.
        const QString sql = context == kMovimiento ? lineStatement(quantity) : countStatement(quantity);
        const db::Recordset answer = RunSql(sql);
        if (const std::optional<QString> refusal = AnswerRefusal(answer)) {
            ShowRefusal(*refusal);
            refused = true;
        }
    });
    if (refused)
        return;
    // Only a stored line or a statement error reaches this point. A refusal has already returned
    // above.
    goBack();
}

void frmMov_ArtData::leave()
{
    goBack();
}

QString frmMov_ArtData::returnTarget() const
{
    // For example, a new movement line with the EAN parameter "S" returns to frmMov_ArticulosCon.
    // A new count line ignores EAN and returns to frmMov_ArtCon, and a changed quantity returns to
    // frmMov_Data in context 1 or to frmMov_InventariosData otherwise.
    if (gHand.gNewRecord) {
        // Read at every return: the setting may change while lines are added.
        if (gHand.gItemPickContext != kConteo && GetParameter(QStringLiteral("EAN")) == QLatin1String("S"))
            return QStringLiteral("frmMov_ArticulosCon");
        return QStringLiteral("frmMov_ArtCon");
    }
    return gHand.gItemPickContext == kMovimiento ? QStringLiteral("frmMov_Data")
                                                 : QStringLiteral("frmMov_InventariosData");
}

void frmMov_ArtData::goBack()
{
    // The flag is set before unload, so onUnload sees it and returns without giving control back a
    // second time.
    m_wentBack = true;
    QString target;
    // If returnTarget throws, the error is shown and target stays empty for GiveBackTo.
    Guarded([&] { target = returnTarget(); });
    unload();
    GiveBackTo(target);
}

void frmMov_ArtData::onUnload()
{
    // The close box leaves as Esc does, so the opener is never left disabled.
    if (m_wentBack)
        return;
    // This path is reached when the window closes without goBack, so it sets the flag and computes
    // the same target itself.
    m_wentBack = true;
    QString target;
    Guarded([&] { target = returnTarget(); });
    GiveBackTo(target);
}

} // namespace qinv
