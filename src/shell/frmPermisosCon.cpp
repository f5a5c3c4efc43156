/*
 * Builds the access-list window and keeps its list in step with the server. The constructor lays
 * out the button bar and a record header whose labels the opener fills, and wires Nuevo, Eliminar
 * and Salida. On activation LoadPermisos reads gPickListSql and lists the users by name. Eliminar
 * completes gAccessDeleteSql with the selected user and reloads. Nuevo hands over to the user pick
 * list, and onUnload resets gUserListSql and gives gCallerForm back its focus.
 */
#include "shell/frmPermisosCon.h"

#include <stdexcept>
#include <vector>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/frmCon_Usuarios.h"

namespace qinv {

frmPermisosCon::frmPermisosCon()
{
    setObjectName(QStringLiteral("frmPermisosCon"));
    setCaption(QStringLiteral("Form1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = ui::addNamed<QFrame>(layout, "Picture1");
    bar->setFrameShape(QFrame::StyledPanel);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(6, 4, 6, 4);
    auto *nuevo = ui::addNamed<QPushButton>(buttons, "cNuevo", QStringLiteral("Nuevo"));
    auto *eliminar = ui::addNamed<QPushButton>(buttons, "cEliminar", QStringLiteral("Eliminar"));
    buttons->addStretch();
    auto *salida = ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida"));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    auto *title = ui::addNamed<QLabel>(body, "lCatalogos", QStringLiteral("  Permisos"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    title->setFont(big);
    auto *record = new QGridLayout;
    record->setHorizontalSpacing(10);
    m_lTitulo = ui::named<QLabel>("lTitulo", QStringLiteral("FAMILIA:"));
    QFont bold = m_lTitulo->font();
    bold.setBold(true);
    m_lTitulo->setFont(bold);
    m_lId = ui::named<QLabel>("lId", QStringLiteral("Label2"));
    m_lDesc = ui::named<QLabel>("lDesc", QStringLiteral("Label2"));
    record->addWidget(m_lTitulo, 0, 0);
    record->addWidget(m_lId, 0, 1);
    record->addWidget(m_lDesc, 0, 2);
    record->setColumnStretch(2, 1);
    body->addLayout(record);
    m_lvData = ui::addNamed<ui::ListView>(body, "lvData");
    // Column 0 holds the user id and column 1 the name; LoadPermisos fills them in that order and
    // sorts by column 1.
    m_lvData->addColumn(QStringLiteral("CODIGO"), 1500);
    m_lvData->addColumn(QStringLiteral("USUARIO"), 4500);
    m_lvData->header()->setStretchLastSection(true);
    layout->addLayout(body, 1);
    resize(ui::twips(7200), ui::twips(5400));

    connect(nuevo, &QPushButton::clicked, this, &frmPermisosCon::nuevo);
    connect(eliminar, &QPushButton::clicked, this, &frmPermisosCon::eliminar);
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
}

void frmPermisosCon::onActivate()
{
    // The list is read again on each activation, inside Guarded, rather than once at load.
    Guarded([this] { LoadPermisos(); });
}

void frmPermisosCon::LoadPermisos()
{
    const db::Recordset rs = RunSql(gHand.gPickListSql);
    // Columns are found by name, so the statement may return them in any position and with other
    // columns beside them. If either is absent, the load throws before the list is touched.
    const int id = rs.columnIndex(QStringLiteral("IDUSUARIO"));
    const int nombre = rs.columnIndex(QStringLiteral("NOMBRE"));
    if (id < 0 || nombre < 0)
        throw std::runtime_error("La lista de usuarios con acceso no devolvió las columnas IDUSUARIO y NOMBRE.");
    std::vector<QStringList> rows;
    // recordCount is only an upper bound, because rows without a user id are skipped below.
    rows.reserve(size_t(rs.recordCount()));
    for (const QVariantList &row : rs.rows()) {
        const QVariant &user = row.value(id);
        // A row whose IDUSUARIO is missing or Null has no user to remove and is left out. A Null
        // NOMBRE only shows as an empty name.
        if (!user.isValid() || user.isNull())
            continue;
        rows.push_back({user.toString(), row.value(nombre).toString()});
    }
    // The old rows are cleared first, so a user removed on the server does not stay listed.
    // Sorting is set before the rows go in, so rows 07 Zoe and 12 Ana list Ana first.
    m_lvData->clear();
    // By name, whatever order the server gives.
    m_lvData->setSortKey(1);
    m_lvData->setSortOrder(Qt::AscendingOrder);
    m_lvData->setSorted(true);
    m_lvData->addItems(rows);
}

void frmPermisosCon::nuevo()
{
    // The pick list returns through gCallerForm2, which leaves gCallerForm holding this window's
    // own opener for onUnload.
    gHand.gCallerForm2 = this;
    setEnabled(false);
    ui::form<frmCon_Usuarios>().showForm();
}

void frmPermisosCon::eliminar()
{
    const int row = m_lvData->selectedRow();
    if (m_lvData->count() == 0 || row < 0)
        return;
    // The selected row's text, quoted by db::sqlText, is appended to the opener's delete prefix as
    // its @IDUSUARIO argument.
    const QString sql = gAccess.gAccessDeleteSql + QStringLiteral(",@IDUSUARIO=") + db::sqlText(m_lvData->text(row));
    Guarded([&] {
        gDb.gSqlText = sql;
        RunSql(sql);
        // This reload runs only when the delete did not throw, so a failed delete leaves the list
        // as it was.
        LoadPermisos();
    });
}

void frmPermisosCon::onUnload()
{
    // Only some openers name their candidates; the next opener that does not
    // must find every user again, not the candidates left by this one.
    gAccess.gUserListSql = DefaultUserListSql();
    // With no window in gCallerForm nothing is re-enabled, but gUserListSql has already been reset
    // either way.
    if (QWidget *caller = gHand.gCallerForm.data()) {
        caller->setEnabled(true);
        caller->show();
        ui::activate(caller);
    }
}

} // namespace qinv
