/*
 * The warehouse edit window. Its body holds the code, five text boxes, nine flags in a two-column
 * grid, an audit block and a red notice, plus a series box and a type combo that are never shown.
 * onLoad clears everything and, for an existing warehouse, reads it with vekGetBodegas option C
 * using the list's selected code. Each loaded value is recorded in m_log, so a modify sends a text
 * of what changed. A save builds one vekSetBodegas statement, with option N or M, from every
 * control, and after the save the list reads its grid again.
 */
#include "catalogs/frmCat_BodegasData.h"

#include <iterator>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogs/AuditBlock.h"
#include "catalogs/CatalogAnswers.h"
#include "catalogs/HeaderRow.h"
#include "catalogs/frmCat_BodegasCon.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// The one entry of the type combo; it is sent as "M".
const QString mayoreo = QStringLiteral("MAYOREO");

// The flags: control, caption, answer column, and the wording of the change
// text when the box is ticked or not. In the order of the change text.
struct Flag {
    const char *name;
    const char *caption;
    const char *on;
    const char *off;
};
// This order is also the order of m_log.addFlag calls, and so of the lines in the change text. The
// grid placement below uses its own order.
constexpr Flag flags[] = {
    {"Estado", "BODEGA ACTIVA", "El usuario Activo la bodega", "El usuario Desactivo la bodega"},
    {"Vendible", "PRODUCTO PARA LA VENTA", "El usuario Activo la bodega Para la Venta",
     "El usuario Desactivo la bodega Para la Venta"},
    {"RECEPCION", "RECEPCION DE MERCADERIA", "El usuario Habilito la recepcion de Mercaderia en la bodega",
     "El usuario Deshabilito la recepcion de Mercaderia en la bodega"},
    {"Negativos", "ACEPTA NEGATIVOS", "El usuario Habilito la bodega para aceptar Negativos",
     "El usuario Deshabilito la bodega para aceptar Negativos"},
    {"chkReorden", "INCLUIR EN PUNTO DE REORDEN", "El usuario Habilito la bodega para el punto de reorden",
     "El usuario Deshabilito la bodega para el punto de reorden"},
    {"chkDevoluciones", "RECIBE DEVOLUCIONES", "El usuario Habilito la bodega para recibir Devoluciones",
     "El usuario Deshabilito la bodega para recibir Devoluciones"},
    {"chkDiferencias", "RECIBE DIFERENCIAS DE INVENTARIO", "El usuario Habilito la bodega para transferir Diferencias",
     "El usuario Deshabilito la bodega para transferir Diferencias"},
    {"chkSaldos", "MANEJA SALDOS DE EMPAQUES ABIERTOS",
     "El usuario Habilito la bodega para manejo de Saldos Produccion",
     "El usuario Deshabilito la bodega para manejo de Saldos Produccion"},
    {"chkVTAuto", "VENTA RESTRINGIDA", "El usuario Habilito la bodega para venta restringida",
     "El usuario Deshabilito la bodega para venta restringida"},
};

// The text boxes after the code and the name: control, caption, length,
// answer column, and what their change-text line names.
struct Text {
    const char *name;
    const char *caption;
    int length;
    const char *column;
    const char *what;
};
// loadBodega fills values[i] from texts[i].column and writes it to texts[i].name, so entries must
// stay aligned by index.
constexpr Text texts[] = {
    {"Nombre", "NOMBRE:", 100, "NOMBRE", "el nombre"},
    {"DIRECCION", "DIRECCION:", 100, "DIRECCION", "la direccion"},
    {"Telefonos", "TELEFONOS:", 50, "TELEFONOS", "el telefono"},
    {"FAX", "FAX:", 50, "FAX", "el fax"},
    {"RESPONSABLE", "RESPONSABLE:", 100, "RESPONSABLE", "el responsable"},
};

CatalogEdit::Design designBodegasData()
{
    CatalogEdit::Design d;
    d.name = "frmCat_BodegasData";
    d.caption = QStringLiteral("Bodegas");
    d.insertedQuestion = QStringLiteral("BODEGA INGRESADA EXITOSAMENTE, DESEA INGRESAR OTRA BODEGA?");
    d.modifiedInfo = QStringLiteral("BODEGA MODIFICADA EXITOSAMENTE");
    // Warehouses are kept at every agency.
    d.centralOnly = false;
    d.widthTwips = 9000;
    d.heightTwips = 7800;
    return d;
}

QString bit(const QCheckBox *box)
{
    // A ticked box gives "1" and any other gives "0"; these go unquoted into the statement.
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

frmCat_BodegasData::frmCat_BodegasData() : CatalogEdit(designBodegasData())
{
    bodyLayout()->insertWidget(0, TitleLabel(QStringLiteral("Bodegas")));
    m_IdBodega = addBox(QStringLiteral("CODIGO:"), "IdBodega", 5);
    InstallUpperCase(m_IdBodega);
    for (const Text &t : texts) {
        QLineEdit *box = addBox(QLatin1String(t.caption), t.name, t.length);
        InstallUpperCase(box);
        // Each box is registered with m_log under its wording, so a change to it shows in the
        // change text.
        m_log.addText(box, QLatin1String(t.what));
    }
    // Looked up after the loop has created it; the text box named Nombre.
    m_Nombre = box("Nombre");

    // Two columns of flags; the tab order goes down the left one, then the right one.
    auto *flagsArea = new QWidget;
    auto *grid = new QGridLayout(flagsArea);
    grid->setContentsMargins(0, 6, 0, 6);
    bodyLayout()->insertWidget(2, flagsArea);
    for (const Flag &f : flags) {
        auto *box = ui::named<QCheckBox>(f.name, QLatin1String(f.caption));
        // Parented to the area at once, so flag() can find the box by name before it has a grid
        // cell.
        box->setParent(flagsArea);
        m_log.addFlag(box, QLatin1String(f.on), QLatin1String(f.off));
    }
    // The left column has five flags and the right column three; nullptr ends a column early.
    // Negativos is in neither column, so it gets no cell and is hidden below.
    const char *const columns[2][5] = {{"Estado", "Vendible", "RECEPCION", "chkReorden", "chkDiferencias"},
                                       {"chkDevoluciones", "chkVTAuto", "chkSaldos", nullptr, nullptr}};
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 5 && columns[c][r]; ++r) {
            grid->addWidget(flag(columns[c][r]), r, c);
            chainFocus(flag(columns[c][r]));
        }
    }
    // Hidden, but still cleared, loaded, logged and sent like the other flags.
    flag("Negativos")->hide();
    flag("chkVTAuto")->setToolTip(QStringLiteral("Solo los usuarios asignados pueden vender de esta bodega"));
    flag("chkSaldos")
        ->setToolTip(
            QStringLiteral("Exclusivo para el modulo de produccion, identifica la bodega donde deben ingresar aquellos "
                           "productos cuyo saldo no completa un empaque sellado."));

    m_audit = new AuditBlock;
    bodyLayout()->insertWidget(3, m_audit);
    m_lblInv =
        ui::named<QLabel>("lblInv", QStringLiteral("Bodega en Toma de Inventario, no se pueden guardar cambios"));
    m_lblInv->setStyleSheet(QStringLiteral("QLabel { color: red; background: yellow; font-weight: bold; }"));
    m_lblInv->setAlignment(Qt::AlignCenter);
    // Shown by loadBodega only for a warehouse in an inventory count, and Actualizar is disabled
    // then as well.
    m_lblInv->hide();
    bodyLayout()->insertWidget(4, m_lblInv);

    // Kept, filled and sent like the others, never seen.
    m_Serie = ui::named<QLineEdit>("Serie_Documentos");
    m_Serie->setMaxLength(5);
    InstallUpperCase(m_Serie);
    m_cbTipo = ui::named<QComboBox>("cbTipo");
    // Parented to the window but placed in no layout, so findChild and the save still reach them.
    m_Serie->setParent(this);
    m_cbTipo->setParent(this);
    m_Serie->hide();
    m_cbTipo->hide();

    // Restricted sale implies for sale, also while a warehouse loads.
    connect(flag("chkVTAuto"), &QCheckBox::toggled, this, [this](bool on) {
        // Turning it off leaves Vendible as it is.
        if (on)
            flag("Vendible")->setChecked(true);
    });
}

QLineEdit *frmCat_BodegasData::box(const char *name) const
{
    // Found by object name at each call; findChild returns null for a name that was never created.
    return findChild<QLineEdit *>(QLatin1String(name));
}

QCheckBox *frmCat_BodegasData::flag(const char *name) const
{
    return findChild<QCheckBox *>(QLatin1String(name));
}

void frmCat_BodegasData::onLoad()
{
    CatalogEdit::onLoad();
    // Copied from the shared flag, so changeText and prepareSave use the state that held when the
    // window loaded.
    m_isNew = gHand.gNewRecord;
    // Cleared in both cases, so a new warehouse starts blank and a read one keeps nothing from the
    // last warehouse shown.
    clearBodega();
    if (!m_isNew) {
        const auto *list = ui::FormRegistry::find<frmCat_BodegasCon>();
        // A failed read unloads the window, and the list's openEdit sees that through isUnloading.
        if (!loadBodega(list ? list->currentCode() : QString())) {
            unload();
            return;
        }
    }
    // The code can be typed only for a new warehouse. Focus starts on the code when adding, and on
    // the name when modifying.
    m_IdBodega->setEnabled(m_isNew);
    setFirstField(m_isNew ? static_cast<QWidget *>(m_IdBodega) : m_Nombre);
}

void frmCat_BodegasData::clearBodega()
{
    for (QLineEdit *b :
         {m_IdBodega, m_Nombre, box("DIRECCION"), box("Telefonos"), box("FAX"), box("RESPONSABLE"), m_Serie})
        b->clear();
    for (const Flag &f : flags)
        flag(f.name)->setChecked(false);
    m_lblInv->hide();
    // Enabled again at each clear, because a warehouse in an inventory count disables it.
    btActualizar()->setEnabled(true);
    m_cbTipo->clear();
    // The combo holds only MAYOREO and stays disabled.
    m_cbTipo->addItem(mayoreo);
    m_cbTipo->setEnabled(false);
    m_cbTipo->setCurrentIndex(0);
    m_loadedTipo.clear();
}

bool frmCat_BodegasData::loadBodega(const QString &code)
{
    // ReadRecord takes the statement from the first lambda and the filling from the second; its
    // bool result decides in onLoad whether the window unloads.
    return ReadRecord(
        [&]() -> QString {
            return gDb.gSqlText = db::Exec(QStringLiteral("EXEC vekGetBodegas"))
                                      .text(QStringLiteral("IDBODEGA"), code)
                                      .text(QStringLiteral("OPCION"), QStringLiteral("C"));
        },
        [&](const db::Recordset &rs) {
            // Every value read before a control changes.
            QStringList values;
            for (const Text &t : texts)
                values << rs[QLatin1String(t.column)].textOr(QString());
            const QString serie = rs[QStringLiteral("SERIE_DOCUMENTOS")].textOr(QString());
            // A flag column counts as on only when it reads as 1; through intOr a missing value
            // falls back to 0.
            const auto isOne = [&](const char *column) { return rs[QLatin1String(column)].intOr(0) == 1; };
            // Vendible and Estado are letters: "S" ticks for sale and "A" ticks active. Any other
            // value leaves the box unticked.
            const bool vendible = rs[QStringLiteral("VENDIBLE")].textOr(QString()) == QLatin1String("S");
            const bool activa = rs[QStringLiteral("ESTADO")].textOr(QString()) == QLatin1String("A");
            const QString tipo = rs[QStringLiteral("TIPO")].textOr(QString());
            // Index order used below: 0 Negativos, 1 RECEPCION, 2 chkReorden, 3 chkDiferencias, 4
            // chkDevoluciones, 5 chkSaldos, 6 chkVTAuto.
            const bool states[] = {isOne("NEGATIVOS"),    isOne("RECEPCION"), isOne("rEORDEN"), isOne("Diferencias"),
                                   isOne("Devoluciones"), isOne("Saldos"),    isOne("VtAuto")};
            const bool enInventario = isOne("EnInventario");
            m_audit->showRecord(rs, AuditBlock::Shown::Stamped,
                                {QStringLiteral("IdUsuario_Crea"), QStringLiteral("Fecha_Crea"),
                                 QStringLiteral("IdUsuario_Modi"), QStringLiteral("Fecha_Modi")});

            m_IdBodega->setText(code);
            for (int i = 0; i < int(std::size(texts)); ++i) {
                QLineEdit *b = box(texts[i].name);
                b->setText(values[i]);
                // The loaded value is recorded so that m_log can tell later what the user changed.
                m_log.recordLoaded(b);
            }
            m_Serie->setText(serie);
            // Each flag's state is kept as loaded right after it is set, so
            // restricted sale can still tick "for sale" after it.
            const auto set = [&](const char *name, bool on) {
                flag(name)->setChecked(on);
                m_log.recordLoaded(flag(name));
            };
            set("Vendible", vendible);
            set("Estado", activa);
            set("Negativos", states[0]);
            // Any other type is kept as it was stored: the list has no entry for it.
            m_loadedTipo = tipo;
            // Index -1 leaves the combo blank for any type but "M", so typeSent falls back to
            // m_loadedTipo.
            m_cbTipo->setCurrentIndex(tipo == QLatin1String("M") ? 0 : -1);
            set("RECEPCION", states[1]);
            set("chkReorden", states[2]);
            set("chkDiferencias", states[3]);
            set("chkDevoluciones", states[4]);
            set("chkSaldos", states[5]);
            set("chkVTAuto", states[6]);
            // A warehouse in an inventory count can be seen but not saved: Actualizar is disabled
            // and the notice is shown.
            if (enInventario) {
                btActualizar()->setEnabled(false);
                m_lblInv->show();
            }
        });
}

QString frmCat_BodegasData::changeText() const
{
    // A new warehouse sends an empty change text.
    return m_isNew ? QString() : m_log.text();
}

QString frmCat_BodegasData::typeSent() const
{
    // For example, a loaded "M" shows MAYOREO and sends "M"; a loaded "X" shows blank and sends
    // "X" back. A new warehouse shows MAYOREO after clearBodega and so sends "M". "G" goes only
    // for a loaded record whose TIPO is empty.
    if (m_cbTipo->currentText() == mayoreo)
        return QStringLiteral("M");
    return m_loadedTipo.isEmpty() ? QStringLiteral("G") : m_loadedTipo;
}

void frmCat_BodegasData::prepareSave()
{
    // A new warehouse's document series is its own code; an existing one keeps the series it was
    // read with.
    if (m_isNew)
        m_Serie->setText(m_IdBodega->text());
}

bool frmCat_BodegasData::checkSave()
{
    // A code of blanks only counts as empty, and the focus goes back to the code box.
    if (TrimBlanks(m_IdBodega->text()).isEmpty()) {
        ShowCatalogError(QStringLiteral("INGRESE UN CODIGO VALIDO"));
        m_IdBodega->setFocus();
        return false;
    }
    if (TrimBlanks(m_Nombre->text()).isEmpty()) {
        ShowCatalogError(QStringLiteral("NO SE PUEDE GRABAR UNA BODEGA SIN NOMBRE"));
        return false;
    }
    return true;
}

QString frmCat_BodegasData::saveStatement(const QString &option) const
{
    // Nineteen pieces, each ended by a comma, then the option. The values
    // go as typed, blanks included.
    const auto text = [](const char *name, const QString &value) -> QString {
        // For example, text("FAX", value) gives "@FAX=", the quoted value and a comma.
        return QLatin1Char('@') + QLatin1String(name) + QLatin1Char('=') + db::sqlText(value) + QLatin1Char(',');
    };
    const auto number = [](const char *name, const QString &digit) -> QString {
        // The digit goes unquoted; bit() supplies "0" or "1".
        return QLatin1Char('@') + QLatin1String(name) + QLatin1Char('=') + digit + QLatin1Char(',');
    };
    // Eleven text pieces, seven digits and the log make the nineteen. USUARIO is the logged-in
    // user, not a control.
    return QStringLiteral("EXEC vekSetBodegas ") + text("IDBODEGA", m_IdBodega->text()) +
           text("NOMBRE", m_Nombre->text()) + text("DIRECCION", box("DIRECCION")->text()) +
           text("TELEFONOS", box("Telefonos")->text()) + text("FAX", box("FAX")->text()) +
           text("RESPONSABLE", box("RESPONSABLE")->text()) + text("USUARIO", gLogin.gIdUsuario) +
           text("SERIE_DOCUMENTOS", m_Serie->text()) +
           text("VENDIBLE", flag("Vendible")->isChecked() ? QStringLiteral("S") : QStringLiteral("N")) +
           text("TIPO", typeSent()) +
           text("ESTADO", flag("Estado")->isChecked() ? QStringLiteral("A") : QStringLiteral("I")) +
           number("NEGATIVOS", bit(flag("Negativos"))) + number("RECEPCION", bit(flag("RECEPCION"))) +
           number("REORDEN", bit(flag("chkReorden"))) + number("Diferencias", bit(flag("chkDiferencias"))) +
           number("Devoluciones", bit(flag("chkDevoluciones"))) + number("Saldos", bit(flag("chkSaldos"))) +
           number("VtAuto", bit(flag("chkVTAuto"))) + text("SLog", changeText()) + QStringLiteral("@OPCION=") +
           db::sqlText(option);
}

QString frmCat_BodegasData::insertStatement()
{
    // Insert and modify differ only in the option, "N" or "M".
    return saveStatement(QStringLiteral("N"));
}

QString frmCat_BodegasData::modifyStatement()
{
    return saveStatement(QStringLiteral("M"));
}

void frmCat_BodegasData::clearForAnother()
{
    // After a save, another new warehouse starts from a full clear, with the combo back on
    // MAYOREO.
    clearBodega();
}

QWidget *frmCat_BodegasData::focusForAnother()
{
    // Another new warehouse starts at the code box, which stays enabled because the window is
    // still in insert mode.
    return m_IdBodega;
}

void frmCat_BodegasData::closingAfterSave()
{
    // Only when the list is open: it reads again with its last search statement, so the saved
    // warehouse shows there.
    if (auto *list = ui::FormRegistry::find<frmCat_BodegasCon>())
        list->GetDataBodegas();
}

} // namespace qinv
