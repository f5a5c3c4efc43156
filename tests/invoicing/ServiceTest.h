#pragma once

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <functional>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "invoicing/ServiceClient.h"
#include "invoicing/fel/FelServices.h"
#include "shell/Funciones.h"
#include "support/FakeDialogs.h"

// What the tests of the electronic-document services share: the window that
// starts a certification and the boxes it shows.
namespace qinv::test {

// The statement with which a setting of table Parametros is read.
inline QString setting(const char *name)
{
    return QStringLiteral("Select Valor From Parametros Where Parametro='%1'").arg(QLatin1String(name));
}

// The Guatemalan certifier of the tests and its two answers of success.
inline const FelServices testServices{QStringLiteral("https://firma.test"), QStringLiteral("https://certifica.test"),
                                      QStringLiteral("https://soap.test/listener")};
inline const QByteArray signedOk = R"({"resultado":"true","descripcion":"Firmado","archivo":"RklSTUFETw=="})";
inline const QByteArray certifiedOk =
    R"({"resultado":"true","descripcion":"Documento certificado","serie":"5F1A2B3C","numero":"1234567890",)"
    R"("uuid":"5F1A2B3C-1D2E-4F5A","xml_certificado":"PGR0ZT4="})";

// A click on `button` made while the window thread waits for a service: the
// platform queues it until the thread runs events again.
inline void queueClick(QWidget *button)
{
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QCoreApplication::postEvent(
        button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// A port on this machine where no service answers. Listening, it takes the
// connection and the request and never answers, so the client waits until its
// time-out; not listening, it refuses the connection before anything is sent.
class SilentPort {
public:
    explicit SilentPort(bool listening) : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ready = m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) == 0 &&
                (!listening || ::listen(m_socket, 4) == 0) &&
                ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) == 0;
        m_port = ntohs(address.sin_port);
    }
    ~SilentPort()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    SilentPort(const SilentPort &) = delete;
    SilentPort &operator=(const SilentPort &) = delete;

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    bool ready = false;

private:
    int m_socket;
    quint16 m_port = 0;
};

// The services' waits while a test lives: short, for the services on this
// machine that never answer.
class ShortServiceWaits {
public:
    ShortServiceWaits() { setServiceTimeoutsForTests(&m_waits); }
    ~ShortServiceWaits() { setServiceTimeoutsForTests(nullptr); }
    ShortServiceWaits(const ShortServiceWaits &) = delete;
    ShortServiceWaits &operator=(const ShortServiceWaits &) = delete;

private:
    const net::HttpTimeouts m_waits{std::chrono::milliseconds(2000), std::chrono::milliseconds(300)};
};

// What the services write to the program's log while the object lives.
class ServiceLog {
public:
    ServiceLog()
    {
        lines().clear();
        previous() = qInstallMessageHandler(&ServiceLog::record);
    }
    ~ServiceLog() { qInstallMessageHandler(previous()); }
    ServiceLog(const ServiceLog &) = delete;
    ServiceLog &operator=(const ServiceLog &) = delete;

    // The lines written since the last look.
    QStringList take() { return std::exchange(lines(), {}); }

private:
    static QStringList &lines()
    {
        static QStringList written;
        return written;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (context.category && QLatin1String(context.category) == QLatin1String("qinv.services"))
            lines() << text;
        else if (previous())
            previous()(type, context, text);
    }
};

// The texts of the boxes shown since the last look; each must be an error box.
class ErrorBoxes {
public:
    explicit ErrorBoxes(FakeDialogs &dialogs) : m_dialogs(dialogs) {}
    QStringList take()
    {
        QStringList texts;
        const std::vector<Box> &shown = m_dialogs.shown();
        for (size_t i = m_seen; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].title, QLatin1String("Error"));
            texts << shown[i].text;
        }
        m_seen = shown.size();
        return texts;
    }

private:
    FakeDialogs &m_dialogs;
    size_t m_seen = 0;
};

// The window whose button starts a certification, as the approval windows
// have: each click runs the step inside the event guard and is counted.
class CallerWindow {
public:
    explicit CallerWindow(std::function<void()> step) : m_step(std::move(step))
    {
        auto *layout = new QVBoxLayout(&m_window);
        button = new QPushButton(QStringLiteral("Autorizar"));
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] {
            ++runs;
            Guarded(m_step);
        });
        m_window.show();
        exposed = QTest::qWaitForWindowExposed(&m_window);
    }

    void queueClick() { test::queueClick(button); }

    bool enabled() const { return m_window.isEnabled(); }

    QPushButton *button = nullptr;
    int runs = 0;
    bool exposed = false;

private:
    QWidget m_window;
    std::function<void()> m_step;
};

} // namespace qinv::test
