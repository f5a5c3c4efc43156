#pragma once

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QVBoxLayout>

#include "counts/Register.h"
#include "platform/report/PrintSink.h"
#include "platform/report/ReportPreview.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OpenWorkbook.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"
#include "shell/tst_newboxes.h"
#include "support/StandIn.h"

namespace qinv::test {

// The list of items without cost of the movement documents, as the count
// creation uses it: two grids, of which the caller shows one and binds any
// answer to vxData; "Exportar a Excel" hands the visible grid to the
// spreadsheet program; "Salir" closes it. It touches no other window.
class frmPrueba_NoCostoInv final : public ui::Form {
public:
    frmPrueba_NoCostoInv()
    {
        setObjectName(QStringLiteral("frmMov_NoCostoInv"));
        auto *layout = new QVBoxLayout(this);
        vsData = ui::addNamed<ui::Grid>(layout, "vsData");
        vxData = ui::addNamed<ui::Grid>(layout, "vxData");
        vxData->hide();
        QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
        auto *exportar = ui::addNamed<QPushButton>(bar, "cExportar", QStringLiteral("Exportar a Excel"));
        auto *salir = ui::addNamed<QPushButton>(bar, "cSalir", QStringLiteral("Salir"));
        connect(exportar, &QPushButton::clicked, this, [this] { exportShown(); });
        connect(salir, &QPushButton::clicked, this, &ui::Form::unload);
    }

    void exportShown()
    {
        const ui::Grid *grid = vxData->isHidden() ? vsData : vxData;
        std::vector<QVariantList> rows;
        for (const QStringList &r : grid->block(1, 1, grid->rows() - 1, grid->cols() - 1))
            rows.push_back(QVariantList(r.begin(), r.end()));
        QStringList header = grid->block(0, 1, 0, grid->cols() - 1).front();
        sheet::Workbook book = sheet::Workbook::fromRows(header, rows);
        ui::ShowWorkbook(book, QStringLiteral("Libro1"));
    }

    ui::Grid *vsData;
    ui::Grid *vxData;
};

// The item, presentation and lot search of document lines, in the count
// contexts: the chosen item in lvArticulos, presentation and lot ids in
// column 1 of vsPresentaciones and vsLotes. Choosing a lot writes the item,
// presentation and lot into the count quantity window and shows it; closing
// gives the turn back to the capture (context 2) or has the grid read its
// lines again (context 3).
class frmPrueba_ArtCon final : public ui::Form {
public:
    frmPrueba_ArtCon()
    {
        setObjectName(QStringLiteral("frmMov_ArtCon"));
        auto *layout = new QVBoxLayout(this);
        lvArticulos = ui::addNamed<ui::ListView>(layout, "lvArticulos");
        lvArticulos->addColumn(QStringLiteral("CODIGO"));
        lvArticulos->addColumn(QStringLiteral("DESCRIPCION"));
        lvArticulos->addItems({{QStringLiteral("A'100"), QStringLiteral("TORNILLO DE ACERO")}});
        lvArticulos->setSelectedRow(0);
        vsPresentaciones = ui::addNamed<ui::Grid>(layout, "vsPresentaciones");
        vsPresentaciones->setCols(3);
        vsPresentaciones->addRow(QStringList{QString(), QStringLiteral("345"), QStringLiteral("CAJA X 12")});
        vsPresentaciones->setRow(1);
        vsLotes = ui::addNamed<ui::Grid>(layout, "vsLotes");
        vsLotes->setCols(3);
        vsLotes->addRow(QStringList{QString(), QStringLiteral("66"), QStringLiteral("L-2024")});
        vsLotes->addRow(QStringList{QString(), QStringLiteral("67"), QStringLiteral("L-2025")});
        vsLotes->setRow(2);
    }

    // Enter on the current lot.
    void chooseLot()
    {
        ui::Form &quantity = Window(QStringLiteral("frmMov_ArtDataInv"));
        const auto set = [&quantity](const char *name, const QString &caption) {
            WindowControl(quantity, QLatin1String(name)).setText(caption);
        };
        set("IdArticulo", lvArticulos->text(0));
        SetControlTag(&WindowControl(quantity, QStringLiteral("IdArticulo")), lvArticulos->text(0));
        set("Descripcion", lvArticulos->subItem(0, 1));
        set("Presentacion", vsPresentaciones->text(vsPresentaciones->row(), 2));
        set("Lote", vsLotes->text(vsLotes->row(), 2));
        setEnabled(false);
        quantity.showForm();
    }

    ui::ListView *lvArticulos;
    ui::Grid *vsPresentaciones;
    ui::Grid *vsLotes;

protected:
    void onUnload() override
    {
        const bool capture = gHand.gItemPickContext == 2;
        ui::Form *caller = FindOpenWindow(capture ? QStringLiteral("frmMov_InventariosData")
                                                  : QStringLiteral("frmMov_InventarioFisicoGrid"));
        if (!caller)
            return;
        if (!capture)
            QMetaObject::invokeMethod(caller, "GetConteos", Qt::DirectConnection);
        caller->setEnabled(true);
        ui::activate(caller);
    }
};

// The window fixture of the count windows: the obstacle list stands in for
// its owner, and each case of a table looks at what the server received
// since a mark.
class CountsTest : public NewBoxesTest {
protected:
    void SetUp() override
    {
        NewBoxesTest::SetUp();
        RegisterCountWindows();
        signIn(QStringLiteral("ana"));
        server.onText(QStringLiteral("SELECT GETDATE() AS FECHA"))
            .row({"FECHA"}, {QDateTime(serverToday, QTime(10, 30))});
    }

    void markSent() { m_sent = server.statements().size(); }
    QStringList sentSinceMark() const { return server.textsSince(m_sent); }

    // The texts of the boxes shown since the last call.
    QStringList takeBoxes()
    {
        const std::vector<Box> &all = dialogs.shown();
        QStringList texts;
        for (size_t i = m_boxes; i < all.size(); ++i)
            texts << all[i].text;
        m_boxes = all.size();
        return texts;
    }

    // The report of the preview shown last, or null.
    static report::Report *previewed()
    {
        report::ReportPreview *last = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<report::ReportPreview *>(w); p && p->isVisible())
                last = p;
        return last ? last->report() : nullptr;
    }

    // The pages of a run as a PDF in the shots folder, to be looked at.
    static void savePdf(const report::Report &r, const QString &name)
    {
        const QString folder = qEnvironmentVariable("QINV_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        report::writePdf(r.document(), QDir(folder).filePath(name + QStringLiteral(".pdf")));
    }

    const QDate serverToday = QDate(2025, 6, 5);
    WindowStandIn noCosto = WindowStandIn::of<frmPrueba_NoCostoInv>(QStringLiteral("frmMov_NoCostoInv"));
    WindowStandIn artCon = WindowStandIn::of<frmPrueba_ArtCon>(QStringLiteral("frmMov_ArtCon"));

private:
    size_t m_sent = 0;
    size_t m_boxes = 0;
};

} // namespace qinv::test
