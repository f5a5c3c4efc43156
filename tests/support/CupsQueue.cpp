/*
 * Drives the local CUPS scheduler over IPP for print tests. It checks that the PDF queue is ready,
 * lists the user's jobs, finds where cups-pdf writes its files from the cups-pdf configuration,
 * and reads page sizes and codes back from a PDF with pdfinfo, pdftoppm and zbarimg.
 * printOnPdfQueue uses all of these in order: it checks the queue, notes the highest job id,
 * prints directly, then polls until its own job ends and its PDF appears, cancelling a job left in
 * the queue. Failures are reported through ADD_FAILURE with an empty result or nullptr, so the
 * calling test goes on.
 */
#include "support/CupsQueue.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <pwd.h>

#include <algorithm>
#include <limits>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QXmlStreamReader>

#include "platform/report/PrintSink.h"
#include "platform/report/Report.h"
#include "platform/ui/QtDialogs.h"
#include "support/FakeDialogs.h"

namespace qinv::test {

namespace {

// cups-pdf turns a job into a PDF in well under a second; a job still there
// after this long is stuck.
constexpr int jobDeadlineMs = 10000;

// One job's attributes from a job listing; an id of 0 means no job-id was read.
struct Job {
    int id = 0;
    QString name;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    int impressions = 0;
    QStringList reasons;
    QString message;
};

QString queueUri()
{
    char uri[HTTP_MAX_URI];
    // An ipp URI on localhost at the configured IPP port, with the queue name escaped into the
    // path.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     pdfQueueName().toUtf8().constData());
    return QString::fromUtf8(uri);
}

QString lastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

using Response = std::unique_ptr<ipp_t, decltype(&ippDelete)>;

Response send(ipp_t *request)
{
    // cupsDoRequest frees the request; the response is freed by ippDelete and is null when no
    // answer came.
    return Response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"), &ippDelete);
}

bool failed(const Response &response)
{
    // IPP success codes run up to successful-ok-conflicting; anything above is an error.
    return !response || cupsLastError() > IPP_STATUS_OK_CONFLICTING;
}

QStringList strings(ipp_attribute_t *attr)
{
    QStringList values;
    // Every value of a multi-valued attribute, such as job-state-reasons.
    for (int i = 0; i < ippGetCount(attr); ++i)
        values << QString::fromUtf8(ippGetString(attr, i, nullptr));
    return values;
}

// The current user's jobs on the queue, finished ones included.
std::vector<Job> queueJobs(QString &error)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, queueUri().toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // "all" keeps finished jobs in the list, so a job that ends between two polls is still found;
    // my-jobs limits the list to the requesting user.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    static const char *const wanted[] = {"job-id",
                                         "job-name",
                                         "job-state",
                                         "job-state-reasons",
                                         "job-impressions-completed",
                                         "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)), nullptr,
                  wanted);
    const Response response = send(request);
    std::vector<Job> jobs;
    if (failed(response)) {
        // The caller must check error, since an empty list also means no jobs.
        error = QStringLiteral("the scheduler did not list the jobs of %1: %2").arg(pdfQueueName(), lastCupsError());
        return jobs;
    }
    Job job;
    // The response holds each job as a run of job-group attributes, separated by nameless
    // separators or other groups. Any such break closes the current job, and a run without a
    // job-id is dropped.
    auto flush = [&] {
        if (job.id > 0)
            jobs.push_back(job);
        job = Job();
    };
    for (ipp_attribute_t *a = ippFirstAttribute(response.get()); a; a = ippNextAttribute(response.get())) {
        const char *name = ippGetName(a);
        if (ippGetGroupTag(a) != IPP_TAG_JOB || !name) {
            flush();
            continue;
        }
        const QByteArray key(name);
        if (key == "job-id")
            job.id = ippGetInteger(a, 0);
        else if (key == "job-name")
            job.name = QString::fromUtf8(ippGetString(a, 0, nullptr));
        else if (key == "job-state")
            job.state = ipp_jstate_t(ippGetInteger(a, 0));
        else if (key == "job-impressions-completed")
            job.impressions = ippGetInteger(a, 0);
        else if (key == "job-state-reasons")
            job.reasons = strings(a);
        else if (key == "job-printer-state-message")
            job.message = QString::fromUtf8(ippGetString(a, 0, nullptr));
    }
    // The last job has no separator after it.
    flush();
    return jobs;
}

QString stateName(ipp_jstate_t state)
{
    // The keyword for the state, such as "completed" or "aborted".
    return QString::fromUtf8(ippEnumString("job-state", state));
}

QString describe(const Job &job)
{
    // For example, "job 7 (name) is aborted", followed by any reasons and the printer's message.
    QString text = QStringLiteral("job %1 (%2) is %3").arg(job.id).arg(job.name, stateName(job.state));
    if (!job.reasons.isEmpty())
        text += QStringLiteral(", ") + job.reasons.join(QStringLiteral(", "));
    if (!job.message.isEmpty())
        text += QStringLiteral(": ") + job.message;
    return text;
}

QString userHome()
{
    // The CUPS user's home from the password database, or the process's own home when that user is
    // unknown.
    const passwd *pw = getpwnam(cupsUser());
    return pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath();
}

// The file cups-pdf reads for the queue: its own one when there is one, in
// the scheduler's configuration folder.
QString configFile()
{
    // CUPS_SERVERROOT replaces /etc/cups when set.
    const QDir root(qEnvironmentVariable("CUPS_SERVERROOT", QStringLiteral("/etc/cups")));
    const QString own = root.filePath(QStringLiteral("cups-pdf-%1.conf").arg(pdfQueueName()));
    // For QINV_PDF, cups-pdf-QINV_PDF.conf if it exists, otherwise the shared cups-pdf.conf.
    return QFileInfo::exists(own) ? own : root.filePath(QStringLiteral("cups-pdf.conf"));
}

QString runTool(const QString &program, const QStringList &arguments, QString &error)
{
    QProcess tool;
    tool.start(program, arguments);
    // A 30-second timeout, a crash or a nonzero exit all count as failures; error gets the command
    // line, Qt's error text and stderr, and the result is empty.
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        error = QStringLiteral("%1 %2 failed: %3%4")
                    .arg(program, arguments.join(QLatin1Char(' ')), tool.errorString(),
                         QString::fromLocal8Bit(tool.readAllStandardError()));
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString pdfOf(int jobId)
{
    // The queue labels every file with its job: "title-job_N.pdf".
    const QRegularExpression label(QStringLiteral("(^|-)job_%1[-.]").arg(jobId));
    const QDir folder(pdfQueueOutputFolder());
    for (const QString &name : folder.entryList(QDir::Files))
        if (label.match(name).hasMatch())
            return folder.filePath(name);
    return {};
}

} // namespace

QString pdfQueueName()
{
    return QStringLiteral("QINV_PDF");
}

QString otherQueueName()
{
    return QStringLiteral("QINV_OTRA");
}

void useInstalledPrinters(FakeDialogs &dialogs)
{
    ui::QtDialogs system;
    dialogs.printers = system.printerNames();
    dialogs.defaultPrinter = system.defaultPrinterName();
}

QString pdfQueueProblem()
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, queueUri().toUtf8().constData());
    static const char *const wanted[] = {"printer-state", "printer-is-accepting-jobs", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)), nullptr,
                  wanted);
    const Response response = send(request);
    const QString setUp = QStringLiteral(" (scripts/test starts the scheduler and sets the queue up)");
    if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        return QStringLiteral("the CUPS scheduler is not running") + setUp;
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
        return QStringLiteral("the CUPS scheduler has no queue %1").arg(pdfQueueName()) + setUp;
    if (failed(response))
        return QStringLiteral("the CUPS scheduler does not answer for %1: %2").arg(pdfQueueName(), lastCupsError());
    ipp_attribute_t *state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t *accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    ipp_attribute_t *message = ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT);
    const QString why = message ? QString::fromUtf8(ippGetString(message, 0, nullptr)) : QString();
    if (state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED)
        return QStringLiteral("the queue %1 is stopped: %2").arg(pdfQueueName(), why) + setUp;
    if (accepting && !ippGetBoolean(accepting, 0))
        return QStringLiteral("the queue %1 refuses jobs: %2").arg(pdfQueueName(), why) + setUp;
    return {};
}

QString pdfQueueOutputFolder()
{
    // Only "Out" lines count (commented lines start with '#'); the last one wins, then ${HOME} and
    // ${USER} are replaced.
    QString out = QStringLiteral("/var/spool/cups-pdf/${USER}"); // cups-pdf's own default
    QFile file(configFile());
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream lines(&file);
        while (!lines.atEnd()) {
            const QString line = lines.readLine().trimmed();
            if (line.startsWith(QLatin1String("Out ")) || line.startsWith(QLatin1String("Out\t")))
                out = line.mid(4).trimmed();
        }
    }
    out.replace(QLatin1String("${HOME}"), userHome());
    out.replace(QLatin1String("${USER}"), QString::fromLocal8Bit(cupsUser()));
    return out;
}

std::vector<PdfPage> pdfPages(const QString &pdf)
{
    QString error;
    const QString info = runTool(QStringLiteral("pdfinfo"),
                                 {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                  QString::number(std::numeric_limits<int>::max()), pdf},
                                 error);
    if (!error.isEmpty())
        ADD_FAILURE() << error.toStdString();
    std::vector<PdfPage> pages;
    static const QRegularExpression size(QStringLiteral(R"(^Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+) pts)"),
                                         QRegularExpression::MultilineOption);
    static const QRegularExpression rotation(QStringLiteral(R"(^Page\s+(\d+) rot:\s+(\d+))"),
                                             QRegularExpression::MultilineOption);
    for (auto m = size.globalMatch(info); m.hasNext();) {
        const auto match = m.next();
        // Sizes are stored in the order pdfinfo prints them, while rotations are placed by their
        // page number.
        pages.push_back({QSizeF(match.captured(2).toDouble(), match.captured(3).toDouble()), 0});
    }
    for (auto m = rotation.globalMatch(info); m.hasNext();) {
        const auto match = m.next();
        // A page number of 0 wraps to a huge value and fails the bounds check.
        const size_t page = match.captured(1).toUInt() - 1;
        if (page < pages.size()) {
            // At 90 or 270 degrees width and height swap, so 595 x 842 rotated 90 becomes 842 x
            // 595.
            pages[page].rotation = match.captured(2).toInt() % 360;
            if (pages[page].rotation % 180 != 0)
                pages[page].size.transpose();
        }
    }
    return pages;
}

std::vector<PdfCode> pdfCodes(const QString &pdf, int page, int dpi)
{
    QTemporaryDir folder;
    const QString image = folder.filePath(QStringLiteral("page"));
    QString error;
    // -singlefile writes image plus ".png" with no page suffix, which is the name zbarimg reads
    // next.
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
             QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, image},
            error);
    // zbarimg ends with 4 when it finds no code at all: that is an empty answer.
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("-q"), QStringLiteral("--xml"), image + QStringLiteral(".png")});
    // zbarimg's exit code is not checked, only that it finished within 30 seconds.
    if (!error.isEmpty() || !zbar.waitForFinished(30000)) {
        ADD_FAILURE() << (error.isEmpty() ? zbar.errorString() : error).toStdString();
        return {};
    }
    std::vector<PdfCode> codes;
    QString type;
    QString orientation;
    QXmlStreamReader xml(zbar.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Each symbol element sets the type and orientation for the data element that follows it;
        // a code's text is "type:data".
        if (xml.name() == QLatin1String("symbol")) {
            type = xml.attributes().value(QLatin1String("type")).toString();
            orientation = xml.attributes().value(QLatin1String("orientation")).toString();
        } else if (xml.name() == QLatin1String("data")) {
            codes.push_back({type + QLatin1Char(':') + xml.readElementText(), orientation});
        }
    }
    return codes;
}

PrintedJob::~PrintedJob()
{
    // The PDF the queue wrote is deleted along with the object.
    if (!pdf.isEmpty())
        QFile::remove(pdf);
}

std::unique_ptr<PrintedJob> printOnPdfQueue(report::Report &report)
{
    if (const QString problem = pdfQueueProblem(); !problem.isEmpty()) {
        ADD_FAILURE() << problem.toStdString();
        return nullptr;
    }
    // The printer is picked by name, the same way the program picks one.
    if (!report.selectPrinter(pdfQueueName())) {
        ADD_FAILURE() << "the printers the program lists do not hold " << pdfQueueName().toStdString();
        return nullptr;
    }
    QString error;
    // Jobs at or below this id are older, even when they have the same name.
    int last = 0;
    for (const Job &job : queueJobs(error))
        last = std::max(last, job.id);
    if (!error.isEmpty()) {
        ADD_FAILURE() << error.toStdString();
        return nullptr;
    }

    report::setPrintSink(nullptr);
    report.printDirect();

    std::optional<Job> ours;
    QString pdf;
    // A canceled or aborted job ends the wait at once. A completed job ends it only once its PDF
    // is found, which also sets pdf as a side effect.
    auto ended = [&] {
        if (ours && (ours->state == IPP_JSTATE_CANCELED || ours->state == IPP_JSTATE_ABORTED))
            return true;
        return ours && ours->state == IPP_JSTATE_COMPLETED && !(pdf = pdfOf(ours->id)).isEmpty();
    };
    const bool settled = QTest::qWaitFor(
        [&] {
            // Each poll starts afresh; of the newer jobs with the report's name, the last one
            // listed is taken.
            ours.reset();
            for (const Job &job : queueJobs(error))
                if (job.id > last && job.name == report.name())
                    ours = job;
            // A listing error also ends the wait, and is reported below.
            return !error.isEmpty() || ended();
        },
        jobDeadlineMs);
    if (!error.isEmpty()) {
        ADD_FAILURE() << error.toStdString();
        return nullptr;
    }
    if (!ours) {
        ADD_FAILURE() << "no job of " << report.name().toStdString() << " reached " << pdfQueueName().toStdString()
                      << " within " << jobDeadlineMs << " ms";
        return nullptr;
    }
    if (ours->state != IPP_JSTATE_COMPLETED) {
        ADD_FAILURE() << describe(*ours).toStdString() << (settled ? "" : " at the end of the wait");
        // A job stuck in the queue would hold up the ones after it.
        if (ours->state < IPP_JSTATE_CANCELED)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, pdfQueueName().toUtf8().constData(), ours->id, 1);
        return nullptr;
    }
    if (pdf.isEmpty()) {
        ADD_FAILURE() << "job " << ours->id << " completed but no PDF labelled job_" << ours->id << " appeared in "
                      << pdfQueueOutputFolder().toStdString() << " (read from " << configFile().toStdString() << ")";
        return nullptr;
    }
    // From here the PrintedJob owns the PDF file and deletes it when destroyed.
    auto printed = std::make_unique<PrintedJob>();
    printed->id = ours->id;
    printed->impressions = ours->impressions;
    printed->pdf = pdf;
    return printed;
}

} // namespace qinv::test
