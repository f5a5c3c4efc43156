/*
 * Builds the window that schedules the replacement of an item's code. The current code and
 * description sit in labels, and the new code is typed, with F10 suggesting one. Each activation
 * asks the server whether a replacement for the current code is already waiting. If one is, the
 * window shows it and disables Grabar. Saving first has the server check the new code. It then
 * stores the replacement statement, with its quotes turned into "~", in the server's statement log
 * instead of running it. Closing hands the focus back to the grid.
 */
#include "pricing/frmCat_ArticulosGridCodigo.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "pricing/PricingForms.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// The nightly run turns "~" back into quotes: a code holding either would
// come out as another statement than the one checked now.
bool holdsLogQuote(const QString &code)
{
    // For example, "AB'1" is refused, and so is "AB~1", because its "~" would come back as a
    // quote.
    return code.contains(u'\'') || code.contains(u'~');
}

} // namespace

frmCat_ArticulosGridCodigo::frmCat_ArticulosGridCodigo()
{
    setObjectName(QStringLiteral("frmCat_ArticulosGridCodigo"));
    setCaption(QStringLiteral("Sustituir Codigo"));
    auto *layout = new QVBoxLayout(this);
    AddTitleBand(layout, QStringLiteral("  Sustituir Codigo"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Codigo Actual:")), 0, 0);
    m_idActual = ui::named<QLabel>("IdActual");
    m_descripcion = ui::named<QLabel>("Descripcion");
    for (QLabel *shown : {m_idActual, m_descripcion}) {
        QFont bold = shown->font();
        bold.setBold(true);
        shown->setFont(bold);
    }
    grid->addWidget(m_idActual, 1, 0);
    grid->addWidget(m_descripcion, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Codigo Nuevo:")), 2, 0);
    m_idArticulo = ui::named<QLineEdit>("IDArticulo");
    m_idArticulo->setMaxLength(20);
    m_idArticulo->setMaximumWidth(ui::twips(2400));
    grid->addWidget(m_idArticulo, 3, 0);
    auto *suggest = ui::named<QLabel>("lSugerir", QStringLiteral("[F10] SUGERIR NUEVO CODIGO"));
    suggest->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128)"));
    grid->addWidget(suggest, 3, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    m_lblProgramado = ui::addNamed<QLabel>(layout, "lblProgramado");
    m_lblProgramado->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold"));
    layout->addStretch();
    QHBoxLayout *buttons = ui::addButtonBar(layout, "fraBotones");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));

    // The filter catches F10 in the new-code box; see eventFilter.
    m_idArticulo->installEventFilter(this);
    connect(m_btActualizar, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_btRegresar, &QPushButton::clicked, this, &frmCat_ArticulosGridCodigo::unload);
    resize(ui::twips(6600), ui::twips(3000));
}

void frmCat_ArticulosGridCodigo::onActivate()
{
    // Runs on every activation, so the pending notice and the Grabar state always match what the
    // server holds for the current code.
    Guarded([this] { readPending(); });
}

void frmCat_ArticulosGridCodigo::readPending()
{
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekGetArticulos @Opcion='47', @IdArticulo=") + db::sqlText(m_idActual->text()));
    // No row, or an empty or null nCodigo, means nothing is pending and Grabar is enabled again.
    const QString pending = answer.eof() ? QString() : answer[QStringLiteral("nCodigo")].textOr(QString());
    if (!pending.isEmpty()) {
        m_lblProgramado->setText(QStringLiteral("ESTE CODIGO SERA SUSTITUIDO POR: ") + pending);
        m_btActualizar->setEnabled(false);
    } else {
        m_lblProgramado->clear();
        m_btActualizar->setEnabled(true);
    }
}

bool frmCat_ArticulosGridCodigo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_idArticulo && event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        // F10 acts on release, and auto-repeats are ignored, so holding the key runs the query
        // once. Returning true keeps the release from reaching the box.
        if (key->key() == Qt::Key_F10 && !key->isAutoRepeat()) {
            Guarded([this] { suggestCode(); });
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCat_ArticulosGridCodigo::suggestCode()
{
    const QString typed = m_idArticulo->text();
    // "AB" is refused. "ABC123" sends only "ABC", and the whole box is then replaced by the CORRE
    // value, or left as typed when no row comes back.
    if (typed.size() <= 2) {
        ui::MsgBox(QStringLiteral("DEBE PROPORCIONAR AL MENOS LOS PRIMEROS 3 CARACTERES"));
        return;
    }
    // The first three characters are the family part of a code.
    const db::Recordset answer =
        RunSql(QStringLiteral("EXEC vekGetArticulos @OPCION='O', @CONSULTA=") + db::sqlText(typed.left(3)));
    if (!answer.eof())
        m_idArticulo->setText(answer[QStringLiteral("CORRE")].textOr(QString()));
}

void frmCat_ArticulosGridCodigo::save()
{
    const QString newCode = m_idArticulo->text();
    // Checked before any server call, so a refused code costs no round trip.
    if (holdsLogQuote(newCode)) {
        ui::MsgBox(QStringLiteral("EL CODIGO NO PUEDE CONTENER ' NI ~"), ui::Buttons::Ok, QStringLiteral("ERROR"),
                   ui::Icon::Information);
        return;
    }
    const QString oldCode = m_idActual->text();
    {
        DbScope connection;
        // Option 'X' only checks the new code. Nothing is written before the log call below.
        const db::Recordset check =
            Execute(QStringLiteral("Exec vekSetArticulos @OPCION='X', @IDARTICULO=") + db::sqlText(newCode));
        // Only 1 refuses; other numbers are the server's warnings.
        RequireAnswerRow(check);
        if (check[QStringLiteral("ERRNUM")].intOr(0) == 1) {
            ui::MsgBox(check[QStringLiteral("ERRDESC")].textOr(QString()), ui::Buttons::Ok, QStringLiteral("ERROR"),
                       ui::Icon::Information);
            return;
        }
        // The log keeps the statement with its quotes written as "~"; the
        // nightly run writes them back.
        QString replacement = QStringLiteral("Exec vekSetArticulos @OPCION = 'Y', @IDARTICULO = ") +
                              db::sqlText(newCode) + QStringLiteral(", @IDANTERIOR = ") + db::sqlText(oldCode);
        // This also turns the quotes that sqlText put around each value into "~", so 'ABC' becomes
        // ~ABC~. The statement then goes into @eSql as one quoted text.
        replacement.replace(u'\'', u'~');
        const db::Recordset logged =
            Execute(QStringLiteral("Exec vekSetTLog @OPCION='A', @eSql = ") + db::sqlText(replacement) +
                    QStringLiteral(", @IdUsuario=") + db::sqlText(gLogin.gIdUsuario) +
                    QStringLiteral(", @Notas='SUSTITUCION DE CODIGO', @oCodigo=") + db::sqlText(oldCode) +
                    QStringLiteral(", @nCodigo=") + db::sqlText(newCode));
        // On a refusal the window stays open with the typed code, and no success message is shown.
        if (const std::optional<QString> refusal = ServerRefusal(logged)) {
            ShowError(*refusal);
            return;
        }
    }
    // The connection scope has already ended here. The message comes before unload, whose onUnload
    // gives the grid the focus.
    ShowError(QStringLiteral("Codigo Programado para modificacion, Las modificaciones se ejecutan a las 9pm en la "
                             "central y 9:30pm en los paises"));
    unload();
}

void frmCat_ArticulosGridCodigo::onUnload()
{
    // The grid's lists stay as they are: the code changes only at night.
    ReturnToGrid();
}

} // namespace qinv
