/*
 * Lists the sales returns that the server holds at the stage named by the window's Tag, and runs
 * the toolbar's actions on the selected row. The Stage table decides the caption, the option code
 * passed to vekGetDevoluciones and the toolbar keys hidden at that stage. Each activation applies
 * the stage and reads the list again. Actions on a request either run a vekSetDevoluciones option
 * and reload, or disable this window and open a child window, which re-enables it when it closes.
 */
#include "invoicing/returns/frmMov_DevolucionesEnc.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "invoicing/returns/frmMov_DevolucionesNew.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

const QString kLinesWindow = QStringLiteral("frmMov_DevolucionesDet");
const QString kAmountDevolucionesEnc = QStringLiteral("#,###.##");

struct ToolButton {
    const char *key;
    const char *caption;
    const char *tooltip;
};
// Each key is also the action's object name, so onActivate finds the action by its key and press
// dispatches on the same key.
const ToolButton kButtons[] = {
    {"N", "Nuevo", "Agregar Solicitud"},
    {"M", "Modificar", "Modificar Solicitud"},
    {"E", "Eliminar", "Eliminar Solicitud"},
    {"P", "Solicitar", "Solicitar autorizacion"},
    {"A", "Auotrizar", nullptr},
    {"R", "Rechazar", nullptr},
    {"I", "Imprimir", nullptr},
    {"S", "Salir", "Menu Principal"},
};

// What the window shows and reads at each stage.
struct Stage {
    const char *tag;
    const char *caption;
    const char *listOption;
    const char *hiddenKeys;
};
// hiddenKeys is matched one character per button key. "AR" hides approve and reject while
// requesting; "NMEPI" leaves only A, R and S at both approval stages. No stage hides S.
const Stage kStages[] = {
    {"SOL", "Solicitud de Devoluciones", "01", "AR"},
    {"AUI", "Autorizacion de Devoluciones (Inventario)", "08", "NMEPI"},
    {"AUC", "Autorizacion de Devoluciones (Finanzas)", "09", "NMEPI"},
};

// Returns null for any tag outside the table, including an empty one.
const Stage *stageOf(const QString &tag)
{
    for (const Stage &s : kStages)
        if (tag == QLatin1String(s.tag))
            return &s;
    return nullptr;
}

// kind chooses both the column alignment and how the cell text is formatted.
struct ColumnDevolucionesEnc {
    const char *header;
    const char *field;
    enum Kind { Text, Date, Amount } kind;
};
const ColumnDevolucionesEnc kColumnsDevolucionesEnc[] = {
    {"IdDevolucion", "IdDevolucion", ColumnDevolucionesEnc::Text},
    {"Fecha", "Fecha", ColumnDevolucionesEnc::Date},
    {"Cliente", "TNombre", ColumnDevolucionesEnc::Text},
    {"Factura", "IdFactura", ColumnDevolucionesEnc::Text},
    {"Fecha Factura", "FechaFactura", ColumnDevolucionesEnc::Date},
    {"Moneda", "IdMoneda", ColumnDevolucionesEnc::Text},
    {"Valor", "Valor", ColumnDevolucionesEnc::Amount},
    {"Impuesto", "Impuesto", ColumnDevolucionesEnc::Amount},
    {"Total", "Total", ColumnDevolucionesEnc::Amount},
    {"Estado", "Estado", ColumnDevolucionesEnc::Text},
    {"Notas", "Observaciones", ColumnDevolucionesEnc::Text},
};

} // namespace

frmMov_DevolucionesEnc::frmMov_DevolucionesEnc()
{
    setObjectName(QStringLiteral("frmMov_DevolucionesEnc"));
    auto *layout = new QVBoxLayout(this);
    auto *toolbar = ui::addNamed<QToolBar>(layout, "Toolbar1");
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolButton &b : kButtons) {
        QAction *action = toolbar->addAction(QLatin1String(b.caption));
        action->setObjectName(QLatin1String(b.key));
        if (b.tooltip)
            action->setToolTip(QLatin1String(b.tooltip));
        const QString key = QLatin1String(b.key);
        connect(action, &QAction::triggered, this, [this, key] { press(key); });
    }
    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    // One more column than the table: column 0 is the fixed row-header column, so table entry i
    // sits in grid column i + 1.
    m_vsData->setCols(int(std::size(kColumnsDevolucionesEnc)) + 1);
    m_vsData->setFixedCols(1);
    m_vsData->setColWidthTwips(0, 240);
    for (int c = 1; c <= int(std::size(kColumnsDevolucionesEnc)); ++c) {
        const ColumnDevolucionesEnc &column = kColumnsDevolucionesEnc[c - 1];
        m_vsData->setText(0, c, QLatin1String(column.header));
        if (column.kind == ColumnDevolucionesEnc::Date)
            m_vsData->setColAlignment(c, Qt::AlignCenter);
        else if (column.kind == ColumnDevolucionesEnc::Amount)
            m_vsData->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Column 1 holds IdDevolucion. It is hidden from view, but selectedId still reads it.
    m_vsData->setColHidden(1, true);
    resize(ui::twips(13000), ui::twips(7000));
}

void frmMov_DevolucionesEnc::onLoad()
{
    // The list is worked full screen; the grid follows the window's size.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmMov_DevolucionesEnc::onActivate()
{
    const Stage *stage = stageOf(tag());
    // Without a stage the caption is left unchanged and every button keeps its current visibility.
    if (stage) {
        setCaption(QLatin1String(stage->caption));
        for (const ToolButton &b : kButtons)
            findChild<QAction *>(QLatin1String(b.key))->setVisible(!QByteArray(stage->hiddenKeys).contains(*b.key));
    }
    // The reload runs on every activation, so a row changed in a child window shows its new state
    // once focus comes back.
    Guarded([this] { getDevolucionesEnc(); });
}

void frmMov_DevolucionesEnc::getDevolucionesEnc()
{
    // Rows are cleared before the stage check, so an unknown stage leaves the grid with no data
    // rows.
    m_vsData->clearRows();
    const Stage *stage = stageOf(tag());
    // A window shown without a stage lists nothing.
    if (!stage)
        return;
    db::Recordset rs = RunSql(QStringLiteral("Exec vekGetDevoluciones @Opcion='") + QLatin1String(stage->listOption) +
                              QStringLiteral("', @IdUsuario=") + db::sqlText(gLogin.gIdUsuario));
    // The rows are collected first and only then added, so the grid is filled in one pass after
    // the whole recordset has been read.
    std::vector<QStringList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        // The leading empty string fills the fixed column 0.
        QStringList row{QString()};
        for (const ColumnDevolucionesEnc &column : kColumnsDevolucionesEnc) {
            const db::Field field = rs[QLatin1String(column.field)];
            switch (column.kind) {
            case ColumnDevolucionesEnc::Date:
                row << FormatOr(field.value(), format::patterns::ShownDate, {});
                break;
            case ColumnDevolucionesEnc::Amount:
                // The pattern groups thousands and keeps up to two decimals; for example 1234.56
                // is shown as 1,234.56. A null value gives an empty cell.
                row << FormatOr(field.value(), kAmountDevolucionesEnc, {});
                break;
            case ColumnDevolucionesEnc::Text:
                row << field.textOr(QString());
                break;
            }
        }
        rows.push_back(row);
    }
    for (const QStringList &row : rows)
        m_vsData->addRow(row);
    m_vsData->autoSizeCols(1);
}

QString frmMov_DevolucionesEnc::selectedId() const
{
    // The hidden id column of the current row.
    return m_vsData->currentText(1);
}

void frmMov_DevolucionesEnc::press(const QString &key)
{
    if (key == QLatin1String("N"))
        nuevo();
    else if (key == QLatin1String("M"))
        OpenDevolucion();
    else if (key == QLatin1String("E"))
        runOnSelected("09");
    else if (key == QLatin1String("P"))
        runOnSelected("10");
    else if (key == QLatin1String("A") || key == QLatin1String("R"))
        OpenAutorizacion();
    else if (key == QLatin1String("S"))
        unload();
}

void frmMov_DevolucionesEnc::nuevo()
{
    Guarded([this] {
        auto &request = ui::form<frmMov_DevolucionesNew>();
        // The list stays disabled while the request window is open; that window's onUnload
        // re-enables it or hands over to the lines window.
        setEnabled(false);
        request.showForm();
    });
}

void frmMov_DevolucionesEnc::openLines(const QString &id, const QString *stage)
{
    Guarded([&] {
        ui::Form &lines = Window(kLinesWindow);
        // Only the approval path writes Opcion, using the stage tag; modifying a request passes
        // null and leaves the label as it is.
        if (stage)
            WindowControl<QLabel>(lines, QStringLiteral("Opcion")).setText(*stage);
        // The Tag is set before showForm, so the lines window's activation reads the lines of this
        // return.
        lines.setTag(id);
        setEnabled(false);
        lines.showForm();
    });
}

void frmMov_DevolucionesEnc::OpenDevolucion()
{
    const QString id = selectedId();
    if (!id.isEmpty())
        openLines(id, nullptr);
}

void frmMov_DevolucionesEnc::OpenAutorizacion()
{
    const QString id = selectedId();
    // The stage is the list's own Tag, for example "AUI", and the lines window hides its line
    // buttons for it.
    const QString stage = tag();
    if (!id.isEmpty())
        openLines(id, &stage);
}

void frmMov_DevolucionesEnc::runOnSelected(const char *option)
{
    const QString id = selectedId();
    Guarded([&] {
        if (!id.isEmpty()) {
            bool numeric = false;
            const qlonglong number = id.toLongLong(&numeric);
            // A non-numeric id leaves without reloading. An empty id skips the statement but still
            // reloads the list.
            if (!numeric)
                return;
            const db::Recordset answer =
                RunSql(QStringLiteral("Exec vekSetDevoluciones @Opcion='") + QLatin1String(option) +
                       QStringLiteral("', @IdDevolucion=") + QString::number(number));
            const QString error = AnswerError(answer);
            if (!error.isEmpty()) {
                ShowError(error);
                return;
            }
        }
        getDevolucionesEnc();
    });
}

} // namespace qinv
