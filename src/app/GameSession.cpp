#include "app/GameSession.h"

#include "app/AssetFolders.h"
#include "app/RunOutcome.h"
#include "app/SaveNoticeView.h"
#include "app/ViewTrace.h"
#include "autopilot/Autopilot.h"
#include "content/GameLayers.h"
#include "content/GameScenes.h"
#include "content/SoundBank.h"
#include "driving/TargetWalker.h"
#include "game/ProgressKeys.h"
#include "game/ProgressRules.h"
#include "menus/GarageShortcut.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Clock.h"
#include "platform/services/DesktopServices.h"
#include "platform/store/DataDirectory.h"
#include "platform/ui/ButtonLocator.h"

#include <cstdio>
#include <cstdlib>

namespace cs {

namespace {
EngineConfig configFor(const Options& o) {
    EngineConfig c;
    c.seed = o.seed;
    c.deterministic = o.command != Options::Command::Play;
    return c;
}
} // namespace

GameSession::GameSession(const Options& options)
    : options_(options), engine_(std::make_unique<Engine>(configFor(options))) {
    physics_ = std::make_unique<PhysicsWorld>(*engine_);
    GameLayers::nameAll(physics_->layers());
}

GameSession::~GameSession() {
    // Objects go while everything they reach still stands; then the services, physics and
    // the engine; the store last, as destroy hooks may still write progress.
    autopilot_.reset();
    viewTrace_.reset();
    outcome_.reset();
    engine_->shutdown();
    services_.reset();
    physics_.reset();
    engine_.reset();
    store_.close();
}

std::string GameSession::assetDir() {
    return AssetFolders::current().assets;
}

bool GameSession::open(std::string& error) {
    if (!openAllButSound(error)) {
        return false;
    }
    finishOpening();
    return true;
}

bool GameSession::openAllButSound(std::string& error) {
    // The game never starts half-configured: every data file is checked first.
    const std::string assets = assetDir();
    if (!SceneData::load(assets + "/data", assets + "/sprites", sceneData_, error)) {
        return false;
    }
    // The trace is opened before the data directory and the store, so a bad trace path
    // leaves no new database behind.
    if (!options_.trace.empty() && !engine_->trace().open(options_.trace)) {
        error = "cannot write the trace to " + options_.trace;
        return false;
    }
    dataDir_ = DataDirectory::resolve(options_.dataDir);
    if (!DataDirectory::ensure(dataDir_, error)) {
        return false;
    }
    // Two games on one progress would each save over what the other earned.
    switch (lock_.take(dataDir_, error)) {
    case DataDirectoryLock::Result::Held:
        break;
    case DataDirectoryLock::Result::InUse:
        dataDirInUse_ = true;
        error = "another game is already playing with the progress in " + dataDir_ +
                "; close it first ('curbside progress show' can still read it)";
        return false;
    case DataDirectoryLock::Result::Failed:
        return false;
    }
    const std::string dbPath = dataDir_ + "/progress.db";
    if (!store_.open(dbPath, error)) {
        return false;
    }
    store_.setRules(&ProgressRules::ruleFor);
    // A store that cannot be written (a read-only disk, a full one) is found now, not at the
    // first fare: the game still plays, with a notice on screen, and a headless run fails.
    std::string unwritable;
    store_.checkWritable(unwritable);
    Log& log = engine_->log();
    store_.setReporter([&log](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        log.line(line);
    });
    TargetWalker::traceSteps = options_.traceCar;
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

    DesktopServicesConfig config;
    config.windowed = options_.command == Options::Command::Play;
    config.offline = options_.offline;
    config.ads = options_.ads;
    config.consentDialogState = options_.consentDialogState;
    config.databasePath = dbPath;
    config.inputScript = options_.input;
    services_ = std::make_unique<DesktopServices>(*engine_, config);
    services_->input().bindShortcut(SDLK_g, GarageShortcut::kName);
    services_->input().setButtonFinder([this](std::string_view name, Vec2& centre) {
        return ButtonLocator::centre(engine_->world(), name, centre);
    });
    clock_ = config.windowed ? std::unique_ptr<Clock>(std::make_unique<SystemClock>())
                             : std::unique_ptr<Clock>(std::make_unique<FixedClock>());
    if (!services_->openAllButSound(error)) {
        return false;
    }
    engine_->services().store = &store_;
    engine_->services().clock = clock_.get();
    return true;
}

void GameSession::finishOpening() {
    services_->openSound();
    registerSounds();
    GameScenes::registerAll(*engine_, &sceneData_);
    outcome_ = std::make_unique<RunOutcome>(*engine_, store_);
    if (options_.traceView) {
        viewTrace_ = std::make_unique<ViewTrace>(*engine_);
    }
    if (options_.autopilot && options_.autopilotFrom <= 0.0) {
        startAutopilot();
    }
}

void GameSession::startAutopilot() {
    if (options_.autopilot && !autopilot_) {
        autopilot_ = std::make_unique<Autopilot>(*engine_, services_->input());
    }
}

void GameSession::registerSounds() {
    AudioSystem& audio = services_->audio();
    // A silent run only needs the names; synthesis is skipped.
    const bool samples = audio.needsSamples();
    const std::vector<std::string>& names = SoundBank::names();
    if (!samples) {
        for (const std::string& name : names) {
            audio.declareClip(name);
        }
        return;
    }
    // The first frame needs no sound and has the machine to itself: the bank is made from
    // the second frame on, while the next ones are built and drawn.
    audio.addClipsLater(
        names, SoundBank::sampleRate(),
        [](const std::atomic<bool>& stop) { return SoundBank::renderAll(&stop); }, 1);
}

void GameSession::start() {
    if (options_.level > 0) {
        store_.setInt(ProgressKeys::CurrentLevel, options_.level);
    }
    engine_->start(GameScenes::kStart);
    // Wherever the game is drawn, failing saves are shown, above every scene.
    if (options_.command == Options::Command::Play || !options_.screenshot.empty()) {
        GameObject* notice = engine_->world().createObject("Save Notice");
        notice->setPersistent(true);
        notice->addComponent<SaveNoticeView>();
    }
}

std::string GameSession::unsavedProgress() const {
    const std::string& first = store_.firstError();
    return first.empty() ? std::string() : "progress was not saved (" + first + ")";
}

void GameSession::summary(const std::string& otherwise) {
    // The run's objects go first, so whatever their destroy hooks report (the engine sound
    // stopping, a last store write) comes before the closing line.
    engine_->shutdown();
    const RunOutcome* o = outcome_.get();
    const bool decided = o != nullptr && o->decided();
    const int level =
        o != nullptr && o->level() > 0 ? o->level() : store_.getInt(ProgressKeys::CurrentLevel);
    engine_->trace().emit("summary",
                          TraceEvent()
                              .str("result", decided ? o->result() : otherwise)
                              .integer("level", level)
                              .integer("cash", store_.getInt(ProgressKeys::Cash))
                              .num("time", engine_->time().time())
                              .integer("passengers", o != nullptr ? o->passengers() : 0));
}

} // namespace cs

namespace cs {

bool GameSession::closeTrace(std::string& error) {
    if (engine_->trace().close()) {
        return true;
    }
    error = engine_->trace().failure();
    return false;
}

} // namespace cs
