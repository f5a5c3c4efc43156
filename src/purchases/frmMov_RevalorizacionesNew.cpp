/*
 * Edits a revaluation header: an account, up to four cost centres and the notes. Each code is
 * checked against the server, which supplies the name shown beside it. onLoad fixes the mode from
 * gHand.gNewRecord, and onActivate reads an existing header once. aceptar validates all fields,
 * inserts (Opcion 1) or updates (Opcion 3), then unloads. onUnload either gives the focus back to
 * the window that is waiting, or, after a new one is saved, opens the lines window with the number
 * the server returned.
 */
#include "purchases/frmMov_RevalorizacionesNew.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "purchases/ReceiptLine.h"
#include "purchases/frmMov_RevalorizacionesDet.h"
#include "purchases/frmMov_RevalorizacionesEnc.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// The name the server gives a code, "" when it knows none.
QString nameOf(const QString &sql, const QString &column)
{
    const db::Recordset rs = RunSql(sql);
    // An empty answer and a null column both give "". The validators read that as an unknown code.
    return rs.eof() ? QString() : rs[column].textOr(QString());
}

void giveBackRevalorizacionesNew(ui::Form *window)
{
    // find may give no window, in which case nothing is enabled or activated.
    if (window) {
        window->setEnabled(true);
        ui::activate(window);
    }
}

} // namespace

frmMov_RevalorizacionesNew::frmMov_RevalorizacionesNew()
{
    setObjectName(QStringLiteral("frmMov_RevalorizacionesNew"));
    setCaption(QStringLiteral("Revalorizacion de Costos"));
    setKeyPreview(true);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(2, 1);
    // Builds one grid row: a caption, a code box capped at maxLength and 2200 twips wide, and a
    // framed label in column 2, the stretching column, for the server's name. It returns both
    // widgets so the caller can keep them.
    auto row = [&](int r, const QString &caption, const char *box, const char *name, int maxLength) {
        grid->addWidget(new QLabel(caption), r, 0, Qt::AlignRight);
        auto *edit = ui::named<QLineEdit>(box);
        edit->setMaxLength(maxLength);
        edit->setMaximumWidth(ui::twips(2200));
        grid->addWidget(edit, r, 1);
        auto *label = ui::named<QLabel>(name);
        label->setFrameShape(QFrame::StyledPanel);
        grid->addWidget(label, r, 2);
        InstallSelectOnFocus(edit);
        return std::pair{edit, label};
    };
    std::tie(m_cuenta, m_cuentaNombre) = row(0, QStringLiteral("Cuenta:"), "idCuentaSap", "CuentaSap", 20);
    // Only the account box is limited to digits; the cost-centre boxes accept any characters up to
    // 10.
    InstallDigitFilter(m_cuenta);
    const char *boxes[] = {"sapcc1", "sapcc2", "sapcc3", "sapcc4"};
    const char *names[] = {"cc1", "cc2", "cc3", "cc4"};
    for (int i = 0; i < 4; ++i)
        std::tie(m_cc[i], m_ccNombre[i]) = row(i + 1, QStringLiteral("CC%1:").arg(i + 1), boxes[i], names[i], 10);
    grid->addWidget(new QLabel(QStringLiteral("Notas:")), 5, 0, Qt::AlignRight | Qt::AlignTop);
    m_notas = ui::named<QPlainTextEdit>("Notas");
    m_notas->setTabChangesFocus(true);
    grid->addWidget(m_notas, 5, 1, 1, 2);
    layout->addLayout(grid);

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Frame1");
    m_cAceptar = ui::addNamed<QPushButton>(buttons, "cAceptar", QStringLiteral("Aceptar"));
    m_cSalida = ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida"));

    // Leaving an invalid box is refused; "Salida" leaves without a check.
    ui::CheckOnLeave(m_cuenta, [this] { return !ValidateCuenta(); }, {m_cSalida});
    // i is captured by value, so each check keeps its own box; capturing by reference would leave
    // every lambda with the loop variable after the loop ends.
    for (int i = 0; i < 4; ++i)
        ui::CheckOnLeave(m_cc[i], [this, i] { return !ValidateCentroCosto(m_cc[i], m_ccNombre[i]); }, {m_cSalida});
    connect(m_notas, &QPlainTextEdit::textChanged, this, [this] {
        // Caps the notes at 250 characters: a paste of 300 keeps the first 250. setPlainText fires
        // textChanged again, but that pass finds 250 and stops. The cursor is then moved to the
        // end, because setPlainText leaves it at the start.
        if (m_notas->toPlainText().size() > 250) {
            m_notas->setPlainText(m_notas->toPlainText().left(250));
            m_notas->moveCursor(QTextCursor::End);
        }
    });
    connect(m_cAceptar, &QPushButton::clicked, this, &frmMov_RevalorizacionesNew::aceptar);
    connect(m_cSalida, &QPushButton::clicked, this, &ui::Form::unload);
    setTabOrder(m_cuenta, m_cc[0]);
    for (int i = 0; i < 3; ++i)
        setTabOrder(m_cc[i], m_cc[i + 1]);
    setTabOrder(m_cc[3], m_notas);
    resize(ui::twips(7800), ui::twips(5400));
}

void frmMov_RevalorizacionesNew::onLoad()
{
    // Copied once at load, so later changes to the shared global do not switch this window between
    // insert and update.
    m_newRecord = gHand.gNewRecord;
}

void frmMov_RevalorizacionesNew::onActivate()
{
    // A change reads its header once: its checks speak, and coming back to
    // the window must not read it (and speak) again.
    if (m_newRecord || m_loaded)
        return;
    // Set before the query, so an empty or failed read is not retried when the window is activated
    // again.
    m_loaded = true;
    Guarded([this] {
        const db::Recordset rs = RunSql(QStringLiteral("Exec vekGetRevalorizaciones @Opcion=5, @IdRevalorizacion=") +
                                        compras::WholeKey(tag()));
        if (rs.eof())
            return;
        m_cuenta->setText(rs[QStringLiteral("IdCuentaSAP")].textOr(QString()));
        for (int i = 0; i < 4; ++i)
            m_cc[i]->setText(rs[QStringLiteral("sapcc%1").arg(i + 1)].textOr(QString()));
        m_notas->setPlainText(rs[QStringLiteral("Notas")].textOr(QString()));
        // Validating the loaded codes fills their name labels; a stored code the server no longer
        // knows shows its error here.
        ValidateCuenta();
        for (int i = 0; i < 4; ++i)
            ValidateCentroCosto(m_cc[i], m_ccNombre[i]);
    });
}

bool frmMov_RevalorizacionesNew::ValidateCuenta()
{
    // An empty account is refused without asking the server, and counts as invalid.
    if (m_cuenta->text().isEmpty()) {
        ShowError(QStringLiteral("La cuenta es obligatoria"));
        return true;
    }
    // The name is cleared first, so a failed lookup leaves the label empty and the account
    // invalid.
    m_cuentaNombre->clear();
    // Starts invalid, so if the guarded lookup stops before the assignment, the account still
    // counts as invalid.
    bool invalid = true;
    Guarded([&] {
        m_cuentaNombre->setText(
            nameOf(QStringLiteral("exec vekGetRevalorizaciones @Opcion=2, @sapCuenta=") + db::sqlText(m_cuenta->text()),
                   QStringLiteral("Cuenta")));
        invalid = m_cuentaNombre->text().isEmpty();
        if (invalid)
            ShowError(QStringLiteral("Ingrese una cuenta válida"));
    });
    return invalid;
}

bool frmMov_RevalorizacionesNew::ValidateCentroCosto(QLineEdit *code, QLabel *name)
{
    name->clear();
    // A blank cost centre is allowed: its label is cleared and it counts as valid.
    if (code->text().isEmpty())
        return false;
    bool invalid = true;
    Guarded([&] {
        name->setText(
            nameOf(QStringLiteral("exec vekGetRevalorizaciones @Opcion=3, @sapCC=") + db::sqlText(code->text()),
                   QStringLiteral("CentroCosto")));
        invalid = name->text().isEmpty();
        if (invalid)
            ShowError(QStringLiteral("Ingrese una centro de costo válido o dejelo en blanco para no utilizarlo."));
    });
    return invalid;
}

void frmMov_RevalorizacionesNew::aceptar()
{
    // The box being left says its word first; a refusal ends the click there.
    if (!ui::CheckFocusedBox(this))
        return;
    // The call is placed before || so it is never skipped: all five boxes are checked and each
    // shows its own message. With a valid account and CC2 unknown, invalid turns true at i = 1,
    // and CC3 and CC4 are still checked.
    bool invalid = ValidateCuenta();
    for (int i = 0; i < 4; ++i)
        invalid = ValidateCentroCosto(m_cc[i], m_ccNombre[i]) || invalid;
    if (invalid)
        return;
    // The notes need more than 10 characters: 10 is refused and 11 accepted.
    if (m_notas->toPlainText().size() <= 10) {
        ShowError(QStringLiteral("Debe incluir las notas del por que es la revalorizacion"));
        return;
    }
    Guarded([this] {
        // A new header sends no number, while a change names the one in the Tag; the remaining
        // parameters are the same for both.
        QString sql = m_newRecord ? QStringLiteral("Exec vekSetRevalorizaciones @Opcion=1")
                                  : QStringLiteral("Exec vekSetRevalorizaciones @Opcion=3, @IdRevalorizacion=") +
                                        compras::WholeKey(tag());
        sql += QStringLiteral(", @idCuentaSap=") + db::sqlText(m_cuenta->text());
        for (int i = 0; i < 4; ++i)
            sql += QStringLiteral(", @sapCC%1=").arg(i + 1) + db::sqlText(m_cc[i]->text());
        sql += QStringLiteral(", @Notas=") + db::sqlText(m_notas->toPlainText()) + QStringLiteral(", @idUsuario=") +
               db::sqlText(gLogin.gIdUsuario);
        const db::Recordset rs = RunSql(sql);
        // A missing answer row, or an idRevalorizacion of 0 or null, keeps the window open with
        // the error.
        const qint64 numero = rs.eof() ? 0 : rs[QStringLiteral("idRevalorizacion")].intOr(0);
        if (numero == 0) {
            ShowError(QStringLiteral("NO SE RECIBIO EL NUMERO DE LA REVALORIZACION"));
            return;
        }
        m_numero = QString::number(numero);
        // onUnload reads m_saved and m_numero, so both must be set before unload().
        m_saved = true;
        unload();
    });
}

void frmMov_RevalorizacionesNew::onUnload()
{
    // A change goes back to the lines window that opened it. An unsaved new header re-enables the
    // list, and a saved one opens the lines window for its number instead.
    if (!m_newRecord) {
        giveBackRevalorizacionesNew(ui::FormRegistry::find<frmMov_RevalorizacionesDet>());
        return;
    }
    if (!m_saved) {
        giveBackRevalorizacionesNew(ui::FormRegistry::find<frmMov_RevalorizacionesEnc>());
        return;
    }
    // The lines of the new revaluation; the list waits for them.
    Guarded([this] {
        ui::Form &lines = ui::form<frmMov_RevalorizacionesDet>();
        lines.setTag(m_numero);
        lines.showForm();
    });
}

bool frmMov_RevalorizacionesNew::onKeyPreview(QKeyEvent *event)
{
    // Enter and Esc move between the fields, the notes included.
    return moveFocusOnEnterEsc(event);
}

} // namespace qinv
