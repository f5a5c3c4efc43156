/*
 * Lists a related company's invoices between two dates and copies the lines of the ticked ones
 * into the open receipt. filtrar reads the company from the combo's tag and fills the grid with
 * one unticked row per invoice. importar walks the ticked rows, fetches each invoice's lines and
 * adds each one as a receipt line. Each line is built from the receipt window's number, price type
 * and rate and this window's warehouse. The window closes only after a run with no error and no
 * refusal, and closing re-enables the receipt document window.
 */
#include "purchases/frmMov_OrdenesImpFiltro.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/MaskedDate.h"
#include "platform/ui/Twips.h"
#include "purchases/ReceiptLine.h"
#include "purchases/frmMov_CosData.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Grid columns start at 1 because column 0 is the narrow row-header column. headers[c - 1] pairs
// each column with its title.
enum Col { ColCheck = 1, ColSerie, ColNumero, ColFecha, ColTotal };

// Precondition: the box holds a valid date. filtrar checks both boxes before it builds the
// statement.
QString day(const QLineEdit *box)
{
    return db::sqlText(ui::EnteredDate(box)->toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace

frmMov_OrdenesImpFiltro::frmMov_OrdenesImpFiltro()
{
    setObjectName(QStringLiteral("frmMov_OrdenesImpFiltro"));
    setCaption(QStringLiteral("Importar desde Facutras de Central"));
    setKeyPreview(true);
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    m_idEmpresa = ui::addNamedRow<ui::KeyCombo>(fields, QStringLiteral("Seleccione Empresa"), "IdEmpresa");
    m_idBodega = ui::addNamedRow<ui::KeyCombo>(fields, QStringLiteral("Seleccione Bodega de Ingreso"), "IdBodega");
    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Fecha Inicial:")));
    m_fInicial = ui::addNamed<QLineEdit>(dates, "fInicial");
    dates->addWidget(new QLabel(QStringLiteral("Fecha Final:")));
    m_fFinal = ui::addNamed<QLineEdit>(dates, "fFinal");
    for (QLineEdit *box : {m_fInicial, m_fFinal}) {
        ui::SetupDateBox(box);
        box->setMaximumWidth(ui::twips(1500));
        InstallSelectOnFocus(box);
    }
    dates->addStretch();
    m_idMoneda = ui::addNamed<QLabel>(dates, "IdMoneda");
    auto *filtro = ui::addNamed<QPushButton>(dates, "cFiltro", QStringLiteral("Aplicar Filtro"));
    fields->addRow(dates);
    layout->addLayout(fields);

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    m_vsData->setCols(6);
    const char *headers[] = {"#", "Serie", "Numero", "Fecha", "Total"};
    for (int c = ColCheck; c <= ColTotal; ++c) {
        m_vsData->setText(0, c, QLatin1String(headers[c - 1]));
        m_vsData->setColWidthTwips(c, 960);
    }
    m_vsData->setColWidthTwips(0, 105);
    m_vsData->setColCheckBox(ColCheck, true);
    m_vsData->setColAlignment(ColCheck, Qt::AlignCenter);
    m_vsData->setColFormat(ColFecha, format::patterns::ShownDate);
    m_vsData->setColAlignment(ColFecha, Qt::AlignCenter);
    m_vsData->setColFormat(ColTotal, format::patterns::Amount);
    m_vsData->setEditable(true);
    // Only the tick can be changed.
    connect(m_vsData, &ui::Grid::beforeEdit, this, [](int, int col, bool *cancel) { *cancel = col != ColCheck; });

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Frame1");
    auto *importar = ui::addNamed<QPushButton>(buttons, "cmdImportar", QStringLiteral("Importar Registros"));
    for (ui::KeyCombo *combo : {m_idEmpresa, m_idBodega})
        connect(combo, &QComboBox::activated, this, [combo] { SetControlTag(combo, combo->key()); });
    connect(filtro, &QPushButton::clicked, this, &frmMov_OrdenesImpFiltro::filtrar);
    connect(importar, &QPushButton::clicked, this, &frmMov_OrdenesImpFiltro::importar);
    resize(ui::twips(9000), ui::twips(6600));
}

void frmMov_OrdenesImpFiltro::onLoad()
{
    Guarded([this] {
        FillDbCombo(m_idEmpresa, QStringLiteral("Empresa"), QStringLiteral("IdEmpresa"),
                    QStringLiteral("Select IdEmpresa, Empresa From admB2B"));
        FillDbCombo(m_idBodega, QStringLiteral("dBodega"), QStringLiteral("IdBodega"),
                    QStringLiteral("Exec vekGetBodegas @OPCION='P', @IDUSUARIO=") + db::sqlText(gLogin.gIdUsuario) +
                        QStringLiteral(", @TipoPermiso='C'"));
    });
    // Rows from an earlier filter are dropped on each load.
    m_vsData->clearRows();
    m_vsData->autoSizeCols(1);
}

void frmMov_OrdenesImpFiltro::onUnload()
{
    if (auto *document = ui::FormRegistry::find<frmMov_CosData>()) {
        document->setEnabled(true);
        ui::activate(document);
    }
}

bool frmMov_OrdenesImpFiltro::onKeyPreview(QKeyEvent *event)
{
    // With the grid focused, keys go to the grid untouched, so Enter and Esc are not taken for
    // moving the focus.
    if (focusWidget() == m_vsData)
        return false;
    return moveFocusOnEnterEsc(event);
}

void frmMov_OrdenesImpFiltro::filtrar()
{
    // The company key is read from the tag as a number, and a tag reading as zero stops the
    // filter.
    if (ParseAmount(QVariant(ControlTag(m_idEmpresa))) == 0) {
        ShowError(QStringLiteral("Debe seleccionar una empresa"));
        m_idEmpresa->setFocus();
        return;
    }
    for (QLineEdit *box : {m_fInicial, m_fFinal}) {
        // Each date box is checked in turn and the first bad one gets the focus. This check is
        // what lets day() dereference the date.
        if (!ui::EnteredDate(box)) {
            ShowError(box == m_fInicial ? QStringLiteral("Ingrese una fecha inicial valida")
                                        : QStringLiteral("Ingrese una fecha final valida"));
            box->setFocus();
            return;
        }
    }
    Guarded([this] {
        db::Recordset rs =
            RunSql(QStringLiteral("Exec vekGetB2B @IdEmpresa=") + compras::WholeKey(ControlTag(m_idEmpresa)) +
                   QStringLiteral(",@FInicial=") + day(m_fInicial) + QStringLiteral(", @FFinal=") + day(m_fFinal) +
                   QStringLiteral(", @IdMoneda=") + db::sqlText(m_idMoneda->text()) + QStringLiteral(", @Modulo='01'"));
        std::vector<QVariantList> rows;
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({QVariant(), false, rs[QStringLiteral("Serie")].value(),
                            rs[QStringLiteral("Numero")].value(), rs[QStringLiteral("Fecha")].value(),
                            rs[QStringLiteral("Total")].value()});
        m_vsData->setDataRows(rows);
        m_vsData->autoSizeCols(1);
    });
}

void frmMov_OrdenesImpFiltro::importar()
{
    std::vector<int> ticked;
    // Data rows start after the fixed header rows.
    for (int r = m_vsData->fixedRows(); r < m_vsData->rows(); ++r)
        if (m_vsData->checked(r, ColCheck))
            ticked.push_back(r);
    // The warehouse is required only when something is ticked. With nothing ticked, no line
    // statement runs.
    if (!ticked.empty() && ControlTag(m_idBodega).isEmpty()) {
        ShowError(QStringLiteral("Debe seleccionar una bodegA"));
        m_idBodega->setFocus();
        return;
    }
    int imported = 0;
    bool refused = false;
    const bool done = Guarded([&] {
        auto *document = ui::FormRegistry::find<frmMov_CosData>();
        // The receipt window is looked up at import time, so an import with no receipt window
        // stops before any line is written.
        if (!ticked.empty() && !document)
            throw std::runtime_error("La ventana del documento ya no esta abierta.");
        // One invoice's lines; false at the first line the server refuses.
        auto importInvoice = [&](int r) {
            db::Recordset lines = RunSql(
                QStringLiteral("Exec vekGetB2B @IdEmpresa=") + compras::WholeKey(ControlTag(m_idEmpresa)) +
                QStringLiteral(", @Serie=") + db::sqlText(m_vsData->text(r, ColSerie)) + QStringLiteral(", @Numero=") +
                compras::WholeKey(m_vsData->value(r, ColNumero).toString()) + QStringLiteral(",@Modulo='04'"));
            for (; !lines.eof(); lines.moveNext()) {
                compras::ReceiptLine line;
                // The receipt's type and number are read from its window's boxes for each line.
                // Warehouse, price type and rate are the same for every line.
                line.idMovimiento = document->IDMovimiento()->text();
                line.numero = document->Numero()->text();
                line.idArticulo = lines[QStringLiteral("IdArticulo")].textOr(QString());
                line.idPresentacion = lines[QStringLiteral("IdPresentacion")].textOr(QString());
                line.idLote = lines[QStringLiteral("IdLote")].textOr(QString());
                line.idBodega = ControlTag(m_idBodega);
                // Only the first letter of the receipt's price type text is sent.
                line.tipoPrecio = document->TIPOPRECIO()->text().left(1);
                line.tasa = ParseAmount(QVariant(document->TASA()->text()));
                line.cantidad = lines[QStringLiteral("Cantidad")].toDouble();
                line.precio = lines[QStringLiteral("Precio_Final")].toDouble();
                // Each line is its own statement. A refusal stops at that line, and the earlier
                // lines are already written.
                if (const auto refusal = ServerRefusal(RunSql(compras::AddLineStatement(line)))) {
                    ShowError(*refusal);
                    return false;
                }
                // imported counts lines across all invoices, so the message gives the total
                // written before the error.
                ++imported;
            }
            return true;
        };
        for (const int r : ticked) {
            // A refused invoice stops the loop, and later ticked invoices are not tried.
            if (!importInvoice(r)) {
                // Nothing is rolled back: what went in stays, and the user is told how much.
                ShowError(QStringLiteral("SE IMPORTARON %1 LINEAS ANTES DEL ERROR").arg(imported));
                refused = true;
                return;
            }
        }
    });
    // After an error or a refusal the window stays open with the ticks still set.
    if (done && !refused)
        unload();
}

} // namespace qinv
