/*
 * Builds a presentation's description and print text from its classification, and gathers the
 * messages of the checks a presentation save makes before anything is sent.
 */
#include "items/PresentationRules.h"

#include <QStringList>

#include "shell/Formato.h"

namespace qinv {

namespace {

QString cut(const QString &text)
{
    // Every step is cut here, so the next step builds on at most 50 characters.
    return text.left(ComposedLength);
}

} // namespace

ComposedTexts ComposeDescripcion(const Classification &c)
{
    const QString blank = QStringLiteral(" ");
    // Both texts start the same: an empaque of " CAJA " and a medida of "12 KG" give "CAJA 12 KG".
    QString d = cut(TrimBlanks(c.empaque) + blank + TrimBlanks(c.medida));
    QString p = d;
    if (c.vTipo)
        d = cut(TrimBlanks(c.tipo) + blank + d);
    if (c.iTipo)
        p = cut(TrimBlanks(c.tipo) + blank + p);
    // Brand and supplier are added untrimmed, so an empty one still adds a trailing blank.
    if (c.vMarca)
        d = cut(d + blank + c.marca);
    if (c.iMarca)
        p = cut(p + blank + c.marca);
    if (c.vProveedor)
        d = cut(d + blank + c.proveedor);
    if (c.iProveedor)
        p = cut(p + blank + c.proveedor);
    return {d, p};
}

QString PresentationErrors(const PresentationEntry &e)
{
    QStringList errors;
    // Every rule is checked, so several messages can come at once.
    if (e.neto > e.bruto)
        errors << QStringLiteral("El peso neto no puede ser mayor al peso bruto");
    if (e.empaqueDescripcion.isEmpty())
        errors << QStringLiteral("El Empaque es un Campo OBLIGATORIO");
    if (e.medidaDescripcion.isEmpty())
        errors << QStringLiteral("La Medida es un Campo OBLIGATORIO");
    if (e.proveedorNombre.isEmpty())
        errors << QStringLiteral("El Proveedor es un Campo OBLIGATORIO");
    if (e.maxD > 100)
        errors << QStringLiteral(" El descuento no puede exceder el 100%");
    return errors.join(QStringLiteral(",\r"));
}

} // namespace qinv
