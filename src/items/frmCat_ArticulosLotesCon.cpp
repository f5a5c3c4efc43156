/*
 * Lists the lots of the item shown in IDArticulo and hands new and changed lots to the lot window.
 * Each activation runs vekGetLotes with option A and replaces the whole list, so lots saved in the
 * lot window appear once the focus comes back. Nuevo and Modificar write the item into the lot
 * window, set the shared new-record flag, disable this window and show the lot window. Eliminar
 * runs vekSetLotes with option E for the selected key without asking, then reloads. Closing
 * re-enables the item list without giving it the focus.
 */
#include "items/frmCat_ArticulosLotesCon.h"

#include <stdexcept>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Name by which Window loads the lot edit window.
const QString kLotWindow = QStringLiteral("frmCat_ArticulosLotesData");
// Name of the item list window that disabled itself when it opened this one; it is looked up again
// on close.
const QString kItemListArticulosLotesCon = QStringLiteral("frmCat_ArticulosCon");

// Turns a list key into the number sent to the delete procedure. Blanks are trimmed first, so " 42
// " gives 42, while "" or "4a" throws with the text quoted, stopping the delete before any SQL is
// built.
qint64 lotKey(const QString &text)
{
    bool ok = false;
    const qint64 key = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("La clave de lote [%1] no es un número.").arg(text).toStdString());
    return key;
}

} // namespace

frmCat_ArticulosLotesCon::frmCat_ArticulosLotesCon()
{
    setObjectName(QStringLiteral("frmCat_ArticulosLotesCon"));
    setCaption(QStringLiteral("Lotes"));

    auto *layout = new QVBoxLayout(this);
    auto *item = new QHBoxLayout;
    item->addWidget(new QLabel(QStringLiteral("Artículo:")));
    m_idArticulo = ui::addNamed<QLabel>(item, "IDArticulo");
    m_descripcion = ui::addNamed<QLabel>(item, "Descripcion");
    item->addStretch();
    layout->addLayout(item);
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    // Column widths are in twips; the first column holds the lot key that Modificar and Eliminar
    // read.
    m_lvData->addColumn(QStringLiteral("CORRELATIVO"), 1500);
    m_lvData->addColumn(QStringLiteral("LOTE"), 2400);
    m_lvData->addColumn(QStringLiteral("F. PRODUCCION"), 1700, Qt::AlignCenter);
    m_lvData->addColumn(QStringLiteral("F. VENCIMIENTO"), 1700, Qt::AlignCenter);
    // Keys are compared as text: 10 comes before 9.
    m_lvData->setSortKey(0);
    m_lvData->setSortOrder(Qt::AscendingOrder);
    m_lvData->setSorted(true);

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Frame1");
    auto *nuevoButton = ui::addNamed<QPushButton>(buttons, "cNuevo", QStringLiteral("Nuevo"));
    auto *modificarButton = ui::addNamed<QPushButton>(buttons, "cModificar", QStringLiteral("Modificar"));
    auto *eliminarButton = ui::addNamed<QPushButton>(buttons, "cEliminar", QStringLiteral("Eliminar"));
    auto *salida = ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida"));
    connect(nuevoButton, &QPushButton::clicked, this, &frmCat_ArticulosLotesCon::nuevo);
    connect(modificarButton, &QPushButton::clicked, this, &frmCat_ArticulosLotesCon::modificar);
    connect(eliminarButton, &QPushButton::clicked, this, &frmCat_ArticulosLotesCon::eliminar);
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
    connect(m_lvData, &ui::ListView::itemActivated, this, [this](int) { modificar(); });

    resize(ui::twips(8400), ui::twips(5400));
}

void frmCat_ArticulosLotesCon::onActivate()
{
    Guarded([this] { loadLotes(); });
}

void frmCat_ArticulosLotesCon::onUnload()
{
    // The item list gets its Enabled back, not the focus.
    if (ui::Form *items = FindOpenWindow(kItemListArticulosLotesCon))
        items->setEnabled(true);
}

void frmCat_ArticulosLotesCon::loadLotes()
{
    // Built through db::Exec with named parameters; the item goes as text, exactly as its label
    // shows it.
    gDb.gSqlText = db::Exec(QStringLiteral("EXEC vekGetLotes"))
                       .text(QStringLiteral("IDARTICULO"), m_idArticulo->text())
                       .text(QStringLiteral("OPCION"), QStringLiteral("A"));
    const db::Recordset rs = RunSql(gDb.gSqlText);
    // Column positions are looked up once by name, and each row below is then read by position.
    const int iId = rs.requiredColumn(QStringLiteral("IDLOTE"));
    const int iNumero = rs.requiredColumn(QStringLiteral("NUMERO_LOTE"));
    const int iProduccion = rs.requiredColumn(QStringLiteral("FECHA_PRODUCCION"));
    const int iVencimiento = rs.requiredColumn(QStringLiteral("FECHA_VENCIMIENTO"));
    // All rows are built before the list is cleared, so a failure while reading leaves the old
    // lots on screen.
    std::vector<QStringList> rows;
    rows.reserve(size_t(rs.recordCount()));
    for (const QVariantList &r : rs.rows())
        rows.push_back({db::Field(QString(), r.value(iId)).textOr(QString()),
                        db::Field(QString(), r.value(iNumero)).textOr(QString()),
                        format::VbFormat(r.value(iProduccion), format::patterns::ShownDate),
                        format::VbFormat(r.value(iVencimiento), format::patterns::ShownDate)});
    m_lvData->clear();
    // The first row is selected so Modificar and Eliminar act at once without a click.
    m_lvData->addItemsSelectingFirst(rows);
}

ui::Form &frmCat_ArticulosLotesCon::lotWindow()
{
    ui::Form &lot = Window(kLotWindow);
    // The lot window gets the item code and description every time, for new and changed lots
    // alike.
    WindowControl<QLabel>(lot, QStringLiteral("IDARTICULOSRC")).setText(m_idArticulo->text());
    WindowControl<QLabel>(lot, QStringLiteral("DescripcionSrc")).setText(m_descripcion->text());
    return lot;
}

void frmCat_ArticulosLotesCon::nuevo()
{
    Guarded([this] {
        // Set before the lot window is fetched, so the window sees new mode from the start.
        gHand.gNewRecord = true;
        ui::Form &lot = lotWindow();
        // A new lot has no documents yet.
        WindowControl<QPushButton>(lot, QStringLiteral("btDocumentos")).hide();
        setEnabled(false);
        lot.showForm();
    });
}

void frmCat_ArticulosLotesCon::modificar()
{
    // Nothing happens on an empty list or with no row selected.
    const int row = m_lvData->selectedRow();
    if (m_lvData->count() == 0 || row < 0)
        return;
    // The key is the CORRELATIVO column, read before the lot window is touched.
    const QString key = m_lvData->text(row);
    Guarded([&] {
        gHand.gNewRecord = false;
        ui::Form &lot = lotWindow();
        // The lot window finds the lot to change by this key in its idLote box.
        WindowControl<QLineEdit>(lot, QStringLiteral("idLote")).setText(key);
        setEnabled(false);
        lot.showForm();
    });
}

void frmCat_ArticulosLotesCon::eliminar()
{
    const int row = m_lvData->selectedRow();
    if (m_lvData->count() == 0 || row < 0)
        return;
    const QString key = m_lvData->text(row);
    Guarded([&] {
        // The lot is deleted at once with option E; no question is asked.
        gDb.gSqlText =
            QStringLiteral("EXEC vekSetLotes @IDLOTE = ") + db::sqlNum(lotKey(key)) + QStringLiteral(",@OPCION = 'E'");
        const db::Recordset rs = RunSql(gDb.gSqlText);
        // A nonzero ERRNUM means the procedure refused: its ERRDESC is shown and the list is left
        // as it was.
        if (rs[QStringLiteral("ERRNUM")].toInt() != 0) {
            ui::MsgBox(rs[QStringLiteral("ERRDESC")].textOr(QString()), ui::Buttons::Ok, QStringLiteral("ERROR"),
                       ui::Icon::Information);
            return;
        }
        // Reloaded only after an accepted delete, so the deleted lot disappears and the first row
        // is selected again.
        loadLotes();
    });
}

} // namespace qinv
