/*
 * Shows the three report links of a counting day and launches the one that is clicked. The list
 * fills the labels IdInventario, Fecha and Bodega by name and may disable some of the links named
 * lReportes_0 to lReportes_2. eventFilter turns a left-button release on a link into clickLink
 * with that link's index. clickLink builds the day from the labels and launches the matching
 * report, with the warehouse and the day as parameters.
 */
#include "counts/frmMov_InventarioCiclicoRep.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "counts/CiclicoReports.h"
#include "counts/CiclicoSql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Funciones.h"

namespace qinv {

namespace {

const char *const captions[] = {"1. Hojas Para Conteo", "2. Diferencias", "3. Productos no contados"};

} // namespace

frmMov_InventarioCiclicoRep::frmMov_InventarioCiclicoRep()
{
    setObjectName(QStringLiteral("frmMov_InventarioCiclicoRep"));
    setCaption(QStringLiteral("Impresion de Reportes"));

    auto *layout = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    layout->addLayout(head);
    m_idInventario = ui::named<QLabel>("IdInventario");
    m_fecha = ui::named<QLabel>("Fecha");
    m_bodega = ui::named<QLabel>("Bodega");
    head->addWidget(new QLabel(QStringLiteral("Inventario:")), 0, 0);
    head->addWidget(m_idInventario, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Dia:")), 1, 0);
    head->addWidget(m_fecha, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Bodega:")), 2, 0);
    head->addWidget(m_bodega, 2, 1);
    head->setColumnStretch(1, 1);
    layout->addSpacing(ui::twips(120));
    // The names lReportes_0 to lReportes_2 are the ones the list looks up to enable or disable
    // links. Index i also selects captions[i] and the report chosen in clickLink.
    for (size_t i = 0; i < m_lReportes.size(); ++i) {
        const QByteArray name = "lReportes_" + QByteArray::number(qsizetype(i));
        QLabel *label = ui::addNamed<QLabel>(layout, name.constData(), QLatin1String(captions[i]));
        label->setStyleSheet(QStringLiteral("QLabel { color: #1f3c88; font-weight: bold; }"
                                            "QLabel:disabled { color: gray; }"));
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        m_lReportes[i] = label;
    }
    layout->addStretch();
    resize(ui::twips(4800), ui::twips(3000));
}

bool frmMov_InventarioCiclicoRep::eventFilter(QObject *watched, QEvent *event)
{
    // Finds which link, if any, got the event by comparing the watched object with the stored
    // label pointers.
    const auto link = std::find(m_lReportes.begin(), m_lReportes.end(), watched);
    if (link != m_lReportes.end() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        clickLink(int(link - m_lReportes.begin()));
        // Returning true consumes the release; all other events and objects go to the base filter.
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmMov_InventarioCiclicoRep::clickLink(int index)
{
    // Indexes out of range and disabled links return before any report is launched, direct calls
    // included.
    if (index < 0 || index >= int(m_lReportes.size()) || !m_lReportes[size_t(index)]->isEnabled())
        return;
    const ciclico::Day day{m_idInventario->text().toLongLong(), m_fecha->text()};
    Guarded([&] {
        switch (index) {
        case 0:
            report::Registry::create<arMov_InventarioCiclico01>().launch(ciclico::sheetSql(day), m_bodega->text(),
                                                                         day.fecha);
            break;
        case 1:
            report::Registry::create<arMov_InventarioCiclico02>().launch(ciclico::differencesSql(day), m_bodega->text(),
                                                                         day.fecha);
            break;
        default: {
            // Index 2 reuses the count-sheet layout with a new title and the not-counted
            // statement.
            auto &layout = report::Registry::create<arMov_InventarioCiclico01>();
            layout.setTitle(QStringLiteral("PRODUCTOS NO CONTADOS"));
            layout.launch(ciclico::notCountedSql(day), m_bodega->text(), day.fecha);
            break;
        }
        }
    });
}

} // namespace qinv
