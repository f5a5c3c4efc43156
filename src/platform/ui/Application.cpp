#include "platform/ui/Application.h"

#include <exception>

#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/db/DbError.h"
#include "platform/sys/Sys.h"
#include "platform/ui/BusyWait.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/PastedText.h"

namespace qinv::ui {

namespace {

// Qt's own texts (standard buttons, file and print dialogs, the text boxes'
// context menu) in Spanish, like every text of the program. Only the
// translations are Spanish: the default locale stays as it is, since numbers
// and dates follow the program's own fixed formats, never the locale's.
void installQtTranslations(QCoreApplication &app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        qWarning("Qt's Spanish catalogue qtbase_es.qm was not found in %s: its standard texts stay in English",
                 qUtf8Printable(folder));
        delete translator;
        return;
    }
    app.installTranslator(translator);
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("QuorvantelaInventario"));
    installQtTranslations(*this);
    installBusyWait();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        const auto type = event->type();
        if (receiver->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(receiver);
            // A focus event sent by hand moves no focus: only the real one counts.
            if (type == QEvent::KeyPress || (type == QEvent::FocusIn && widget == QApplication::focusWidget()))
                rememberFocus(widget);
            else if (type == QEvent::MouseButtonRelease)
                rememberFocus(widget->window()->focusWidget());
        }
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
        ErrorBox(sys::errorText(e));
    } catch (...) {
        ErrorBox(QStringLiteral("Ocurrió un error inesperado."));
    }
    return false;
}

} // namespace qinv::ui
