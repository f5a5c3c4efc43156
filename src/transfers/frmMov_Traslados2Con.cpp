/*
 * Lists transfers in a grid, reading them with the SQL statement kept in a hidden label, and runs
 * the toolbar actions on the selected row: filter, new, open, release and print. onLoad starts
 * with the current month up to today. setListStatement replaces the statement, and getTraslados2
 * reads again with whatever it holds. Opening first asks the server whether the transfer may be
 * opened, and a release holds a database lock only while its one statement runs. Printing builds a
 * slip from the row, a QR picture and the server's print record, and sends it to the chosen
 * printer.
 */
#include "transfers/frmMov_Traslados2Con.h"

#include <QAction>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "platform/codes/Codes.h"
#include "platform/report/PrintSink.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Twips.h"
#include "shell/Bloqueos.h"
#include "shell/CDlg.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "transfers/LineEntry.h"
#include "transfers/TrasladoSlip.h"
#include "transfers/TrasladosSql.h"
#include "transfers/frmMov_Traslados2Data.h"
#include "transfers/frmMov_Traslados2Filtro.h"
#include "transfers/frmMov_Traslados2New.h"

namespace qinv {

namespace {

// The process name under which the database lock for a release is taken.
const QString lockProcess = QStringLiteral("TRAS");

std::vector<GridColumn> listColumnsTraslados2Con()
{
    return {
        {.heading = QStringLiteral("Numero"), .field = QStringLiteral("Numero"), .alignment = Qt::AlignLeft},
        {.heading = QStringLiteral("Fecha"),
         .field = QStringLiteral("Fecha"),
         .textFormat = QStringLiteral("dd-MMM-yyyy"),
         .alignment = Qt::AlignHCenter},
        {.heading = QStringLiteral("Sale de:"), .field = QStringLiteral("SaleDe")},
        {.heading = QStringLiteral("Entra en:"), .field = QStringLiteral("EntraEn")},
        {.heading = QStringLiteral("Estado"), .field = QStringLiteral("Status")},
    };
}

// The printer the slips go to when the one chosen is not installed: the last
// one that matched, at first the system's default.
QString &currentPrinter()
{
    // A function-local static, so the last matching printer carries over from one print to the
    // next.
    static QString name;
    return name;
}

const QString slipFooter = QStringLiteral("Documento de control interno de traslados");

// The lock of a release, given back when the release ends, however it ends.
class ReleaseLock {
public:
    explicit ReleaseLock(int idLock) : m_idLock(idLock) {}
    // Runs on scope exit, so the lock is given back even when the release statement throws; an
    // error while giving it back is kept inside Guarded and does not leave the destructor.
    ~ReleaseLock()
    {
        Guarded([this] { ReleaseDbLock(m_idLock); });
    }
    // Not copyable, so one lock is never given back twice.
    ReleaseLock(const ReleaseLock &) = delete;
    ReleaseLock &operator=(const ReleaseLock &) = delete;

private:
    int m_idLock;
};

} // namespace

frmMov_Traslados2Con::frmMov_Traslados2Con()
{
    setObjectName(QStringLiteral("frmMov_Traslados2Con"));
    setCaption(QStringLiteral("Traslados 2.0"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = ui::AddToolbar(layout);
    // "Anular" and "Registro" start nothing.
    const auto nothing = [] {};
    ui::AddToolButtons(m_toolbar, this,
                       {
                           {"F", "Filtro", {}, QStyle::SP_FileDialogContentsView, [this] { filtro(); }},
                           {"N", "Nuevo", {}, QStyle::SP_FileIcon, [this] { nuevo(); }},
                           {"M", "Modificar", {}, QStyle::SP_FileDialogDetailedView, [this] { OpenTraslado(); }},
                           {"Li", "Liberar", {}, QStyle::SP_DialogApplyButton, [this] { ReleaseTraslado(); }},
                           {"A", "Anular", {}, QStyle::SP_DialogCancelButton, nothing},
                           {"I", "Imprimir", {}, QStyle::SP_DialogSaveButton, [this] { PrintTraslado(); }},
                           {"L", "Registro", {}, QStyle::SP_FileDialogInfoView, nothing},
                           {"S", "Salida", {}, QStyle::SP_ArrowBack, nullptr},
                       });

    m_gSQL = ui::named<QLabel>("gSQL", this);
    m_gSQL->hide();
    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    SetupGrid(m_vsData, listColumnsTraslados2Con());
    // Widths in twips, one per grid column, with the first for the narrow fixed column.
    const int widths[] = {135, 1185, 1140, 1710, 960, 1335};
    for (int c = 0; c < int(std::size(widths)); ++c)
        m_vsData->setColWidthTwips(c, widths[c]);
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectRows);

    resize(ui::twips(9600), ui::twips(6600));
}

void frmMov_Traslados2Con::onLoad()
{
    // The workstation's clock, not the server's.
    const QDate today = QDate::currentDate();
    // From the first of the current month up to today, so on the 17th of a month the list covers
    // days 1 to 17.
    setListStatement(traslados::list2OpeningSql(QDate(today.year(), today.month(), 1), today));
    getTraslados2();
}

QString frmMov_Traslados2Con::listStatement() const
{
    return m_gSQL->text();
}

void frmMov_Traslados2Con::setListStatement(const QString &sql)
{
    m_gSQL->setText(sql);
}

void frmMov_Traslados2Con::getTraslados2()
{
    Guarded([this] {
        const db::Recordset rs = RunSql(listStatement());
        FillGrid(m_vsData, listColumnsTraslados2Con(), rs);
        m_vsData->autoSizeCols(1);
    });
}

bool frmMov_Traslados2Con::hasSelectedRow() const
{
    return HasCurrentDataRow(m_vsData);
}

int frmMov_Traslados2Con::selectedNumero() const
{
    // The Numero cell of the current row, turned into a number by lineId.
    return traslados::lineId(m_vsData->text(m_vsData->row(), ColNumero), QStringLiteral("número del traslado"));
}

void frmMov_Traslados2Con::filtro()
{
    Guarded([this] { frmMov_Traslados2Filtro::openFor(*this); });
}

void frmMov_Traslados2Con::nuevo()
{
    Guarded([this] { frmMov_Traslados2New::openFrom(*this, ui::CallerOnOpen::Disable); });
}

void frmMov_Traslados2Con::OpenTraslado()
{
    if (!hasSelectedRow())
        return;
    Guarded([this] {
        const int numero = selectedNumero();
        // The server answers with an error text; any non-empty text blocks the opening and is
        // shown instead.
        const QString error = traslados::readErrorText(RunSql(traslados::openCheck2Sql(numero)));
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        frmMov_Traslados2Data::openFor(*this, numero);
    });
}

void frmMov_Traslados2Con::ReleaseTraslado()
{
    if (!hasSelectedRow())
        return;
    Guarded([this] {
        const int row = m_vsData->row();
        const int numero = selectedNumero();
        const int idLock = AcquireDbLock(0, lockProcess, QString(), numero);
        // A lock id of 0 means the lock was not taken, so nothing is released.
        if (idLock == 0)
            return;
        QString error;
        {
            // The inner block gives the lock back before any error is shown, so an open message
            // box does not keep the transfer locked.
            const ReleaseLock held(idLock);
            error = traslados::readErrorText(RunSql(traslados::release2Sql(numero, gLogin.gIdUsuario)));
        }
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        // The list is not read again: the row says what happened.
        m_vsData->setText(row, ColEstado, QStringLiteral("Liberado"));
    });
}

void frmMov_Traslados2Con::PrintTraslado()
{
    // Cleared first, so a print that stops early leaves no printer name from an earlier print.
    gOther.gTrasladoPrinter.clear();
    if (!hasSelectedRow())
        return;
    Guarded([this] {
        const int row = m_vsData->row();
        traslados::SlipValues values;
        values.numero = m_vsData->text(row, ColNumero);
        values.fecha = m_vsData->text(row, ColFecha);
        values.saleDe = m_vsData->text(row, ColSaleDe);
        values.entraEn = m_vsData->text(row, ColEntraEn);
        const int numero = selectedNumero();

        // The picture is written before the dialog, and stays written after a cancel.
        const QString qrFile = traslados::SlipQrFile();
        codes::QrCodeToFile(qrFile, traslados::SlipQrText(gSys.gIdCliente, gSys.gIdAgencia, values.numero), 1, 3, 2);

        CDlg dialog;
        dialog.ShowPrinter(-1);
        // A canceled dialog leaves the name empty, and the print stops before anything is sent.
        if (!dialog.Canceled())
            gOther.gTrasladoPrinter = dialog.DeviceName();
        if (gOther.gTrasladoPrinter.isEmpty())
            return;
        const QStringList installed = ui::dialogs().printerNames();
        // Names are compared with blanks trimmed; when nothing matches, currentPrinter keeps the
        // last printer that did.
        for (const QString &name : installed) {
            if (name.trimmed() == gOther.gTrasladoPrinter.trimmed()) {
                currentPrinter() = name;
                break;
            }
        }

        traslados::SlipDocument slip;
        slip.setFont(traslados::slipTitleFont);
        // The corporate name is wrapped into pieces that fit the slip and printed in the title
        // font.
        for (const QString &piece : traslados::WrapSlipText(TrimBlanks(gSys.gNomCorp)))
            slip.print(piece);
        // The server records the print and answers what the slip shows of it.
        const db::Recordset rs = RunSql(traslados::slip2Sql(gLogin.gIdUsuario, numero));
        // Liberado and the print date stay raw values for SlipLines to format, while the text
        // fields fall back to empty.
        values.liberado = rs[QStringLiteral("Liberado")].value();
        values.notas = rs[QStringLiteral("Notas")].textOr(QString());
        values.usuario = rs[QStringLiteral("Usuario")].textOr(QString());
        values.idEquipo = rs[QStringLiteral("IdEquipo")].textOr(QString());
        values.fechaImpresion = rs[QStringLiteral("Fecha")].value();
        slip.setFont(traslados::slipFont);
        for (const QString &line : traslados::SlipLines(values))
            slip.print(line);
        slip.print(QString());
        slip.printPicture(qrFile, 2);
        slip.moveDown(4);
        slip.print(slipFooter);

        report::PrintRequest request;
        request.printerName = currentPrinter();
        request.documentName = QStringLiteral("Traslado ") + values.numero;
        // The document goes to the printer by name, with the transfer number in its title.
        report::printSink().print(slip.document(), request);
    });
}

} // namespace qinv
