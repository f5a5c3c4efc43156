/*
 * Fakes the web services: send records each request, then takes the front entry of a script filled
 * by answer, noAnswer, timesOut and throughNetwork. An entry either hands back a prepared answer
 * after running its optional during callback, or passes the request on to the transport that was
 * in place before. Construction installs this object as the transport; destruction restores the
 * previous one and fails the test for entries never used.
 */
#include "support/FakeHttp.h"

#include <gtest/gtest.h>

namespace qinv::test {

FakeHttp::FakeHttp() : m_previous(&net::httpTransport())
{
    net::setHttpTransport(this);
}

FakeHttp::~FakeHttp()
{
    // The one in place before comes back: a test's own fake may stand in
    // front of the fixture's.
    net::setHttpTransport(m_previous);
    if (!m_script.empty())
        ADD_FAILURE() << m_script.size() << " scripted answer(s) left unused: the program sent fewer requests";
}

FakeHttp &FakeHttp::answer(int status, const QByteArray &body, During during)
{
    m_script.push_back({net::HttpAnswer::received(status, body), std::move(during)});
    return *this;
}

FakeHttp &FakeHttp::noAnswer(const QString &error, During during)
{
    m_script.push_back({net::HttpAnswer::none(error), std::move(during)});
    return *this;
}

FakeHttp &FakeHttp::timesOut(During during)
{
    // Built with lost rather than none, so the program can tell a request that went out and timed
    // out from one that got no answer.
    m_script.push_back(
        {net::HttpAnswer::lost(QStringLiteral("Operation timed out after 120000 milliseconds")), std::move(during)});
    return *this;
}

FakeHttp &FakeHttp::throughNetwork()
{
    // No answer and no callback: only passOn matters for this entry.
    m_script.push_back({{}, {}, true});
    return *this;
}

const net::HttpRequest &FakeHttp::last() const
{
    if (m_requests.empty()) {
        ADD_FAILURE() << "The services received no request";
        // A static empty request gives callers a reference to read even when nothing was sent.
        static const net::HttpRequest none;
        return none;
    }
    return m_requests.back();
}

QByteArray FakeHttp::header(const net::HttpRequest &request, const QByteArray &name)
{
    // With a header given twice, the first value wins.
    for (const auto &[key, value] : request.headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    ADD_FAILURE() << "The request to " << request.url.toStdString() << " has no header " << name.toStdString();
    return {};
}

QList<QByteArray> FakeHttp::headerNames(const net::HttpRequest &request)
{
    QList<QByteArray> names;
    for (const auto &header : request.headers)
        names << header.first;
    return names;
}

net::HttpAnswer FakeHttp::send(const net::HttpRequest &request)
{
    // Recorded before the script is read, so unscripted and passed-on requests appear in requests
    // too.
    m_requests.push_back(request);
    if (m_script.empty()) {
        ADD_FAILURE() << "Unscripted request: " << request.method.toStdString() << ' ' << request.url.toStdString()
                      << "\n"
                      << request.body.left(500).toStdString();
        return net::HttpAnswer::none(QStringLiteral("Unscripted request"));
    }
    Scripted next = std::move(m_script.front());
    m_script.pop_front();
    // A passed-on entry ignores its callback and returns whatever the real transport answers.
    if (next.passOn)
        return m_previous->send(request);
    // The callback runs before the answer is returned, so it sees the program's state while the
    // request is under way.
    if (next.during)
        next.during(request);
    return next.answer;
}

} // namespace qinv::test
