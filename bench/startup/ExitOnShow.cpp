// Loaded into a program by the start-up benchmark (LD_PRELOAD): when the
// program's first window is shown, prints its name and how many shared
// objects the process holds, then ends the process at once. The program
// itself is not changed for the measurement.
#include <link.h>
#include <unistd.h>

#include <cstdio>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

int countObject(dl_phdr_info *, size_t, void *data)
{
    ++*static_cast<int *>(data);
    return 0;
}

class ExitOnShow final : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            int objects = 0;
            dl_iterate_phdr(countObject, &objects);
            std::printf("%s %d\n", qPrintable(watched->objectName()), objects);
            std::fflush(stdout);
            _exit(0);
        }
        return false;
    }
};

void install()
{
    QCoreApplication::instance()->installEventFilter(new ExitOnShow);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
