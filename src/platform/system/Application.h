#pragma once
// Leaving the game for an external page: a web link, or the game's page in the store.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Application {

// Opens `url` outside the game. Only http and https links and the store's
// "market://details?id=PACKAGE" form are opened; the store form is shown as the store's web page
// "https://play.google.com/store/apps/details?id=PACKAGE" on the desktop. Anything else is refused
// with a log line and false is returned. The link is handed to a launcher program (default
// "xdg-open", or the FERROVALE_URL_OPENER environment setting) as one argument, without a shell,
// so its characters never reach a command line interpreter. Returns true when the link was
// handed over (the launcher runs on in the background).
bool OpenURL(std::string_view url);

// The link OpenURL would hand over for `url`, or nullopt when it would refuse it.
std::optional<std::string> ResolveURL(std::string_view url);

// While set, accepted links go to the hook instead of a launcher (headless runs and tests).
// Returns the previous hook; an empty hook restores launching.
using URLHook = std::function<void(const std::string& url)>;
URLHook SetURLHook(URLHook hook);

// Blocks until every launcher started so far has exited (tests; orderly shutdown).
void WaitForURLOpeners();

// Asks the program to end after the current frame (the exit popup's Yes, the window's close box).
void Quit();
bool QuitRequested();
// Forgets a quit request (tests).
void ClearQuitRequest();

}  // namespace Application
