#pragma once

#include <QString>

namespace qinv {

// The descriptions a presentation is classified by, and which of them go into
// its description (V) and its print text (I).
struct Classification {
    QString tipo;
    QString empaque;
    QString medida;
    QString marca;
    QString proveedor;
    bool vTipo = false;
    bool iTipo = false;
    bool vMarca = false;
    bool iMarca = false;
    bool vProveedor = false;
    bool iProveedor = false;
};

struct ComposedTexts {
    QString descripcion;
    QString impresion;
};

// Both texts live in boxes of 50 characters: each step is cut to them before
// the next one reads it back, so a long beginning pushes the end out.
inline constexpr int ComposedLength = 50;

// Package and unit, then the type in front and the brand and the supplier
// behind, each where its flag asks for it. Package, unit and type lose their
// outer blanks; brand and supplier are taken as they are.
ComposedTexts ComposeDescripcion(const Classification &c);

// What the save of a presentation checks before anything is sent.
struct PresentationEntry {
    double bruto = 0;
    double neto = 0;
    QString empaqueDescripcion;
    QString medidaDescripcion;
    QString proveedorNombre;
    double maxD = 0;
};
// The messages of every rule that fails, each but the last followed by ","
// and a carriage return, as one box shows them; "" when all pass.
QString PresentationErrors(const PresentationEntry &e);

} // namespace qinv
