/*
 * Builds a small print window with a printer list and two buttons, and refills the list each time
 * the window loads. The constructor lays out the controls once, and Salida closes the window
 * through unload.
 */
#include "shell/zPrinters.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"

namespace qinv {

zPrinters::zPrinters()
{
    setObjectName(QStringLiteral("zPrinters"));
    setCaption(QStringLiteral("Imprimir"));
    auto *layout = new QVBoxLayout(this);
    m_impresoras = ui::addNamed<QComboBox>(layout, "Impresoras");
    layout->addStretch();

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Picture1");
    // "Imprimir" has never done anything.
    ui::addNamed<QPushButton>(buttons, "cImprimir", QStringLiteral("Imprimir"));
    auto *salida = ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida"));
    resize(ui::twips(5400), ui::twips(1800));

    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
}

void zPrinters::onLoad()
{
    // Cleared first, so loading the window again does not add every printer name a second time.
    m_impresoras->clear();
    m_impresoras->addItems(ui::dialogs().printerNames());
    // The list offers the printers; none is taken until the user picks one.
    m_impresoras->setCurrentIndex(-1);
}

} // namespace qinv
