/*
 * Creates a transfer from two warehouse codes, notes, a kind and a requirement number and year.
 * openFrom stores the calling list and, depending on onOpen, hides it, disables it or leaves it as
 * it is. aceptar checks both codes and refuses the same warehouse on both sides. It then sends the
 * creation statement and, on success, keeps the new number and closes. onUnload then opens the
 * document window on that number with the same list, or gives the list its turn back when nothing
 * was created.
 */
#include "transfers/frmMov_Traslados2New.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "transfers/TrasladoBodegas.h"
#include "transfers/TrasladosCaller.h"
#include "transfers/TrasladosSql.h"
#include "transfers/frmMov_TrasladosData.h"

namespace qinv {

namespace {

QLabel *fieldLabelTraslados2New(const char *text)
{
    return new QLabel(QString::fromUtf8(text));
}

} // namespace

frmMov_Traslados2New::frmMov_Traslados2New()
{
    setObjectName(QStringLiteral("frmMov_Traslados2New"));
    setCaption(QStringLiteral("Nuevo Traslado"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    m_bodegas = new traslados::BodegaBoxes(*this, [this](QLineEdit *code) { return GetBodegaName(code); });
    std::tie(m_SaleDe, m_SaleDeN) = m_bodegas->addRow(grid, 0, "Sale de:", "SaleDe", "SaleDeN");
    std::tie(m_EntraEn, m_EntraEnN) = m_bodegas->addRow(grid, 1, "Entra en:", "EntraEn", "EntraEnN");
    m_Notas = ui::named<QLineEdit>("Notas");
    m_opOrdinario = ui::named<QRadioButton>("opOrdinario", QStringLiteral("Ordinario"));
    m_opExtraOrdinario = ui::named<QRadioButton>("opExtraOrdinario", QStringLiteral("Extra Ordinario"));
    m_Req1 = ui::named<QLineEdit>("Req1");
    m_Req2 = ui::named<QLineEdit>("Req2");

    // Entry limits: codes up to 5 characters, notes up to 250, and the requirement number and year
    // up to 10 and 4 digits.
    m_SaleDe->setMaxLength(5);
    m_EntraEn->setMaxLength(5);
    m_Notas->setMaxLength(250);
    m_Req1->setMaxLength(10);
    m_Req2->setMaxLength(4);
    InstallDigitFilter(m_Req1);
    InstallDigitFilter(m_Req2);
    m_Req1->setFixedWidth(ui::twips(1600));
    m_Req2->setFixedWidth(ui::twips(800));
    // Ordinario is the kind a new transfer gets unless the user changes it.
    m_opOrdinario->setChecked(true);

    grid->addWidget(fieldLabelTraslados2New("Notas:"), 2, 0);
    grid->addWidget(m_Notas, 2, 1, 1, 2);
    grid->addWidget(fieldLabelTraslados2New("Tipo:"), 3, 0);
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(m_opOrdinario);
    kinds->addWidget(m_opExtraOrdinario);
    kinds->addStretch();
    grid->addLayout(kinds, 3, 1, 1, 2);
    grid->addWidget(fieldLabelTraslados2New("Requerimiento:"), 4, 0);
    auto *req = new QHBoxLayout;
    req->addWidget(fieldLabelTraslados2New("#:"));
    req->addWidget(m_Req1);
    req->addSpacing(ui::twips(240));
    req->addWidget(fieldLabelTraslados2New("Año:"));
    req->addWidget(m_Req2);
    req->addStretch();
    grid->addLayout(req, 4, 1, 1, 2);

    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    m_cAceptar = ui::addNamed<QPushButton>(bar, "cAceptar", QStringLiteral("Aceptar"));
    m_cSalida = ui::addNamed<QPushButton>(bar, "cSalida", QStringLiteral("Salida"));
    // A click on a button leaves the focus where it is, so it does not check
    // the code box being left; Aceptar runs the checks itself.
    m_cAceptar->setFocusPolicy(Qt::TabFocus);
    m_cSalida->setFocusPolicy(Qt::TabFocus);
    connect(m_cAceptar, &QPushButton::clicked, this, &frmMov_Traslados2New::aceptar);
    connect(m_cSalida, &QPushButton::clicked, this, &ui::Form::unload);

    setTabOrder(m_SaleDe, m_EntraEn);
    setTabOrder(m_EntraEn, m_Notas);
    setTabOrder(m_Notas, m_opOrdinario);
    setTabOrder(m_opOrdinario, m_opExtraOrdinario);
    setTabOrder(m_opExtraOrdinario, m_Req1);
    setTabOrder(m_Req1, m_Req2);
    setTabOrder(m_Req2, m_cAceptar);
    setTabOrder(m_cAceptar, m_cSalida);
    setTabOrder(m_cSalida, m_SaleDeN);
    setTabOrder(m_SaleDeN, m_EntraEnN);
}

frmMov_Traslados2New &frmMov_Traslados2New::openFrom(ui::Form &list, ui::CallerOnOpen onOpen)
{
    auto &w = ui::form<frmMov_Traslados2New>();
    w.m_list = &list;
    // With any other CallerOnOpen value the list stays visible and usable.
    if (onOpen == ui::CallerOnOpen::Hide)
        list.hide();
    else if (onOpen == ui::CallerOnOpen::Disable)
        list.setEnabled(false);
    w.showForm();
    w.m_SaleDe->setFocus();
    return w;
}

bool frmMov_Traslados2New::GetBodegaName(QLineEdit *codeBox)
{
    // An unknown code is cleared along with its name box. An empty box after the lookup therefore
    // means no valid warehouse, whether the code was empty or wrong, and that case shows the
    // message and returns false.
    const QString nombre = traslados::BodegaName(codeBox->text());
    if (nombre.isEmpty())
        codeBox->clear();
    m_bodegas->nameOf(codeBox)->setText(nombre);
    if (!codeBox->text().isEmpty())
        return true;
    ShowError(QStringLiteral("Ingrese / Seleccione una bodega válida"));
    return false;
}

void frmMov_Traslados2New::aceptar()
{
    Guarded([this] {
        // A refused check has shown its message; the focus stays in its box.
        for (QLineEdit *code : {m_SaleDe, m_EntraEn}) {
            if (!GetBodegaName(code)) {
                code->setFocus();
                return;
            }
        }
        // The codes are compared as the check left them in the boxes.
        if (m_SaleDe->text() == m_EntraEn->text()) {
            ShowError(QStringLiteral("La bodega de Salida no puede ser la misma de Entrada"));
            m_SaleDe->setFocus();
            return;
        }
        traslados::NewTraslado t;
        t.usuario = gLogin.gIdUsuario;
        t.bodegaSalida = m_SaleDe->text();
        t.bodegaEntrada = m_EntraEn->text();
        t.notas = m_Notas->text();
        // The kind is sent as O for Ordinario, otherwise E.
        t.tipo = m_opOrdinario->isChecked() ? QStringLiteral("O") : QStringLiteral("E");
        // Req1 and Req2 are read through ParseAmount and sent as whole numbers.
        t.req1 = qint64(ParseAmount(m_Req1->text()));
        t.req2 = qint64(ParseAmount(m_Req2->text()));
        const traslados::Creation made = traslados::readCreation(RunSql(traslados::createSql(t)));
        // A number of 0 means no transfer was created. Its error is shown and the window stays
        // open for a correction.
        if (made.numero == 0) {
            ShowError(made.error);
            return;
        }
        // Kept for onUnload, which opens the new transfer while this window closes.
        m_numero = made.numero;
        unload();
    });
}

void frmMov_Traslados2New::onUnload()
{
    // m_numero stays 0 unless aceptar succeeded, so Salida or any other way of closing hands the
    // list back instead.
    if (m_numero > 0)
        frmMov_TrasladosData::openFor(m_list, m_numero);
    else
        ReturnToTrasladosCaller(m_list, false);
}

bool frmMov_Traslados2New::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

} // namespace qinv
