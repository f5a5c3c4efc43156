/*
 * A shared base for the item-grid tests. SetUp signs a user in, points the program folder at a
 * fresh temporary directory and scripts the search, audit, presentation and price-list answers.
 * TearDown clears the folder after the base TearDown has run. A test then calls openGrid or
 * searched, optionally after scriptTabs for the detail tabs. It scripts rights with allow, reads
 * them back with rightsAsked, and inspects or clicks lists through rowOf, label and clickRow.
 */
#pragma once

// What the tests of the item grid share: a program folder of their own for
// QzConfig.Ini, a server that answers the search and the presentation reads,
// and the grid opened and searched.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "platform/sys/Sys.h"
#include "platform/ui/ListView.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "support/WindowTest.h"

namespace qinv::test {

// Column order of the presentations answer. Rows 205, 206 and 207 follow this order, with ERROR 0
// and an empty ERRDESC on each.
inline const QStringList kPresentationColumns{"ERROR",         "ERRDESC",   "IDPRESENTACION", "IDTABLA",
                                              "DESCRIPCION",   "PROVEEDOR", "COSTO",          "COSTO_US",
                                              "COSTORECOMPRA", "PRECIO",    "MINIMO",         "Prex"};

// The refusals of the grid's rights, as the program words them.
inline const QString kRefusalX04 =
    QStringLiteral("NO POSEE ACCESO A ESTA OPCION [X04], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA");
inline const QString kRefusalIC0 =
    QStringLiteral("NO POSEE ACCESO A ESTA OPCION [IC0], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA");

// A window of its own type for each N, for the openers a test plays.
template <int N> class Named final : public ui::Form {
};

// Derived fixtures call GridFixture::SetUp first, so their own scripts come after the grid's.
class GridFixture : public WindowTest {
protected:
    // The answer of the server to the question for one right.
    void allow(const char *code, bool granted)
    {
        // ERROR 1 grants the right and 0 refuses it, scripted for that one IDMENU.
        server.on(QStringLiteral("vekPermisos"), {{"IDMENU", code}}).row({"ERROR"}, {granted ? 1 : 0});
    }
    // The rights asked since statement `from`, in their order.
    QStringList rightsAsked(size_t from) const
    {
        // Only vekPermisos statements count, in the order sent, so other reads in between are
        // skipped. `from` is normally a statement count taken before the action.
        QStringList asked;
        for (size_t i = from; i < server.statements().size(); ++i)
            if (server.statements()[i].procedure == QLatin1String("vekPermisos"))
                asked << server.statements()[i].param(QStringLiteral("IDMENU"));
        return asked;
    }
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        // If the temporary folder cannot be created, the test stops here rather than writing
        // QzConfig.Ini elsewhere.
        ASSERT_TRUE(programFolder.isValid());
        sys::setProgramFolder(programFolder.path());
        programDir = QDir(programFolder.path());
        scriptGrid();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        sys::setProgramFolder({});
    }

    void scriptGrid()
    {
        // The first item, B'20, holds a quote, so each statement built from it shows the quote
        // doubled.
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "X"}})
            .rows({"IdArticulo", "Descripcion"}, {{"B'20", "ARROZ BLANCO"}, {"A-10", "FRIJOL"}, {"C-30", "AZUCAR"}});
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "11"}})
            .row({"IDUSUARIO_CREA", "IDUSUARIO_MODI", "FECHA_CREA", "FECHA_MODI"},
                 {"ana", {}, QDateTime(QDate(2025, 6, 5), QTime(14, 7, 9)), {}});
        // Row 206 leaves the provider, costs and repurchase cost null. Prex is 1, 0 and null
        // across the three rows.
        server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "M"}})
            .rows(kPresentationColumns,
                  {{0, "", 205, 7001, "BOLSA 1 LB", "DISTRIBUIDORA", 1234.5, 10, 0.5, 1500, 1470.588, 1},
                   {0, "", 206, 7002, "BOLSA 5 LB", {}, {}, 0, {}, 7.25, 7.11, 0},
                   {0, "", 207, 7003, "QUINTAL", "OTRO", 100, 90, 80, 150, 147, {}}});
        // Only the creation and the external fields are filled. The modification user and date are
        // null.
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "12"}})
            .row({"USUARIO_CREA", "USUARIO_MODIFICA", "FECHA_CREA", "FECHA_MODIFICA", "USExt", "FExt"},
                 {"beto",
                  {},
                  QDateTime(QDate(2025, 5, 2), QTime(9, 0)),
                  {},
                  "carla",
                  QDateTime(QDate(2025, 6, 3), QTime(15, 5, 9))});
        server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "R"}})
            .rows({"DESCRIPCION", "PRECIO", "PRECIO_K", "MINIMO", "MINIMO_K", "SIGNO"},
                  {{"CONTADO", 11576.25, 25.52, 11345, 25.01, "Q"}, {"CREDITO 30 DIAS", 1500, 3.31, {}, 3.24, "$"}});
    }

    // The answers of the detail tabs.
    void scriptTabs()
    {
        // The same timestamp is used by both the price history and the repurchase history.
        const QDateTime stamp(QDate(2025, 6, 3), QTime(15, 5, 9));
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "13"}})
            .rows({"FECHA", "IDUSUARIO", "PRECIO", "NOTAS"},
                  {{stamp, "ana", 1500, "AJUSTE DE LISTA"},
                   {QDateTime(QDate(2024, 12, 1), QTime(8, 30)), "beto", 1450.5, {}}});
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "14"}})
            .rows({"BODEGA", "SALDO"}, {{"CENTRAL", 1200.25}, {"NORTE", 34.5}, {"TRANSITO", {}}});
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "15"}})
            .rows(
                {"FECHA", "PROVEEDOR", "OC", "FDA", "CANTIDAD", "MONEDA", "PRECIO", "Intcotherm", "Destino", "Numero"},
                {{QDate(2025, 5, 20), "IMPORTADORA", "OC-77", {}, 1000, "USD", 12.5, "FOB", "PUERTO", 9001},
                 {QDate(2025, 6, 1), "LOCAL", "OC-78", QDate(2025, 7, 1), 250.75, "Q", 95, "", "CENTRAL", 9002}});
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "16"}})
            .rows({"FECHA_INGRESO", "BODEGA", "CANTIDAD", "NOTAS"}, {{QDate(2025, 4, 9), "CENTRAL", 500, "COMPRA"}});
        server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "Q"}})
            .rows({"TIPO", "PRESENTACION", "PRECIO", "MONEDA", "FECHA", "COMPETENCIA", "IDUSUARIO", "NOTAS"},
                  {{"MAYOREO", "BOLSA 1 LB", 1480, "Q", QDate(2025, 5, 30), "LA COMPETENCIA", "ana", "VISITA"}});
        server.on(QStringLiteral("vekGetArt"), {{"OPCION", "03"}})
            .rows({"FECHA", "IDUSUARIO", "PRECIO", "NOTAS"}, {{stamp, "ana", 0.5, "RECOMPRA"}});
        server.on(QStringLiteral("vekGetHistorialCosto"), {{"OPCION", "01"}})
            .rows({"FECHA", "Costo"}, {{QDate(2025, 1, 31), 8.123456}, {QDate(2025, 2, 28), 1234.5}});
    }

    frmCat_ArticulosGrid &openGrid()
    {
        auto &w = open<frmCat_ArticulosGrid>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
    // Enter in the family box: every item found, the first one's presentations read.
    void searchAll(frmCat_ArticulosGrid &w)
    {
        // The family box takes focus first so that the key press reaches it.
        w.IdFamilia()->setFocus();
        QTest::keyClick(w.IdFamilia(), Qt::Key_Return);
    }
    frmCat_ArticulosGrid &searched()
    {
        auto &w = openGrid();
        searchAll(w);
        return w;
    }

    static QStringList rowOf(const ui::ListView *list, int row)
    {
        QStringList texts;
        for (int c = 0; c < list->columnCount(); ++c)
            texts << list->subItem(row, c);
        return texts;
    }
    static QString label(QWidget &w, const char *name) { return child<QLabel>(w, name)->text(); }

    // A press and release on a row, as the user's mouse makes them.
    static void clickRow(ui::ListView *list, int row)
    {
        // Aims at the last column's cell. Scrolling first keeps that cell inside the viewport, so
        // the centre of visualRect is a point the mouse can hit.
        const QModelIndex index = list->model()->index(row, list->columnCount() - 1);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        processEvents();
    }

    // QTemporaryDir removes the folder when the fixture is destroyed.
    QTemporaryDir programFolder;
    QDir programDir;
};

} // namespace qinv::test
