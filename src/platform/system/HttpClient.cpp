/*
 * Fetches http and https addresses in the background and hands the results back on the thread that
 * calls Poll. Get stores the callback, queues the request and wakes one worker thread, which
 * drives all transfers through a single curl multi handle. A transfer that ends goes through
 * Complete and Finish into the finished queue, where the next Poll picks it up. The mutex guards
 * the queues and callbacks, while the running transfers belong to the worker thread until it has
 * been joined. An id counts as live as long as its entry in callbacks exists; Cancel works by
 * erasing that entry.
 */
#include "platform/system/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

namespace {

// Several clients may be created, even from different threads, but curl's global setup runs a
// single time.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpUrl(const std::string& url) {
  std::string scheme;
  for (char c : url.substr(0, url.find("://"))) {
    scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  // The separator is checked again because without one the loop above has read the whole text: a
  // bare "http" would otherwise pass as a scheme.
  return url.find("://") != std::string::npos && (scheme == "http" || scheme == "https");
}

// One transfer on the worker thread.
struct Transfer {
  HttpClient::RequestId id = 0;
  std::string url;
  HttpRequestOptions options;
  CURL* easy = nullptr;
  HttpResponse response;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

// curl calls this for each piece of the body. The first test keeps the subtraction in the second
// from wrapping below zero. With a limit of 1000 and 900 bytes stored, a piece of 200 is refused
// since 900 > 800; a piece of 100 still fits exactly.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (bytes > transfer->options.maxBytes || transfer->response.body.size() > transfer->options.maxBytes - bytes) {
    transfer->tooLarge = true;
    return 0;  // makes curl stop the transfer with a write error
  }
  // Nothing may be thrown back through curl's C frames; running out of memory ends the transfer.
  try {
    transfer->response.body.append(data, bytes);
  } catch (const std::exception&) {
    transfer->tooLarge = true;
    return 0;
  }
  return bytes;
}

}  // namespace

struct HttpClient::Worker {
  struct Request {
    RequestId id;
    std::string url;
    HttpRequestOptions options;
  };
  struct Finished {
    RequestId id;
    HttpResponse response;
  };

  mutable std::mutex mutex;
  // Guarded by mutex.
  std::deque<Request> incoming;
  std::vector<RequestId> cancelled;
  std::deque<Finished> finished;
  // An entry lives from Get until Poll delivers it or Cancel erases it.
  std::map<RequestId, Callback> callbacks;
  RequestId nextId = 1;
  bool stopping = false;

  CURLM* multi = nullptr;
  std::thread thread;

  // Worker-thread state.
  std::map<RequestId, std::unique_ptr<Transfer>> running;

  // The thread starts last because Run uses the multi handle at once.
  Worker() {
    InitCurlOnce();
    multi = curl_multi_init();
    thread = std::thread([this] { Run(); });
  }

  // The wakeup cuts short a poll that could last a second. Only after the join may this thread
  // touch the running transfers, and their easy handles must leave the multi handle before it is
  // cleaned up. Callbacks still waiting are dropped without being called.
  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi);
    thread.join();
    for (auto& [id, transfer] : running) Remove(*transfer);
    running.clear();
    curl_multi_cleanup(multi);
  }

  // curl allows this call from another thread while the worker is polling.
  void Wake() { curl_multi_wakeup(multi); }

  // Takes the mutex itself, so the caller must not already hold it.
  void Finish(RequestId id, HttpResponse response) {
    std::lock_guard lock(mutex);
    finished.push_back({id, std::move(response)});
  }

  void Remove(Transfer& transfer) {
    curl_multi_remove_handle(multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }

  void Start(Request request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = request.id;
    transfer->url = std::move(request.url);
    transfer->options = request.options;
    CURL* easy = curl_easy_init();
    if (!easy) {
      Finish(transfer->id, HttpResponse{.networkError = true, .error = "cannot create transfer"});
      return;
    }
    transfer->easy = easy;
    // Both limits are clamped into curl's types before the casts.
    const long timeout = static_cast<long>(
        std::clamp<std::int64_t>(request.options.timeout.count(), 1, std::numeric_limits<long>::max()));
    const auto maxFileSize = static_cast<curl_off_t>(std::min<std::uintmax_t>(
        request.options.maxBytes, static_cast<std::uintmax_t>(std::numeric_limits<curl_off_t>::max())));
    curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsHttpUrl saw only the first address, so redirects need their own protocol limit.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // curl reads 0 as no timeout; the lower clamp of 1 ms keeps a zero or negative option from
    // meaning that.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Ferrovale/1.0");
    // Stops a response early when its announced length is too big; WriteBody enforces the limit
    // where no length was announced.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, maxFileSize);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_multi_add_handle(multi, easy);
    // curl now holds raw pointers into the Transfer. Moving the unique_ptr into the map leaves the
    // object at its address, so they stay valid.
    running.emplace(transfer->id, std::move(transfer));
  }

  // Runs on the worker thread for a transfer curl reports as done. The size check comes first
  // because a stop from WriteBody reaches here as a plain write error, which would hide the real
  // reason.
  void Complete(CURL* easy, CURLcode code) {
    Transfer* transfer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
    HttpResponse response = std::move(transfer->response);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      response.networkError = true;
      response.error = "response larger than " + std::to_string(transfer->options.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
      response.networkError = true;
      response.error = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code);
    } else if (response.status >= 400) {
      // To curl a 404 is a successful transfer, so error statuses are recognised here.
      response.httpError = true;
      response.error = "HTTP status " + std::to_string(response.status);
    }
    if (!response.Ok()) response.body.clear();
    // The id is copied because erasing the map entry destroys the transfer.
    const RequestId id = transfer->id;
    Remove(*transfer);
    running.erase(id);
    Finish(id, std::move(response));
  }

  void Run() {
    while (true) {
      std::deque<Request> starting;
      std::vector<RequestId> dropping;
      {
        std::lock_guard lock(mutex);
        if (stopping) return;
        // Swapping the queues out keeps the lock short, so Get and Cancel do not wait for curl's
        // work.
        starting.swap(incoming);
        dropping.swap(cancelled);
      }
      for (RequestId id : dropping) {
        const auto it = running.find(id);
        // The transfer may have completed before its cancellation was seen.
        if (it == running.end()) continue;
        Remove(*it->second);
        running.erase(it);
      }
      for (Request& request : starting) Start(std::move(request));

      int active = 0;
      curl_multi_perform(multi, &active);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        // Complete removes the easy handle, which invalidates the message, so the result is passed
        // by value and the message is not used afterwards.
        if (message->msg == CURLMSG_DONE) Complete(message->easy_handle, message->data.result);
      }
      // Sleeps until there is network activity, a wakeup or one second has passed. A wakeup sent
      // just before this call still ends it, so a request queued meanwhile is not left waiting.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }
};

HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {}

HttpClient::~HttpClient() = default;

HttpClient::RequestId HttpClient::Get(std::string url, Callback done, HttpRequestOptions options) {
  std::lock_guard lock(worker_->mutex);
  const RequestId id = worker_->nextId++;
  // Registered under the same lock that queues the request, so the result cannot arrive before its
  // callback is in place.
  worker_->callbacks.emplace(id, std::move(done));
  if (!IsHttpUrl(url)) {
    // Answered like any other failure, from the next Poll, so callers have one path to handle.
    worker_->finished.push_back(
        {id, HttpResponse{.networkError = true, .error = "only http and https can be fetched"}});
    return id;
  }
  worker_->incoming.push_back({id, std::move(url), options});
  worker_->Wake();
  return id;
}

void HttpClient::Cancel(RequestId id) {
  std::lock_guard lock(worker_->mutex);
  // Unknown, delivered or already cancelled ids end here without effect.
  if (worker_->callbacks.erase(id) == 0) return;
  worker_->cancelled.push_back(id);
  worker_->Wake();
}

// Callbacks run on the calling thread with the mutex released, so they may call Get or Cancel
// themselves. The lock is taken anew for each item, which lets one callback cancel a later item of
// the same batch.
std::size_t HttpClient::Poll() {
  std::deque<Worker::Finished> ready;
  {
    std::lock_guard lock(worker_->mutex);
    ready.swap(worker_->finished);
  }
  std::size_t delivered = 0;
  for (Worker::Finished& item : ready) {
    Callback callback;
    {
      std::lock_guard lock(worker_->mutex);
      const auto it = worker_->callbacks.find(item.id);
      if (it == worker_->callbacks.end()) continue;  // cancelled meanwhile
      callback = std::move(it->second);
      worker_->callbacks.erase(it);
    }
    if (!item.response.Ok()) Log::Warning("HTTP request failed: {}", item.response.error);
    if (callback) callback(item.response);
    ++delivered;
  }
  return delivered;
}

// Includes results that have finished but still wait for Poll.
std::size_t HttpClient::Pending() const {
  std::lock_guard lock(worker_->mutex);
  return worker_->callbacks.size();
}
