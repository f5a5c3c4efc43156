/*
 * Builds and runs the window that edits one supplier. The constructor lays out the head boxes, the
 * audit block and six tabs. readRecord fills them from one stored-procedure answer, and grabar
 * checks, saves and refreshes the supplier list. Boxes are created with object names and found
 * again by name through box() and flag(), so the reads tables, checkRequired and saveStatement
 * depend on the names given in the build functions. The code box holds newCode until grabar asks
 * m_route for a real code for a new record, and the route chosen in onLoad decides where the
 * insert or change statement goes.
 */
#include "catalogs/frmCat_ProveedoresNData.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "catalogs/AccountBox.h"
#include "catalogs/AuditBlock.h"
#include "catalogs/CatalogAnswers.h"
#include "catalogs/LookupBox.h"
#include "catalogs/frmCat_ProveedoresNCon.h"
#include "lookups/zConsultas2.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Placeholder shown in the code box of a new supplier. It sets both the box and its hidden mirror
// label, and grabar compares the box against it to decide whether a code must still be requested,
// so all three places must use this same text.
const QString newCode = QStringLiteral("Auto.");

// Window settings handed to CatalogEdit. readOnce matches the single read of the record, and the
// size is given in twips.
CatalogEdit::Design designProveedoresNData()
{
    CatalogEdit::Design d;
    d.name = "frmCat_ProveedoresNData";
    d.caption = QStringLiteral("Proveedores");
    // Suppliers are saved at every agency; the route decides where.
    d.centralOnly = false;
    d.enterMovesOn = false;
    d.readOnce = true;
    d.widthTwips = 10200;
    d.heightTwips = 9000;
    return d;
}

// The boxes filled from the answer of the read, by their columns.
struct Read {
    const char *box;
    const char *column;
};
// Each entry pairs a box's object name with the answer column that fills it. Names and columns may
// differ in case, e.g. the box NOMBRE is filled from the column Nombre. readRecord walks this
// table twice, once to collect texts and once to set them, so the order only has to agree with
// itself. Every box name here must exist as a QLineEdit in the window.
constexpr Read reads[] = {
    {"NOMBRE", "Nombre"},
    {"RazonSocial", "RazonSocial"},
    {"DIRECCION", "DIRECCION"},
    {"ESTADO", "Estado"},
    {"CIUDAD", "CIUDAD"},
    {"idPAIS", "idPAIS"},
    {"PAIS", "PAIS"},
    {"CODIGO_POSTAL", "CODIGO_POSTAL"},
    {"TELEFONOS", "Telefonos"},
    {"WEB_SITE", "WEB_SITE"},
    {"EMAIL", "EMAIL"},
    {"V_NOMBRE", "V_NOMBRE"},
    {"V_TELEFONO", "V_TELEFONO"},
    {"V_MOVIL", "V_MOVIL"},
    {"V_EMAIL", "V_EMAIL"},
    {"Nit", "Nit"},
    {"CardCode", "CardCode"},
    {"FEIDTipoDocumento", "FEIDTipoDocumento"},
    {"FETipoDocumento", "FETipoDocumento"},
    {"FENumeroDocumento", "FENumeroDocumento"},
    {"NRC", "NRC"},
    {"IdActividad", "IdActividad"},
    {"Actividad", "Actividad"},
    {"FESVZip", "FESVZip"},
};
// Check boxes filled from S/N columns. Only a column reading exactly "S" checks the box; "N", an
// empty value or a lowercase "s" clears it. "Activo" is the object name of m_Activo in the head.
constexpr Read flagReads[] = {
    {"Activo", "Activo"}, {"chkRetenedor", "Retenedor"}, {"chkISR", "ISR"}, {"chkPC", "PCont"}};

// Inverse of flagReads for the save: a checked box sends "S" and an unchecked one sends "N".
QString sn(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

// Builds one named argument of the save statement. For example, param("Nit", value) gives ,@Nit=
// followed by the value as db::sqlText renders it. The leading comma lets the calls be chained
// after the option argument.
QString param(const char *name, const QString &value)
{
    return QStringLiteral(",@") + QLatin1String(name) + QLatin1Char('=') + db::sqlText(value);
}

} // namespace

frmCat_ProveedoresNData::frmCat_ProveedoresNData() : CatalogEdit(designProveedoresNData())
{
    // Maximum length 5. The box is read-only because the code comes from the save route for a new
    // supplier and from the list for an existing one.
    m_IDPROVEEDOR = addBox(QStringLiteral("Código:"), "IDPROVEEDOR", 5);
    m_IDPROVEEDOR->setText(newCode);
    m_IDPROVEEDOR->setReadOnly(true);
    // The expense look-up reads the supplier's code under this name.
    auto *mirror = ui::named<QLabel>("IdProveedor", newCode);
    mirror->setParent(this);
    mirror->hide();
    // Every change of the code, including the one grabar makes for a new supplier, is copied into
    // the hidden label.
    connect(m_IDPROVEEDOR, &QLineEdit::textChanged, mirror, &QLabel::setText);
    QLineEdit *nombre = addBox(QStringLiteral("Nombre Comercial:"), "NOMBRE", 100);
    addBox(QStringLiteral("Razón Social:"), "RazonSocial", 100);
    m_Activo = ui::named<QCheckBox>("Activo", QStringLiteral("Proveedor Activo"));
    addRow(QString(), m_Activo);

    // The record's head, its audit stamps and the buttons stand above the
    // tabs, which take the rest of the window.
    m_audit = new AuditBlock;
    bodyLayout()->insertWidget(1, m_audit);
    // The Botones frame is taken out of the body layout and put back at index 2, so the body order
    // becomes head, audit block, buttons, then the tabs at index 3 with stretch 1.
    auto *buttons = findChild<QFrame *>(QStringLiteral("Botones"));
    bodyLayout()->removeWidget(buttons);
    bodyLayout()->insertWidget(2, buttons);
    m_tabs = ui::named<QTabWidget>("SSTab1");
    bodyLayout()->insertWidget(3, m_tabs, 1);
    // Tabs are added in the order of the Tab enum, so indexes such as Contable and CuentaPorPagar
    // name the right page. Adding or reordering a tab means changing the enum the same way.
    m_tabs->addTab(buildGenerales(), QStringLiteral("Generales"));
    m_tabs->addTab(buildContactos(), QStringLiteral("Contactos"));
    m_tabs->addTab(buildContable(), QStringLiteral("Contable"));
    m_tabs->addTab(buildTransferencias(), QStringLiteral("Transferencias"));
    m_tabs->addTab(buildGastos(), QStringLiteral(" Cuenta por Pagar"));
    m_tabs->addTab(buildFESalvador(), QStringLiteral("FE Salvador"));
    // The commercial name takes the first focus because the code box above it is read-only.
    setFirstField(nombre);

    // The expense types are read whenever their tab comes to the front.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The list is read again on every visit to the tab, not only once, so rows added through
        // the expense look-up show up.
        if (index == CuentaPorPagar)
            getGastosProv();
    });
}

// Searches the whole window, tabs included, by object name. findChild returns null when no
// QLineEdit has that name.
QLineEdit *frmCat_ProveedoresNData::box(const char *name) const
{
    return findChild<QLineEdit *>(QLatin1String(name));
}

QCheckBox *frmCat_ProveedoresNData::flag(const char *name) const
{
    return findChild<QCheckBox *>(QLatin1String(name));
}

// Adds the caption and box as a new last row. rowCount is read before anything is added so that
// both land on that row. The minimum width is the average character width times maxLength + 2,
// capped at 52 characters. A 5-character code gets 7 widths and a 200-character e-mail gets 52.
// With a beside widget, the box is fixed at that width and the widget takes the rest of the row.
QLineEdit *frmCat_ProveedoresNData::addTabBox(QGridLayout *grid, const QString &caption, const char *name,
                                              int maxLength, QWidget *beside)
{
    const int row = grid->rowCount();
    auto *box = ui::named<QLineEdit>(name);
    box->setMaxLength(maxLength);
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * std::min(maxLength + 2, 52));
    grid->addWidget(new QLabel(caption), row, 0, Qt::AlignRight);
    if (!beside) {
        grid->addWidget(box, row, 1, Qt::AlignLeft);
        return box;
    }
    // A code and, beside it, the name its look-up brings.
    auto *pair = new QHBoxLayout;
    pair->addWidget(box);
    pair->addWidget(beside, 1);
    grid->addLayout(pair, row, 1);
    box->setMaximumWidth(box->minimumWidth());
    return box;
}

void frmCat_ProveedoresNData::lookUpOn(QLineEdit *box, std::function<void()> open)
{
    // The open callback is moved into a LookupBox tied to the box, and each time it fires it runs
    // inside Guarded.
    new LookupBox(box, [open = std::move(open)] { Guarded(open); });
}

QWidget *frmCat_ProveedoresNData::buildGenerales()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    addTabBox(grid, QStringLiteral("DIRECCION:"), "DIRECCION", 100);
    addTabBox(grid, QStringLiteral("ESTADO:"), "ESTADO", 50);
    addTabBox(grid, QStringLiteral("CIUDAD:"), "CIUDAD", 50);
    // The country only through its look-up.
    auto *nombrePais = ui::named<QLineEdit>("PAIS");
    nombrePais->setMaxLength(50);
    nombrePais->setReadOnly(true);
    nombrePais->setEnabled(false);
    QLineEdit *pais = addTabBox(grid, QStringLiteral("PAIS:"), "idPAIS", 5, nombrePais);
    pais->setReadOnly(true);
    addTabBox(grid, QStringLiteral("ZIP / CP:"), "CODIGO_POSTAL", 10);
    addTabBox(grid, QStringLiteral("TELEFONOS:"), "TELEFONOS", 50);
    addTabBox(grid, QStringLiteral("PAGINA WEB:"), "WEB_SITE", 200);
    addTabBox(grid, QStringLiteral("E-MAIL:"), "EMAIL", 200);
    m_TipoProveedor = ui::named<ui::KeyCombo>("TipoProveedor");
    m_TipoProveedor->setMinimumWidth(m_TipoProveedor->fontMetrics().averageCharWidth() * 30);
    // The label creates a new row at rowCount, so the combo goes to rowCount - 1, the row the
    // label just made.
    grid->addWidget(new QLabel(QStringLiteral("TIPO PROVEEDOR:")), grid->rowCount(), 0, Qt::AlignRight);
    grid->addWidget(m_TipoProveedor, grid->rowCount() - 1, 1, Qt::AlignLeft);
    // Column 2 and an empty row after the last take the spare space, so the boxes keep their own
    // widths and stay packed at the top-left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    // The save sends the chosen type's key, kept in the combo's Tag.
    KeepChosenKey(m_TipoProveedor);
    // Opens openConsultas with kind 1 and mode TXT. Its answer lands in idPAIS (code) and PAIS
    // (name).
    lookUpOn(pais, [this, pais, nombrePais] {
        ConsultasRequest request;
        request.kind = 1;
        request.mode = QStringLiteral("TXT");
        request.codeBox = pais;
        request.textBox = nombrePais;
        openConsultas(this, request);
    });
    return page;
}

QWidget *frmCat_ProveedoresNData::buildContactos()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    addTabBox(grid, QStringLiteral("CONTACTO:"), "V_NOMBRE", 100);
    addTabBox(grid, QStringLiteral("TELEFONO:"), "V_TELEFONO", 50);
    addTabBox(grid, QStringLiteral("MOVIL:"), "V_MOVIL", 50);
    addTabBox(grid, QStringLiteral("E-MAIL:"), "V_EMAIL", 200);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

QWidget *frmCat_ProveedoresNData::buildContable()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    // Each account row has a code box, its caption and a name label in column 2. The AccountBox it
    // returns ties the box to that label and is kept in m_cuentaAnticipos or m_cuentaPagos for
    // checkAccounts and the save.
    const auto account = [&](const QString &caption, const char *name, const char *label) {
        const int row = grid->rowCount();
        auto *box = ui::named<QLineEdit>(name);
        auto *nameLabel = ui::named<QLabel>(label);
        grid->addWidget(new QLabel(caption), row, 0, Qt::AlignRight);
        grid->addWidget(box, row, 1, Qt::AlignLeft);
        grid->addWidget(nameLabel, row, 2);
        auto *accountBox = new AccountBox(box, nameLabel);
        // Leaving the box shows the account's name and is never held up.
        accountBox->checkOnLeave({findChild<QPushButton *>(QStringLiteral("btRegresar"))}, false);
        return accountBox;
    };
    m_cuentaAnticipos = account(QStringLiteral("Cuenta para Anticipos:"), "CuentaAnticipos", "lblCuentaAnticipos");
    m_cuentaPagos = account(QStringLiteral("Cuenta para Pagos:"), "CuentaPagos", "lblCuentaPagos");
    addTabBox(grid, QStringLiteral("Numero de Id. Tributaria:"), "Nit", 20);
    // The three tax flags share onTaxFlag through clicked. Qt emits clicked only for user clicks,
    // not for setChecked, so the setChecked calls inside onTaxFlag do not call it again.
    for (const auto &[name, caption] :
         {std::pair{"chkRetenedor", "Agente Retenedor:"}, std::pair{"chkISR", "Retener ISR:"},
          std::pair{"chkPC", "Pequeño Contribuyente:"}}) {
        const int row = grid->rowCount();
        auto *box = ui::named<QCheckBox>(name);
        // fromUtf8 keeps the ñ of the third caption, which plain ASCII handling would break.
        grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0, Qt::AlignRight);
        grid->addWidget(box, row, 1);
        connect(box, &QCheckBox::clicked, this, [this, box] { onTaxFlag(box); });
    }
    addTabBox(grid, QStringLiteral("Codigo SAP:"), "CardCode", 15);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

QWidget *frmCat_ProveedoresNData::buildFESalvador()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    // The coded boxes are filled only by their look-ups.
    const auto coded = [&](const QString &caption, const char *name, int maxLength, const char *nameBox) {
        QLineEdit *text = nullptr;
        if (nameBox) {
            text = ui::named<QLineEdit>(nameBox);
            text->setReadOnly(true);
        }
        QLineEdit *code = addTabBox(grid, caption, name, maxLength, text);
        code->setReadOnly(true);
        return std::pair{code, text};
    };
    // The whole window is disabled before openConsultas2 opens, so nothing in the edit window can
    // be changed while the look-up is shown.
    const auto open2 = [this](QLineEdit *code, QLineEdit *text, qint16 kind, const char *mode) {
        lookUpOn(code, [this, code, text, kind, mode] {
            Consultas2Request request;
            request.kind = kind;
            request.mode = QLatin1String(mode);
            request.codeBox = code;
            request.textBox = text;
            setEnabled(false);
            openConsultas2(this, request);
        });
    };
    const auto [tipo, tipoNombre] = coded(QStringLiteral("Tipo Documento:"), "FEIDTipoDocumento", 5, "FETipoDocumento");
    addTabBox(grid, QStringLiteral("Numero Documento:"), "FENumeroDocumento", 50);
    addTabBox(grid, QStringLiteral("NRC:"), "NRC", 20);
    const auto [actividad, actividadNombre] = coded(QStringLiteral("Actividad:"), "IdActividad", 5, "Actividad");
    // FESVZip has no name box, so its look-up gets a null textBox and mode TEXT0 instead of TEXT.
    const auto [zip, none] = coded(QStringLiteral("Codigo Dept./Muni:"), "FESVZip", 12, nullptr);
    open2(tipo, tipoNombre, 10, "TEXT");
    open2(actividad, actividadNombre, 8, "TEXT");
    open2(zip, none, 9, "TEXT0");
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

void frmCat_ProveedoresNData::onLoad()
{
    CatalogEdit::onLoad();
    // The route is chosen on each load, after CatalogEdit::onLoad. An agency that is not the
    // central one builds it with true, and the central agency with false.
    m_route = SupplierSaveRoute(gSys.gIdAgencia != gSys.gIdCentral);
    Guarded([this] {
        // The combo rows come from option '09'. The name column is nTipoProveedor and the key
        // column is TipoProveedor, the same pair readRecord uses for the supplier's own type.
        FillDbCombo(m_TipoProveedor, QStringLiteral("nTipoProveedor"), QStringLiteral("TipoProveedor"),
                    QStringLiteral("Exec vekGetProveedores @Opcion='09'"));
    });
    // Each load starts on Generales, whichever tab was showing before.
    m_tabs->setCurrentIndex(Generales);
    // A new supplier gets bank accounts and expense types once it is saved.
    m_tabs->setTabEnabled(Transferencias, !gHand.gNewRecord);
    m_tabs->setTabEnabled(CuentaPorPagar, !gHand.gNewRecord);
}

bool frmCat_ProveedoresNData::readRecord()
{
    const bool read = ReadRecord(
        [this]() -> QString {
            // The statement is stored in gDb.gSqlText as well as returned, with option '03' and
            // the code now in the box.
            return gDb.gSqlText = QStringLiteral("Exec vekGetProveedores @Opcion='03', @IdProveedor = ") +
                                  db::sqlText(m_IDPROVEEDOR->text());
        },
        [this](const db::Recordset &rs) {
            // Every value read before a control changes.
            QStringList texts;
            for (const Read &r : reads)
                texts << rs[QLatin1String(r.column)].textOr(QString());
            std::vector<bool> flags;
            for (const Read &r : flagReads)
                flags.push_back(rs[QLatin1String(r.column)].textOr(QString()) == QLatin1String("S"));
            const QString fax = rs[QStringLiteral("FAX")].textOr(QString());
            const QString tipo = rs[QStringLiteral("TipoProveedor")].textOr(QString());
            const QString tipoNombre = rs[QStringLiteral("nTipoProveedor")].textOr(QString());
            const QString anticipos = rs[QStringLiteral("CuentaAnticipos")].textOr(QString());
            const QString anticiposName = rs[QStringLiteral("cCuentaAnticipos")].textOr(QString());
            const QString pagos = rs[QStringLiteral("CuentaPagos")].textOr(QString());
            const QString pagosName = rs[QStringLiteral("cCuentaPagos")].textOr(QString());
            m_audit->showRecord(rs, AuditBlock::Shown::Stamped);
            for (size_t i = 0; i < std::size(reads); ++i)
                box(reads[i].box)->setText(texts[qsizetype(i)]);
            for (size_t i = 0; i < std::size(flagReads); ++i)
                flag(flagReads[i].box)->setChecked(flags[i]);
            // FAX has no box. It is kept only so that saveStatement sends back the value that was
            // read.
            m_fax = fax;
            // As read, even a type no longer among the combo's rows.
            ShowKeptChoice(m_TipoProveedor, tipo, tipoNombre);
            // Account codes go through their AccountBox. Their names, read with the record, go
            // straight into the labels without a look-up.
            m_cuentaAnticipos->setValue(anticipos);
            findChild<QLabel *>(QStringLiteral("lblCuentaAnticipos"))->setText(anticiposName);
            m_cuentaPagos->setValue(pagos);
            findChild<QLabel *>(QStringLiteral("lblCuentaPagos"))->setText(pagosName);
        });
    // The bank accounts are read only after a successful read, for the code in the box.
    if (read)
        LoadCuentasBancarias();
    return read;
}

// Checking chkPC clears chkISR and chkRetenedor, and checking either of those clears chkPC.
// Unchecking any box changes nothing. chkISR and chkRetenedor may therefore both stay checked.
void frmCat_ProveedoresNData::onTaxFlag(QCheckBox *clicked)
{
    // A small taxpayer is neither a withholding agent nor withheld income tax.
    if (!clicked->isChecked())
        return;
    if (clicked == flag("chkPC")) {
        flag("chkISR")->setChecked(false);
        flag("chkRetenedor")->setChecked(false);
    } else {
        flag("chkPC")->setChecked(false);
    }
}

// Checks in the order code, commercial name, Nit, country and stops at the first empty one, so
// only one message is shown. TrimBlanks makes a box holding only blanks count as empty.
bool frmCat_ProveedoresNData::checkRequired()
{
    const struct {
        QLineEdit *box;
        const char *message;
    } required[] = {
        {m_IDPROVEEDOR, "El Codigo es un campo Obligatorio"},
        {box("NOMBRE"), "El Nombre Comercial es un campo obligatorio"},
        {box("Nit"), "El Numero de indentificacion tributaria es Obligatorio"},
        {box("idPAIS"), "El pais es un campo obligatorio"},
    };
    for (const auto &r : required) {
        if (TrimBlanks(r.box->text()).isEmpty()) {
            ShowError(QLatin1String(r.message));
            return false;
        }
    }
    return true;
}

bool frmCat_ProveedoresNData::checkAccounts()
{
    // An account the accounting catalog does not know is never saved; an
    // empty one is no account and passes.
    for (AccountBox *account : {m_cuentaAnticipos, m_cuentaPagos}) {
        AccountBox::Check check = AccountBox::Check::Unknown;
        // A failed look-up stops the save with no message from this method. The anticipos account
        // is checked before the pagos account.
        if (!Guarded([&] { check = account->lookUp(); }))
            return false;
        if (check == AccountBox::Check::Unknown) {
            ShowError(QStringLiteral("Cuenta Invalida"));
            m_tabs->setCurrentIndex(Contable);
            account->box()->setFocus();
            return false;
        }
    }
    return true;
}

// Builds one vekSetProveedores call with the option and every field as a named argument. The code
// box's text is sent as IDPROVEEDOR, so for a new supplier grabar must set the requested code
// before calling this. Some names differ in case from the boxes, e.g. IDPAIS from idPAIS.
// TipoProveedor is the combo's Tag parsed as an amount, cast to qint64 and sent as a number: a Tag
// of "3" sends 3.
QString frmCat_ProveedoresNData::saveStatement(const QString &option) const
{
    const auto text = [this](const char *name) { return box(name)->text(); };
    return QStringLiteral("Exec vekSetProveedores @Opcion = ") + db::sqlText(option) +
           param("IDPROVEEDOR", m_IDPROVEEDOR->text()) + param("NOMBRE", text("NOMBRE")) +
           param("DIRECCION", text("DIRECCION")) + param("ESTADO", text("ESTADO")) + param("CIUDAD", text("CIUDAD")) +
           param("IDPAIS", text("idPAIS")) + param("CODIGO_POSTAL", text("CODIGO_POSTAL")) +
           param("TELEFONOS", text("TELEFONOS")) + param("FAX", m_fax) + param("WEB_SITE", text("WEB_SITE")) +
           param("EMAIL", text("EMAIL")) + param("V_NOMBRE", text("V_NOMBRE")) +
           param("V_TELEFONO", text("V_TELEFONO")) + param("V_MOVIL", text("V_MOVIL")) +
           param("V_EMAIL", text("V_EMAIL")) + param("IDUSUARIO", gLogin.gIdUsuario) +
           param("CuentaPagos", m_cuentaPagos->value()) + param("CuentaAnticipos", m_cuentaAnticipos->value()) +
           param("RazonSocial", text("RazonSocial")) + param("Nit", text("Nit")) +
           param("Retenedor", sn(flag("chkRetenedor"))) + param("ISR", sn(flag("chkISR"))) +
           param("PCont", sn(flag("chkPC"))) + param("Activo", sn(m_Activo)) + QStringLiteral(",@TipoProveedor = ") +
           db::sqlNum(qint64(ParseAmount(ControlTag(m_TipoProveedor)))) + param("CardCode", text("CardCode")) +
           param("NRC", text("NRC")) + param("FEIdTipoDocumento", text("FEIDTipoDocumento")) +
           param("FENumeroDocumento", text("FENumeroDocumento")) + param("IdActividad", text("IdActividad")) +
           param("FESVZip", text("FESVZip"));
}

QString frmCat_ProveedoresNData::insertStatement()
{
    // Option '04' is sent for a new supplier and '05' for a change. Both carry the same arguments.
    return saveStatement(QStringLiteral("04"));
}

QString frmCat_ProveedoresNData::modifyStatement()
{
    return saveStatement(QStringLiteral("05"));
}

QString frmCat_ProveedoresNData::accountsStatement() const
{
    // Option '09' with only the code and the two accounts. It goes to the route together with the
    // main statement.
    return QStringLiteral("Exec vekSetProveedores @Opcion = '09', @IdProveedor=") + db::sqlText(m_IDPROVEEDOR->text()) +
           QStringLiteral(", @CuentaAnticipos=") + db::sqlText(m_cuentaAnticipos->value()) +
           QStringLiteral(", @CuentaPagos=") + db::sqlText(m_cuentaPagos->value());
}

void frmCat_ProveedoresNData::grabar()
{
    // Each check shows its own message, so a failure here just returns and leaves the window as it
    // is.
    if (!checkRequired() || !checkAccounts())
        return;
    const bool isNew = gHand.gNewRecord;
    QString refused;
    const bool ran = Guarded([&] {
        // The code is asked for once: a later attempt keeps the one obtained.
        if (isNew && m_IDPROVEEDOR->text() == newCode)
            m_IDPROVEEDOR->setText(m_route.requestCode());
        // The main statement is built after the code is set, so an insert carries the new code. A
        // non-empty answer from the route means the save was refused.
        refused = m_route.save(isNew ? insertStatement() : modifyStatement(), accountsStatement());
    });
    if (!ran)
        return;
    // A refusal keeps the window open with everything typed.
    if (!refused.isEmpty()) {
        ShowError(refused);
        return;
    }
    // If the supplier list is open, its search box gets the commercial name and the list is
    // searched again so the saved supplier is listed. The window closes either way.
    if (auto *list = ui::FormRegistry::find<frmCat_ProveedoresNCon>()) {
        list->Consulta()->setText(box("NOMBRE")->text());
        list->GetProvCat();
    }
    unload();
}

} // namespace qinv
