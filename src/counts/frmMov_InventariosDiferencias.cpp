/*
 * Collects the options of a difference report for the count selected in the count list and
 * launches it. Three check boxes carry the tags 1, 3 and 5, which imprimir sums into one kind
 * code; the leading digit of the chosen order picks both the statement and one of three layouts.
 * Without a selected count nothing happens and no message is shown. The cost columns are hidden
 * unless the layout is by location or the "cos" permission check passes.
 */
#include "counts/frmMov_InventariosDiferencias.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "counts/CountReports.h"
#include "counts/InventarioFisicoSql.h"
#include "counts/frmMov_InventariosPrn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// The tags 1, 3 and 5 give a distinct sum for every combination: 1, 3, 5, 4 (1+3), 6 (1+5), 8
// (3+5) and 9 (all three).
constexpr struct {
    const char *caption;
    const char *tag;
} kinds[] = {{"Faltantes", "1"}, {"Sobrantes", "3"}, {"Exactos", "5"}};

// imprimir reads only the first character, so each caption must begin with its single-digit order.
const char *const orders[] = {"1.- Por Codigo de Articulo",
                              "2.- Por Diferencia de menor a mayor",
                              "3.- Por Diferencia de mayor a menor",
                              "4.- Lote Unico ordenado alfabeticamente",
                              "5.- Ordenado por SubFamilia",
                              "6.- Reporte con Ubicaciones y Lotes",
                              "7.- Reporte con Ubicaciones Lote Unico"};

} // namespace

frmMov_InventariosDiferencias::frmMov_InventariosDiferencias()
{
    setObjectName(QStringLiteral("frmMov_InventariosDiferencias"));
    setCaption(QStringLiteral("Reporte de Diferencias de Inventario"));

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("QUE DESEA IMPRIMIR?"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(heading);

    auto *range = ui::addNamed<QGroupBox>(layout, "fraArticulos", QStringLiteral("RANGO DE ARTICULOS"));
    auto *boxes = new QGridLayout(range);
    m_artInicial = ui::named<QLineEdit>("ArtInicial");
    m_artFinal = ui::named<QLineEdit>("ArtFinal");
    boxes->addWidget(new QLabel(QStringLiteral("INICIAL:")), 0, 0);
    boxes->addWidget(m_artInicial, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("FINAL:")), 1, 0);
    boxes->addWidget(m_artFinal, 1, 1);
    for (QLineEdit *box : {m_artInicial, m_artFinal}) {
        box->setToolTip(QStringLiteral("Doble click para consultar"));
        box->setMaximumWidth(ui::twips(1800));
    }
    boxes->setColumnStretch(2, 1);

    auto *kindsFrame = ui::addNamed<QGroupBox>(layout, "fraTipo", QString());
    auto *kindsRow = new QVBoxLayout(kindsFrame);
    // The boxes are named chkTipo_0 to chkTipo_2, in the order of the kinds table.
    for (size_t i = 0; i < m_chkTipo.size(); ++i) {
        const QByteArray name = "chkTipo_" + QByteArray::number(qsizetype(i));
        m_chkTipo[i] = ui::addNamed<QCheckBox>(kindsRow, name.constData(), QLatin1String(kinds[i].caption));
        SetControlTag(m_chkTipo[i], QLatin1String(kinds[i].tag));
    }

    layout->addWidget(new QLabel(QStringLiteral("ORDENAR EL REPORTE POR:")));
    m_cbOrder = ui::addNamed<QComboBox>(layout, "cbOrder");
    for (const char *order : orders)
        m_cbOrder->addItem(QLatin1String(order));
    m_cbOrder->setCurrentIndex(0);
    layout->addStretch();

    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    auto *imprimir = ui::addNamed<QPushButton>(bar, "cImprimir", QStringLiteral("Imprimir"));
    auto *salida = ui::addNamed<QPushButton>(bar, "cSalida", QStringLiteral("Salida"));
    connect(imprimir, &QPushButton::clicked, this, &frmMov_InventariosDiferencias::imprimir);
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
    resize(ui::twips(5400), ui::twips(4800));
}

void frmMov_InventariosDiferencias::imprimir()
{
    int tipo = 0;
    for (const QCheckBox *box : m_chkTipo)
        if (box->isChecked())
            tipo += ControlTag(box).toInt();
    // "6.- Reporte con Ubicaciones y Lotes" gives 6.
    const int order = m_cbOrder->currentText().left(1).toInt();
    // No box ticked gives 0, since every tag is positive.
    if (tipo == 0) {
        ui::MsgBox(QStringLiteral("Debe seleccionar al menos una opcion para el reporte"), ui::Buttons::Ok,
                   QStringLiteral("Error"), ui::Icon::Information);
        return;
    }
    const std::optional<CountBand> count = SelectedCount();
    const QString sql = count ? inventario::differencesSql(order, tipo, count->numero.toLongLong(),
                                                           m_artInicial->text(), m_artFinal->text())
                              : QString();
    // An empty statement, from no selected count or from differencesSql itself, ends the print
    // without a message.
    if (sql.isEmpty())
        return;
    Guarded([&] {
        // The landscape layout has no cost and asks nothing.
        const bool cost = order > 5 || CheckMenuPermission(QStringLiteral("cos"), gLogin.gIdUsuario, true);
        DiferenciasReport *layout = nullptr;
        // Orders 1 to 4 share the plain layout, 4 also showing the supplier; 5 groups by
        // subfamily; 6 and 7 use the location layout.
        if (order <= 4) {
            auto &plain = report::Registry::create<drMov_InventarioDiferencias>();
            if (order == 4)
                plain.showSupplier();
            layout = &plain;
        } else if (order == 5) {
            layout = &report::Registry::create<drMov_InventarioDiferenciasFam>();
        } else {
            layout = &report::Registry::create<drMov_InventarioDiferenciasUbi>();
        }
        // The cost columns are hidden before launch, whichever layout was made.
        if (!cost)
            layout->hideCost();
        layout->launch(sql, *count);
    });
}

} // namespace qinv
