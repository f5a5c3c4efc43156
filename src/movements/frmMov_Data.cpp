#include "movements/frmMov_Data.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Windows.h"

namespace qinv {

frmMov_Data::frmMov_Data()
{
    setObjectName(QStringLiteral("frmMov_Data"));
    setCaption(QStringLiteral("Movimientos de Inventario"));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QFormLayout;
    auto *tipo = new QHBoxLayout;
    m_IDMovimiento = ui::addNamed<QLabel>(tipo, "IDMovimiento");
    m_Descripcion = ui::addNamed<QLabel>(tipo, "Descripcion");
    tipo->addStretch();
    header->addRow(QStringLiteral("TRANSACCION:"), tipo);
    m_Numero = ui::addNamedRow<QLabel>(header, QStringLiteral("NUMERO:"), "Numero");
    m_IdBodega = ui::addNamedRow<QLabel>(header, QStringLiteral("BODEGA:"), "IdBodega");
    layout->addLayout(header);
    layout->addStretch();
    QHBoxLayout *buttons = ui::addButtonBar(layout, "Picture1");
    m_cSalida = ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida"));
    resize(ui::twips(10800), ui::twips(7200));
    connect(m_cSalida, &QPushButton::clicked, this, &ui::Form::unload);
}

void frmMov_Data::setDocument(const QString &idMovimiento, const QString &descripcion, const QString &idBodega,
                              const QString &numero)
{
    m_IDMovimiento->setText(idMovimiento);
    m_Descripcion->setText(descripcion);
    m_IdBodega->setText(idBodega);
    m_Numero->setText(numero);
}

void frmMov_Data::onUnload()
{
    // Whoever opened the document, the list takes over again.
    if (ui::Form *list = FindOpenWindow(QStringLiteral("frmMov_Con"))) {
        list->setEnabled(true);
        ui::activate(list);
    }
}

} // namespace qinv
