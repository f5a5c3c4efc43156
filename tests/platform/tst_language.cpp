#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "platform/db/OdbcBackend.h"
#include "platform/ui/QtDialogs.h"
#include "support/WindowTest.h"

using qinv::db::withoutDriverPrefixes;

namespace {

struct PrefixCase {
    const char *name;
    const char *shown;
    const char *expected;
};

// What each driver puts before the server's text, and texts that must pass untouched.
constexpr PrefixCase prefixCases[] = {
    {"FreeTDS server error",
     "[FreeTDS][SQL Server]Instrucción DELETE en conflicto con la restricción REFERENCE \"FK_Lotes\".",
     "Instrucción DELETE en conflicto con la restricción REFERENCE \"FK_Lotes\"."},
    {"FreeTDS driver error", "[FreeTDS][SQL Server]Unable to connect to data source",
     "Unable to connect to data source"},
    {"ODBC Driver 18 server error",
     "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]El nombre de objeto 'Bodegas' no es válido.",
     "El nombre de objeto 'Bodegas' no es válido."},
    {"ODBC Driver 18 driver error", "[Microsoft][ODBC Driver 18 for SQL Server]Login timeout expired",
     "Login timeout expired"},
    {"driver manager", "[unixODBC][Driver Manager]Data source name not found and no default driver specified",
     "Data source name not found and no default driver specified"},
    {"SQLite driver", "[SQLite]no such table: NoSuchTable (1)", "no such table: NoSuchTable (1)"},
    {"line breaks and accents kept", "[FreeTDS][SQL Server]LA BODEGA 03 ESTÁ CERRADA\r\nCONSULTE A CONTABILIDAD",
     "LA BODEGA 03 ESTÁ CERRADA\r\nCONSULTE A CONTABILIDAD"},
    {"server text that starts with brackets",
     "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server][dbo].[vekSetLote] espera el parámetro '@IdLote'.",
     "[dbo].[vekSetLote] espera el parámetro '@IdLote'."},
    {"no prefixes", "EL LOTE YA EXISTE", "EL LOTE YA EXISTE"},
    {"brackets inside the text", "NO SE PUEDE ANULAR [TRASLADO 45]", "NO SE PUEDE ANULAR [TRASLADO 45]"},
    {"unclosed bracket", "[FreeTDS sin cerrar", "[FreeTDS sin cerrar"},
    {"empty", "", ""},
};

class DriverPrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(DriverPrefixTest, TheServersTextIsShownAsTheServerWroteIt)
{
    EXPECT_EQ(withoutDriverPrefixes(QString::fromUtf8(GetParam().shown)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DriverPrefixTest, ::testing::ValuesIn(prefixCases), [](const auto &info) {
    std::string name;
    for (const char *c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// The captions of a box's standard buttons without their mnemonics.
QStringList buttonCaptions(QMessageBox &box)
{
    QStringList captions;
    for (QAbstractButton *button : box.buttons())
        captions << button->text().remove(QLatin1Char('&'));
    captions.sort();
    return captions;
}

// Shows a box through the program's real dialogs; `look` sees it while it is
// open, then the box is answered with its escape button.
template <class Look> void whileShown(Look look, std::function<void()> show)
{
    QTimer::singleShot(0, [look] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no box is shown";
        look(*box);
        box->reject();
    });
    show();
}

} // namespace

TEST(LanguageTest, StandardButtonsOfTheProgramsBoxesAreSpanish)
{
    qinv::ui::QtDialogs dialogs;
    QStringList question;
    whileShown(
        [&](QMessageBox &box) {
            question = buttonCaptions(box);
            qinv::test::shot(box, QStringLiteral("pregunta"));
        },
        [&] {
            dialogs.message(QStringLiteral("ARTICULO INGRESADO EXITOSAMENTE, DESEA INGRESAR OTRO ARTICULO?"),
                            QStringLiteral("INGRESAR?"), qinv::ui::Icon::Question, qinv::ui::Buttons::YesNo);
        });
    EXPECT_EQ(question, QStringList({QStringLiteral("No"), QStringLiteral("Sí")}));

    QStringList okCancel;
    whileShown(
        [&](QMessageBox &box) {
            okCancel = buttonCaptions(box);
            qinv::test::shot(box, QStringLiteral("error"));
        },
        [&] {
            dialogs.message(QStringLiteral("Instrucción DELETE en conflicto con la restricción REFERENCE."),
                            QStringLiteral("Error"), qinv::ui::Icon::Information, qinv::ui::Buttons::OkCancel);
        });
    EXPECT_EQ(okCancel, QStringList({QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}));
}

TEST(LanguageTest, TextBoxContextMenuIsSpanish)
{
    QLineEdit box;
    box.setText(QStringLiteral("ABARROTES"));
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList captions;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            captions << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    EXPECT_TRUE(captions.contains(QStringLiteral("Copiar"))) << captions.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Pegar"))) << captions.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(captions.contains(QStringLiteral("Copy")));
}
