/*
 * Lets the user choose a date range, exit and entry warehouse codes and a status for the second
 * flow's list. openFor stores the list, disables it and opens this window with the focus on the
 * first date, and onLoad fills the dates and the status combo. filtrar checks the dates and their
 * order, then builds the list statement. It hands the statement to the list, which reads it,
 * before the window closes. onUnload, reached by any way of closing, gives the list its turn back.
 */
#include "transfers/frmMov_Traslados2Filtro.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/MaskedDate.h"
#include "platform/ui/Twips.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"
#include "transfers/TrasladoBodegas.h"
#include "transfers/TrasladosCaller.h"
#include "transfers/TrasladosSql.h"
#include "transfers/frmMov_Traslados2Con.h"

namespace qinv {

namespace {

QLabel *fieldLabelTraslados2Filtro(const char *text)
{
    return new QLabel(QString::fromUtf8(text));
}

} // namespace

frmMov_Traslados2Filtro::frmMov_Traslados2Filtro()
{
    setObjectName(QStringLiteral("frmMov_Traslados2Filtro"));
    setCaption(QStringLiteral("Filtrar Traslados"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    m_FechaInicial = ui::named<QLineEdit>("FechaInicial");
    m_FechaFinal = ui::named<QLineEdit>("FechaFinal");
    m_IdStatus = ui::named<ui::KeyCombo>("IdStatus");
    // Both date boxes share the date mask, the width and select-on-focus, and this window watches
    // them lose focus in eventFilter.
    for (QLineEdit *date : {m_FechaInicial, m_FechaFinal}) {
        ui::SetupDateBox(date);
        date->setFixedWidth(ui::twips(1500));
        InstallSelectOnFocus(date);
        date->installEventFilter(this);
    }
    // The warehouse rows check each code through GetBodegaName, which fills the name box beside
    // it.
    m_bodegas = new traslados::BodegaBoxes(*this, [this](QLineEdit *code) { return GetBodegaName(code); });
    std::tie(m_SaleDe, m_SaleDeN) = m_bodegas->addRow(grid, 2, "Sale de:", "SaleDe", "SaleDeN");
    std::tie(m_EntraEn, m_EntraEnN) = m_bodegas->addRow(grid, 3, "Entra en:", "EntraEn", "EntraEnN");
    m_IdStatus->setMinimumWidth(ui::twips(2400));

    grid->addWidget(fieldLabelTraslados2Filtro("Fecha Inicial:"), 0, 0);
    grid->addWidget(m_FechaInicial, 0, 1);
    grid->addWidget(fieldLabelTraslados2Filtro("Fecha Final:"), 1, 0);
    grid->addWidget(m_FechaFinal, 1, 1);
    grid->addWidget(fieldLabelTraslados2Filtro("Estatus:"), 4, 0);
    grid->addWidget(m_IdStatus, 4, 1, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);

    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    m_cFiltrar = ui::addNamed<QPushButton>(bar, "cFiltrar", QStringLiteral("Filtrar"));
    m_cSalida = ui::addNamed<QPushButton>(bar, "cSalida", QStringLiteral("Salida"));
    // A click on a button leaves the focus where it is: Filtrar checks the dates itself.
    m_cFiltrar->setFocusPolicy(Qt::TabFocus);
    m_cSalida->setFocusPolicy(Qt::TabFocus);
    connect(m_cFiltrar, &QPushButton::clicked, this, &frmMov_Traslados2Filtro::filtrar);
    setTabOrder(m_FechaInicial, m_FechaFinal);
    setTabOrder(m_FechaFinal, m_SaleDe);
    setTabOrder(m_SaleDe, m_EntraEn);
    setTabOrder(m_EntraEn, m_IdStatus);
    setTabOrder(m_IdStatus, m_cFiltrar);
    setTabOrder(m_cFiltrar, m_cSalida);
    // The name boxes come last in the tab order, after the buttons.
    setTabOrder(m_cSalida, m_SaleDeN);
    setTabOrder(m_SaleDeN, m_EntraEnN);
    connect(m_cSalida, &QPushButton::clicked, this, &ui::Form::unload);
}

frmMov_Traslados2Filtro &frmMov_Traslados2Filtro::openFor(frmMov_Traslados2Con &list)
{
    auto &w = ui::form<frmMov_Traslados2Filtro>();
    w.m_list = &list;
    // The list stays disabled until onUnload hands it back.
    list.setEnabled(false);
    w.showForm();
    w.m_FechaInicial->setFocus();
    return w;
}

void frmMov_Traslados2Filtro::onLoad()
{
    // The defaults are set on every load: day 17 of a month, for example, gives a range from day 1
    // to day 17 of that month.
    const QDate today = QDate::currentDate();
    ui::SetBoxDate(m_FechaInicial, QDate(today.year(), today.month(), 1));
    ui::SetBoxDate(m_FechaFinal, today);
    Guarded([this] {
        FillDbCombo(m_IdStatus, QStringLiteral("Status"), QStringLiteral("IdStatus"), traslados::statusesSql(), true,
                    QStringLiteral("N"), QString());
    });
}

void frmMov_Traslados2Filtro::onUnload()
{
    ReturnToTrasladosCaller(m_list, false);
}

bool frmMov_Traslados2Filtro::GetBodegaName(QLineEdit *codeBox)
{
    // Always returns true, so leaving a warehouse box is never blocked. An unknown code is cleared
    // and its name box emptied.
    const QString nombre = traslados::BodegaName(codeBox->text());
    if (nombre.isEmpty())
        codeBox->clear();
    m_bodegas->nameOf(codeBox)->setText(nombre);
    return true;
}

bool frmMov_Traslados2Filtro::checkDate(QLineEdit *box)
{
    // The message names the box that failed; any box other than the initial one gets the
    // final-date text.
    if (ui::EnteredDate(box))
        return true;
    ShowError(box == m_FechaInicial ? QStringLiteral("Ingrese una fecha inicial válida")
                                    : QStringLiteral("Ingrese una fecha final válida"));
    return false;
}

void frmMov_Traslados2Filtro::filtrar()
{
    // The initial date is checked first, so when both are bad only its message shows and it gets
    // the focus.
    for (QLineEdit *date : {m_FechaInicial, m_FechaFinal}) {
        if (!checkDate(date)) {
            date->setFocus();
            return;
        }
    }
    // Both boxes have just passed checkDate, so EnteredDate holds a date for each.
    const QDate inicial = *ui::EnteredDate(m_FechaInicial);
    const QDate final = *ui::EnteredDate(m_FechaFinal);
    // Equal dates pass and give a range of one day.
    if (inicial > final) {
        ShowError(QStringLiteral("La fecha final debe ser mayor o igual a la inicial"));
        m_FechaFinal->setFocus();
        return;
    }
    // Before any choice the status is every status.
    const int idStatus = int(ParseAmount(m_IdStatus->key()));
    // The codes go as typed, so an empty box leaves that warehouse open.
    const QString sql = traslados::list2Sql(m_SaleDe->text(), m_EntraEn->text(), inicial, final, idStatus);
    // A list that has been closed meanwhile gets nothing, but this window still closes.
    if (m_list) {
        m_list->setListStatement(sql);
        m_list->getTraslados2();
    }
    unload();
}

bool frmMov_Traslados2Filtro::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

bool frmMov_Traslados2Filtro::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // A date is checked as the user leaves it by Tab, Shift+Tab or a click. Focus lost in any
    // other way, or while this window is disabled or closing, shows no message. The focus is put
    // back through a queued call, so it runs after the focus change in progress has finished.
    if ((box == m_FechaInicial || box == m_FechaFinal) && event->type() == QEvent::FocusOut) {
        // Only when the focus moves to another control of this window.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (isEnabled() && !isUnloading() &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason) &&
            !checkDate(box))
            QMetaObject::invokeMethod(
                box, [box] { box->setFocus(); }, Qt::QueuedConnection);
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace qinv
