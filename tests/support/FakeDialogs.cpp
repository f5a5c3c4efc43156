/*
 * Stands in for the program's dialogs during tests: each method that would open a box builds a
 * Box, records it, and takes its answer from the front of one queue that the answer builders fill
 * in call order. A queued entry of the wrong kind fails the test and is dropped, so later answers
 * stay lined up with later boxes. m_seen marks how many recorded boxes the test has looked at;
 * shown, takeOne and verify move it to the end. endProgram marks the end, runs the end callback,
 * quits a held box and destroys the forms.
 */
#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

#include <utility>

#include <QColor>
#include <QEventLoop>
#include <QFont>
#include <QTimer>

#include "platform/ui/Form.h"

namespace qinv::test {

namespace {

// Uses the title the user would see, so a box given "" shows the application title here.
std::string describeFakeDialogs(const Box &b)
{
    return QString(QLatin1String("[") + b.shownTitle() + QLatin1String("] ") + b.text).toStdString();
}

} // namespace

FakeDialogs &FakeDialogs::answer(ui::Answer a)
{
    // Every builder returns *this so a test can chain answers in the order the boxes will come.
    m_queue.emplace_back(a);
    return *this;
}

FakeDialogs &FakeDialogs::answerInput(std::optional<QString> text)
{
    m_queue.emplace_back(std::move(text));
    return *this;
}

FakeDialogs &FakeDialogs::answerFile(QString path)
{
    m_queue.emplace_back(FileAnswer{std::move(path)});
    return *this;
}

FakeDialogs &FakeDialogs::answerDialog(bool accepted)
{
    m_queue.emplace_back(DialogAnswer{accepted});
    return *this;
}

FakeDialogs &FakeDialogs::holdNextBox(int ms, std::function<bool()> until)
{
    m_queue.emplace_back(Hold{ms, std::move(until)});
    return *this;
}

FakeDialogs &FakeDialogs::whileNextBoxOpen(std::function<void()> run)
{
    m_queue.emplace_back(Meanwhile{std::move(run)});
    return *this;
}

const std::vector<Box> &FakeDialogs::shown()
{
    m_seen = m_boxes.size();
    return m_boxes;
}

Box FakeDialogs::takeOne()
{
    // Counts boxes since the last look; m_seen moves to the end even on failure, so the next look
    // starts after them. Example: 3 boxes with m_seen 1 gives fresh 2, a failure, the last box
    // returned and m_seen 3.
    const size_t fresh = m_boxes.size() - m_seen;
    m_seen = m_boxes.size();
    if (fresh != 1) {
        ADD_FAILURE() << "Expected one new box, the program showed " << fresh;
        // With no new box this returns a default Box, whose kind is Message and whose text is
        // empty.
        return fresh ? m_boxes.back() : Box{};
    }
    return m_boxes.back();
}

void FakeDialogs::verify()
{
    if (!m_queue.empty())
        ADD_FAILURE() << m_queue.size() << " answer(s) left unused: the program showed fewer boxes than expected";
    for (size_t i = m_seen; i < m_boxes.size(); ++i)
        ADD_FAILURE() << "A box the test did not look at: " << describeFakeDialogs(m_boxes[i]);
    // Clearing the queue and marking every box as seen keeps a second verify from reporting the
    // same things again.
    m_queue.clear();
    m_seen = m_boxes.size();
}

void FakeDialogs::record(Box box)
{
    // A box after the end is still recorded, so it can be looked at as well as reported.
    if (m_ended)
        ADD_FAILURE() << "A box after the program ended: " << describeFakeDialogs(box);
    m_boxes.push_back(std::move(box));
}

template <class T> std::optional<T> FakeDialogs::next(const Box &box)
{
    // An empty queue is not a failure here; each caller decides whether a missing answer fails the
    // test.
    if (m_queue.empty())
        return std::nullopt;
    if (auto *value = std::get_if<T>(&m_queue.front())) {
        T out = *value;
        m_queue.pop_front();
        return out;
    }
    ADD_FAILURE() << "The queued answer does not fit the box: " << describeFakeDialogs(box);
    // The mismatched entry is popped all the same, so one wrong answer does not block every later
    // box.
    m_queue.pop_front();
    return std::nullopt;
}

bool FakeDialogs::hold()
{
    // Of the methods here, only message consults a Hold; a Hold at the front of an input box's
    // queue would be read by next as a mismatch.
    if (m_queue.empty() || !std::holds_alternative<Hold>(m_queue.front()))
        return false;
    const Hold held = std::get<Hold>(m_queue.front());
    m_queue.pop_front();
    // A modal box runs its own event loop: timers of the program go on firing.
    QEventLoop loop;
    // Exposed so endProgram can quit this loop before the time runs out.
    m_holding = &loop;
    QTimer::singleShot(held.ms, &loop, &QEventLoop::quit);
    QTimer look;
    if (held.until) {
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (held.until())
                loop.quit();
        });
        // until is polled every millisecond while the loop runs; the single-shot timer bounds the
        // wait to held.ms.
        look.start(1);
    }
    loop.exec();
    m_holding = nullptr;
    return true;
}

void FakeDialogs::runMeanwhile()
{
    if (m_queue.empty() || !std::holds_alternative<Meanwhile>(m_queue.front()))
        return;
    // Copied before popping, because popping destroys the variant that holds the function.
    const std::function<void()> run = std::get<Meanwhile>(m_queue.front()).run;
    m_queue.pop_front();
    // Runs after the pop, so boxes opened inside run take the entries queued after this one.
    run();
}

ui::Answer FakeDialogs::message(const QString &text, const QString &title, ui::Icon icon, ui::Buttons buttons)
{
    // Open like the program's boxes: the operation that asked is in progress.
    const ui::OperationScope operation;
    Box box{Box::Kind::Message, text, title, icon, buttons, {}};
    record(box);
    runMeanwhile();
    // A held box answers Ok without taking an Answer from the queue.
    if (hold())
        return ui::Answer::Ok;
    if (auto a = next<ui::Answer>(box))
        return *a;
    if (buttons != ui::Buttons::Ok)
        ADD_FAILURE() << "A question nobody answered: " << describeFakeDialogs(box);
    // An unanswered Ok-only box is accepted; otherwise the test fails and the box answers No for
    // YesNo and YesNoCancel and Ok for the rest, e.g. OkCancel.
    return buttons == ui::Buttons::YesNo || buttons == ui::Buttons::YesNoCancel ? ui::Answer::No : ui::Answer::Ok;
}

std::optional<QString> FakeDialogs::input(const QString &prompt, const QString &title, const QString &value)
{
    const ui::OperationScope operation;
    Box box{Box::Kind::Input, prompt, title, ui::Icon::None, ui::Buttons::OkCancel, value};
    record(box);
    runMeanwhile();
    // The outer optional says an answer was queued; answerInput(std::nullopt) therefore returns a
    // cancelled input without failing the test.
    if (auto a = next<std::optional<QString>>(box))
        return *a;
    ADD_FAILURE() << "An input box nobody answered: " << describeFakeDialogs(box);
    return std::nullopt;
}

QString FakeDialogs::openFile(const ui::FileRequest &r)
{
    const ui::OperationScope operation;
    Box box{Box::Kind::OpenFile, r.title, r.title, ui::Icon::None, ui::Buttons::OkCancel, r.fileName, r.filter};
    record(box);
    if (auto a = next<FileAnswer>(box))
        return a->path;
    ADD_FAILURE() << "An open dialog nobody answered: " << describeFakeDialogs(box);
    return {};
}

QString FakeDialogs::saveFile(const ui::FileRequest &r)
{
    const ui::OperationScope operation;
    Box box{Box::Kind::SaveFile, r.title, r.title, ui::Icon::None, ui::Buttons::OkCancel, r.fileName, r.filter};
    record(box);
    if (auto a = next<FileAnswer>(box))
        return a->path;
    ADD_FAILURE() << "A save dialog nobody answered: " << describeFakeDialogs(box);
    return {};
}

bool FakeDialogs::print(QPrinter &)
{
    const ui::OperationScope operation;
    Box box{Box::Kind::Print, {}, {}, ui::Icon::None, ui::Buttons::OkCancel, {}};
    record(box);
    if (auto a = next<DialogAnswer>(box))
        return a->accepted;
    ADD_FAILURE() << "A print dialog nobody answered";
    return false;
}

bool FakeDialogs::pageSetup(QPrinter &)
{
    const ui::OperationScope operation;
    Box box{Box::Kind::PageSetup, {}, {}, ui::Icon::None, ui::Buttons::OkCancel, {}};
    record(box);
    if (auto a = next<DialogAnswer>(box))
        return a->accepted;
    ADD_FAILURE() << "A page set-up dialog nobody answered";
    return false;
}

std::optional<QColor> FakeDialogs::color(const QColor &initial)
{
    const ui::OperationScope operation;
    Box box{Box::Kind::Color, {}, {}, ui::Icon::None, ui::Buttons::OkCancel, initial.name()};
    record(box);
    // Acceptance returns the initial colour unchanged; with no queued answer this returns nullopt
    // and, unlike print, adds no failure.
    if (auto a = next<DialogAnswer>(box); a && a->accepted)
        return initial;
    return std::nullopt;
}

std::optional<QFont> FakeDialogs::font(const QFont &initial)
{
    const ui::OperationScope operation;
    Box box{Box::Kind::Font, {}, {}, ui::Icon::None, ui::Buttons::OkCancel, initial.family()};
    record(box);
    if (auto a = next<DialogAnswer>(box); a && a->accepted)
        return initial;
    return std::nullopt;
}

bool FakeDialogs::openWithApplication(const QString &path)
{
    // Only recorded; nothing is opened, and the call always reports success.
    m_opened << path;
    return true;
}

bool FakeDialogs::openUrl(const QUrl &url)
{
    m_openedUrls << url;
    return true;
}

void FakeDialogs::endProgram()
{
    // Set first, so any box shown by the callback or while the forms are destroyed is reported as
    // coming after the end.
    m_ended = true;
    if (m_onEnd)
        std::exchange(m_onEnd, {})();
    if (m_holding)
        m_holding->quit();
    ui::FormRegistry::destroyAll();
}

} // namespace qinv::test
