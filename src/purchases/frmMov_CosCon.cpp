/*
 * Lists the purchase receipts of the chosen type between two dates and in one state, and carries
 * out the work on the selected one. Each activation runs LoadCompras, which sends the filter to
 * vekGetCompras option C and rebuilds the list with its first row selected. numero() reads the key
 * of the selected row, and every action that needs a receipt stops when it is empty. Opening a
 * header or document window disables this one until that window's closing enables it again.
 * Posting runs vekSetCompras D and then E, and prints the receipt before the list is read again.
 */
#include "purchases/frmMov_CosCon.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "purchases/ReceiptLine.h"
#include "purchases/arMov_CosImp.h"
#include "purchases/frmMov_CosData.h"
#include "purchases/frmMov_CosNew.h"
#include "purchases/frmMov_CosSeleccion.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/frmAdm_Impresora.h"

namespace qinv {

namespace {

// The confirmation shown once both posting steps are accepted, just before the receipt is printed.
const QString kPosted = QStringLiteral("COMPRA ACTUALIZADA EXITOSAMENTE");

// Builds one posting call for `option`. Only the user id is quoted here; tipo and numero go in
// exactly as given. Callers therefore pass them already made ready for SQL, through
// ChosenPurchaseType and compras::WholeKey. For option D the text starts "EXEC vekSetCompras
// @OPCION='D', @IDMOVIMIENTO=", followed by tipo, then ",@NUMERO=" and the number.
QString postingStatement(char option, const QString &tipo, const QString &numero)
{
    return QStringLiteral("EXEC vekSetCompras @OPCION='") + QLatin1Char(option) + QStringLiteral("', @IDMOVIMIENTO=") +
           tipo + QStringLiteral(",@NUMERO=") + numero + QStringLiteral(",@USUARIO=") + db::sqlText(gLogin.gIdUsuario);
}

} // namespace

// Keeps the year and month and sets the day to 1. The 17th of a month gives the 1st of that same
// month, so the default range covers the month so far.
QDate FirstOfMonth(const QDate &today)
{
    return QDate(today.year(), today.month(), 1);
}

frmMov_CosCon::frmMov_CosCon()
{
    setObjectName(QStringLiteral("frmMov_CosCon"));
    setCaption(QStringLiteral("Ingreso de Movimientos"));
    auto *layout = new QVBoxLayout(this);

    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("FECHAS:")));
    filter->addWidget(new QLabel(QStringLiteral("DE:")));
    m_fechaDel = ui::named<ui::DateBox>("FechaDel");
    filter->addWidget(m_fechaDel);
    filter->addWidget(new QLabel(QStringLiteral("A:")));
    m_fechaAl = ui::named<ui::DateBox>("FechaAl");
    filter->addWidget(m_fechaAl);
    filter->addSpacing(ui::twips(360));
    filter->addWidget(new QLabel(QStringLiteral("ESTADO:")));
    m_estado = ui::addNamed<QComboBox>(filter, "Estado");
    filter->addStretch();
    auto *consultar = ui::addNamed<QPushButton>(filter, "cConsultar", QStringLiteral("Consultar"));
    layout->addLayout(filter);

    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("NUMERO"), 1200);
    m_lvData->addColumn(QStringLiteral("FECHA"), 1400);
    m_lvData->addColumn(QStringLiteral("PROVEEDOR"), 4500);
    m_lvData->addColumn(QStringLiteral("USUARIO"), 1200);
    m_lvData->addColumn(QStringLiteral("ESTADO"), 1200);

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Frame1");
    auto *nuevo = ui::addNamed<QPushButton>(buttons, "cNuevo", QStringLiteral("Nuevo"));
    auto *modificar = ui::addNamed<QPushButton>(buttons, "cModificar", QStringLiteral("Modificar"));
    auto *eliminar = ui::addNamed<QPushButton>(buttons, "btEliminar", QStringLiteral("Eliminar"));
    auto *actualizar = ui::addNamed<QPushButton>(buttons, "cActualizar", QStringLiteral("Actualizar"));
    auto *imprimir = ui::addNamed<QPushButton>(buttons, "cImprimir", QStringLiteral("Imprimir"));
    auto *salida = ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida"));

    // Consultar runs inside Guarded, like every database call this window makes.
    connect(consultar, &QPushButton::clicked, this, [this] { Guarded([this] { LoadCompras(); }); });
    connect(nuevo, &QPushButton::clicked, this, &frmMov_CosCon::nuevo);
    connect(modificar, &QPushButton::clicked, this, &frmMov_CosCon::modificar);
    // A double click or Enter on a row opens it exactly as Modificar does.
    connect(m_lvData, &ui::ListView::itemActivated, this, &frmMov_CosCon::modificar);
    connect(eliminar, &QPushButton::clicked, this, &frmMov_CosCon::eliminar);
    connect(actualizar, &QPushButton::clicked, this, &frmMov_CosCon::actualizar);
    connect(imprimir, &QPushButton::clicked, this, &frmMov_CosCon::PreviewCompra);
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
    resize(ui::twips(10800), ui::twips(6600));
}

void frmMov_CosCon::onLoad()
{
    // Cleared first so a repeated load does not append the two states again. LoadCompras sends
    // only the first letter of the chosen text, P or O.
    m_estado->clear();
    m_estado->addItems({QStringLiteral("P - PENDIENTE"), QStringLiteral("O - OPERADO")});
    m_estado->setCurrentIndex(0);
    const QDate today = QDate::currentDate();
    m_fechaDel->setDate(FirstOfMonth(today));
    m_fechaAl->setDate(today);
}

void frmMov_CosCon::onActivate()
{
    Guarded([this] { LoadCompras(); });
}

void frmMov_CosCon::onUnload()
{
    // The hidden type window goes too; its own closing gives the menu back.
    if (auto *types = ui::FormRegistry::find<frmMov_CosSeleccion>())
        types->unload();
}

void frmMov_CosCon::LoadCompras()
{
    // The dates go out as quoted yyyy-MM-dd text, the purchase type as ChosenPurchaseType returns
    // it, and the state as the first letter of the combo.
    const QString sql =
        QStringLiteral("EXEC vekGetCompras @OPCION = 'C', @FECHA_INICIAL=") +
        db::sqlText(m_fechaDel->date().toString(QStringLiteral("yyyy-MM-dd"))) + QStringLiteral(",@FECHA_FINAL=") +
        db::sqlText(m_fechaAl->date().toString(QStringLiteral("yyyy-MM-dd"))) + QStringLiteral(",@IDMOVIMIENTO=") +
        ChosenPurchaseType() + QStringLiteral(",@ESTADO=") + db::sqlText(m_estado->currentText().left(1));
    db::Recordset answer = RunSql(sql);
    std::vector<QStringList> rows;
    for (; !answer.eof(); answer.moveNext())
        rows.push_back({answer[QStringLiteral("NUMERO")].textOr(QString()),
                        FormatOr(answer[QStringLiteral("FECHA")].value(), format::patterns::ShownDate, {}),
                        answer[QStringLiteral("PROVEEDOR")].textOr(QString()),
                        answer[QStringLiteral("USUARIO")].textOr(QString()),
                        answer[QStringLiteral("ESTADO")].textOr(QString())});
    // The list is replaced, not merged. Its first row is selected so that numero() has a receipt
    // at once whenever any rows came back.
    m_lvData->clear();
    m_lvData->addItemsSelectingFirst(rows);
}

QString frmMov_CosCon::numero() const
{
    const int row = m_lvData->selectedRow();
    return m_lvData->count() == 0 || row < 0 ? QString() : m_lvData->text(row);
}

void frmMov_CosCon::nuevo()
{
    Guarded([this] {
        const QString tipo = ChosenPurchaseType();
        auto &header = ui::form<frmMov_CosNew>();
        // gNewRecord is raised before the header window shows. This list stays disabled until that
        // window hands it back.
        gHand.gNewRecord = true;
        setEnabled(false);
        header.lCatalogos()->setText(QStringLiteral("•  ") + windowTitle());
        header.IDMovimiento()->setText(tipo);
        header.showForm();
    });
}

void frmMov_CosCon::modificar()
{
    if (numero().isEmpty())
        return;
    Guarded([this] {
        const QString tipo = ChosenPurchaseType();
        auto &document = ui::form<frmMov_CosData>();
        // For the document window gNewRecord means "read the header at the next activation".
        // frmMov_CosData::onUnload enables this list again and activates it, which reloads it.
        gHand.gNewRecord = true;
        setEnabled(false);
        document.IDMovimiento()->setText(tipo);
        document.Numero()->setText(numero());
        document.showForm();
    });
}

void frmMov_CosCon::eliminar()
{
    // The document selected when the question is asked, whatever the list
    // shows once it is answered.
    const QString selected = numero();
    if (selected.isEmpty())
        return;
    if (!ui::AskYesNo(QStringLiteral("Desea Eliminar el movimiento seleccionado"), QStringLiteral("Eliminar?")))
        return;
    Guarded([&] {
        // Deletion goes through vekGetCompras with option G, and the answer carries any error
        // text. On an error the list is left as it was; otherwise it is read again.
        const db::Recordset answer =
            RunSql(QStringLiteral("Exec vekGetCompras @OPCION='G', @IDMOVIMIENTO=") + ChosenPurchaseType() +
                   QStringLiteral(", @NUMERO=") + compras::WholeKey(selected));
        const QString error = AnswerError(answer);
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        LoadCompras();
    });
}

void frmMov_CosCon::actualizar()
{
    Guarded([this] {
        // The right is asked first, also with an empty list.
        if (!CheckMenuPermission(QStringLiteral("X08"), gLogin.gIdUsuario, false, QStringLiteral("S")) ||
            numero().isEmpty())
            return;
        const QString tipo = ChosenPurchaseType();
        const QString num = compras::WholeKey(numero());
        {
            // Both writes on one connection; a refusal of the first stops the posting.
            DbScope connection;
            for (const char option : {'D', 'E'}) {
                // On a refusal of either step nothing is reported as posted, nothing is printed
                // and the list is not read again.
                if (const auto refusal = ServerRefusal(Execute(postingStatement(option, tipo, num)))) {
                    ShowError(*refusal);
                    return;
                }
            }
        }
        // Printing comes before LoadCompras because PrintCompra takes the number from the selected
        // row. A reload would move the selection to the first row.
        ui::MsgBox(kPosted);
        PrintCompra();
        LoadCompras();
    });
}

void frmMov_CosCon::PreviewCompra()
{
    if (numero().isEmpty())
        return;
    Guarded([this] { printReceipt(Output::Preview); });
}

void frmMov_CosCon::PrintCompra()
{
    if (numero().isEmpty())
        return;
    Guarded([this] { printReceipt(Output::Printer); });
}

void frmMov_CosCon::printReceipt(Output output)
{
    // A direct print sets the global print flag and takes the user's document printer. A preview
    // clears the flag and leaves the printer name as it was.
    const bool direct = output == Output::Printer;
    gOther.gDirectPrint = direct;
    if (direct)
        gOther.gDirectPrinterName = UserDocumentPrinter();
    // Every run starts from the layout as designed.
    auto &receipt = report::Registry::create<arMov_CosImp>();
    // The receipt's data come from vekGetCompras option E for the selected number. The printed
    // banner follows the chosen output.
    receipt.prepare(QStringLiteral("Exec vekGetCompras @OPCION='E', @IDMOVIMIENTO=") + ChosenPurchaseType() +
                        QStringLiteral(", @NUMERO=") + compras::WholeKey(numero()),
                    direct ? arMov_CosImp::Banner::Original : arMov_CosImp::Banner::Reprint);
    // A direct print is closed once it has been sent; a preview is not closed here.
    if (direct) {
        receipt.printDirect();
        receipt.close();
    } else {
        receipt.preview();
    }
}

} // namespace qinv
