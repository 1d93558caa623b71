#include "app/GameSession.h"

#include "content/GameScenes.h"
#include "game/ProgressKeys.h"
#include "platform/store/DataDirectory.h"

#include <cstdlib>

namespace cs {

namespace {
EngineConfig configFor(const Options& o) {
    EngineConfig c;
    c.seed = o.seed;
    c.deterministic = o.command == Options::Command::Headless;
    return c;
}
} // namespace

GameSession::GameSession(const Options& options)
    : options_(options), network_(options.offline),
      engine_(std::make_unique<Engine>(configFor(options))) {}

GameSession::~GameSession() {
    // The engine's objects may still write progress while they are torn down.
    engine_.reset();
    store_.close();
}

std::string GameSession::assetDir() {
    if (const char* env = std::getenv("CURBSIDE_ASSETS"); env != nullptr && *env != '\0') {
        return env;
    }
    return CURBSIDE_DEFAULT_ASSET_DIR;
}

bool GameSession::open(std::string& error) {
    // The game never starts half-configured: every data file is checked first.
    const std::string assets = assetDir();
    if (!SceneData::load(assets + "/data", assets + "/sprites", sceneData_, error)) {
        return false;
    }
    dataDir_ = DataDirectory::resolve(options_.dataDir);
    if (!DataDirectory::ensure(dataDir_, error)) {
        return false;
    }
    if (!store_.open(dataDir_ + "/progress.db", error)) {
        return false;
    }
    if (!options_.trace.empty() && !engine_->trace().open(options_.trace)) {
        error = "cannot write the trace to " + options_.trace;
        return false;
    }
    Trace& trace = engine_->trace();
    store_.setObserver([&trace](std::string_view key, const std::optional<StoreValue>& v) {
        TraceEvent e;
        e.str("key", key);
        if (!v) {
            e.null("value");
        } else if (const int32_t* i = std::get_if<int32_t>(&*v)) {
            e.integer("value", *i);
        } else {
            e.str("value", std::get<std::string>(*v));
        }
        trace.emit("store", e);
    });

    Services& s = engine_->services();
    s.store = &store_;
    s.network = &network_;
    s.mediation = &mediation_;
    s.screen = &screen_;
    GameScenes::registerAll(*engine_);
    return true;
}

void GameSession::start() {
    if (options_.level > 0) {
        store_.setInt(ProgressKeys::CurrentLevel, options_.level);
    }
    engine_->start(GameScenes::kStart);
}

void GameSession::summary(const std::string& result) {
    engine_->trace().emit("summary",
                          TraceEvent()
                              .str("result", result)
                              .integer("level", store_.getInt(ProgressKeys::CurrentLevel))
                              .integer("cash", store_.getInt(ProgressKeys::Cash))
                              .num("time", engine_->time().time()));
}

} // namespace cs
