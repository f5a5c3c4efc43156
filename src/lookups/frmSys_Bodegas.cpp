/*
 * Shows the warehouse check list of a report key or production setting and writes each tick to the
 * server as it happens. The caption of Param1 picks the pair of procedures used to list and to
 * tick, through sourceOf. The opener disables its filter window, sets the Tag and shows the
 * window. The load picks the radio button from the ini file, the first activation builds the list,
 * and a change of option rebuilds it. Every tick goes through sendTick and is reverted on the list
 * when the server rejects it.
 */
#include "lookups/frmSys_Bodegas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ini/Ini.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Where the ticks of the list live on the server, by the caption of Param1
// (compared exactly). Any other caption is the report source.
enum class Store { Report, Production, ProductionType };
// param1 is the caption matched, store picks the procedure family, and listOption is the OPCION
// sent when listing.
struct SourceBodegas {
    const char *param1;
    Store store;
    const char *listOption;
};
constexpr SourceBodegas kReportSource{"", Store::Report, "H"};
// "REORDEN" lists through the report procedure like the default source, but with its own OPCION
// instead of "H".
constexpr SourceBodegas kOtherSources[] = {
    {"REORDEN", Store::Report, "06"},       {"PRD", Store::Production, "08"},
    {"ProMP", Store::ProductionType, "05"}, {"ProME", Store::ProductionType, "06"},
    {"ProPT", Store::ProductionType, "07"},
};

// Matches exactly and case-sensitively, so "prd" or an empty caption falls through to the report
// source.
const SourceBodegas &sourceOf(const QString &param1)
{
    for (const SourceBodegas &s : kOtherSources)
        if (param1 == QLatin1String(s.param1))
            return s;
    return kReportSource;
}

// The same key is read in onLoad and written in chooseOption, under the user's id as section.
const QString kIniKey = QStringLiteral("ListarBodegas");

// Columns of the list: code, name, state.
constexpr int kStateColumn = 2;

bool everyItem(const QString &)
{
    return true;
}
bool noItem(const QString &)
{
    return false;
}
// Only the first character counts, so any state starting with "A" is marked by "Marcar Activas".
bool activeItem(const QString &state)
{
    return state.left(1) == QLatin1String("A");
}
bool inactiveItem(const QString &state)
{
    return state.left(1) == QLatin1String("I");
}

} // namespace

frmSys_Bodegas::frmSys_Bodegas()
{
    setObjectName(QStringLiteral("frmSys_Bodegas"));
    setCaption(QStringLiteral("Seleccione Bodegas para Reporte"));

    auto *layout = new QVBoxLayout(this);
    auto *options = new QHBoxLayout;
    layout->addLayout(options);
    ui::addNamed<QLabel>(options, "lListar", QStringLiteral("Listar Bodegas:"));
    m_opTodas = ui::addNamed<QRadioButton>(options, "opTodas", QStringLiteral("Todas"));
    m_opActivas = ui::addNamed<QRadioButton>(options, "opActivas", QStringLiteral("Activas"));
    options->addStretch();
    m_param1 = ui::addNamed<QLabel>(options, "Param1");
    m_param1->hide();

    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->setCheckBoxes(true);
    m_lvData->addColumn(QStringLiteral("ID"), 1200);
    m_lvData->addColumn(QStringLiteral("Descripcion"), 4200);
    m_lvData->addColumn(QStringLiteral("Estado"), 900);
    m_lvData->header()->setStretchLastSection(true);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    m_cMarcar = ui::addNamed<QPushButton>(buttons, "cMarcar", QStringLiteral("Marcar Todas"));
    m_cDesmarcar = ui::addNamed<QPushButton>(buttons, "cDesmarcar", QStringLiteral("Desmarcar Todas"));
    m_cActivas = ui::addNamed<QPushButton>(buttons, "cActivas", QStringLiteral("Marcar Activas"));
    m_cInactivas = ui::addNamed<QPushButton>(buttons, "cInactivas", QStringLiteral("Marcar Inactivas"));
    buttons->addStretch();
    m_cAceptar = ui::addNamed<QPushButton>(buttons, "cAceptar", QStringLiteral("Aceptar"));

    setFocusProxy(m_lvData);
    resize(ui::twips(8400), ui::twips(6000));

    // Only what the user does writes to the server: clicked, not toggled, and
    // the list's user-tick signal, so that building the window sends nothing.
    connect(m_opTodas, &QRadioButton::clicked, this, [this] { chooseOption(false); });
    connect(m_opActivas, &QRadioButton::clicked, this, [this] { chooseOption(true); });
    connect(m_lvData, &ui::ListView::itemCheckedByUser, this, &frmSys_Bodegas::onUserTick);
    connect(m_cMarcar, &QPushButton::clicked, this, [this] { markEach(everyItem); });
    connect(m_cDesmarcar, &QPushButton::clicked, this, [this] { markEach(noItem); });
    connect(m_cActivas, &QPushButton::clicked, this, [this] { markEach(activeItem); });
    connect(m_cInactivas, &QPushButton::clicked, this, [this] { markEach(inactiveItem); });
    connect(m_cAceptar, &QPushButton::clicked, this, &frmSys_Bodegas::unload);
}

void frmSys_Bodegas::setSource(const QString &param1)
{
    m_param1->setText(param1);
}

QString frmSys_Bodegas::source() const
{
    return m_param1->text();
}

void frmSys_Bodegas::onLoad()
{
    // "0" applies when nothing is stored yet; only a value that parses to exactly 1 selects
    // Activas.
    const QString listar = ReadIniValue(gConnections.gIniFile, gLogin.gIdUsuario, kIniKey, QStringLiteral("0"));
    (ParseAmount(listar) == 1 ? m_opActivas : m_opTodas)->setChecked(true);
    // The opener writes the report key after the load: the list is built when
    // the window first becomes active.
    m_loaded = false;
}

void frmSys_Bodegas::onActivate()
{
    LoadBodegas();
}

void frmSys_Bodegas::onUnload()
{
    // Without a stored caller, closing re-enables nothing.
    if (QWidget *caller = gHand.gCallerForm.data()) {
        caller->setEnabled(true);
        ui::activate(caller);
    }
}

void frmSys_Bodegas::chooseOption(bool activas)
{
    // Saved before the reload, so the choice persists even when the reload fails.
    SaveIniValues(gConnections.gIniFile,
                  {{gLogin.gIdUsuario, kIniKey, activas ? QStringLiteral("1") : QStringLiteral("0")}});
    // Clearing the flag is what makes LoadBodegas query again.
    m_loaded = false;
    LoadBodegas();
}

bool frmSys_Bodegas::LoadBodegas()
{
    // Activation fires each time the window regains focus; this flag keeps that from querying the
    // server every time.
    if (m_loaded)
        return true;
    return Guarded([this] {
        db::Recordset rs = RunSql(listStatement());
        const bool onlyActive = m_opActivas->isChecked();
        std::vector<QStringList> rows;
        std::vector<int> ticked;
        rows.reserve(size_t(rs.recordCount()));
        for (; !rs.eof(); rs.moveNext()) {
            // A warehouse without a state is neither active nor inactive.
            const QString state = rs.field(QStringLiteral("ESTADO")).textOr({});
            // Only an exact "A" is kept here, so empty or other states are skipped when showing
            // active warehouses.
            if (onlyActive && state != QLatin1String("A"))
                continue;
            rows.push_back(
                {rs.field(QStringLiteral("IDBODEGA")).toText(), rs.field(QStringLiteral("NOMBRE")).textOr({}), state});
            // Indexes count kept rows only; for example, the third row kept is index 2 even when
            // rows before it were skipped.
            if (rs.field(QStringLiteral("CHK")).intOr(0) == 1)
                ticked.push_back(int(rows.size()) - 1);
        }
        // The answer is read whole first, so a failing one leaves the list as it was.
        m_lvData->fillChecked(rows, ticked);
        m_loaded = true;
    });
}

void frmSys_Bodegas::onUserTick(int row, bool ticked)
{
    // Selected first, so the row being sent is the highlighted one, as in markEach.
    m_lvData->setSelectedRow(row);
    // A tick the server did not take is taken back, so the list keeps
    // showing what is chosen under the key.
    if (!sendTick(row))
        m_lvData->setChecked(row, !ticked);
}

void frmSys_Bodegas::markEach(bool (*tickOf)(const QString &state))
{
    // One statement per listed item, also where the tick does not change.
    for (int row = 0; row < m_lvData->count(); ++row) {
        const bool was = m_lvData->checked(row);
        m_lvData->setChecked(row, tickOf(m_lvData->subItem(row, kStateColumn)));
        m_lvData->setSelectedRow(row);
        // Rows before the failing one stay sent and ticked; only the failing row returns to its
        // previous state.
        if (!sendTick(row)) {
            m_lvData->setChecked(row, was);
            return;
        }
    }
}

bool frmSys_Bodegas::sendTick(int row)
{
    // The first column's text is the warehouse code sent as IDBODEGA.
    const QString sql = tickStatement(m_lvData->text(row), m_lvData->checked(row));
    return Guarded([&sql] { RunSql(sql); });
}

QString frmSys_Bodegas::listStatement() const
{
    const SourceBodegas &s = sourceOf(source());
    // Only the report store sends the Tag as IDREPORTE; production listings ignore the report key.
    if (s.store == Store::Report)
        return db::Exec(QStringLiteral("Exec vekGetBodegas"))
            .text(QStringLiteral("OPCION"), QLatin1String(s.listOption))
            .text(QStringLiteral("IDREPORTE"), tag());
    return db::Exec(QStringLiteral("Exec vekGetProduccionParametros"))
        .text(QStringLiteral("Opcion"), QLatin1String(s.listOption));
}

QString frmSys_Bodegas::tickStatement(const QString &id, bool ticked) const
{
    const SourceBodegas &s = sourceOf(source());
    switch (s.store) {
    // "F" ticks and "G" unticks under the report key.
    case Store::Report:
        return db::Exec(QStringLiteral("Exec vekSetBodegas"))
            .text(QStringLiteral("OPCION"), ticked ? QStringLiteral("F") : QStringLiteral("G"))
            .text(QStringLiteral("IDREPORTE"), tag())
            .text(QStringLiteral("IDBODEGA"), id);
    case Store::Production:
        return db::Exec(QStringLiteral("Exec vekSetProduccionParametros"))
            .text(QStringLiteral("OPCION"), ticked ? QStringLiteral("07") : QStringLiteral("06"))
            .text(QStringLiteral("IDBODEGA"), id);
    // The caption of Param1 itself goes as TipoParametro; for example, "ProMP" ticked sends OPCION
    // "04" with TipoParametro "ProMP".
    case Store::ProductionType:
        return db::Exec(QStringLiteral("Exec vekSetProduccionParametros"))
            .text(QStringLiteral("OPCION"), ticked ? QStringLiteral("04") : QStringLiteral("05"))
            .text(QStringLiteral("TipoParametro"), source())
            .text(QStringLiteral("IDBODEGA"), id);
    }
    // Reached only for a value outside the three stores; an empty statement results.
    return {};
}

frmSys_Bodegas &openReportWarehouses(QWidget *filter, const QString &reportKey)
{
    // The top-level window is stored so that onUnload re-enables and activates the same window
    // that is disabled here.
    gHand.gCallerForm = filter ? filter->window() : nullptr;
    if (filter)
        filter->window()->setEnabled(false);
    auto &w = ui::form<frmSys_Bodegas>();
    // The key is written before showForm, whose first activation builds the list with it as
    // IDREPORTE.
    w.setTag(reportKey);
    w.showForm();
    return w;
}

} // namespace qinv
