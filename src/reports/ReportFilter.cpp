/*
 * Builds the common report-filter window: a group box of label-and-box rows above a button bar
 * that ends with "Salida", plus helpers that wire item-code boxes to the item pick list, open the
 * warehouse list under the window's report key, and pass query answers through a hidden grid into
 * a workbook. Loading runs loadDefaults, then makes a report key when a prefix was given, then
 * loadLists, so the lists can already use the key. Unloading drops the key's warehouse selection
 * and any closingDrops statements on one connection, then shows the main menu window again.
 */
#include "reports/ReportFilter.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lookups/PickList.h"
#include "lookups/ReportKey.h"
#include "lookups/frmCon_Art.h"
#include "lookups/frmSys_Bodegas.h"
#include "platform/report/ReportExport.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridBlock.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

// Boxes that open their pick list when F1 is let go; the pick lists' own
// filter serves the double-click.
class F1ReleaseKey final : public QObject {
public:
    // The box is the filter's parent, so the filter is deleted with its box, and each box gets a
    // filter of its own.
    F1ReleaseKey(QLineEdit *box, std::function<void()> open) : QObject(box), m_open(std::move(open))
    {
        box->installEventFilter(this);
        ui::markFilledByPickList(box);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only releases count; a press of F1 passes through untouched, so in Release mode the list
        // opens once, when the key comes up.
        if (event->type() != QEvent::KeyRelease)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Holding F1 sends repeated releases marked as auto-repeat; skipping them means one open
        // per real release.
        if (key->key() != Qt::Key_F1 || key->isAutoRepeat())
            return false;
        m_open();
        // Returning true consumes the release so the box does not also handle it.
        return true;
    }

private:
    std::function<void()> m_open;
};

} // namespace

// Only the prefix is kept here; the key itself is made in onLoad.
ReportFilter::ReportFilter(const char *name, const QString &caption, const QString &keyPrefix) : m_keyPrefix(keyPrefix)
{
    setObjectName(QLatin1String(name));
    setCaption(caption);
    m_body = new QVBoxLayout(this);
    auto *frame = ui::addNamed<QGroupBox>(m_body, "Frame1");
    m_fields = new QFormLayout(frame);
    m_fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fields->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_buttons = ui::addButtonBar(m_body, "Botones");
    m_cSalida = ui::addNamed<QPushButton>(m_buttons, "cSalida", QStringLiteral("Salida"));
    connect(m_cSalida, &QPushButton::clicked, this, &ReportFilter::unload);
}

QPushButton *ReportFilter::addButton(const char *name, const QString &caption)
{
    auto *button = ui::named<QPushButton>(name, caption);
    // Each new button goes just before Salida, so adding Imprimir then Excel gives Imprimir,
    // Excel, Salida.
    m_buttons->insertWidget(m_buttons->indexOf(m_cSalida), button);
    return button;
}

QPushButton *ReportFilter::addWarehouseButton()
{
    QPushButton *button = addButton("cBodegas", QStringLiteral("Bodegas"));
    connect(button, &QPushButton::clicked, this, &ReportFilter::openWarehouses);
    return button;
}

bool ReportFilter::costsAllowed(const QCheckBox *costBox)
{
    // Both are asked every time, the box's state notwithstanding: a right
    // withdrawn while the window is open counts at the next print.
    const bool granted = CheckMenuPermission(QStringLiteral("COS"), gLogin.gIdUsuario, true, QString());
    // A null or unticked box gives false, but only after the permission has been asked.
    return costBox && costBox->isChecked() && granted;
}

QDate ReportFilter::firstOfMonth()
{
    const QDate day = today();
    // For example, 17 March gives 1 March of the same year.
    return QDate(day.year(), day.month(), 1);
}

QDate ReportFilter::today()
{
    return sys::today();
}

ReportFilter::ItemRange ReportFilter::addItemRange(const QString &firstLabel, const QString &lastLabel, F1Key firstF1,
                                                   F1Key lastF1)
{
    ItemRange range;
    range.first = ui::addNamedRow<QLineEdit>(m_fields, firstLabel, "cInicial");
    range.last = ui::addNamedRow<QLineEdit>(m_fields, lastLabel, "cFinal");
    range.description = ui::addNamedRow<QLineEdit>(m_fields, QString(), "t1");
    // Both range boxes get the same length limit and width.
    for (QLineEdit *box : {range.first, range.last}) {
        box->setMaxLength(20);
        box->setFixedWidth(ui::twips(2400));
    }
    // Only the pick list writes here.
    range.description->setFixedWidth(ui::twips(5400));
    range.description->setReadOnly(true);
    range.description->setFocusPolicy(Qt::NoFocus);
    // Both boxes write into the one description box, so it shows whichever item was picked last.
    wireItemBox(range.first, range.description, firstF1);
    wireItemBox(range.last, range.description, lastF1);
    return range;
}

void ReportFilter::wireItemBox(QLineEdit *box, QWidget *description, F1Key f1)
{
    onPickKeys(box, f1, [this, box, description] { openItemPick(box, description); });
}

void ReportFilter::onPickKeys(QLineEdit *box, F1Key f1, const std::function<void()> &open)
{
    // With Press, onPickRequest handles F1 itself; with Release it handles only the double-click
    // and F1ReleaseKey adds F1 on its release.
    if (f1 == F1Key::Press) {
        onPickRequest(box, PickKeys::DoubleClickOrF1, open);
    } else {
        onPickRequest(box, PickKeys::DoubleClick, open);
        new F1ReleaseKey(box, open);
    }
}

void ReportFilter::openItemPick(QLineEdit *box, QWidget *description)
{
    openPickList<frmCon_Art>(this, box, description);
}

void ReportFilter::openWarehouses()
{
    openReportWarehouses(this, m_key);
}

void ReportFilter::exportGrid(ui::Grid *grid, const QString &statement, const std::function<void(ui::Grid &)> &adjust,
                              const QString &defaultName)
{
    // Guarded reports whether the block finished; the connection scope closes before `adjust` runs
    // on the bound rows.
    const bool filled = Guarded([&] {
        {
            DbScope connection;
            grid->bind(Execute(statement));
        }
        if (adjust)
            adjust(*grid);
    });
    // A failed fill or adjustment leaves the save dialog unopened.
    if (!filled)
        return;
    Guarded([&] {
        CommonDialog &cd = ui::form<zCommon>().CD();
        // With cancelError set, a cancel ends the guarded block before saveWorkbook is reached.
        cd.cancelError = true;
        cd.filter = QStringLiteral("Excel Workbook (*.xlsx)");
        cd.fileName = defaultName;
        cd.ShowSave();
        grid->saveWorkbook(report::workbookPath(cd.fileName));
    });
}

ui::Grid *ReportFilter::addHandOverGrid(int fixedCols)
{
    auto *grid = new ui::Grid(this);
    grid->setObjectName(QStringLiteral("vsData"));
    grid->setFixedCols(fixedCols);
    grid->hide();
    return grid;
}

void ReportFilter::showInWorkbook(ui::Grid *grid, const QString &statement, const QString &name,
                                  const QString &numberFormat)
{
    Guarded([&] {
        {
            DbScope connection;
            grid->bind(Execute(statement));
        }
        // Columns below the fixed count get no format and stay out of the block; the block starts
        // at row 0, the column names.
        const int first = grid->fixedCols();
        if (!numberFormat.isEmpty())
            for (int col = first; col < grid->cols(); ++col)
                grid->setColFormat(col, numberFormat);
        // For example, with 1 fixed column of 6, columns 1 to 5 go over, down to the last row.
        ui::ShowGridBlock(*grid, 0, first, grid->rows() - 1, grid->cols() - 1, name);
    });
}

QStringList ReportFilter::closingDrops(const QString &) const
{
    return {};
}

// The defaults come first so the key and the lists can rely on them.
void ReportFilter::onLoad()
{
    loadDefaults();
    if (!m_keyPrefix.isEmpty())
        Guarded([this] { m_key = NewReportKey(m_keyPrefix); });
    // The lists load even when no key could be made.
    loadLists();
}

void ReportFilter::dropSelections()
{
    // One connection for every drop, the warehouses' statement first, then the window's own.
    DbScope connection;
    Execute(ClearReportWarehousesSql(m_key));
    for (const QString &drop : closingDrops(m_key))
        Execute(drop);
}

void ReportFilter::onUnload()
{
    // A key never built has nothing under it on the server.
    if (!m_key.isEmpty())
        Guarded([this] { dropSelections(); });
    // The menu is shown again even when the drops failed, since Guarded ends only the drops.
    if (ui::Form *menu = FindOpenWindow(QStringLiteral("frmMenu")))
        menu->show();
}

} // namespace qinv
