#include "shell/zSislog.h"

#include <QVBoxLayout>

#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"

namespace qinv {

zSislog::zSislog()
{
    setObjectName(QStringLiteral("zSislog"));
    setCaption(QStringLiteral("Log de Transacciones"));
    auto *layout = new QVBoxLayout(this);
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("Detalle"), 6800);
    resize(ui::twips(7200), ui::twips(4800));
}

void zSislog::onLoad()
{
    m_lvData->clear();
}

void zSislog::onUnload()
{
    // The item edit window is given back only when it is open: the log never loads it.
    const QList<ui::Form *> loaded = ui::FormRegistry::loaded();
    for (ui::Form *form : loaded)
        if (form->objectName() == QLatin1String("frmCat_ArticulosData"))
            form->setEnabled(true);
}

} // namespace qinv
