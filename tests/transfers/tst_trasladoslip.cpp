// The transfer slip of the second flow: how long texts are broken, what is
// printed in which order and font, the QR picture, and the printer it goes to.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolBar>

#include "platform/report/PageModel.h"
#include "platform/report/PrintSink.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Grid.h"
#include "shell/Formato.h"
#include "shell/Session.h"
#include "support/CupsQueue.h"
#include "support/Scanner.h"
#include "support/WindowTest.h"
#include "transfers/TransfersTest.h"
#include "transfers/TrasladoSlip.h"
#include "transfers/frmMov_Traslados2Con.h"

using namespace qinv;
using namespace qinv::test;
using namespace qinv::traslados;

namespace {

const QString cr = QString(QChar(13));

// ---------------------------------------------------------------------------
// The lines.

TEST(TrasladoSlipTest, LongTextsBreakBefore64AndEveryPieceEndsWithACarriageReturn)
{
    // Sixty-three characters is the longest text that stays in one piece; it still gets the
    // closing carriage return.
    const QString sixtyThree = QString(63, QLatin1Char('A'));
    // Sixty-four characters with the only blank at index 39: the break falls right after that
    // blank, so the first piece is 40 characters including the blank and the second is the 24
    // 'C's.
    const QString spaceAt40 = QString(39, QLatin1Char('B')) + QLatin1Char(' ') + QString(24, QLatin1Char('C'));
    QString words;
    while (words.size() < 150)
        words += QStringLiteral("palabra ");
    // Cutting to 150 and trimming drops any trailing blank, so the notes end on a letter and the
    // last piece has no blank to end on.
    words = words.left(150).trimmed();
    const QString notes = QStringLiteral("Notas: ") + words;
    // With no blank to break on, 150 'X's are cut hard at 63: pieces of 63, 63 and 24 characters.
    const QString run = QString(150, QLatin1Char('X'));
    struct Case {
        const char *name;
        QString text;
        QStringList pieces;
    };
    // The empty-notes case shows that the label trimmed to "Notas:" still gets its carriage
    // return, like any other wrapped text.
    const Case cases[] = {
        {"63 characters", sixtyThree, {sixtyThree + cr}},
        {"64 with a blank at 40", spaceAt40, {spaceAt40.left(40) + cr, spaceAt40.mid(40) + cr}},
        {"150 without a blank", run, {run.left(63) + cr, run.mid(63, 63) + cr, run.mid(126) + cr}},
        {"empty notes", TrimBlanks(QStringLiteral("Notas: ")), {QStringLiteral("Notas:") + cr}},
    };
    // SCOPED_TRACE names the failing case in the test output.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrapSlipText(c.text), c.pieces);
    }

    // Notes of 150 characters with blanks: three pieces or more, each under 64, each ending on its blank.
    const QStringList pieces = WrapSlipText(notes);
    // Each piece except the last must end on a blank, and stripping the carriage returns and
    // joining must give back the notes exactly, so no character is lost or added at a break.
    EXPECT_GE(pieces.size(), 3);
    QString joined;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        ASSERT_TRUE(pieces[i].endsWith(cr));
        const QString piece = pieces[i].chopped(1);
        EXPECT_LT(piece.size(), 64);
        if (i + 1 < pieces.size()) {
            EXPECT_TRUE(piece.endsWith(QLatin1Char(' '))) << piece.toStdString();
        }
        joined += piece;
    }
    EXPECT_EQ(joined, notes);
}

// SlipLines gives every line under the company heading in print order; only "Sale de", "Entra en"
// and "Notas" pass through the wrapping and so carry carriage returns.
TEST(TrasladoSlipTest, TheLinesUnderTheCompanyFollowTheTransferInOrder)
{
    SlipValues v;
    v.numero = QStringLiteral("152");
    v.fecha = QStringLiteral("05-jun-2025");
    // The trailing blanks of the origin are dropped in the printed line.
    v.saleDe = QStringLiteral("CENTRAL  ");
    v.entraEn = QStringLiteral("SUR");
    // A null release prints "Liberado el: " with its blank and no date.
    v.liberado = QVariant();
    v.notas = QString();
    v.usuario = QStringLiteral("ana");
    v.idEquipo = QStringLiteral("CAJA-01");
    // The print time comes out on a 12-hour clock with AM/PM: 09:05:03 gives "09:05:03 AM".
    v.fechaImpresion = QDateTime(QDate(2025, 6, 5), QTime(9, 5, 3));
    // Without a release the label stands alone; empty notes lose their blank.
    EXPECT_EQ(SlipLines(v),
              (QStringList{"Traslado No. 152", "", "De Fecha: 05-jun-2025", "", "Liberado el: ", "", "",
                           "Sale de: CENTRAL" + cr, "Entra en: SUR" + cr, "", "Notas:" + cr, "", "Imprime: ana", "",
                           "Equipo: CAJA-01", "", "Fecha: 05-jun-2025 09:05:03 AM", ""}));
    // The QR text is an https address whose query carries the client id, the agency and the
    // transfer number in that order.
    EXPECT_TRUE(SlipQrText(23, QStringLiteral("01"), QStringLiteral("152"))
                    .endsWith(QStringLiteral("/t/t.asp?c=23&a=01&t=152")));
    EXPECT_TRUE(SlipQrText(23, QStringLiteral("01"), QStringLiteral("152")).startsWith(QStringLiteral("https://")));
}

// ---------------------------------------------------------------------------
// The print from the list.

// The printers of the tests, keeping each document whole.
class DocumentSink final : public report::PrintSink {
public:
    // Each print call keeps its request and document together, in call order, so a test can check
    // both the target printer and the page content.
    std::vector<std::pair<report::PrintRequest, report::Document>> jobs;
    void print(const report::Document &doc, const report::PrintRequest &request) override
    {
        jobs.emplace_back(request, doc);
    }
};

// Each test starts with one signed-in user, fixed company values, a temporary program folder, the
// test print queues in the dialog and two canned server answers.
class SlipPrintTest : public TransfersTest {
protected:
    void SetUp() override
    {
        TransfersTest::SetUp();
        signIn(QStringLiteral("ana"));
        // The company name has blanks at both ends; the slip prints it trimmed.
        gSys.gNomCorp = QStringLiteral("  DISTRIBUIDORA DE PRUEBA, S.A. ");
        // Client 23 and agency "01" become the c= and a= values of the QR address.
        gSys.gIdCliente = 23;
        gSys.gIdAgencia = QStringLiteral("01");
        // Pointing the program folder at the temporary directory makes QR/qr.bmp land where each
        // test can check it.
        sys::setProgramFolder(programDir.path());
        report::setPrintSink(&sink);
        // The print dialog gives back a printer the machine has: the test queues.
        if (const QString problem = pdfQueueProblem(); !problem.isEmpty())
            GTEST_SKIP() << problem.toStdString();
        dialogs.printers = {otherQueueName(), pdfQueueName()};
        dialogs.defaultPrinter = pdfQueueName();
        // The list holds one transfer; "SUR " with a trailing blank checks that the printed
        // destination is trimmed.
        server.on(QStringLiteral("vekGetTraslados2"), {{"Opcion", "01"}})
            .rows({"Numero", "Fecha", "SaleDe", "EntraEn", "Status"},
                  {{152, QDateTime(QDate(2025, 6, 5), QTime(0, 0)), QStringLiteral("CENTRAL"), QStringLiteral("SUR "),
                    QStringLiteral("LIBERADO")}});
        // The release answer gives the 14:07:09 time printed as "02:07:09 PM", the notes "URGENTE
        // " printed trimmed, and the print date.
        server.on(QStringLiteral("vekSetTraslados2"), {{"Opcion", "06"}})
            .row({"Liberado", "Notas", "Usuario", "IdEquipo", "Fecha"},
                 {QDateTime(QDate(2025, 6, 5), QTime(14, 7, 9)), QStringLiteral("URGENTE "), QStringLiteral("ana"),
                  QStringLiteral("CAJA-01"), QDateTime(QDate(2025, 6, 6), QTime(8, 30, 0))});
    }
    void TearDown() override
    {
        // The sink and the temporary folder die with the fixture, so both globals are reset before
        // later tests run.
        report::setPrintSink(nullptr);
        sys::setProgramFolder(QString());
        TransfersTest::TearDown();
    }

    // Opens the list, selects a cell, then marks the query log so sentSinceMark shows only what
    // the print sends.
    frmMov_Traslados2Con &openList()
    {
        auto &w = open<frmMov_Traslados2Con>();
        w.grid()->setCurrentCell(1, 1);
        markSent();
        return w;
    }
    // Printing runs through the toolbar action named "I", as it would from a click.
    void print(frmMov_Traslados2Con &w) { w.toolbar()->findChild<QAction *>(QStringLiteral("I"))->trigger(); }
    QString qrFile() const { return QDir(programDir.path()).filePath(QStringLiteral("QR/qr.bmp")); }

    QTemporaryDir programDir;
    DocumentSink sink;
};

// Accepting the dialog sends only the release query, remembers the chosen printer and produces one
// single-page job.
TEST_F(SlipPrintTest, TheSlipPrintsTheCompanyThenTheServersAnswerThenTheQrCode)
{
    auto &w = openList();
    // The QR folder does not exist beforehand, so finding the file afterwards shows the print made
    // the folder.
    ASSERT_FALSE(QDir(programDir.path()).exists(QStringLiteral("QR")));
    dialogs.answerDialog(true);
    print(w);

    EXPECT_EQ(sentSinceMark(),
              QStringList{QStringLiteral("Exec vekSetTraslados2 @Opcion='06', @IdUsuario='ana', @Numero=152")});
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::Print);
    EXPECT_EQ(gOther.gTrasladoPrinter, pdfQueueName());
    ASSERT_EQ(sink.jobs.size(), 1u);
    const auto &[request, doc] = sink.jobs[0];
    EXPECT_EQ(request.printerName, pdfQueueName());
    ASSERT_EQ(doc.pageCount(), 1);

    struct Printed {
        QString text;
        QString font;
    };
    std::vector<Printed> printed;
    const report::PageItem *picture = nullptr;
    int pictureAfter = -1;
    // Images are set aside with the count of texts printed before them, so the check can tell
    // where the QR picture sits among the lines.
    for (const report::PageItem &item : doc.pages[0].items) {
        if (item.kind == report::ItemKind::Image) {
            picture = &item;
            pictureAfter = int(printed.size());
            continue;
        }
        printed.push_back({item.text, doc.fonts[size_t(item.font)].family});
    }
    // Twenty-one texts: the company, the server's lines, two empty lines, then the footer.
    const QStringList expected = {"DISTRIBUIDORA DE PRUEBA, S.A." + cr,
                                  "Traslado No. 152",
                                  "",
                                  "De Fecha: 05-jun-2025",
                                  "",
                                  "Liberado el: 05-jun-2025 02:07:09 PM",
                                  "",
                                  "",
                                  "Sale de: CENTRAL" + cr,
                                  "Entra en: SUR" + cr,
                                  "",
                                  "Notas: URGENTE" + cr,
                                  "",
                                  "Imprime: ana",
                                  "",
                                  "Equipo: CAJA-01",
                                  "",
                                  "Fecha: 06-jun-2025 08:30:00 AM",
                                  "",
                                  "",
                                  "Documento de control interno de traslados"};
    QStringList texts;
    for (const Printed &p : printed)
        texts << p.text;
    EXPECT_EQ(texts, expected);
    // The company in the larger font; the server's answer, asked after it, in the other.
    EXPECT_EQ(printed[0].font, QStringLiteral("FontB12[255]"));
    for (size_t i = 1; i < printed.size(); ++i)
        EXPECT_EQ(printed[i].font, QStringLiteral("FontB11")) << i;

    // The picture after the closing empty line, 2 cm from the left; the footer 4 cm below its top.
    ASSERT_NE(picture, nullptr);
    // A count of 20 puts the picture after every line but the footer.
    EXPECT_EQ(pictureAfter, int(expected.size()) - 1);
    EXPECT_EQ(picture->x, cmToTwips(2));
    const std::vector<report::PageItem> &items = doc.pages[0].items;
    // The picture and the footer are the last two items, so the item three from the end is the
    // closing empty line the picture sits under.
    const report::PageItem &lastEmpty = items[items.size() - 3];
    EXPECT_EQ(picture->y, lastEmpty.y + lastEmpty.h);
    EXPECT_EQ(items.back().y, picture->y + cmToTwips(4));

    // The missing folder was made, and the picture reads back as the tracking address.
    ASSERT_TRUE(QFileInfo::exists(qrFile()));
    // Decoding the written picture must give exactly the QR text built from the same client,
    // agency and number.
    EXPECT_EQ(scannedText(qrFile()), SlipQrText(23, QStringLiteral("01"), QStringLiteral("152")));
    EXPECT_TRUE(scannedText(qrFile()).endsWith(QStringLiteral("/t/t.asp?c=23&a=01&t=152")));

    // A look at the slip.
    const QString shots = qEnvironmentVariable("QINV_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        report::writePdf(doc, QDir(shots).filePath(QStringLiteral("TrasladoSlip.pdf")));
        const QSize paper = doc.setup.paperSize();
        // The image is a fifteenth of the page size, and the painter scales page coordinates by
        // the same factor so the whole page fits.
        QImage image(paper.width() / 15, paper.height() / 15, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(1.0 / 15, 1.0 / 15);
        report::paintPage(painter, doc, 0);
        painter.end();
        image.save(QDir(shots).filePath(QStringLiteral("TrasladoSlip.png")));
    }
}

// Cancelling the dialog clears the remembered printer, sends no query and prints nothing, yet the
// QR file is still there, so it is written before the dialog is shown.
TEST_F(SlipPrintTest, ACancelledDialogPrintsAndSendsNothingButTheQrCodeIsWritten)
{
    auto &w = openList();
    // A printer left over from before shows that the cancel clears it.
    gOther.gTrasladoPrinter = QStringLiteral("DE ANTES");
    dialogs.answerDialog(false);
    print(w);
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::Print);
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_TRUE(sink.jobs.empty());
    EXPECT_TRUE(gOther.gTrasladoPrinter.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(qrFile()));
}

// The first round has a list but no chosen row; the second reloads an empty list.
TEST_F(SlipPrintTest, WithoutADataRowNothingHappens)
{
    auto &w = openList();
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty list" : "no row chosen");
        if (empty) {
            server.on(QStringLiteral("vekGetTraslados2"), {{"Opcion", "01"}})
                .rows({"Numero", "Fecha", "SaleDe", "EntraEn", "Status"}, {});
            w.getTraslados2();
        }
        // The row -1, column -1 cell leaves no data row chosen.
        w.grid()->setCurrentCell(-1, -1);
        gOther.gTrasladoPrinter = QStringLiteral("DE ANTES");
        markSent();
        print(w);
        EXPECT_TRUE(gOther.gTrasladoPrinter.isEmpty());
        EXPECT_TRUE(newBoxes().empty());
        EXPECT_TRUE(sink.jobs.empty());
        EXPECT_FALSE(QFileInfo::exists(qrFile()));
        // Queries are only forbidden in the first round; in the empty round the check does not
        // apply.
        EXPECT_TRUE(sentSinceMark().isEmpty() || empty);
    }
}

// The remembered printer is the name chosen in the dialog, while the job goes to the installed
// name that matched after trimming, or to the last one listed when none matched.
TEST_F(SlipPrintTest, TheChosenPrinterIsFoundByItsTrimmedNameAndStaysForTheNextSlip)
{
    auto &w = openList();
    const QString listedWithBlanks = QStringLiteral("  ") + pdfQueueName() + QStringLiteral("  ");
    struct Case {
        const char *name;
        QString chosen;
        QStringList installed;
        QString printedOn;
    };
    const Case cases[] = {
        {"listed with blanks around its name",
         pdfQueueName(),
         {otherQueueName() + QStringLiteral("-X"), listedWithBlanks},
         listedWithBlanks},
        {"not among the printers listed: the last one found", otherQueueName(), {listedWithBlanks}, listedWithBlanks},
        {"another listed printer", otherQueueName(), {listedWithBlanks, otherQueueName()}, otherQueueName()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the jobs lets each case expect exactly one job of its own.
        sink.jobs.clear();
        dialogs.defaultPrinter = c.chosen;
        dialogs.printers = c.installed;
        dialogs.answerDialog(true);
        print(w);
        // Taking the boxes shown by this round keeps them from carrying over into the next case.
        newBoxes();
        EXPECT_EQ(gOther.gTrasladoPrinter, c.chosen);
        ASSERT_EQ(sink.jobs.size(), 1u);
        EXPECT_EQ(sink.jobs[0].first.printerName, c.printedOn);
    }
}

} // namespace
