/*
 * Edits the list of companies in the connections INI file as a grid with a fixed heading row and a
 * fixed first column, one data row per connection numbered 1..n in "#". Toolbar actions add or
 * edit through frmCat_ConexionesData, whose result comes back through applyDetail, or delete and
 * move rows; each change calls markModified. On closing, when the file was read and the tag reads
 * "S", the grid is written back whole. After a successful close the login window reloads its list.
 */
#include "shell/frmCat_Conexiones.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/ini/Ini.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Twips.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/fLogin.h"
#include "shell/frmCat_ConexionesData.h"

namespace qinv {

frmCat_Conexiones::frmCat_Conexiones()
{
    setObjectName(QStringLiteral("frmCat_Conexiones"));
    setCaption(QStringLiteral("Empresas"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = ui::AddToolbar(layout);
    // The tooltip of "Subir" has always read so.
    ui::AddToolButtons(
        m_toolbar, this,
        {
            {"N", "Nueva", "Agregar Conexion", QStyle::SP_FileIcon, [this] { nueva(); }},
            {"M", "Modificar", "Modificar Conexion", QStyle::SP_FileDialogDetailedView, [this] { modificar(); }},
            {"E", "Eliminar", "Eliminar Conexion", QStyle::SP_TrashIcon, [this] { eliminar(); }},
            {"U", "Subir", "Subir Prioriodad", QStyle::SP_ArrowUp, [this] { subir(); }},
            {"B", "Bajar", "Bajar Prioridad", QStyle::SP_ArrowDown, [this] { bajar(); }},
            {"S", "Regresar", "Regresar", QStyle::SP_ArrowBack, nullptr},
        });

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    m_vsData->setCols(ColumnCount);
    // Headings are read by column index up to ColumnCount, so the array needs one entry per column
    // in the order of the Col constants.
    const char *headings[] = {"", "#", "Empresa", "Servidor", "WS1", "WS2", "WebService"};
    for (int c = 0; c < ColumnCount; ++c)
        m_vsData->setText(0, c, QString::fromLatin1(headings[c]));
    m_vsData->setColCheckBox(ColWebService, true);
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vsData->setSelectionMode(QAbstractItemView::SingleSelection);

    resize(ui::twips(10800), ui::twips(4800));
}

void frmCat_Conexiones::onLoad()
{
    // The tag starts at "N" on every load, so a close writes the file only after a change made in
    // this session.
    setTag(QStringLiteral("N"));
    gConnections.gIniFile = ConexionesIniFile();
    const IniText ini(gConnections.gIniFile);
    // The list is written back whole on closing: read from a file that could not be read, it would drop
    // every connection the file holds.
    if (!ini.isRead()) {
        ShowIniUnreadable(gConnections.gIniFile, ini.failure());
        ui::noteFailedStep();
        return;
    }
    // Set only after a successful read; onQueryUnload and onUnload both test it before touching
    // the file or the login list.
    m_fileRead = true;
    const int n = ReadConexionesCount(ini);
    m_vsData->clearRows();
    for (int i = 1; i <= n; ++i) {
        const Conexion row = ReadConexion(ini, i, QStringLiteral("0"));
        // Column 0 stays blank and "#" gets i; setRowValues fills the other columns.
        const int r = m_vsData->addRow(QStringList{QString(), QString::number(i)});
        setRowValues(r, row);
    }
    m_vsData->autoSizeCols(ColNumero);
    // Row 0 is the heading, so row 1 is the first connection.
    if (m_vsData->dataRows() > 0)
        m_vsData->setRow(1);
}

bool frmCat_Conexiones::onQueryUnload()
{
    if (!m_fileRead || tag() != QLatin1String("S"))
        return true;
    // An empty result means the file was written; otherwise it is the message to show. rows()
    // hands the connections over in grid order from the top.
    const QString notSaved = WriteIniSettings(gConnections.gIniFile, ConexionesValues(rows()));
    if (notSaved.isEmpty())
        return true;
    // Closed at once, the window would take with it every change the file did not keep.
    m_changesLost = ui::AskYesNo(notSaved + QStringLiteral("\n\nLos cambios de la lista de empresas no se guardaron. "
                                                           "¿Desea cerrar la ventana y perderlos?"),
                                 QStringLiteral("Error"), ui::Icon::Critical);
    return m_changesLost;
}

void frmCat_Conexiones::onUnload()
{
    // After a file this window could not read, the login keeps its list rather than say so again; after
    // a save that failed, it lists what it listed.
    if (!m_fileRead || m_changesLost)
        return;
    // find gives null when the login window is not loaded.
    if (fLogin *login = ui::FormRegistry::find<fLogin>())
        login->CargarConexiones();
}

std::vector<Conexion> frmCat_Conexiones::rows() const
{
    std::vector<Conexion> out;
    // Starts below the heading and ignores "#", so the position in the grid alone decides the
    // order.
    for (int r = 1; r < m_vsData->rows(); ++r) {
        Conexion row;
        row.nombre = m_vsData->text(r, ColEmpresa);
        row.server = m_vsData->text(r, ColServidor);
        row.ws1 = m_vsData->text(r, ColWS1);
        row.ws2 = m_vsData->text(r, ColWS2);
        // Stored as "1" or "0", the text setRowValues compares against and that fLogin reads as
        // non-zero or zero.
        row.webservice = m_vsData->checked(r, ColWebService) ? QStringLiteral("1") : QStringLiteral("0");
        out.push_back(row);
    }
    return out;
}

void frmCat_Conexiones::setRowValues(int row, const Conexion &values)
{
    m_vsData->setText(row, ColEmpresa, values.nombre);
    m_vsData->setText(row, ColServidor, values.server);
    m_vsData->setText(row, ColWS1, values.ws1);
    m_vsData->setText(row, ColWS2, values.ws2);
    // Anything other than "1", such as "" or "2", shows as unchecked.
    m_vsData->setChecked(row, ColWebService, values.webservice == QLatin1String("1"));
}

bool frmCat_Conexiones::hasCurrentDataRow() const
{
    const int row = m_vsData->row();
    // rows() counts the heading row too, so the data rows are 1..rows()-1.
    return row >= 1 && row < m_vsData->rows();
}

void frmCat_Conexiones::nueva()
{
    auto &detail = ui::form<frmCat_ConexionesData>();
    detail.pTag()->setText(QStringLiteral("N"));
    // The next number follows the last one: with 3 data rows the new connection gets "4".
    detail.Correlativo()->setText(QString::number(m_vsData->dataRows() + 1));
    detail.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

void frmCat_Conexiones::modificar()
{
    if (!hasCurrentDataRow())
        return;
    const int row = m_vsData->row();
    auto &detail = ui::form<frmCat_ConexionesData>();
    detail.pTag()->setText(QStringLiteral("M"));
    // The grid row travels in the detail window's tag, beside "M" in its pTag box.
    detail.setTag(QString::number(row));
    detail.Correlativo()->setText(m_vsData->text(row, ColNumero));
    detail.Descripcion()->setText(m_vsData->text(row, ColEmpresa));
    detail.Servidor()->setText(m_vsData->text(row, ColServidor));
    detail.WS1()->setText(m_vsData->text(row, ColWS1));
    detail.WS2()->setText(m_vsData->text(row, ColWS2));
    detail.WebService()->setChecked(m_vsData->checked(row, ColWebService));
    detail.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

void frmCat_Conexiones::eliminar()
{
    if (!hasCurrentDataRow())
        return;
    const int row = m_vsData->row();
    if (!ui::AskYesNo(QStringLiteral("Desea eliminar la conexion [") + m_vsData->text(row, ColEmpresa) +
                          QStringLiteral("]?"),
                      QStringLiteral("Eliminar?")))
        return;
    // After the removal "#" is renumbered from the top so it has no gap: deleting row 2 of 4 turns
    // the old "3" and "4" into "2" and "3".
    m_vsData->removeRow(row);
    for (int r = 1; r < m_vsData->rows(); ++r)
        m_vsData->setText(r, ColNumero, QString::number(r));
    markModified();
}

void frmCat_Conexiones::subir()
{
    // Row 1 is the top data row and cannot move up.
    if (hasCurrentDataRow() && m_vsData->row() >= 2)
        exchangeWithRow(m_vsData->row() - 1);
}

void frmCat_Conexiones::bajar()
{
    // rows() - 1 is the last data row, which cannot move down.
    if (hasCurrentDataRow() && m_vsData->row() < m_vsData->rows() - 1)
        exchangeWithRow(m_vsData->row() + 1);
}

// The current row and `other` change places; "#" stays where it was, so it
// still reads 1..n from the top, and the moved row stays current.
void frmCat_Conexiones::exchangeWithRow(int other)
{
    const int row = m_vsData->row();
    // The values are read before either row is written, so neither is overwritten first. Grid row
    // r is all[r - 1]: moving row 3 up writes all[1] into row 3 and all[2] into row 2.
    const std::vector<Conexion> all = rows();
    setRowValues(row, all[size_t(other - 1)]);
    setRowValues(other, all[size_t(row - 1)]);
    m_vsData->setRow(other);
    markModified();
}

void frmCat_Conexiones::applyDetail(const QString &mode, int row, const QString &numero, const Conexion &values)
{
    if (mode == QLatin1String("M")) {
        // An edit for a row no longer in the grid is ignored.
        if (row < 1 || row >= m_vsData->rows())
            return;
        setRowValues(row, values);
    } else {
        // Any mode other than "M" appends a row with the number the detail window holds, and "#"
        // is widened to fit it.
        const int added = m_vsData->addRow(QStringList{QString(), numero});
        setRowValues(added, values);
    }
    m_vsData->autoSizeCols(ColNumero);
    markModified();
}

} // namespace qinv
