/*
 * Shows one transfer's header and lines and lets its owner change them. Opening stores the calling
 * list and the number. Each activation checks that the transfer is editable, then reads the header
 * into the labels and the lines into both the visible list and the hidden template grid, so the
 * grid always mirrors the lines for F8. Ins, F8 and F9 act on key release and Del on the list's
 * key-up; each change checks ownership and editability before a statement runs, then reads the
 * lines again. Unloading gives the turn back to the stored list.
 */
#include "transfers/frmMov_TrasladosData.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "lookups/frmMov_ArticulosCon.h"
#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OpenWorkbook.h"
#include "platform/ui/Twips.h"
#include "shell/Bloqueos.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/RefusedRows.h"
#include "shell/Session.h"
#include "shell/SystemData.h"
#include "shell/Windows.h"
#include "shell/zCommon.h"
#include "transfers/TrasladosCaller.h"
#include "transfers/TrasladosPlantilla.h"
#include "transfers/TrasladosSql.h"
#include "transfers/frmMov_Traslados2ArtCon.h"
#include "transfers/frmMov_TrasladosArtData.h"

namespace qinv {

namespace {

const QString excelFilter = QStringLiteral("Excel Workbook (*.xlsx)");
// The template's column titles in order. LoadTrasladoDet fills the grid's data columns with the
// matching recordset fields in this same order, so the two must change together.
const QStringList templateTitles = {"IdPresentacion", "IdLote", "IdDua", "Linea Dua", "Cantidad"};

// The window is disabled with the hourglass while a template loads, and
// always given back, however the load ends.
class BusyScope {
public:
    // The class is non-copyable so only one scope restores the cursor. Override cursors stack in
    // Qt, and each restore removes one.
    explicit BusyScope(QWidget *window) : m_window(window)
    {
        m_window->setEnabled(false);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyScope()
    {
        QGuiApplication::restoreOverrideCursor();
        m_window->setEnabled(true);
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    QWidget *m_window;
};

// The template is always an .xlsx workbook: a name typed with the old
// extension gets the new one, never a second one.
QString workbookPath(const QString &chosen)
{
    // For example, "a.XLS" becomes "a.XLSx", "a" becomes "a.xlsx", and "a.xlsx" stays as it is.
    if (chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return chosen;
    if (chosen.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return chosen + QLatin1Char('x');
    return chosen + QStringLiteral(".xlsx");
}

// The shared file dialog, set for a template: a cancel is reported as an error.
CommonDialog &templateDialog(const QString &fileName)
{
    // Every field used here is set on each call, because the dialog object is shared through
    // zCommon and keeps whatever its last user set.
    CommonDialog &cd = ui::form<zCommon>().CD();
    cd.cancelError = true;
    cd.filter = excelFilter;
    cd.fileName = fileName;
    return cd;
}

QLabel *valueLabelTrasladosData(const char *name)
{
    // Every header value is shown in a sunken framed label with a minimum width.
    auto *label = ui::named<QLabel>(name);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setMinimumWidth(ui::twips(1200));
    return label;
}

} // namespace

frmMov_TrasladosData::frmMov_TrasladosData()
{
    setObjectName(QStringLiteral("frmMov_TrasladosData"));
    setCaption(QStringLiteral("Traslados entre Bodegas"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *header = new QGridLayout;
    layout->addLayout(header);
    m_Numero = valueLabelTrasladosData("Numero");
    m_Fecha = valueLabelTrasladosData("Fecha");
    m_lSale = valueLabelTrasladosData("lSale");
    m_lSaleN = valueLabelTrasladosData("lSaleN");
    m_lEntra = valueLabelTrasladosData("lEntra");
    m_lEntraN = valueLabelTrasladosData("lEntraN");
    m_Usuario = valueLabelTrasladosData("Usuario");
    m_Notas = valueLabelTrasladosData("Notas");
    const auto caption = [](const char *text) { return new QLabel(QString::fromUtf8(text)); };
    header->addWidget(caption("NUMERO:"), 0, 0);
    header->addWidget(m_Numero, 0, 1);
    header->addWidget(caption("FECHA:"), 0, 3);
    header->addWidget(m_Fecha, 0, 4);
    header->addWidget(caption("SALE DE:"), 1, 0);
    header->addWidget(m_lSale, 1, 1);
    header->addWidget(m_lSaleN, 1, 2);
    header->addWidget(caption("USUARIO:"), 1, 3);
    header->addWidget(m_Usuario, 1, 4);
    header->addWidget(caption("ENTRA EN:"), 2, 0);
    header->addWidget(m_lEntra, 2, 1);
    header->addWidget(m_lEntraN, 2, 2);
    header->addWidget(caption("NOTAS:"), 3, 0);
    header->addWidget(m_Notas, 3, 1, 1, 4);
    header->setColumnStretch(2, 2);
    header->setColumnStretch(4, 1);

    // lvData takes the extra vertical room. Its columns follow the order of the Column enum, so a
    // new column needs an entry in both.
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    layout->setStretchFactor(m_lvData, 1);
    struct ColumnDesign {
        const char *title;
        int twips;
        Qt::Alignment alignment;
    };
    const ColumnDesign columns[] = {
        {"IDTABLA", 900, Qt::AlignLeft},       {"CODIGO", 1300, Qt::AlignLeft},  {"ARTICULO", 3800, Qt::AlignLeft},
        {"PRESENTACION", 1900, Qt::AlignLeft}, {"LOTE", 1400, Qt::AlignLeft},    {"CANTIDAD", 1400, Qt::AlignRight},
        {"IdDua", 800, Qt::AlignLeft},         {"LineaDua", 900, Qt::AlignLeft},
    };
    for (const ColumnDesign &c : columns)
        m_lvData->addColumn(QString::fromLatin1(c.title), c.twips, c.alignment);
    // Delete acts on key-up and ignores autorepeat, so holding the key down deletes one line.
    connect(m_lvData, &ui::ListView::keyUp, this, [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_Delete && !event->isAutoRepeat())
            deleteLine();
    });

    // The template grid is never shown: its narrow first column holds nothing,
    // the five titled columns follow.
    m_vsData = ui::named<ui::Grid>("vsData", this);
    m_vsData->hide();
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    // There is one more column than titles: column 0 is the fixed, empty one, and the titles start
    // at column 1.
    m_vsData->setCols(int(templateTitles.size()) + 1);
    for (int c = 0; c < templateTitles.size(); ++c)
        m_vsData->setText(0, c + 1, templateTitles[c]);

    auto *foot = new QHBoxLayout;
    layout->addLayout(foot);
    auto *legend = ui::named<QFrame>("fraInstrucciones");
    legend->setFrameShape(QFrame::StyledPanel);
    legend->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *keys = new QGridLayout(legend);
    keys->setVerticalSpacing(2);
    auto *title =
        ui::named<QLabel>("lInstrucciones", QStringLiteral("INSTRUCCIONES: \"[ ]\" SIGNIFICA UNA TECLA DE SU TECLADO"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    keys->addWidget(title, 0, 0, 1, 2);
    const char *const legends[] = {" [Ins] o [Insert]  Agregar un artículo",
                                   " [Del] o [Supr]  Eliminar artículo seleccionado",
                                   " [Enter]  Modificar artículo seleccionado",
                                   " [Esc] o [Escape]  Salir",
                                   " [F8] Descargar Plantilla",
                                   " [F9] Cargar Plantilla"};
    // The six legends sit in two columns of three under the title. i % 3 gives the row after the
    // title and i / 3 the column, so legend 4 ("[Esc]") lands in row 1, column 1.
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(QString::fromUtf8(legends[i]));
        label->setObjectName(QStringLiteral("lTecla%1").arg(i + 1));
        keys->addWidget(label, 1 + i % 3, i / 3);
    }
    foot->addWidget(legend, 1);
    auto *buttons = new QVBoxLayout;
    foot->addLayout(buttons);
    m_cLiberar = ui::named<QPushButton>("cLiberar", QStringLiteral("Liberar"));
    m_cSalida = ui::named<QPushButton>("cSalida", QStringLiteral("Salida"));
    buttons->addStretch();
    buttons->addWidget(m_cLiberar);
    buttons->addWidget(m_cSalida);
    connect(m_cLiberar, &QPushButton::clicked, this, &frmMov_TrasladosData::liberar);
    // Salida closes the window directly, like Esc, and onUnload then gives the turn back.
    connect(m_cSalida, &QPushButton::clicked, this, &ui::Form::unload);

    resize(ui::twips(14400), ui::twips(8400));
}

frmMov_TrasladosData &frmMov_TrasladosData::openFor(QWidget *list, int numero)
{
    auto &w = ui::form<frmMov_TrasladosData>();
    w.m_list = list;
    // The number goes into the label before the window is shown, because numero() reads it back
    // from that label for every later use.
    w.m_Numero->setText(QString::number(numero));
    w.showForm();
    return w;
}

int frmMov_TrasladosData::numero() const
{
    // The number is read from the label, so it is 0 when the label holds no number. readHeader
    // replaces the label text with the server's NUMERO.
    return m_Numero->text().trimmed().toInt();
}

void frmMov_TrasladosData::onLoad()
{
    // Load empties the line list, and activation fills it again.
    m_lvData->clear();
}

void frmMov_TrasladosData::onActivate()
{
    Guarded([this] {
        const int n = numero();
        // A refusal keeps what the window showed.
        if (!CheckTrasladoEditable(n))
            return;
        // The header is read first, then the lines. LoadTrasladoDet calls numero(), which after
        // readHeader gives the server's NUMERO.
        readHeader(n);
        LoadTrasladoDet();
    });
}

void frmMov_TrasladosData::onUnload()
{
    ReturnToTrasladosCaller(m_list, true);
}

void frmMov_TrasladosData::readHeader(int n)
{
    const db::Recordset rs = RunSql(traslados::headerSql(n));
    const std::pair<QLabel *, const char *> fields[] = {
        {m_Numero, "NUMERO"},         {m_lSale, "BODEGA_SALIDA"},    {m_lSaleN, "NOMBRE_SALIDA"},
        {m_lEntra, "BODEGA_ENTRADA"}, {m_lEntraN, "NOMBRE_ENTRADA"}, {m_Usuario, "USUARIO"},
        {m_Notas, "NOTAS"},
    };
    // Everything is read before anything is shown, so a faulty answer leaves the labels as they were.
    QStringList texts;
    for (const auto &[label, column] : fields)
        texts << rs[QLatin1String(column)].textOr(QString());
    // The date and the state are also read before any label changes.
    const QString fecha = format::VbFormat(rs[QStringLiteral("FECHA")].value(), format::patterns::ShownDate);
    const QString estado = rs[QStringLiteral("ESTADO")].textOr(QString());
    for (size_t i = 0; i < std::size(fields); ++i)
        fields[i].first->setText(texts[qsizetype(i)]);
    m_Fecha->setText(fecha);
    m_estado = estado;
}

void frmMov_TrasladosData::LoadTrasladoDet()
{
    const db::Recordset rs = RunSql(traslados::linesSql(numero()));
    std::vector<QStringList> rows =
        ColumnTexts(rs, {QStringLiteral("IDTABLA"), QStringLiteral("IDARTICULO"), QStringLiteral("ARTICULO"),
                         QStringLiteral("PRESENTACION"), QStringLiteral("LOTE"), QStringLiteral("CANTIDAD"),
                         QStringLiteral("IdDua"), QStringLiteral("LineaDua")});
    // requiredColumn gives column indexes into the raw rows, so the quantity can be reformatted
    // from its value and the grid gets the raw ids.
    const int cantidad = rs.requiredColumn(QStringLiteral("CANTIDAD"));
    const int templateColumns[] = {
        rs.requiredColumn(QStringLiteral("IdPresentacion")), rs.requiredColumn(QStringLiteral("IdLote")),
        rs.requiredColumn(QStringLiteral("IdDua")), rs.requiredColumn(QStringLiteral("LineaDua")), cantidad};
    m_lvData->clear();
    m_vsData->clearRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row i of the texts and row i of the recordset are taken as the same line.
        const QVariantList &values = rs.rows()[i];
        rows[i][ColCantidad] = format::VbFormat(values[cantidad], format::patterns::Quantity);
        // The empty first cell fills the grid's fixed column, matching the layout built in the
        // constructor.
        QVariantList cells{QVariant()};
        for (const int column : templateColumns)
            cells << values[column];
        m_vsData->addRow(cells);
    }
    m_lvData->addItemsSelectingFirst(rows);
}

bool frmMov_TrasladosData::CheckUsuario(int n)
{
    const QString owner = traslados::readOwner(RunSql(traslados::ownerSql(n)));
    // The comparison ignores case, so "USER1" and "user1" count as the same user.
    if (owner.toLower() == gLogin.gIdUsuario.toLower())
        return true;
    ShowError(QStringLiteral("Este documento solo puede ser modificado por el usuario: ") + owner);
    return false;
}

void frmMov_TrasladosData::addLine()
{
    Guarded([this] {
        const int n = numero();
        // Ownership is checked before editability, so a user who does not own the transfer sees
        // only the owner message.
        if (!CheckUsuario(n) || !CheckTrasladoEditable(n))
            return;
        // The line windows write to this transfer, from its exit warehouse.
        if (GetParameter(QStringLiteral("EAN")) == QLatin1String("S")) {
            frmMov_TrasladosArtData::setTarget({n, m_lSale->text(), this});
            frmMov_ArticulosCon::openFrom(*this, QStringLiteral("1"));
            return;
        }
        frmMov_Traslados2ArtCon::openFor(*this, n, m_lSale->text());
    });
}

void frmMov_TrasladosData::deleteLine()
{
    // Del works only while the state last read is "P" and at least one line exists; otherwise it
    // is silently ignored.
    if (m_estado != QLatin1String("P") || m_lvData->count() == 0)
        return;
    Guarded([this] {
        const int n = numero();
        if (!CheckUsuario(n) || !CheckTrasladoEditable(n))
            return;
        // With no selection, the first row's line is deleted.
        const int idTabla = m_lvData->subItem(std::max(m_lvData->selectedRow(), 0), ColIdTabla).toInt();
        // No confirmation; only the lines are read again.
        const QString refusal = traslados::readOptionalRefusal(RunSql(traslados::deleteLineSql(idTabla)));
        // An empty text means the server accepted the deletion.
        if (!refusal.isEmpty()) {
            ShowError(refusal);
            return;
        }
        LoadTrasladoDet();
    });
}

void frmMov_TrasladosData::liberar()
{
    Guarded([this] {
        const int n = numero();
        if (!CheckUsuario(n) || !CheckTrasladoEditable(n))
            return;
        // The signed-in user is sent with the release. A refusal keeps the window open; a success
        // closes it and gives the turn back.
        const QString refusal = traslados::readOptionalRefusal(RunSql(traslados::releaseSql(n, gLogin.gIdUsuario)));
        if (!refusal.isEmpty()) {
            ShowError(refusal);
            return;
        }
        unload();
    });
}

void frmMov_TrasladosData::ExportPlantilla()
{
    Guarded([this] {
        CommonDialog &cd = templateDialog(QStringLiteral("Plantilla Traslados.xlsx"));
        cd.ShowSave();
        // Only the file name is corrected. The grid is saved as it is, with its titles in the
        // first row.
        m_vsData->saveWorkbook(workbookPath(cd.fileName), 1);
        ShowInfo(QStringLiteral("Plantilla Guardada"));
    });
}

void frmMov_TrasladosData::ImportPlantilla()
{
    Guarded([this] {
        const int n = numero();
        if (!CheckUsuario(n) || !CheckTrasladoEditable(n))
            return;
        // When a zText window is open, its Text1 is emptied by calling its clear slot by name.
        // Without that window, nothing happens.
        if (ui::Form *zText = FindOpenWindow(QStringLiteral("zText")))
            if (QWidget *text1 = zText->findChild<QWidget *>(QStringLiteral("Text1")))
                QMetaObject::invokeMethod(text1, "clear");
        ui::MsgBox(QStringLiteral("El archivo de Excel debe cumplir con la plantilla descargada.\r"), ui::Buttons::Ok,
                   QStringLiteral("Info"), ui::Icon::Information);
        loadTemplate(n);
    });
}

// A cancelled dialog, a cell that is no number and a failing statement end
// the load in the critical box, which says where it stopped; the rows sent
// before stay sent, and the workbook is closed unsaved: the rows refused
// before are listed after the box, as the workbook holds no mark of them.
void frmMov_TrasladosData::loadTemplate(int n)
{
    // As LoadTemplate goes, load collects the row reached, the count of added rows and the refused
    // rows, so the catch can report them.
    traslados::TemplateLoad load;
    bool marksSaved = false;
    try {
        CommonDialog &cd = templateDialog(QString());
        cd.ShowOpen();
        sheet::Workbook book = sheet::Workbook::open(cd.fileName);
        // The busy scope starts only after the file is chosen and opened, so the dialog is never
        // shown over a disabled window. Its destructor runs during unwinding, before the catch
        // block.
        const BusyScope busy(this);
        traslados::LoadTemplate(book.sheet(1), n, load);
        // marksSaved is true only when the marked workbook was saved, which tells TellRefusedRows
        // whether the marks reached the file.
        marksSaved = ui::SaveMarkedWorkbook(book).has_value();
    } catch (const std::exception &e) {
        TellLoadStopped(*this, e, load.row, load.added, load.refused);
        // Once a row was reached the transfer may hold new lines.
        if (load.row > 0)
            LoadTrasladoDet();
        return;
    }
    if (load.reachedEnd)
        ui::MsgBox(QStringLiteral("Carga Finalizada"));
    else
        ui::MsgBox(QStringLiteral("Carga finalizada"), ui::Buttons::Ok, QStringLiteral("Info"), ui::Icon::Information);
    TellRefusedRows(*this, load.refused, marksSaved);
    // The lines are read again after every load that reaches this point.
    LoadTrasladoDet();
}

bool frmMov_TrasladosData::onKeyPreview(QKeyEvent *event)
{
    // Any modifier other than the keypad one lets the key through, so Ctrl+F9, for example, loads
    // nothing.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    const int key = event->key();
    if (event->type() == QEvent::KeyPress) {
        if (key == Qt::Key_Escape) {
            unload();
            return true;
        }
        // Enter does nothing here.
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    // Ins, F8 and F9 act on release and ignore autorepeat, so a held key fires once.
    if (event->type() != QEvent::KeyRelease || event->isAutoRepeat())
        return false;
    switch (key) {
    case Qt::Key_Insert:
        addLine();
        return true;
    case Qt::Key_F8:
        ExportPlantilla();
        return true;
    case Qt::Key_F9:
        ImportPlantilla();
        return true;
    default:
        return false;
    }
}

} // namespace qinv
