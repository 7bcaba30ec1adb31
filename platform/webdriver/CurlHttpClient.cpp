/*
 * Runs one blocking HTTP request at a time on a single libcurl handle, which is reset and set up
 * anew for each. While curl_easy_perform runs, it calls Append with the pieces of the answer and
 * Progress to look at the cancel flag, which another thread may set. An answer with any HTTP
 * status goes back to the caller. A transfer that fails or is cancelled throws NoResponse, and an
 * answer over the size limit throws Failure.
 */
#include "CurlHttpClient.h"

#include "platform/Failure.h"

#include <curl/curl.h>

#include <algorithm>
#include <string>

namespace kestrova {

namespace {

struct Answer {
    std::string& body;
    bool tooLarge = false;
};

// Past the limit, taking nothing more makes libcurl end the transfer.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* target)
{
    auto& answer = *static_cast<Answer*>(target);
    // Checked before the piece is added: a body of exactly 8388608 bytes passes, one byte more
    // does not.
    if (answer.body.size() + size * count > CurlHttpClient::kAnswerLimit) {
        answer.tooLarge = true;
        return 0;
    }
    answer.body.append(data, size * count);
    return size * count;
}

// Called about once a second even while nothing moves: a cancel ends the request soon.
int Progress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // The exchange uses the cancel up, so it ends one request and not the next as well. A nonzero
    // return makes libcurl abort the transfer.
    return static_cast<std::atomic<bool>*>(cancel)->exchange(false) ? 1 : 0;
}

// libcurl does not copy the list, so it must live until the transfer is over; the destructor frees
// it on the throwing ways out too.
struct HeaderList {
    ~HeaderList() { curl_slist_free_all(list); }
    curl_slist* list = nullptr;
};

} // namespace

void CurlHttpClient::Cleanup::operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }

CurlHttpClient::CurlHttpClient() : m_handle(curl_easy_init())
{
    if (!m_handle)
        throw Failure("The HTTP client for the browser could not be set up (curl_easy_init failed).");
}

CurlHttpClient::CurlHttpClient(Remote remote) : CurlHttpClient()
{
    m_remote = true;
    m_credentials = std::move(remote);
}


HttpResponse CurlHttpClient::request(const std::string& method, const std::string& url, const std::string& body,
                                     std::chrono::milliseconds timeout)
{
    // A cancel that came between requests is met here, before anything is sent.
    if (m_cancel.exchange(false))
        throw NoResponse(method + " " + url + ": cancelled", false);
    CURL* h = m_handle.get();
    // Drops the last request's options, such as its POST body or DELETE method, but keeps open
    // connections for reuse.
    curl_easy_reset(h);
    HttpResponse response;
    HeaderList headers;
    headers.list = curl_slist_append(nullptr, "Content-Type: application/json; charset=utf-8");
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    if (m_remote) {
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        if (m_credentials.loopback)
            curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
        if (!m_credentials.user.empty() || !m_credentials.password.empty()) {
            curl_easy_setopt(h, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
            curl_easy_setopt(h, CURLOPT_USERNAME, m_credentials.user.c_str());
            curl_easy_setopt(h, CURLOPT_PASSWORD, m_credentials.password.c_str());
        }
    } else {
        curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
    }
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // A request limit of 2 s also allows 2 s to connect; one of 30 s allows 5 s.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min<std::chrono::milliseconds>(timeout, kConnectLimit).count()));
    // Without this libcurl never calls Progress, and a cancel would go unnoticed during the
    // transfer.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &m_cancel);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Append);
    Answer answer{response.body};
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer);
    if (method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // libcurl keeps only the pointer, so `body` must outlive the transfer. The explicit size
        // lets it hold null bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    } else if (method != "GET") {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    const CURLcode code = curl_easy_perform(h);
    // Looked at before the code, because a refused piece also ends in a libcurl error and would
    // pass for a missing response.
    if (answer.tooLarge)
        throw Failure(method + " " + url + ": the answer was larger than "
                      + std::to_string(kAnswerLimit / (1024 * 1024)) + " MB, so it was not read");
    if (code != CURLE_OK)
        throw NoResponse(method + " " + url + ": " + curl_easy_strerror(code), code == CURLE_OPERATION_TIMEDOUT);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

} // namespace kestrova
