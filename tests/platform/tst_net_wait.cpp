/*
 * Checks what the window does while a request to a service blocks its thread: it is disabled with
 * a wait cursor, input queued meanwhile is dropped rather than replayed, a timer due meanwhile
 * waits until the caller has handled the answer, and upload progress repaints without taking
 * input. The fake HTTP and FTP services call back during the request, which is where each test
 * looks at the window and queues input. SetUp builds and shows a one-button window before every
 * test, and TearDown checks that nothing is left disabled or busy.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

#include "platform/net/Ftp.h"
#include "platform/net/Http.h"
#include "platform/ui/Form.h"
#include "support/FakeFtp.h"
#include "support/FakeHttp.h"
#include "support/WindowTest.h"

using namespace qinv;

namespace {

// What a user does to a button while the window thread is blocked: the
// platform queues it and delivers it once the thread runs events again.
void queueClickAndSpace(QPushButton *button)
{
    // The centre, in the button's own coordinates, so that both press and release land inside it,
    // as a click needs.
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    // Posted, not sent: the events wait in the queue until the thread runs events again, as real
    // input would. The mouse click and the space key are each a way to fire clicked.
    QCoreApplication::postEvent(
        button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(button,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
    QCoreApplication::postEvent(button,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
}

// A window with one button that talks to a service, as the certification does.
class WaitRuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("Certificar"));
        status = new QLabel(QStringLiteral("listo"));
        layout->addWidget(button);
        layout->addWidget(status);
        window.show();
        ui::activate(button);
        // Input and paint events only reach a window that is actually exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        // Nothing stays disabled or busy after a request.
        EXPECT_TRUE(window.isEnabled());
        // A null override cursor means no wait cursor was left on the cursor stack.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    QWidget window;
    QPushButton *button = nullptr;
    QLabel *status = nullptr;
    // How many times a clicked handler ran; a replayed click would raise it.
    int runs = 0;
};

TEST_F(WaitRuleTest, InputQueuedDuringRequestIsDroppedNotReplayed)
{
    test::FakeHttp http;
    bool disabledMeanwhile = false;
    bool waitCursorMeanwhile = false;
    // Runs while the request is in progress. If the queued click and space were replayed, they
    // would start more requests and raise runs above one.
    http.answer(200, "{\"resultado\":\"true\"}", [&](const net::HttpRequest &) {
        disabledMeanwhile = !window.isEnabled();
        waitCursorMeanwhile =
            QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        queueClickAndSpace(button);
    });
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++runs;
        net::HttpClient client;
        status->setText(QString::fromUtf8(
            client.post(QStringLiteral("https://certificador.example/fel"), "{}", QStringLiteral("application/json"))
                .body));
    });
    QWidget *focused = QApplication::focusWidget();

    QTest::mouseClick(button, Qt::LeftButton);
    // Delivers whatever input is still queued after the request, so the counts below show whether
    // it was dropped.
    test::processEvents();

    EXPECT_EQ(runs, 1);
    EXPECT_EQ(http.requests().size(), 1u);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(waitCursorMeanwhile);
    EXPECT_EQ(status->text(), QLatin1String("{\"resultado\":\"true\"}"));
    // Focus goes back to the widget that had it before the request.
    EXPECT_EQ(QApplication::focusWidget(), focused);
    // The window answers input again once the request is over.
    http.answer("{}");
    QTest::mouseClick(button, Qt::LeftButton);
    test::processEvents();
    EXPECT_EQ(runs, 2);
}

TEST_F(WaitRuleTest, TimerDueDuringTheRequestRunsOnlyAfterTheAnswerIsHandled)
{
    test::FakeHttp http;
    QTimer timer;
    timer.setSingleShot(true);
    bool handled = false;
    std::optional<bool> handledWhenTheTimerRan;
    QObject::connect(&timer, &QTimer::timeout, [&] { handledWhenTheTimerRan = handled; });
    // A zero-delay timer is due at once, but it must not fire until the clicked handler has
    // returned and set handled.
    http.answer(200, "{\"resultado\":\"true\"}", [&](const net::HttpRequest &) { timer.start(0); });
    QObject::connect(button, &QPushButton::clicked, [&] {
        net::HttpClient client;
        client.post(QStringLiteral("https://certificador.example/fel"), "{}", QStringLiteral("application/json"));
        // What the caller does with the answer (a journal, a statement) comes first.
        handled = true;
    });

    QTest::mouseClick(button, Qt::LeftButton);
    test::processEvents();

    // Empty would mean the timer never ran; false would mean it ran before the answer was handled.
    EXPECT_EQ(handledWhenTheTimerRan, std::optional<bool>(true));
}

TEST_F(WaitRuleTest, UploadProgressRepaintsButTakesNoInput)
{
    test::FakeFtp ftp;
    ftp.folders.insert(QStringLiteral("L100"));
    int paints = 0;
    // Counts the label's Paint events and returns false, so the label still paints.
    struct PaintCounter : QObject {
        int *count;
        explicit PaintCounter(int *c) : count(c) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter(&paints);
    status->installEventFilter(&counter);
    // Flushes the paints from showing the window, so that the counts begin from a settled state.
    test::processEvents();

    std::vector<std::pair<int, int>> seen; // (runs, paints) at each step
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++runs;
        net::FtpSession session({QStringLiteral("srvdocs"), 21, QStringLiteral("certis"), QStringLiteral("x")});
        session.upload(QCoreApplication::applicationFilePath(), QStringLiteral("L100"), QStringLiteral("1.pdf"),
                       [&](int percent) {
                           seen.emplace_back(runs, paints);
                           // A label repaints only when events run (a progress bar repaints at once).
                           status->setText(QStringLiteral("%1 %").arg(percent));
                           // Queued at each step; runs staying at 1 at the last step shows that no
                           // earlier step delivered these clicks.
                           queueClickAndSpace(button);
                       });
    });

    QTest::mouseClick(button, Qt::LeftButton);
    test::processEvents();

    EXPECT_EQ(runs, 1);
    ASSERT_EQ(ftp.files.size(), 1u);
    ASSERT_EQ(seen.size(), 3u);
    // Each step's new text was painted before the next step, with the clicks still waiting.
    EXPECT_GT(seen[1].second, seen[0].second);
    EXPECT_GT(seen[2].second, seen[1].second);
    EXPECT_EQ(seen[2].first, 1);
    EXPECT_EQ(status->text(), QLatin1String("100 %"));
}

} // namespace
