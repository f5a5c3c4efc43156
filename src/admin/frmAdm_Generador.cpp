/*
 * Drives the generator work list. A search box and four mode buttons pick an option code for the
 * qOneGetArt procedure, load reads the answer into the grid, and paintRow colours each row by how
 * far its product has gone. Toolbar keys pass through dispatch, which either runs a step here or
 * opens a companion window; the description window reaches back through selectedRows, grid and
 * GridSize. Cell edits are allowed or refused by beforeEdit, based on the item and presentation
 * cells, and afterEdit writes them to qOneArticulos. Column widths are stored per user in the ini
 * file and reapplied after each reload.
 */
#include "admin/frmAdm_Generador.h"

#include <algorithm>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "admin/frmAdm_GeneradorDescripcion.h"
#include "admin/frmAdm_GeneradorEliminaReg.h"
#include "admin/frmAdm_GeneradorEstadistica.h"
#include "admin/frmAdm_GeneradorFam.h"
#include "admin/frmAdm_GeneradorTipos.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ini/Ini.h"
#include "platform/report/Shading.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace admin {

QColor ItemRegisteredColor()
{
    return report::vbColor(0xC0FFFF);
}

QColor PresentationRegisteredColor()
{
    return report::vbColor(0xC0FFC0);
}

// The save button is returned unconnected, so each window can attach its own step, as the
// description window does with save.
QPushButton *AddSaveExitButtons(QBoxLayout *layout, QWidget *window)
{
    auto *buttons = ui::addButtonBar(layout, "fraBotones");
    auto *grabar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    auto *salir = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    QObject::connect(salir, &QPushButton::clicked, window, &QWidget::close);
    return grabar;
}

QString CommonPrefix(const QStringList &texts)
{
    if (texts.isEmpty())
        return {};
    // Starting at 200 caps the prefix at 200 characters. Shrinking to the shortest text keeps
    // every t.at(p) in range. Example: "Tubo PVC 1" and "Tubo PVC 2" give n=10, and p stops at 9,
    // so the prefix is "Tubo PVC ". A single empty text makes n 0 and the prefix empty.
    qsizetype n = 200;
    for (const QString &t : texts)
        n = std::min(n, t.size());
    const QString &first = texts.first();
    qsizetype p = 0;
    for (; p < n; ++p) {
        const QChar c = first.at(p);
        if (!std::all_of(texts.begin(), texts.end(), [&](const QString &t) { return t.at(p) == c; }))
            break;
    }
    const QString prefix = first.left(p);
    // Only an exact "Producto" is dropped; "Producto X" or "Produc" are returned as they are.
    return prefix == QLatin1String("Producto") ? QString() : prefix;
}

} // namespace admin

namespace {

// Shown by generateDescription and generatePresentation when a selected row is already registered.
const QString noDescriptionChange = QStringLiteral("No se puede modificar una descripcion de codigos ya Registrados");
const QString noPresentationChange = QStringLiteral("No se puede modificar una tipo de presentaciones ya Registradas");

// Index 0 is the blank fixed column and indexes 1 to 13 follow GenCol, so headings[c] lines up
// with each of the admin::gcCount columns.
const char *const headings[] = {"",
                                "Codigo KDX",
                                "Descripcion KDX",
                                "Nueva Descripcion",
                                "Presentacion",
                                "Marca",
                                "Familia",
                                "Sub Familia",
                                "Proveedor",
                                "Codigo Inteligente",
                                "Usuario",
                                "Fecha",
                                "IdPresentacion",
                                "Llave"};

// One ini section per logged-in user, so users sharing the ini file keep separate widths.
QString widthSection()
{
    return QStringLiteral("KDXINV-") + gLogin.gIdUsuario;
}

} // namespace

frmAdm_Generador::frmAdm_Generador()
{
    setObjectName(QStringLiteral("frmAdm_Generador"));
    setCaption(QStringLiteral("Generador de Presentaciones"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    buildToolbar(layout);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    layout->addLayout(body, 1);
    auto *options = new QHBoxLayout;
    m_oPCodigo = ui::addNamed<QRadioButton>(options, "oPCodigo", QStringLiteral("Codigo"));
    m_opProducto = ui::addNamed<QRadioButton>(options, "opProducto", QStringLiteral("Producto"));
    m_opnDescripcion = ui::addNamed<QRadioButton>(options, "opnDescripcion", QStringLiteral("Nueva Descripcion"));
    m_opnLlave = ui::addNamed<QRadioButton>(options, "opnLlave", QStringLiteral("Llave"));
    options->addStretch(1);
    m_chkISC = ui::addNamed<QCheckBox>(options, "chkISC", QStringLiteral("Ocultar Descripcion KDX"));
    m_IdArticulo = ui::addNamed<QLabel>(options, "IdArticulo");
    m_IdArticulo->hide();
    body->addLayout(options);
    // Codigo starts checked, so loadOption yields "01" until another mode is picked.
    m_oPCodigo->setChecked(true);
    m_Consulta = ui::addNamed<QLineEdit>(body, "Consulta");

    m_vsData = ui::addNamed<ui::Grid>(body, "vsData");
    m_vsData->setFont(QFont(QStringLiteral("Arial Narrow"), 9));
    // Row 0 holds the headings; data rows are added below it.
    m_vsData->setCols(admin::gcCount);
    for (int c = 0; c < admin::gcCount; ++c)
        m_vsData->setText(0, c, QString::fromLatin1(headings[c]));
    m_vsData->setColWidthTwips(0, 150);
    m_vsData->setEditable(true);
    // Contiguous selection lets selectedRows treat the selection as a single block from first to
    // last row.
    m_vsData->setSelectionMode(QAbstractItemView::ContiguousSelection);
    body->addWidget(m_vsData, 1);
    resize(1000, 600);

    connect(m_Consulta, &QLineEdit::returnPressed, this, &frmAdm_Generador::searchEntered);
    for (QRadioButton *option : {m_oPCodigo, m_opProducto, m_opnDescripcion, m_opnLlave})
        connect(option, &QRadioButton::clicked, this, &frmAdm_Generador::optionClicked);
    connect(m_chkISC, &QCheckBox::clicked, this, &frmAdm_Generador::applyHideKdx);
    connect(m_vsData, &ui::Grid::beforeEdit, this, &frmAdm_Generador::beforeEdit);
    connect(m_vsData, &ui::Grid::afterEdit, this, &frmAdm_Generador::afterEdit);
    connect(m_vsData, &ui::Grid::colResized, this, &frmAdm_Generador::saveWidth);
    // Focusing the window puts the cursor in the search box.
    setFocusProxy(m_Consulta);
}

void frmAdm_Generador::buildToolbar(QBoxLayout *layout)
{
    // Each action keeps the key's pointer; the keys are string literals, which exist for the whole
    // run.
    auto step = [this](const char *key) { return [this, key] { dispatch(QLatin1String(key)); }; };
    ui::AddToolButtons(
        ui::AddToolbar(layout), this,
        {
            {"GD", QStringLiteral("Gen. Desc."), QStringLiteral("Generar Descripcion"),
             QStyle::SP_FileDialogDetailedView, step("GD")},
            {"GT", QStringLiteral("Gen. Pre."), QStringLiteral("Generar Presentacion"), QStyle::SP_FileDialogListView,
             step("GT")},
            {"FA", QStringLiteral("Familias"), QStringLiteral("Administrar Familias y Sub Familias"),
             QStyle::SP_DirIcon, step("FA")},
            {"RT", QStringLiteral("Re.Texto"), QStringLiteral("Reemplazar Texto"), QStyle::SP_BrowserReload,
             step("RT")},
            {"RC", QStringLiteral("Reg. Codigo"), QStringLiteral("Registra el codigo en el catalogo general"),
             QStyle::SP_DialogSaveButton, step("RC")},
            {"RP", QStringLiteral("Reg. Pre."), QStringLiteral("Registra Presentacion en Quorvantela"),
             QStyle::SP_DialogApplyButton, step("RP")},
            {"ES", QStringLiteral("Estadistica"), QStringLiteral("Estadistica de Avance"),
             QStyle::SP_FileDialogInfoView, step("ES")},
            {"SY", QStringLiteral("Sincronizar"),
             QStringLiteral("Sincroniza cambios que se hayan efectuado en quorvantela con el Grid"),
             QStyle::SP_BrowserReload, step("SY")},
            {"ER", QStringLiteral("Elimiar Reg."),
             QStringLiteral("Eliminar registro en quorvantela para corregir errores"), QStyle::SP_TrashIcon,
             step("ER")},
            {"LL", QStringLiteral("Ingresar Llave"), QStringLiteral("Ingresar llave a marcados"),
             QStyle::SP_DialogYesButton, step("LL")},
            {"PT", QStringLiteral("Pendientes"), QStringLiteral("Listar todos los pendientes"),
             QStyle::SP_FileDialogContentsView, step("PT")},
        });
}

// The "NI" branch has no button among those built in buildToolbar. Any key not matched here does
// nothing.
void frmAdm_Generador::dispatch(const QString &key)
{
    // "RT" and "SY" have buttons but no step yet.
    if (key == QLatin1String("GD"))
        generateDescription();
    else if (key == QLatin1String("GT"))
        generatePresentation();
    else if (key == QLatin1String("FA"))
        ui::form<frmAdm_GeneradorFam>().showForm();
    else if (key == QLatin1String("RC"))
        registerItem();
    else if (key == QLatin1String("RP"))
        registerPresentations();
    else if (key == QLatin1String("ES")) {
        auto &statistics = ui::form<frmAdm_GeneradorEstadistica>();
        statistics.showForm();
        // Brings the statistics window to the front when it is already open behind others.
        statistics.raise();
    } else if (key == QLatin1String("ER"))
        ui::form<frmAdm_GeneradorEliminaReg>().showForm();
    else if (key == QLatin1String("LL"))
        setKey();
    else if (key == QLatin1String("PT")) {
        // Pending mode persists: searchEntered and optionClicked switch it off, but
        // GetDataGenerador reloads with it still on.
        m_pending = Pending::On;
        load();
    } else if (key == QLatin1String("NI"))
        listNotIncluded();
}

QString frmAdm_Generador::loadOption() const
{
    // Pending mode overrides the radio buttons; Codigo falls through to the default "01".
    if (m_pending == Pending::On)
        return QStringLiteral("18");
    if (m_opProducto->isChecked())
        return QStringLiteral("02");
    if (m_opnDescripcion->isChecked())
        return QStringLiteral("17");
    if (m_opnLlave->isChecked())
        return QStringLiteral("19");
    return QStringLiteral("01");
}

void frmAdm_Generador::GetDataGenerador()
{
    load();
}

void frmAdm_Generador::load()
{
    Guarded([this] {
        db::Recordset rs;
        {
            // The inner block limits DbScope to the procedure call; the rows are read after it
            // ends.
            DbScope connection;
            rs = gDb.gConnection->callProcedure(
                QStringLiteral("qOneGetArt"),
                {{QStringLiteral("Opcion"), 2, loadOption()}, {QStringLiteral("Consulta"), 200, m_Consulta->text()}});
        }
        // Read every row first: an answer that lacks a column leaves the grid as it was.
        std::vector<QStringList> rows;
        std::vector<bool> classified;
        rows.reserve(size_t(rs.recordCount()));
        static const char *const textColumns[] = {"CODPROD", "DESPROD",    "nDescripcion", "Tipo",       "Marca",
                                                  "Familia", "SubFamilia", "Proveedor",    "IdArticulo", "IdUsuario"};
        for (; !rs.eof(); rs.moveNext()) {
            // Cell 0 is the empty fixed column. Next come ten text columns for gcCodigo through
            // gcUsuario, then Fecha, IdPresentacion and Llave: 14 cells, matching the headings.
            QStringList cells{QString()};
            for (const char *column : textColumns)
                cells << ReplaceNull(rs[QLatin1String(column)], QString());
            const db::Field fecha = rs[QStringLiteral("Fecha")];
            // A null date leaves the cell empty instead of formatting it.
            cells << (fecha.isNull() ? QString() : format::VbFormat(fecha.value(), format::patterns::Stamp));
            cells << rs[QStringLiteral("IdPresentacion")].textOr(QString())
                  << rs[QStringLiteral("Llave")].textOr(QString());
            rows.push_back(cells);
            // oCla1 is not shown in the grid; it only tells paintRow to bold the family and
            // subfamily cells.
            classified.push_back(!ReplaceNull(rs[QStringLiteral("oCla1")], QString()).isEmpty());
        }
        // The old rows are cleared only after every new row has been read.
        m_vsData->clearRows();
        for (size_t i = 0; i < rows.size(); ++i)
            paintRow(m_vsData->addRow(rows[i]), classified[i]);
        // The hide-KDX choice is reapplied to the rebuilt grid.
        applyHideKdx();
        m_vsData->autoSizeCols(1);
        // Runs after autoSizeCols so stored widths override the automatic ones.
        GridSize();
    });
}

void frmAdm_Generador::paintRow(int row, bool familyAssigned)
{
    if (familyAssigned) {
        m_vsData->setCellBold(row, admin::gcFamilia, true);
        m_vsData->setCellBold(row, admin::gcSubFamilia, true);
    }
    // The presentation colour is set after the item colour, so a row with both ends up green.
    // Example: Articulo "A1" with IdPresentacion "5" is green, and with "0" it is yellow.
    if (!m_vsData->text(row, admin::gcArticulo).isEmpty())
        m_vsData->setRowBackColor(row, admin::ItemRegisteredColor(), 1);
    if (ParseAmount(m_vsData->text(row, admin::gcIdPresentacion)) != 0)
        m_vsData->setRowBackColor(row, admin::PresentationRegisteredColor(), 1);
}

void frmAdm_Generador::searchEntered()
{
    m_pending = Pending::Off;
    load();
}

void frmAdm_Generador::optionClicked()
{
    m_pending = Pending::Off;
    // Switching mode reloads only when there is search text; otherwise the new mode waits for
    // Enter.
    if (!m_Consulta->text().trimmed().isEmpty())
        load();
}

void frmAdm_Generador::applyHideKdx()
{
    m_vsData->setColHidden(admin::gcDescripcionKdx, m_chkISC->isChecked());
}

QList<int> frmAdm_Generador::selectedRows() const
{
    int low = m_vsData->row();
    int high = low;
    const QList<int> selected = m_vsData->selectedRows();
    if (!selected.isEmpty()) {
        // A current row inside the fixed header is ignored and the selection alone is used.
        // Example: current row 3 with selection 5..8 gives rows 3..8, while current row 0 with the
        // same selection gives 5..8.
        if (low < m_vsData->fixedRows()) {
            low = selected.first();
            high = selected.last();
        } else {
            low = std::min(low, selected.first());
            high = std::max(high, selected.last());
        }
    }
    QList<int> rows;
    // The start is clamped to the first data row and the end to the last row. With nothing
    // selected and the current row in the header, the list is empty.
    for (int r = std::max(low, m_vsData->fixedRows()); r <= high && r < m_vsData->rows(); ++r)
        rows << r;
    return rows;
}

QString frmAdm_Generador::selectedPrefix() const
{
    QStringList texts;
    for (int r : selectedRows())
        texts << m_vsData->text(r, admin::gcDescripcionKdx);
    return admin::CommonPrefix(texts);
}

void frmAdm_Generador::beforeEdit(int row, int col, bool *cancel)
{
    const bool hasItem = !m_vsData->text(row, admin::gcArticulo).isEmpty();
    // Compared as the text "0", as the grid shows it.
    const bool hasPresentation = m_vsData->text(row, admin::gcIdPresentacion) != QLatin1String("0");
    // Only five columns can be edited. New description and item code lock once the row has an item
    // code. Presentation and brand lock once IdPresentacion is anything other than the text "0",
    // an empty cell included. Provider stays open, and every other column is refused.
    switch (col) {
    case admin::gcNuevaDescripcion:
    case admin::gcArticulo:
        *cancel = hasItem;
        break;
    case admin::gcPresentacion:
    case admin::gcMarca:
        *cancel = hasPresentation;
        break;
    case admin::gcProveedor:
        *cancel = false;
        break;
    default:
        *cancel = true;
    }
}

void frmAdm_Generador::afterEdit(int row, int col, const QString &oldText, const QString &newText)
{
    // An item code typed into the cell goes to assignTypedCode only when it changed; no UPDATE is
    // built here.
    if (col == admin::gcArticulo) {
        if (newText != oldText)
            assignTypedCode(row, newText);
        return;
    }
    QString set;
    switch (col) {
    case admin::gcNuevaDescripcion:
        set = QStringLiteral("nDescripcion=");
        break;
    case admin::gcPresentacion:
        set = QStringLiteral("Tipo=");
        break;
    case admin::gcMarca:
        set = QStringLiteral("Marca = ");
        break;
    case admin::gcProveedor:
        set = QStringLiteral("Proveedor = ");
        break;
    default:
        return;
    }
    // Both values pass through db::sqlText, and the row is found by its product code.
    const QString sql = QStringLiteral("UPDATE qOneArticulos Set ") + set + db::sqlText(newText) +
                        QStringLiteral(" Where CodProducto=") + db::sqlText(m_vsData->text(row, admin::gcCodigo));
    // The server keeps the old value when the statement fails: so does the cell.
    if (!Guarded([&] { RunSql(sql); })) {
        m_vsData->setText(row, col, oldText);
        return;
    }
    // Widens the columns from new description through presentation to fit the edit, then reapplies
    // the stored widths.
    m_vsData->autoSizeCols(admin::gcNuevaDescripcion, admin::gcPresentacion);
    GridSize();
}

void frmAdm_Generador::saveWidth(int col, int twips)
{
    // The key is the column index and the value its width in twips, under the user's section.
    WriteIniValue(gConnections.gIniFile, widthSection(), QString::number(col), QString::number(twips));
}

void frmAdm_Generador::GridSize()
{
    const QString section = widthSection();
    // Column 0 is skipped. A missing or zero width leaves the column as it is.
    for (int c = 1; c < m_vsData->cols(); ++c) {
        const int twips = ReadIniValue(gConnections.gIniFile, section, QString::number(c), QStringLiteral("0")).toInt();
        if (twips != 0)
            m_vsData->setColWidthTwips(c, twips);
    }
}

void frmAdm_Generador::generateDescription()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // One registered row refuses the whole batch, so no description window opens for a partly
    // registered selection.
    for (int r : rows) {
        if (!m_vsData->text(r, admin::gcArticulo).isEmpty()) {
            ShowError(noDescriptionChange);
            return;
        }
    }
    auto &description = ui::form<frmAdm_GeneradorDescripcion>();
    // The window is prefilled with the common start of the selected KDX descriptions.
    description.setAddedText(selectedPrefix());
    description.showForm();
}

void frmAdm_Generador::generatePresentation()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    for (int r : rows) {
        // Compared as text, so an empty cell also counts as registered.
        if (m_vsData->text(r, admin::gcIdPresentacion) != QLatin1String("0")) {
            ShowError(noPresentationChange);
            return;
        }
    }
    ui::form<frmAdm_GeneradorTipos>().showForm();
}

void frmAdm_Generador::setKey()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const QString key = ui::InputBox(QStringLiteral("Ingrese Llave: "), QStringLiteral("Llave")).value_or(QString());
    // Cancel turns into an empty key through value_or. Answering yes then writes an empty key to
    // every selected row.
    if (key.isEmpty() &&
        !ui::AskYesNo(
            QStringLiteral("Se detecto que no ingreso datos o presiono cancelar, desea borrar la llave actual?"),
            QStringLiteral("Borrar")))
        return;
    Guarded([&] {
        for (int r : rows) {
            RunSql(QStringLiteral("Exec qOneSetArt @Opcion = '16', @Llave=") + db::sqlText(key) +
                   QStringLiteral(", @CodProd=") + db::sqlText(m_vsData->text(r, admin::gcCodigo)));
            // Each cell is updated only after its own statement has run.
            m_vsData->setText(r, admin::gcLlave, key);
        }
    });
    m_vsData->autoSizeCols(admin::gcLlave, admin::gcLlave);
    GridSize();
}

void frmAdm_Generador::listNotIncluded()
{
    Guarded([this] {
        db::Recordset rs = RunSql(QStringLiteral("Exec qOneGetArt @Opcion='16'"));
        const std::vector<QStringList> rows = ColumnTexts(rs, {QStringLiteral("CODPROD"), QStringLiteral("DESPROD")});
        // paintRow is not called here, so these rows get no progress colours.
        m_vsData->setDataRows(rows, 1);
        m_vsData->autoSizeCols(1);
        GridSize();
    });
}

} // namespace qinv
