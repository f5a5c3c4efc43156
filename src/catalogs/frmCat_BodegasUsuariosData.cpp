/*
 * Edits one user's rights at the warehouse named by the users window. The nine check boxes on the
 * first tab follow WarehouseRights. The second tab lists the warehouses the user may transfer to,
 * and each tick there is written to the server the moment it changes. A new row starts with an
 * editable user id; leaving that box asks the server about the user, and a user who already has
 * rights here is loaded and edited in place. Saving sends every right through vekSetBodegas,
 * option 05 for a new row or 06 with the change text from m_log, then reads the users list again;
 * a saved new row stays open as an existing one so its destinations can be ticked.
 */
#include "catalogs/frmCat_BodegasUsuariosData.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "catalogs/AuditBlock.h"
#include "catalogs/CatalogAnswers.h"
#include "catalogs/HeaderRow.h"
#include "catalogs/LookupBox.h"
#include "catalogs/frmCat_BodegasUsuarios.h"
#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Transfers grid: column 1 is the tick, 2 the warehouse code and 3 its name; column 0 is the fixed
// column.
constexpr int colTick = 1;
constexpr int colCodigoBodegasUsuariosData = 2;

CatalogEdit::Design designBodegasUsuariosData()
{
    CatalogEdit::Design d;
    d.name = "frmCat_BodegasUsuariosData";
    d.caption = QStringLiteral("Usuarios por Bodega");
    d.centralOnly = false;
    d.escMovesBack = true;
    d.readOnce = true;
    d.widthTwips = 8400;
    d.heightTwips = 7800;
    return d;
}

// Null when the users window is not open.
frmCat_BodegasUsuarios *usersWindowBodegasUsuariosData()
{
    return ui::FormRegistry::find<frmCat_BodegasUsuarios>();
}

} // namespace

frmCat_BodegasUsuariosData::frmCat_BodegasUsuariosData() : CatalogEdit(designBodegasUsuariosData())
{
    auto *heading = HeaderRow(QStringLiteral("Bodega:"), {{&m_lblBodega, "lblBodega"}});
    bodyLayout()->insertLayout(0, heading);

    m_tabs = ui::named<QTabWidget>("SSTab1");
    auto *general = new QWidget;
    auto *form = new QGridLayout(general);
    form->setHorizontalSpacing(8);
    m_IdUsuario = ui::named<QLineEdit>("IdUsuario");
    // User ids are at most 20 characters; the box is sized for about 22 average characters.
    m_IdUsuario->setMaxLength(20);
    m_IdUsuario->setFixedWidth(m_IdUsuario->fontMetrics().averageCharWidth() * 22);
    m_Nombre = ui::named<QLineEdit>("Nombre");
    m_Nombre->setReadOnly(true);
    m_Nombre->setFocusPolicy(Qt::NoFocus);
    form->addWidget(new QLabel(QStringLiteral("Id Usuario:")), 0, 0, Qt::AlignRight);
    form->addWidget(m_IdUsuario, 0, 1, Qt::AlignLeft);
    form->addWidget(new QLabel(QStringLiteral("Nombre:")), 1, 0, Qt::AlignRight);
    form->addWidget(m_Nombre, 1, 1);
    m_tabs->addTab(general, QStringLiteral("Generales"));
    bodyLayout()->insertWidget(1, m_tabs, 1);
    // Focus runs from the user id through the nine boxes in table order.
    chainFocus(m_IdUsuario);
    int row = 2;
    for (const WarehouseRight &r : WarehouseRights()) {
        auto *box = ui::named<QCheckBox>(r.box);
        // Box i sits at grid row i + 2, below the id and name rows, and is reached everywhere else
        // as right(i).
        m_rights[size_t(row - 2)] = box;
        form->addWidget(new QLabel(QLatin1String(r.label)), row, 0, Qt::AlignRight);
        form->addWidget(box, row, 1);
        ++row;
        chainFocus(box);
    }
    // One line per right, worded by the box's state and naming the user; the
    // change text takes the entry by transfer before the exit, unlike the save.
    for (const int i : {0, 2, 1, 3, 4, 5, 6, 7, 8}) {
        const QString ending = QLatin1String(WarehouseRights()[size_t(i)].ending);
        // The line reads the user id when the text is built, not when it is registered. For
        // example, unticking Ajustes for U01 gives "El usuario Elimino al usuario [U01] para
        // efectuar Ajustes Directos".
        m_log.addFlag(right(i), [this, ending](bool on) -> QString {
            return QStringLiteral("El usuario ") + (on ? QStringLiteral("Asigno") : QStringLiteral("Elimino")) +
                   QStringLiteral(" al usuario [") + m_IdUsuario->text() + ending;
        });
    }
    form->setRowStretch(row, 1);
    form->setColumnStretch(1, 1);

    auto *transfers = new QWidget;
    auto *transfersLayout = new QVBoxLayout(transfers);
    m_vsData = ui::addNamed<ui::Grid>(transfersLayout, "vsData");
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    // Four columns: the fixed column 0, the tick, the code and the name.
    m_vsData->setCols(4);
    m_vsData->setText(0, colTick, QStringLiteral("*"));
    m_vsData->setText(0, colCodigoBodegasUsuariosData, QStringLiteral("Codigo"));
    m_vsData->setText(0, 3, QStringLiteral("Nombre"));
    m_vsData->setColWidthTwips(0, 240);
    m_vsData->setColCheckBox(colTick, true);
    // Only the tick can be changed.
    m_vsData->setEditable(true);
    for (int c = 0; c < 4; ++c)
        m_vsData->setColEditable(c, c == colTick);
    m_tabs->addTab(transfers, QStringLiteral("Puede Trasladar a:"));

    m_audit = new AuditBlock;
    bodyLayout()->insertWidget(2, m_audit);

    // The lookup button on the user id opens the user query for that box.
    new LookupBox(m_IdUsuario, [this] { openUserLookup(); });
    // The user is checked when a new row's box is left for another control.
    ui::CheckOnLeave(m_IdUsuario, [this] { return !m_isNew || onUserLeft(); },
                     {findChild<QPushButton *>(QStringLiteral("btRegresar"))});
    setFirstField(m_IdUsuario);

    // The destinations are read again every time their tab is chosen; the tab is enabled only once
    // the row exists on the server.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            loadDestinations();
    });
    connect(m_vsData, &ui::Grid::afterEdit, this, &frmCat_BodegasUsuariosData::onDestinationEdited);
}

QCheckBox *frmCat_BodegasUsuariosData::right(int index) const
{
    return m_rights[size_t(index)];
}

QString frmCat_BodegasUsuariosData::warehouse() const
{
    const auto *users = usersWindowBodegasUsuariosData();
    // Without the users window there is no warehouse code, so building any statement that names it
    // throws.
    if (!users)
        throw std::runtime_error("La lista de usuarios de la bodega ya no está abierta.");
    return users->IdBodega()->text();
}

void frmCat_BodegasUsuariosData::onLoad()
{
    CatalogEdit::onLoad();
    // The users window sets gNewRecord just before it opens this one.
    m_isNew = gHand.gNewRecord;
    // The destinations tab stays disabled until showRow or a new row's save enables it.
    m_tabs->setTabEnabled(1, false);
    m_tabs->setCurrentIndex(0);
    m_IdUsuario->setEnabled(m_isNew);
}

QString frmCat_BodegasUsuariosData::userStatement() const
{
    return db::Exec(QStringLiteral("Exec vekGetBodegas"))
        .text(QStringLiteral("Opcion"), QStringLiteral("17"))
        .text(QStringLiteral("IdUsuario"), m_IdUsuario->text())
        .text(QStringLiteral("IdBodega"), warehouse());
}

void frmCat_BodegasUsuariosData::showRow(const db::Recordset &answer)
{
    // All values are read from the answer before any control is touched.
    const QString name = answer[QStringLiteral("Nombre")].textOr(QString());
    std::vector<bool> granted;
    for (const WarehouseRight &r : WarehouseRights())
        granted.push_back(answer[QLatin1String(r.column)].intOr(0) == 1);
    m_audit->showRecord(answer, AuditBlock::Shown::Stamped);
    m_Nombre->setText(name);
    for (int i = 0; i < int(granted.size()); ++i)
        right(i)->setChecked(granted[size_t(i)]);
    // The base of the change text is taken after the boxes hold the loaded values, so only later
    // edits produce lines.
    m_log.recordLoaded();
    // From here on the row is an existing one: the id is locked and a save uses option 06.
    m_isNew = false;
    m_IdUsuario->setEnabled(false);
    m_tabs->setTabEnabled(1, true);
}

bool frmCat_BodegasUsuariosData::readRecord()
{
    return ReadRecord([this] { return gDb.gSqlText = userStatement(); },
                      [this](const db::Recordset &answer) { showRow(answer); });
}

QString frmCat_BodegasUsuariosData::changeText() const
{
    // A new row sends no change text, and its insert passes an empty log.
    return m_isNew ? QString() : m_log.text();
}

bool frmCat_BodegasUsuariosData::onUserLeft()
{
    bool known = true;
    Guarded([&] {
        gDb.gSqlText = userStatement();
        const db::Recordset answer = RunSql(gDb.gSqlText);
        // An empty answer leaves the user accepted.
        if (answer.eof())
            return;
        // RCode 0 is an error worded by the server, and it makes the leave check fail. RCode 1 is
        // a known user without rights here, shown by name only. Any other value passes without a
        // change.
        switch (answer[QStringLiteral("RCode")].intOr(-1)) {
        case 0:
            ShowError(answer[QStringLiteral("Error")].textOr(QString()));
            known = false;
            break;
        case 1:
            m_Nombre->setText(answer[QStringLiteral("Nombre")].textOr(QString()));
            break;
        case 2:
            // The user already has rights here: the window now changes them.
            showRow(answer);
            break;
        default:
            break;
        }
    });
    return known;
}

void frmCat_BodegasUsuariosData::openUserLookup()
{
    ConsultasRequest request;
    // The chosen code is written into the user id box.
    request.kind = 28;
    request.mode = QStringLiteral("NOR");
    request.codeBox = m_IdUsuario;
    Guarded([&] { openConsultas(this, request); });
}

QString frmCat_BodegasUsuariosData::saveStatement(const QString &option, const QString &log) const
{
    QString sql = QStringLiteral("Exec vekSetBodegas @Opcion=") + db::sqlText(option) + QStringLiteral(",@IdBodega=") +
                  db::sqlText(warehouse()) + QStringLiteral(",@IdUsuario=") + db::sqlText(m_IdUsuario->text());
    // One parameter per right, in table order, 1 when ticked and 0 otherwise. For example, with
    // only Ajustes and Costo ticked the list reads
    // @Ajustes=1,@TraSalida=0,@TraEntrada=0,@InventarioFisico=0,@Costo=1, then 0 for the remaining
    // four.
    for (int i = 0; i < int(WarehouseRights().size()); ++i)
        sql += QStringLiteral(",@") + QLatin1String(WarehouseRights()[size_t(i)].column) + QLatin1Char('=') +
               (right(i)->isChecked() ? QLatin1Char('1') : QLatin1Char('0'));
    return sql + QStringLiteral(",@Usuario=") + db::sqlText(gLogin.gIdUsuario) + QStringLiteral(",@sLog=") +
           db::sqlText(log);
}

QString frmCat_BodegasUsuariosData::insertStatement()
{
    return saveStatement(QStringLiteral("05"), QString());
}

QString frmCat_BodegasUsuariosData::modifyStatement()
{
    return saveStatement(QStringLiteral("06"), changeText());
}

void frmCat_BodegasUsuariosData::grabar()
{
    // Taken before saving, because every later step depends on whether this save was an insert.
    const bool wasNew = m_isNew;
    QDateTime created;
    QDateTime changed;
    const bool saved = Guarded([&] {
        gDb.gSqlText = wasNew ? insertStatement() : modifyStatement();
        RunSql(gDb.gSqlText);
    });
    // A failed save changes nothing in the window or the list.
    if (!saved)
        return;
    // The users list is read again if it is still open.
    if (auto *users = usersWindowBodegasUsuariosData())
        users->GetBodUsuarios();
    // An existing row closes after its save.
    if (!wasNew) {
        unload();
        return;
    }
    // The new row stays open for its destinations; its rights are now the
    // base of the next change text.
    Guarded([&] {
        // The audit block is filled from the server clock, read once for the created stamp and
        // once for the changed stamp, both credited to the logged-in user.
        created = GetServerDateTime();
        changed = GetServerDateTime();
    });
    m_audit->showValues(gLogin.gIdUsuario, FormatStamp(created), gLogin.gIdUsuario, FormatStamp(changed));
    m_log.recordLoaded();
    m_isNew = false;
    m_IdUsuario->setEnabled(false);
    m_tabs->setTabEnabled(1, true);
}

void frmCat_BodegasUsuariosData::loadDestinations()
{
    Guarded([this] {
        gDb.gSqlText = db::Exec(QStringLiteral("Exec vekGetBodegas"))
                           .text(QStringLiteral("Opcion"), QStringLiteral("18"))
                           .text(QStringLiteral("IdUsuario"), m_IdUsuario->text())
                           .text(QStringLiteral("IdBodega"), warehouse());
        db::Recordset rs = RunSql(gDb.gSqlText);
        std::vector<std::pair<bool, QStringList>> rows;
        // A destination counts as allowed only when Activa is exactly 1.
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({rs[QStringLiteral("Activa")].intOr(0) == 1,
                            {rs[QStringLiteral("IdBodega")].textOr({}), rs[QStringLiteral("Nombre")].textOr({})}});
        // The rows are gathered first and the grid is cleared only after the read, so a read that
        // fails leaves the previous rows.
        m_vsData->clearRows();
        for (const auto &[active, cells] : rows) {
            // Two empty cells fill columns 0 and 1, so the code and the name land in columns 2 and
            // 3; the tick is then set on the returned row.
            const int r = m_vsData->addRow(QStringList{QString(), QString()} + cells);
            m_vsData->setChecked(r, colTick, active);
        }
        m_vsData->autoSizeCols(1);
    });
}

void frmCat_BodegasUsuariosData::onDestinationEdited(int row, int col, const QString &, const QString &)
{
    // Only the tick column triggers a write.
    if (col != colTick)
        return;
    const bool active = m_vsData->checked(row, colTick);
    const bool written = Guarded([&] {
        // Option 07 sets one destination, IdBodegaHacia, for this user at this warehouse; @Activa
        // and @Usuario are appended to the statement text after str().
        gDb.gSqlText = db::Exec(QStringLiteral("Exec vekSetBodegas"))
                           .text(QStringLiteral("Opcion"), QStringLiteral("07"))
                           .text(QStringLiteral("IdUsuario"), m_IdUsuario->text())
                           .text(QStringLiteral("IdBodega"), warehouse())
                           .text(QStringLiteral("IdBodegaHacia"), m_vsData->text(row, colCodigoBodegasUsuariosData))
                           .str() +
                       QStringLiteral(", @Activa=") + (active ? QLatin1Char('1') : QLatin1Char('0')) +
                       QStringLiteral(",@Usuario=") + db::sqlText(gLogin.gIdUsuario);
        RunSql(gDb.gSqlText);
    });
    // When the write fails the tick is put back, so the grid keeps showing the server's state.
    if (!written)
        m_vsData->setChecked(row, colTick, !active);
}

} // namespace qinv
