/*
 * Edits one presentation of an item: its bar code, five classification codes with their composed
 * description and print text, supplier data, country, measures, option flags and prices. The mode
 * and caller come from shared globals: the constructor clears the boxes in new mode, and the first
 * activation fixes mode and caller, shapes the discount or SAP code box and, when changing, loads
 * the record by the key handed over. Grabar validates, builds one vekSetArticulos call (option O
 * for new, P for change) and then closes, clears for another entry or stays; outside the central
 * agency only state and sellable are updated. Closing re-enables and activates the caller and asks
 * a grid or generator caller to refresh.
 */
#include "items/frmCat_ArticulosPresentacionesData.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "items/ItemForms.h"
#include "items/PresentationRules.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/SystemData.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Names of the callers that get a refresh when this window closes, and of the presentation list
// read when no key was handed over.
const QString gridWindowArticulosPresentacionesData = QStringLiteral("frmCat_ArticulosGrid");
const QString generatorWindowArticulosPresentacionesData = QStringLiteral("frmAdm_Generador");
const QString presentationList = QStringLiteral("frmCat_ArticulosPresentacionesCon");

// Countries for a new presentation come from the procedure with option A; when changing, from a
// plain select sorted by name, set on first activation.
const QString countriesNew = QStringLiteral("Exec vekGetPaises @Opcion='A'");
const QString countriesChange = QStringLiteral("Select IdPais, Nombre From Paises Order By Nombre");

// Measures and MaxD are laid out in the amount pattern, cost and price in the rate pattern.
const QString measurePattern = format::patterns::Amount;
const QString pricePattern = format::patterns::Rate;

QLabel *rightLabelArticulosPresentacionesData(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *boxArticulosPresentacionesData(const char *name, int maxLength, int widthTwips)
{
    auto *b = ui::named<QLineEdit>(name);
    b->setMaxLength(maxLength);
    b->setFixedWidth(ui::twips(widthTwips));
    return b;
}

// A right-aligned amount box: digits and one decimal point, its whole text
// selected on entry, laid out in `pattern` when left.
QLineEdit *amountBox(const char *name, int maxLength, const QString &pattern)
{
    // Every amount box is 1300 twips wide.
    QLineEdit *b = boxArticulosPresentacionesData(name, maxLength, 1300);
    b->setAlignment(Qt::AlignRight);
    InstallAmountFilter(b);
    InstallSelectOnFocus(b);
    // On leaving, the text is parsed and laid out again, so whatever was typed leaves in the
    // pattern's form.
    OnLeave(b, [b, pattern] { b->setText(format::VbFormat(ParseAmount(b->text()), pattern)); });
    return b;
}

QString flags(const QCheckBox *v, const QCheckBox *i)
{
    return QString(QLatin1Char(v->isChecked() ? '1' : '0')) + QLatin1Char(i->isChecked() ? '1' : '0');
}

// Reads the same form back: "11" checks both, "1" checks V and clears I, and an empty text clears
// both.
void setFlags(QCheckBox *v, QCheckBox *i, const QString &stored)
{
    v->setChecked(stored.mid(0, 1) == QLatin1String("1"));
    i->setChecked(stored.mid(1, 1) == QLatin1String("1"));
}

} // namespace

frmCat_ArticulosPresentacionesData::frmCat_ArticulosPresentacionesData()
{
    setObjectName(QStringLiteral("frmCat_ArticulosPresentacionesData"));
    setCaption(QStringLiteral("Presentaciones - Informacion General"));
    // Key preview sends keys through onKeyPreview before the focused box sees them.
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);

    QHBoxLayout *item = ItemCaption(&m_IDARTICULOSRC, "IDARTICULOSRC", &m_DescripcionSrc, "DescripcionSrc");
    item->addWidget(new QLabel(QStringLiteral("CORRELATIVO:")));
    // The key shows in a ten-character box the user cannot edit.
    m_IdPresentacion = boxArticulosPresentacionesData("IdPresentacion", 10, 1100);
    ShowOnly(m_IdPresentacion);
    item->addWidget(m_IdPresentacion);
    layout->addLayout(item);

    auto *ean = new QHBoxLayout;
    ean->addWidget(new QLabel(QStringLiteral("CODIGO DE BARRA:")));
    m_EAN = boxArticulosPresentacionesData("EAN", 50, 3200);
    ean->addWidget(m_EAN);
    ean->addStretch();
    layout->addLayout(ean);

    layout->addWidget(buildClassification());
    layout->addWidget(buildMeasures());
    layout->addStretch();

    auto *buttons = ui::addButtonBar(layout, "Botones");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    // Auto-default lets Enter press whichever of the two buttons has the focus.
    m_btActualizar->setAutoDefault(true);
    m_btRegresar->setAutoDefault(true);
    connect(m_btActualizar, &QPushButton::clicked, this, &frmCat_ArticulosPresentacionesData::grabar);
    connect(m_btRegresar, &QPushButton::clicked, this, &ui::Form::unload);

    // The tab order is set only after every box exists.
    chainTabOrder();
    m_EAN->setFocus();
    resize(ui::twips(9400), ui::twips(7600));

    // Cleared before the opener writes its values, so what it writes stays.
    if (gHand.gNewRecord)
        Guarded([this] { clearPresentacion(); });
}

QWidget *frmCat_ArticulosPresentacionesData::buildMeasures()
{
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);

    m_CODIGO_PROVEEDOR = boxArticulosPresentacionesData("CODIGO_PROVEEDOR", 20, 2000);
    m_DESCRIPCION_PROVEEDOR = boxArticulosPresentacionesData("DESCRIPCION_PROVEEDOR", 100, 4200);
    // Supplier code and description are forced to upper case and selected whole on entry.
    for (QLineEdit *b : {m_CODIGO_PROVEEDOR, m_DESCRIPCION_PROVEEDOR}) {
        InstallUpperCase(b);
        InstallSelectOnFocus(b);
    }
    auto *supplier = new QHBoxLayout;
    supplier->addWidget(m_CODIGO_PROVEEDOR);
    supplier->addWidget(new QLabel(QStringLiteral("Descripción Proveedor:")));
    supplier->addWidget(m_DESCRIPCION_PROVEEDOR);
    supplier->addStretch();
    grid->addWidget(rightLabelArticulosPresentacionesData(QStringLiteral("Codigo Proveedor:")), 0, 0);
    grid->addLayout(supplier, 0, 1, 1, 3);

    m_idPAIS = ui::named<ui::KeyCombo>("idPAIS");
    m_idPAIS->setMinimumWidth(ui::twips(3200));
    KeepChosenKey(m_idPAIS);
    grid->addWidget(rightLabelArticulosPresentacionesData(QStringLiteral("País de Origen:")), 1, 0);
    grid->addWidget(m_idPAIS, 1, 1, 1, 2, Qt::AlignLeft);

    auto *sizes = new QGroupBox(QStringLiteral("Dimensiones en Centimetros Cubicos"));
    auto *sizesLayout = new QGridLayout(sizes);
    m_Alto = amountBox("Alto", 20, measurePattern);
    m_Ancho = amountBox("Ancho", 20, measurePattern);
    m_Profundidad = amountBox("Profundidad", 20, measurePattern);
    int column = 0;
    // Alto, Ancho and Profundidad stand side by side, each caption above its box.
    for (auto [caption, b] : {std::pair{"Alto", m_Alto}, {"Ancho", m_Ancho}, {"Profundidad", m_Profundidad}}) {
        sizesLayout->addWidget(new QLabel(QLatin1String(caption)), 0, column);
        sizesLayout->addWidget(b, 1, column++);
    }
    auto *weights = new QGroupBox(QStringLiteral("Peso en Kilogramos"));
    auto *weightsLayout = new QGridLayout(weights);
    m_Bruto = amountBox("Bruto", 20, measurePattern);
    m_Neto = amountBox("Neto", 20, measurePattern);
    weightsLayout->addWidget(new QLabel(QStringLiteral("Peso Bruto")), 0, 0);
    weightsLayout->addWidget(m_Bruto, 1, 0);
    weightsLayout->addWidget(new QLabel(QStringLiteral("Peso Neto")), 0, 1);
    weightsLayout->addWidget(m_Neto, 1, 1);
    auto *measures = new QHBoxLayout;
    measures->addWidget(sizes);
    measures->addWidget(weights);
    measures->addStretch();
    grid->addLayout(measures, 2, 0, 1, 4);

    // The maximum discount, or in its place the SAP code (first activation).
    m_lblMaxD = ui::named<QLabel>("lblMaxD", QStringLiteral("% Descuento Maximo"));
    m_lblMaxD->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Unlike the amount boxes, MaxD has no input filter and is not laid out again on leaving.
    m_MaxD = boxArticulosPresentacionesData("MaxD", 20, 1300);
    m_MaxD->setAlignment(Qt::AlignRight);
    InstallSelectOnFocus(m_MaxD);
    m_ItemCode = boxArticulosPresentacionesData("ItemCode", 50, 3200);
    InstallSelectOnFocus(m_ItemCode);
    auto *discount = new QHBoxLayout;
    discount->addWidget(m_MaxD);
    discount->addWidget(m_ItemCode);
    discount->addStretch();
    grid->addWidget(m_lblMaxD, 3, 0);
    grid->addLayout(discount, 3, 1, 1, 3);

    // Button 0 is the first option (Si, Activo, No); saving maps index 0 to S, A and 0.
    m_oVendible = new OptionPair("oVendible", QStringLiteral("Si"), QStringLiteral("S"), QStringLiteral("No"),
                                 QStringLiteral("N"));
    m_oEstado = new OptionPair("oEstado", QStringLiteral("Activo"), QStringLiteral("A"), QStringLiteral("Inactivo"),
                               QStringLiteral("I"));
    m_oDesc =
        new OptionPair("oDesc", QStringLiteral("No"), QStringLiteral("0"), QStringLiteral("Si"), QStringLiteral("1"));
    auto *options = new QHBoxLayout;
    options->addWidget(m_oVendible);
    options->addSpacing(16);
    options->addWidget(new QLabel(QStringLiteral("Estado:")));
    options->addWidget(m_oEstado);
    options->addSpacing(16);
    options->addWidget(new QLabel(QStringLiteral("Descontinuado:")));
    options->addWidget(m_oDesc);
    options->addStretch();
    grid->addWidget(rightLabelArticulosPresentacionesData(QStringLiteral("Vendible:")), 4, 0);
    grid->addLayout(options, 4, 1, 1, 3);

    // Cost and price take fifteen characters and the rate pattern.
    m_Costo = amountBox("Costo", 15, pricePattern);
    m_Precio = amountBox("Precio", 15, pricePattern);
    auto *prices = new QHBoxLayout;
    prices->addWidget(m_Costo);
    prices->addSpacing(16);
    prices->addWidget(new QLabel(QStringLiteral("PRECIO VENTA US$:")));
    prices->addWidget(m_Precio);
    prices->addStretch();
    grid->addWidget(rightLabelArticulosPresentacionesData(QStringLiteral("PRECIO COSTO Q.")), 5, 0);
    grid->addLayout(prices, 5, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    return panel;
}

void frmCat_ArticulosPresentacionesData::chainTabOrder()
{
    // Enter follows this order; the SAP code stands where the discount does.
    const QList<QWidget *> order{m_EAN,
                                 m_rows[Tipo].code,
                                 m_rows[Empaque].code,
                                 m_rows[Medida].code,
                                 m_rows[Marca].code,
                                 m_rows[Proveedor].code,
                                 m_CODIGO_PROVEEDOR,
                                 m_DESCRIPCION_PROVEEDOR,
                                 m_idPAIS,
                                 m_Alto,
                                 m_Ancho,
                                 m_Profundidad,
                                 m_Bruto,
                                 m_Neto,
                                 m_MaxD,
                                 m_ItemCode,
                                 m_oVendible->button(0),
                                 m_oVendible->button(1),
                                 m_oEstado->button(0),
                                 m_oEstado->button(1),
                                 m_oDesc->button(0),
                                 m_oDesc->button(1),
                                 m_Costo,
                                 m_Precio,
                                 m_btActualizar,
                                 m_btRegresar};
    // Each widget is tied to the next, so Tab runs from the bar code down to Salir.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

bool frmCat_ArticulosPresentacionesData::onKeyPreview(QKeyEvent *event)
{
    // A focused button takes its Enter, as a user expects.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && qobject_cast<QPushButton *>(focusWidget()))
        return false;
    // Every other key goes to moveFocusOnEnterEsc.
    return moveFocusOnEnterEsc(event);
}

void frmCat_ArticulosPresentacionesData::clearPresentacion()
{
    m_IdPresentacion->clear();
    for (ClassRow &row : m_rows) {
        row.code->clear();
        row.text->clear();
    }
    for (QLineEdit *b : {m_Descripcion, m_CODIGO_PROVEEDOR, m_DESCRIPCION_PROVEEDOR, m_EAN})
        b->clear();
    // A new presentation starts sellable, active and not discontinued.
    m_oVendible->select(0);
    m_oEstado->select(0);
    m_oDesc->select(0);
    for (QCheckBox *flag : {m_chkVT, m_chkIT, m_chkVM, m_chkIM, m_chkVP, m_chkIP})
        flag->setChecked(false);
    // Tipo starts included in both the description and the print text.
    m_chkVT->setChecked(true);
    m_chkIT->setChecked(true);
    // Defaults in the layout the boxes use once left.
    m_Precio->setText(QStringLiteral("0.00000"));
    m_Costo->setText(QStringLiteral("0.00000"));
    m_MaxD->setText(QStringLiteral("0.00"));
    // A new presentation gets the country list from the procedure.
    fillCountries(countriesNew);
}

void frmCat_ArticulosPresentacionesData::fillCountries(const QString &sql)
{
    FillDbCombo(m_idPAIS, QStringLiteral("Nombre"), QStringLiteral("IdPais"), sql);
}

void frmCat_ArticulosPresentacionesData::onActivate()
{
    // Only the first activation reads the shared mode and caller and loads the record; later
    // activations, after a pick or quick-add window, keep what the user typed.
    if (!m_activated) {
        m_activated = true;
        bool missing = false;
        Guarded([&] {
            firstActivation();
            // A change whose record is missing closes the window at once; a failure inside Guarded
            // leaves missing false, so the window stays open.
            missing = !m_newMode && !loadPresentacion();
        });
        if (missing) {
            unload();
            return;
        }
    }
    // Written back on every activation because a quick-add window sets the shared flag to true for
    // itself.
    gHand.gNewRecord = m_newMode;
    // Locks of modify mode are applied again each time the window becomes active.
    if (!m_newMode)
        Guarded([this] { lockInModify(); });
}

void frmCat_ArticulosPresentacionesData::firstActivation()
{
    // Mode and caller are copied once, so later changes to the globals by other openers do not
    // change this window.
    m_newMode = gHand.gNewRecord;
    m_caller = gHand.gPresentacionDataCaller;
    // With parameter MaxD set to S the discount shows; otherwise its box hides and its label names
    // the SAP code.
    if (GetParameter(QStringLiteral("MaxD")) == QLatin1String("S")) {
        // The SAP code cannot be reached: it keeps what was loaded.
        m_ItemCode->setEnabled(false);
        m_ItemCode->hide();
    } else {
        m_MaxD->hide();
        m_lblMaxD->setText(QStringLiteral("Codigo SAP"));
    }
    // When changing, the country list comes from the plain select.
    if (!m_newMode)
        fillCountries(countriesChange);
}

QString frmCat_ArticulosPresentacionesData::presentationId() const
{
    // The opener hands the key over; the row of its list is read only when it did not.
    const QString handed = m_IdPresentacion->text().trimmed();
    if (!handed.isEmpty())
        return handed;
    // This window's own caller first, otherwise the shared one.
    QWidget *caller = m_caller ? m_caller.data() : gHand.gPresentacionDataCaller.data();
    ui::ListView *list = nullptr;
    // A grid caller supplies its lvPresentaciones list; otherwise the open presentation list
    // supplies lvData.
    if (caller && caller->objectName() == gridWindowArticulosPresentacionesData)
        list = caller->findChild<ui::ListView *>(QStringLiteral("lvPresentaciones"));
    else if (ui::Form *presentations = FindOpenWindow(presentationList))
        list = presentations->findChild<ui::ListView *>(QStringLiteral("lvData"));
    // No list or no selected row gives an empty key.
    if (!list || list->selectedRow() < 0)
        return {};
    return list->text(list->selectedRow());
}

bool frmCat_ArticulosPresentacionesData::loadPresentacion()
{
    const QString id = presentationId();
    // Option J with the key sent as a whole number.
    gDb.gSqlText = db::Exec(QStringLiteral("EXEC vekGetArticulos"))
                       .text(QStringLiteral("OPCION"), QStringLiteral("J"))
                       .num(QStringLiteral("IDPRESENTACION"), WholeKey(id));
    const db::Recordset rs = RunSql(gDb.gSqlText);
    // No record: the error is shown and false tells onActivate to close the window.
    if (rs.recordCount() < 1) {
        ShowError(QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
        return false;
    }
    auto text = [&rs](const char *column) { return rs[QLatin1String(column)].textOr(QString()); };
    auto amount = [&rs](const char *column, const QString &pattern) {
        // Amounts are parsed and laid out again; MaxD uses the measure pattern.
        return format::VbFormat(ParseAmount(rs[QLatin1String(column)]), pattern);
    };
    // Everything is read before the first box changes: a short answer changes nothing.
    const QStringList texts{text("EAN"),
                            text("IDTIPOARTICULO"),
                            text("IDEMPAQUE"),
                            text("IDMEDIDA"),
                            text("IDMARCAARTICULO"),
                            text("IDPROVEEDOR"),
                            text("DESCRIPCION"),
                            text("IMPRESION"),
                            text("VTIPO"),
                            text("VMARCA"),
                            text("VPROVEEDOR"),
                            text("CODIGO_PROVEEDOR"),
                            text("DESCRIPCION_PROVEEDOR"),
                            text("IdPais"),
                            text("Pais"),
                            amount("Alto", measurePattern),
                            amount("Ancho", measurePattern),
                            amount("Profundidad", measurePattern),
                            amount("Bruto", measurePattern),
                            amount("Neto", measurePattern),
                            amount("MaxD", measurePattern),
                            text("ItemCode"),
                            text("VENDIBLE"),
                            text("ESTADO"),
                            amount("COSTO", pricePattern)};
    // Desc is read apart: null counts as not discontinued.
    const db::Field desc = rs[QStringLiteral("Desc")];
    const bool discontinued = !desc.isNull() && desc.toBool();

    // The key is written back, so a key taken from the caller's list shows here too.
    m_IdPresentacion->setText(id);
    m_EAN->setText(texts[0]);
    m_rows[Tipo].code->setText(texts[1]);
    m_rows[Empaque].code->setText(texts[2]);
    m_rows[Medida].code->setText(texts[3]);
    m_rows[Marca].code->setText(texts[4]);
    m_rows[Proveedor].code->setText(texts[5]);
    m_Descripcion->setText(texts[6]);
    m_Impresion->setText(texts[7]);
    setFlags(m_chkVT, m_chkIT, texts[8]);
    setFlags(m_chkVM, m_chkIM, texts[9]);
    setFlags(m_chkVP, m_chkIP, texts[10]);
    m_CODIGO_PROVEEDOR->setText(texts[11]);
    m_DESCRIPCION_PROVEEDOR->setText(texts[12]);
    ShowKeptChoice(m_idPAIS, texts[13], texts[14]);
    m_Alto->setText(texts[15]);
    m_Ancho->setText(texts[16]);
    m_Profundidad->setText(texts[17]);
    m_Bruto->setText(texts[18]);
    m_Neto->setText(texts[19]);
    m_MaxD->setText(texts[20]);
    m_ItemCode->setText(texts[21]);
    // Any other stored value leaves the option as it stands.
    if (texts[22] == QLatin1String("S"))
        m_oVendible->select(0);
    else if (texts[22] == QLatin1String("N"))
        m_oVendible->select(1);
    if (texts[23] == QLatin1String("A"))
        m_oEstado->select(0);
    else if (texts[23] == QLatin1String("I"))
        m_oEstado->select(1);
    m_oDesc->select(discontinued ? 1 : 0);
    m_Costo->setText(texts[24]);
    // The price is neither read nor changed here.
    m_Precio->clear();

    // The shown texts are composed anew from what the look-ups find.
    lookUpAll({Proveedor, Medida, Empaque, Marca, Tipo});

    // A loaded presentation's codes are locked; the unit stays open only for installation 23, and
    // lockInModify may reopen some.
    for (const Row row : {Tipo, Marca, Proveedor, Empaque})
        m_rows[row].code->setEnabled(false);
    m_rows[Medida].code->setEnabled(gSys.gIdCliente == 23);
    return true;
}

void frmCat_ArticulosPresentacionesData::lockInModify()
{
    // Cost and price cannot be edited when changing.
    m_Costo->setEnabled(false);
    m_Precio->setEnabled(false);
    // The Medida add button stays disabled even for a user with the right.
    for (const Row row : {Tipo, Empaque, Medida, Marca})
        m_rows[row].add->setEnabled(false);
    // Only this installation lets a user with the right reclassify a presentation.
    if (gSys.gIdCliente != 23 ||
        !CheckMenuPermission(QStringLiteral("X03"), gLogin.gIdUsuario, true, QStringLiteral("S")))
        return;
    // With the right, new types, packings and brands may be added on the spot.
    for (const Row row : {Tipo, Empaque, Marca})
        m_rows[row].add->setEnabled(true);
    // With the right, the type, packing, brand and supplier codes open for editing again.
    for (const Row row : {Tipo, Empaque, Marca, Proveedor})
        m_rows[row].code->setEnabled(true);
}

void frmCat_ArticulosPresentacionesData::grabar()
{
    // Any agency other than the central one takes the reduced update path.
    if (gSys.gIdAgencia != gSys.gIdCentral) {
        saveOutsideCentral();
        return;
    }
    // The outcome is decided inside Guarded and acted on after it, so closing or clearing happens
    // only once the save has run fully.
    enum class Next { Stay, Close, Another };
    Next next = Next::Stay;
    Guarded([&] {
        // Every code is looked up again so the texts checked and saved match the codes; an unknown
        // code other than the supplier is cleared here.
        lookUpAll({Tipo, Empaque, Medida, Marca, Proveedor});
        PresentationEntry entry;
        entry.bruto = ParseAmount(m_Bruto->text());
        entry.neto = ParseAmount(m_Neto->text());
        entry.empaqueDescripcion = m_rows[Empaque].text->text();
        entry.medidaDescripcion = m_rows[Medida].text->text();
        entry.proveedorNombre = m_rows[Proveedor].text->text();
        entry.maxD = ParseAmount(m_MaxD->text());
        // An empty text means the entry passed every check.
        const QString errors = PresentationErrors(entry);
        if (!errors.isEmpty()) {
            ShowItemError(errors);
            return;
        }
        gDb.gSqlText = saveStatement();
        // A refused write keeps the window open with what was typed.
        if (!AcceptedWrite(RunSql(gDb.gSqlText)))
            return;
        if (m_newMode) {
            // A new record asks whether another follows; a change just reports success and closes.
            next = ui::AskYesNo(QStringLiteral("REGISTRO INGRESADO EXITOSAMENTE, DESEA INGRESAR OTRO?"),
                                QStringLiteral("INGRESAR?"))
                       ? Next::Another
                       : Next::Close;
            return;
        }
        ui::dialogs().message(QStringLiteral("REGISTRO MODIFICADO EXITOSAMENTE"), QStringLiteral("INFO"),
                              ui::Icon::Information, ui::Buttons::Ok);
        next = Next::Close;
    });
    if (next == Next::Close) {
        unload();
    } else if (next == Next::Another) {
        // Cleared for another entry, with the focus on the supplier code.
        Guarded([this] { clearPresentacion(); });
        m_rows[Proveedor].code->setFocus();
    }
}

void frmCat_ArticulosPresentacionesData::saveOutsideCentral()
{
    ShowError(QStringLiteral(
        "Este proceso solo se puede realizar en la agencia central, solo se actualiza Estado y Vendible"));
    // A new presentation has no key yet: there is nothing to update.
    if (m_newMode)
        return;
    Guarded([this] {
        // Index 0 of each option pair stores A for state and S for sellable; the key is sent as a
        // whole number.
        gDb.gSqlText = QStringLiteral("UPDATE ARTICULOS_PRESENTACIONES SET ESTADO=") +
                       db::sqlText(m_oEstado->selected() == 0 ? QStringLiteral("A") : QStringLiteral("I")) +
                       QStringLiteral(", VENDIBLE=") +
                       db::sqlText(m_oVendible->selected() == 0 ? QStringLiteral("S") : QStringLiteral("N")) +
                       QStringLiteral(" WHERE IDPRESENTACION=") + db::sqlNum(WholeKey(m_IdPresentacion->text()));
        RunSql(gDb.gSqlText);
    });
}

QString frmCat_ArticulosPresentacionesData::saveStatement() const
{
    // Each text parameter is "@NAME=" followed by db::sqlText of the value and a comma.
    auto text = [](const char *name, const QString &value) -> QString {
        return QLatin1Char('@') + QLatin1String(name) + QLatin1Char('=') + db::sqlText(value) + QLatin1Char(',');
    };
    // Each number parameter is the box text parsed and passed through db::sqlNum, then a comma.
    auto number = [](const char *name, const QLineEdit *b) -> QString {
        return QLatin1Char('@') + QLatin1String(name) + QLatin1Char('=') + db::sqlNum(ParseAmount(b->text())) +
               QLatin1Char(',');
    };
    const QString user = gLogin.gIdUsuario;
    // The unit goes as its digits; anything else an opener may have written goes as its number.
    const QString unit = m_rows[Medida].code->text();
    // For example "7" is sent as 7 unquoted, while "Auto..." goes through ParseAmount and sqlNum.
    const QString unitKey = AllDigits(unit) ? unit : db::sqlNum(ParseAmount(unit));
    QString sql = QStringLiteral("EXEC vekSetArticulos ");
    sql += text("IDARTICULO", m_IDARTICULOSRC->text());
    sql += text("USUARIO_CREA", user);
    sql += text("USUARIO_MODIFICA", user);
    sql += text("IDPROVEEDOR", m_rows[Proveedor].code->text());
    sql += text("ESTADO", m_oEstado->selected() == 0 ? QStringLiteral("A") : QStringLiteral("I"));
    // DESCO is written as a bare 0 or 1 digit.
    sql += QStringLiteral("@DESCO=") + (m_oDesc->selected() == 0 ? QLatin1Char('0') : QLatin1Char('1'));
    sql += QStringLiteral(",@VENDIBLE=") +
           db::sqlText(m_oVendible->selected() == 0 ? QStringLiteral("S") : QStringLiteral("N")) + QLatin1Char(',');
    sql += text("DESCRIPCION", m_Descripcion->text());
    sql += text("IMPRESION", m_Impresion->text());
    sql += text("IdPais", KeptKey(m_idPAIS));
    sql += text("EAN", m_EAN->text());
    sql += number("IDTIPOARTICULO", m_rows[Tipo].code);
    sql += number("IDEMPAQUE", m_rows[Empaque].code);
    sql += QStringLiteral("@IDMEDIDA=") + unitKey + QLatin1Char(',');
    sql += number("IDMARCAARTICULO", m_rows[Marca].code);
    sql += text("VTIPO", flags(m_chkVT, m_chkIT));
    sql += text("VMARCA", flags(m_chkVM, m_chkIM));
    sql += text("VPROVEEDOR", flags(m_chkVP, m_chkIP));
    sql += text("CODIGO_PROVEEDOR", m_CODIGO_PROVEEDOR->text());
    // ANTERIOR is always sent as an empty text.
    sql += text("ANTERIOR", QString());
    sql += text("DESCRIPCION_PROVEEDOR", m_DESCRIPCION_PROVEEDOR->text());
    sql += number("PRECIO", m_Precio);
    sql += number("COSTO", m_Costo);
    sql += number("ALTO", m_Alto);
    sql += number("ANCHO", m_Ancho);
    sql += number("PROFUNDIDAD", m_Profundidad);
    sql += number("BRUTO", m_Bruto);
    sql += number("NETO", m_Neto);
    sql += number("MaxD", m_MaxD);
    sql += text("ItemCode", m_ItemCode->text());
    // A new presentation ends with option O and no key; every parameter before it already ends
    // with a comma.
    if (m_newMode)
        return sql + QStringLiteral("@OPCION='O'");
    // A change adds the key as a whole number, option P and the user.
    return sql + QStringLiteral("@IDPRESENTACION=") + db::sqlNum(WholeKey(m_IdPresentacion->text())) +
           QStringLiteral(",@OPCION='P',@USUARIO=") + db::sqlText(user);
}

void frmCat_ArticulosPresentacionesData::onUnload()
{
    // This window's own caller first, otherwise the shared one; without either, closing does
    // nothing more.
    QWidget *caller = m_caller ? m_caller.data() : gHand.gPresentacionDataCaller.data();
    if (!caller)
        return;
    // The caller is enabled again and given the focus before its refresh runs.
    caller->setEnabled(true);
    ui::activate(caller);
    const QString name = caller->objectName();
    if (name == gridWindowArticulosPresentacionesData) {
        // Its single tick reloads the grid's presentations.
        if (auto *timer = caller->findChild<QTimer *>(QStringLiteral("TGrid")))
            timer->start();
    } else if (name == generatorWindowArticulosPresentacionesData) {
        // The generator's refresh is called by name and runs before this returns; a warning is
        // logged if it has no such method.
        if (!QMetaObject::invokeMethod(caller, "GetDataGenerador", Qt::DirectConnection))
            qWarning("frmAdm_Generador has no invokable method GetDataGenerador");
    }
}

} // namespace qinv
