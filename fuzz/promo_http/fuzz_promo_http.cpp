// The cross-promotion downloads: our HttpClient fetching the catalogue and a picture from a tiny
// HTTP server of this program's own on 127.0.0.1, which answers with a fuzzed status, framing
// (exact length, wrong length, close-delimited, chunked by us or chunked as the fuzzer writes it),
// content coding and body. A received catalogue goes through the XML reader, a received picture
// through the PNG decoder, as the start-up page will use them.
//
// The server never sends a Location header, so the client's redirect following can only ever
// come back here; every request of a run goes to the loopback address and nowhere else.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sdl/ImageFile.h"
#include "platform/system/HttpClient.h"
#include "platform/system/XmlDocument.h"
#include "support/FuzzSupport.h"

namespace {

// Serves one prepared answer per connection, then closes it.
class LoopbackServer {
 public:
  LoopbackServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    FUZZ_CHECK(listener_ >= 0);
    const int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    FUZZ_CHECK(bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
    FUZZ_CHECK(listen(listener_, 8) == 0);
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    std::thread([this] { Serve(); }).detach();  // lives as long as the process
  }

  int port() const { return port_; }

  void SetAnswer(std::string answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }

 private:
  void Serve() {
    while (true) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      timeval wait{1, 0};
      setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      // Read the request head; its content does not matter.
      std::string request;
      char buffer[2048];
      while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      std::string answer;
      {
        std::lock_guard lock(mutex_);
        answer = answer_;
      }
      for (std::size_t sent = 0; sent < answer.size();) {
        const ssize_t put = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) break;
        sent += static_cast<std::size_t>(put);
      }
      shutdown(client, SHUT_WR);
      close(client);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::string answer_;
};

enum class Framing { Exact, WrongLength, CloseDelimited, ChunkedByUs, ChunkedRaw };

struct Answer {
  std::string wire;
  std::string body;
  bool bodyExact = false;  // a correct client must deliver exactly `body` on success
  int status = 200;
};

Answer MakeAnswer(FuzzedDataProvider& in) {
  static constexpr int kStatuses[] = {200, 200, 200, 203, 204, 206, 400, 404, 410, 500, 503};
  static constexpr const char* kTypes[] = {"text/xml", "application/xml; charset=utf-8", "image/png",
                                           "application/octet-stream", "text/plain; charset=utf-16"};
  static constexpr const char* kCodings[] = {nullptr, nullptr, nullptr, "identity", "gzip", "deflate"};
  Answer a;
  a.status = kStatuses[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kStatuses) - 1)];
  const auto framing = static_cast<Framing>(in.ConsumeIntegralInRange(0, 4));
  const char* type = kTypes[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kTypes) - 1)];
  const char* coding = kCodings[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kCodings) - 1)];
  const std::size_t wrongLength = in.ConsumeIntegralInRange<std::size_t>(0, 1 << 16);
  const std::uint32_t chunkSeed = in.ConsumeIntegral<std::uint32_t>();
  a.body = in.ConsumeRemainingBytesAsString();

  std::string head = "HTTP/1.1 " + std::to_string(a.status) + " Fuzzed\r\nConnection: close\r\nContent-Type: " + type + "\r\n";
  if (coding) head += std::string("Content-Encoding: ") + coding + "\r\n";
  std::string payload;
  switch (framing) {
    case Framing::Exact:
      head += "Content-Length: " + std::to_string(a.body.size()) + "\r\n";
      payload = a.body;
      break;
    case Framing::WrongLength:
      head += "Content-Length: " + std::to_string(wrongLength) + "\r\n";
      payload = a.body;
      break;
    case Framing::CloseDelimited:
      payload = a.body;
      break;
    case Framing::ChunkedByUs: {
      head += "Transfer-Encoding: chunked\r\n";
      std::uint32_t seed = chunkSeed | 1u;
      for (std::size_t at = 0; at < a.body.size();) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t take = std::min<std::size_t>(a.body.size() - at, 1 + (seed >> 16) % 97);
        char size[32];
        snprintf(size, sizeof size, "%zx\r\n", take);
        payload += size;
        payload.append(a.body, at, take);
        payload += "\r\n";
        at += take;
      }
      payload += "0\r\n\r\n";
      break;
    }
    case Framing::ChunkedRaw:
      head += "Transfer-Encoding: chunked\r\n";
      payload = a.body;
      break;
  }
  a.bodyExact = coding == nullptr && a.status != 204 &&
                (framing == Framing::Exact || framing == Framing::CloseDelimited || framing == Framing::ChunkedByUs);
  a.wire = head + "\r\n" + payload;
  return a;
}

HttpResponse Fetch(HttpClient& client, const std::string& url, const HttpRequestOptions& options) {
  HttpResponse got;
  int calls = 0;
  client.Get(url, [&](const HttpResponse& r) {
    got = r;
    ++calls;
  }, options);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (calls == 0) {
    client.Poll();
    if (calls) break;
    FUZZ_CHECK(std::chrono::steady_clock::now() < give_up);  // the client's own timeout must end it first
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  FUZZ_CHECK(calls == 1 && client.Pending() == 0);
  return got;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzzsupport::QuietLog(), true);
  (void)quiet;
  static LoopbackServer server;
  static HttpClient client;
  static const fuzzsupport::ScratchDir dir;

  FuzzedDataProvider in(data, size);
  const bool picture = in.ConsumeBool();
  const Answer answer = MakeAnswer(in);
  server.SetAnswer(answer.wire);

  HttpRequestOptions options;
  options.timeout = std::chrono::milliseconds(2000);
  options.maxBytes = 1 << 20;
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + (picture ? "/promo/app1.png" : "/Apps.xml");
  const HttpResponse r = Fetch(client, url, options);

  if (r.httpError) FUZZ_CHECK(r.status >= 400 && !r.networkError);
  if (!r.Ok()) {
    FUZZ_CHECK(r.body.empty() && !r.error.empty());
    return 0;
  }
  FUZZ_CHECK(r.status == answer.status && r.status < 400);
  FUZZ_CHECK(r.body.size() <= options.maxBytes);
  if (answer.bodyExact) FUZZ_CHECK(r.body == answer.body);

  if (picture) {
    std::string error;
    const std::string file = dir.Write("picture.png", r.body).string();
    if (const auto image = ImageFile::LoadPng(file, error)) FUZZ_CHECK(image->width() > 0 && image->height() > 0);
  } else {
    const XmlDocument doc = XmlDocument::Parse(r.body);
    for (const XmlNode& app : doc.Select("//apps/app")) {
      const std::vector<XmlNode> fields = app.Children();
      for (std::size_t i = 0; i < fields.size() && i < 6; ++i) (void)fields[i].Text();
    }
  }
  return 0;
}
