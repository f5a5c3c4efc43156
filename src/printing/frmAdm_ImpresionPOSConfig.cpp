/*
 * Lets the user tie warehouses to a printer of this computer. On load, the combo lists the printer
 * names the dialogs layer reports, and the check list shows the warehouses the BODEGAS query
 * returns. Choosing a printer re-checks the warehouses the server already assigns to it for this
 * computer (option 01). Each user check or uncheck is sent at once as option 02 or 03, and the box
 * is put back when the server answers with an error or the call fails. Inicializar sends option 04
 * to drop every assignment of this computer.
 */
#include "printing/frmAdm_ImpresionPOSConfig.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Only warehouses whose ESTADO is 'A' and VENDIBLE is 'S' are listed; ISNULL turns a null into
// empty text, so rows with nulls fall out. IDBODEGA order gives the row order whose column 0
// onPrinterChosen and onUserCheck read as the warehouse code.
const QString kBodegas = QStringLiteral("SELECT IDBODEGA, NOMBRE FROM BODEGAS WHERE ISNULL(ESTADO,'')='A' AND "
                                        "ISNULL(VENDIBLE,'')='S' ORDER BY IDBODEGA");

// Adds a named label to the column with word wrap on, so the long notes below fit the form's width
// instead of stretching it.
QLabel *addNote(QVBoxLayout *layout, const char *name, const QString &text)
{
    auto *label = ui::addNamed<QLabel>(layout, name);
    label->setText(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

frmAdm_ImpresionPOSConfig::frmAdm_ImpresionPOSConfig()
{
    setObjectName(QStringLiteral("frmAdm_ImpresionPOSConfig"));
    setCaption(QStringLiteral("Configuracion de Impresiones"));
    resize(ui::twips(7800), ui::twips(7800));
    auto *layout = new QVBoxLayout(this);
    addNote(layout, "lPaso1", QStringLiteral("Paso No. 1, Seleccione una Impresora"));
    m_IdImpresora = ui::addNamed<QComboBox>(layout, "IdImpresora");
    m_IdImpresora->setEditable(false);
    addNote(layout, "lPaso2",
            QStringLiteral("Paso No. 2, Marque las bodegas que Imprimiran en la Impresora Seleccionada"));
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("Codigo"), 1200);
    m_lvData->addColumn(QStringLiteral("Bodega"), 5000);
    m_lvData->setCheckBoxes(true);
    addNote(layout, "lNota1",
            QStringLiteral("Opcional: Si las impresoras ya estaban configuradas en este equipo y fueron eliminadas o "
                           "reemplazadas por otras y el sistema no le deja configurar las bodegas en las nuevas "
                           "impresoras, presione el botor de Inicializar para eliminar todas las conifguraciones "
                           "existentes de este equipo."));
    addNote(layout, "lNota2",
            QStringLiteral("Opcional: No puede estar una bodega configurada en varias impresoras para que esto "
                           "funcione debe utilizar filtros por familia lo cual hara que ambas bodegas impriman "
                           "tomando en cuenta solo las familias filtradas."));
    QHBoxLayout *buttons = ui::addButtonBar(layout, "fraBotones");
    auto *ini = ui::addNamed<QPushButton>(buttons, "cIni", QStringLiteral("Inicializar"));
    auto *aceptar = ui::addNamed<QPushButton>(buttons, "cConfig", QStringLiteral("Aceptar"));
    connect(ini, &QPushButton::clicked, this, &frmAdm_ImpresionPOSConfig::inicializar);
    connect(aceptar, &QPushButton::clicked, this, &Form::unload);
    // QComboBox::activated fires only on a user's choice, not when onLoad sets the index to -1, so
    // loading does not query any assignments.
    connect(m_IdImpresora, &QComboBox::activated, this, &frmAdm_ImpresionPOSConfig::onPrinterChosen);
    connect(m_lvData, &ui::ListView::itemCheckedByUser, this, &frmAdm_ImpresionPOSConfig::onUserCheck);
}

void frmAdm_ImpresionPOSConfig::onLoad()
{
    m_IdImpresora->clear();
    m_IdImpresora->addItems(ui::dialogs().printerNames());
    // Index -1 leaves no printer chosen, so onUserCheck refuses every check until the user picks
    // one.
    m_IdImpresora->setCurrentIndex(-1);
    // A failing query skips fillChecked; the printers are still listed.
    Guarded([this] {
        const std::vector<QStringList> rows =
            ColumnTexts(RunSql(kBodegas), {QStringLiteral("IDBODEGA"), QStringLiteral("NOMBRE")});
        m_lvData->fillChecked(rows, {});
    });
}

void frmAdm_ImpresionPOSConfig::onPrinterChosen()
{
    const QString printer = m_IdImpresora->currentText();
    // All boxes are cleared first, so a printer with no assignments, or a failing query, shows
    // none checked rather than the previous printer's marks.
    for (int row = 0; row < m_lvData->count(); ++row)
        m_lvData->setChecked(row, false);
    Guarded([&] {
        // Option 01 asks for the warehouses assigned to this printer on this computer; both values
        // go through sqlText before being joined into the statement.
        const db::Recordset rs =
            RunSql(QStringLiteral("Exec vekGetImpresoras @Opcion='01', @IdImpresora=") + db::sqlText(printer) +
                   QStringLiteral(", @IdComputadora=") + db::sqlText(GetLocalComputerName()));
        const std::vector<QStringList> assigned = ColumnTexts(rs, {QStringLiteral("IdBodega")});
        // Each assigned code is compared with column 0 of every row; a code not in the list, such
        // as an inactive or unsellable warehouse, checks nothing.
        for (const QStringList &a : assigned)
            for (int row = 0; row < m_lvData->count(); ++row)
                if (m_lvData->text(row) == a.value(0))
                    m_lvData->setChecked(row, true);
    });
}

void frmAdm_ImpresionPOSConfig::onUserCheck(int row, bool checked)
{
    m_lvData->setSelectedRow(row);
    const QString printer = m_IdImpresora->currentText();
    // Either test means no printer: onLoad leaves index -1, and an empty name cannot be sent. The
    // box is then forced unchecked, even when the user was unchecking it, so no warehouse shows as
    // assigned without a printer.
    if (m_IdImpresora->currentIndex() < 0 || printer.isEmpty()) {
        ShowError(QStringLiteral("Debe seleccionar una impresora primero"));
        m_lvData->setChecked(row, false);
        return;
    }
    const QString bodega = m_lvData->text(row);
    const QString computer = GetLocalComputerName();
    // Checking sends option 02 with the user id, unchecking sends option 03 without it; both carry
    // printer, warehouse and computer, so an assignment belongs to one computer.
    const QString sql = checked ? db::Exec(QStringLiteral("Exec vekGetImpresoras"))
                                      .text(QStringLiteral("Opcion"), QStringLiteral("02"))
                                      .text(QStringLiteral("IdImpresora"), printer)
                                      .text(QStringLiteral("IdBodega"), bodega)
                                      .text(QStringLiteral("IdComputadora"), computer)
                                      .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
                                      .str()
                                : db::Exec(QStringLiteral("Exec vekGetImpresoras"))
                                      .text(QStringLiteral("Opcion"), QStringLiteral("03"))
                                      .text(QStringLiteral("IdImpresora"), printer)
                                      .text(QStringLiteral("IdBodega"), bodega)
                                      .text(QStringLiteral("IdComputadora"), computer)
                                      .str();
    // There are two ways back. An answer carrying an error text is shown and the box restored
    // inside the block; a failure Guarded catches leaves done false, and the box is restored
    // below. Either way the list shows the state from before the click.
    const bool done = Guarded([&] {
        const db::Recordset rs = RunSql(sql);
        const QString error = AnswerError(rs);
        if (!error.isEmpty()) {
            ShowError(error);
            m_lvData->setChecked(row, !checked);
        }
    });
    if (!done)
        m_lvData->setChecked(row, !checked);
}

void frmAdm_ImpresionPOSConfig::inicializar()
{
    // The user is asked first, since option 04 removes every printer assignment of this computer,
    // not only the chosen printer's.
    if (!ui::AskYesNo(QStringLiteral("Desea inicializar todas las configuraciones de este equipo?"),
                      QStringLiteral("Inicializar?")))
        return;
    Guarded([this] {
        RunSql(QStringLiteral("Exec vekGetImpresoras @Opcion='04', @IdComputadora=") +
               db::sqlText(GetLocalComputerName()));
        // The boxes are cleared only after the statement ran; a failure keeps the marks shown.
        for (int row = 0; row < m_lvData->count(); ++row)
            m_lvData->setChecked(row, false);
    });
}

} // namespace qinv
