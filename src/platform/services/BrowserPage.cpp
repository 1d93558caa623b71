#include "platform/services/BrowserPage.h"

#include "platform/services/GameService.h"

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace cs {

bool BrowserPage::present() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

std::string BrowserPage::scoresJson(const std::vector<LeaderboardEntry>& top) {
    nlohmann::json list = nlohmann::json::array();
    for (const LeaderboardEntry& e : top) {
        list.push_back({{"rank", e.rank}, {"player", e.player}, {"score", e.score}});
    }
    // Names come from the player: replaced rather than refused when they are not UTF-8.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

#ifdef __EMSCRIPTEN__

void BrowserPage::keepAwake(bool on) {
    EM_ASM(
        {
            if (Module.curbside) {
                Module.curbside.keepAwake($0 != 0);
            }
        },
        on ? 1 : 0);
}

void BrowserPage::vibrate(int milliseconds) {
    EM_ASM(
        {
            if (Module.curbside) {
                Module.curbside.vibrate($0);
            }
        },
        milliseconds);
}

bool BrowserPage::share(const std::string& subject, const std::string& text) {
    return EM_ASM_INT(
               {
                   if (!Module.curbside) {
                       return 0;
                   }
                   Module.curbside.share(UTF8ToString($0), UTF8ToString($1));
                   return 1;
               },
               subject.c_str(), text.c_str()) != 0;
}

void BrowserPage::showScores(const std::vector<LeaderboardEntry>& top) {
    const std::string json = scoresJson(top);
    EM_ASM(
        {
            if (Module.curbside) {
                Module.curbside.showScores(JSON.parse(UTF8ToString($0)));
            }
        },
        json.c_str());
}

#else

void BrowserPage::keepAwake(bool) {}
void BrowserPage::vibrate(int) {}
bool BrowserPage::share(const std::string&, const std::string&) {
    return false;
}
void BrowserPage::showScores(const std::vector<LeaderboardEntry>&) {}

#endif

} // namespace cs
