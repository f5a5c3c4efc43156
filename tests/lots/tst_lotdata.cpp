/*
 * Tests the lot data window, which creates or changes one lot of an item and, on closing, hands
 * control back to the window that opened it. Saving a new lot first sends a numbering check
 * (vekSetLotes option 01) that returns the lot key, then the create (option 02) with that key; a
 * change sends option 03 with its existing key and no check. With gSys.gIdAgencia other than "01",
 * the check and the create go to the connection naming SRVCENTRAL, and the create is then repeated
 * on the main connection. writes() labels each lot write by its connection, so a case compares one
 * list, and the server is scripted again between cases.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DocumentsFixture.h"
#include "lots/frmCat_ArticulosLotesData.h"
#include "lots/frmCat_LotesDocumentos.h"
#include "support/StandIn.h"

using namespace qinv;
using namespace qinv::test;

namespace {

using LotData = frmCat_ArticulosLotesData;

// A window that opens the lot window and gets control back when it closes.
class frmCallerStandIn final : public ui::Form {
public:
    frmCallerStandIn() { (new QVBoxLayout(this))->addWidget(new QLabel(QStringLiteral("Llamador"))); }
};

class LotDataTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        scriptLots();
    }
    // The numbering hands out 501, writes are accepted, lot 77 is read back.
    void scriptLots()
    {
        // Replies are chosen by procedure and option: 01 hands out key 501, while 02 and 03 answer
        // with an empty Error, which the window takes as success.
        server.on(QStringLiteral("vekSetLotes"), {{"Opcion", "01"}}).row({"Error", "IdLote"}, {QString(), 501});
        for (const char *option : {"02", "03"})
            server.on(QStringLiteral("vekSetLotes"), {{"Opcion", option}}).row({"Error"}, {QString()});
        // Lot 77 has a production date, a null expiry and quantity 12.5, so opening a change fills
        // one date field and leaves the other empty.
        server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "G"}})
            .row({"IDLOTE", "NUMERO_LOTE", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO", "CANTIDAD"},
                 {77, "L-77", QDateTime(QDate(2025, 1, 15), QTime()), QVariant(), 12.5});
    }
    // Agency "02" routes the check and the create through the central server first.
    void atAgency() { gSys.gIdAgencia = QStringLiteral("02"); }
    // The lot window as its callers open it: values first, then the mode, then shown.
    LotData &openLot(bool isNew, const QString &mode = {})
    {
        // gNewRecord is set before ui::form creates the window, and the tag and field values are
        // set before showForm, as the window's callers do.
        gHand.gNewRecord = isNew;
        auto &w = ui::form<LotData>();
        w.IDARTICULOSRC()->setText(QStringLiteral("A-100"));
        w.DescripcionSrc()->setText(QStringLiteral("ACIDO CITRICO"));
        // Only a change carries an existing key; a new lot shows "Auto." until a check hands one
        // out.
        if (!isNew)
            w.idLote()->setText(QStringLiteral("77"));
        w.setTag(mode);
        if (isNew)
            w.btDocumentos()->hide();
        w.showForm();
        return w;
    }
    void fill(LotData &w, const QString &numero, const QString &cantidad, const QString &produccion,
              const QString &vencimiento)
    {
        child<QLineEdit>(w, "NUMERO_LOTE")->setText(numero);
        child<QLineEdit>(w, "Cantidad")->setText(cantidad);
        child<QLineEdit>(w, "Fecha_Produccion")->setText(produccion);
        child<QLineEdit>(w, "Fecha_Vencimiento")->setText(vencimiento);
    }
    void save(LotData &w) { child<QPushButton>(w, "btActualizar")->click(); }
    // The lot writes since `from`, each as "central: ..." or "main: ...".
    QStringList writes(size_t from) const
    {
        QStringList out;
        for (size_t i = from; i < server.statements().size(); ++i) {
            const Statement &st = server.statements()[i];
            // Only vekSetLotes statements are kept, whatever the case of the name; reads such as
            // vekGetLotes are left out.
            if (st.procedure.compare(QLatin1String("vekSetLotes"), Qt::CaseInsensitive) == 0)
                out << (st.connectionString.contains(QLatin1String("SRVCENTRAL")) ? QStringLiteral("central: ")
                                                                                  : QStringLiteral("main: ")) +
                           st.text;
        }
        return out;
    }
};

// Numbering check for number L-2025-01 of item A-100, with option 01.
const QString kCheck = QStringLiteral("Exec vekSetLotes @Opcion='01', @Numero_Lote = 'L-2025-01', @IdArticulo='A-100'");
// Create of lot 501 as the fields below produce it: "1,250.5" becomes 1250.5 and dd-MM-yyyy dates
// become yyyy-MM-dd.
const QString kCreateLotdata = QStringLiteral("EXEC vekSetLotes @Opcion='02',@IdLote=501,@IDARTICULO='A-100',"
                                       "@NUMERO_LOTE='L-2025-01',@CANTIDAD=1250.5,@IDUSUARIO='ana',"
                                       "@FECHA_PRODUCCION='2025-01-15',@FECHA_VENCIMIENTO='2026-01-15'");

TEST_F(LotDataTest, SaveChecksWritesWhereTheAgencyRequiresAndClosesOnSuccess)
{
    struct Case {
        const char *what;
        bool agency;
        bool isNew;
        QString numero;
        QString cantidad;
        QString produccion;
        QString vencimiento;
        QString checkError; // the central numbering's refusal
        QString box;        // the one box shown; empty: none
        QString boxTitle;
        QStringList sent;
        bool closes;
    };
    // An impossible date such as 31-02-2025 is dropped like a blank one; reversed dates and a
    // number of only blanks stop the save before any statement, with an ERROR box; equal dates
    // pass; letters as quantity send 0, and a quote in the number is doubled.
    const QString number = QStringLiteral("L-2025-01");
    // The thousands separator is accepted and dropped, giving 1250.5.
    const QString qty = QStringLiteral("1,250.5");
    const QString jan25 = QStringLiteral("15-01-2025");
    const QString jan26 = QStringLiteral("15-01-2026");
    // With no production date the create leaves out @FECHA_PRODUCCION; the expiry here is
    // 15-01-2025.
    const QString onlyExpiry = QStringLiteral("EXEC vekSetLotes @Opcion='02',@IdLote=501,@IDARTICULO='A-100',"
                                              "@NUMERO_LOTE='L-2025-01',@CANTIDAD=1250.5,@IDUSUARIO='ana',"
                                              "@FECHA_VENCIMIENTO='2025-01-15'");
    // clang-format off
    const Case cases[] = {
        {"new at the central agency", false, true, number, qty, jan25, jan26, {}, {}, {},
         {"main: " + kCheck, "main: " + kCreateLotdata}, true},
        {"new at an agency", true, true, number, qty, jan25, jan26, {}, {}, {},
         {"central: " + kCheck, "central: " + kCreateLotdata, "main: " + kCreateLotdata}, true},
        {"the central server refuses the number", true, true, number, qty, jan25, jan26,
         QStringLiteral("EL NUMERO DE LOTE YA EXISTE"), QStringLiteral("EL NUMERO DE LOTE YA EXISTE"),
         QStringLiteral("Error"), {"central: " + kCheck}, false},
        {"a change runs no check", false, false, QStringLiteral("L-77B"), QStringLiteral("3"), {}, {}, {}, {}, {},
         {QStringLiteral("main: EXEC vekSetLotes @Opcion='03',@IdLote=77,@IDARTICULO='A-100',"
                         "@NUMERO_LOTE='L-77B',@CANTIDAD=3,@IDUSUARIO='ana'")}, true},
        {"only an expiry date", false, true, number, qty, {}, jan25, {}, {}, {},
         {"main: " + kCheck, "main: " + onlyExpiry}, true},
        {"an impossible date counts as missing", false, true, number, qty, QStringLiteral("31-02-2025"), jan25,
         {}, {}, {}, {"main: " + kCheck, "main: " + onlyExpiry}, true},
        {"dates reversed", false, true, number, qty, jan26, jan25, {},
         QStringLiteral("LA FECHA DE VENCIMIENTO DEBE SER MAYOR A LA DE PRODUCCION"), QStringLiteral("ERROR"), {},
         false},
        {"equal dates pass", false, true, number, qty, jan25, jan25, {}, {}, {},
         {"main: " + kCheck,
          QStringLiteral("main: EXEC vekSetLotes @Opcion='02',@IdLote=501,@IDARTICULO='A-100',"
                         "@NUMERO_LOTE='L-2025-01',@CANTIDAD=1250.5,@IDUSUARIO='ana',"
                         "@FECHA_PRODUCCION='2025-01-15',@FECHA_VENCIMIENTO='2025-01-15'")}, true},
        {"a number of blanks", false, true, QStringLiteral("   "), qty, {}, {}, {},
         QStringLiteral("DEBE INGRESAR UN NUMERO DE LOTE VALIDO"), QStringLiteral("ERROR"), {}, false},
        {"letters as quantity", false, true, QStringLiteral("L-1'A"), QStringLiteral("abc"), {}, {}, {}, {}, {},
         {QStringLiteral("main: Exec vekSetLotes @Opcion='01', @Numero_Lote = 'L-1''A', @IdArticulo='A-100'"),
          QStringLiteral("main: EXEC vekSetLotes @Opcion='02',@IdLote=501,@IDARTICULO='A-100',"
                         "@NUMERO_LOTE='L-1''A',@CANTIDAD=0,@IDUSUARIO='ana'")}, true},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Agency "01" keeps every write on the main connection; "02" sends the check and the
        // create to the central server as well.
        gSys.gIdAgencia = c.agency ? QStringLiteral("02") : QStringLiteral("01");
        // Only the central connection gets this refusal; the key 502 in the same row must not
        // reach any write.
        if (!c.checkError.isEmpty())
            server.on(QStringLiteral("vekSetLotes"), {{"Opcion", "01"}})
                .server(QStringLiteral("SRVCENTRAL"))
                .row({"Error", "IdLote"}, {c.checkError, 502});
        LotData &w = openLot(c.isNew);
        fill(w, c.numero, c.cantidad, c.produccion, c.vencimiento);
        // The statement log and the box count are both taken before the save, so only what the
        // save produced is compared.
        const size_t before = server.statements().size();
        const size_t boxes = dialogs.shown().size();
        save(w);
        // Events are processed so that deferred effects of the save, such as the window closing,
        // have happened before the checks.
        processEvents();

        EXPECT_EQ(writes(before), c.sent);
        const std::vector<Box> &shown = dialogs.shown();
        ASSERT_EQ(shown.size(), boxes + (c.box.isEmpty() ? 0 : 1));
        if (!c.box.isEmpty()) {
            EXPECT_EQ(shown.back().text, c.box);
            EXPECT_EQ(shown.back().title, c.boxTitle);
            // Every box in these cases uses the Information icon, even under an "ERROR" title.
            EXPECT_EQ(shown.back().icon, ui::Icon::Information);
        }
        EXPECT_EQ(!ui::FormRegistry::isLoaded<LotData>(), c.closes);
        if (ui::FormRegistry::isLoaded<LotData>()) {
            if (c.isNew) {
                // A new lot left open keeps "Auto.", because a refused or unsent check puts no key
                // in the field.
                EXPECT_EQ(w.idLote()->text(), QStringLiteral("Auto.")) << "nothing was handed out";
            }
            // The number field shows the trimmed text after a failed save, so "   " becomes empty.
            EXPECT_EQ(child<QLineEdit>(w, "NUMERO_LOTE")->text(), c.numero.trimmed());
            w.unload();
            processEvents();
        }
        // Replies and statements are dropped and scripted again so that each case starts from the
        // same server.
        server.clear();
        scriptLots();
    }
}

TEST_F(LotDataTest, AnAgencysRefusedLocalWriteIsRepeatedAloneAsTheCentralServerTookIt)
{
    struct Case {
        const char *what;
        bool fails; // the agency's database fails instead of refusing
    };
    for (const Case &c : {Case{"refused", false}, Case{"failing", true}}) {
        SCOPED_TRACE(c.what);
        atAgency();
        // The central create is accepted, so the lot exists there before the local write is tried.
        server.on(QStringLiteral("vekSetLotes"), {{"Opcion", "02"}})
            .server(QStringLiteral("SRVCENTRAL"))
            .row({"Error"}, {QString()});
        // The local option 02 replies are queued: the first call gets the failure or refusal, the
        // next one the empty Error added below.
        Reply &local = server.on(QStringLiteral("vekSetLotes"), {{"Opcion", "02"}});
        if (c.fails)
            local.fails(QStringLiteral("Timeout expired"));
        else
            local.row({"Error"}, {QStringLiteral("LOTE DUPLICADO EN LA AGENCIA")});
        local.row({"Error"}, {QString()});
        LotData &w = openLot(true);
        fill(w, QStringLiteral("L-2025-01"), QStringLiteral("1,250.5"), QStringLiteral("15-01-2025"),
             QStringLiteral("15-01-2026"));
        size_t before = server.statements().size();
        save(w);
        // All three writes were attempted, the local one failing after the central one was taken.
        EXPECT_EQ(writes(before), (QStringList{"central: " + kCheck, "central: " + kCreateLotdata, "main: " + kCreateLotdata}));
        const Box box = dialogs.takeOne();
        EXPECT_TRUE(box.text.startsWith(c.fails ? QStringLiteral("Timeout expired")
                                                : QStringLiteral("LOTE DUPLICADO EN LA AGENCIA")));
        // The message adds that the lot exists on the central server, beyond the local error.
        EXPECT_TRUE(box.text.contains(QStringLiteral("SERVIDOR CENTRAL"))) << "the user learns the lot exists there";
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        // The key from the central check stays in the field for the retry.
        EXPECT_EQ(w.idLote()->text(), QStringLiteral("501"));

        // The number is cleared to show that the retry repeats the stored create, still with
        // 'L-2025-01', and skips both the number validation and the check.
        child<QLineEdit>(w, "NUMERO_LOTE")->setText(QString());
        before = server.statements().size();
        save(w);
        processEvents();
        EXPECT_EQ(writes(before), QStringList{"main: " + kCreateLotdata}) << "no new check, no second central write";
        // A successful repeat closes the window.
        EXPECT_FALSE(ui::FormRegistry::isLoaded<LotData>());
        server.clear();
        scriptLots();
    }
}

TEST_F(LotDataTest, ARefusalWithoutALocalFailureKeepsTheKeyAndTheNextSaveChecksAgain)
{
    // Two check replies are queued, 501 then 502, so the second save shows whether a new key was
    // asked for.
    server.on(QStringLiteral("vekSetLotes"), {{"Opcion", "01"}})
        .row({"Error", "IdLote"}, {QString(), 501})
        .row({"Error", "IdLote"}, {QString(), 502});
    // The first create is refused and the second accepted.
    server.on(QStringLiteral("vekSetLotes"), {{"Opcion", "02"}})
        .row({"Error"}, {QStringLiteral("FECHA FUERA DE RANGO")})
        .row({"Error"}, {QString()});
    LotData &w = openLot(true);
    // Quantity and dates are left empty; the save still goes on to the create.
    fill(w, QStringLiteral("L-9"), QString(), QString(), QString());
    save(w);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("FECHA FUERA DE RANGO"));
    // The refused create leaves the handed-out key 501 in the field.
    EXPECT_EQ(w.idLote()->text(), QStringLiteral("501"));
    const size_t before = server.statements().size();
    // The next save checks again and creates with 502, so the key 501 from the refused create is
    // not reused.
    save(w);
    const QStringList sent = writes(before);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].contains(QStringLiteral("@Opcion='01'")));
    EXPECT_TRUE(sent[1].contains(QStringLiteral("@IdLote=502")));
}

TEST_F(LotDataTest, AChangeIsReadOnceAndReturningFromTheDocumentsKeepsWhatWasTyped)
{
    LotData &w = openLot(false);
    // A change reads its lot once, by key 77, with option G.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetLotes")).at(0).text,
              QStringLiteral("EXEC vekGetLotes @OPCION='G', @IDLOTE=77"));
    EXPECT_EQ(w.caption(), QStringLiteral("Lotes - Informacion General"));
    EXPECT_EQ(child<QLineEdit>(w, "NUMERO_LOTE")->text(), QStringLiteral("L-77"));
    // Dates are shown as dd-MM-yyyy; the null expiry leaves only the input mask's placeholder.
    EXPECT_EQ(child<QLineEdit>(w, "Fecha_Produccion")->text(), QStringLiteral("15-01-2025"));
    EXPECT_EQ(child<QLineEdit>(w, "Fecha_Vencimiento")->displayText(), QStringLiteral("__-__-____"));
    EXPECT_EQ(child<QLineEdit>(w, "Cantidad")->text(), QStringLiteral("12.5"));
    EXPECT_TRUE(w.idLote()->isReadOnly());
    shot(w);
    // The number is changed before the documents are opened, to check that the typed value
    // survives the round trip.
    child<QLineEdit>(w, "NUMERO_LOTE")->setText(QStringLiteral("L-78"));

    // The documents window lists by lot with option 01; an empty list is enough here.
    server.on(QStringLiteral("vekGetDocumentos"), {{"Opcion", "01"}}).rows(lotColumns(), {});
    w.btDocumentos()->click();
    auto *docs = ui::FormRegistry::find<frmCat_LotesDocumentos>();
    ASSERT_TRUE(docs);
    EXPECT_EQ(server.calls(QStringLiteral("vekGetDocumentos")).back().text,
              QStringLiteral("Exec vekGetDocumentos @Opcion='01', @IdLote=77"));
    // The lot window stays disabled while its documents window is open and is enabled again when
    // that window closes.
    EXPECT_FALSE(w.isEnabled());
    // gNewRecord is flipped to prove that the lot window keeps the mode it was opened with.
    gHand.gNewRecord = true; // as the upload window's "Nuevo" leaves it
    docs->unload();
    EXPECT_TRUE(w.isEnabled());
    // Returning does not read the lot again, so the typed number is not overwritten.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetLotes")).size(), 1U);
    EXPECT_EQ(child<QLineEdit>(w, "NUMERO_LOTE")->text(), QStringLiteral("L-78"));

    const size_t before = server.statements().size();
    save(w);
    // The save is still an option 03 change of lot 77 with the typed L-78; the null expiry is left
    // out.
    EXPECT_EQ(writes(before),
              QStringList{QStringLiteral("main: EXEC vekSetLotes @Opcion='03',@IdLote=77,@IDARTICULO='A-100',"
                                         "@NUMERO_LOTE='L-78',@CANTIDAD=12.5,@IDUSUARIO='ana',"
                                         "@FECHA_PRODUCCION='2025-01-15'")})
        << "still a change of lot 77";
}

TEST_F(LotDataTest, ALotThatNoLongerExistsIsReportedAndTheWindowCloses)
{
    // No row comes back for lot 77.
    server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "G"}})
        .rows({"IDLOTE", "NUMERO_LOTE", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO", "CANTIDAD"}, {});
    const WindowStandIn caller = WindowStandIn::of<frmCallerStandIn>(QStringLiteral("frmCat_ArticulosLotesCon"));
    ui::Form &lots = Window(QStringLiteral("frmCat_ArticulosLotesCon"));
    lots.showForm();
    // The caller starts disabled; the lot window must enable it again even though it closes while
    // loading.
    lots.setEnabled(false);
    openLot(false);
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_FALSE(ui::FormRegistry::isLoaded<LotData>());
    EXPECT_TRUE(lots.isEnabled());
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetLotes")).empty());
}

TEST_F(LotDataTest, ClosingGivesControlBackToTheCallerOfItsMode)
{
    struct Case {
        const char *mode;
        const char *caller;
        bool quantityShown;
    };
    // Mode "2" returns to frmMov_TrasladosLotData and hides the quantity; any other tag, empty or
    // unknown, returns to frmCat_ArticulosLotesCon and shows the quantity.
    const Case cases[] = {
        {"2", "frmMov_TrasladosLotData", false},
        {"", "frmCat_ArticulosLotesCon", true},
        {"X", "frmCat_ArticulosLotesCon", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        const QString name = QString::fromLatin1(c.caller);
        const WindowStandIn standIn = WindowStandIn::of<frmCallerStandIn>(name);
        ui::Form &caller = Window(name);
        caller.showForm();
        caller.setEnabled(false);
        LotData &w = openLot(true, QString::fromLatin1(c.mode));
        EXPECT_EQ(child<QLineEdit>(w, "Cantidad")->isVisible(), c.quantityShown);
        EXPECT_EQ(child<QLabel>(w, "LOL")->isVisible(), c.quantityShown);
        EXPECT_EQ(w.idLote()->text(), QStringLiteral("Auto."));
        // With the quantity hidden nothing is typed, and the create sends 0.
        fill(w, QStringLiteral("L-2025-01"), c.quantityShown ? QStringLiteral("5") : QString(), QString(), QString());
        const size_t before = server.statements().size();
        save(w);
        // Exactly two writes: the check and then the create.
        ASSERT_EQ(writes(before).size(), 2);
        EXPECT_TRUE(writes(before)[1].contains(c.quantityShown ? QStringLiteral("@CANTIDAD=5,")
                                                               : QStringLiteral("@CANTIDAD=0,")));
        EXPECT_FALSE(ui::FormRegistry::isLoaded<LotData>());
        EXPECT_TRUE(caller.isEnabled());
        // The caller also becomes the active form again.
        EXPECT_EQ(ui::lastActiveForm(), &caller);
        caller.unload();
        processEvents();
    }
}

} // namespace
