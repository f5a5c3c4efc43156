/*
 * Builds the count list. A toolbar of ten actions sits above a five-column list whose statement is
 * kept in the hidden getSQL label. Each action is paired with a Needs level that decides whether
 * it is enabled and is checked again when it is triggered. GetDataIF runs the statement, first
 * building a default for the month's pending counts when it is empty. It then refills the list,
 * selects the first row and updates the actions against the new selection. Most actions open
 * another window with this list disabled or hidden. They pass the selected count's number through
 * a tag, a control's text or shared session globals.
 */
#include "counts/frmMov_InventariosSel.h"

#include <map>
#include <string>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "counts/InventarioFisicoSql.h"
#include "counts/frmMov_InventarioFisicoCon.h"
#include "counts/frmMov_InventarioToken.h"
#include "counts/frmMov_InventariosNew.h"
#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/frmPermisosCon.h"

namespace qinv {

namespace {

// The state code of a count in process; it serves both as the Pending test in allowed and as the
// state filter of the default statement.
const QString pendingInventariosSel = QStringLiteral("P");

} // namespace

frmMov_InventariosSel::frmMov_InventariosSel()
{
    setObjectName(QStringLiteral("frmMov_InventariosSel"));
    setCaption(QStringLiteral("Conteos de Inventario"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = ui::AddToolbar(layout);
    // Each key must appear in the icon map of addToolButton, because the lookup there uses at and
    // would throw on an unknown key.
    addToolButton("Fl", "Filtro", "Aplicar filtro a lista", Needs::Nothing, &frmMov_InventariosSel::filtro);
    addToolButton("Nu", "Nuevo", "Nuevo Conteo de Inventario", Needs::Nothing, &frmMov_InventariosSel::nuevo);
    addToolButton("An", "Anular", "Anular Conteo de Inventario", Needs::Row, &frmMov_InventariosSel::AnnulConteo);
    addToolButton("Ac", "Actualizar", "Actualizar Conteo de Inventario", Needs::Pending,
                  &frmMov_InventariosSel::actualizar);
    addToolButton("Cm", "Conteo Manual", "Ingreso de Conteo Manual", Needs::Pending,
                  &frmMov_InventariosSel::conteoManual);
    addToolButton("Cg", "Conteo en Grid", "Ingreso de Conteo por Grid", Needs::Pending,
                  &frmMov_InventariosSel::conteoGrid);
    addToolButton("Uw", "Usuarios Web", "Usuarios que pueden ingresar conteo por la web", Needs::Row,
                  &frmMov_InventariosSel::ShowUsuariosWeb);
    addToolButton("To", "Tokens", "Tokens de Ingreso Abreviado", Needs::Pending, &frmMov_InventariosSel::tokens);
    addToolButton("Re", "Reportes", "Reportes de Inventario Fisico", Needs::Nothing, &frmMov_InventariosSel::reportes);
    // A null action makes the key close this form instead of calling a member.
    addToolButton("Sa", "Salir", "Menu Principal", Needs::Nothing, nullptr);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    layout->addLayout(body, 1);
    m_lvData = ui::addNamed<ui::ListView>(body, "lvData");
    m_lvData->addColumn(QStringLiteral("NUMERO"), 1200);
    m_lvData->addColumn(QStringLiteral("FECHA"), 1500);
    m_lvData->addColumn(QStringLiteral("BODEGA"), 3600);
    m_lvData->addColumn(QStringLiteral("ESTADO"), 1000);
    m_lvData->addColumn(QStringLiteral("DESCRIPCION"), 5000);
    m_lvData->header()->setStretchLastSection(true);
    // The hidden label holds the current list statement, which setListSql, listSql and GetDataIF
    // all share.
    m_getSQL = ui::addNamed<QLabel>(body, "getSQL");
    m_getSQL->hide();
    // Only selections made by the user re-run updateControls here; GetDataIF calls it itself after
    // refilling.
    connect(m_lvData, &ui::ListView::selectionChangedByUser, this, &frmMov_InventariosSel::updateControls);

    resize(ui::twips(12600), ui::twips(6600));
    // With the list still empty, this first call disables every Row and Pending action.
    updateControls();
}

void frmMov_InventariosSel::addToolButton(const char *key, const char *caption, const char *toolTip, Needs needs,
                                          void (frmMov_InventariosSel::*action)())
{
    static const std::map<std::string, QStyle::StandardPixmap> icons = {
        {"Fl", QStyle::SP_FileDialogContentsView}, {"Nu", QStyle::SP_FileIcon},
        {"An", QStyle::SP_DialogCancelButton},     {"Ac", QStyle::SP_DialogApplyButton},
        {"Cm", QStyle::SP_FileDialogDetailedView}, {"Cg", QStyle::SP_FileDialogListView},
        {"Uw", QStyle::SP_DriveNetIcon},           {"To", QStyle::SP_DialogYesButton},
        {"Re", QStyle::SP_FileDialogInfoView},     {"Sa", QStyle::SP_ArrowBack},
    };
    QAction *a = m_toolbar->addAction(ui::ToolbarIcon(m_toolbar, icons.at(key)), QString::fromLatin1(caption));
    a->setObjectName(QLatin1String(key));
    a->setToolTip(QString::fromLatin1(toolTip));
    // Kept so that updateControls can re-evaluate every action with its Needs level.
    m_actions.emplace_back(a, needs);
    // The Needs level and the member pointer are captured by value. The level is checked again
    // when the action fires, so a stale enabled state cannot run an action without the row or
    // state it requires.
    connect(a, &QAction::triggered, this, [this, needs, action] {
        if (!allowed(needs))
            return;
        if (action)
            (this->*action)();
        else
            unload();
    });
}

bool frmMov_InventariosSel::allowed(Needs needs) const
{
    switch (needs) {
    case Needs::Nothing:
        return true;
    case Needs::Row:
        return hasRows();
    case Needs::Pending:
        // Pending needs a selected row whose ESTADO text is exactly "P".
        return hasRows() && selectedText(ColEstado) == pendingInventariosSel;
    }
    // Reached only by a value outside the three enumerators.
    return false;
}

void frmMov_InventariosSel::updateControls()
{
    for (const auto &[action, needs] : m_actions)
        action->setEnabled(allowed(needs));
}

void frmMov_InventariosSel::setListSql(const QString &sql)
{
    m_getSQL->setText(sql);
}

QString frmMov_InventariosSel::listSql() const
{
    return m_getSQL->text();
}

bool frmMov_InventariosSel::GetDataIF()
{
    const bool loaded = Guarded([this] {
        // An empty statement means no filter has been applied yet, so a default one is built and
        // stored for later reloads.
        if (m_getSQL->text().isEmpty()) {
            // The month starts by the workstation's clock; today is the server's.
            const QDate today = QDate::currentDate();
            // The first of the month comes from the workstation's date, while the end date is the
            // server's. For example, a workstation date of 15 March starts the range on 1 March.
            // The two empty arguments and "P" go to listSql unchanged.
            m_getSQL->setText(inventario::listSql(QString(), QString(), QDate(today.year(), today.month(), 1),
                                                  GetServerDateTime().date(), pendingInventariosSel));
        }
        const db::Recordset rs = RunSql(m_getSQL->text());
        // Each row comes back as NUMERO, NOMBRE, ESTADO, DESCRIPCION. Inserting the formatted date
        // at ColFecha (1) turns it into NUMERO, FECHA, NOMBRE, ESTADO, DESCRIPCION, which matches
        // the Column order.
        std::vector<QStringList> rows = ColumnTexts(rs, {QStringLiteral("NUMERO"), QStringLiteral("NOMBRE"),
                                                         QStringLiteral("ESTADO"), QStringLiteral("DESCRIPCION")});
        const int fecha = rs.requiredColumn(QStringLiteral("FECHA"));
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].insert(ColFecha, format::VbFormat(rs.rows()[i][fecha], format::patterns::ShownDate));
        // The list is cleared only after the query and formatting have finished, so a failure
        // inside Guarded leaves the old rows shown.
        m_lvData->clear();
        m_lvData->addItemsSelectingFirst(rows);
    });
    // Runs whether or not the load succeeded, so the actions always follow what the list shows.
    updateControls();
    return loaded;
}

bool frmMov_InventariosSel::hasRows() const
{
    // Rows alone are not enough: a row must also be selected.
    return m_lvData->count() > 0 && m_lvData->selectedRow() >= 0;
}

qint64 frmMov_InventariosSel::selectedNumero() const
{
    return selectedText(ColNumero).toLongLong();
}

QString frmMov_InventariosSel::selectedText(Column column) const
{
    const int row = m_lvData->selectedRow();
    // With no selection the text is empty, so selectedNumero then yields 0.
    return row < 0 ? QString() : m_lvData->subItem(row, column);
}

QSet<QString> frmMov_InventariosSel::shownNumbers() const
{
    QSet<QString> numbers;
    // A row's own text is its NUMERO column.
    for (int row = 0; row < m_lvData->count(); ++row)
        numbers.insert(m_lvData->text(row));
    return numbers;
}

bool frmMov_InventariosSel::showsNewCount(const QSet<QString> &before, const QString &warehouseName) const
{
    for (int row = 0; row < m_lvData->count(); ++row)
        if (!before.contains(m_lvData->text(row)) && m_lvData->subItem(row, ColBodega) == warehouseName)
            return true;
    return false;
}

void frmMov_InventariosSel::filtro()
{
    ui::form<frmMov_InventarioFisicoCon>().showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

void frmMov_InventariosSel::nuevo()
{
    // The creation gives the list back enabled, without the focus.
    ui::form<frmMov_InventariosNew>().showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::Enable);
}

void frmMov_InventariosSel::AnnulConteo()
{
    if (!hasRows())
        return;
    // The count selected when the question is asked, whatever the list shows
    // once it is answered.
    const qint64 numero = selectedNumero();
    if (!ui::AskYesNo(QStringLiteral("Desea Anular el conteo seleccionado?"), QStringLiteral("Anular?")))
        return;
    bool annulled = false;
    Guarded([&] {
        // Sent whatever the state: the server decides what an annulment means.
        const QString refusal = inventario::readRefusal(RunSql(inventario::annulSql(numero, gLogin.gIdUsuario)));
        if (!refusal.isEmpty()) {
            ShowError(refusal);
            return;
        }
        annulled = true;
    });
    // The list is reloaded only after an accepted annulment.
    if (annulled)
        GetDataIF();
}

void frmMov_InventariosSel::actualizar()
{
    Guarded([this] {
        // The window is looked up by its registered name; a failed lookup or show is handled by
        // Guarded.
        Window(QStringLiteral("frmMov_InventariosActu"))
            .showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::Enable);
    });
}

void frmMov_InventariosSel::conteoManual()
{
    Guarded([this] {
        ui::Form &capture = Window(QStringLiteral("frmMov_InventariosData"));
        // The shared warehouse type and new-record flag are set, and the number is written into
        // the window's Numero control, all before it is shown. This list is hidden while the
        // capture is open and shown again with the focus when it closes.
        gOther.gTipoBodega.clear();
        gHand.gNewRecord = true;
        WindowControl(capture, QStringLiteral("Numero")).setText(selectedText(ColNumero));
        capture.showFrom(this, ui::CallerOnOpen::Hide, ui::CallerOnClose::ShowAndFocus);
    });
}

void frmMov_InventariosSel::conteoGrid()
{
    Guarded([this] {
        ui::Form &grid = Window(QStringLiteral("frmMov_InventarioFisicoGrid"));
        // The tag carries the count number. The caption joins the number and the warehouse, for
        // example "Inventario Fisico - 12 - Central".
        grid.setTag(selectedText(ColNumero));
        grid.setCaption(QStringLiteral("Inventario Fisico - ") + selectedText(ColNumero) + QStringLiteral(" - ") +
                        selectedText(ColBodega));
        grid.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
    });
}

void frmMov_InventariosSel::ShowUsuariosWeb()
{
    // Guards direct callers as well, since this method is public and not only reached through the
    // Row-gated key.
    if (!hasRows())
        return;
    const qint64 numero = selectedNumero();
    auto &users = ui::form<frmPermisosCon>();
    users.lTitulo()->setText(QStringLiteral("Conteo"));
    users.setCaption(QStringLiteral("Usuarios con Acceso a Conteo Web"));
    users.lId()->setText(selectedText(ColNumero));
    users.lDesc()->setText(selectedText(ColBodega));
    // The four statements are built for this count's number and left in the shared globals before
    // the users window is shown.
    gHand.gPickListSql = inventario::webUsersSql(numero);
    gAccess.gAccessAddSql = inventario::grantWebPrefixSql(numero);
    gAccess.gAccessDeleteSql = inventario::revokeWebPrefixSql(numero);
    gAccess.gUserListSql = inventario::webCandidatesSql(numero);
    // The alternative forms of another opener would replace these statements.
    gAccess.gAccessAddSqlAlt.clear();
    gAccess.gUserListSqlAlt.clear();
    // Unlike showFrom, here this form records itself as the caller and disables itself by hand.
    gHand.gCallerForm = this;
    setEnabled(false);
    users.showForm();
}

void frmMov_InventariosSel::tokens()
{
    auto &window = ui::form<frmMov_InventarioToken>();
    // Reached through a Pending-gated key, so a selected row exists and the tag gets its number.
    window.setTag(selectedText(ColNumero));
    window.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

void frmMov_InventariosSel::reportes()
{
    Guarded([this] {
        Window(QStringLiteral("frmMov_InventariosPrn"))
            .showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
    });
}

} // namespace qinv
