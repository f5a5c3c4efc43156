#pragma once

#include <memory>
#include <vector>

#include "platform/db/Backend.h"
#include "platform/db/Recordset.h"

// The server of the benchmarks that fill a list from a search: every
// statement and every procedure call gets the same answer.
class SameAnswer final : public qinv::db::Backend {
public:
    explicit SameAnswer(qinv::db::Recordset answer) : m_answer(std::move(answer)) {}
    std::unique_ptr<qinv::db::BackendSession> open(const qinv::db::OpenOptions &) override
    {
        return std::make_unique<Session>(m_answer);
    }

private:
    class Session final : public qinv::db::BackendSession {
    public:
        explicit Session(const qinv::db::Recordset &answer) : m_answer(answer) {}
        qinv::db::Recordset execute(const QString &) override { return m_answer; }
        qinv::db::Recordset callProcedure(const QString &, const std::vector<qinv::db::ProcParam> &) override
        {
            return m_answer;
        }

    private:
        const qinv::db::Recordset &m_answer;
    };
    qinv::db::Recordset m_answer;
};
