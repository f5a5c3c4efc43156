/*
 * Builds the report menu of the selected count, where four bulleted labels act as links. This
 * form's event filter watches each label: it swaps the pointer on enter and leave, and turns a
 * left-button release into clickLink with the label's position. Positions 0 and 3 open the sheets
 * and differences windows, which keep this menu disabled until they close. Positions 1 and 2 both
 * go to printCounted, which reads the count list's selection through SelectedCount and launches
 * the counted or not-counted report for that number. The pointer is reset after every click.
 */
#include "counts/frmMov_InventariosPrn.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "counts/InventarioFisicoSql.h"
#include "counts/frmMov_InventariosDiferencias.h"
#include "counts/frmMov_InventariosHojas.h"
#include "counts/frmMov_InventariosSel.h"
#include "platform/report/Report.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// The captions in link order; clickLink's cases 0 to 3 refer to these positions, so reordering
// them changes which action each label runs.
const char *const captionsInventariosPrn[] = {"Hojas para Conteo", "Productos Contados", "Productos No Contados",
                                "Diferencias de Inventario"};

void restorePointer()
{
    // Pops override cursors until none is left, so the pointer returns to the default however many
    // were pushed.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

std::optional<CountBand> SelectedCount()
{
    const auto *list = ui::FormRegistry::find<frmMov_InventariosSel>();
    // The count list must be open, have rows and have a selected row. Otherwise there is no band,
    // and callers such as printCounted do nothing.
    if (!list || !list->hasRows())
        return std::nullopt;
    using C = frmMov_InventariosSel;
    // The band is built from the selected row's texts as the list shows them, so the date is the
    // already formatted one.
    return CountBand{list->selectedText(C::ColNumero), list->selectedText(C::ColFecha),
                     list->selectedText(C::ColBodega), list->selectedText(C::ColDescripcion)};
}

frmMov_InventariosPrn::frmMov_InventariosPrn()
{
    setObjectName(QStringLiteral("frmMov_InventariosPrn"));
    setCaption(QStringLiteral("Imprimir"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(ui::twips(360), ui::twips(240), ui::twips(360), ui::twips(120));
    // One label per caption; the caption table and m_lReportes both hold four entries.
    for (int i = 0; i < 4; ++i) {
        // The labels are named lReportes_0 to lReportes_3.
        const QByteArray name = "lReportes_" + QByteArray::number(i);
        QLabel *label = ui::addNamed<QLabel>(
            layout, name.constData(), QString(QChar(0x2022)) + QStringLiteral("  ") + QLatin1String(captionsInventariosPrn[i]));
        label->setStyleSheet(QStringLiteral("color: #1f3c88; font-weight: bold;"));
        // Installing this form as the filter is what routes each label's enter, leave and click
        // events to eventFilter.
        label->installEventFilter(this);
        m_lReportes[size_t(i)] = label;
    }
    layout->addStretch();
    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    auto *salida = ui::addNamed<QPushButton>(bar, "cSalida", QStringLiteral("Salida"));
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
    resize(ui::twips(4200), ui::twips(2900));
}

bool frmMov_InventariosPrn::eventFilter(QObject *watched, QEvent *event)
{
    // Finds the label by pointer; any object that is not one of the four falls through to the base
    // filter unchanged.
    const auto link = std::find(m_lReportes.begin(), m_lReportes.end(), watched);
    if (link == m_lReportes.end())
        return ui::Form::eventFilter(watched, event);
    // The pointer shows a link while it is over one; anywhere else it is the usual one.
    if (event->type() == QEvent::Enter) {
        SetCustomCursor();
    } else if (event->type() == QEvent::Leave) {
        restorePointer();
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The index is the label's distance from the start of the array; for example, the third
        // label gives 2, which prints the not-counted list. Returning true consumes the release.
        clickLink(int(link - m_lReportes.begin()));
        return true;
    }
    // Enter and Leave are passed on after the pointer change instead of being consumed.
    return ui::Form::eventFilter(watched, event);
}

void frmMov_InventariosPrn::clickLink(int index)
{
    switch (index) {
    case 0:
        ui::form<frmMov_InventariosHojas>().showFrom(this, ui::CallerOnOpen::Disable,
                                                     ui::CallerOnClose::EnableAndFocus);
        break;
    case 1:
    case 2:
        // Index 1 prints the counted products (true), and index 2 prints the not-counted ones
        // (false).
        printCounted(index == 1);
        break;
    case 3:
        ui::form<frmMov_InventariosDiferencias>().showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::Enable);
        break;
    default:
        break;
    }
    // Runs after every branch, including an unknown index, so the pointer is back to the default
    // whichever window is shown now.
    restorePointer();
}

void frmMov_InventariosPrn::printCounted(bool counted)
{
    // Without a selected count there is no number to report on.
    const std::optional<CountBand> count = SelectedCount();
    if (!count)
        return;
    Guarded([&] {
        auto &layout = report::Registry::create<drMov_InventarioContados>();
        // Text that is not a number gives 0 here, because of toLongLong.
        const qint64 numero = count->numero.toLongLong();
        // The layout is switched to its not-counted form before launch runs the statement and
        // fills it.
        if (!counted)
            layout.showNotCounted();
        layout.launch(counted ? inventario::countedSql(numero) : inventario::notCountedSql(numero), *count);
    });
}

} // namespace qinv
