/*
 * Tests the presentation rules window opened from the generator over the selected rows. Choosing a
 * rule and pressing update stores a presentation text for each selected product through option 09,
 * shows it in the presentation column, then closes the window. Rule 0 first asks the server to
 * extract the text from each description. The helpers select rows and open the window, choose a
 * rule with its start position, and build the expected store statement.
 */
#include <QPushButton>
#include <QRadioButton>

#include "AdminTest.h"
#include "admin/frmAdm_GeneradorTipos.h"
#include "platform/ini/Ini.h"

namespace qinv::test {
namespace {

class GeneradorTiposTest : public GeneratorTest {
protected:
    // The rules window over the generator's rows `from` to `to`.
    frmAdm_GeneradorTipos &rulesOver(frmAdm_Generador &generator, int from, int to)
    {
        selectRows(generator.grid(), from, to);
        child<QAction>(generator, "GT")->trigger();
        auto *w = ui::FormRegistry::find<frmAdm_GeneradorTipos>();
        if (!w)
            throw std::runtime_error("the rules window did not open");
        return *w;
    }
    // Clicks the radio named opTipos_ plus the rule number, sets the start position and presses
    // update. It then processes events so that a closing window is gone before the checks.
    static void choose(QWidget &w, int rule, const QString &start = {})
    {
        child<QRadioButton>(w, QByteArray("opTipos_" + QByteArray::number(rule)).constData())->click();
        child<QLineEdit>(w, "chrIni")->setText(start);
        child<QPushButton>(w, "btActualizar")->click();
        processEvents();
    }
    static QString store(const char *text, const char *product)
    {
        return QStringLiteral("Exec qOneGetArt @Opcion='09',@Tipo='%1',@IdUsuario='U01',@CodProd='%2'")
            .arg(QLatin1String(text), QLatin1String(product));
    }
};

TEST_F(GeneradorTiposTest, EachRuleStoresAndShowsThePresentationText)
{
    const QString longCode = QStringLiteral("ABC") + QString(30, QLatin1Char('9'));
    // Rule 1 stores the whole code, even the 33-character one. Rule 2 from position 4 stores 12345
    // from ABC12345, nothing from the two-character AB, and only 25 of the 30 nines. Rule 3 drops
    // the common start ACEITE MOTOR wherever it appears, so the second description gives 4L/X.
    const std::vector<QVariantList> rows = {product("ABC12345", "ACEITE MOTOR 1L"),
                                            product("AB", "ACEITE MOTOR 4L/ACEITE MOTOR X"),
                                            product(longCode, "ACEITE MOTOR 5L")};
    const struct {
        int rule;
        QString start;
        QStringList texts;
    } cases[] = {
        {1, {}, {"ABC12345", "AB", longCode}},
        {2, QStringLiteral("4"), {"12345", "", QString(25, QLatin1Char('9'))}},
        {3, {}, {"1L", "4L/X", "5L"}},
    };
    for (const auto &c : cases) {
        server.clear();
        server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "09"}}).rows({});
        auto &generator = generatorWith(rows);
        // Width written for the user before opening, expected on the presentation column
        // afterwards.
        WriteIniValue(gConnections.gIniFile, QStringLiteral("KDXINV-U01"), QStringLiteral("4"), QStringLiteral("2400"));
        auto &w = rulesOver(generator, 1, 3);
        const size_t before = server.statements().size();
        choose(w, c.rule, c.start);
        QStringList expected;
        for (int r = 0; r < 3; ++r)
            expected << store(c.texts[r].toLatin1().constData(), rows[size_t(r)][0].toString().toLatin1().constData());
        EXPECT_EQ(server.textsSince(before), expected) << "rule " << c.rule;
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(generator.grid()->text(r + 1, admin::gcPresentacion), c.texts[r]) << "rule " << c.rule;
        EXPECT_EQ(generator.grid()->colWidthTwips(admin::gcPresentacion), 2400) << "the stored widths are applied";
        EXPECT_EQ(ui::FormRegistry::find<frmAdm_GeneradorTipos>(), nullptr) << "rule " << c.rule;
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(GeneradorTiposTest, ExtractorRunsOnOneConnectionAndWritesItsAnswer)
{
    auto &generator = generatorWith({product("K1", "ACEITE D'ONOFRIO 1L"), product("K2", "GAS 30PSI")});
    server.on(QStringLiteral("qOneRefine"), {{"DesProd", "ACEITE D'ONOFRIO 1L"}}).row({"Tipo"}, {"1L"});
    server.on(QStringLiteral("qOneRefine"), {{"DesProd", "GAS 30PSI"}}).row({"Tipo"}, {"30PSI"});
    server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "09"}}).rows({});
    auto &w = rulesOver(generator, 1, 2);
    const size_t before = server.statements().size();
    const int opened = server.opened();
    choose(w, 0);
    // Extraction and store alternate per product, the description's quote is doubled, and all of
    // it runs on one opened connection.
    EXPECT_EQ(server.textsSince(before),
              QStringList({"Exec qOneRefine @Opcion='01', @DesProd='ACEITE D''ONOFRIO 1L'", store("1L", "K1"),
                           "Exec qOneRefine @Opcion='01', @DesProd='GAS 30PSI'", store("30PSI", "K2")}));
    EXPECT_EQ(server.opened() - opened, 1);
    EXPECT_EQ(generator.grid()->text(2, admin::gcPresentacion), QStringLiteral("30PSI"));
}

TEST_F(GeneradorTiposTest, RulesThatCannotApplySendNothing)
{
    auto &generator = generatorWith({product("K1", "ACEITE 1L"), product("K2", "JABON")});

    // No rule chosen: the window stays.
    auto &w = rulesOver(generator, 1, 2);
    // This count is kept for the final check, so every attempt below must send nothing.
    size_t before = server.statements().size();
    // With no rule chosen, the button sends nothing and the window stays.
    child<QPushButton>(w, "btActualizar")->click();
    EXPECT_NE(ui::FormRegistry::find<frmAdm_GeneradorTipos>(), nullptr);

    // Rule 2 needs a start position of at least 1.
    for (const QString &start : {QString(), QStringLiteral("0")}) {
        choose(w, 2, start);
        EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("INGRESE UNA POSICION INICIAL MAYOR A CERO"));
        EXPECT_NE(ui::FormRegistry::find<frmAdm_GeneradorTipos>(), nullptr);
    }
    shot(w, QStringLiteral("tipos"));

    // Rule 3 over descriptions without a common start, and over one row.
    choose(w, 3);
    EXPECT_EQ(ui::FormRegistry::find<frmAdm_GeneradorTipos>(), nullptr) << "the window closes all the same";
    processEvents();
    choose(rulesOver(generator, 1, 1), 3);
    EXPECT_EQ(server.textsSince(before), QStringList());
    EXPECT_EQ(generator.grid()->text(1, admin::gcPresentacion), QString());
}

} // namespace
} // namespace qinv::test
