#pragma once

#include <QObject>

#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace qinv::ui {

// The keys held down in one control, for a control that acts when a key is
// let go. A release completes the key that went down in the control, whatever
// key the release itself names: on a US layout "+" is Shift and "=", and a
// user who lets go of Shift first releases "=". A release whose press the
// control never received completes nothing: the Enter that closed a message
// box, the Enter or Tab that brought the focus here from another control. Nor
// does a Shift, Ctrl or Alt let go, alone or while a key pressed with it is
// still held: that key's own release completes the chord.
class KeyStrokes final : public QObject {
public:
    // Follows the keys of `control`; the object lives as its child.
    explicit KeyStrokes(QWidget *control);

    // The key (a Qt::Key) that `release` completes, or none.
    std::optional<int> completes(const QKeyEvent &release);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Held {
        int key;
        quint32 scanCode; // 0 where the platform gives none
    };
    void pressed(const QKeyEvent &press);

    std::vector<Held> m_held;
};

} // namespace qinv::ui
