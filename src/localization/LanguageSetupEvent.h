#pragma once
// A multicast event without arguments: raised after a language has been applied, so the widgets
// that show translations can refresh. Subscribing and unsubscribing are safe from any thread;
// Raise calls the handlers subscribed at that moment, in subscription order, on the caller's
// thread, so a handler may subscribe or unsubscribe (itself included) while it runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// The handler type of languageSetup's event.
using langSetup = std::function<void()>;

class LanguageSetupEvent {
 public:
  using Token = std::uint64_t;  // 0 is never a subscription

  // Adds a handler; keep the token to unsubscribe. An empty handler is refused (token 0).
  Token Subscribe(langSetup handler);
  // Removes one subscription; unknown tokens and 0 are ignored.
  void Unsubscribe(Token token);
  bool HasSubscribers() const;
  std::size_t SubscriberCount() const;
  void Raise() const;
  // Drops every subscription (tests).
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<Token, std::shared_ptr<const langSetup>>> handlers_;
  Token last_ = 0;
};
