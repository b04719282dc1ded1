// The compact bytes of a replay: frames as changes from the frame before, and the level's start.
#include "engine/replay/FrameCodec.h"

#include "engine/replay/Varint.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <cstring>

namespace engine::replay {

namespace {

// A tag byte with the top bit set counts that many repeated frames (1 to 127); otherwise its bits
// say what follows.
constexpr unsigned char repeatTag = 0x80;
// The count shares its byte with repeatTag, which leaves seven bits. A run of 300 repeats takes
// three bytes: 127, 127 and 46.
constexpr unsigned maxRepeats = 127;
// The parts follow the tag in the order of their bits, for writer and reader alike. Back has no
// bytes of its own, its bit is the value: tag 9 (Seconds and Back) is followed by the seconds
// alone.
enum Part : unsigned char { Seconds = 1, Axes = 2, Tilt = 4, Back = 8, Actions = 16 };
constexpr unsigned char knownParts = Seconds | Axes | Tilt | Back | Actions;
// Which of the tilt's axes changed, in the byte after a Tilt tag.
enum TiltAxis : unsigned char { TiltX = 1, TiltY = 2, TiltZ = 4 };
constexpr unsigned char everyTiltAxis = TiltX | TiltY | TiltZ;
// An action's kind is the low bits of its number (see putActions).
constexpr unsigned kindBits = 2;
// Two bits hold the kinds 1 to 3; readActions() takes 0 as damage.
constexpr std::uint64_t kindMask = (1u << kindBits) - 1;
// Bounds no writer reaches; bytes beyond them are damage, not a frame.
constexpr std::uint64_t mostActions = 4096;
constexpr std::uint64_t deepestPath = 256;
constexpr std::uint64_t mostKeys = 1u << 20;

// The bytes go out as they lie in memory, so writer and reader must agree on the size and byte
// order of T, and T must be trivially copyable.
template <class T> void putRaw(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

void putText(std::string& out, std::string_view text) {
    putVarint(out, text.size());
    out.append(text);
}

// Compares bits, not values: a NaN that stays the same counts as unchanged, and a step from 0 to
// -0 counts as a change, so playback gets exactly the recorded floats.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Frame seconds go in steps of 2^-16 s, axes and tilt in the input's own steps (FrameInput).
constexpr float secondsSteps = 65536.0f;
constexpr float inputSteps = 8192.0f;
constexpr float mostSteps = 16777216.0f;  // 2^24: every whole number below it is a float

// The whole number of steps that `value` is, when it is one (and not -0, which would lose its sign).
std::optional<std::int64_t> stepsOf(float value, float steps) {
    const float scaled = value * steps;
    // The comparison is negated so that NaN fails it too. In seconds, 0.5 is 32768 steps, while
    // 1/60 comes to about 1092.27 and has to be written raw.
    if (!(std::fabs(scaled) < mostSteps) || std::nearbyint(scaled) != scaled || (value == 0.0f && std::signbit(value)))
        return std::nullopt;
    return static_cast<std::int64_t>(scaled);
}

// A value as its change in steps from the one before (zig-zag, shifted left by one) when both are
// whole steps; else the marker rawValue and the float's four bytes.
constexpr std::uint64_t rawValue = 1;

void putValue(std::string& out, float value, float before, float steps) {
    const std::optional<std::int64_t> now = stepsOf(value, steps);
    const std::optional<std::int64_t> was = stepsOf(before, steps);
    if (now && was) {
        // The shift keeps the lowest bit clear, so a change cannot be mistaken for rawValue. An
        // axis going from 0.5 to 0.25 changes by -2048 steps, which zig-zags to 4095 and is
        // written as 8190.
        putVarint(out, zigzag(*now - *was) << 1);
        return;
    }
    putVarint(out, rawValue);
    putRaw(out, value);
}

// Reads from a byte range; every read fails once the bytes run out.
class Bytes {
public:
    Bytes(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {}
    std::size_t at() const { return at_; }
    bool atEnd() const { return at_ >= bytes_.size(); }
    bool byte(unsigned char& out) {
        if (at_ >= bytes_.size()) return false;
        out = static_cast<unsigned char>(bytes_[at_++]);
        return true;
    }
    bool varint(std::uint64_t& out) { return readVarint(bytes_, at_, out); }
    template <class T> bool raw(T& out) {
        // The first test keeps the subtraction from wrapping round when the position is past the
        // end.
        if (at_ > bytes_.size() || bytes_.size() - at_ < sizeof(T)) return false;
        std::memcpy(&out, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    // Undoes putValue(); `before` must be the very value the writer had, or the change lands on
    // the wrong number.
    bool value(float& out, float before, float steps) {
        std::uint64_t code = 0;
        if (!varint(code)) return false;
        if (code == rawValue) return raw(out);
        const std::optional<std::int64_t> was = stepsOf(before, steps);
        // An odd code other than rawValue, or a change from a value that is not whole steps, is
        // something putValue() does not write.
        if ((code & 1) != 0 || !was) return false;
        // The shifted code has at most 63 bits, so the change is at most 2^62 in size and adding
        // it to fewer than 2^24 steps cannot overflow.
        const std::int64_t now = *was + unzigzag(code >> 1);
        if (!(std::fabs(static_cast<float>(now)) < mostSteps)) return false;
        out = static_cast<float>(now) / steps;
        return true;
    }
    bool text(std::string& out) {
        std::uint64_t size = 0;
        // The length is checked against what is left before anything is copied, so a damaged one
        // cannot ask for a huge string.
        if (!varint(size) || size > bytes_.size() - at_) return false;
        out.assign(bytes_.substr(at_, size));
        at_ += size;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t at_;
};

// Each action is one number: the control's place in the replay's list of controls (0: a control
// not met before, whose path follows and which joins the list) above the kind's bits.
void putActions(std::string& out, const std::vector<Action>& actions, std::vector<ui::ObjectPath>& controls) {
    putVarint(out, actions.size());
    for (const Action& a : actions) {
        const auto known = std::find(controls.begin(), controls.end(), a.control);
        // Places count from 1 because 0 marks a new control. Kind 2 on the first listed control is
        // written as 6 (1 shifted by two bits, plus 2); on a new control it is 2, followed by the
        // path.
        const std::uint64_t ref = known == controls.end() ? 0 : static_cast<std::uint64_t>(known - controls.begin()) + 1;
        putVarint(out, (ref << kindBits) | static_cast<std::uint64_t>(a.kind));
        if (ref != 0) continue;
        // Joins the list at once, so a second action on the same control in this frame already
        // refers to it by number. The reader adds in the same order, which keeps the numbers equal
        // on both sides.
        controls.push_back(a.control);
        putVarint(out, a.control.size());
        for (const std::uint32_t index : a.control) putVarint(out, index);
    }
}

// Controls read before a failure stay in the list; readFrame() takes them out again.
bool readActions(Bytes& in, std::vector<Action>& actions, std::vector<ui::ObjectPath>& controls) {
    std::uint64_t count = 0;
    if (!in.varint(count) || count > mostActions) return false;
    actions.resize(count);
    for (Action& a : actions) {
        std::uint64_t code = 0;
        if (!in.varint(code) || (code & kindMask) == 0) return false;
        a.kind = static_cast<ui::ActionKind>(code & kindMask);
        const std::uint64_t ref = code >> kindBits;
        if (ref > controls.size()) return false;
        if (ref != 0) {
            a.control = controls[ref - 1];
            continue;
        }
        std::uint64_t depth = 0;
        if (!in.varint(depth) || depth > deepestPath) return false;
        a.control.resize(depth);
        for (std::uint32_t& index : a.control) {
            std::uint64_t value = 0;
            if (!in.varint(value) || value > UINT32_MAX) return false;
            index = static_cast<std::uint32_t>(value);
        }
        controls.push_back(a.control);
    }
    return true;
}

} // namespace

// Compares the frame with last_, the state the reader will have at this point. No difference
// lengthens the run of repeats; otherwise the run is closed and the changed parts are written.
void FrameWriter::add(const ReplayFrame& frame) {
    ++pendingFrames_;
    unsigned char axisMask = 0;
    for (std::size_t i = 0; i < frame.input.axes.size(); ++i) {
        // One bit for each axis in a single byte, so there is room for eight axes at most.
        if (!sameBits(frame.input.axes[i], last_.input.axes[i])) axisMask |= static_cast<unsigned char>(1u << i);
    }
    const platform::Vec3 a = frame.input.acceleration;
    const platform::Vec3 was = last_.input.acceleration;
    const unsigned char tiltMask = static_cast<unsigned char>((sameBits(a.x, was.x) ? 0 : TiltX) |
                                                              (sameBits(a.y, was.y) ? 0 : TiltY) |
                                                              (sameBits(a.z, was.z) ? 0 : TiltZ));
    // last_ holds neither actions nor back, so a frame with either is written out even when it
    // equals the one before.
    if (frame.actions.empty() && !frame.input.back && sameBits(frame.seconds, last_.seconds) && !axisMask && !tiltMask) {
        if (++repeats_ == maxRepeats) closeRun();
        return;
    }
    // The repeats came before this frame, so their byte has to go out first.
    closeRun();
    unsigned char tag = 0;
    if (!sameBits(frame.seconds, last_.seconds)) tag |= Seconds;
    if (axisMask) tag |= Axes;
    if (tiltMask) tag |= Tilt;
    if (frame.input.back) tag |= Back;
    if (!frame.actions.empty()) tag |= Actions;
    bytes_.push_back(static_cast<char>(tag));
    if (tag & Seconds) putValue(bytes_, frame.seconds, last_.seconds, secondsSteps);
    if (tag & Axes) {
        bytes_.push_back(static_cast<char>(axisMask));
        for (std::size_t i = 0; i < frame.input.axes.size(); ++i) {
            if (axisMask & (1u << i)) putValue(bytes_, frame.input.axes[i], last_.input.axes[i], inputSteps);
        }
    }
    if (tag & Tilt) {
        bytes_.push_back(static_cast<char>(tiltMask));
        if (tiltMask & TiltX) putValue(bytes_, a.x, was.x, inputSteps);
        if (tiltMask & TiltY) putValue(bytes_, a.y, was.y, inputSteps);
        if (tiltMask & TiltZ) putValue(bytes_, a.z, was.z, inputSteps);
    }
    if (tag & Actions) putActions(bytes_, frame.actions, controls_);
    // Moves on only after the parts are written, since they are changes from the old last_.
    // Actions and back belong to one frame: kept here, they would have to be undone in the next.
    last_ = frame;
    last_.actions.clear();
    last_.input.back = false;
}

void FrameWriter::closeRun() {
    if (repeats_ == 0) return;
    bytes_.push_back(static_cast<char>(repeatTag | repeats_));
    repeats_ = 0;
}

// Closes the run so that the bytes cover every frame added so far. last_ and the list of controls
// stay as they are, so the next take continues this one and can be read only after it.
std::string FrameWriter::take() {
    closeRun();
    pendingFrames_ = 0;
    return std::exchange(bytes_, {});
}

std::optional<ReplayFrame> FrameReader::next() {
    if (repeatsLeft_ > 0) {
        --repeatsLeft_;
        // last_ was stripped of actions and back, so a repeat does not press anything a second
        // time.
        return last_;
    }
    if (broken_ || at_ >= bytes_.size()) return std::nullopt;
    ReplayFrame frame;
    if (!readFrame(frame)) {
        // Reading stops for good here: later frames are changes from the one that could not be
        // read.
        broken_ = true;
        return std::nullopt;
    }
    // A repeat tag leaves `frame` unfilled and sets repeatsLeft_, so the first copy comes from
    // next() itself. A count of 3 gives one frame now and one from each of the next two calls.
    return repeatsLeft_ > 0 ? next() : std::optional<ReplayFrame>(std::move(frame));
}

// Reads through a cursor of its own and moves at_ and last_ only on success, so a frame that fails
// part way leaves both as they were.
bool FrameReader::readFrame(ReplayFrame& frame) {
    Bytes in(bytes_, at_);
    unsigned char tag = 0;
    if (!in.byte(tag)) return false;
    if (tag & repeatTag) {
        // A count of zero would make next() hand out the unfilled frame.
        if ((tag & ~repeatTag) == 0) return false;
        repeatsLeft_ = tag & ~repeatTag;
        at_ = in.at();
        return true;
    }
    // The writer turns a frame without changes into a repeat, so an empty tag is damage, as are
    // unknown bits.
    if (tag == 0 || (tag & ~knownParts) != 0) return false;
    // Parts the tag does not name keep the values of the frame before.
    frame = last_;
    if ((tag & Seconds) && !in.value(frame.seconds, last_.seconds, secondsSteps)) return false;
    if (tag & Axes) {
        unsigned char mask = 0;
        // Refuses an empty mask, which the writer leaves out together with its tag bit, and bits
        // for axes that do not exist.
        if (!in.byte(mask) || mask == 0 || mask >= (1u << frame.input.axes.size())) return false;
        for (std::size_t i = 0; i < frame.input.axes.size(); ++i) {
            if ((mask & (1u << i)) && !in.value(frame.input.axes[i], last_.input.axes[i], inputSteps)) return false;
        }
    }
    if (tag & Tilt) {
        unsigned char mask = 0;
        platform::Vec3& a = frame.input.acceleration;
        const platform::Vec3 was = last_.input.acceleration;
        if (!in.byte(mask) || mask == 0 || (mask & ~everyTiltAxis) != 0) return false;
        if (((mask & TiltX) && !in.value(a.x, was.x, inputSteps)) || ((mask & TiltY) && !in.value(a.y, was.y, inputSteps)) ||
            ((mask & TiltZ) && !in.value(a.z, was.z, inputSteps)))
            return false;
    }
    frame.input.back = (tag & Back) != 0;
    // A frame cut off part way may have added controls: they go with it.
    const std::size_t knownControls = controls_.size();
    if ((tag & Actions) && !readActions(in, frame.actions, controls_)) {
        controls_.resize(knownControls);
        return false;
    }
    at_ = in.at();
    last_ = frame;
    // Must match the end of FrameWriter::add(), or the two sides would work out changes from
    // different frames.
    last_.actions.clear();
    last_.input.back = false;
    return true;
}

// The order of the fields is the format, and decodeStart() reads them in the same one. Numbers go
// raw, so the clock comes back bit for bit.
std::string encodeStart(const LevelStart& start) {
    std::string out;
    putText(out, start.scene);
    const core::Clock::State& c = start.timing.clock;
    putRaw(out, c.unscaledDelta);
    putRaw(out, c.delta);
    putRaw(out, c.smoothDelta);
    putRaw(out, c.time);
    putRaw(out, c.realtime);
    putRaw(out, c.scale);
    putRaw(out, c.frames);
    putRaw(out, start.timing.physicsAccumulator);
    putRaw(out, start.seed);
    putVarint(out, start.store.size());
    for (const auto& [key, value] : start.store) {
        putText(out, key);
        // The variant's index tells the reader the type: 0 a 32-bit integer, 1 a float, 2 text.
        // Reordering the variant's types would change the meaning of stored bytes.
        out.push_back(static_cast<char>(value.index()));
        if (const auto* number = std::get_if<std::int32_t>(&value)) putRaw(out, *number);
        if (const auto* real = std::get_if<float>(&value)) putRaw(out, *real);
        if (const auto* text = std::get_if<std::string>(&value)) putText(out, *text);
    }
    return out;
}

std::optional<LevelStart> decodeStart(std::string_view bytes) {
    Bytes in(bytes, 0);
    LevelStart start;
    core::Clock::State& c = start.timing.clock;
    std::uint64_t keys = 0;
    // The tests run from left to right and stop at the first failure, so their order must stay
    // that of encodeStart().
    if (!in.text(start.scene) || !in.raw(c.unscaledDelta) || !in.raw(c.delta) || !in.raw(c.smoothDelta) ||
        !in.raw(c.time) || !in.raw(c.realtime) || !in.raw(c.scale) || !in.raw(c.frames) ||
        !in.raw(start.timing.physicsAccumulator) || !in.raw(start.seed) || !in.varint(keys) || keys > mostKeys) {
        return std::nullopt;
    }
    for (std::uint64_t i = 0; i < keys; ++i) {
        std::string key;
        unsigned char kind = 0;
        if (!in.text(key) || !in.byte(kind)) return std::nullopt;
        std::int32_t number = 0;
        float real = 0.0f;
        std::string text;
        switch (kind) {
        case 0: if (!in.raw(number)) return std::nullopt; start.store.emplace(std::move(key), number); break;
        case 1: if (!in.raw(real)) return std::nullopt; start.store.emplace(std::move(key), real); break;
        case 2: if (!in.text(text)) return std::nullopt; start.store.emplace(std::move(key), std::move(text)); break;
        default: return std::nullopt;
        }
    }
    // Bytes left over mean damage. Unlike frames, which can be read up to a break, a start is
    // taken whole or not at all.
    if (!in.atEnd()) return std::nullopt;
    return start;
}

} // namespace engine::replay
