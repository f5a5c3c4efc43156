#include "platform/ui/Application.h"

#include <exception>

#include <QKeyEvent>

#include "platform/db/DbError.h"
#include "platform/ui/BusyWait.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/PastedText.h"

namespace qinv::ui {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("QuorvantelaInventario"));
    installBusyWait();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        const auto type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && receiver->isWidgetType()) {
            auto *form = qobject_cast<Form *>(static_cast<QWidget *>(receiver)->window());
            if (form && form->keyPreview() && form->isEnabled() && form->previewKey(static_cast<QKeyEvent *>(event)))
                return true;
        }
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonRelease || type == QEvent::ContextMenu ||
            type == QEvent::Drop)
            return deliverCleaned(receiver, event,
                                  [this](QObject *r, QEvent *e) { return QApplication::notify(r, e); });
        return QApplication::notify(receiver, event);
    } catch (const db::DbError &e) {
        if (!e.alreadyReported())
            ErrorBox(e.text());
    } catch (const std::exception &e) {
        ErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        ErrorBox(QStringLiteral("Ocurrió un error inesperado."));
    }
    return false;
}

} // namespace qinv::ui
