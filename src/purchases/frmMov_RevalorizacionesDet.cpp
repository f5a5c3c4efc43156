/*
 * Shows the lines of one cost revaluation, whose id is the window's tag, and changes them through
 * stored procedures. The changes are a new cost for the selected SKU, removing that SKU, adding
 * SKUs through a lookup window, or loading new costs from a workbook. Every toolbar button calls
 * press, which dispatches on the button's key letter. The grid is reloaded each time the window is
 * activated and after each change. Closing refreshes the revaluation list and re-enables it.
 */
#include "purchases/frmMov_RevalorizacionesDet.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLayout>
#include <QToolBar>
#include <QVBoxLayout>

#include "lookups/zConsultas.h"
#include "lookups/zConsultas2.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/OpenWorkbook.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Twips.h"
#include "purchases/NewCostTemplate.h"
#include "purchases/ReceiptLine.h"
#include "purchases/frmMov_RevalorizacionesEnc.h"
#include "purchases/frmMov_RevalorizacionesNew.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/RefusedRows.h"
#include "shell/Session.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

// kHeaders and kColumnsRevalorizacionesDet are parallel: grid column c shows header c - 1 and
// recordset field c - 1. A new column goes into both arrays at the same place.
const char *const kHeaders[] = {"SKU",          "Codigo",     "Descripción",      "Presentación", "Proveedor",
                                "Costo Actual", "Existencia", "Existencia Costo", "Nuevo Costo",  "Monto Ajuste"};
const char *const kColumnsRevalorizacionesDet[] = {"IdPresentacion", "IdArticulo", "Descripcion", "Presentacion", "Proveedor",
                                "Costo",          "Saldo",      "Saldo_M",     "NuevoCosto",   "Ajuste"};
// Columns 6 to 10, Costo Actual through Monto Ajuste, get the amount format and right alignment.
constexpr int kFirstAmount = 6;

// The grid keeps these margins of the window.
constexpr int kWidthMarginTwips = 180;
// Example: a window 6600 twips tall and 13000 wide gets a grid 6600 - 1290 = 5310 twips tall and
// 13000 - 180 = 12820 wide.
constexpr int kHeightMarginTwips = 1290;

// The pointer waits while the load runs; every way out gives the arrow back.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

frmMov_RevalorizacionesDet::frmMov_RevalorizacionesDet()
{
    setObjectName(QStringLiteral("frmMov_RevalorizacionesDet"));
    setCaption(QStringLiteral("Revalorizacion de Costos (Articulos)"));
    auto *layout = new QVBoxLayout(this);
    // Every button goes through press(); the keys it does not handle do nothing.
    const auto by = [this](const char *key) { return [this, key] { press(QLatin1String(key)); }; };
    m_toolbar = ui::AddToolbar(layout);
    ui::AddToolButtons(
        m_toolbar, this,
        {
            {"F", QStringLiteral("Filtro"), {}, QStyle::SP_FileDialogContentsView, by("F")},
            {"N", QStringLiteral("Agregar"), QStringLiteral("Agregar Presentacion"), QStyle::SP_FileIcon, by("N")},
            {"M", QStringLiteral("Modificar"), QStringLiteral("Modificar Costo"), QStyle::SP_FileDialogDetailedView,
             by("M")},
            {"E", QStringLiteral("Eliminar"), QStringLiteral("Eliminar Presentacion"), QStyle::SP_TrashIcon, by("E")},
            {"P", QStringLiteral("Plantilla"), QStringLiteral("Cargar Plantilla"), QStyle::SP_DialogOpenButton,
             by("P")},
            {"D", QStringLiteral("Datos"), QStringLiteral("Modificar Datos Iniciales"), QStyle::SP_FileDialogInfoView,
             by("D")},
            {"I", QStringLiteral("Imprimir"), {}, QStyle::SP_FileDialogListView, by("I")},
            {"L", QStringLiteral("Registro"), {}, QStyle::SP_DirIcon, by("L")},
            {"S", QStringLiteral("Salida"), {}, QStyle::SP_DialogCloseButton, by("S")},
        });
    layout->addStretch();
    // The grid follows the window by its margins, not by the layout.
    m_vsData = ui::named<ui::Grid>("vsData");
    m_vsData->setParent(this);
    // 11 columns: the fixed column 0 plus the ten data columns.
    m_vsData->setCols(11);
    for (int c = 1; c <= 10; ++c) {
        m_vsData->setText(0, c, QString::fromUtf8(kHeaders[c - 1]));
        if (c >= kFirstAmount) {
            m_vsData->setColFormat(c, QStringLiteral("#,###.####"));
            m_vsData->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    m_vsData->setColAlignment(1, Qt::AlignLeft);
    m_vsData->setColWidthTwips(0, 240);
    resize(ui::twips(13000), ui::twips(6600));
}

void frmMov_RevalorizacionesDet::resizeEvent(QResizeEvent *event)
{
    ui::Form::resizeEvent(event);
    // A minimized window keeps the grid's last placement.
    if (isMinimized())
        return;
    // Under the toolbar, whose pictures make it taller than a row of captions.
    const int underToolbar = layout()->contentsMargins().top() + m_toolbar->sizeHint().height() + 2;
    // The grid starts at least 540 twips down, and lower when the toolbar needs more room.
    m_vsData->move(ui::twips(60), std::max(ui::twips(540), underToolbar));
    m_vsData->resize(width() - ui::twips(kWidthMarginTwips), height() - ui::twips(kHeightMarginTwips));
}

void frmMov_RevalorizacionesDet::onActivate()
{
    // Reloading on each activation picks up rows added or changed while another window had the
    // focus.
    Guarded([this] { LoadLineas(); });
}

void frmMov_RevalorizacionesDet::LoadLineas()
{
    // The revaluation id comes from the window's tag through compras::WholeKey, and option 4
    // returns its lines.
    db::Recordset rs =
        RunSql(QStringLiteral("Exec vekGetRevalorizaciones @Opcion=4, @idRevalorizacion=") + compras::WholeKey(tag()));
    std::vector<QVariantList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        // The empty first cell fills the fixed column 0, so field i lands in grid column i + 1.
        QVariantList cells{QVariant()};
        for (const char *column : kColumnsRevalorizacionesDet)
            cells << rs[QLatin1String(column)].value();
        rows.push_back(std::move(cells));
    }
    m_vsData->setDataRows(rows);
    m_vsData->autoSizeCols(1);
}

QString frmMov_RevalorizacionesDet::selectedSku() const
{
    // The SKU is column 1, the IdPresentacion field. An empty text means there is no row to act
    // on.
    return m_vsData->currentText(1);
}

void frmMov_RevalorizacionesDet::press(const QString &key)
{
    if (key == QLatin1String("N"))
        agregar();
    else if (key == QLatin1String("M"))
        ChangeNuevoCosto();
    else if (key == QLatin1String("E"))
        eliminar();
    else if (key == QLatin1String("P"))
        ImportPlantilla();
    else if (key == QLatin1String("D"))
        datos();
    else if (key == QLatin1String("S"))
        unload();
}

void frmMov_RevalorizacionesDet::agregar()
{
    Guarded([this] {
        Consultas2Request request;
        request.kind = 3;
        request.mode = QStringLiteral("REVCOS");
        request.param1 = tag();
        openConsultas2(this, request);
    });
}

void frmMov_RevalorizacionesDet::ChangeNuevoCosto()
{
    const QString sku = selectedSku();
    if (sku.isEmpty())
        return;
    // The same plain decimal the lookup takes; a refusal has been said.
    const std::optional<QString> cost =
        consultas::askDecimal(QStringLiteral("Ingrese el nuevo costo"), QStringLiteral("Costo"));
    if (!cost)
        return;
    Guarded([&] {
        // The cost goes into the statement as the text askDecimal returned, and the SKU goes
        // through WholeKey.
        const db::Recordset rs = RunSql(QStringLiteral("Exec vekSetRevalorizaciones @Opcion=2, @idRevalorizacion=") +
                                        compras::WholeKey(tag()) + QStringLiteral(", @NuevoCosto=") + *cost +
                                        QStringLiteral(",@IdPresentacion=") + compras::WholeKey(sku));
        if (const auto refusal = RequiredRefusal(rs)) {
            ShowError(*refusal);
            return;
        }
        // Only a change the server accepted reloads the grid.
        LoadLineas();
    });
}

void frmMov_RevalorizacionesDet::eliminar()
{
    const QString sku = selectedSku();
    if (sku.isEmpty())
        return;
    if (!ui::AskYesNo(QStringLiteral("Desea eliminar la linea seleccionada?"), QStringLiteral("Eliminar?")))
        return;
    Guarded([&] {
        const db::Recordset rs =
            RunSql(QStringLiteral("Exec vekSetRevalorizaciones @Opcion=4, @IdRevalorizacion=") +
                   compras::WholeKey(tag()) + QStringLiteral(",@IdPresentacion=") + compras::WholeKey(sku));
        // A refused removal still reloads the grid, unlike a refused cost change.
        if (const auto refusal = ServerRefusal(rs))
            ShowError(*refusal);
        LoadLineas();
    });
}

void frmMov_RevalorizacionesDet::datos()
{
    // This window stays disabled while the header window is open.
    setEnabled(false);
    // gNewRecord and the tag are both set before showForm, so the header window has them when it
    // loads.
    gHand.gNewRecord = false;
    auto &header = ui::form<frmMov_RevalorizacionesNew>();
    header.setTag(tag());
    header.showForm();
}

void frmMov_RevalorizacionesDet::ImportPlantilla()
{
    ui::MsgBox(QStringLiteral("El archivo de Excel debe cumplir con el siguiente formato:\r\n\n"
                              "C1-IdPresentacion, C2-Nuevo Costo\r\n\n"
                              "Se toma como línea inicial la línea número 2 del archivo de excel.\r\n\n"),
               ui::Buttons::Ok, QStringLiteral("Info"), ui::Icon::Information);
    CommonDialog &cd = ui::form<zCommon>().CD();
    // The shared dialog keeps its last name, so it is cleared to start the choice empty.
    cd.fileName.clear();
    cd.filter = QStringLiteral("Excel Workbook (*.xlsx)");
    // A cancelled dialog ends here with nothing loaded.
    if (!cd.ShowOpen())
        return;
    const QString path = cd.fileName;
    Guarded([&] {
        sheet::Workbook book = sheet::Workbook::open(path);
        compras::NewCostLoad load;
        bool marksSaved = false;
        {
            // Enable is declared after WaitCursor, so on any exit from this block the window is
            // enabled first and the arrow comes back after.
            setEnabled(false);
            const WaitCursor wait;
            struct Enable {
                QWidget *w;
                ~Enable() { w->setEnabled(true); }
            } enable{this};
            // Computed once and reused in every row's statement.
            const QString numero = compras::WholeKey(tag());
            load = compras::LoadNewCosts(
                book.sheet(1),
                [&](qint32 presentation, double cost) {
                    const db::Recordset rs =
                        RunSql(QStringLiteral("Exec vekSetRevalorizaciones @Opcion=2, @IdPresentacion=") +
                               QString::number(presentation) + QStringLiteral(", @NuevoCosto=") + db::sqlNum(cost) +
                               QStringLiteral(",@idRevalorizacion=") + numero);
                    return RequiredRefusal(rs).value_or(QString());
                },
                [](const QString &reason) {
                    ui::MsgBox(reason, ui::Buttons::Ok, QStringLiteral("Error"), ui::Icon::Critical);
                });
            // The marked workbook is saved while the window is still disabled. marksSaved records
            // whether the save worked, for TellRefusedRows.
            marksSaved = ui::SaveMarkedWorkbook(book).has_value();
        }
        // Reaching the last row shows "Carga Finalizada" with no title; stopping earlier shows
        // "Carga finalizada" titled Info.
        if (load.reachedLastRow)
            ui::MsgBox(QStringLiteral("Carga Finalizada"), ui::Buttons::Ok, QString(), ui::Icon::Information);
        else
            ui::MsgBox(QStringLiteral("Carga finalizada"), ui::Buttons::Ok, QStringLiteral("Info"),
                       ui::Icon::Information);
        TellRefusedRows(*this, load.refused, marksSaved);
        // The grid is reloaded after every load, whether or not rows were refused.
        LoadLineas();
    });
}

void frmMov_RevalorizacionesDet::onUnload()
{
    // The list reloads its revaluations before it is enabled again. An error in that reload is
    // caught, and the list is still re-enabled.
    if (auto *list = ui::FormRegistry::find<frmMov_RevalorizacionesEnc>()) {
        Guarded([list] { list->getReva(); });
        list->setEnabled(true);
        ui::activate(list);
    }
}

} // namespace qinv
