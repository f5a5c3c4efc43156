#include "printing/arEtiqueta001.h"

namespace qinv {

arEtiqueta001::arEtiqueta001() : report::Report(QStringLiteral("arEtiqueta001"))
{
    setPreviewCaption(QStringLiteral("Etiqueta 1.5x1"));
    detail().setHeight(1260);
    detail().addLabel(QStringLiteral("Descripcion"), {270, 90, 1710, 180}).font(QStringLiteral("Agency FB"), 7);
    detail().addLabel(QStringLiteral("Presentacion"), {270, 270, 1710, 180}).font(QStringLiteral("Agency FB"), 7, true);
    detail()
        .addLabel(QStringLiteral("Barra"), {270, 540, 1710, 360})
        .font(QStringLiteral("Free 3 of 9"), 26.5)
        .align(Qt::AlignHCenter);
    detail()
        .addLabel(QStringLiteral("Codigo"), {270, 990, 1710, 270})
        .font(QStringLiteral("Tahoma"), 9, true)
        .align(Qt::AlignHCenter);
}

void arEtiqueta001::setLabel(const QString &descripcion, const QString &presentacion, const QString &code)
{
    control(QStringLiteral("Descripcion")).setCaption(descripcion);
    control(QStringLiteral("Presentacion")).setCaption(presentacion);
    // The asterisks are Code 39's start and stop characters; no check character.
    control(QStringLiteral("Barra")).setCaption(QLatin1Char('*') + code + QLatin1Char('*'));
    control(QStringLiteral("Codigo")).setCaption(code);
}

// The page kept with the design is a letter sheet: the label's own size and
// margins are set at every start.
void arEtiqueta001::onReportStart()
{
    page().setCustomSize(2160, 1440);
    page().setMargins(0, 0, 0, 0);
    page().printWidth = 2100;
}

} // namespace qinv
