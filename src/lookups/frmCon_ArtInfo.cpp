/*
 * Builds a fixed legend, one label per kLines entry, in the constructor. onLoad hides the history
 * line unless gSys.gIdCliente equals kClienteConHistorial. showBelow places the window under a
 * given widget, shows it and raises it.
 */
#include "lookups/frmCon_ArtInfo.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/FormHelpers.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// The installation whose users may see the cost and price history.
constexpr qint16 kClienteConHistorial = 35;

// Pairs the object name, by which onLoad later finds a label, with the caption shown on that
// label.
struct Line {
    const char *name;
    const char *caption;
};

constexpr Line kLines[] = {
    {"Label1", "[F2] Registrar Venta Perdida  * Debe Seleccionar Presentación"},
    {"Label7", "[F3] Imagenes/Fotos  * Debe Seleccionar Presentación"},
    {"lblHistorial", "[F5] Historial de Costo y Precio de Venta (Permiso Especial)"},
    {"Label9", "[F-8] Usos de Productos * Debe Seleccionar Presentación"},
    {"Label5", "[F-10] Integracion de las Reservas"},
    {"Label6", "Doble Click en Articulos-> Ver Documentos del Articulo"},
    {"Label11", "Doble Click en Lotes-> Ver Certificados"},
    {"Label10", "Doble Click en transito para ver Ordenes"},
};

} // namespace

frmCon_ArtInfo::frmCon_ArtInfo()
{
    setObjectName(QStringLiteral("frmCon_ArtInfo"));
    setCaption(QStringLiteral("Opciones Disponibles"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    for (const Line &line : kLines) {
        auto *label = ui::addNamed<QLabel>(layout, line.name);
        // Captions are kept as UTF-8 literals and decoded here, so accented letters such as the ó
        // in Presentación show correctly.
        label->setText(QString::fromUtf8(line.caption));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A hidden line keeps its place, so the lines below do not move up.
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }
    layout->addStretch();
}

void frmCon_ArtInfo::onLoad()
{
    // The label returned by findChild is used without a null check, so kLines must keep an entry
    // named lblHistorial.
    if (gSys.gIdCliente != kClienteConHistorial)
        findChild<QLabel *>(QStringLiteral("lblHistorial"))->setVisible(false);
}

void frmCon_ArtInfo::showBelow(QWidget *anchor)
{
    // A null anchor leaves the window where it already is; it is only shown and raised.
    if (anchor)
        move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
    raise();
}

} // namespace qinv
