/*
 * The capture window of one count: a header read from the count number in the label Numero, and a
 * list of entries that is read again on each activation and after each change. Keys arrive by two
 * routes: the window-level preview takes plain Insert and Escape, and the list's own key signal
 * takes Delete, Enter, F2 and F3. Shared state is the global gHand (gItemPickContext set to 2,
 * gNewRecord gating the header read) and m_estado, which lets newEntry open the item search only
 * while it equals "P". The workbook import writes the codes it could not find into the zText list,
 * then either reads the entries again or shows that list over this window.
 */
#include "counts/frmMov_InventariosData.h"

#include <cmath>

#include <QGridLayout>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "counts/ConteoExcel.h"
#include "counts/EntryFields.h"
#include "counts/InventarioFisicoSql.h"
#include "counts/frmMov_ArtDataInv.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/sheet/Workbook.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OpenWorkbook.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/zCommon.h"
#include "shell/zText.h"

namespace qinv {

namespace {

// Compared with the ESTADO read by readHeader: only a count in this state takes new entries
// through Insert.
const QString pending = QStringLiteral("P");

// Laid out three per row under the instruction line: legend i goes to row 1 + i / 3, column i % 3,
// so "[F2]" (i = 3) lands at row 2, column 0.
const char *const legends[] = {
    " [Ins] o [Insert]  Agregar un artículo",
    " [Del] o [Supr]  Eliminar artículo",
    " [Enter]  Modificar cantidad",
    " [F2] Cargar Archivo",
    " [F3] Eliminar Carga",
    " [Esc] o [Escape]  Salir",
};

// Header values are shown in sunken labels, not boxes, so nothing of the header can be edited
// here.
QLabel *valueLabel(const char *name)
{
    auto *label = ui::named<QLabel>(name);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setMinimumWidth(ui::twips(1200));
    return label;
}

// The window waits with the hourglass while a workbook loads, and is always
// given back with the normal pointer, however the load ends.
class Busy {
public:
    explicit Busy(QWidget *window) : m_window(window)
    {
        m_window->setEnabled(false);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Runs however the try block in ImportConteosExcel is left, including by exception, so the
    // window is enabled and the cursor restored before any error box appears; each override is
    // undone exactly once.
    ~Busy()
    {
        QGuiApplication::restoreOverrideCursor();
        m_window->setEnabled(true);
    }
    // A copy would restore the cursor and enable the window a second time.
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    QWidget *m_window;
};

} // namespace

frmMov_InventariosData::frmMov_InventariosData()
{
    setObjectName(QStringLiteral("frmMov_InventariosData"));
    setCaption(QStringLiteral("Inventario Fisico"));
    // With preview on, onKeyPreview sees Insert and Escape before the focused control, so they
    // work from the filter box as well as from the list.
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *header = new QGridLayout;
    layout->addLayout(header);
    m_numero = valueLabel("Numero");
    m_fecha = valueLabel("Fecha_Documento");
    m_idBodega = valueLabel("IdBodega");
    m_nombre = valueLabel("Nombre");
    m_usuario = valueLabel("Usuario");
    m_notas = valueLabel("Notas");
    header->addWidget(new QLabel(QStringLiteral("NUMERO:")), 0, 0);
    header->addWidget(m_numero, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("FECHA:")), 0, 2, Qt::AlignRight);
    header->addWidget(m_fecha, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("BODEGA:")), 1, 0);
    header->addWidget(m_idBodega, 1, 1);
    header->addWidget(m_nombre, 1, 2, 1, 2);
    header->addWidget(new QLabel(QStringLiteral("USUARIO:")), 2, 0);
    header->addWidget(m_usuario, 2, 1);
    header->addWidget(new QLabel(QStringLiteral("NOTAS:")), 3, 0);
    header->addWidget(m_notas, 3, 1, 1, 3);
    header->setColumnStretch(4, 1);

    auto *search = new QHBoxLayout;
    layout->addLayout(search);
    search->addWidget(new QLabel(QStringLiteral("BUSCAR:")));
    m_filtro = ui::addNamed<QLineEdit>(search, "Filtro");
    m_filtro->setToolTip(QStringLiteral("Ingrese un criterio de busqueda y presione Enter"));
    // Only Enter applies the search text; typing alone reads nothing.
    connect(m_filtro, &QLineEdit::returnPressed, this, &frmMov_InventariosData::LoadConteos);

    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    struct ColumnDesign {
        const char *title;
        int twips;
        Qt::Alignment alignment;
    };
    // The order must match the Column enum: LoadConteos fills cell c from the c-th field, and the
    // other windows read cells by those indexes.
    const ColumnDesign columns[] = {
        {"IDTABLA", 0, Qt::AlignLeft},         {"CODIGO", 1764, Qt::AlignLeft},    {"ARTICULO", 5292, Qt::AlignLeft},
        {"PRESENTACION", 3528, Qt::AlignLeft}, {"PROVEEDOR", 3528, Qt::AlignLeft}, {"LOTE", 1764, Qt::AlignLeft},
        {"CANTIDAD", 2117, Qt::AlignRight},    {"USUARIO", 1764, Qt::AlignLeft},   {"UBICACION", 1764, Qt::AlignLeft},
        {"FECHA", 3528, Qt::AlignLeft},        {"Carga", 1411, Qt::AlignLeft},
    };
    for (const ColumnDesign &c : columns)
        m_lvData->addColumn(QString::fromLatin1(c.title), c.twips, c.alignment);
    // The key column is there for the windows that read it, never to be seen.
    m_lvData->header()->hideSection(ColIdTabla);
    connect(m_lvData, &ui::ListView::keyDown, this, &frmMov_InventariosData::onListKey);

    auto *foot = new QHBoxLayout;
    layout->addLayout(foot);
    auto *keys = new QGridLayout;
    foot->addLayout(keys, 1);
    keys->addWidget(ui::named<QLabel>("lblInstrucciones",
                                      QStringLiteral("INSTRUCCIONES: \"[ ]\" SIGNIFICA UNA TECLA DE SU TECLADO")),
                    0, 0, 1, 3);
    int i = 0;
    for (const char *legend : legends) {
        keys->addWidget(new QLabel(QString::fromUtf8(legend)), 1 + i / 3, i % 3);
        ++i;
    }
    m_cSalida = ui::named<QPushButton>("cSalida", QStringLiteral("Salida"));
    foot->addWidget(m_cSalida, 0, Qt::AlignBottom);
    connect(m_cSalida, &QPushButton::clicked, this, &ui::Form::unload);

    // Wide enough for the columns up to the counted quantity, the one the
    // user works on, to be seen without scrolling.
    resize(ui::twips(18600), ui::twips(8400));
}

// Unreadable or empty text gives 0, as QString::toLongLong does on failure.
qint64 frmMov_InventariosData::numero() const
{
    return m_numero->text().toLongLong();
}

QString frmMov_InventariosData::idBodega() const
{
    return m_idBodega->text();
}

void frmMov_InventariosData::onLoad()
{
    m_lvData->clear();
}

void frmMov_InventariosData::onActivate()
{
    // The context is set again on each activation, as newEntry and changeEntry set it before they
    // open other windows.
    gHand.gItemPickContext = 2;
    // gNewRecord is cleared only when Guarded reports the header read went through; after a
    // failure the next activation tries again.
    if (gHand.gNewRecord && Guarded([this] { readHeader(); }))
        gHand.gNewRecord = false;
    LoadConteos();
}

void frmMov_InventariosData::readHeader()
{
    const db::Recordset rs = RunSql(inventario::headerSql(numero()));
    m_fecha->setText(format::VbFormat(rs[QStringLiteral("FECHA")].value(), format::patterns::ShownDate));
    m_idBodega->setText(rs[QStringLiteral("IDBODEGA")].textOr(QString()));
    m_nombre->setText(rs[QStringLiteral("NOMBRE")].textOr(QString()));
    m_usuario->setText(rs[QStringLiteral("IDUSUARIO")].textOr(QString()));
    m_notas->setText(rs[QStringLiteral("DESCRIPCION")].textOr(QString()));
    // m_estado is the state newEntry checks; it is set only here.
    m_estado = rs[QStringLiteral("ESTADO")].textOr(QString());
}

void frmMov_InventariosData::LoadConteos()
{
    Guarded([this] {
        // The selection is kept by index, not by key: with row 5 selected and a filter that leaves
        // 3 rows, row 0 is selected instead.
        const int selected = m_lvData->count() > 0 ? m_lvData->selectedRow() : -1;
        const db::Recordset rs = RunSql(inventario::entriesSql(m_filtro->text(), numero()));
        const char *const fields[] = {"IDTABLA", "IDARTICULO", "ARTICULO",  "PRESENTACION", "PROVEEDOR", "LOTE",
                                      "CONTEO",  "IDUSUARIO",  "UBICACION", "FECHA",        "Carga"};
        std::vector<int> at;
        // at[c] is the recordset position of the field for list column c; requiredColumn is called
        // for every field before any row is read.
        for (const char *field : fields)
            at.push_back(rs.requiredColumn(QLatin1String(field)));
        const auto text = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
        // The entries of one load share their stamps, and counted quantities
        // repeat: each distinct value is formatted once.
        QHash<QString, QString> quantities;
        QHash<QString, QString> stamps;
        // The cache is keyed by the value's text, and format runs only on the first sight of each
        // key: 300 entries stamped alike cost one stamp format.
        const auto memo = [](QHash<QString, QString> &seen, const QVariant &v, const auto &format) {
            const QString key = v.toString();
            auto it = seen.constFind(key);
            if (it == seen.constEnd())
                it = seen.insert(key, format(v));
            return *it;
        };
        std::vector<QStringList> rows;
        rows.reserve(size_t(rs.recordCount()));
        for (const QVariantList &values : rs.rows()) {
            QStringList row;
            row.reserve(ColCarga + 1);
            for (int c = ColIdTabla; c <= ColCarga; ++c) {
                const QVariant &v = values[at[size_t(c)]];
                if (c == ColCantidad)
                    row << memo(quantities, v,
                                [](const QVariant &q) { return format::VbFormat(q, format::patterns::Quantity); });
                else if (c == ColFecha)
                    row << memo(stamps, v,
                                [](const QVariant &d) { return FormatOr(d, format::patterns::Stamp, QString()); });
                else if (c == ColCarga)
                    row << (v.isNull() || v.toLongLong() == 0 ? QString() : text(v));
                else
                    row << text(v);
            }
            rows.push_back(std::move(row));
        }
        // The list is cleared only after every row is built, so a failed query leaves the previous
        // rows on screen.
        m_lvData->clear();
        m_lvData->addItems(rows);
        if (selected >= 0 && selected < m_lvData->count()) {
            m_lvData->setSelectedRow(selected);
            m_lvData->scrollTo(m_lvData->model()->index(selected, 0));
        } else if (m_lvData->count() > 0) {
            m_lvData->setSelectedRow(0);
        }
    });
}

bool frmMov_InventariosData::onKeyPreview(QKeyEvent *event)
{
    // Any modifier other than the keypad flag lets the key pass, so Shift+Insert or Ctrl+Escape do
    // nothing here.
    if (event->type() != QEvent::KeyPress || (event->modifiers() & ~Qt::KeypadModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Insert:
        newEntry();
        return true;
    case Qt::Key_Escape:
        unload();
        return true;
    default:
        // Returning false hands the key on to the focused control.
        return false;
    }
}

void frmMov_InventariosData::onListKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
        // Held down it deletes one entry: the next one becomes current, and
        // the repeats would delete it without a word.
        if (!event->isAutoRepeat())
            deleteEntry();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        changeEntry();
        break;
    case Qt::Key_F2:
        ImportConteosExcel();
        break;
    case Qt::Key_F3:
        DeleteCarga();
        break;
    default:
        // Keys not handled here are left unaccepted for the list's own handling.
        return;
    }
    event->accept();
}

void frmMov_InventariosData::newEntry()
{
    // Only Insert is gated by the count's state; changeEntry and deleteEntry have no such check.
    if (m_estado != pending)
        return;
    Guarded([this] {
        ui::Form &search = Window(QStringLiteral("frmMov_ArtCon"));
        gHand.gNewRecord = true;
        gHand.gItemPickContext = 2;
        setEnabled(false);
        search.showForm();
    });
}

void frmMov_InventariosData::changeEntry()
{
    // The five cells copied into the quantity window are taken by Column index from the selected
    // row; nothing is read from the database here.
    const int row = m_lvData->selectedRow();
    if (m_lvData->count() == 0 || row < 0)
        return;
    gHand.gItemPickContext = 2;
    gHand.gNewRecord = false;
    auto &quantity = ui::form<frmMov_ArtDataInv>();
    quantity.fill(m_lvData->subItem(row, ColCodigo), m_lvData->subItem(row, ColArticulo),
                  m_lvData->subItem(row, ColPresentacion), m_lvData->subItem(row, ColLote),
                  m_lvData->subItem(row, ColCantidad));
    quantity.serve(frmMov_ArtDataInv::Mode::Change, this);
    setEnabled(false);
    quantity.showForm();
}

void frmMov_InventariosData::deleteEntry()
{
    const int row = m_lvData->selectedRow();
    if (m_lvData->count() == 0 || row < 0)
        return;
    // No question, and no reading again: only this row goes.
    Guarded([&] {
        // The key is the row's text, column 0 (IDTABLA); the row leaves the list only after the
        // delete statement returns, so a failure keeps it.
        RunSql(inventario::deleteEntrySql(m_lvData->text(row).toLongLong()));
        m_lvData->removeItem(row);
    });
}

void frmMov_InventariosData::ImportConteosExcel()
{
    // The list may still show a template load's refused rows.
    zText &list = ui::form<zText>();
    // Cleared before the file is chosen, so the list never mixes codes of two loads.
    list.setListing(zText::Listing::CodesNotFound);
    QPlainTextEdit *text1 = list.Text1();
    text1->clear();
    ShowInfo(QStringLiteral("El archivo de Excel debe contener la informacion en la hoja 1\r"
                            "La columna A tomara Ubicacion B Codigo KDX/EAN y C Cantidad\r"
                            "en cuanto el sistema encuentre una celda en blanco se detendra\r"
                            "El archivo no debe contener titulos."));
    // Filled by the load as it goes and written to the list after the try block, so codes found
    // before a failure are still listed.
    QString notFound;
    inventario::CountLoad load;
    bool finished = false;
    try {
        CommonDialog &cd = ui::form<zCommon>().CD();
        cd.cancelError = true;
        cd.filter = QStringLiteral("Excel Workbook (*.xlsx)");
        cd.ShowOpen();
        sheet::Workbook book = sheet::Workbook::open(cd.fileName);
        sheet::Sheet &sheet = book.sheet(1);
        // Not reserved: two loads started at the same moment may share it.
        const qint64 carga = RunSql(inventario::nextLoadSql())[QStringLiteral("CARGA")].toInt();
        // The window is disabled only for the load and the saving of the marked workbook, not
        // while the file dialog is open.
        const Busy busy(this);
        load = inventario::LoadConteos(sheet, numero(), carga, gLogin.gIdUsuario, notFound);
        // The codes not found are listed whether or not their marks reached the file.
        static_cast<void>(ui::SaveMarkedWorkbook(book));
        finished = true;
    } catch (const db::DbError &e) {
        // Errors already reported elsewhere get no second box.
        if (!e.alreadyReported())
            ui::MsgBox(e.text(), ui::Buttons::Ok, QStringLiteral("Error"), ui::Icon::Critical);
    } catch (const std::exception &e) {
        ui::MsgBox(sys::errorText(e), ui::Buttons::Ok, QStringLiteral("Error"), ui::Icon::Critical);
    }
    text1->setPlainText(notFound);
    // On any failure the entries are not read again and no end message shows.
    if (!finished)
        return;
    // A load that reached its end reads the entries at once and returns, so the list of codes not
    // found is filled but not opened.
    if (load.reachedEnd) {
        ui::MsgBox(QStringLiteral("Carga Finalizada"), ui::Buttons::Ok, QString(), ui::Icon::Information);
        LoadConteos();
        return;
    }
    ShowInfo(QStringLiteral("Carga finalizada"));
    // The list of codes not found opens over this window as an ordinary one, not as its box: the entries are read
    // again when this window is active again, after zText.
    if (!notFound.isEmpty())
        ui::form<zText>().showOver(*this);
}

bool frmMov_InventariosData::countHasLoad(qint64 carga)
{
    // The empty filter reads every entry of the count, not only those the search text shows.
    const db::Recordset rs = RunSql(inventario::entriesSql(QString(), numero()));
    const int column = rs.requiredColumn(QStringLiteral("Carga"));
    for (const QVariantList &row : rs.rows())
        if (!row[column].isNull() && row[column].toLongLong() == carga)
            return true;
    return false;
}

void frmMov_InventariosData::DeleteCarga()
{
    const std::optional<QString> answer = ui::InputBox(QStringLiteral("Ingrese No. de Carga"), QStringLiteral("Carga"));
    // A cancelled box or non-numeric text ends here silently.
    if (!answer || !inventario::IsNumericText(*answer))
        return;
    // The parsed amount is rounded to the nearest integer, so a typed "12.6" becomes load 13,
    // while the question below still shows "12.6".
    const qint64 carga = qint64(std::nearbyint(ParseAmount(*answer)));
    // Zero or negative loads are ignored without a message.
    if (carga <= 0)
        return;
    Guarded([&] {
        // A load number is not tied to a count: one of another count would be
        // deleted from under it.
        if (!countHasLoad(carga)) {
            ShowError(QStringLiteral("LA CARGA NO PERTENECE A ESTE INVENTARIO"));
            return;
        }
        if (!ui::AskYesNo(QStringLiteral("Desea eliminar la carga no. ") + *answer +
                              QStringLiteral("?, Este proceso no tiene recuperacion"),
                          QStringLiteral("Eliminar?")))
            return;
        RunSql(inventario::deleteLoadSql(carga));
        // The list is read again rather than trimmed, since one load may own many rows.
        LoadConteos();
    });
}

} // namespace qinv
