// The two lists of a saved supplier in its edit window: the bank accounts
// ("Transferencias") and the expense types (" Cuenta por Pagar"). Every
// change goes to the local database at once.
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "catalogs/CatalogAnswers.h"
#include "catalogs/frmCat_ProveedoresNData.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Sub-item columns of lvData, in the order of the columns added in buildTransferencias. Column 0
// (ID, the IdTabla) is read with text(row) instead.
constexpr int colBanco = 1;
constexpr int colCuenta = 2;
constexpr int colNombreProveedoresNDataListas = 3;
constexpr int colDetalle = 4;

QPushButton *listButton(QBoxLayout *row, const char *name, const QString &caption)
{
    return ui::addNamed<QPushButton>(row, name, caption);
}

} // namespace

// One page with two frames: fList holds the list and its buttons, and fData holds the entry boxes
// with save and cancel. showEntry swaps them, and fData starts hidden.
QWidget *frmCat_ProveedoresNData::buildTransferencias()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    m_fList = ui::named<QFrame>("fList");
    auto *list = new QVBoxLayout(m_fList);
    list->setContentsMargins(0, 0, 0, 0);
    m_lvData = ui::addNamed<ui::ListView>(list, "lvData");
    // Five columns in the same order as the IdTabla, Banco, Cuenta, Nombre and Detalle columns
    // that LoadCuentasBancarias reads.
    for (const auto &[title, width] : {std::pair{"ID", 700}, std::pair{"Banco", 2000}, std::pair{"Cuenta", 1800},
                                       std::pair{"Nombre", 2400}, std::pair{"Detalle", 3000}})
        m_lvData->addColumn(QLatin1String(title), width);
    m_lvData->header()->setStretchLastSection(true);
    auto *buttons = new QHBoxLayout;
    list->addLayout(buttons);
    connect(listButton(buttons, "cNuevo", QStringLiteral("Agregar")), &QPushButton::clicked, this,
            &frmCat_ProveedoresNData::agregarCuenta);
    connect(listButton(buttons, "cModificar", QStringLiteral("Modificar")), &QPushButton::clicked, this,
            &frmCat_ProveedoresNData::modificarCuenta);
    connect(listButton(buttons, "cEliminar", QStringLiteral("Eliminar")), &QPushButton::clicked, this,
            &frmCat_ProveedoresNData::eliminarCuenta);
    buttons->addStretch();
    layout->addWidget(m_fList);

    m_fData = ui::named<QFrame>("fData");
    auto *entry = new QGridLayout(m_fData);
    const auto add = [&](const QString &caption, QWidget *field) {
        const int row = entry->rowCount();
        entry->addWidget(new QLabel(caption), row, 0, Qt::AlignRight | Qt::AlignTop);
        entry->addWidget(field, row, 1);
    };
    // Each entry box is limited to 50 characters. The account holder's box is named NombreCuenta,
    // so box() does not return the supplier's NOMBRE for it.
    for (const auto &[caption, name] :
         {std::pair{"Banco:", "Banco"}, std::pair{"No. Cta:", "Cuenta"}, std::pair{"Nombre:", "NombreCuenta"}}) {
        auto *field = ui::named<QLineEdit>(name);
        field->setMaxLength(50);
        add(QLatin1String(caption), field);
    }
    m_Detalle = ui::named<QPlainTextEdit>("Detalle");
    // Tab moves focus out of the detail box instead of typing a tab character.
    m_Detalle->setTabChangesFocus(true);
    add(QStringLiteral("Detalle:"), m_Detalle);
    auto *entryButtons = new QHBoxLayout;
    entryButtons->addStretch();
    auto *grabar = ui::addNamed<QPushButton>(entryButtons, "cGrabar",
                                             style()->standardIcon(QStyle::SP_DialogSaveButton), QString());
    grabar->setToolTip(QStringLiteral("Guardar Cambios"));
    auto *cancelar = ui::addNamed<QPushButton>(entryButtons, "cCancelar",
                                               style()->standardIcon(QStyle::SP_DialogCancelButton), QString());
    cancelar->setToolTip(QStringLiteral("Cancelar y Regresar al Listado"));
    entry->addLayout(entryButtons, entry->rowCount(), 0, 1, 2);
    layout->addWidget(m_fData);
    m_fData->hide();
    connect(grabar, &QPushButton::clicked, this, &frmCat_ProveedoresNData::grabarCuenta);
    connect(cancelar, &QPushButton::clicked, this, &frmCat_ProveedoresNData::cancelarCuenta);
    return page;
}

QWidget *frmCat_ProveedoresNData::buildGastos()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *title = new QLabel(QStringLiteral("Listado de Gastos por Defecto"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    // The text has always read so.
    auto *note = new QLabel(QStringLiteral(
        "En esta lista debera ingresar los gastos que nos factura este proveedor para facilitar la validacion de "
        "documentos, si no le igresa gastos el sistema mostrara todos."));
    note->setWordWrap(true);
    layout->addWidget(note);
    m_lvGastos = ui::addNamed<ui::ListView>(layout, "lvGastos");
    m_lvGastos->addColumn(QStringLiteral("IdGasto"), 1000);
    m_lvGastos->addColumn(QStringLiteral("Gasto"), 4000);
    m_lvGastos->header()->setStretchLastSection(true);
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    connect(listButton(buttons, "cGastosAdd", QStringLiteral("Agregar")), &QPushButton::clicked, this,
            &frmCat_ProveedoresNData::agregarGasto);
    connect(listButton(buttons, "cGastosDel", QStringLiteral("Eliminar")), &QPushButton::clicked, this,
            &frmCat_ProveedoresNData::eliminarGasto);
    buttons->addStretch();
    return page;
}

// Hides the save button and the five list buttons by object name. The names must match those given
// in buildTransferencias and buildGastos.
void frmCat_ProveedoresNData::hideWriteButtons()
{
    btActualizar()->hide();
    for (const char *name : {"cNuevo", "cModificar", "cEliminar", "cGastosAdd", "cGastosDel"})
        findChild<QPushButton *>(QLatin1String(name))->hide();
}

void frmCat_ProveedoresNData::showEntry(bool on)
{
    m_fList->setVisible(!on);
    m_fData->setVisible(on);
}

// Shows the list first, even if the read then fails. It reads with option G for the code in the
// box and replaces every row. It runs after readRecord and after each save or delete of an
// account.
void frmCat_ProveedoresNData::LoadCuentasBancarias()
{
    m_fData->hide();
    m_fList->show();
    Guarded([this] {
        gDb.gSqlText = db::Exec(QStringLiteral("Exec vekGetProveedores"))
                           .text(QStringLiteral("Opcion"), QStringLiteral("G"))
                           .text(QStringLiteral("IdProveedor"), m_IDPROVEEDOR->text());
        const std::vector<QStringList> rows = ColumnTexts(
            RunSql(gDb.gSqlText), {QStringLiteral("IdTabla"), QStringLiteral("Banco"), QStringLiteral("Cuenta"),
                                   QStringLiteral("Nombre"), QStringLiteral("Detalle")});
        m_lvData->clear();
        m_lvData->addItems(rows);
    });
}

void frmCat_ProveedoresNData::agregarCuenta()
{
    // Makes grabarCuenta insert a new row instead of changing one.
    m_newAccount = true;
    for (const char *name : {"Banco", "Cuenta", "NombreCuenta"})
        box(name)->clear();
    m_Detalle->clear();
    showEntry(true);
    box("Banco")->setFocus();
}

void frmCat_ProveedoresNData::modificarCuenta()
{
    const int row = m_lvData->selectedRow();
    // Without rows or a selection there is nothing to change, and the entry panel stays closed.
    if (m_lvData->count() == 0 || row < 0)
        return;
    // Makes grabarCuenta change the row that is selected when the save is made.
    m_newAccount = false;
    box("Banco")->setText(m_lvData->subItem(row, colBanco));
    box("Cuenta")->setText(m_lvData->subItem(row, colCuenta));
    box("NombreCuenta")->setText(m_lvData->subItem(row, colNombreProveedoresNDataListas));
    m_Detalle->setPlainText(m_lvData->subItem(row, colDetalle));
    showEntry(true);
    box("Banco")->setFocus();
}

void frmCat_ProveedoresNData::cancelarCuenta()
{
    // The boxes keep their texts until the next "Agregar" or "Modificar".
    showEntry(false);
}

void frmCat_ProveedoresNData::grabarCuenta()
{
    // Bank and detail are required; the account number and its name may be empty.
    if (TrimBlanks(box("Banco")->text()).isEmpty()) {
        ShowError(QStringLiteral("El Banco es obligatorio"));
        return;
    }
    if (TrimBlanks(m_Detalle->toPlainText()).isEmpty()) {
        ShowError(QStringLiteral("Ingrese un Detalle Valido"));
        return;
    }
    // For a change, the IdTabla is taken from column 0 of the row selected at save time, through
    // CatalogKey. An insert uses option G with the supplier code, and a change uses option H.
    const int row = m_lvData->selectedRow();
    const bool sent = Guarded([&] {
        // The blank before the first comma is part of both statements; the
        // change names the account by its row id alone.
        const QString values = QStringLiteral(",@Banco=") + db::sqlText(box("Banco")->text()) +
                               QStringLiteral(",@Detalle=") + db::sqlText(m_Detalle->toPlainText()) +
                               QStringLiteral(",@Cuenta=") + db::sqlText(box("Cuenta")->text()) +
                               QStringLiteral(",@NombreCuenta=") + db::sqlText(box("NombreCuenta")->text());
        gDb.gSqlText = m_newAccount ? QStringLiteral("Exec vekSetProveedores @Opcion = 'G' ,@IdProveedor=") +
                                          db::sqlText(m_IDPROVEEDOR->text()) + values
                                    : QStringLiteral("Exec vekSetProveedores @Opcion = 'H' ,@IdTabla = ") +
                                          db::sqlNum(CatalogKey(m_lvData->text(row))) + values;
        RunSql(gDb.gSqlText);
    });
    // A failed send keeps the entry panel with its texts.
    if (sent)
        LoadCuentasBancarias();
}

void frmCat_ProveedoresNData::eliminarCuenta()
{
    // Does nothing without rows or a selection.
    const int row = m_lvData->selectedRow();
    if (m_lvData->count() == 0 || row < 0)
        return;
    // The account selected when the question is asked, whatever the list
    // shows once it is answered.
    const QString key = m_lvData->text(row);
    if (!ui::AskYesNo(QStringLiteral("Esta seguro de eliminar el registro seleccionado?"), QStringLiteral("Eliminar")))
        return;
    // Deletes by IdTabla with option I. The list is read again only if the statement ran.
    if (Guarded([&] {
            gDb.gSqlText =
                QStringLiteral("Exec vekSetProveedores @Opcion='I', @IdTabla = ") + db::sqlNum(CatalogKey(key));
            RunSql(gDb.gSqlText);
        }))
        LoadCuentasBancarias();
}

// Reads with option 06 for the code in the box and replaces every row of lvGastos. It is called on
// each visit to the tab and after a removal.
void frmCat_ProveedoresNData::getGastosProv()
{
    Guarded([this] {
        gDb.gSqlText = db::Exec(QStringLiteral("Exec vekGetProveedores"))
                           .text(QStringLiteral("Opcion"), QStringLiteral("06"))
                           .text(QStringLiteral("IdProveedor"), m_IDPROVEEDOR->text());
        const std::vector<QStringList> rows =
            ColumnTexts(RunSql(gDb.gSqlText), {QStringLiteral("IdGasto"), QStringLiteral("Gasto")});
        m_lvGastos->clear();
        m_lvGastos->addItems(rows);
    });
}

void frmCat_ProveedoresNData::agregarGasto()
{
    // The look-up records the chosen expense and calls getGastosProv back.
    ConsultasRequest request;
    // The request sets only kind 18 and mode ESP10, with no boxes. The look-up reaches this window
    // through the ConsultasCaller it inherits.
    request.kind = 18;
    request.mode = QStringLiteral("ESP10");
    Guarded([&] { openConsultas(this, request); });
}

void frmCat_ProveedoresNData::eliminarGasto()
{
    const int row = m_lvGastos->selectedRow();
    // Does nothing without rows or a selection.
    if (m_lvGastos->count() == 0 || row < 0)
        return;
    // Removed without a question.
    if (Guarded([&] {
            // Option 08 names both the supplier and the expense, taken from column 0 of the
            // selected row through CatalogKey. The list is read again only if the statement ran.
            gDb.gSqlText = QStringLiteral("Exec vekSetProveedores @Opcion = '08', @IdProveedor=") +
                           db::sqlText(m_IDPROVEEDOR->text()) + QStringLiteral(", @IdGasto=") +
                           db::sqlNum(CatalogKey(m_lvGastos->text(row)));
            RunSql(gDb.gSqlText);
        }))
        getGastosProv();
}

} // namespace qinv
