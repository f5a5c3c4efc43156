// The earlier lot edit window: one write on the main database, dates as the
// newer window sends them, and control back to the item search.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "lots/frmMov_ArticulosLotesData.h"
#include "platform/ui/MaskedDate.h"
#include "shell/Session.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

using OlderLot = frmMov_ArticulosLotesData;

// A form holding only a label, so the item search that the lot window gives control back to can be
// shown, disabled and checked without sending queries of its own.
class frmArtConStandIn final : public ui::Form {
public:
    // The layout is parented to this form and the label is added to that layout, so destroying the
    // form also removes both.
    frmArtConStandIn() { (new QVBoxLayout(this))->addWidget(new QLabel(QStringLiteral("Busqueda de articulos"))); }
};

// Fixture for frmMov_ArticulosLotesData, with a user signed in and an agency set in the global
// session before each test.
class OlderLotTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        // With an agency set, the cases below still expect the one write to use
        // gLogin.gConnectionString.
        gSys.gIdAgencia = QStringLiteral("02"); // an agency: still one write, on the main database
    }
    // As a caller opens it: the values first, the search disabled.
    OlderLot &openLot(bool isNew, const QString &itemCode = QStringLiteral("A-100"))
    {
        // The expected statements follow this flag: new lots are sent with @OPCION='N' and no id,
        // and changes with @OPCION='M' and @IDLOTE. It is set before the form is fetched and
        // shown.
        gHand.gNewRecord = isNew;
        auto &w = ui::form<OlderLot>();
        w.IDARTICULOSRC()->setText(itemCode);
        w.DescripcionSrc()->setText(QStringLiteral("ACIDO CITRICO"));
        // Only a change carries an existing lot id; the change cases expect it back as @IDLOTE=77.
        if (!isNew)
            w.idLote()->setText(QStringLiteral("77"));
        // The form is shown only after the source item and lot values are in place, in the same
        // order a caller uses.
        w.showForm();
        return w;
    }
    // Fills the four boxes by object name. An empty date string leaves that box without a date,
    // and that date is then left out of the statement.
    void fill(OlderLot &w, const QString &numero, const QString &cantidad, const QString &produccion,
              const QString &vencimiento)
    {
        child<QLineEdit>(w, "NUMERO_LOTE")->setText(numero);
        child<QLineEdit>(w, "Cantidad")->setText(cantidad);
        child<QLineEdit>(w, "FECHA_PRODUCCION")->setText(produccion);
        child<QLineEdit>(w, "FECHA_VENCIMIENTO")->setText(vencimiento);
    }
    // Saves through a click on the button, the same path a user takes.
    void save(OlderLot &w) { child<QPushButton>(w, "btActualizar")->click(); }
};

TEST_F(OlderLotTest, SaveSendsOneStatementAndClosesOnSuccess)
{
    // Each case gives the expected statement (empty when the window refuses before writing), the
    // single message box if there is one, and whether the window closes.
    struct Case {
        const char *what;
        bool isNew;
        QString numero;
        QString produccion;
        QString vencimiento;
        QString sent; // empty: nothing sent
        QString box;  // the one box shown; empty: none
        QString boxTitle;
        bool closes;
    };
    // Dates are typed day-month-year and sent year-month-day: 15-01-2025 goes out as '2025-01-15'.
    const QString jan25 = QStringLiteral("15-01-2025");
    const QString jan26 = QStringLiteral("15-01-2026");
    // clang-format off
    const Case cases[] = {
        {"new, both dates", true, QStringLiteral("L-1'A"), jan25, jan26,
         QStringLiteral("EXEC vekSetLotes @IDARTICULO='A-1''0',@NUMERO_LOTE='L-1''A',@CANTIDAD=1250.5,"
                        "@FECHA_PRODUCCION='2025-01-15',@FECHA_VENCIMIENTO='2026-01-15',@OPCION='N'"),
         {}, {}, true},
        {"change, only the expiry date", false, QStringLiteral(" L-77 "), {}, jan25,
         QStringLiteral("EXEC vekSetLotes @IDARTICULO='A-1''0',@NUMERO_LOTE='L-77',@CANTIDAD=1250.5,"
                        "@FECHA_VENCIMIENTO='2025-01-15',@IDLOTE=77,@OPCION='M'"),
         QStringLiteral("REGISTRO MODIFICADO EXITOSAMENTE"), QStringLiteral("INFO"), true},
        {"change, no date; an impossible one counts as none", false, QStringLiteral("L-77"),
         QStringLiteral("31-02-2025"), {},
         QStringLiteral("EXEC vekSetLotes @IDARTICULO='A-1''0',@NUMERO_LOTE='L-77',@CANTIDAD=1250.5,"
                        "@IDLOTE=77,@OPCION='M'"),
         QStringLiteral("REGISTRO MODIFICADO EXITOSAMENTE"), QStringLiteral("INFO"), true},
        {"equal dates pass", true, QStringLiteral("L-2"), jan25, jan25,
         QStringLiteral("EXEC vekSetLotes @IDARTICULO='A-1''0',@NUMERO_LOTE='L-2',@CANTIDAD=1250.5,"
                        "@FECHA_PRODUCCION='2025-01-15',@FECHA_VENCIMIENTO='2025-01-15',@OPCION='N'"),
         {}, {}, true},
        {"blanks for a number", true, QStringLiteral("   "), {}, {}, {},
         QStringLiteral("DEBE INGRESAR UN NUMERO DE LOTE VALIDO"), QStringLiteral("ERROR"), false},
        {"dates reversed", false, QStringLiteral("L-77"), jan26, jan25, {},
         QStringLiteral("LA FECHA DE VENCIMIENTO DEBE SER MAYOR A LA DE PRODUCCION"), QStringLiteral("ERROR"), false},
    };
    // clang-format on
    server.on(QStringLiteral("vekSetLotes")).row({"ERRNUM", "ERRDESC"}, {0, QString()});
    // Each pass builds its own search window and lot window and destroys all forms at the end, so
    // no form state reaches the next case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Registers the label-only form under the name frmMov_ArtCon for this pass, so Window() by
        // that name returns it.
        const WindowStandIn standIn = WindowStandIn::of<frmArtConStandIn>(QStringLiteral("frmMov_ArtCon"));
        ui::Form &search = Window(QStringLiteral("frmMov_ArtCon"));
        search.showForm();
        // Left disabled, as a caller leaves it while the lot window is open; closing the lot
        // window must enable it again.
        search.setEnabled(false);
        // The item code contains a quote, and every statement expects it doubled as 'A-1''0'. The
        // lot number L-1'A is sent the same way.
        OlderLot &w = openLot(c.isNew, QStringLiteral("A-1'0"));
        EXPECT_EQ(w.caption(), QStringLiteral("Lotes - Informacion General"));
        // The quantity is typed with a thousands separator, "1,250.5", and every writing case
        // expects it as @CANTIDAD=1250.5.
        fill(w, c.numero, QStringLiteral("1,250.5"), c.produccion, c.vencimiento);
        // Counted before the save, so only this save's statements and boxes are compared.
        const size_t before = server.statements().size();
        const size_t seen = dialogs.shown().size();
        save(w);
        processEvents();
        // A refused case sends nothing; every other case sends exactly one statement.
        EXPECT_EQ(server.textsSince(before), c.sent.isEmpty() ? QStringList() : QStringList{c.sent});
        if (!c.sent.isEmpty()) {
            // Even with an agency set, the statement goes through the main login connection
            // string.
            EXPECT_EQ(server.last().connectionString, gLogin.gConnectionString);
        }
        const std::vector<Box> &shown = dialogs.shown();
        // A new lot closes without a box, a change shows one INFO box, and a refusal shows one
        // ERROR box.
        ASSERT_EQ(shown.size(), seen + (c.box.isEmpty() ? 0 : 1));
        if (!c.box.isEmpty()) {
            EXPECT_EQ(shown.back().text, c.box);
            EXPECT_EQ(shown.back().title, c.boxTitle);
            // The success box and the refusal boxes alike use the Information icon.
            EXPECT_EQ(shown.back().icon, ui::Icon::Information);
        }
        EXPECT_EQ(!ui::FormRegistry::isLoaded<OlderLot>(), c.closes);
        // The search is enabled exactly when the lot window closed, and stays disabled while a
        // refusal keeps the window open.
        EXPECT_EQ(search.isEnabled(), c.closes) << "closing gives the search back";
        if (c.closes) {
            EXPECT_EQ(ui::lastActiveForm(), &search);
        } else {
            // On a refusal the number box holds the trimmed text, so a number of three blanks is
            // left empty.
            EXPECT_EQ(child<QLineEdit>(w, "NUMERO_LOTE")->text(), c.numero.trimmed());
        }
        // processEvents after destroyAll lets any deferred deletions finish before the next case
        // builds new windows.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(OlderLotTest, DatesAreTypedAsDayMonthYearAndShownWithTheMonthsName)
{
    server.on(QStringLiteral("vekSetLotes")).row({"ERRNUM", "ERRDESC"}, {0, QString()});
    auto &w = openLot(true);
    // The window must be active for the focus changes below to move between the boxes and switch
    // their display.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *produccion = child<QLineEdit>(w, "FECHA_PRODUCCION");
    auto *vencimiento = child<QLineEdit>(w, "FECHA_VENCIMIENTO");
    // With no date set, the mask shows only its placeholders.
    EXPECT_EQ(produccion->displayText(), QStringLiteral("__-__-____")) << "no date yet";

    // Typed into the mask, shown in the display form once the box is left.
    produccion->setFocus();
    // The mask supplies the dashes, so eight digits give day 05, month 06 and year 2025.
    QTest::keyClicks(produccion, QStringLiteral("05062025"));
    EXPECT_EQ(ui::ShownDateText(produccion), QStringLiteral("05-06-2025"));
    vencimiento->setFocus();
    // Once focus leaves the box, the date is shown with the month's short name instead of its
    // number.
    EXPECT_EQ(ui::ShownDateText(produccion), QStringLiteral("05-jun-2025"));
    // Back in the box, the mask holds the date for typing again.
    produccion->setFocus();
    // Focus coming back puts the numeric mask in place again, ready for typing.
    EXPECT_EQ(ui::ShownDateText(produccion), QStringLiteral("05-06-2025"));
    // Home followed by "01" overwrites only the day in the mask, leaving month and year, so the
    // box ends up as 01-jun-2025.
    QTest::keyClick(produccion, Qt::Key_Home);
    QTest::keyClicks(produccion, QStringLiteral("01"));
    vencimiento->setFocus();
    EXPECT_EQ(ui::ShownDateText(produccion), QStringLiteral("01-jun-2025"));
    // A date the window writes is shown the same way.
    vencimiento->clearFocus();
    // Text set by code while the box has no focus goes straight to the display form.
    vencimiento->setText(QStringLiteral("31-12-2026"));
    EXPECT_EQ(ui::ShownDateText(vencimiento), QStringLiteral("31-dic-2026"));
    shot(w);

    child<QLineEdit>(w, "NUMERO_LOTE")->setText(QStringLiteral("L-9"));
    child<QLineEdit>(w, "Cantidad")->setText(QStringLiteral("3"));
    save(w);
    // Both dates reach the statement as year-month-day, whichever form they are shown in, and the
    // quantity "3" is sent as 3.
    EXPECT_EQ(server.texts(),
              QStringList{"EXEC vekSetLotes @IDARTICULO='A-100',@NUMERO_LOTE='L-9',@CANTIDAD=3,"
                          "@FECHA_PRODUCCION='2025-06-01',@FECHA_VENCIMIENTO='2026-12-31',@OPCION='N'"});
}

TEST_F(OlderLotTest, TheServersRefusalIsShownAndTheWindowKeepsItsValues)
{
    // A nonzero ERRNUM makes the window show ERRDESC as an ERROR box instead of closing.
    server.on(QStringLiteral("vekSetLotes")).row({"ERRNUM", "ERRDESC"}, {2627, QStringLiteral("LOTE DUPLICADO")});
    OlderLot &w = openLot(true);
    fill(w, QStringLiteral("L-9"), QStringLiteral("3"), QString(), QString());
    shot(w);
    save(w);
    // takeOne expects exactly one box to have been shown.
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("LOTE DUPLICADO"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_EQ(box.icon, ui::Icon::Information);
    // After the server's refusal the window stays loaded and keeps what was typed, so the user can
    // correct it and save again.
    ASSERT_TRUE(ui::FormRegistry::isLoaded<OlderLot>());
    EXPECT_EQ(child<QLineEdit>(w, "NUMERO_LOTE")->text(), QStringLiteral("L-9"));
    EXPECT_EQ(child<QLineEdit>(w, "Cantidad")->text(), QStringLiteral("3"));
}

TEST_F(OlderLotTest, SalirAndTheCloseBoxGiveTheSearchBackWithoutWriting)
{
    // Both the Regresar button and the window's close box go through the same closing path, and
    // each must leave the database untouched.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        const WindowStandIn standIn = WindowStandIn::of<frmArtConStandIn>(QStringLiteral("frmMov_ArtCon"));
        ui::Form &search = Window(QStringLiteral("frmMov_ArtCon"));
        search.showForm();
        search.setEnabled(false);
        OlderLot &w = openLot(false);
        if (closeBox)
            clickCloseBox(w);
        else
            child<QPushButton>(w, "btRegresar")->click();
        processEvents();
        EXPECT_FALSE(ui::FormRegistry::isLoaded<OlderLot>());
        EXPECT_TRUE(search.isEnabled());
        EXPECT_EQ(ui::lastActiveForm(), &search);
        // No statement at all: neither opening nor leaving the window writes or reads.
        EXPECT_TRUE(server.statements().empty());
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

} // namespace
