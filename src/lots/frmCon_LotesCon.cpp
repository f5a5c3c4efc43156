/*
 * Looks up lots by item and opens their documents. Enter in the item box fills the item list from
 * the typed text. Enter in the lot box loads the lots of the selected item, or of the first item
 * when none is selected, filtered by the typed text. Enter or a double-click on a lot opens the
 * documents window for that lot's IdLote. Esc steps back from the lots list to the lot box, then
 * to the item list and the item box, and closes the window from there. The new-lot button shows
 * only for users with X05, and opens the lot window for the chosen item.
 */
#include "lots/frmCon_LotesCon.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lots/DocumentCategories.h"
#include "lots/frmCat_ArticulosLotesData.h"
#include "lots/frmCat_LotesDocumentos.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Both the main Return key and the keypad Enter key count as Enter.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QString dateText(const QVariant &value)
{
    return format::VbFormat(value, format::patterns::ShownDate);
}

// Wraps the value in an unnamed Field to use its null test; a null value gives whenNull.
QString textOr(const QVariant &value, const QString &whenNull)
{
    const db::Field field(QString(), value);
    return field.isNull() ? whenNull : field.toText();
}

} // namespace

frmCon_LotesCon::frmCon_LotesCon()
{
    setObjectName(QStringLiteral("frmCon_LotesCon"));
    setCaption(QStringLiteral("Consulta de Lotes"));

    auto *layout = new QVBoxLayout(this);
    auto *search = new QGridLayout;
    search->addWidget(new QLabel(QStringLiteral("ARTICULO")), 0, 0);
    m_articulo = ui::named<QLineEdit>("Articulo");
    search->addWidget(m_articulo, 0, 1);
    layout->addLayout(search);
    m_lvArticulos = ui::addNamed<ui::ListView>(layout, "lvArticulos");
    m_lvArticulos->addColumn(QStringLiteral("Codigo"), 1800);
    m_lvArticulos->addColumn(QStringLiteral("Descripcion"), 6000);
    m_lvArticulos->setMaximumHeight(ui::twips(2400));

    auto *lotRow = new QHBoxLayout;
    lotRow->addWidget(new QLabel(QStringLiteral("LOTE")));
    m_lote = ui::addNamed<QLineEdit>(lotRow, "Lote");
    m_cNuevoLote = ui::addNamed<QPushButton>(lotRow, "cNuevoLote", QStringLiteral("Nuevo Lote"));
    layout->addLayout(lotRow);
    m_lvLotes = ui::addNamed<ui::ListView>(layout, "lvLotes");
    for (const char *heading : {"IdLote", "Lote", "F. Prod.", "F. Venc.", "Estado", "Usuario", "Fecha", "OC"})
        m_lvLotes->addColumn(QString::fromLatin1(heading), 1200);
    auto *hint = ui::addNamed<QLabel>(
        layout, "Label3",
        QStringLiteral("** Doble click o enter en el lote seleccionado para consultar / administrar documentos."));
    hint->setStyleSheet(QStringLiteral("color: #000080;"));

    InstallUpperCase(m_articulo);
    InstallSelectOnFocus(m_articulo);
    InstallSelectOnFocus(m_lote);
    // Keys in both boxes go through eventFilter first, so Enter, Esc and Down act before the boxes
    // see them.
    for (QObject *watched : {static_cast<QObject *>(m_articulo), static_cast<QObject *>(m_lote)})
        watched->installEventFilter(this);
    // Enter moves on to the lot box and Esc back to the item box. Other keys keep their normal
    // list behaviour.
    connect(m_lvArticulos, &ui::ListView::keyDown, this, [this](QKeyEvent *event) {
        if (isEnter(event->key())) {
            m_lote->setFocus();
            event->accept();
        } else if (event->key() == Qt::Key_Escape) {
            m_articulo->setFocus();
            event->accept();
        }
    });
    // Lots stay only while their item is selected; a new choice by the user empties the lots list
    // until Enter is pressed in the lot box.
    connect(m_lvArticulos, &ui::ListView::selectionChangedByUser, this, [this] { m_lvLotes->clear(); });
    // itemActivated covers the double-click and the Enter that the hint under the list describes.
    connect(m_lvLotes, &ui::ListView::itemActivated, this, &frmCon_LotesCon::openDocuments);
    connect(m_lvLotes, &ui::ListView::keyDown, this, [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_Escape) {
            m_lote->setFocus();
            event->accept();
        }
    });
    connect(m_cNuevoLote, &QPushButton::clicked, this, &frmCon_LotesCon::nuevoLote);

    resize(ui::twips(12000), ui::twips(7800));
}

void frmCon_LotesCon::onLoad()
{
    // allowed starts false, so unless the check completes and answers true, the new-lot button
    // stays hidden.
    bool allowed = false;
    Guarded([&] { allowed = CheckMenuPermission(QStringLiteral("X05"), gLogin.gIdUsuario, true); });
    m_cNuevoLote->setVisible(allowed);
}

bool frmCon_LotesCon::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true consumes the key, so the line edit never handles it.
        if (watched == m_articulo && articuloKey(key))
            return true;
        if (watched == m_lote && loteKey(key))
            return true;
    }
    return ui::Form::eventFilter(watched, event);
}

bool frmCon_LotesCon::articuloKey(int key)
{
    if (isEnter(key)) {
        Guarded([this] { FindArticulos(); });
        return true;
    }
    if (key == Qt::Key_Escape) {
        unload();
        return true;
    }
    // Down moves into the list only when it has rows; otherwise the box keeps the key.
    if (key == Qt::Key_Down && m_lvArticulos->count() > 0) {
        m_lvArticulos->setFocus();
        return true;
    }
    return false;
}

bool frmCon_LotesCon::loteKey(int key)
{
    if (isEnter(key)) {
        Guarded([this] { LoadLotes(); });
        return true;
    }
    if (key == Qt::Key_Escape) {
        m_lvArticulos->setFocus();
        return true;
    }
    if (key == Qt::Key_Down && m_lvLotes->count() > 0) {
        m_lvLotes->setFocus();
        return true;
    }
    return false;
}

// Falls back to the first item when none is selected, and gives -1 only for an empty list.
// Example: three items and none selected give 0.
int frmCon_LotesCon::selectedItem() const
{
    const int row = m_lvArticulos->selectedRow();
    return row >= 0 ? row : (m_lvArticulos->count() > 0 ? 0 : -1);
}

void frmCon_LotesCon::FindArticulos()
{
    gDb.gSqlText = db::Exec(QStringLiteral("Exec vekGetArticulos"))
                       .text(QStringLiteral("OPCION"), QStringLiteral("Q"))
                       .text(QStringLiteral("CONSULTA"), m_articulo->text());
    const db::Recordset rs = RunSql(gDb.gSqlText);
    const std::vector<QStringList> rows =
        ColumnTexts(rs, {QStringLiteral("IDARTICULO"), QStringLiteral("DESCRIPCION")});
    m_lvArticulos->clear();
    m_lvArticulos->addItemsSelectingFirst(rows);
    // Lots of the previous item would no longer match the new list, so they are cleared.
    m_lvLotes->clear();
}

void frmCon_LotesCon::LoadLotes()
{
    const int item = selectedItem();
    if (item < 0)
        return;
    // The blanks around the first two signs are the statement as the server knows it.
    gDb.gSqlText = QStringLiteral("Exec vekGetLotes @Opcion = 'U', @IdArticulo = ") +
                   db::sqlText(m_lvArticulos->text(item)) + QStringLiteral(", @Consulta=") +
                   db::sqlText(m_lote->text());
    const db::Recordset rs = RunSql(gDb.gSqlText);
    // Column positions are found once, before the row loop, and each row is then read by position.
    const int iId = rs.requiredColumn(QStringLiteral("IdLote"));
    const int iNumero = rs.requiredColumn(QStringLiteral("Numero_Lote"));
    const int iProduccion = rs.requiredColumn(QStringLiteral("Fecha_Produccion"));
    const int iVencimiento = rs.requiredColumn(QStringLiteral("Fecha_Vencimiento"));
    const int iEstado = rs.requiredColumn(QStringLiteral("Estado"));
    const int iUsuario = rs.requiredColumn(QStringLiteral("IdUsuario"));
    const int iFecha = rs.requiredColumn(QStringLiteral("Fecha"));
    const int iOc = rs.requiredColumn(QStringLiteral("OC"));
    std::vector<QStringList> rows;
    rows.reserve(size_t(rs.recordCount()));
    const QString na = QStringLiteral("N/A");
    for (const QVariantList &r : rs.rows()) {
        const db::Field fecha(QString(), r.value(iFecha));
        rows.push_back(
            {textOr(r.value(iId), {}), textOr(r.value(iNumero), {}), dateText(r.value(iProduccion)),
             dateText(r.value(iVencimiento)),
             textOr(r.value(iEstado), {}) == QLatin1String("A") ? QStringLiteral("Activo") : QStringLiteral("Inactivo"),
             textOr(r.value(iUsuario), na),
             fecha.isNull() ? na : format::VbFormat(fecha.value(), QStringLiteral("General Date")),
             textOr(r.value(iOc), {})});
    }
    m_lvLotes->clear();
    m_lvLotes->addItemsSelectingFirst(rows);
    // Columns are sized to their contents after filling, since lot rows differ in width.
    m_lvLotes->autoSize();
}

void frmCon_LotesCon::nuevoLote()
{
    const int item = selectedItem();
    if (item < 0)
        return;
    // Set before the lot window is fetched and filled, so it opens as a new lot for the chosen
    // item.
    gHand.gNewRecord = true;
    auto &lot = ui::form<frmCat_ArticulosLotesData>();
    lot.IDARTICULOSRC()->setText(m_lvArticulos->text(item));
    lot.DescripcionSrc()->setText(m_lvArticulos->subItem(item, 1));
    lot.setTag(QStringLiteral("3"));
    lot.btDocumentos()->hide();
    // This window stays disabled while the lot window is open.
    setEnabled(false);
    lot.showForm();
}

void frmCon_LotesCon::openDocuments()
{
    const int row = m_lvLotes->selectedRow();
    if (m_lvLotes->count() == 0 || row < 0)
        return;
    // The first column is IdLote, so the documents window gets the lot's key as its owner.
    OpenDocuments(this, DocLote, m_lvLotes->text(row));
}

} // namespace qinv
