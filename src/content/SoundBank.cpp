#include "content/SoundBank.h"

#include "platform/audio/Synth.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace cs {

namespace {

constexpr auto BandPass = Synth::FilterKind::BandPass;
constexpr auto HighPass = Synth::FilterKind::HighPass;
constexpr auto LowPass = Synth::FilterKind::LowPass;
using Layer = Synth::Layer;
using Wave = Synth::Wave;
using Part = std::vector<Layer>;

float hz(const char* note) {
    return Synth::noteHz(note);
}

const Synth::Filter kUnfiltered{};

// Partials above this only fizz on a phone speaker.
constexpr float kBrightest = 10000.0f;

// Quick attack, then rings out over `ring` seconds.
Synth::Envelope strike(float ring, float attack = 0.002f) {
    return {attack, ring, 0.0f, 0.02f};
}

// One layer; the instruments below are built from these.
Layer voice(Wave wave, float freq, float at, float length, Synth::Envelope env, float gain,
            Synth::Filter filter = kUnfiltered) {
    Layer layer;
    layer.wave = wave;
    layer.freq = freq;
    layer.start = at;
    layer.gate = length;
    layer.env = env;
    layer.filter = filter;
    layer.gain = gain;
    return layer;
}

// --- Instruments. Each call reads: what it plays, then when (s), how long (s), how loud. ----

// A glassy struck bar: fundamental plus the bar's inharmonic partials, the high ones short.
Part bell(const char* note, float at, float ring, float gain) {
    const float f = hz(note);
    const float partials[][3] = {
        // ratio, share of the ring, share of the gain
        {1.0f, 1.0f, 1.0f},
        {2.0f, 0.5f, 0.3f},
        {2.76f, 0.25f, 0.15f},
        {5.4f, 0.1f, 0.06f},
    };
    Part part;
    for (const auto& p : partials) {
        if (f * p[0] < kBrightest) {
            part.push_back(
                voice(Wave::Sine, f * p[0], at, ring * p[1], strike(ring * p[1]), gain * p[2]));
        }
    }
    return part;
}

// A soft wooden mallet: round fundamental and a quiet knock near the fourth harmonic.
Part mallet(const char* note, float at, float ring, float gain) {
    const float f = hz(note);
    Part part{voice(Wave::Sine, f, at, ring, strike(ring, 0.003f), gain)};
    if (3.93f * f < kBrightest) {
        part.push_back(
            voice(Wave::Sine, 3.93f * f, at, ring * 0.2f, strike(ring * 0.2f), gain * 0.25f));
    }
    return part;
}

// A brassy held note: two slightly detuned saws whose filter opens as the note swells.
Part brass(const char* note, float at, float hold, float gain) {
    Part part;
    for (float detune : {0.997f, 1.003f}) {
        Layer layer = voice(Wave::Saw, hz(note) * detune, at, hold, {0.03f, 0.15f, 0.7f, 0.18f},
                            gain * 0.5f, {LowPass, 700.0f, 2600.0f, 0.9f});
        layer.vibratoRate = 5.0f;
        layer.vibratoDepth = 0.08f;
        part.push_back(layer);
    }
    return part;
}

// One reed of an air horn: a detuned pair of saws, a little rough and wavering.
Part reed(const char* note, float at, float hold, float gain) {
    Part part;
    for (float detune : {0.997f, 1.003f}) {
        Layer layer = voice(Wave::Saw, hz(note) * detune, at, hold, {0.06f, 0.1f, 0.85f, 0.25f},
                            gain, {LowPass, 1600.0f, 0.0f, 0.8f});
        layer.vibratoRate = 4.0f;
        layer.vibratoDepth = 0.05f;
        layer.drive = 0.5f;
        part.push_back(layer);
    }
    return part;
}

// A car horn note: a square with its edge taken off.
Part honk(const char* note, float at, float hold, float gain) {
    return {voice(Wave::Square, hz(note), at, hold, {0.01f, 0.05f, 0.8f, 0.05f}, gain,
                  {LowPass, 2200.0f, 0.0f, 1.0f})};
}

// A softened square blip: the bright edge of a coin.
Part chip(const char* note, float at, float ring, float gain) {
    return {voice(Wave::Square, hz(note), at, ring, strike(ring), gain,
                  {LowPass, 6000.0f, 0.0f, 0.7f})};
}

// A pure struck tone.
Part ping(float freq, float at, float ring, float gain) {
    return {voice(Wave::Sine, freq, at, ring, strike(ring), gain)};
}

// A hollow, woody struck tone.
Part knock(float freq, float at, float ring, float gain) {
    return {voice(Wave::Triangle, freq, at, ring, strike(ring), gain)};
}

// A struck tone sliding from one pitch to another as it dies away.
Part slide(float fromHz, float toHz, float at, float ring, float gain) {
    Layer layer = voice(Wave::Sine, fromHz, at, ring, strike(ring), gain);
    layer.freqEnd = toHz;
    return {layer};
}

// A rising whistle with a fast flutter.
Part whistle(float fromHz, float toHz, float at, float length, float gain) {
    Layer layer = voice(Wave::Sine, fromHz, at, length, {0.05f, 0.1f, 0.8f, 0.05f}, gain);
    layer.freqEnd = toHz;
    layer.vibratoRate = 18.0f;
    layer.vibratoDepth = 0.3f;
    return {layer};
}

// A low thud: a sine that drops in pitch, like a kick drum or a heavy panel.
Part thud(float fromHz, float toHz, float at, float ring, float gain) {
    Layer layer = voice(Wave::Sine, fromHz, at, ring, strike(ring, 0.001f), gain);
    layer.freqEnd = toHz;
    layer.glide = ring * 0.5f;
    return {layer};
}

// Three inharmonic partials sagging slightly in pitch: struck sheet metal.
Part clank(float freq, float at, float ring, float gain) {
    Part part;
    for (const auto& p : {std::array{1.0f, 1.0f, 1.0f}, std::array{2.41f, 0.7f, 0.8f},
                          std::array{4.02f, 0.5f, 0.55f}}) {
        Layer layer =
            voice(Wave::Sine, freq * p[0], at, ring * p[1], strike(ring * p[1]), gain * p[2]);
        layer.freqEnd = layer.freq * 0.985f;
        part.push_back(layer);
    }
    return part;
}

// A short tick of band-limited noise: latches, switches, the edge of a click.
Part click(float band, float at, float length, float gain) {
    return {voice(Wave::Noise, 0.0f, at, length, strike(length, 0.001f), gain,
                  {BandPass, band, 0.0f, 2.0f})};
}

// A burst of filtered noise whose filter moves from `fromHz` to `toHz`.
Part hiss(Synth::FilterKind kind, float fromHz, float toHz, float at, float length, float gain) {
    return {voice(Wave::Noise, 0.0f, at, length, strike(length, 0.001f), gain,
                  {kind, fromHz, toHz, 0.8f})};
}

// Moving air: noise that swells and fades while its band sweeps.
Part swoosh(float fromHz, float toHz, float at, float length, float gain) {
    return {voice(Wave::Noise, 0.0f, at, length, {0.4f * length, 0.6f * length, 0.0f, 0.02f}, gain,
                  {BandPass, fromHz, toHz, 1.2f})};
}

// Coarse stepped noise pushed into saturation: the crunch of bent metal.
Part crunch(float at, float ring, float gain) {
    Layer layer = voice(Wave::Noise, 7000.0f, at, ring, strike(ring, 0.001f), gain,
                        {LowPass, 5000.0f, 350.0f, 0.9f});
    layer.drive = 2.0f;
    return {layer};
}

// Sparse pings through a narrow band, `density` a second: glass bits, sparks, crackle.
Part sparkle(float density, float band, float at, float length, float gain) {
    return {voice(Wave::Dust, density, at, length, {0.05f, length, 0.0f, 0.05f}, gain,
                  {BandPass, band, 0.0f, 4.0f})};
}

// A run of bell pings, `step` seconds apart, each a little quieter than the last.
Part run(std::initializer_list<const char*> notes, float at, float step, float ring, float gain) {
    Part part;
    for (const char* note : notes) {
        for (const Layer& layer : bell(note, at, ring, gain)) {
            part.push_back(layer);
        }
        at += step;
        gain *= 0.92f;
    }
    return part;
}

Synth::Clip clip(float level, std::initializer_list<Part> parts, Synth::Echo echo = {}) {
    Synth::Clip c;
    c.level = level;
    c.echo = echo;
    for (const Part& part : parts) {
        c.layers.insert(c.layers.end(), part.begin(), part.end());
    }
    return c;
}

// --- The background tune: 8 bars at 120 bpm, C G Am F | C G F G, one eighth per token. ----

constexpr float kEighth = 0.25f;
constexpr float kSixteenth = 0.125f;
constexpr float kTuneLength = 16.0f;

const char* const kMelody = "E5 - G5 - A5 G5 E5 - | D5 - - B4 G4 - . . | "
                            "C5 - E5 - A5 G5 E5 - | F5 - E5 - D5 - C5 - | "
                            "E5 - G5 - C6 - B5 C6 | D6 - B5 - G5 - . . | "
                            "A5 - C6 - A5 - F5 - | G5 - A5 B5 D6 - B5 G5";

const char* const kBass = "C3 . C3 C4 . C3 C4 . | G2 . G2 G3 . G2 G3 . | "
                          "A2 . A2 A3 . A2 A3 . | F2 . F2 F3 . F2 F3 . | "
                          "C3 . C3 C4 . C3 C4 . | G2 . G2 G3 . G2 G3 . | "
                          "F2 . F2 F3 . F2 F3 . | G2 . G2 G3 . G2 G3 .";

const char* const kChords = ". C4+E4+G4 . C4+E4+G4 . C4+E4+G4 . C4+E4+G4 | "
                            ". B3+D4+G4 . B3+D4+G4 . B3+D4+G4 . B3+D4+G4 | "
                            ". A3+C4+E4 . A3+C4+E4 . A3+C4+E4 . A3+C4+E4 | "
                            ". A3+C4+F4 . A3+C4+F4 . A3+C4+F4 . A3+C4+F4 | "
                            ". C4+E4+G4 . C4+E4+G4 . C4+E4+G4 . C4+E4+G4 | "
                            ". B3+D4+G4 . B3+D4+G4 . B3+D4+G4 . B3+D4+G4 | "
                            ". A3+C4+F4 . A3+C4+F4 . A3+C4+F4 . A3+C4+F4 | "
                            ". B3+D4+G4 . B3+D4+G4 . B3+D4+G4 . B3+D4+G4";

// Drums in sixteenths, two bars per line; the last line ends on a fill back into the top.
const char* const kKick = "x . . . . . . . x . . . . . o . | x . . . . . . . x . . . . . . . | "
                          "x . . . . . . . x . . . . . o . | x . . . . . . . x . . . . . . . | "
                          "x . . . . . . . x . . . . . o . | x . . . . . . . x . . . . . . . | "
                          "x . . . . . . . x . . . . . o . | x . . . . . . . x . . . x . . .";

const char* const kSnare = ". . . . x . . . . . . . x . . . | . . . . x . . . . . . . x . . . | "
                           ". . . . x . . . . . . . x . . . | . . . . x . . . . . . . x . . . | "
                           ". . . . x . . . . . . . x . . . | . . . . x . . . . . . . x . . . | "
                           ". . . . x . . . . . . . x . . . | . . . . x . . . . . o . x o x x";

const char* const kHats = "o . x . o . x . o . x . o . x . | o . x . o . x . o . x . o . x . | "
                          "o . x . o . x . o . x . o . x . | o . x . o . x . o . x . o . x . | "
                          "o . x . o . x . o . x . o . x . | o . x . o . x . o . x . o . x . | "
                          "o . x . o . x . o . x . o . x . | o . x . o . x . o . x . o . x .";

Synth::Clip tune() {
    const Layer lead{.wave = Wave::Triangle,
                     .vibratoRate = 5.5f,
                     .vibratoDepth = 0.08f,
                     .env = {0.01f, 0.25f, 0.45f, 0.12f},
                     .filter = kUnfiltered,
                     .gain = 0.34f};
    const Layer leadEdge{.wave = Wave::Square,
                         .duty = 0.25f,
                         .env = {0.01f, 0.12f, 0.2f, 0.1f},
                         .filter = {LowPass, 2400.0f, 0.0f, 0.7f},
                         .gain = 0.07f};
    const Layer bass{.wave = Wave::Triangle,
                     .env = {0.004f, 0.22f, 0.35f, 0.05f},
                     .filter = kUnfiltered,
                     .gain = 0.42f};
    const Layer bassEdge{.wave = Wave::Saw,
                         .env = {0.004f, 0.12f, 0.2f, 0.05f},
                         .filter = {LowPass, 700.0f, 0.0f, 0.8f},
                         .gain = 0.12f};
    const Layer keys{.wave = Wave::Square,
                     .env = strike(0.16f, 0.005f),
                     .filter = {LowPass, 1600.0f, 0.0f, 0.7f},
                     .gain = 0.06f};
    const Layer kick{.freq = 150.0f,
                     .freqEnd = 45.0f,
                     .glide = 0.07f,
                     .env = {0.001f, 0.28f, 0.0f, 0.02f},
                     .filter = kUnfiltered,
                     .gain = 0.6f};
    const Layer snare{.wave = Wave::Noise,
                      .freq = 0.0f,
                      .env = strike(0.14f, 0.001f),
                      .filter = {BandPass, 1900.0f, 0.0f, 0.8f},
                      .gain = 0.32f,
                      .seed = 7};
    const Layer snareBody{.freq = 210.0f,
                          .freqEnd = 160.0f,
                          .env = strike(0.07f, 0.001f),
                          .filter = kUnfiltered,
                          .gain = 0.18f};
    const Layer hat{.wave = Wave::Noise,
                    .freq = 0.0f,
                    .env = strike(0.035f, 0.001f),
                    .filter = {HighPass, 7500.0f, 0.0f, 0.7f},
                    .gain = 0.11f,
                    .seed = 11};

    Synth::Clip c;
    // Mastered loud, as released music is: it plays quietly under the effects, and a quiet
    // mix at that volume would not be heard at all.
    c.level = 0.89f;
    c.loudness = 0.29f;
    c.loop = kTuneLength;
    c.echo = {.delay = 0.375f, .feedback = 0.25f, .mix = 0.12f, .damping = 2500.0f};
    const std::pair<const Layer*, const char*> tracks[] = {
        {&lead, kMelody},   {&leadEdge, kMelody}, {&bass, kBass},
        {&bassEdge, kBass}, {&keys, kChords},
    };
    for (const auto& [voice, pattern] : tracks) {
        for (const Layer& note : Synth::sequence(*voice, pattern, kEighth)) {
            c.layers.push_back(note);
        }
    }
    const std::pair<const Layer*, const char*> drums[] = {
        {&kick, kKick},
        {&snare, kSnare},
        {&snareBody, kSnare},
        {&hat, kHats},
    };
    for (const auto& [voice, pattern] : drums) {
        for (const Layer& note : Synth::sequence(*voice, pattern, kSixteenth, 0.0f, 1.0f)) {
            c.layers.push_back(note);
        }
    }
    return c;
}

Synth::Clip looped(Synth::Clip c, float seconds) {
    c.loop = seconds;
    return c;
}

// --- The table. ------------------------------------------------------------------------------

struct Entry {
    std::string name;
    Synth::Clip clip;
};

const std::vector<Entry>& table() {
    static const std::vector<Entry> entries = {
        // The player car hits a traffic car: thump, crunch of metal, a clank, glass bits.
        {"CarCrash", clip(0.85f,
                          {thud(130.0f, 40.0f, 0.0f, 0.35f, 1.0f), crunch(0.0f, 0.45f, 0.9f),
                           crunch(0.12f, 0.25f, 0.45f), clank(390.0f, 0.01f, 0.3f, 0.22f),
                           sparkle(70.0f, 4800.0f, 0.06f, 0.55f, 1.6f)},
                          {.delay = 0.045f, .feedback = 0.2f, .mix = 0.2f})},

        // A traffic car's friendly double honk, a major third.
        {"Beep", clip(0.5f, {honk("A4", 0.0f, 0.11f, 0.5f), honk("C#5", 0.0f, 0.11f, 0.4f),
                             honk("A4", 0.17f, 0.16f, 0.5f), honk("C#5", 0.17f, 0.16f, 0.4f)})},

        // A label pops away: a rising bloop with a breath of air and a tiny glint.
        {"PopUpVanish",
         clip(0.6f, {slide(500.0f, 1800.0f, 0.0f, 0.16f, 1.0f),
                     swoosh(2000.0f, 6000.0f, 0.0f, 0.2f, 0.3f), bell("C7", 0.07f, 0.15f, 0.15f)})},

        // Any menu button: a short soft click with a woody tock under it.
        {"Button",
         clip(0.6f, {slide(1400.0f, 900.0f, 0.0f, 0.045f, 0.6f), knock(520.0f, 0.0f, 0.05f, 0.5f),
                     click(3000.0f, 0.0f, 0.012f, 0.25f)})},

        // A passenger opens the door: latch, handle, a light thunk and the swing of air.
        {"DoorOpen",
         clip(0.7f, {click(2500.0f, 0.0f, 0.02f, 0.6f), click(1800.0f, 0.05f, 0.025f, 0.45f),
                     thud(180.0f, 110.0f, 0.04f, 0.12f, 0.5f),
                     swoosh(400.0f, 900.0f, 0.06f, 0.28f, 0.25f)})},

        // Each tick of the garage roulette: a bright, very short pitched tic.
        {"CarSelection",
         clip(0.55f, {ping(hz("A6"), 0.0f, 0.06f, 0.6f), knock(hz("A5"), 0.0f, 0.05f, 0.4f),
                      click(5000.0f, 0.0f, 0.008f, 0.2f)})},

        // The car stops at a drop line: a calm falling ding-dong.
        {"DropOff", clip(0.75f, {bell("E5", 0.0f, 0.5f, 0.8f), bell("C5", 0.14f, 0.55f, 0.8f)},
                         {.delay = 0.08f, .feedback = 0.2f, .mix = 0.15f})},

        // A cash count-up starts: coins cascading upwards.
        {"MoneyCollect",
         clip(0.65f,
              {run({"G5", "A5", "C6", "D6", "E6", "G6", "A6", "C7"}, 0.0f, 0.06f, 0.18f, 0.7f),
               sparkle(30.0f, 7000.0f, 0.05f, 0.5f, 0.3f)},
              {.delay = 0.07f, .feedback = 0.2f, .mix = 0.15f})},

        // The car stops at a pick-up line: a cheerful rising arpeggio.
        {"PickUp", clip(0.7f, {mallet("C5", 0.0f, 0.3f, 0.8f), mallet("E5", 0.06f, 0.3f, 0.8f),
                               mallet("G5", 0.12f, 0.3f, 0.8f), mallet("C6", 0.18f, 0.35f, 0.8f)})},

        // A car unlocks: a rising sweep into a shimmering chord and sparkles.
        {"CarUnlock", clip(0.75f,
                           {swoosh(800.0f, 6000.0f, 0.0f, 0.35f, 0.2f),
                            run({"G5", "C6", "E6", "G6"}, 0.0f, 0.08f, 0.3f, 0.6f),
                            bell("C6", 0.36f, 0.9f, 0.5f), bell("E6", 0.36f, 0.9f, 0.4f),
                            bell("G6", 0.36f, 0.9f, 0.35f), bell("C7", 0.36f, 0.9f, 0.3f),
                            sparkle(25.0f, 7000.0f, 0.3f, 0.9f, 0.4f)},
                           {.delay = 0.09f, .feedback = 0.3f, .mix = 0.25f})},

        // The finish line: a brassy triplet pick-up into a held chord, a drum and sparkles.
        {"Finish", clip(0.8f,
                        {brass("G4", 0.0f, 0.08f, 0.5f), brass("C5", 0.11f, 0.08f, 0.5f),
                         brass("E5", 0.22f, 0.08f, 0.5f), brass("G5", 0.33f, 1.0f, 0.55f),
                         brass("C4", 0.33f, 1.0f, 0.3f), brass("E4", 0.33f, 1.0f, 0.3f),
                         brass("G4", 0.33f, 1.0f, 0.3f), thud(110.0f, 55.0f, 0.33f, 0.4f, 0.6f),
                         sparkle(20.0f, 6500.0f, 0.4f, 1.0f, 0.35f)},
                        {.delay = 0.11f, .feedback = 0.3f, .mix = 0.22f})},

        // A passenger pays: the bright two-note coin ding.
        {"Money", clip(0.75f, {bell("B5", 0.0f, 0.09f, 0.7f), chip("B5", 0.0f, 0.07f, 0.12f),
                               bell("E6", 0.07f, 0.45f, 0.8f), chip("E6", 0.07f, 0.3f, 0.12f)})},

        // The order panel slides open: a swoosh and a two-note notification.
        {"PickUpPanel",
         clip(0.7f, {swoosh(600.0f, 3500.0f, 0.0f, 0.18f, 0.35f), mallet("D6", 0.1f, 0.25f, 0.7f),
                     mallet("A6", 0.18f, 0.35f, 0.7f)})},

        // A reward paid out: the cha of a till, a ching chord and coins running up.
        {"RewardedButton", clip(0.75f,
                                {hiss(BandPass, 6000.0f, 4000.0f, 0.0f, 0.05f, 0.35f),
                                 hiss(BandPass, 5000.0f, 3500.0f, 0.06f, 0.08f, 0.3f),
                                 bell("C6", 0.1f, 0.7f, 0.6f), bell("G6", 0.1f, 0.7f, 0.45f),
                                 run({"E6", "G6", "C7", "E7"}, 0.25f, 0.05f, 0.15f, 0.35f),
                                 sparkle(30.0f, 7000.0f, 0.2f, 0.7f, 0.3f)},
                                {.delay = 0.08f, .feedback = 0.25f, .mix = 0.2f})},

        // A passenger closes the door: a heavy, solid thunk with the latch catching.
        {"DoorClose", clip(0.8f,
                           {thud(120.0f, 50.0f, 0.005f, 0.3f, 1.0f),
                            hiss(LowPass, 1500.0f, 200.0f, 0.0f, 0.12f, 0.6f),
                            click(3000.0f, 0.0f, 0.015f, 0.4f), click(1500.0f, 0.06f, 0.02f, 0.2f),
                            ping(85.0f, 0.0f, 0.25f, 0.4f)},
                           {.delay = 0.03f, .feedback = 0.15f, .mix = 0.15f})},

        // Fireworks over a landmark: a rising whistle, the bang, then a crackle in the sky.
        {"FireWork",
         clip(0.8f,
              {whistle(900.0f, 2600.0f, 0.0f, 0.6f, 0.25f),
               swoosh(1000.0f, 3000.0f, 0.0f, 0.6f, 0.08f), thud(90.0f, 35.0f, 0.65f, 0.5f, 1.0f),
               hiss(LowPass, 3000.0f, 300.0f, 0.65f, 0.6f, 0.8f),
               sparkle(120.0f, 5000.0f, 0.8f, 1.0f, 2.5f)},
              {.delay = 0.12f, .feedback = 0.25f, .mix = 0.3f})},

        // The cheerful background tune.
        {"Music", tune()},

        // A train at a crossing: an air horn of three reeds with a breath of air.
        {"TrainHorn",
         clip(0.65f, {reed("C#4", 0.0f, 1.3f, 0.3f), reed("E4", 0.0f, 1.3f, 0.3f),
                      reed("A4", 0.0f, 1.3f, 0.3f), swoosh(1200.0f, 1200.0f, 0.0f, 1.3f, 0.05f)})},

        // The second-chance countdown: one clock tick a second, repeating.
        {"CountdownTick",
         looped(clip(0.6f, {ping(1200.0f, 0.0f, 0.04f, 0.6f), knock(600.0f, 0.0f, 0.06f, 0.45f),
                            click(4000.0f, 0.0f, 0.01f, 0.3f)}),
                1.0f)},
    };
    return entries;
}

const Entry* find(const std::string& name) {
    for (const Entry& entry : table()) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

const std::vector<std::string>& SoundBank::names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> list;
        for (const Entry& entry : table()) {
            list.push_back(entry.name);
        }
        return list;
    }();
    return all;
}

std::vector<std::int16_t> SoundBank::render(const std::string& name) {
    const Entry* entry = find(name);
    if (entry == nullptr) {
        return {};
    }
    return Synth::toPcm16(Synth::render(entry->clip));
}

std::vector<std::vector<std::int16_t>> SoundBank::renderAll(const std::atomic<bool>* stop) {
    std::vector<const Synth::Clip*> clips;
    for (const Entry& entry : table()) {
        clips.push_back(&entry.clip);
    }
    return Synth::renderAllPcm16(clips, 0.9f, stop);
}

bool SoundBank::loops(const std::string& name) {
    const Entry* entry = find(name);
    return entry != nullptr && entry->clip.loop > 0.0f;
}

int SoundBank::sampleRate() {
    return Synth::kSampleRate;
}

} // namespace cs
