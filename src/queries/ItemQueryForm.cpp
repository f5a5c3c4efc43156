/*
 * Implements the shared behavior of the item query windows by routing events from their own
 * controls through one event filter. Key presses and releases in the search box go to the
 * subclass's onSearchKey. A double-click on the transit figure, or a release over the "TRANSITO:"
 * caption where addFigureLine asked for it, goes to showTransit. Hovering the "Opciones
 * Disponibles" label shows the legend window below it, and any mouse move over this window's own
 * surface hides the legend again. setControls and addFigureLine store the pointers that the filter
 * compares against, so events reach the subclass only after both have run.
 */
#include "queries/ItemQueryForm.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "lookups/frmCon_ArtInfo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Teclas.h"

namespace qinv {

ItemQueryForm::ItemQueryForm()
{
    // Without tracking, mouseMoveEvent arrives only while a button is held; with it, any move over
    // the window's surface can hide the legend.
    setMouseTracking(true);
}

void ItemQueryForm::setControls(QLineEdit *search, ui::Grid *vsData)
{
    m_search = search;
    m_vsData = vsData;
    m_search->setMaxLength(100);
    InstallSelectOnFocus(m_search);
    // Both presses and releases of the box reach eventFilter, which hands them to onSearchKey.
    m_search->installEventFilter(this);
}

void ItemQueryForm::addFigureLine(QBoxLayout *layout, const QFont &font, bool withAvailable, bool captionOpensTransit)
{
    auto *line = new QHBoxLayout;
    m_label8 = ui::addNamed<QLabel>(line, "Label8", QStringLiteral("TRANSITO:"));
    m_lTransito = ui::addNamed<QLabel>(line, "lTransito", QStringLiteral("0.00"));
    m_lTransito->setToolTip(QStringLiteral("Doble click para desplegar el transito"));
    // Room for a large figure, so the line does not shift as it changes.
    m_lTransito->setMinimumWidth(ui::twips(1400));
    QList<QLabel *> labels{m_label8, m_lTransito};
    if (withAvailable) {
        labels << ui::addNamed<QLabel>(line, "Label4", QStringLiteral("DISPONIBLE: "));
        m_lDisponible = ui::addNamed<QLabel>(line, "lDisponible", QStringLiteral("0.00"));
        labels << m_lDisponible;
    }
    line->addStretch();
    m_label5 = ui::addNamed<QLabel>(line, "Label5", QStringLiteral("Opciones Disponibles"));
    labels << m_label5;
    // The caller's font goes to every label of the line, including "DISPONIBLE: " and its figure
    // where the window has one.
    for (QLabel *label : labels)
        label->setFont(font);
    layout->addLayout(line);
    m_captionOpensTransit = captionOpensTransit;
    // Only these three labels are watched, because only they act on the mouse; the available
    // figure and its caption have no action.
    for (QLabel *watched : {m_label8, m_lTransito, m_label5})
        watched->installEventFilter(this);
}

int ItemQueryForm::selectedRow() const
{
    if (!m_items)
        return -1;
    const int row = m_items->row();
    // A row counts only when it lies past the fixed heading rows and the grid has at least one
    // data row; with one fixed row, a current row of 0 (the heading) gives -1.
    return row >= m_items->fixedRows() && m_items->dataRows() >= 1 ? row : -1;
}

QString ItemQueryForm::itemCell(int col) const
{
    return m_items->text(selectedRow(), col);
}

bool ItemQueryForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_search && (type == QEvent::KeyPress || type == QEvent::KeyRelease))
        return onSearchKey(static_cast<QKeyEvent *>(event));
    if ((watched == m_lTransito && type == QEvent::MouseButtonDblClick) ||
        (watched == m_label8 && m_captionOpensTransit && type == QEvent::MouseButtonRelease)) {
        showTransit();
        return true;
    }
    if (watched == m_label5 && (type == QEvent::Enter || type == QEvent::MouseMove)) {
        // The legend shows beside this window, which stays usable.
        ui::form<frmCon_ArtInfo>().showBelow(m_label5);
        // Returning false lets the label handle the hover as well; the legend is shown again on
        // each move over the label.
        return false;
    }
    return ui::Form::eventFilter(watched, event);
}

void ItemQueryForm::mouseMoveEvent(QMouseEvent *event)
{
    auto *legend = ui::FormRegistry::find<frmCon_ArtInfo>();
    // The legend is hidden only when it is showing, and activation then returns to this window;
    // moves while the legend is hidden pass straight through.
    if (legend && legend->isVisible()) {
        legend->hide();
        ui::activate(this);
    }
    ui::Form::mouseMoveEvent(event);
}

} // namespace qinv
