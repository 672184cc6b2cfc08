#pragma once
// Asynchronous HTTP GET for the cross-promotion page: the catalogue text and its pictures.
//
// Transfers run on the client's own worker thread; their results wait there until the main loop
// calls Poll() (once per frame), which runs the callbacks of finished requests on the calling
// thread. So game code never sees a callback from another thread and needs no locks.
// Get, Cancel and Poll are meant for the main loop; they are safe from other threads too.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct HttpResponse {
  bool networkError = false;  // no usable answer: refused scheme, no connection, timeout, too large
  bool httpError = false;     // the server answered with a status of 400 or more
  long status = 0;            // HTTP status code, 0 when there was no answer
  std::string body;           // the document text or the image's encoded bytes; empty unless Ok()
  std::string error;          // what went wrong, for the log; empty on success

  bool Ok() const { return !networkError && !httpError; }
};

struct HttpRequestOptions {
  // Whole transfer, connection included; past it the request ends with a network error.
  std::chrono::milliseconds timeout{15000};
  // Largest body accepted; a larger answer ends with a network error instead of filling memory.
  std::size_t maxBytes = 8u << 20;
};

class HttpClient {
 public:
  using RequestId = std::uint64_t;
  using Callback = std::function<void(const HttpResponse&)>;

  HttpClient();
  // Stops every transfer still running; their callbacks are never called.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a GET of `url` (http or https only; redirects are followed within those schemes).
  // `done` runs from a later Poll(), exactly once, unless the request is cancelled first.
  RequestId Get(std::string url, Callback done, HttpRequestOptions options = {});

  // Drops a request: its callback will not run. Unknown or finished ids are ignored.
  void Cancel(RequestId id);

  // Runs the callbacks of requests that have finished since the last call; returns how many ran.
  // Callbacks may start new requests.
  std::size_t Poll();

  // Requests started and not yet delivered or cancelled.
  std::size_t Pending() const;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};
