/*
 * Lets the user pick one of four sources and its key, then loads the barcode window's lines from
 * it. The constructor builds one row per kSources entry: a radio option beside its key box, and
 * entering a key box checks that box's option. importar turns the checked option and its key into
 * a vekGetBarras statement and hands it to the open barcode window. This window closes only when
 * that window's getBarras succeeds. m_option is the option checked on each activation: onLoad
 * resets it, and the purchase-order lookup sets it.
 */
#include "printing/frmMov_ImpresionBarrasImp.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "lookups/zConsultas.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "printing/frmMov_ImpresionBarras.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"

namespace qinv {

namespace {

// One source row: the radio button's object name and caption, the key box's object name, and the
// caption shown before the box.
struct SourceDesign {
    const char *option;
    const char *caption;
    const char *box;
    const char *boxCaption;
};

// Entry i is the row of Source value i, so this order must stay that of the Source enum:
// m_keys[OrdenCompra] and the switch in statement index by it.
constexpr SourceDesign kSources[] = {
    {"opImport0", "Traslados", "tNumero", "Numero:"},
    {"opImport1", "Existencia en Bodega", "IdBodega", "Bodega:"},
    {"opImport2", "Orden de Compra", "IdOC", "Numero Interno:"},
    {"opImport3", "Orden de Produccion", "IdOrdenProduccion", "Numero de OP:"},
};

} // namespace

frmMov_ImpresionBarrasImp::frmMov_ImpresionBarrasImp()
{
    setObjectName(QStringLiteral("frmMov_ImpresionBarrasImp"));
    setCaption(QStringLiteral("Importar informacion"));
    resize(ui::twips(6600), ui::twips(3300));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    for (int i = 0; i < 4; ++i) {
        const SourceDesign &s = kSources[i];
        m_opImport[size_t(i)] = ui::named<QRadioButton>(s.option, QLatin1String(s.caption));
        grid->addWidget(m_opImport[size_t(i)], i, 0);
        grid->addWidget(new QLabel(QLatin1String(s.boxCaption)), i, 1, Qt::AlignRight);
        m_keys[size_t(i)] = ui::named<QLineEdit>(s.box);
        grid->addWidget(m_keys[size_t(i)], i, 2);
        // Installed on all four boxes, though eventFilter acts only on a double click in the
        // purchase-order box.
        m_keys[size_t(i)]->installEventFilter(this);
        // A key box the user goes to selects its own option.
        ui::OnEnterFromSibling(m_keys[size_t(i)], [this, i] { m_opImport[size_t(i)]->setChecked(true); });
    }
    // Colored to mark the one box that opens a lookup on double click.
    m_keys[OrdenCompra]->setStyleSheet(QStringLiteral("QLineEdit { background-color: #FFC080; }"));
    m_keys[OrdenCompra]->setToolTip(QStringLiteral("Doble clic para buscar la orden"));
    layout->addStretch();

    QHBoxLayout *buttons = ui::addButtonBar(layout, "fraBotones");
    auto *importar = ui::addNamed<QPushButton>(buttons, "cImportar", QStringLiteral("Importar"));
    auto *salir = ui::addNamed<QPushButton>(buttons, "cSalir", QStringLiteral("Salir"));
    connect(importar, &QPushButton::clicked, this, &frmMov_ImpresionBarrasImp::importar);
    connect(salir, &QPushButton::clicked, this, [this] {
        unload();
        focusBarcodeWindow();
    });
}

void frmMov_ImpresionBarrasImp::onLoad()
{
    m_option = Traslados;
}

void frmMov_ImpresionBarrasImp::onActivate()
{
    m_opImport[size_t(m_option)]->setChecked(true);
}

bool frmMov_ImpresionBarrasImp::eventFilter(QObject *watched, QEvent *event)
{
    // The double click is not consumed; it still goes on to the base filter after the lookup
    // opens.
    if (watched == m_keys[OrdenCompra] && event->type() == QEvent::MouseButtonDblClick)
        openOrderLookup();
    return ui::Form::eventFilter(watched, event);
}

void frmMov_ImpresionBarrasImp::openOrderLookup()
{
    // Set before the lookup opens, so onActivate checks the purchase-order option when this window
    // becomes active again.
    m_option = OrdenCompra;
    ConsultasRequest request;
    request.kind = 38;
    request.mode = QStringLiteral("NOR");
    request.codeBox = m_keys[OrdenCompra];
    Guarded([&] { openConsultas(this, request); });
}

QString frmMov_ImpresionBarrasImp::statement() const
{
    // With no option checked the transfer is used; the radio buttons leave at most one checked.
    int source = Traslados;
    for (int i = 0; i < 4; ++i)
        if (m_opImport[size_t(i)]->isChecked())
            source = i;
    const QString key = m_keys[size_t(source)]->text();
    switch (source) {
    case Existencia:
        // Only the warehouse goes as text; every other key goes through ParseAmount as a number.
        return QStringLiteral("Exec vekGetBarras @Opcion='03', @IdBodega=") + db::sqlText(key);
    case OrdenCompra:
        return QStringLiteral("Exec vekGetBarras @Opcion='07', @IdOC=") + db::sqlNum(ParseAmount(key));
    case OrdenProduccion:
        return QStringLiteral("Exec vekGetBarras @Opcion='08', @IdOrdenProduccion=") + db::sqlNum(ParseAmount(key));
    default:
        return QStringLiteral("Exec vekGetBarras @Opcion='01', @tNumero=") + db::sqlNum(ParseAmount(key));
    }
}

void frmMov_ImpresionBarrasImp::importar()
{
    auto *barras = ui::FormRegistry::find<frmMov_ImpresionBarras>();
    // Without an open barcode window the click does nothing.
    if (!barras)
        return;
    barras->sqlLabel()->setText(statement());
    // A failed import is shown; the window stays so the key can be corrected.
    if (!barras->getBarras())
        return;
    unload();
    focusBarcodeWindow();
}

void frmMov_ImpresionBarrasImp::focusBarcodeWindow()
{
    if (auto *barras = ui::FormRegistry::find<frmMov_ImpresionBarras>())
        ui::activate(barras);
}

} // namespace qinv
