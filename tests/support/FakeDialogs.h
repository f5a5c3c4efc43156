#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "platform/ui/Dialogs.h"

class QEventLoop;

namespace qinv::test {

// A box the program showed.
struct Box {
    enum class Kind { Message, Input, OpenFile, SaveFile, Print, PageSetup, Color, Font };
    Kind kind = Kind::Message;
    QString text;  // message text, input prompt, dialog title
    QString title; // as given; "" means the application title
    ui::Icon icon = ui::Icon::None;
    ui::Buttons buttons = ui::Buttons::Ok;
    QString value;    // pre-filled input text, proposed file name
    QString filter{}; // the file types a file dialog offered
    QString shownTitle() const { return title.isEmpty() ? ui::applicationTitle() : title; }
};

// The user of the tests: records every box and answers from a queue. A box
// that asks something without a queued answer fails the test; so does an
// answer left over at the end, and a box the test never looked at.
class FakeDialogs final : public ui::Dialogs {
public:
    // Queue answers, in the order the boxes will come.
    FakeDialogs &answer(ui::Answer answer);
    FakeDialogs &answerInput(std::optional<QString> text);
    FakeDialogs &answerFile(QString path);    // "" = cancelled
    FakeDialogs &answerDialog(bool accepted); // print, page set-up, colour, font
    // The next box stays open, with events running, until the program ends,
    // `until` holds or `ms` pass; then it answers Ok.
    FakeDialogs &holdNextBox(int ms, std::function<bool()> until = {});
    // Runs at the moment the program ends, for a test to note what had
    // happened by then.
    void whenProgramEnds(std::function<void()> look) { m_onEnd = std::move(look); }
    // While the next message or input box is open, `run` runs (the program's
    // timers and events meanwhile are the test's to drive); then the box takes
    // the answer queued after this.
    FakeDialogs &whileNextBoxOpen(std::function<void()> run);

    // The boxes shown so far; reading them counts as having looked at them.
    const std::vector<Box> &shown();
    // The one box shown since the last look, failing the test otherwise.
    Box takeOne();
    bool programEnded() const { return m_ended; }
    const QStringList &openedFiles() const { return m_opened; }
    // The web addresses handed to the browser, in order.
    const QList<QUrl> &openedUrls() const { return m_openedUrls; }

    QStringList printers;
    QString defaultPrinter;

    // Fails the test for answers never used and boxes never looked at.
    void verify();

    ui::Answer message(const QString &text, const QString &title, ui::Icon icon, ui::Buttons buttons) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &value) override;
    QString openFile(const ui::FileRequest &request) override;
    QString saveFile(const ui::FileRequest &request) override;
    bool print(QPrinter &printer) override;
    bool pageSetup(QPrinter &printer) override;
    std::optional<QColor> color(const QColor &initial) override;
    std::optional<QFont> font(const QFont &initial) override;
    bool openWithApplication(const QString &path) override;
    bool openUrl(const QUrl &url) override;
    QStringList printerNames() override { return printers; }
    QString defaultPrinterName() override { return defaultPrinter; }
    void endProgram() override;

private:
    struct Hold {
        int ms;
        std::function<bool()> until;
    };
    struct FileAnswer {
        QString path;
    };
    struct DialogAnswer {
        bool accepted;
    };
    struct Meanwhile {
        std::function<void()> run;
    };
    using Queued = std::variant<ui::Answer, std::optional<QString>, FileAnswer, DialogAnswer, Hold, Meanwhile>;

    void record(Box box);
    template <class T> std::optional<T> next(const Box &box);
    bool hold();
    void runMeanwhile();

    std::deque<Queued> m_queue;
    std::vector<Box> m_boxes;
    size_t m_seen = 0;
    bool m_ended = false;
    QStringList m_opened;
    QList<QUrl> m_openedUrls;
    QEventLoop *m_holding = nullptr;
    std::function<void()> m_onEnd;
};

} // namespace qinv::test
