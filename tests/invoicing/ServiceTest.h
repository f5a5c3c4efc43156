#pragma once

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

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
