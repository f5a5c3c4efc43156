#pragma once

#include <QApplication>

namespace qinv::ui {

// The program's application object. It gives windows with key preview each key
// before their controls, exactly once per key (an application event filter
// would see a key again at every parent it propagates to).
class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace qinv::ui
