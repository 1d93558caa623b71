/*
 * Keeps the register of clips, sources, music and engine state, and hands the actual sound to the
 * backend through virtual calls. A late batch is made on its own thread: addClipsLater registers
 * the names, startMaking runs the maker, and collectClips, called from frameBegin, loads the
 * results and then starts the plays and music that waited for them. The register belongs to the
 * calling thread; the maker thread shares nothing but the batch, whose results pass over under its
 * lock.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/trace/Trace.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace cs {

namespace {

// The clips are made while the game starts: the threads building and drawing its first
// frames come first. Threads this one starts inherit its priority.
void lowerPriority() {
#if defined(__linux__)
    // On Linux the nice value belongs to a thread, so giving this thread's id leaves the others as
    // they were.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

} // namespace

/// A batch of clips being made on its own thread.
struct AudioSystem::Later {
    std::vector<std::string> names;
    int sampleRate = 0;
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable done;
    // Set under `lock` together with the results; collectClips touches those only after seeing it
    // true.
    bool finished = false;
    std::vector<std::vector<int16_t>> pcm;
    /// Each clip in the backend's form with its length, when the backend prepares clips
    /// (its samples are then let go).
    std::vector<std::vector<uint8_t>> prepared;
    std::vector<double> seconds;
    /// Makes the batch; empty once started.
    std::function<void()> run;
    int framesToWait = 0;
    std::thread maker;
};

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() {
    // The maker works through a plain pointer to the batch, and destroying a joinable std::thread
    // ends the program, so the join must come before the batch goes.
    if (later_ != nullptr) {
        later_->stop = true;
        if (later_->maker.joinable()) {
            later_->maker.join();
        }
    }
}

void AudioSystem::addClipsLater(std::vector<std::string> names, int sampleRate, ClipMaker make,
                                int afterFrames) {
    // There is room for one batch, so the one before is finished and loaded before `later_` is
    // replaced.
    collectClips(true);
    auto later = std::make_unique<Later>();
    later->names = std::move(names);
    later->sampleRate = sampleRate;
    for (const std::string& name : later->names) {
        // A name already registered keeps its clip and is not marked unmade, so collectClips skips
        // the batch's samples for it. The same holds for the second of two equal names in a batch.
        if (!name.empty() && clips_.count(name) == 0) {
            clips_.emplace(name, 0.0);
            unmade_.insert(name);
        }
    }
    later->framesToWait = std::max(0, afterFrames);
    // Moving the unique_ptr into `later_` leaves the batch at the same address, so this pointer
    // stays good for the closure.
    Later* l = later.get();
    l->run = [l, make = std::move(make), prepare = clipPreparer()] {
        std::vector<std::vector<int16_t>> pcm = make(l->stop);
        std::vector<std::vector<uint8_t>> prepared;
        std::vector<double> seconds;
        if (prepare && l->sampleRate > 0) {
            for (std::vector<int16_t>& clip : pcm) {
                if (l->stop) {
                    break;
                }
                // The length is taken before the samples are let go: 22050 samples at 44100 give
                // 0.5 s. An empty clip or a failed preparation still adds an entry, which keeps
                // the indices in step with `names`.
                seconds.push_back(static_cast<double>(clip.size()) / l->sampleRate);
                prepared.push_back(clip.empty() ? std::vector<uint8_t>()
                                                : prepare(clip, l->sampleRate));
                if (!prepared.back().empty()) {
                    std::vector<int16_t>().swap(clip);
                }
            }
        }
        // The slow work is done by now, so a frame asking whether the batch is finished is held up
        // just for these moves.
        std::lock_guard<std::mutex> hold(l->lock);
        l->pcm = std::move(pcm);
        l->prepared = std::move(prepared);
        l->seconds = std::move(seconds);
        l->finished = true;
        l->done.notify_all();
    };
    later_ = std::move(later);
    if (l->framesToWait == 0) {
        startMaking();
    }
}

void AudioSystem::startMaking() {
    Later* l = later_.get();
    if (l == nullptr || !l->run) {
        return;
    }
    // An empty `run` marks the batch as started, so later calls from frameBegin or collectClips do
    // nothing.
    std::function<void()> run = std::move(l->run);
    l->run = nullptr;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    run();
#else
    try {
        l->maker = std::thread([run] {
            lowerPriority();
            run();
        });
    } catch (const std::system_error&) {
        run(); // no thread to be had: made here and now
    }
#endif
}

void AudioSystem::frameBegin() {
    // With afterFrames 2, the first two frames count down to 0 and the third starts the maker.
    if (later_ != nullptr && later_->run) {
        if (later_->framesToWait > 0) {
            --later_->framesToWait;
        } else {
            startMaking();
        }
    }
    collectClips();
}

void AudioSystem::collectClips(bool wait) {
    if (later_ == nullptr) {
        return;
    }
    Later& l = *later_;
    if (wait) {
        // A batch still counting frames has no maker yet, and the wait below would never end
        // without this.
        startMaking();
    }
    {
        std::unique_lock<std::mutex> hold(l.lock);
        if (wait) {
            l.done.wait(hold, [&] { return l.finished; });
        } else if (!l.finished) {
            return;
        }
    }
    // The maker may still be leaving its lock after setting `finished`; joining makes sure it is
    // done with the batch before that is freed.
    if (l.maker.joinable()) {
        l.maker.join();
    }
    const std::unique_ptr<Later> batch = std::move(later_);
    for (std::size_t i = 0; i < batch->names.size(); ++i) {
        const std::string& name = batch->names[i];
        if (unmade_.erase(name) == 0) {
            continue; // registered meanwhile by addClip
        }
        // Samples are let go only where a prepared form exists, so an empty form falls back to
        // addClip. A clip that fails either way, or that the maker never returned, loses its name,
        // and plays waiting for it are dropped below.
        if (i < batch->prepared.size() && !batch->prepared[i].empty()) {
            if (loadPreparedClip(name, std::move(batch->prepared[i]))) {
                clips_[name] = batch->seconds[i];
            } else {
                clips_.erase(name);
            }
        } else if (i >= batch->pcm.size() || !addClip(name, batch->pcm[i], batch->sampleRate)) {
            clips_.erase(name);
        }
    }
    // Nothing is unmade any more, as all such names came from this one batch, so each waiting play
    // can be settled now, in the order asked.
    std::vector<Waiting> plays;
    plays.swap(waitingPlays_);
    for (const Waiting& w : plays) {
        if (!hasClip(w.name)) {
            continue;
        }
        if (w.source == 0) {
            startClip(w.name, w.volume);
        } else if (const auto it = sources_.find(w.source); it != sources_.end()) {
            // The source's present volume counts, not the one at the request: asked at 1 and since
            // turned down to 0.3, it starts at 0.3. A source closed meanwhile plays nothing.
            startSourceClip(w.source, w.name, it->second.volume);
        }
    }
    if (musicWaiting_) {
        musicWaiting_ = false;
        if (hasClip(music_)) {
            // Volume changes made during the wait are already in `musicVolume_`.
            startMusic(music_, musicVolume_);
        } else {
            music_.clear();
        }
    }
}

float AudioSystem::clampVolume(float v) {
    // std::clamp would let a NaN through, hence the test first. So 1.7 becomes 1, but infinity
    // becomes 0.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

bool AudioSystem::addClip(const std::string& name, std::span<const int16_t> samples,
                          int sampleRate) {
    if (samples.empty() || sampleRate <= 0 || name.empty()) {
        return false;
    }
    // The register changes only after the backend accepts, so a refused replacement leaves the old
    // entry and its length.
    if (!loadClip(name, samples, sampleRate)) {
        return false;
    }
    clips_[name] = static_cast<double>(samples.size()) / sampleRate;
    // The batch's own samples for this name will now be skipped. Plays already waiting for it
    // still start when the batch is collected.
    unmade_.erase(name);
    return true;
}

bool AudioSystem::declareClip(const std::string& name) {
    if (name.empty() || needsSamples()) {
        return false;
    }
    // A clip already registered keeps its length; a new name gets 0.
    clips_.try_emplace(name, 0.0);
    return true;
}

double AudioSystem::clipSeconds(const std::string& name) {
    if (waiting(name)) {
        // This can block until the whole batch is made, and it also starts the plays that were
        // waiting. If the clip failed, its name is gone and the result is 0.
        collectClips(true);
    }
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0 : it->second;
}

bool AudioSystem::play(const std::string& name, float volume) {
    if (!hasClip(name)) {
        return false;
    }
    volume = clampVolume(volume);
    // Traced before looking whether the samples are in, so the trace does not depend on how fast
    // clips are made.
    if (trace_ != nullptr && trace_->enabled()) {
        trace_->emit("sound", TraceEvent().str("name", name).num("volume", volume));
    }
    if (waiting(name)) {
        waitingPlays_.push_back({name, volume});
    } else {
        startClip(name, volume);
    }
    return true;
}

AudioSystem::SourceId AudioSystem::openSource(const std::string& name) {
    // Ids count up from 1, since 0 marks a plain one-shot in the waiting list.
    const SourceId id = nextSource_++;
    sources_[id] = Source{name, 1.0f};
    return id;
}

void AudioSystem::closeSource(SourceId source) {
    // The backend hears nothing about an unknown source or a second close.
    if (sources_.erase(source) != 0) {
        stopSource(source);
    }
}

bool AudioSystem::playOn(SourceId source, const std::string& clip) {
    const auto it = sources_.find(source);
    if (it == sources_.end() || !hasClip(clip)) {
        return false;
    }
    const float volume = it->second.volume;
    if (trace_ != nullptr && trace_->enabled()) {
        trace_->emit(
            "sound",
            TraceEvent().str("name", clip).num("volume", volume).str("source", it->second.name));
    }
    if (waiting(clip)) {
        waitingPlays_.push_back({clip, volume, source});
    } else {
        startSourceClip(source, clip, volume);
    }
    return true;
}

void AudioSystem::setSourceVolume(SourceId source, float volume) {
    const auto it = sources_.find(source);
    if (it == sources_.end()) {
        return;
    }
    volume = clampVolume(volume);
    if (it->second.volume != volume) {
        it->second.volume = volume;
        changeSourceVolume(source, volume);
    }
}

float AudioSystem::sourceVolume(SourceId source) const {
    const auto it = sources_.find(source);
    return it != sources_.end() ? it->second.volume : 0.0f;
}

bool AudioSystem::playMusic(const std::string& name, float volume) {
    if (!hasClip(name)) {
        return false;
    }
    music_ = name;
    musicVolume_ = clampVolume(volume);
    if (trace_ != nullptr && trace_->enabled()) {
        trace_->emit("music", TraceEvent().str("name", name).num("volume", musicVolume_));
    }
    // Assigned either way, so choosing music that is ready also cancels an earlier wait.
    musicWaiting_ = waiting(name);
    if (musicWaiting_) {
        haltMusic(); // the new music starts when its samples come
    } else {
        startMusic(name, musicVolume_);
    }
    return true;
}

void AudioSystem::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (trace_ != nullptr && trace_->enabled()) {
        trace_->emit("music", TraceEvent().num("volume", musicVolume_));
    }
    if (!music_.empty()) {
        changeMusicVolume(musicVolume_);
    }
}

void AudioSystem::stopMusic() {
    // Without this, collectClips would go on to look for music that has been stopped.
    musicWaiting_ = false;
    if (!music_.empty()) {
        music_.clear();
        haltMusic();
    }
}

void AudioSystem::setEngineRunning(bool running) {
    if (running != engineRunning_) {
        engineRunning_ = running;
        if (trace_ != nullptr && trace_->enabled()) {
            trace_->emit("engine", TraceEvent().boolean("running", running));
        }
        engineChanged();
    }
}

void AudioSystem::setEngineSpeed(float rpm, float pitch) {
    // A bad value leaves the last speed in place; a NaN differs even from itself and would count
    // as a change on each call.
    if (!std::isfinite(rpm) || !std::isfinite(pitch)) {
        return;
    }
    if (rpm != engineRpm_ || pitch != enginePitch_) {
        engineRpm_ = std::max(0.0f, rpm);
        enginePitch_ = std::max(0.0f, pitch);
        engineChanged();
    }
}

void AudioSystem::setEngineVolume(float volume) {
    // Clamped before comparing, so asking for 1.5 when the volume is 1 is no change.
    volume = clampVolume(volume);
    if (volume != engineVolume_) {
        engineVolume_ = volume;
        engineChanged();
    }
}

void AudioSystem::setMuted(bool muted) {
    // Just the flag and the backend change: plays are still traced and passed on while muted.
    if (muted != muted_) {
        muted_ = muted;
        muteChanged();
    }
}

} // namespace cs
