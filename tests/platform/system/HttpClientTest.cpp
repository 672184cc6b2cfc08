/*
 * Runs the HTTP client against a small server inside the same process, so no outside network is
 * needed. A request starts with `Get`, is worked on in the background, and is answered only when
 * the test calls `Poll`, which `PollUntil` does in a loop and `Fetch` wraps for a single URL. The
 * server picks its answer by path and records the paths it was asked for. In each test the server
 * is declared before the client, so the client is gone before the server shuts down.
 */
#include "platform/system/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A tiny HTTP/1.0 server on a loopback port, one thread per connection. Routes:
//   /catalogue.xml  200, XML text        /image.png  200, binary bytes with NULs
//   /missing        404                  /moved      302 to /catalogue.xml
//   /to-file        302 to a file: URL
//   /big            200, 64 KiB with Content-Length
//   /big-unsized    200, 64 KiB without Content-Length (ends when the connection closes)
//   /slow           never answers until the server stops
class TestServer {
 public:
  static constexpr const char* kCatalogue = "<apps><app><a>1</a></app></apps>";
  // The length is given because the bytes contain NULs, at which a plain C string would end.
  static std::string ImageBytes() { return std::string("\x89PNG\r\n\x1A\n\0\0\xFF\x01", 12); }

  TestServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; `getsockname` below reads back which one, so
    // parallel runs don't collide.
    address.sin_port = 0;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0) {
      throw std::runtime_error("test server cannot listen");
    }
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, since the thread uses the listener as soon as it runs.
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  ~TestServer() {
    stop_ = true;
    // Once the acceptor has ended, nothing can add to `handlers_` while it is being walked, and
    // nothing still polls the listener when it is closed.
    acceptor_.join();
    std::lock_guard lock(mutex_);
    for (std::thread& t : handlers_) t.join();
    close(listener_);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  std::vector<std::string> RequestedPaths() const {
    // Returns a copy made under the lock, as handlers may be appending at the same moment.
    std::lock_guard lock(mutex_);
    return paths_;
  }

 private:
  void AcceptLoop() {
    while (!stop_) {
      pollfd pfd{listener_, POLLIN, 0};
      // Waiting at most 20 ms at a time lets the loop notice `stop_`; a blocking `accept` would
      // hang the destructor until another client came.
      if (poll(&pfd, 1, 20) <= 0) continue;
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::lock_guard lock(mutex_);
      handlers_.emplace_back([this, client] { Handle(client); });
    }
  }

  // Reads up to the blank line that ends the headers, which is enough for a GET as it carries no
  // body. The path is the text between the first two spaces: in "GET /slow HTTP/1.1" `start` is 4
  // and the path is "/slow".
  void Handle(int client) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    // If the client hung up before sending anything, `find` gives `npos`, adding 1 wraps to 0, and
    // the path is empty, which falls through to the 404.
    const std::size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    {
      // The lock covers only this append, so a handler stuck in `/slow` doesn't hold up the
      // others.
      std::lock_guard lock(mutex_);
      paths_.push_back(path);
    }

    const std::string big(64 * 1024, 'x');
    if (path == "/catalogue.xml") {
      Send(client, Response("200 OK", kCatalogue));
    } else if (path == "/image.png") {
      Send(client, Response("200 OK", ImageBytes()));
    } else if (path == "/moved") {
      Send(client, "HTTP/1.0 302 Found\r\nLocation: /catalogue.xml\r\nContent-Length: 0\r\n\r\n");
    } else if (path == "/to-file") {
      Send(client, "HTTP/1.0 302 Found\r\nLocation: file:///etc/hostname\r\n\r\n");
    } else if (path == "/big") {
      Send(client, Response("200 OK", big));
    } else if (path == "/big-unsized") {
      Send(client, "HTTP/1.0 200 OK\r\n\r\n");
      // With no length announced, the client can only find out that the body is too large by
      // counting bytes as they arrive.
      for (int i = 0; i < 64 && !stop_; ++i) Send(client, big.substr(0, 1024));
    } else if (path == "/slow") {
      while (!stop_) std::this_thread::sleep_for(10ms);
    } else {
      Send(client, Response("404 Not Found", "no such page"));
    }
    // Closing the connection is also what marks the end of the unsized body.
    close(client);
  }

  static std::string Response(const std::string& status, const std::string& body) {
    return "HTTP/1.0 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  }

  // One `send` may take only part of the data, so it loops until all is sent. `MSG_NOSIGNAL` turns
  // a client that has hung up, as the oversize cases may do, into an error return; otherwise
  // SIGPIPE would end the whole test process.
  static void Send(int client, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      const ssize_t n = send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  // Atomic because the acceptor and the handlers read it without taking the lock.
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  // Guards `handlers_` and `paths_`; mutable so that the const `RequestedPaths` can lock it.
  mutable std::mutex mutex_;
  std::vector<std::thread> handlers_;
  std::vector<std::string> paths_;
};

// Polls like the frame loop does until `done` holds; the limit only keeps a broken build from
// hanging the suite.
template <class Done>
bool PollUntil(HttpClient& client, Done done) {
  const auto limit = std::chrono::steady_clock::now() + 20s;
  // The condition is tested before the clock, so an answer that has already arrived counts even
  // when the limit has just passed.
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    client.Poll();
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// Fetches one URL and returns its response.
HttpResponse Fetch(HttpClient& client, const std::string& url, HttpRequestOptions options = {}) {
  std::optional<HttpResponse> result;
  client.Get(url, [&](const HttpResponse& r) { result = r; }, options);
  EXPECT_TRUE(PollUntil(client, [&] { return result.has_value(); })) << url;
  // After a time-out the expectation above has already failed the test, and an empty response lets
  // it go on without reading an unset optional.
  return result.value_or(HttpResponse{});
}

TEST(HttpClient, FetchesTextAndBinaryBodies) {
  TestServer server;
  HttpClient client;

  const HttpResponse text = Fetch(client, server.Url("/catalogue.xml"));
  EXPECT_TRUE(text.Ok()) << text.error;
  EXPECT_EQ(text.status, 200);
  EXPECT_EQ(text.body, TestServer::kCatalogue);

  const HttpResponse image = Fetch(client, server.Url("/image.png"));
  EXPECT_TRUE(image.Ok()) << image.error;
  EXPECT_EQ(image.body, TestServer::ImageBytes());

  const HttpResponse moved = Fetch(client, server.Url("/moved"));
  EXPECT_TRUE(moved.Ok()) << moved.error;
  // The redirect is followed inside the client: the caller gets only the final page.
  EXPECT_EQ(moved.body, TestServer::kCatalogue);
  EXPECT_EQ(client.Pending(), 0u);
}

TEST(HttpClient, FailuresSetTheMatchingFlag) {
  TestServer server;
  HttpClient client;
  // A port nobody listens on: bind one, note it, close it.
  std::string refusedUrl;
  {
    // The port was really in use a moment ago and is closed at the end of this block, so
    // connecting to it is refused at once.
    TestServer closed;
    refusedUrl = closed.Url("/catalogue.xml");
  }

  // `httpError` means the server answered with a failing status; `networkError` means that no
  // usable answer came. The status can still be set with a network error: an oversize body is cut
  // off after its 200 has arrived, and the redirect to a file stops at the 302.
  struct Case {
    const char* what;
    std::string url;
    HttpRequestOptions options;
    bool networkError;
    bool httpError;
    long status;
  };
  const Case cases[] = {
      {"not found", server.Url("/missing"), {}, false, true, 404},
      {"timeout", server.Url("/slow"), {.timeout = 200ms}, true, false, 0},
      {"declared oversize", server.Url("/big"), {.maxBytes = 1024}, true, false, 200},
      {"streamed oversize", server.Url("/big-unsized"), {.maxBytes = 1024}, true, false, 200},
      {"connection refused", refusedUrl, {}, true, false, 0},
      {"file scheme", "file:///etc/hostname", {}, true, false, 0},
      {"redirect to file scheme", server.Url("/to-file"), {}, true, false, 302},
      {"ftp scheme", "ftp://127.0.0.1/x", {}, true, false, 0},
  };
  for (const Case& c : cases) {
    const HttpResponse r = Fetch(client, c.url, c.options);
    EXPECT_EQ(r.networkError, c.networkError) << c.what << ": " << r.error;
    EXPECT_EQ(r.httpError, c.httpError) << c.what << ": " << r.error;
    EXPECT_EQ(r.status, c.status) << c.what;
    // Holds for the 404 too, although the server sent "no such page" with it: a failed request
    // hands over no body.
    EXPECT_TRUE(r.body.empty()) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
  // A body that fits the limit exactly is accepted.
  const HttpResponse fits = Fetch(client, server.Url("/big"), {.maxBytes = 64 * 1024});
  // The limit is inclusive: 65536 bytes against a limit of 65536.
  EXPECT_TRUE(fits.Ok()) << fits.error;
  EXPECT_EQ(fits.body.size(), 64u * 1024u);
}

TEST(HttpClient, CallbacksRunOnlyInsidePollOnThePollingThread) {
  TestServer server;
  HttpClient client;
  std::vector<std::string> order;
  std::thread::id caller;

  client.Get(server.Url("/catalogue.xml"), [&](const HttpResponse& r) {
    EXPECT_TRUE(r.Ok()) << r.error;
    caller = std::this_thread::get_id();
    order.push_back("text");
  });
  // The scheme refusal needs no network work, yet it is also answered only from Poll().
  client.Get("ftp://127.0.0.1/x", [&](const HttpResponse& r) {
    EXPECT_TRUE(r.networkError);
    order.push_back("refused");
  });
  // The refused request is counted as well, because it still owes its callback.
  EXPECT_EQ(client.Pending(), 2u);

  // Give the worker time to finish the transfer: the answer must still wait for Poll().
  const auto limit = std::chrono::steady_clock::now() + 20s;
  // Seeing the path on the server proves that the transfer began without any call to `Poll`.
  while (server.RequestedPaths().empty() && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(2ms);
  }
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(order.empty());

  ASSERT_TRUE(PollUntil(client, [&] { return order.size() == 2; }));
  // The callback ran on this thread, not on the one that did the transfer.
  EXPECT_EQ(caller, std::this_thread::get_id());
  EXPECT_EQ(client.Pending(), 0u);
}

TEST(HttpClient, CallbacksMayChainRequests) {
  // The promotion page fetches the catalogue, then a picture named inside it.
  TestServer server;
  HttpClient client;
  std::optional<HttpResponse> picture;
  // The second `Get` is made from inside a callback, so while `Poll` is running. The client has to
  // accept new requests at that point.
  client.Get(server.Url("/catalogue.xml"), [&](const HttpResponse& catalogue) {
    // A failed ASSERT leaves only this lambda; `picture` then stays empty and the wait below fails
    // the test.
    ASSERT_TRUE(catalogue.Ok());
    client.Get(server.Url("/image.png"), [&](const HttpResponse& r) { picture = r; });
  });
  ASSERT_TRUE(PollUntil(client, [&] { return picture.has_value(); }));
  EXPECT_EQ(picture->body, TestServer::ImageBytes());
}

TEST(HttpClient, CancelledAndAbandonedRequestsNeverCallBack) {
  TestServer server;
  // Declared outside the block so that it outlives the client, and a late callback would still be
  // seen by the final check.
  bool called = false;
  {
    HttpClient client;
    const auto id = client.Get(server.Url("/slow"), [&](const HttpResponse&) { called = true; });
    client.Cancel(id);
    // A cancelled request leaves the count at once, without waiting for a `Poll`.
    EXPECT_EQ(client.Pending(), 0u);
    // A request finishing after its cancel is dropped too.
    const auto quick = client.Get(server.Url("/catalogue.xml"), [&](const HttpResponse&) {
      called = true;
    });
    bool other = false;
    // This request is not cancelled, so waiting for it gives the loop something that ends and
    // keeps `Poll` running while the cancelled one could still answer.
    client.Get(server.Url("/image.png"), [&](const HttpResponse&) { other = true; });
    client.Cancel(quick);
    ASSERT_TRUE(PollUntil(client, [&] { return other; }));

    // Destroying the client with a transfer still running stops it without a callback.
    client.Get(server.Url("/slow"), [&](const HttpResponse&) { called = true; });
  }
  EXPECT_FALSE(called);
}

}  // namespace
