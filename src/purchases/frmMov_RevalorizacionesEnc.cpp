/*
 * Lists the cost revaluations the server holds and acts on the selected one: start a new one, open
 * its lines, delete it, or apply it. Every toolbar button goes through press(), and each action
 * reads the selected number from column 1 of the grid. New and change disable this window before
 * showing the header or lines window, which decide when it comes back. Deleting and applying ask
 * first, run their server calls inside Guarded, and reload the list with getReva. A successful
 * apply also previews the entry and exit documents it made.
 */
#include "purchases/frmMov_RevalorizacionesEnc.h"

#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Twips.h"
#include "purchases/ReceiptLine.h"
#include "purchases/frmMov_RevalorizacionesDet.h"
#include "purchases/frmMov_RevalorizacionesNew.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

// The movement types the application makes: the entry and the exit.
const QString kEntry = QStringLiteral("1099");
const QString kExit = QStringLiteral("2099");
// Index, in the shared icon list, of the picture given to the report's WMark control.
constexpr int kPostedBanner = 3;

} // namespace

frmMov_RevalorizacionesEnc::frmMov_RevalorizacionesEnc()
{
    setObjectName(QStringLiteral("frmMov_RevalorizacionesEnc"));
    setCaption(QStringLiteral("Revalorizacion de Costos"));
    auto *layout = new QVBoxLayout(this);
    // Every button goes through press(); the keys it does not handle do nothing.
    const auto by = [this](const char *key) { return [this, key] { press(QLatin1String(key)); }; };
    ui::AddToolButtons(ui::AddToolbar(layout), this,
                       {
                           {"F", QStringLiteral("Filtro"), {}, QStyle::SP_FileDialogContentsView, by("F")},
                           {"N", QStringLiteral("Nuevo"), {}, QStyle::SP_FileIcon, by("N")},
                           {"M", QStringLiteral("Modificar"), {}, QStyle::SP_FileDialogDetailedView, by("M")},
                           {"E", QStringLiteral("Eliminar"), {}, QStyle::SP_TrashIcon, by("E")},
                           {"A", QStringLiteral("Aplicar"), {}, QStyle::SP_DialogApplyButton, by("A")},
                           {"I", QStringLiteral("Imprimir"), {}, QStyle::SP_FileDialogInfoView, by("I")},
                           {"L", QStringLiteral("Registro"), {}, QStyle::SP_FileDialogListView, by("L")},
                           {"S", QStringLiteral("Salida"), {}, QStyle::SP_DialogCloseButton, by("S")},
                       });
    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    // Column 0 is a narrow unlabelled column, 240 twips wide. Columns 1 to 4 hold number, date,
    // notes and user, so getReva starts each row with an empty cell to keep the columns aligned.
    m_vsData->setCols(5);
    const char *headers[] = {"Numero", "Fecha", "Notas", "Usuario"};
    // The headers array is zero-based while the grid columns start at 1, hence headers[c - 1].
    for (int c = 1; c <= 4; ++c)
        m_vsData->setText(0, c, QLatin1String(headers[c - 1]));
    m_vsData->setColWidthTwips(0, 240);
    m_vsData->setColAlignment(1, Qt::AlignLeft);
    m_vsData->setColAlignment(2, Qt::AlignCenter);
    resize(ui::twips(9600), ui::twips(6000));
}

void frmMov_RevalorizacionesEnc::onLoad()
{
    Guarded([this] { getReva(); });
}

void frmMov_RevalorizacionesEnc::getReva()
{
    // Opcion=1 returns every revaluation. A null Notas or idUsuario becomes "", and a null date
    // becomes the empty fallback given to FormatOr.
    db::Recordset rs = RunSql(QStringLiteral("exec vekGetRevalorizaciones @Opcion=1"));
    std::vector<QStringList> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({QString(), rs[QStringLiteral("idRevalorizacion")].textOr(QString()),
                        FormatOr(rs[QStringLiteral("Fecha")].value(), format::patterns::ShownDate, {}),
                        rs[QStringLiteral("Notas")].textOr(QString()),
                        rs[QStringLiteral("idUsuario")].textOr(QString())});
    m_vsData->setDataRows(rows);
    m_vsData->autoSizeCols(1);
}

QString frmMov_RevalorizacionesEnc::selectedNumber() const
{
    return m_vsData->currentText(1);
}

void frmMov_RevalorizacionesEnc::press(const QString &key)
{
    if (key == QLatin1String("N"))
        nuevo();
    else if (key == QLatin1String("M"))
        modificar();
    else if (key == QLatin1String("E"))
        eliminar();
    else if (key == QLatin1String("A"))
        ApplyRevalorizacion();
    else if (key == QLatin1String("S"))
        unload();
}

void frmMov_RevalorizacionesEnc::nuevo()
{
    // The header window copies this global in its onLoad, and it is the only way that window
    // learns it must insert rather than update.
    gHand.gNewRecord = true;
    // This window stays disabled until the header window unloads: it re-enables the list when
    // nothing was saved, or opens the lines window for the new number.
    setEnabled(false);
    ui::form<frmMov_RevalorizacionesNew>().showForm();
}

void frmMov_RevalorizacionesEnc::modificar()
{
    const QString numero = selectedNumber();
    if (numero.isEmpty())
        return;
    Guarded([&] {
        ui::Form &lines = ui::form<frmMov_RevalorizacionesDet>();
        // The number goes into the Tag before showForm, because the lines window takes its
        // revaluation from the Tag.
        lines.setTag(numero);
        setEnabled(false);
        lines.showForm();
    });
}

void frmMov_RevalorizacionesEnc::eliminar()
{
    const QString numero = selectedNumber();
    if (numero.isEmpty())
        return;
    if (!ui::AskYesNo(QStringLiteral("Desea eliminar la linea seleccionada?"), QStringLiteral("Eliminar?")))
        return;
    Guarded([&] {
        // Opcion=5 deletes. The server may answer with a refusal instead, which is shown; either
        // way the list is read again so it matches the server.
        const db::Recordset answer = RunSql(
            QStringLiteral("Exec vekSetRevalorizaciones @Opcion=5, @IdRevalorizacion=") + compras::WholeKey(numero));
        if (const auto refusal = ServerRefusal(answer))
            ShowError(*refusal);
        getReva();
    });
}

// Applies the selected revaluation on the server under the session's user, then previews the two
// movement documents it produced and reloads the list.
void frmMov_RevalorizacionesEnc::ApplyRevalorizacion()
{
    // The number of the row chosen now, whatever the list shows after it reloads.
    const QString numero = selectedNumber();
    if (numero.isEmpty())
        return;
    if (!ui::AskYesNo(QStringLiteral("Desea Aplicar, este movimiento no tiene reversion, para corregirlo deber hacer "
                                     "otra revalorizacion."),
                      QStringLiteral("Aplicar?")))
        return;
    Guarded([&] {
        const db::Recordset answer =
            RunSql(QStringLiteral("Exec vekSetRevalorizaciones @Opcion=6, @IdRevalorizacion=") +
                   compras::WholeKey(numero) + QStringLiteral(",@IdUsuario=") + db::sqlText(gLogin.gIdUsuario));
        // Without an answer row nothing is known to have been applied.
        if (answer.eof())
            return;
        // An empty or null error column means success and leads to the previews. Any text is
        // shown, and the method stops without previewing or reloading.
        const QString error = answer[QStringLiteral("error")].textOr(QString());
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        // Entry first, then exit. Both use the number captured before getReva reloads the list.
        PreviewMovimiento(kEntry, numero);
        PreviewMovimiento(kExit, numero);
        getReva();
    });
}

void frmMov_RevalorizacionesEnc::PreviewMovimiento(const QString &tipo, const QString &numero)
{
    // Cleared before the layout is built, on every call, so each of the two calls starts from the
    // same setting.
    gOther.gDirectPrint = false;
    // Each movement in a preview of its own, both open at once.
    report::Report &printout = NewLayout(QStringLiteral("arMov_Imp"));
    // The same arMov_Imp layout serves other movements; here its quantity captions are relabelled
    // as amounts.
    printout.control(QStringLiteral("lblCantidad")).setCaption(QStringLiteral("Monto"));
    printout.control(QStringLiteral("lblTotalCantidad")).setCaption(QStringLiteral("Monto Total"));
    auto &pictures = ui::form<zCommon>().ListaDeIconos();
    printout.control(QStringLiteral("WMark")).setPicture(pictures.picture(kPostedBanner).toImage());
    printout.control(QStringLiteral("LogCorp")).setPicture(pictures.picture(gSys.gLogoIndex).toImage());
    printout.control(QStringLiteral("NomCorp")).setCaption(gSys.gNomCorp);
    printout.data().setConnectionString(gLogin.gConnectionString);
    // The report fetches its own rows through the session's connection string. tipo is one of the
    // two numeric constants and goes in unquoted, while the warehouse is the fixed 'sys'.
    printout.data().setSource(QStringLiteral("Exec vekGetMovInv @OPCION='I', @IDMOVIMIENTO=") + tipo +
                              QStringLiteral(", @IDBODEGA='sys', @NUMERO=") + compras::WholeKey(numero));
    printout.control(QStringLiteral("lUsuario")).setCaption(gLogin.gIdUsuario);
    printout.preview();
}

} // namespace qinv
