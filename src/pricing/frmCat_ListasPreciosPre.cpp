/*
 * Edits one price list row, named by the hidden IDTabla label, read in USD. The type decides which
 * boxes are editable: D enables the prices, M the margins. Leaving a box recalculates its
 * counterpart from the cost and gSys.gIva through PriceMath. Grabar checks the minimum against the
 * price, requires notes when either price changed, and writes only when something differs from the
 * values loaded. It then updates the grid's cells and closes. F10 opens the cost correction, and
 * returning from it reloads this row through onActivate.
 */
#include "pricing/frmCat_ListasPreciosPre.h"

#include <tuple>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "pricing/PriceMath.h"
#include "pricing/PricingForms.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "pricing/frmCat_ListasPreciosCos.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// The combo's display texts. tipo() keeps only their first letter for the server, and load()
// selects them by exact text.
const QString kDirecto = QStringLiteral("D - DIRECTO");
const QString kMargen = QStringLiteral("M - POR MARGEN");

// Margins and the cost show five decimals, prices four.
QString five(double value)
{
    return format::VbFormat(value, format::patterns::Rate);
}

QString four(double value)
{
    return format::VbFormat(value, format::patterns::Quantity);
}

// Parses a box's text with ParseAmount, the same way every recalculation and save() read it.
double amountOf(const QLineEdit *box)
{
    return ParseAmount(box->text());
}

QLineEdit *amountBox(const char *name)
{
    auto *box = ui::named<QLineEdit>(name);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(ui::twips(1800));
    return box;
}

} // namespace

frmCat_ListasPreciosPre::frmCat_ListasPreciosPre()
{
    setObjectName(QStringLiteral("frmCat_ListasPreciosPre"));
    setCaption(QStringLiteral("Precio"));
    setKeyPreview(true);
    auto *layout = new QVBoxLayout(this);
    AddTitleBand(layout, QStringLiteral(" Precios"));

    // Its text is the price row id that both load() and save() send.
    m_idTabla = ui::addNamed<QLabel>(layout, "IDTabla");
    m_idTabla->hide();

    auto *grid = new QGridLayout;
    const auto caption = [&](const char *text, int row, int column) {
        grid->addWidget(new QLabel(QLatin1String(text)), row, column, Qt::AlignRight);
    };
    caption("ARTICULO:", 0, 0);
    m_idArticulo = ui::named<QLineEdit>("IDArticulo");
    m_idArticulo->setMaximumWidth(ui::twips(1800));
    m_descripcionProd = ui::named<QLineEdit>("DescripcionProd");
    grid->addWidget(m_idArticulo, 0, 1);
    grid->addWidget(m_descripcionProd, 0, 2, 1, 4);
    caption("PRESENTACION:", 1, 0);
    m_presentacion = ui::named<QLineEdit>("Presentacion");
    grid->addWidget(m_presentacion, 1, 1, 1, 5);
    caption("TIPO DE PRECIO:", 2, 0);
    m_cbTipo = ui::named<QComboBox>("cbTipo");
    m_cbTipo->addItems({kDirecto, kMargen});
    m_cbTipo->setCurrentIndex(0);
    grid->addWidget(m_cbTipo, 2, 1, 1, 2);
    caption("COSTO:", 3, 0);
    m_costo = amountBox("Costo");
    grid->addWidget(m_costo, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("*Costo NO incluye IVA")), 3, 2, 1, 2);
    // A margin with its "%" and the price it gives, on one line.
    const auto amountRow = [&](int row, const char *marginCaption, const char *marginName, const char *priceCaption,
                               const char *priceName) {
        caption(marginCaption, row, 0);
        QLineEdit *margin = amountBox(marginName);
        grid->addWidget(margin, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("%")), row, 2);
        caption(priceCaption, row, 3);
        QLineEdit *amount = amountBox(priceName);
        grid->addWidget(amount, row, 4);
        return std::pair{margin, amount};
    };
    // Each call returns the margin box and price box of one row, unpacked into the matching
    // members.
    std::tie(m_margen, m_precio) = amountRow(4, "MARGEN:", "Margen", "PRECIO VENTA:", "Precio");
    std::tie(m_margenMinimo, m_minimo) = amountRow(5, "MARGEN MINIMO:", "Margen_Minimo", "PRECIO MINIMO:", "Minimo");
    caption("NOTAS:", 6, 0);
    m_notas = ui::named<QLineEdit>("Notas");
    m_notas->setMaxLength(200);
    grid->addWidget(m_notas, 6, 1, 1, 5);
    m_chkLiquidacion = ui::named<QCheckBox>("chkLiquidacion", QStringLiteral("Precio de Liquidación"));
    grid->addWidget(m_chkLiquidacion, 7, 1, 1, 3);
    grid->setColumnStretch(5, 1);
    layout->addLayout(grid);
    auto *costKey = new QLabel(QStringLiteral("[F10] Modificacion Manual de Costo"));
    costKey->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128)"));
    layout->addWidget(costKey);
    layout->addStretch();

    QHBoxLayout *buttons = ui::addButtonBar(layout, "fraBotones");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));

    // Item, presentation and cost are shown but not editable. The cost changes only through the
    // F10 window.
    for (QLineEdit *shown : {m_idArticulo, m_descripcionProd, m_presentacion, m_costo})
        shown->setEnabled(false);
    for (QLineEdit *box : {m_margen, m_precio, m_margenMinimo, m_minimo}) {
        InstallAmountFilter(box);
        InstallSelectOnFocus(box);
    }
    // Each box recalculates what depends on it as the focus leaves it.
    const std::pair<QLineEdit *, void (frmCat_ListasPreciosPre::*)()> recalculations[] = {
        {m_margen, &frmCat_ListasPreciosPre::marginLeft},
        {m_margenMinimo, &frmCat_ListasPreciosPre::minimumMarginLeft},
        {m_precio, &frmCat_ListasPreciosPre::priceLeft},
        {m_minimo, &frmCat_ListasPreciosPre::minimumLeft},
    };
    // Each leave check calls its member function on this window and always lets the focus go.
    for (const auto &[box, recalculate] : recalculations)
        ui::CheckOnLeave(box, [this, recalculate] {
            (this->*recalculate)();
            return true;
        });

    QWidget *order[] = {m_idArticulo, m_descripcionProd, m_presentacion, m_cbTipo, m_costo,         m_margen,
                        m_precio,     m_margenMinimo,    m_minimo,       m_notas,  m_chkLiquidacion};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // activated fires only on the user's choice, not on setCurrentIndex in load(), so load()
    // applies the type itself.
    connect(m_cbTipo, &QComboBox::activated, this, &frmCat_ListasPreciosPre::ApplyTipoPrecio);
    connect(m_btActualizar, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_btRegresar, &QPushButton::clicked, this, &frmCat_ListasPreciosPre::unload);
    // Matches the starting index 0, so a new window opens with the price boxes enabled.
    ApplyTipoPrecio();
    resize(ui::twips(8400), ui::twips(5200));
}

QString frmCat_ListasPreciosPre::tipo() const
{
    // Takes the first letter of the combo text, so "D - DIRECTO" gives "D".
    return m_cbTipo->currentText().left(1);
}

void frmCat_ListasPreciosPre::ApplyTipoPrecio()
{
    const bool direct = tipo() == QLatin1String("D");
    m_precio->setEnabled(direct);
    m_minimo->setEnabled(direct);
    m_margen->setEnabled(!direct);
    m_margenMinimo->setEnabled(!direct);
}

void frmCat_ListasPreciosPre::onActivate()
{
    // Every return reads the row as stored, the cost correction's included.
    Guarded([this] { load(); });
}

void frmCat_ListasPreciosPre::load()
{
    // The row id goes in as a bare integer, and the currency is always USD.
    const db::Recordset answer = RunSql(QStringLiteral("Exec vekGetListasPrecios @OPCION='F', @IDTABLA=") +
                                        consultas::bareInteger(m_idTabla->text()) + QStringLiteral(",@IDMONEDA='USD'"));
    if (answer.eof()) {
        ShowError(QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
        unload();
        return;
    }
    // On a non-zero ERROR the server's description is shown. The window stays open with whatever
    // it showed before.
    if (ParseAmount(answer[QStringLiteral("ERROR")]) != 0) {
        ui::dialogs().message(answer[QStringLiteral("ERRDESC")].textOr(QString()), QStringLiteral("ERROR"),
                              ui::Icon::Information, ui::Buttons::Ok);
        return;
    }
    m_idArticulo->setText(answer[QStringLiteral("IDArticulo")].textOr(QString()));
    m_descripcionProd->setText(answer[QStringLiteral("Descripcion")].textOr(QString()));
    m_presentacion->setText(answer[QStringLiteral("Presentacion")].textOr(QString()));
    m_costo->setText(five(answer[QStringLiteral("Costo")].doubleOr(0)));
    m_margen->setText(five(answer[QStringLiteral("Margen")].doubleOr(0)));
    m_precio->setText(four(answer[QStringLiteral("Precio")].doubleOr(0)));
    // The original is read back from the formatted box, not the raw answer. That way save()
    // compares like with like, and an untouched four-decimal price counts as unchanged.
    m_precioOriginal = amountOf(m_precio);
    m_margenMinimo->setText(five(answer[QStringLiteral("Margen_Minimo")].doubleOr(0)));
    m_minimo->setText(four(answer[QStringLiteral("Minimo")].doubleOr(0)));
    m_minimoOriginal = amountOf(m_minimo);
    // Any type other than "D" selects the margin entry.
    const bool direct = answer[QStringLiteral("Tipo")].textOr(QString()) == QLatin1String("D");
    m_cbTipo->setCurrentIndex(m_cbTipo->findText(direct ? kDirecto : kMargen));
    m_tipoOriginal = tipo();
    // Clearance is checked only when the stored value is exactly 1.
    m_chkLiquidacion->setChecked(answer[QStringLiteral("Liquidacion")].intOr(0) == 1);
    m_liquidacionOriginal = m_chkLiquidacion->isChecked();
    ApplyTipoPrecio();
}

void frmCat_ListasPreciosPre::marginLeft()
{
    const double margin = amountOf(m_margen);
    // The regular price is recomputed from the cost, this margin and gSys.gIva.
    m_precio->setText(four(price::PriceFromMargin(amountOf(m_costo), margin, gSys.gIva)));
    m_margen->setText(four(margin));
}

void frmCat_ListasPreciosPre::minimumMarginLeft()
{
    const double margin = amountOf(m_margenMinimo);
    m_minimo->setText(four(price::PriceFromMargin(amountOf(m_costo), margin, gSys.gIva)));
    m_margenMinimo->setText(five(margin));
}

void frmCat_ListasPreciosPre::priceLeft()
{
    const double p = amountOf(m_precio);
    // Without a cost, or without a price, there is no margin to show.
    const std::optional<double> margin = price::MarginOfPrice(amountOf(m_costo), p, gSys.gIva);
    m_margen->setText(margin ? five(*margin) : QStringLiteral("0.0000"));
    m_precio->setText(four(p));
    // Leaving the regular price always replaces the minimum with the proposed one. minimumLeft
    // then formats it and recalculates its margin.
    m_minimo->setText(db::sqlNum(price::ProposedMinimum(p)));
    minimumLeft();
}

void frmCat_ListasPreciosPre::minimumLeft()
{
    const double m = amountOf(m_minimo);
    // The minimum's margin takes the regular price as well as the cost.
    const std::optional<double> margin = price::MarginOfMinimum(amountOf(m_costo), m, amountOf(m_precio), gSys.gIva);
    m_margenMinimo->setText(margin ? five(*margin) : QStringLiteral("0.00000"));
    m_minimo->setText(four(m));
}

void frmCat_ListasPreciosPre::save()
{
    // The box being left recalculates first, as when the focus moves to the button.
    if (!ui::CheckFocusedBox(this))
        return;
    // The amounts are read after the recalculation above, so they include the effect of the box
    // being left.
    const double p = amountOf(m_precio);
    const double m = amountOf(m_minimo);
    // An equal price and minimum are accepted; only a minimum above the price is refused.
    if (p < m) {
        ui::MsgBox(QStringLiteral("El precio minimo debe ser menor al precio regular"), ui::Buttons::Ok,
                   QStringLiteral("Error"), ui::Icon::None);
        return;
    }
    const bool priceChanged = p != m_precioOriginal || m != m_minimoOriginal;
    // Notes are required only when the price or minimum changed since the last load.
    if (priceChanged && TrimBlanks(m_notas->text()).isEmpty()) {
        ShowError(QStringLiteral("Debe justificar el porque del cambio de precio, Ingrese NOTAS"));
        return;
    }
    // The type and the clearance flag are stored too when only they changed.
    if (priceChanged || tipo() != m_tipoOriginal || m_chkLiquidacion->isChecked() != m_liquidacionOriginal) {
        // The clearance flag goes as a literal 1 or 0, and the notes are quoted by sqlText.
        gDb.gSqlText = QStringLiteral("Exec vekSetListasPrecios @OPCION = 'H'") + QStringLiteral(" ,@IDTABLA = ") +
                       consultas::bareInteger(m_idTabla->text()) + QStringLiteral(" ,@PRECIO = ") + db::sqlNum(p) +
                       QStringLiteral(" ,@MARGEN = ") + db::sqlNum(amountOf(m_margen)) +
                       QStringLiteral(" ,@MINIMO = ") + db::sqlNum(m) + QStringLiteral(" ,@MARGEN_MINIMO = ") +
                       db::sqlNum(amountOf(m_margenMinimo)) + QStringLiteral(" ,@TIPO = ") + db::sqlText(tipo()) +
                       QStringLiteral(" ,@USUARIO = ") + db::sqlText(gLogin.gIdUsuario) +
                       QStringLiteral(" ,@Liquidacion = ") +
                       (m_chkLiquidacion->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) +
                       QStringLiteral(" ,@NOTAS = ") + db::sqlText(m_notas->text());
        // On a refusal the window stays open with the edited values.
        if (const std::optional<QString> refusal = ServerRefusal(RunSql(gDb.gSqlText))) {
            ShowError(*refusal);
            return;
        }
    }
    // The grid gets the displayed texts even when nothing was sent. If no grid is open, this step
    // is skipped.
    if (auto *grid = ui::FormRegistry::find<frmCat_ArticulosGrid>()) {
        grid->setPresentationCell(presentation_col::Precio, m_precio->text());
        grid->setPresentationCell(presentation_col::Minimo, m_minimo->text());
    }
    unload();
}

void frmCat_ListasPreciosPre::openCostCorrection()
{
    // The COS permission is checked before the question, so a user without it is never asked.
    if (!CheckMenuPermission(QStringLiteral("COS"), gLogin.gIdUsuario, false))
        return;
    if (!ui::AskYesNo(QStringLiteral("El costo debe de actualizarse unicamente por medio de compras, ") + u'\r' +
                          QStringLiteral("desea proceder con la alteracion del costo? (El cambio quedara registrado)"),
                      QStringLiteral("Alterar?"), ui::Icon::None))
        return;
    // This window stays disabled until the cost window closes, which re-enables and activates it
    // and so reloads the row.
    setEnabled(false);
    auto &cost = ui::form<frmCat_ListasPreciosCos>();
    cost.IdArticulo()->setText(m_idArticulo->text());
    cost.Descripcion()->setText(m_descripcionProd->text());
    cost.Presentacion()->setText(m_presentacion->text());
    // The Tag passes the price row id that the cost window reads on activation.
    cost.setTag(m_idTabla->text());
    cost.showForm();
}

bool frmCat_ListasPreciosPre::onKeyPreview(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) {
        // F10 is consumed on press and release alike but acts only on a release that is not an
        // auto-repeat, so holding the key opens one window.
        if (event->type() == QEvent::KeyRelease && !event->isAutoRepeat())
            Guarded([this] { openCostCorrection(); });
        return true;
    }
    // Any other key goes to the shared Enter and Escape focus handling.
    return moveFocusOnEnterEsc(event);
}

void frmCat_ListasPreciosPre::onUnload()
{
    // Whatever the way out, the grid comes back and reads its presentations.
    if (auto *grid = ReturnToGrid())
        grid->startReloadTimer();
}

} // namespace qinv
