#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A loopback HTTP server for transport tests: it answers every request with the next scripted
/// answer (or the default one) and records what it received. Answers can also be cut off
/// after part of the body, or never come.
class FakeServer
{
public:
    struct Request
    {
        std::string method;
        std::string path; // as sent, still percent-encoded
        std::string body;
        httplib::Headers headers;
    };

    struct Answer
    {
        enum Kind { Normal, CutOff, Never };
        Kind kind = Normal;
        int status = 200;
        std::string body = R"({"result":[]})";
        httplib::Headers headers;
        std::size_t announcedLength = 0; // CutOff: Content-Length sent before the connection drops
    };

    FakeServer()
    {
        const auto handler = [this](const httplib::Request &req, httplib::Response &res) { handle(req, res); };
        m_server.Get(".*", handler);
        m_server.Post(".*", handler);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }

    ~FakeServer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_server.stop();
        m_thread.join();
    }

    int port() const { return m_port; }

    /// The answer for the next request (answers queue up in order).
    void answer(std::string body, int status = 200, httplib::Headers headers = {})
    {
        push(Answer{Answer::Normal, status, std::move(body), std::move(headers), 0});
    }
    void answerCutOff(std::string partialBody, std::size_t announcedLength)
    {
        push(Answer{Answer::CutOff, 200, std::move(partialBody), {}, announcedLength});
    }
    void answerNever() { push(Answer{Answer::Never, 200, {}, {}, 0}); }

    std::vector<Request> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    Request lastRequest() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests.empty() ? Request{} : m_requests.back();
    }

private:
    void push(Answer a)
    {
        std::lock_guard lock(m_mutex);
        m_answers.push_back(std::move(a));
    }

    void handle(const httplib::Request &req, httplib::Response &res)
    {
        Answer a;
        {
            std::lock_guard lock(m_mutex);
            // The request line's path as sent: httplib decodes req.path, the raw target keeps it.
            m_requests.push_back({req.method, req.target.empty() ? req.path : req.target, req.body, req.headers});
            if (!m_answers.empty()) {
                a = std::move(m_answers.front());
                m_answers.pop_front();
            }
        }
        switch (a.kind) {
        case Answer::Never: {
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::seconds(10), [this] { return m_stopping; });
            res.status = 500;
            return;
        }
        case Answer::CutOff: {
            const std::string part = a.body;
            res.set_content_provider(a.announcedLength, "application/json",
                                     [part](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                                         if (offset == 0) {
                                             sink.write(part.data(), part.size());
                                             return true;
                                         }
                                         return false; // drop the connection before the rest
                                     });
            return;
        }
        case Answer::Normal:
            res.status = a.status;
            for (const auto &[k, v] : a.headers)
                res.set_header(k, v);
            res.set_content(a.body, "application/json");
            return;
        }
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::deque<Answer> m_answers;
    std::vector<Request> m_requests;
};
