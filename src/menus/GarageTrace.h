#pragma once

#include <string_view>

namespace cs {

class Engine;

/// The garage's "garage" trace lines, by `what`: "opened", "closed", "page" (page, kind),
/// "chosen" (kind, id), "roulette" (id of each car passed over), "winner" (id), "unlocked"
/// (kind, id, how: "cash", "video", "social") and "video" (id, remaining).
class GarageTrace {
public:
    static void plain(Engine& engine, std::string_view what);
    static void page(Engine& engine, int page, std::string_view kind);
    static void chosen(Engine& engine, std::string_view kind, int id);
    static void car(Engine& engine, std::string_view what, int id);
    static void unlocked(Engine& engine, std::string_view kind, int id, std::string_view how);
    static void video(Engine& engine, int id, int remaining);
};

} // namespace cs
