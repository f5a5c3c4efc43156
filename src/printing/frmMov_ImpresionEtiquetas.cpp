/*
 * Manages label jobs stored on the server through one procedure, each call choosing its action by
 * Opcion: 01 lists jobs, 02 creates one, 03 sets a line's quantity, 04 reads a job's lines, 05
 * removes a line and 06 deletes a job. Choosing a job stores its key as the combo's tag, which
 * jobId reads back, and reloads the grid. Later actions refuse or do nothing while jobId is 0.
 * Grid row 0 holds the headings and data starts at row 1. Printing hands the quantity column and a
 * per-line callback to PrintLabelLines.
 */
#include "printing/frmMov_ImpresionEtiquetas.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/Twips.h"
#include "printing/LabelPrinting.h"
#include "printing/arEtiquetaTrabajo.h"
#include "printing/frmMov_ArticulosCon2.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

const QString kProcedure = QStringLiteral("Exec vekGetEtiquetasTrabajos");

// Every statement of this window starts from the same procedure and its Opcion; callers chain the
// other parameters onto it.
db::Exec jobStatement(const char *opcion)
{
    return db::Exec(kProcedure).text(QStringLiteral("Opcion"), QLatin1String(opcion));
}

} // namespace

frmMov_ImpresionEtiquetas::frmMov_ImpresionEtiquetas()
{
    setObjectName(QStringLiteral("frmMov_ImpresionEtiquetas"));
    setCaption(QStringLiteral("Impresion de Etiquetas"));
    resize(ui::twips(7800), ui::twips(7200));
    auto *layout = new QVBoxLayout(this);

    auto *jobRow = new QHBoxLayout;
    layout->addLayout(jobRow);
    jobRow->addWidget(new QLabel(QStringLiteral("Trabajo:")));
    m_IdTrabajo = ui::addNamed<ui::KeyCombo>(jobRow, "IdTrabajo");
    m_IdTrabajo->setMinimumWidth(ui::twips(4200));
    m_IdTrabajo->installEventFilter(this);
    auto *mas = ui::addNamed<QPushButton>(jobRow, "cMas", QStringLiteral("+"));
    mas->setToolTip(QStringLiteral("Agregar Trabajo"));
    mas->setFixedWidth(ui::twips(450));
    auto *menos = ui::addNamed<QPushButton>(jobRow, "cMenos", QStringLiteral("-"));
    menos->setToolTip(QStringLiteral("Eliminar Trabajo"));
    menos->setFixedWidth(ui::twips(450));
    jobRow->addStretch();

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    m_vsData->setCols(4);
    m_vsData->setText(0, IdPresentacion, QStringLiteral("IdPresentacion"));
    m_vsData->setText(0, EAN, QStringLiteral("EAN"));
    m_vsData->setText(0, Cantidad, QStringLiteral("Cantidad"));
    m_vsData->setEditable(true);
    auto *hint = ui::addNamed<QLabel>(layout, "lblAyuda");
    hint->setText(
        QStringLiteral("Para agregar codigos presionar [Insert], para eiliminar, seleccione y presione [Delete]"));

    auto *printRow = new QHBoxLayout;
    layout->addLayout(printRow);
    printRow->addWidget(new QLabel(QStringLiteral("Impresora:")));
    m_prnEtiquetas = ui::addNamed<QComboBox>(printRow, "prnEtiquetas");
    m_prnEtiquetas->setEditable(true);
    m_prnEtiquetas->setMinimumWidth(ui::twips(3600));
    auto *print = ui::addNamed<QPushButton>(printRow, "cImprimir", QStringLiteral("Imprimir"));

    connect(mas, &QPushButton::clicked, this, &frmMov_ImpresionEtiquetas::nuevoTrabajo);
    connect(menos, &QPushButton::clicked, this, &frmMov_ImpresionEtiquetas::eliminarTrabajo);
    connect(print, &QPushButton::clicked, this, &frmMov_ImpresionEtiquetas::imprimir);
    connect(m_IdTrabajo, &QComboBox::activated, this, &frmMov_ImpresionEtiquetas::onJobChosen);
    connect(m_vsData, &ui::Grid::keyDown, this, &frmMov_ImpresionEtiquetas::onGridKey);
    connect(m_vsData, &ui::Grid::beforeEdit, this, &frmMov_ImpresionEtiquetas::onBeforeEdit);
    connect(m_vsData, &ui::Grid::afterEdit, this, &frmMov_ImpresionEtiquetas::onAfterEdit);
}

void frmMov_ImpresionEtiquetas::onLoad()
{
    m_prnEtiquetas->clear();
    m_prnEtiquetas->addItems(ui::dialogs().printerNames());
    // No printer is preselected: the editable box starts blank until one is chosen or typed.
    m_prnEtiquetas->setCurrentIndex(-1);
    m_prnEtiquetas->setEditText(QString());
    fillJobs();
    m_vsData->clearRows();
    m_vsData->autoSizeCols();
}

void frmMov_ImpresionEtiquetas::fillJobs()
{
    Guarded([this] {
        FillDbCombo(m_IdTrabajo, QStringLiteral("Descripcion"), QStringLiteral("IdTrabajo"), jobStatement("01"));
    });
}

qint64 frmMov_ImpresionEtiquetas::jobId() const
{
    // Reads the tag that onJobChosen sets, not the combo's current key, so the id changes only
    // when a job is activated.
    return qint64(ParseAmount(ControlTag(m_IdTrabajo)));
}

bool frmMov_ImpresionEtiquetas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_IdTrabajo && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert) {
        adicionarLineas();
        // Insert on the job combo is consumed so the combo does not handle it as well.
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmMov_ImpresionEtiquetas::onGridKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Insert) {
        event->accept();
        adicionarLineas();
    } else if (event->key() == Qt::Key_Delete) {
        event->accept();
        // Held down it deletes one line: the next one becomes current, and the
        // repeats would delete it without a word.
        if (!event->isAutoRepeat())
            eliminarLinea();
    }
}

void frmMov_ImpresionEtiquetas::onJobChosen()
{
    // The tag is updated first because GetTrabajosDet asks for the lines of jobId.
    SetControlTag(m_IdTrabajo, m_IdTrabajo->key());
    GetTrabajosDet();
}

void frmMov_ImpresionEtiquetas::GetTrabajosDet()
{
    Guarded([this] {
        const std::vector<QStringList> lines =
            ColumnTexts(RunSql(jobStatement("04").num(QStringLiteral("IdTrabajo"), jobId())),
                        {QStringLiteral("IdPresentacion"), QStringLiteral("EAN"), QStringLiteral("Cantidad")});
        m_vsData->setDataRows(lines, 1);
        m_vsData->autoSizeCols();
    });
}

bool frmMov_ImpresionEtiquetas::refuseWithoutJob()
{
    if (jobId() != 0)
        return false;
    ShowError(QStringLiteral("Debe seleccionar un trabajo"));
    return true;
}

void frmMov_ImpresionEtiquetas::nuevoTrabajo()
{
    const std::optional<QString> answer =
        ui::InputBox(QStringLiteral("Descripcion"), QStringLiteral("Ingrese una descripcion"));
    // Cancel or an empty description creates nothing.
    if (!answer || answer->isEmpty())
        return;
    Guarded([&] {
        // The description is cut to 50 characters before it is sent.
        const db::Recordset rs = RunSql(jobStatement("02")
                                            .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
                                            .text(QStringLiteral("Descripcion"), answer->left(50)));
        const QString error = AnswerError(rs);
        // A refusal in the answer is shown, and the job list is left as it was.
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        fillJobs();
    });
}

void frmMov_ImpresionEtiquetas::eliminarTrabajo()
{
    const qint64 id = jobId();
    // Without a chosen job this returns with no message, as imprimir does, unlike the actions that
    // go through refuseWithoutJob.
    if (id == 0)
        return;
    if (!ui::AskYesNo(QStringLiteral("Desea eliminar el trabajo: ") + m_IdTrabajo->currentText(),
                      QStringLiteral("Eliminar")))
        return;
    Guarded([&] {
        RunSql(jobStatement("06").num(QStringLiteral("IdTrabajo"), id));
        fillJobs();
        // The deleted job's lines are cleared here rather than reloaded.
        m_vsData->clearRows();
        m_vsData->autoSizeCols();
    });
}

void frmMov_ImpresionEtiquetas::adicionarLineas()
{
    if (refuseWithoutJob())
        return;
    auto &pick = ui::form<frmMov_ArticulosCon2>();
    // The pick window gets the job id as its tag, and this window is disabled before the pick
    // window shows.
    pick.setTag(QString::number(jobId()));
    setEnabled(false);
    pick.showForm();
}

void frmMov_ImpresionEtiquetas::eliminarLinea()
{
    const int row = m_vsData->row();
    // Row 0 is the heading row, so a current row below 1, or an empty grid, has no line to delete.
    if (row < 1 || m_vsData->dataRows() < 1)
        return;
    if (refuseWithoutJob())
        return;
    // The server delete comes first; the grid row goes only when Guarded reports success, so a
    // failed delete leaves the line visible.
    const bool sent = Guarded([&] {
        RunSql(jobStatement("05")
                   .num(QStringLiteral("IdTrabajo"), jobId())
                   .num(QStringLiteral("IdPresentacion"), qint64(ParseAmount(m_vsData->text(row, IdPresentacion)))));
    });
    if (sent)
        m_vsData->removeRow(row);
}

void frmMov_ImpresionEtiquetas::onBeforeEdit(int row, int col, bool *cancel)
{
    // Only the Cantidad column can be edited, and only with a job chosen; any other edit is
    // cancelled.
    if (col != Cantidad || refuseWithoutJob()) {
        *cancel = true;
        return;
    }
    // Kept so onAfterEdit can put it back when the typed amount is refused.
    m_editQuantity = int(ParseAmount(m_vsData->text(row, Cantidad)));
}

void frmMov_ImpresionEtiquetas::onAfterEdit(int row, int col, const QString &, const QString &newText)
{
    if (col != Cantidad)
        return;
    const std::optional<double> typed = printing::NumericValue(newText);
    // The whole part below the typed amount; a print job takes 1 to 32767 copies.
    const double quantity = typed ? std::floor(*typed) : 0;
    // Examples: 12.7 sends 12. Both 0.5, which floors to 0, and text that is not a number, which
    // gives 0, are refused without calling the server, and 40000 is above the range. A refused or
    // failed amount puts m_editQuantity back in the cell.
    const bool sent =
        quantity >= 1 && quantity <= 32767 && Guarded([&] {
            RunSql(jobStatement("03")
                       .num(QStringLiteral("IdTrabajo"), jobId())
                       .num(QStringLiteral("IdPresentacion"), qint64(ParseAmount(m_vsData->text(row, IdPresentacion))))
                       .num(QStringLiteral("Cantidad"), int(quantity)));
        });
    m_vsData->setText(row, Cantidad, QString::number(sent ? int(quantity) : m_editQuantity));
}

void frmMov_ImpresionEtiquetas::imprimir()
{
    const int lines = m_vsData->dataRows();
    // Nothing prints without a job or at least one line.
    if (jobId() == 0 || lines < 1)
        return;
    QStringList quantities;
    for (int row = 1; row <= lines; ++row)
        quantities << m_vsData->text(row, Cantidad);
    auto &label = report::instance<arEtiquetaTrabajo>();
    printing::PrintLabelLines(label, m_prnEtiquetas->currentText(), quantities, [&](int line) {
        label.setLabel(m_vsData->text(line + 1, IdPresentacion), m_vsData->text(line + 1, EAN));
    });
}

} // namespace qinv
