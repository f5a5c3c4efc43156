/*
 * Builds a list of barcode label lines in a grid and prints it. Lines arrive from the import
 * window, which leaves a statement in tSql and calls getBarras, or one at a time from the add
 * window through addLine; only Cantidad can be edited. printLabels hands the quantities and a
 * per-line callback to PrintLabelLines, which fills arEtiqueta001 for each line. On load, the X
 * and Y offsets and the double-label flag are read from the BARRAS section of the ini file, and
 * the flag is written back on every click.
 */
#include "printing/frmMov_ImpresionBarras.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <vector>

#include "platform/db/Recordset.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Twips.h"
#include "printing/LabelPrinting.h"
#include "printing/arEtiqueta001.h"
#include "printing/frmMov_ImpresionBarrasAdd.h"
#include "printing/frmMov_ImpresionBarrasImp.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

const QString kSectionImpresionBarras = QStringLiteral("BARRAS");
// The headings start at grid column 1, matching the Column enum; column 0 is the fixed one and
// stays blank.
const QStringList kHeaders = {QStringLiteral("Barra"),    QStringLiteral("Cantidad"),     QStringLiteral("Codigo"),
                              QStringLiteral("Articulo"), QStringLiteral("Presentacion"), QStringLiteral("Proveedor")};
// Must keep the order of kHeaders, since addLine places the cells by position.
const QStringList kAnswerColumns = {QStringLiteral("Barra"),        QStringLiteral("Cantidad"),
                                    QStringLiteral("Codigo"),       QStringLiteral("Articulo"),
                                    QStringLiteral("Presentacion"), QStringLiteral("Proveedor")};

} // namespace

frmMov_ImpresionBarras::frmMov_ImpresionBarras()
{
    setObjectName(QStringLiteral("frmMov_ImpresionBarras"));
    setCaption(QStringLiteral("Impresion de Codigo de Barras"));
    resize(ui::twips(11400), ui::twips(7200));

    auto *layout = new QVBoxLayout(this);
    QToolBar *toolbar = ui::AddToolbar(layout);
    ui::AddToolButtons(toolbar, this,
                       {{"I", QStringLiteral("Importar"), QStringLiteral("Importa datos de varias partes del sistema"),
                         QStyle::SP_DialogOpenButton, [this] { showImport(); }},
                        {"A", QStringLiteral("Adicionar"), QStringLiteral("Adiciona articulos"),
                         QStyle::SP_FileDialogNewFolder, [this] { showAdd(); }}});
    toolbar->addSeparator();
    ui::AddToolButtons(toolbar, this,
                       {{"E", QStringLiteral("Eliminar"), QStringLiteral("Elimina el articulo seleccionado"),
                         QStyle::SP_TrashIcon, [this] { removeLine(); }},
                        {"S",
                         QStringLiteral("Salir"),
                         QStringLiteral("Regresa al menu principal"),
                         QStyle::SP_DialogCloseButton,
                         {}}});

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    // One more column than headings: with column 0 fixed, heading c goes to column c + 1.
    m_vsData->setCols(int(kHeaders.size()) + 1);
    for (int c = 0; c < kHeaders.size(); ++c)
        m_vsData->setText(0, c + 1, kHeaders[c]);
    // The grid is editable, but onBeforeEdit cancels editing in every column except Cantidad.
    m_vsData->setEditable(true);
    connect(m_vsData, &ui::Grid::beforeEdit, this, &frmMov_ImpresionBarras::onBeforeEdit);

    m_tSql = ui::addNamed<QLabel>(layout, "tSql");
    // Hidden: the label only carries the import statement to getBarras.
    m_tSql->setVisible(false);

    auto *bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    auto *ajuste = ui::named<QGroupBox>("fraAjuste", QStringLiteral("Ajustar Etiqueta"));
    auto *ajusteRow = new QHBoxLayout(ajuste);
    ajusteRow->addWidget(new QLabel(QStringLiteral("X:")));
    m_xI = ui::addNamed<QLineEdit>(ajusteRow, "xI");
    m_xI->setMaximumWidth(ui::twips(900));
    ajusteRow->addWidget(new QLabel(QStringLiteral("Y:")));
    m_yI = ui::addNamed<QLineEdit>(ajusteRow, "yI");
    m_yI->setMaximumWidth(ui::twips(900));
    m_chkDobles = ui::addNamed<QCheckBox>(ajusteRow, "chkDobles", QStringLiteral("Etiquetas Dobles"));
    connect(m_chkDobles, &QCheckBox::clicked, this, &frmMov_ImpresionBarras::onDoblesClicked);
    bottom->addWidget(ajuste);
    bottom->addStretch();

    auto *printer = new QVBoxLayout;
    printer->addWidget(new QLabel(QStringLiteral("Selecciona impresora")));
    m_prnEtiquetas = ui::addNamed<QComboBox>(printer, "prnEtiquetas");
    m_prnEtiquetas->setEditable(true);
    m_prnEtiquetas->setMinimumWidth(ui::twips(3600));
    bottom->addLayout(printer);
    m_cImprimir = ui::named<QPushButton>("cImprimir", QStringLiteral("Imprimir"));
    bottom->addWidget(m_cImprimir, 0, Qt::AlignBottom);
    connect(m_cImprimir, &QPushButton::clicked, this, &frmMov_ImpresionBarras::printLabels);
}

void frmMov_ImpresionBarras::onLoad()
{
    m_prnEtiquetas->clear();
    m_prnEtiquetas->addItems(ui::dialogs().printerNames());
    // No printer is chosen at load, and the edit text is cleared; since the box is editable, the
    // user may also type a printer name.
    m_prnEtiquetas->setCurrentIndex(-1);
    m_prnEtiquetas->setEditText(QString());
    // Each load starts with an empty list, because the lines live only in the window.
    m_vsData->clearRows();
    m_vsData->autoSizeCols();

    const QString &ini = gConnections.gIniFile;
    // X and Y default to 0 when the ini file has no value. DOBLES is read as a number and checks
    // the box only when it equals 1; "0", a missing value or text that is not a number leave it
    // clear.
    m_xI->setText(ReadIniValue(ini, kSectionImpresionBarras, QStringLiteral("X"), QStringLiteral("0")));
    m_yI->setText(ReadIniValue(ini, kSectionImpresionBarras, QStringLiteral("Y"), QStringLiteral("0")));
    const double dobles =
        ReadIniValue(ini, kSectionImpresionBarras, QStringLiteral("DOBLES"), QStringLiteral("0")).toDouble();
    m_chkDobles->setChecked(dobles == 1);
}

bool frmMov_ImpresionBarras::getBarras()
{
    return Guarded([this] {
        // The whole answer is read before the list is touched, so a failure keeps it.
        const std::vector<QStringList> lines = ColumnTexts(RunSql(m_tSql->text()), kAnswerColumns);
        m_vsData->clearRows();
        for (const QStringList &line : lines)
            addLine(line);
        m_vsData->autoSizeCols();
    });
}

void frmMov_ImpresionBarras::addLine(const QStringList &cells)
{
    // A blank cell goes first for the fixed column, so the six given cells land in Barra through
    // Proveedor.
    m_vsData->addRow(QStringList{QString()} + cells);
}

void frmMov_ImpresionBarras::removeLine()
{
    // Row 0 is the heading row; nothing is removed when there are no data rows or when the heading
    // row is current.
    if (m_vsData->dataRows() < 1 || m_vsData->row() < 1)
        return;
    m_vsData->removeRow(m_vsData->row());
}

// The row is ignored: any row may change its quantity, and no row may change anything else.
void frmMov_ImpresionBarras::onBeforeEdit(int, int col, bool *cancel)
{
    *cancel = col != Cantidad;
}

void frmMov_ImpresionBarras::onDoblesClicked()
{
    // Saved on each click as 1 or 0, the value onLoad compares with 1 next time.
    SaveIniValues(gConnections.gIniFile, {{kSectionImpresionBarras, QStringLiteral("DOBLES"),
                                           m_chkDobles->isChecked() ? QStringLiteral("1") : QStringLiteral("0")}});
}

void frmMov_ImpresionBarras::showImport()
{
    auto &imp = ui::form<frmMov_ImpresionBarrasImp>();
    imp.showForm();
    ui::activate(&imp);
}

void frmMov_ImpresionBarras::showAdd()
{
    // The list window is disabled while the add window is open, then enabled and focused again
    // when it closes, as the two flags ask.
    ui::form<frmMov_ImpresionBarrasAdd>().showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

void frmMov_ImpresionBarras::printLabels()
{
    // dataRows counts the lines below the heading row, so the data rows are 1 through lines.
    const int lines = m_vsData->dataRows();
    if (lines < 1)
        return;
    QStringList quantities;
    // The quantities are handed over as the text typed in the grid, without parsing here.
    for (int row = 1; row <= lines; ++row)
        quantities << m_vsData->text(row, Cantidad);
    auto &label = report::instance<arEtiqueta001>();
    // The callback's line numbers start at 0, hence grid row line + 1; each call sets the label's
    // article, presentation and barcode from that row.
    printing::PrintLabelLines(label, m_prnEtiquetas->currentText(), quantities, [&](int line) {
        label.setLabel(m_vsData->text(line + 1, Articulo), m_vsData->text(line + 1, Presentacion),
                       m_vsData->text(line + 1, Barra));
    });
}

} // namespace qinv
