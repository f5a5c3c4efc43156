/*
 * Shared fixture for the replenishment console tests. It fixes the column order of the console's
 * load answer (option '05') and per-agency answer (option '08'), builds load rows from a compact
 * Rec, and provides ConsoleTest, which also points the session's ini file into a temporary
 * directory. Tests call openConsole() first and then load(). load() installs the option '05'
 * answer, fills the filter boxes and fires the timer by hand, so each load runs at once.
 */
#pragma once

#include <QMetaObject>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/ui/Grid.h"
#include "replenishment/frmMov_AgenciasResurtido.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

namespace qinv::test {

// The answer of option '05': one record per presentation and agency.
inline const QStringList kLoadColumns{"IdPresentacion", "IdArticulo",   "Descripcion", "Presentacion",
                                      "Proveedor",      "ExistenciaCD", "Reservado",   "Disponible",
                                      "IdAgencia",      "Maximo",       "Minimo",      "Existencia",
                                      "PColor",         "Preparacion",  "Transito",    "Resurtido"};
// The per-agency answer of option '08'.
inline const QStringList kOneColumns{"IdAgencia", "Maximo",      "Minimo",   "Existencia",
                                     "PColor",    "Preparacion", "Transito", "Resurtido"};

// The fields that differ between test records. ExistenciaCD defaults to 10.
struct Rec {
    int id;
    int agency;
    QVariant existencia;
    int pColor;
    QVariant resurtido;
    double cd = 10;
};

// Fills the sixteen kLoadColumns in order. Code and description derive from id, e.g. id 7 gives
// "A7" and "ARROZ 7", and the remaining numbers are fixed fractional values.
inline QVariantList loadRow(const Rec &r)
{
    return {r.id,
            QStringLiteral("A%1").arg(r.id),
            QStringLiteral("ARROZ %1").arg(r.id),
            "BOLSA 1 LB",
            "DISTRIBUIDORA",
            r.cd,
            2.7,
            7.9,
            r.agency,
            50.9,
            20.2,
            r.existencia,
            r.pColor,
            1.5,
            3.6,
            r.resurtido};
}

// A console signed in as U01 with two agencies chosen: 3 ("AG") and 5 ("NO").
class ConsoleTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("U01"));
        // Keeps the ini file the session uses inside the temporary directory, which QTemporaryDir
        // removes when the fixture ends.
        gConnections.gIniFile = ini.filePath(QStringLiteral("qOne.ini"));
        server.on(QStringLiteral("vekGetAgenciasResurtido"), {{"Opcion", "04"}})
            .rows({"IdAgencia", "Inicial"}, {{3, "AG"}, {5, "NO"}});
    }

    frmMov_AgenciasResurtido &openConsole() { return open<frmMov_AgenciasResurtido>(); }

    // The filter's hand-over followed by the timer.
    void load(frmMov_AgenciasResurtido &w, const std::vector<Rec> &records, const QString &text = {})
    {
        std::vector<QVariantList> rows;
        for (const Rec &r : records)
            rows.push_back(loadRow(r));
        server.on(QStringLiteral("vekGetAgenciasResurtido"), {{"Opcion", "05"}}).rows(kLoadColumns, rows);
        w.tConsulta()->setText(text);
        w.tFamilia()->setText(QStringLiteral("7"));
        w.Timer1()->start();
        fire(w);
    }
    // Emits the timer's timeout through the meta-object, so the load runs at once instead of after
    // the interval.
    static void fire(frmMov_AgenciasResurtido &w) { QMetaObject::invokeMethod(w.Timer1(), "timeout"); }

    QTemporaryDir ini;
};

} // namespace qinv::test
