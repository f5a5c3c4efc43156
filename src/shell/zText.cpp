/*
 * Builds the shared plain-text list window, with one edit box filling it without margins.
 * setListing sets its title, and the key preview closes it on Esc.
 */
#include "shell/zText.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"

namespace qinv {

zText::zText()
{
    setObjectName(QStringLiteral("zText"));
    setListing(Listing::CodesNotFound);
    setKeyPreview(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_text1 = ui::addNamed<QPlainTextEdit>(layout, "Text1");
    resize(ui::twips(4800), ui::twips(3600));
}

void zText::setListing(Listing listing)
{
    setCaption(listing == Listing::RefusedRows ? QStringLiteral("Filas Rechazadas")
                                               : QStringLiteral("Transacciones no Encontradas"));
}

bool zText::onKeyPreview(QKeyEvent *event)
{
    // Only an Esc press is taken and consumed; every other key, and the release of Esc, goes on to
    // the text box.
    if (event->type() != QEvent::KeyPress || event->key() != Qt::Key_Escape)
        return false;
    unload();
    return true;
}

} // namespace qinv
