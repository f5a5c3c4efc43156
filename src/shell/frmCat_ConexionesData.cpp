/*
 * Builds the detail window for one connection and hands its checked values back to the connections
 * list. The constructor lays out the read-only number, four text boxes and a check box, and wires
 * Grabar and Salir. The list fills the boxes, the mode in pTag and the row in the window's Tag
 * before showing it. Grabar checks lengths and the ";" character, then passes mode, row, number
 * and values to the loaded frmCat_Conexiones through applyDetail. Once the checks pass, the window
 * closes whether or not a list window was found.
 */
#include "shell/frmCat_ConexionesData.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"
#include "shell/frmCat_Conexiones.h"

namespace qinv {

frmCat_ConexionesData::frmCat_ConexionesData()
{
    setObjectName(QStringLiteral("frmCat_ConexionesData"));
    setCaption(QStringLiteral("Detalle de Conexion"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The number is set by the list and never typed, so it is read-only and kept out of the focus
    // chain.
    m_correlativo = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Correlativo:"), "Correlativo");
    m_correlativo->setReadOnly(true);
    m_correlativo->setFocusPolicy(Qt::NoFocus);
    m_correlativo->setMaximumWidth(ui::twips(900));
    m_descripcion = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Empresa:"), "Descripcion");
    m_servidor = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Servidor:"), "Servidor");
    m_ws1 = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("WS1:"), "WS1");
    m_ws2 = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("WS2:"), "WS2");
    m_webService = ui::addNamedRow<QCheckBox>(fields, QStringLiteral("WebService:"), "WebService");
    layout->addLayout(fields);
    // pTag carries the mode ("N" or "M") that the list writes; it is never shown, only read when
    // saving.
    m_pTag = ui::named<QLabel>("pTag", this);
    m_pTag->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    layout->addLayout(buttons);

    for (QLineEdit *box : {m_descripcion, m_servidor, m_ws1, m_ws2})
        InstallSelectOnFocus(box);
    // The tab order runs through the editable fields, then the two buttons; Correlativo is left
    // out.
    setTabOrder(m_descripcion, m_servidor);
    setTabOrder(m_servidor, m_ws1);
    setTabOrder(m_ws1, m_ws2);
    setTabOrder(m_ws2, m_webService);
    setTabOrder(m_webService, m_btActualizar);
    setTabOrder(m_btActualizar, m_btRegresar);

    connect(m_btActualizar, &QPushButton::clicked, this, &frmCat_ConexionesData::grabar);
    // Salir closes without handing anything back, so the list keeps its row as it was.
    connect(m_btRegresar, &QPushButton::clicked, this, &ui::Form::unload);

    resize(ui::twips(6600), ui::twips(3600));
}

bool frmCat_ConexionesData::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

void frmCat_ConexionesData::grabar()
{
    // The test is strict: a five-character name such as "ABCDE" is refused and six are needed.
    // Nothing is trimmed, so spaces count.
    if (m_descripcion->text().size() <= 5) {
        ShowError(QStringLiteral("La descripcion debe ser mayor a 5 caracteres"));
        return;
    }
    if (m_servidor->text().size() <= 5) {
        ShowError(QStringLiteral("El servidor debe contener mas de 5 caracteres"));
        return;
    }
    // ";" joins the cells of a connection wherever a list holds it as one text.
    for (QLineEdit *box : {m_descripcion, m_servidor, m_ws1, m_ws2}) {
        // Focus goes to the first offending box in the order Empresa, Servidor, WS1, WS2; the
        // length errors above do not move focus.
        if (box->text().contains(QLatin1Char(';'))) {
            ShowError(QStringLiteral("EL CARACTER ; NO ES PERMITIDO"));
            box->setFocus();
            return;
        }
    }
    // Without a loaded list window the values are dropped, yet the window still closes below.
    if (auto *list = ui::FormRegistry::find<frmCat_Conexiones>()) {
        Conexion values;
        values.nombre = m_descripcion->text();
        values.server = m_servidor->text();
        values.ws1 = m_ws1->text();
        values.ws2 = m_ws2->text();
        // The check box is stored as the text "1" or "0".
        values.webservice = m_webService->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        // Tag holds the grid row as text; toInt gives 0 when it is empty or not a number, and
        // applyDetail uses the row only in mode "M".
        list->applyDetail(m_pTag->text(), tag().toInt(), m_correlativo->text(), values);
    }
    unload();
}

} // namespace qinv
