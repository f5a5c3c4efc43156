/*
 * Writes movement documents of a date range again, as PDF files. imprimir asks the server (option
 * Q) for the documents between the two dates and fills the list with id, warehouse, number and
 * file name. It then makes the output folder and starts the progress display. ImprimirLista takes
 * the list's first row off again and again, exporting each one through the arMov_ReImp report with
 * option I. A failed document is counted and logged, and the count is shown once at the end;
 * startProgress resets both counters, so it must run before ImprimirLista.
 */
#include "printing/frmAdm_Reimpresion.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <vector>

#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/report/Report.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "printing/arMov_ReImp.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

// Format pattern for the current and total counts in the progress labels, applied through
// VbFormat.
const QString kCount = QStringLiteral("##,##");

// Sends only the day, as yyyy-MM-dd text quoted by sqlText, so the statement has the same form
// whatever the user's locale.
QString sentDate(const QDate &date)
{
    return db::sqlText(date.toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace

frmAdm_Reimpresion::frmAdm_Reimpresion()
{
    setObjectName(QStringLiteral("frmAdm_Reimpresion"));
    setCaption(QStringLiteral("Reimpresion de Ingresos"));
    resize(ui::twips(8400), ui::twips(6600));
    auto *layout = new QVBoxLayout(this);
    auto *range = new QHBoxLayout;
    layout->addLayout(range);
    range->addWidget(new QLabel(QStringLiteral("Del:")));
    m_De = ui::addNamed<ui::DateBox>(range, "De");
    range->addWidget(new QLabel(QStringLiteral("Al:")));
    m_A = ui::addNamed<ui::DateBox>(range, "A");
    auto *print = ui::addNamed<QPushButton>(range, "cbImprimir", QStringLiteral("Imprimir"));
    range->addStretch();
    connect(print, &QPushButton::clicked, this, &frmAdm_Reimpresion::imprimir);

    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("IdMovimiento"), 1400);
    m_lvData->addColumn(QStringLiteral("IdBodega"), 1100);
    m_lvData->addColumn(QStringLiteral("Numero"), 1100);
    m_lvData->addColumn(QStringLiteral("Archivo"), 3600);

    m_pbRegistros = ui::addNamed<QProgressBar>(layout, "pbRegistros");
    m_pbRegistros->setTextVisible(false);
    // The current number sits over the gap of blanks the total's label leaves for it.
    auto *registros = ui::addNamed<QWidget>(layout, "fraRegistros");
    m_lblRegistros = new QLabel(registros);
    m_lblRegistros->setObjectName(QStringLiteral("lblRegistros"));
    m_lblActual = new QLabel(registros);
    m_lblActual->setObjectName(QStringLiteral("lblActual"));
    m_lblActual->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // lblActual sits over the eleven blanks that startProgress writes after "Imprimiendo
    // registro": it starts where that text ends and is one blank narrower than the gap.
    // Right-aligned, the number ends just before the blank that precedes "de".
    const QFontMetrics metrics(font());
    const int height = metrics.height() + 4;
    const int gapStart = metrics.horizontalAdvance(QStringLiteral("Imprimiendo registro"));
    const int gapWidth = metrics.horizontalAdvance(QString(11, QLatin1Char(' ')));
    registros->setFixedHeight(height);
    m_lblRegistros->setGeometry(0, 0, ui::twips(7800), height);
    m_lblActual->setGeometry(gapStart, 0, gapWidth - metrics.horizontalAdvance(QLatin1Char(' ')), height);
}

void frmAdm_Reimpresion::onLoad()
{
    m_lblRegistros->clear();
    // The counter shows 0 until a batch starts; both dates default to today.
    m_lblActual->setText(QStringLiteral("0"));
    m_De->setDate(QDate::currentDate());
    m_A->setDate(QDate::currentDate());
}

QString frmAdm_Reimpresion::outputFolder()
{
    // The folder is ReImp inside the program folder; imprimir creates it and exportReImp writes
    // into it.
    return QDir(sys::programFolder()).filePath(QStringLiteral("ReImp"));
}

void frmAdm_Reimpresion::imprimir()
{
    int rows = 0;
    // When the query fails, listed is false and the run stops with the list as it was, because
    // clear runs only after the whole answer has been read.
    const bool listed = Guarded([&] {
        const std::vector<QStringList> documents =
            ColumnTexts(RunSql(QStringLiteral("Exec vekGetMovInv @Opcion='Q', @FechaDel = ") + sentDate(m_De->date()) +
                               QStringLiteral(", @FechaAl = ") + sentDate(m_A->date())),
                        {QStringLiteral("IDMovimiento"), QStringLiteral("IdBodega"), QStringLiteral("Numero"),
                         QStringLiteral("Archivo")});
        m_lvData->clear();
        m_lvData->addItems(documents);
        rows = int(documents.size());
    });
    if (!listed)
        return;
    // An empty range is reported instead of starting a progress bar with a range of zero.
    if (rows == 0) {
        ui::MsgBox(QStringLiteral("No hay registros en ese rango de fechas"));
        return;
    }
    // Every document goes to the one folder: when it cannot be made, none can be written, and the user is
    // told why once rather than shown a count of documents that all failed alike.
    if (!QDir().mkpath(outputFolder())) {
        ShowError(QStringLiteral("No se puede crear la carpeta %1, donde se guardan las reimpresiones.")
                      .arg(QDir::toNativeSeparators(outputFolder())));
        return;
    }
    // startProgress must come first: it sets the bar's range and resets m_counter and m_failed,
    // which the loop increments.
    startProgress(rows);
    ImprimirLista();
}

void frmAdm_Reimpresion::startProgress(int total)
{
    m_pbRegistros->setRange(0, total);
    m_pbRegistros->setValue(0);
    m_lblRegistros->setText(QStringLiteral("Imprimiendo registro") + QString(11, QLatin1Char(' ')) +
                            QStringLiteral("de ") + format::VbFormat(double(total), kCount));
    m_counter = 0;
    m_failed = 0;
}

void frmAdm_Reimpresion::ImprimirLista()
{
    // Row 0 is read and removed on each pass, so the list shrinks as the bar grows, and the loop
    // ends when the list is empty.
    while (m_lvData->count() > 0) {
        ++m_counter;
        m_pbRegistros->setValue(m_counter);
        m_lblActual->setText(format::VbFormat(double(m_counter), kCount));
        // repaint draws the bar and the number at once, since the loop gives the event loop no
        // turn between documents.
        repaint();
        // All four cells are read from row 0 before removeItem drops it: id, warehouse, number and
        // file name, in the order imprimir listed them.
        const int id = m_lvData->text(0).toInt();
        const QString bodega = m_lvData->subItem(0, 1);
        const qint64 numero = m_lvData->subItem(0, 2).toLongLong();
        const QString archivo = m_lvData->subItem(0, 3);
        m_lvData->removeItem(0);
        // A document that cannot be written is counted and the batch goes on.
        try {
            exportReImp(id, bodega, numero, archivo);
        } catch (const std::exception &error) {
            ++m_failed;
            qWarning("Reprint of %s not written: %s", qUtf8Printable(archivo), error.what());
        }
    }
    // For example, 10 documents with 2 failing show the error with 2, then the finished message,
    // which appears either way.
    if (m_failed > 0)
        ShowError(QStringLiteral("NO SE PUDIERON GENERAR %1 DOCUMENTOS").arg(m_failed));
    ui::MsgBox(QStringLiteral("Re Impresion Finalizada"));
}

void frmAdm_Reimpresion::exportReImp(int idMovimiento, const QString &idBodega, qint64 numero, const QString &archivo)
{
    // The server names the file; a name that would leave the folder is refused.
    if (archivo.isEmpty() || QFileInfo(archivo).fileName() != archivo || archivo.contains(QLatin1Char('\\')))
        throw std::runtime_error(
            QStringLiteral("El nombre de archivo \"%1\" queda fuera de la carpeta de las reimpresiones.")
                .arg(archivo)
                .toStdString());
    const QString folder = outputFolder();

    // The watermark takes icon 3 of the common icon list and the logo the icon at gLogoIndex;
    // captions, connection and source are all set before run reads them.
    auto &layout = report::instance<arMov_ReImp>();
    PictureList &pictures = ui::form<zCommon>().ListaDeIconos();
    layout.control(QStringLiteral("WMark")).setPicture(pictures.picture(3).toImage());
    layout.control(QStringLiteral("LogCorp")).setPicture(pictures.picture(gSys.gLogoIndex).toImage());
    layout.control(QStringLiteral("NomCorp")).setCaption(gSys.gNomCorp);
    layout.data().setConnectionString(gLogin.gConnectionString);
    layout.data().setSource(db::Exec(QStringLiteral("Exec vekGetMovInv"))
                                .text(QStringLiteral("OPCION"), QStringLiteral("I"))
                                .num(QStringLiteral("IDMOVIMIENTO"), idMovimiento)
                                .text(QStringLiteral("IDBODEGA"), idBodega)
                                .num(QStringLiteral("NUMERO"), numero));
    layout.control(QStringLiteral("lUsuario")).setCaption(gLogin.gIdUsuario);
    layout.run();
    // The file is the server's name with .PDF added, inside the output folder; archivo "ING-12"
    // becomes ReImp/ING-12.PDF.
    layout.exportPdf(QDir(folder).filePath(archivo + QStringLiteral(".PDF")));
}

} // namespace qinv
