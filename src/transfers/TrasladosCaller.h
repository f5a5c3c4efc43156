#pragma once

class QWidget;

namespace qinv {

// A transfer list that opens the new-transfer header and the editor after it.
// When the transfer windows close, the list that opened them is enabled,
// shown and activated again; a list that does not read itself again on its
// activation does it here.
class TrasladosCaller {
public:
    virtual ~TrasladosCaller() = default;
    // The editor of a transfer opened from this list has closed.
    virtual void trasladoEditorClosed() {}
};

// Gives the turn back to the window that opened a transfer window: enabled,
// shown and activated, then told that the editor closed when it did. A caller
// already closed is left alone.
void ReturnToTrasladosCaller(QWidget *caller, bool editorClosed);

} // namespace qinv
