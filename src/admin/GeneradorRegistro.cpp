// The generator's last steps: a new item for a group of products, a typed
// existing item code, and the presentations of products that have an item.
#include <stdexcept>

#include <QLabel>
#include <QLineEdit>

#include "admin/frmAdm_Generador.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Shown by registerItem when a selected row differs from the first one in new description, family
// or sub-family, or already holds an item code.
const QString notUniform = QStringLiteral(
    "Para proceder con el Registro del codigo, la descripcion, familia y sub famila deben ser iguales, y "
    "no debe tener ya codigo asignado");

// The answer's Error, or nothing.
QString errorOf(const db::Recordset &rs)
{
    // Empty when the answer has no row or no Error column, and a null Error also reads as empty.
    // Callers treat an empty result as success and go on.
    return rs.eof() || !rs.hasColumn(QStringLiteral("Error")) ? QString()
                                                              : ReplaceNull(rs[QStringLiteral("Error")], QString());
}

// A field of the presentation window, label or text box alike.
void setField(QWidget &window, const char *name, const QString &text)
{
    // findChild searches the whole window by object name. Writing through the "text" property lets
    // the same call fill a label or a text box.
    QWidget *field = window.findChild<QWidget *>(QLatin1String(name));
    // A missing field throws rather than being skipped, so the presentation window is never shown
    // half filled.
    if (!field)
        throw std::runtime_error(std::string("La ventana de presentaciones no tiene el campo ") + name);
    field->setProperty("text", text);
}

} // namespace

void frmAdm_Generador::setIdArticulo(const QString &code)
{
    m_IdArticulo->setText(code);
}

// The selection is first checked to be uniform. Then three server calls run in turn: option 11
// gives the family id, option 12 the sub-family id, and vekGetArticulos option 34 the next code.
// Only then does the item window open, prefilled.
void frmAdm_Generador::registerItem()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // The first selected row is the reference: every other selected row must match it column for
    // column.
    const int f = rows.first();
    for (int r : rows) {
        for (int c : {admin::gcNuevaDescripcion, admin::gcFamilia, admin::gcSubFamilia}) {
            if (m_vsData->text(r, c) != m_vsData->text(f, c)) {
                ShowError(notUniform);
                return;
            }
        }
        if (!m_vsData->text(r, admin::gcArticulo).isEmpty()) {
            ShowError(notUniform);
            return;
        }
    }
    const QString family = m_vsData->text(f, admin::gcFamilia);
    const QString subfamily = m_vsData->text(f, admin::gcSubFamilia);
    Guarded([&] {
        db::Recordset rs = RunSql(db::Exec(QStringLiteral("Exec qOneGetArt"))
                                      .text(QStringLiteral("Opcion"), QStringLiteral("11"))
                                      .text(QStringLiteral("Cla1"), family)
                                      .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario));
        // An Error in an answer stops the registration before the next call and before any member
        // state is changed.
        if (const QString error = errorOf(rs); !error.isEmpty()) {
            ShowError(error);
            return;
        }
        const QString idFamilia = rs[QStringLiteral("IdFamilia")].toText().trimmed();
        rs = RunSql(db::Exec(QStringLiteral("Exec qOneGetArt"))
                        .text(QStringLiteral("Opcion"), QStringLiteral("12"))
                        .text(QStringLiteral("Cla1"), family)
                        .text(QStringLiteral("Cla2"), subfamily)
                        .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario));
        if (const QString error = errorOf(rs); !error.isEmpty()) {
            ShowError(error);
            return;
        }
        const qint64 idSubFamilia = rs[QStringLiteral("IdSubFamilia")].toInt();
        // The family id goes bare into the statement: as the number it reads as.
        bool numeric = false;
        const qint64 familia = idFamilia.toLongLong(&numeric);
        // Throwing here leaves m_IdArticulo, the ids and m_registering as they were, and no item
        // window is opened.
        if (!numeric)
            throw std::runtime_error("El servidor devolvio una familia no valida: " + idFamilia.toStdString());
        rs = RunSql(QStringLiteral("Exec vekGetArticulos @Opcion='34', @IdFamilia=") + db::sqlNum(familia) +
                    QStringLiteral(" ,@IdSubFamilia=") + db::sqlNum(idSubFamilia));
        m_IdArticulo->setText(rs[QStringLiteral("Correlativo")].toText());
        m_idFamilia = idFamilia;
        m_idSubFamilia = idSubFamilia;
        // Cleared and refilled rather than appended, so products from an earlier, unsaved
        // registration are dropped.
        m_registering.clear();
        for (int r : rows)
            m_registering << m_vsData->text(r, admin::gcCodigo);

        // The generator stays usable while the item window is open.
        setEnabled(false);
        // Set before the item window is created, so the window finds them while it is being built.
        gHand.gNewRecord = true;
        gHand.gArticuloDataCaller = this;
        ui::Form *item = nullptr;
        try {
            item = &Window(QStringLiteral("frmCat_ArticulosData"));
        } catch (...) {
            setEnabled(true);
            throw;
        }
        WindowControl<QLineEdit>(*item, QStringLiteral("IdFamilia")).setText(m_idFamilia);
        WindowControl<QLineEdit>(*item, QStringLiteral("IdSubFamilia")).setText(QString::number(m_idSubFamilia));
        WindowControl<QLineEdit>(*item, QStringLiteral("Descripcion"))
            .setText(m_vsData->text(f, admin::gcNuevaDescripcion));
        WindowControl<QLineEdit>(*item, QStringLiteral("IDArticulo")).setText(m_IdArticulo->text());
        item->showForm();
        setEnabled(true);
    });
    // Runs after every way out of the lambda, including the early returns on a server error, so
    // the generator is never left disabled.
    setEnabled(true);
}

void frmAdm_Generador::SaveArticulo()
{
    const QString code = m_IdArticulo->text();
    // With no code in the box there is nothing to save, and m_registering is kept.
    if (code.isEmpty())
        return;
    // The products validated when the item was asked for, whatever is selected now.
    const QStringList products = m_registering;
    Guarded([&] {
        DbScope connection;
        for (const QString &product : products) {
            Execute(db::Exec(QStringLiteral("Exec qOneGetArt"))
                        .text(QStringLiteral("Opcion"), QStringLiteral("03"))
                        .text(QStringLiteral("IdArticulo"), code)
                        .text(QStringLiteral("CodProd"), product)
                        .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario));
            // Each product leaves the list as soon as its call succeeds. If a later product fails,
            // only the unsaved ones stay pending. The loop walks the copy, so the removal does not
            // disturb it.
            m_registering.removeOne(product);
            // Every grid row with that product code is marked, not just the first. The loop starts
            // at fixedRows so heading rows are skipped.
            for (int r = m_vsData->fixedRows(); r < m_vsData->rows(); ++r) {
                if (m_vsData->text(r, admin::gcCodigo) == product) {
                    m_vsData->setText(r, admin::gcArticulo, code);
                    m_vsData->setRowBackColor(r, admin::ItemRegisteredColor(), 1);
                }
            }
        }
    });
}

// Option 13 answers with ECode. 0 accepts the code and colours the row. 1 refuses it: the error is
// shown and the typed code is wiped. 2 means the descriptions differ and the user is asked. Any
// other ECode leaves the row untouched.
void frmAdm_Generador::assignTypedCode(int row, const QString &code)
{
    const QString product = m_vsData->text(row, admin::gcCodigo);
    const bool done = Guarded([&] {
        db::Recordset rs = RunSql(db::Exec(QStringLiteral("Exec qOneGetArt"))
                                      .text(QStringLiteral("Opcion"), QStringLiteral("13"))
                                      .text(QStringLiteral("IdArticulo"), code)
                                      .text(QStringLiteral("CodProd"), product));
        const qint64 eCode = rs[QStringLiteral("ECode")].toInt();
        if (eCode == 0) {
            m_vsData->setRowBackColor(row, admin::ItemRegisteredColor(), 1);
        } else if (eCode == 1) {
            ShowError(errorOf(rs));
            m_vsData->setText(row, admin::gcArticulo, QString());
        } else if (eCode == 2) {
            if (!ui::AskYesNo(QStringLiteral("La descripcion de este producto no coincide con la registrada en este "
                                             "codigo\r\nde continuar el sistema asignara la descripcion del codigo a "
                                             "este producto.\r\n"),
                              QStringLiteral("Desea Continuar?"))) {
                // Declining only clears the cell; nothing is sent to the server.
                m_vsData->setText(row, admin::gcArticulo, QString());
                return;
            }
            // Option 14 assigns the code anyway. The grid then takes the description the server
            // returns, so it shows the code's description, not the one that was typed.
            rs = RunSql(db::Exec(QStringLiteral("Exec qOneGetArt"))
                            .text(QStringLiteral("Opcion"), QStringLiteral("14"))
                            .text(QStringLiteral("IdArticulo"), code)
                            .text(QStringLiteral("CodProd"), product));
            m_vsData->setText(row, admin::gcNuevaDescripcion,
                              ReplaceNull(rs[QStringLiteral("Descripcion")], QString()));
            m_vsData->setRowBackColor(row, admin::ItemRegisteredColor(), 1);
        }
    });
    // Nothing was assigned on the server: the cell shows no code either.
    if (!done)
        m_vsData->setText(row, admin::gcArticulo, QString());
}

// Each selected row that has an item but no presentation gets its source data from option 01 and a
// presentation window of its own. The grid reloads only when every call went through.
void frmAdm_Generador::registerPresentations()
{
    const QList<int> rows = selectedRows();
    const bool done = Guarded([&] {
        for (int r : rows) {
            // A non-zero presentation id means the row already has one. An empty item code means
            // there is nothing to base a presentation on. Both kinds of row are skipped.
            if (ParseAmount(m_vsData->text(r, admin::gcIdPresentacion)) != 0 ||
                m_vsData->text(r, admin::gcArticulo).isEmpty())
                continue;
            const QString product = m_vsData->text(r, admin::gcCodigo);
            const db::Recordset source = RunSql(db::Exec(QStringLiteral("Exec qOneSetArt"))
                                                    .text(QStringLiteral("Opcion"), QStringLiteral("01"))
                                                    .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
                                                    .text(QStringLiteral("CodProd"), product));
            openPresentation(product, source);
        }
    });
    if (done)
        load();
}

void frmAdm_Generador::openPresentation(const QString &product, const db::Recordset &source)
{
    // Null columns of the source become empty text.
    auto text = [&](const char *column) { return ReplaceNull(source[QLatin1String(column)], QString()); };
    // A window of its own for each product: several may be open at once.
    const WindowFactory fresh = RegisteredWindow(QStringLiteral("frmCat_ArticulosPresentacionesData.Copia"));
    // An unregistered window name yields an empty factory; this throws before any caller globals
    // are set.
    if (!fresh)
        throw std::runtime_error("La ventana de presentaciones no está disponible.");
    // Set before the factory builds the window, so it opens as a new record tied to this
    // generator.
    gHand.gPresentacionDataCaller = this;
    gHand.gNewRecord = true;
    ui::Form &w = fresh();
    setField(w, "IDARTICULOSRC", text("IdArticulo"));
    setField(w, "DescripcionSrc", text("Articulo"));
    setField(w, "TipoDescripcion", text("TIPO"));
    setField(w, "IdTipoArticulo", text("IDTIPOARTICULO"));
    setField(w, "MarcaDescripcion", text("MARCA"));
    setField(w, "idMarcaArticulo", text("IDMARCAARTICULO"));
    // The product code fills both the supplier code and the EAN. Measure and packaging start at id
    // 1 with empty descriptions.
    setField(w, "CODIGO_PROVEEDOR", product);
    setField(w, "EAN", product);
    setField(w, "IdProveedor", text("IDPROVEEDOR"));
    setField(w, "PROVEEDORNOMBRE", text("PROVEEDOR"));
    setField(w, "IdMedida", QStringLiteral("1"));
    setField(w, "IdEmpaque", QStringLiteral("1"));
    setField(w, "MedidaDescripcion", QString());
    setField(w, "EmpaqueDescripcion", QString());
    w.showForm();
    // Shown first, then activated, so the newest of several open windows comes to the front.
    ui::activate(&w);
}

} // namespace qinv
