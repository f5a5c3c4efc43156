// The new-transfer header: the checks of its warehouses, the creation as the
// server receives it, and the way back to the list that opened it.
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "lookups/zConsultas.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "support/WindowTest.h"
#include "transfers/TransfersTest.h"
#include "transfers/TrasladosCaller.h"
#include "transfers/frmMov_Traslados2New.h"
#include "transfers/frmMov_TrasladosData.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The exact text the header sends to check one warehouse code; the code goes in as given, so a
// case with a quote passes it already doubled, as in "9''9".
QString bodegaCheck(const QString &code)
{
    return QStringLiteral("Exec vekGetBodegas @Opcion='28', @IdBodega='") + code + QStringLiteral("'");
}

class TrasladosNewTest : public TransfersTest {
public:
    void SetUp() override
    {
        TransfersTest::SetUp();
        // Signs in as ana, the user the creation statements carry, and opens the list the header
        // is opened from.
        signIn(QStringLiteral("ana"));
        list = &open<frmPrueba_Lista>();
        // Any code other than 01 and 02 gets an empty name, which the header takes as an unknown
        // warehouse: the refusal cases expect "99" and "9'9" to be refused that way.
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "28"}}).row({"Nombre"}, {QString()});
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "28"}, {"IdBodega", "01"}})
            .row({"Nombre"}, {QStringLiteral("CENTRAL")});
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "28"}, {"IdBodega", "02"}})
            .row({"Nombre"}, {QStringLiteral("SUR")});
    }

    frmMov_Traslados2New &openHeader(ui::CallerOnOpen onOpen = ui::CallerOnOpen::Hide)
    {
        auto &w = frmMov_Traslados2New::openFrom(*list, onOpen);
        // The mark is set after the header has opened, so sentSinceMark() holds only what the
        // test's own steps send.
        markSent();
        return w;
    }
    QLineEdit *box(QWidget &w, const char *name) { return child<QLineEdit>(w, name); }
    void fill(frmMov_Traslados2New &w, const QString &saleDe, const QString &entraEn, const QString &notas = {},
              const QString &req1 = {}, const QString &req2 = {})
    {
        // All five boxes are set, empty ones included, so every case starts from exactly what it
        // names.
        box(w, "SaleDe")->setText(saleDe);
        box(w, "EntraEn")->setText(entraEn);
        box(w, "Notas")->setText(notas);
        box(w, "Req1")->setText(req1);
        box(w, "Req2")->setText(req2);
    }
    // The editor the creation opens reads its transfer.
    void scriptEditor(int numero)
    {
        // Answers the three reads the editor makes on each activation: the 03 check with no error,
        // the header of transfer `numero`, and no lines.
        server.on(QStringLiteral("vekGetTraslados"), {{"Opcion", "03"}}).row({"Error"}, {QString()});
        server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "B"}})
            .row({"NUMERO", "FECHA", "BODEGA_SALIDA", "NOMBRE_SALIDA", "BODEGA_ENTRADA", "NOMBRE_ENTRADA", "USUARIO",
                  "ESTADO", "NOTAS"},
                 {numero, QDateTime(QDate(2025, 6, 5), QTime(0, 0)), QStringLiteral("01"), QStringLiteral("CENTRAL"),
                  QStringLiteral("02"), QStringLiteral("SUR"), QStringLiteral("ana"), QStringLiteral("P"), QString()});
        server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "C"}})
            .rows({"IDTABLA", "IDARTICULO", "ARTICULO", "PRESENTACION", "LOTE", "CANTIDAD", "IdDua", "LineaDua",
                   "IdPresentacion", "IdLote"});
    }

    frmPrueba_Lista *list = nullptr;
};

TEST_F(TrasladosNewTest, AceptarChecksBothWarehousesAndCreatesTheTransferAsTyped)
{
    struct Case {
        const char *name;
        QString notas;
        bool extraordinario;
        QString req1;
        QString req2;
        QString expected;
    };
    // The third case doubles each quote of the notes in the statement, while the server, parsing
    // it, gives back the notes as typed (see the NOTAS check below).
    const Case cases[] = {
        {"ordinary, no requirement",
         QStringLiteral("PEDIDO SEMANAL"),
         false,
         {},
         {},
         "Exec vekSetTraslados @OPCION='A',@USUARIO='ana',@BODEGA_SALIDA='01',@BODEGA_ENTRADA='02',"
         "@NOTAS='PEDIDO SEMANAL',@Tipo='O',@Req1=0,@Req2=0"},
        {"extraordinary with requirement", QString(), true, QStringLiteral("1234567890"), QStringLiteral("2025"),
         "Exec vekSetTraslados @OPCION='A',@USUARIO='ana',@BODEGA_SALIDA='01',@BODEGA_ENTRADA='02',"
         "@NOTAS='',@Tipo='E',@Req1=1234567890,@Req2=2025"},
        {"a quote in the notes",
         QStringLiteral("caja's 'rota'"),
         false,
         QStringLiteral("7"),
         {},
         "Exec vekSetTraslados @OPCION='A',@USUARIO='ana',@BODEGA_SALIDA='01',@BODEGA_ENTRADA='02',"
         "@NOTAS='caja''s ''rota''',@Tipo='O',@Req1=7,@Req2=0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every creation is refused with REVISE and number 0, so each case ends at the refusal box
        // with the header still open and can check what it kept.
        server.on(QStringLiteral("vekSetTraslados"), {{"OPCION", "A"}}).row({"Numero", "Error"}, {0, "REVISE"});
        auto &w = openHeader();
        fill(w, QStringLiteral("01"), QStringLiteral("02"), c.notas, c.req1, c.req2);
        child<QRadioButton>(w, c.extraordinario ? "opExtraOrdinario" : "opOrdinario")->setChecked(true);
        child<QPushButton>(w, "cAceptar")->click();
        // Both warehouses are checked, exit first, before the creation is sent; ordinary sends
        // Tipo 'O', extraordinary 'E', and an empty requirement goes as 0.
        EXPECT_EQ(sentSinceMark(),
                  (QStringList{bodegaCheck("01"), bodegaCheck("02"), QString::fromUtf8(c.expected.toUtf8())}));
        EXPECT_EQ(server.last().param(QStringLiteral("NOTAS")), c.notas);
        EXPECT_EQ(box(w, "SaleDeN")->text(), QStringLiteral("CENTRAL"));
        EXPECT_EQ(box(w, "EntraEnN")->text(), QStringLiteral("SUR"));
        // Refused by the server: its reason, and the window keeps everything typed.
        const Box refusal = dialogs.takeOne();
        EXPECT_EQ(refusal.text, QStringLiteral("REVISE"));
        EXPECT_EQ(refusal.title, QStringLiteral("Error"));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(box(w, "Notas")->text(), c.notas);
        EXPECT_EQ(box(w, "Req1")->text(), c.req1);
        // The header is unloaded and events run so the next case opens a new one.
        w.unload();
        processEvents();
    }
}

TEST_F(TrasladosNewTest, ACreatedTransferContinuesInTheEditorAndThenInTheList)
{
    // The creation answers number 812 with no error, so the header closes and the editor opens for
    // 812.
    server.on(QStringLiteral("vekSetTraslados"), {{"OPCION", "A"}}).row({"Numero", "Error"}, {812, QString()});
    scriptEditor(812);
    // The first flow's list hides itself, the second flow's list is disabled.
    for (const ui::CallerOnOpen how : {ui::CallerOnOpen::Hide, ui::CallerOnOpen::Disable}) {
        SCOPED_TRACE(how == ui::CallerOnOpen::Hide ? "hidden list" : "disabled list");
        // The counter is reset because both passes share the same list.
        list->editorClosed = 0;
        auto &w = openHeader(how);
        fill(w, QStringLiteral("01"), QStringLiteral("02"));
        if (how == ui::CallerOnOpen::Hide)
            shot(w);
        child<QPushButton>(w, "cAceptar")->click();
        processEvents();

        EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_Traslados2New>());
        ASSERT_TRUE(ui::FormRegistry::isLoaded<frmMov_TrasladosData>());
        auto &editor = ui::form<frmMov_TrasladosData>();
        EXPECT_EQ(editor.numero(), 812);
        // The three reads the editor makes for 812; they start at index 3, after the two warehouse
        // checks and the creation.
        const QStringList read{QStringLiteral("Exec vekGetTraslados @Opcion='03', @Numero=812"),
                               QStringLiteral("Exec vekGetTraslados @OPCION = 'B', @NUMERO=812"),
                               QStringLiteral("Exec vekGetTraslados @OPCION='C', @NUMERO=812")};
        // The offscreen desktop hands the activation back to the list's
        // window when the header closes, hidden or disabled as it is, and
        // then to the editor again, which then reads itself a second time.
        EXPECT_EQ(sentSinceMark().mid(3, 3), read);
        // The list waits while the editor is open, and gets the turn when it closes.
        EXPECT_TRUE(list->isHidden() || !list->isEnabled());
        EXPECT_EQ(list->editorClosed, 0);
        editor.unload();
        processEvents();
        EXPECT_TRUE(list->isEnabled());
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(list->editorClosed, 1);
    }
}

TEST_F(TrasladosNewTest, ARefusalLeavesTheWindowAsItWasAndSendsNoTransfer)
{
    struct Case {
        const char *name;
        QString saleDe;
        QString entraEn;
        QStringList sent;
        QString message;
        QString saleDeAfter;
        QString entraEnAfter;
    };
    const QString invalid = QStringLiteral("Ingrese / Seleccione una bodega válida");
    // Each case stops at the first failing check: an empty or unknown exit warehouse sends one
    // check only, and the unknown box is emptied while the other keeps its text.
    const Case cases[] = {
        {"same warehouse twice",
         "01",
         "01",
         {bodegaCheck("01"), bodegaCheck("01")},
         "La bodega de Salida no puede ser la misma de Entrada",
         "01",
         "01"},
        {"empty exit warehouse", "", "02", {bodegaCheck("")}, invalid, "", "02"},
        {"unknown entry warehouse", "01", "99", {bodegaCheck("01"), bodegaCheck("99")}, invalid, "01", ""},
        {"unknown exit warehouse", "9'9", "02", {bodegaCheck("9''9")}, invalid, "", "02"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto &w = openHeader();
        // The notes and requirements are filled too, to show that a refusal leaves them in place.
        fill(w, c.saleDe, c.entraEn, QStringLiteral("NOTAS"), QStringLiteral("15"), QStringLiteral("2025"));
        child<QPushButton>(w, "cAceptar")->click();
        EXPECT_EQ(sentSinceMark(), c.sent);
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_TRUE(w.isVisible());
        // this-> is needed because the local Box named box hides the fixture's box() helper.
        EXPECT_EQ(this->box(w, "SaleDe")->text(), c.saleDeAfter);
        EXPECT_EQ(this->box(w, "EntraEn")->text(), c.entraEnAfter);
        EXPECT_EQ(this->box(w, "Notas")->text(), QStringLiteral("NOTAS"));
        EXPECT_EQ(this->box(w, "Req2")->text(), QStringLiteral("2025"));
        w.unload();
        processEvents();
    }
}

TEST_F(TrasladosNewTest, LeavingAWarehouseBoxChecksIt)
{
    auto &w = openHeader();
    QLineEdit *saleDe = box(w, "SaleDe");
    // The focus-out event goes straight to the box with a chosen reason, without moving the focus,
    // so each reason can be tried on the same box.
    auto leave = [&](Qt::FocusReason reason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(saleDe, &out);
        processEvents();
    };
    saleDe->setText(QStringLiteral("01"));
    leave(Qt::TabFocusReason);
    EXPECT_EQ(sentSinceMark(), QStringList{bodegaCheck("01")});
    EXPECT_EQ(box(w, "SaleDeN")->text(), QStringLiteral("CENTRAL"));
    EXPECT_TRUE(dialogs.shown().empty());

    saleDe->setText(QStringLiteral("77"));
    // An unknown code sends its check, then empties both the code and the name and shows the
    // invalid-warehouse box.
    leave(Qt::MouseFocusReason);
    EXPECT_EQ(sentSinceMark(), (QStringList{bodegaCheck("01"), bodegaCheck("77")}));
    EXPECT_EQ(saleDe->text(), QString());
    EXPECT_EQ(box(w, "SaleDeN")->text(), QString());
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Ingrese / Seleccione una bodega válida"));

    // Another window taking the focus checks nothing.
    leave(Qt::ActiveWindowFocusReason);
    // The count stays at the two checks sent before.
    EXPECT_EQ(sentSinceMark().size(), 2);
}

TEST_F(TrasladosNewTest, TheWarehousePickListFillsTheCodeAndTheName)
{
    // The pick list's search is answered with the single warehouse 02 SUR.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "B"}})
        .rows({"IdBodega", "Nombre"}, {{QStringLiteral("02"), QStringLiteral("SUR")}});
    auto &w = openHeader();
    struct Case {
        const char *box;
        const char *name;
        bool byF1;
    };
    // The exit box opens the pick list by double click, the entry box by F1.
    for (const Case &c : {Case{"SaleDe", "SaleDeN", false}, Case{"EntraEn", "EntraEnN", true}}) {
        SCOPED_TRACE(c.box);
        QLineEdit *code = box(w, c.box);
        if (c.byF1)
            QTest::keyClick(code, Qt::Key_F1);
        else
            QTest::mouseDClick(code, Qt::LeftButton);
        ASSERT_TRUE(ui::FormRegistry::isLoaded<zConsultas>());
        auto &lookup = ui::form<zConsultas>();
        EXPECT_EQ(lookup.caption(), QStringLiteral("Consulta de Bodegas"));
        EXPECT_FALSE(w.isEnabled());
        // The test expects these values of the shared lookup settings while the pick list is open,
        // and the header stays disabled until it closes.
        EXPECT_EQ(gHand.gLookupKind, 4);
        EXPECT_EQ(gHand.gLookupMode, QStringLiteral("TXT"));
        lookup.searchBox()->setText(QStringLiteral("SU"));
        // Return in the search box runs the search for "SU"; selecting row 0 and pressing Return
        // in the list picks 02.
        QTest::keyClick(lookup.searchBox(), Qt::Key_Return);
        lookup.list()->setSelectedRow(0);
        QTest::keyClick(lookup.list(), Qt::Key_Return);
        processEvents();
        EXPECT_FALSE(ui::FormRegistry::isLoaded<zConsultas>());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(code->text(), QStringLiteral("02"));
        EXPECT_EQ(box(w, c.name)->text(), QStringLiteral("SUR"));
    }
    // Only the two searches are sent: a code filled in from the pick list sends no warehouse
    // check.
    EXPECT_EQ(sentSinceMark(), (QStringList{QStringLiteral("Exec vekGetBodegas @Opcion = 'B', @Consulta = 'SU'"),
                                            QStringLiteral("Exec vekGetBodegas @Opcion = 'B', @Consulta = 'SU'")}));
}

TEST_F(TrasladosNewTest, ClosingWithoutATransferGivesTheListBack)
{
    // Whether the list was hidden or disabled, closing the header shows and enables it again,
    // reports no editor closing, and sends nothing.
    for (const ui::CallerOnOpen how : {ui::CallerOnOpen::Hide, ui::CallerOnOpen::Disable}) {
        auto &w = openHeader(how);
        EXPECT_TRUE(list->isHidden() || !list->isEnabled());
        child<QPushButton>(w, "cSalida")->click();
        processEvents();
        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(list->isEnabled());
        EXPECT_EQ(list->editorClosed, 0);
        EXPECT_TRUE(sentSinceMark().isEmpty());
    }
}

TEST_F(TrasladosNewTest, TheRequirementBoxesTakeDigitsOnly)
{
    auto &w = openHeader();
    type(box(w, "Req1"), QStringLiteral("12a-3.4"));
    type(box(w, "Req2"), QStringLiteral("20x255"));
    // "12a-3.4" keeps its digits, "1234"; "20x255" has five digits but gives "2025", so Req2 also
    // keeps at most four.
    EXPECT_EQ(box(w, "Req1")->text(), QStringLiteral("1234"));
    EXPECT_EQ(box(w, "Req2")->text(), QStringLiteral("2025"));
    EXPECT_EQ(box(w, "SaleDe")->maxLength(), 5);
    EXPECT_EQ(box(w, "EntraEn")->maxLength(), 5);
    EXPECT_EQ(box(w, "Notas")->maxLength(), 250);
    EXPECT_EQ(w.caption(), QStringLiteral("Nuevo Traslado"));
    // The ordinary transfer is the one chosen when the header opens.
    EXPECT_TRUE(child<QRadioButton>(w, "opOrdinario")->isChecked());
}

} // namespace
