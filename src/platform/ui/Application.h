#pragma once

#include <QApplication>

namespace qinv::ui {

// The program's application object. It gives windows with key preview each key
// before their controls, exactly once per key (an application event filter
// would see a key again at every parent it propagates to). It is also the last
// net under every event handler: an error that escapes one (every handler that
// talks to the server is guarded already) is shown in the error box and the
// program goes on, instead of ending without a word. Text pasted or dropped
// into any box of the program loses its control characters on the way
// (PastedText.h).
class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace qinv::ui
