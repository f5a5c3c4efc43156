/*
 * Tests the FEL exchange viewer zJSON and the SOAP test window zXML. zJSON::ShowExchange fills the
 * viewer's three text tabs, and its save button writes them as three Latin-1 files named after the
 * reference into the folder the save dialog returns. Resizing keeps fixed margins around the tabs
 * and their boxes. zXML posts the typed XML to the listener URL of the FelServices value that its
 * fixture installs before each test and removes afterwards.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "invoicing/fel/FelServices.h"
#include "invoicing/print/zJSON.h"
#include "invoicing/print/zXML.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// If the file cannot be opened, "(missing)" is returned, so a missing file fails the comparison
// with a readable value instead of matching an empty expectation.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

class zJSONTest : public WindowTest {
protected:
    // Opens the viewer with the given reference, an XML text with CRLF line ends and an ñ, a sent
    // JSON and a received JSON. The -1 is passed as the tab argument.
    zJSON &filled(const QString &reference)
    {
        return zJSON::ShowExchange({reference, QStringLiteral("<dte:GTDocumento>\r\n  <dte:SAT>Año</dte:SAT>\r\n"),
                                    QStringLiteral(R"({"llave":"********","archivo":"PD94"})"),
                                    QStringLiteral(R"({"resultado":"false"})"), -1});
    }
    void save(zJSON &w) { QTest::mouseClick(child<QPushButton>(w, "cGrabar"), Qt::LeftButton); }

    // Every save in these tests is answered with a path inside this folder, and QTemporaryDir
    // deletes it at the end of the test.
    QTemporaryDir dir;
};

// The caption, the three tab titles, and the bytes and names of the three saved files are checked.
TEST_F(zJSONTest, SavesTheThreeTextsInLatin1WithOneLineEndEach)
{
    zJSON &w = filled(QStringLiteral("FEL-77"));
    EXPECT_EQ(w.caption(), QLatin1String("FEL GT"));
    const QTabWidget *tabs = child<QTabWidget>(w, "SSTab1");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QLatin1String("XML"));
    EXPECT_EQ(tabs->tabText(1), QLatin1String("JSONEnviado"));
    EXPECT_EQ(tabs->tabText(2), QLatin1String("JSONRecibido"));
    shot(w);
    // A file of that name is replaced without a question.
    QFile old(dir.filePath(QStringLiteral("FEL-77.xml")));
    // A 4000-byte file already named FEL-77.xml must end up holding only the new text. Bytes kept
    // or appended would fail the comparison below.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4000, 'x'));
    old.close();

    // The chosen file name is "archivo.xml", but the files are named after the reference "FEL-77".
    // Only the folder of the answer is used.
    dialogs.answerFile(dir.filePath(QStringLiteral("archivo.xml")));
    save(w);

    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.kind, Box::Kind::SaveFile);
    EXPECT_EQ(box.title, QLatin1String("Select a directory"));
    // The save dialog is offered "archivo" as the name.
    EXPECT_EQ(box.value, QLatin1String("archivo"));
    // The ñ is written as the single Latin-1 byte 0xF1. The XML already ends with CRLF and gets
    // one more, so it ends with two. Each JSON gets exactly one.
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("FEL-77.xml"))),
              QByteArray("<dte:GTDocumento>\r\n  <dte:SAT>A\xF1o</dte:SAT>\r\n\r\n"));
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("FEL-77-JsonE.json"))),
              QByteArray(R"({"llave":"********","archivo":"PD94"})"
                         "\r\n"));
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("FEL-77-JsonR.json"))), QByteArray(R"({"resultado":"false"})"
                                                                                       "\r\n"));
    // Exactly three files exist: the old FEL-77.xml was replaced, not kept beside a new one, and
    // nothing was written as archivo.xml.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

// The filled viewer is saved three times: cancelled, into the test folder, and into a folder that
// does not exist.
TEST_F(zJSONTest, EmptyReferenceCancelAndUnwritableFolder)
{
    zJSON &w = filled(QString());
    // Cancel: nothing written, nothing shown.
    dialogs.answerFile(QString());
    save(w);
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::SaveFile);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // An empty reference still names three files.
    dialogs.answerFile(dir.filePath(QStringLiteral("archivo")));
    save(w);
    dialogs.takeOne();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"-JsonE.json", "-JsonR.json", ".xml"}));

    // A folder that does not exist: one box per file, each file still tried.
    const QString missing = dir.filePath(QStringLiteral("no/existe/"));
    dialogs.answerFile(missing + QStringLiteral("archivo.xml"));
    save(w);
    // shown() keeps every box of the test. The two earlier save dialogs come first, then the third
    // dialog at index 2, then one error box per file at indexes 3 to 5.
    const std::vector<Box> &boxes = dialogs.shown();
    ASSERT_EQ(boxes.size(), 6u) << "two saves, then the dialog and three files";
    EXPECT_EQ(boxes[2].kind, Box::Kind::SaveFile);
    const QString names[] = {QStringLiteral(".xml"), QStringLiteral("-JsonE.json"), QStringLiteral("-JsonR.json")};
    for (int i = 0; i < 3; ++i) {
        // Each error names the full path tried, the missing folder followed by the empty reference
        // and that file's suffix, in the order xml, sent JSON, received JSON.
        EXPECT_EQ(boxes[size_t(3 + i)].text, QStringLiteral("NO SE PUDO GRABAR EL ARCHIVO ") + missing + names[i]);
        EXPECT_EQ(boxes[size_t(3 + i)].title, QLatin1String("Error"));
    }
}

// Margins are given in twips and checked in pixels: 480 twips is 32 px and 1320 is 88 px, so a 900
// by 800 window gives tabs of 868 by 712.
TEST_F(zJSONTest, ResizeKeepsTheMarginsUnlessMinimised)
{
    zJSON &w = filled(QStringLiteral("R"));
    const auto *tabs = child<QTabWidget>(w, "SSTab1");
    w.resize(900, 800);
    // 480 and 1320 twips from the window, 480 and 720 more for the boxes.
    EXPECT_EQ(tabs->size(), QSize(900 - 32, 800 - 88));
    // The three text boxes lose a further 32 and 48 px: 900 - 64 = 836 wide and 800 - 136 = 664
    // high.
    for (const char *name : {"txtXML", "jsonE", "jsonR"})
        EXPECT_EQ(child<QPlainTextEdit>(w, name)->size(), QSize(900 - 64, 800 - 136)) << name;

    // While minimised, a resize leaves the tabs at the 868 by 712 of the last normal size.
    w.showMinimized();
    w.resize(600, 500);
    EXPECT_EQ(tabs->size(), QSize(868, 712));

    w.showNormal();
    // At 20 by 20, the sums would be negative (20 - 32 = -12), and every size is held at zero.
    w.resize(20, 20);
    EXPECT_EQ(tabs->size(), QSize(0, 0));
    EXPECT_EQ(child<QPlainTextEdit>(w, "jsonR")->size(), QSize(0, 0));
}

// A second call finds the window already open and reuses it. std::nullopt leaves the reference and
// the XML as the first call set them, while the given fields and the tab index replace theirs.
TEST_F(zJSONTest, ACallerFillsOnlyWhatItHasAndChoosesTheTab)
{
    filled(QStringLiteral("FEL-1"));
    zJSON &w = zJSON::ShowExchange(
        {std::nullopt, std::nullopt, QStringLiteral("{\"a\":1}"), QStringLiteral("{\"estado\":\"RECHAZADO\"}"), 2});
    EXPECT_EQ(&w, ui::FormRegistry::find<zJSON>());
    EXPECT_EQ(w.Referencia()->text(), QLatin1String("FEL-1"));
    // Read back, the XML has LF line ends where the CRLF text was given.
    EXPECT_EQ(w.txtXML()->toPlainText(), QStringLiteral("<dte:GTDocumento>\n  <dte:SAT>Año</dte:SAT>\n"));
    EXPECT_EQ(w.jsonE()->toPlainText(), QLatin1String("{\"a\":1}"));
    // Passing 2 selects the third tab, JSONRecibido.
    EXPECT_EQ(w.SSTab1()->currentIndex(), 2);
}

// ---------------------------------------------------------------- SOAP test window

class zXMLTest : public WindowTest {
protected:
    // The window reads its URLs from the installed FelServices, so they are installed before any
    // test opens it.
    void SetUp() override
    {
        WindowTest::SetUp();
        setFelServicesForTests(&services);
    }
    // The pointer is removed before the base tear-down, so nothing later keeps the address of this
    // fixture's member.
    void TearDown() override
    {
        setFelServicesForTests(nullptr);
        WindowTest::TearDown();
    }
    // Only the third URL, the listener, is checked by the test below.
    const FelServices services{QStringLiteral("https://firma.test"), QStringLiteral("https://certifica.test"),
                               QStringLiteral("https://soap.test/listener")};
};

// Each case is one click on cInfile and sends one request. The ñ goes out as its two UTF-8 bytes.
// Malformed XML and empty text are still posted, but with an empty body.
TEST_F(zXMLTest, InCaePostsTheDocumentAndShowsTheAnswer)
{
    auto &w = open<zXML>();
    EXPECT_EQ(w.caption(), QLatin1String("InCae"));
    const struct {
        QString typed;
        QByteArray body;
    } cases[] = {
        {QStringLiteral("<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"s\"><a>Año</a></soap:Envelope>"),
         "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"s\"><a>A\xC3\xB1o</a></soap:Envelope>"},
        {QStringLiteral("<a><b></a>"), ""},
        {QString(), ""},
    };
    for (const auto &c : cases) {
        w.txtXML()->setPlainText(c.typed);
        // One answer is queued before each click, and rXML must show it after every case.
        http.answer("<respuesta>OK</respuesta>");
        QTest::mouseClick(child<QPushButton>(w, "cInfile"), Qt::LeftButton);
        const net::HttpRequest &r = http.last();
        EXPECT_EQ(r.url, QLatin1String("https://soap.test/listener"));
        EXPECT_EQ(r.contentType, std::optional<QByteArray>("text/xml; charset=utf-8"));
        // SOAPAction is the only header set, and its value is the listener URL itself.
        EXPECT_EQ(FakeHttp::headerNames(r), QList<QByteArray>{"SOAPAction"});
        EXPECT_EQ(FakeHttp::header(r, "SOAPAction"), "https://soap.test/listener");
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(w.rXML()->toPlainText(), QLatin1String("<respuesta>OK</respuesta>"));
    }
    // The other buttons do nothing.
    for (const char *name : {"cInNit", "cBuscarXML", "Decode", "cG4S"})
        QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
    // The four other buttons add no request to the three sent and show no box.
    EXPECT_EQ(http.requests().size(), 3u);
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
