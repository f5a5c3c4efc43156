/*
 * The warehouse list. Enter in the search box builds a vekGetBodegas option G statement and reads
 * the grid with it. The buttons check rights and then open the warehouse's edit, users, locations
 * or invoicing window by its registered name. m_listSql keeps the last search's statement, so
 * GetDataBodegas can read the grid again after the edit window saves. Child windows get their
 * caption, tag and IdBodega label before they are shown. gHand.gNewRecord tells the edit window
 * whether to start blank or to read the selected warehouse.
 */
#include "catalogs/frmCat_BodegasCon.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "catalogs/CatalogAnswers.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Grid columns of the answer's fields. Column 0 is the 240-wide first one, and Estado in column 4
// is shown but never read back.
constexpr int colCodigo = 1;
constexpr int colNombre = 2;
constexpr int colTipo = 3;

const QString editWindow = QStringLiteral("frmCat_BodegasData");
const QString usersWindow = QStringLiteral("frmCat_BodegasUsuarios");
const QString locationsWindow = QStringLiteral("frmCat_BodegasUbicaciones");
const QString invoicingWindow = QStringLiteral("frmCat_BodegasFactura");
// The menu option that CheckMenuPermission is asked about by every action here.
const QString optionX09 = QStringLiteral("X09");

} // namespace

frmCat_BodegasCon::frmCat_BodegasCon()
    : GridCatalog(
          "frmCat_BodegasCon", QStringLiteral("Bodegas"),
          {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Tipo"), QStringLiteral("Estado")},
          {240, 1000, 4200, 900, 900})
{
    addButtons({
        {"N", QStringLiteral("Nuevo"), QStringLiteral("Agregar Registro"), QStyle::SP_FileIcon, [this] { nuevo(); }},
        {"M", QStringLiteral("Modificar"), QStringLiteral("Modificar Registro"), QStyle::SP_FileDialogDetailedView,
         [this] { modificar(); }},
        {"PM", QStringLiteral("Permisos"), QStringLiteral("Permisos por Movimiento de Inventario"),
         QStyle::SP_FileDialogListView, [this] { permisos(); }},
        {"AD", QStringLiteral("Administradores"), QStringLiteral("Administradores"), QStyle::SP_DirHomeIcon,
         [this] { administradores(); }},
        {"UB", QStringLiteral("Ubicaciones"), QStringLiteral("Ubicaciones para Inventario Fisico"), QStyle::SP_DirIcon,
         [this] { ubicaciones(); }},
        {"FAC", QStringLiteral("Datos Factura"), QString(), QStyle::SP_FileDialogContentsView,
         [this] { datosFactura(); }},
        // The tool tip has always read so.
        {"S", QStringLiteral("Salir"), QStringLiteral("Menun Principal"), QStyle::SP_ArrowBack, nullptr},
    });
    // The box is added to the header. Enter in it is caught by this window's eventFilter, and
    // focus given to the window goes to it.
    m_tConsulta = ui::addNamed<QLineEdit>(headerLayout(), "tConsulta");
    m_tConsulta->setMaxLength(50);
    InstallUpperCase(m_tConsulta);
    m_tConsulta->installEventFilter(this);
    setFocusProxy(m_tConsulta);
    // A double-click on a cell acts like the Modificar button, selection check included.
    connect(vsData(), &ui::Grid::cellDoubleClicked, this, &frmCat_BodegasCon::modificar);
    resize(ui::twips(9000), ui::twips(6600));
}

void frmCat_BodegasCon::onLoad()
{
    buildListStatement();
    // The grid starts empty at each load. The type column is hidden when gSys.gStrucAP is "1".
    vsData()->clearRows();
    vsData()->setColHidden(colTipo, gSys.gStrucAP == QLatin1String("1"));
}

// Only the search text varies. db::sqlText turns the box's text into the statement's literal, and
// the result is kept until the next Enter.
void frmCat_BodegasCon::buildListStatement()
{
    // The blanks around the option's "=" are part of the statement.
    m_listSql = QStringLiteral("EXEC vekGetBodegas @OPCION = 'G', @CONSULTA=") + db::sqlText(m_tConsulta->text());
}

void frmCat_BodegasCon::GetDataBodegas()
{
    Guarded([this] {
        gDb.gSqlText = m_listSql;
        showRows(ColumnTexts(RunSql(m_listSql), {QStringLiteral("IdBodega"), QStringLiteral("Nombre"),
                                                 QStringLiteral("Tipo"), QStringLiteral("Estado")}),
                 true);
    });
}

bool frmCat_BodegasCon::eventFilter(QObject *watched, QEvent *event)
{
    // Only Return or Enter in the search box is taken: it rebuilds the statement from the current
    // text and reads the grid. Every other key goes on to GridCatalog.
    if (watched == m_tConsulta && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            buildListStatement();
            GetDataBodegas();
            return true;
        }
    }
    return GridCatalog::eventFilter(watched, event);
}

QString frmCat_BodegasCon::currentCode() const
{
    const int row = currentDataRow();
    // A code is given only for a row above 0; otherwise the result is empty.
    return row > 0 ? vsData()->text(row, colCodigo) : QString();
}

QString frmCat_BodegasCon::currentName() const
{
    const int row = currentDataRow();
    return row > 0 ? vsData()->text(row, colNombre) : QString();
}

bool frmCat_BodegasCon::mayWorkWithSelected()
{
    // X09 is asked first. Only when that fails is the administrator check of the selected code
    // asked; the one message shown is the final refusal.
    if (CheckMenuPermission(optionX09, gLogin.gIdUsuario, true, QString()))
        return true;
    if (CheckBodegaAccess(currentCode(), gLogin.gIdUsuario, true))
        return true;
    ShowError(QStringLiteral("No posee acceso a esta Opcion, Consulte con el Administrador del Sistema"));
    return false;
}

void frmCat_BodegasCon::openChild(const QString &window, const QString &caption, const QString &tag,
                                  const QString &labelIdBodega)
{
    // A null argument leaves that part as it is. Ubicaciones passes QString() for the label, so
    // only a null string, not an empty one, skips a part.
    ui::Form &child = Window(window);
    if (!caption.isNull())
        child.setCaption(caption);
    if (!tag.isNull())
        child.setTag(tag);
    if (!labelIdBodega.isNull())
        WindowControl<QLabel>(child, QStringLiteral("IdBodega")).setText(labelIdBodega);
    // Whatever the window does when it closes, the list is usable again.
    child.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

void frmCat_BodegasCon::openEdit()
{
    // Window loads the edit window, and its load reads gHand.gNewRecord, so the callers set the
    // flag before this call.
    ui::Form &edit = Window(editWindow);
    // A warehouse that could not be read has closed its window while loading.
    if (edit.isUnloading())
        return;
    // The edit window does not take the focus back to the list.
    edit.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::Enable);
}

void frmCat_BodegasCon::nuevo()
{
    Guarded([this] {
        if (!CheckMenuPermission(optionX09, gLogin.gIdUsuario, false, QString()))
            return;
        // Set before openEdit, because the edit window reads it while it loads.
        gHand.gNewRecord = true;
        openEdit();
    });
}

void frmCat_BodegasCon::modificar()
{
    // With no selected row the button does nothing, not even a rights check.
    if (currentDataRow() < 0)
        return;
    Guarded([this] {
        if (!mayWorkWithSelected())
            return;
        // The edit window then reads the selected warehouse's code from this list.
        gHand.gNewRecord = false;
        openEdit();
    });
}

void frmCat_BodegasCon::permisos()
{
    if (currentDataRow() < 0)
        return;
    Guarded([this] {
        // The same users window serves Permisos with tag "P" and Administradores with tag "A". The
        // caption reads, for example, "Usuarios -> 01 - NORTE".
        if (mayWorkWithSelected())
            openChild(usersWindow,
                      QStringLiteral("Usuarios -> ") + currentCode() + QStringLiteral(" - ") + currentName(),
                      QStringLiteral("P"), currentCode());
    });
}

void frmCat_BodegasCon::administradores()
{
    if (currentDataRow() < 0)
        return;
    Guarded([this] {
        // Administrators of the warehouse without X09 are not admitted here.
        if (CheckMenuPermission(optionX09, gLogin.gIdUsuario, false, QString()))
            openChild(usersWindow,
                      QStringLiteral("Administradores -> ") + currentCode() + QStringLiteral(" - ") + currentName(),
                      QStringLiteral("A"), currentCode());
    });
}

void frmCat_BodegasCon::ubicaciones()
{
    if (currentDataRow() < 0)
        return;
    Guarded([this] {
        // For locations the code goes as the window's tag and no label is set; the caption reads,
        // for example, "[01] [NORTE]".
        if (mayWorkWithSelected())
            openChild(locationsWindow,
                      QStringLiteral("[") + currentCode() + QStringLiteral("] [") + currentName() + QStringLiteral("]"),
                      currentCode(), QString());
    });
}

void frmCat_BodegasCon::datosFactura()
{
    // The invoicing data are kept by another part of the program, which may
    // not be installed: then the button does nothing.
    if (currentDataRow() < 0 || !IsWindowRegistered(invoicingWindow))
        return;
    Guarded([this] {
        // The window is looked up only after IsWindowRegistered has found its name.
        ui::Form &invoicing = Window(invoicingWindow);
        QLabel &label = WindowControl<QLabel>(invoicing, QStringLiteral("IdBodega"));
        label.setText(QStringLiteral("[") + currentCode() + QStringLiteral("] [") + currentName() +
                      QStringLiteral("]"));
        // The code goes both where the invoicing window's design keeps it
        // (the label's Tag) and on the window, as for the other windows.
        SetControlTag(&label, currentCode());
        invoicing.setTag(currentCode());
        // Like the other child windows, the list is disabled while this one is open and is enabled
        // and focused again when it closes.
        invoicing.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
    });
}

} // namespace qinv
