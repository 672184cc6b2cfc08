/*
 * Keeps the handlers in a mutex-guarded list and calls them from a copy of it.
 */
#include "localization/LanguageSetupEvent.h"

#include <algorithm>
#include <memory>

LanguageSetupEvent::Token LanguageSetupEvent::Subscribe(langSetup handler) {
  if (!handler) return 0;
  auto shared = std::make_shared<const langSetup>(std::move(handler));
  std::lock_guard lock(mutex_);
  // Counting up before use makes the first token 1, which keeps 0 free for refusals.
  handlers_.emplace_back(++last_, std::move(shared));
  return last_;
}

void LanguageSetupEvent::Unsubscribe(Token token) {
  std::lock_guard lock(mutex_);
  std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
}

bool LanguageSetupEvent::HasSubscribers() const {
  std::lock_guard lock(mutex_);
  return !handlers_.empty();
}

std::size_t LanguageSetupEvent::SubscriberCount() const {
  std::lock_guard lock(mutex_);
  return handlers_.size();
}

void LanguageSetupEvent::Raise() const {
  std::vector<std::shared_ptr<const langSetup>> snapshot;
  {
    // Held for the copy alone: a handler that subscribes would otherwise lock the same mutex
    // twice. The shared pointers keep a handler alive even if it is removed meanwhile.
    std::lock_guard lock(mutex_);
    snapshot.reserve(handlers_.size());
    for (const auto& entry : handlers_) snapshot.push_back(entry.second);
  }
  for (const auto& handler : snapshot) (*handler)();
}

void LanguageSetupEvent::Clear() {
  std::lock_guard lock(mutex_);
  handlers_.clear();
}
