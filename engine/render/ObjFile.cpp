// Meshes from Wavefront OBJ text: the subset our own mesh files use.
#include "engine/render/ObjFile.h"

#include "engine/core/PrintableText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine::render {

namespace {

using platform::Vec3;

// Far beyond any mesh of ours; it stops a broken or hostile file from eating the memory.
constexpr std::size_t maxEntries = 1u << 20;
// A face of n corners becomes n - 2 triangles, so one line adds at most 62.
constexpr std::size_t maxFaceCorners = 64;
// A face of 64 corners with six-digit indices fits with room to spare; a longer line is no mesh of
// ours, and refusing it before splitting it into words keeps a 40 MB line from costing ten times that.
constexpr std::size_t maxLineBytes = 4096;

// A word of the file as an error quotes it: printable and short, whatever bytes the file holds.
std::string quoted(std::string_view word) {
    std::string out(1, '"');
    out += core::printableText(word, 40);
    out += '"';
    return out;
}

// The words are views into the line and hold only as long as its text does. Runs of blanks yield
// no empty words, so a blank line gives an empty list.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole word has to be used up, so "1.5x" is refused. from_chars also reads "inf" and "nan",
// which the finite test turns away.
std::optional<float> number(std::string_view word) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Indices here are already resolved: zero-based and within their lists. A missing uv becomes (0,
// 0) and a missing normal becomes the face's flat one.
struct Corner {
    std::size_t position = 0;
    std::optional<std::size_t> uv;
    std::optional<std::size_t> normal;
};

// Lines must be fed in file order, because indices are checked against the entries read so far.
// The first failure ends the parse, and finish() is called once, as it moves the mesh out.
class Parser {
public:
    explicit Parser(const std::string& source) : source_(source) {}

    bool line(std::string_view text, int number);
    MeshData finish();
    const std::string& error() const { return error_; }

private:
    // Returns false so that a bool method can fail in one statement; index() and corner() ignore
    // that and return nothing instead.
    bool fail(const std::string& what) {
        error_ = source_ + ":" + std::to_string(lineNumber_) + ": " + what;
        return false;
    }
    bool readFloats(const std::vector<std::string_view>& w, std::size_t least, std::size_t most, float* out);
    std::optional<std::size_t> index(std::string_view word, std::size_t count, const char* what);
    std::optional<Corner> corner(std::string_view word);
    bool face(const std::vector<std::string_view>& w);

    // Held by reference, so the source name must outlive the parser.
    const std::string& source_;
    std::string error_;
    int lineNumber_ = 0;
    std::vector<Vec3> positions_;
    std::vector<std::array<float, 2>> uvs_;
    std::vector<Vec3> normals_;
    MeshData mesh_;
};

// The first word is the keyword, so the list must not be empty or the count would wrap around.
// Numbers left out keep what the caller put in the array: "vt 0.5" leaves the second coordinate at
// 0.
bool Parser::readFloats(const std::vector<std::string_view>& w, std::size_t least, std::size_t most, float* out) {
    const std::size_t given = w.size() - 1;
    if (given < least || given > most) {
        return fail("expected " + std::to_string(least) + (least == most ? "" : " to " + std::to_string(most)) +
                    " numbers after " + quoted(w[0]));
    }
    for (std::size_t i = 0; i < given; ++i) {
        const auto value = number(w[i + 1]);
        if (!value) return fail("expected a number, got " + quoted(w[i + 1]));
        out[i] = *value;
    }
    return true;
}

std::optional<std::size_t> Parser::index(std::string_view word, std::size_t count, const char* what) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value == 0) {
        fail(std::string("expected a ") + what + " index (a whole number, not 0), got " + quoted(word));
        return std::nullopt;
    }
    // With 8 entries so far, "1" gives 0, "-1" gives 7 and "-8" gives 0, while "9" gives 8 and
    // "-9" gives -1, both refused below.
    const long long resolved = value > 0 ? value - 1 : static_cast<long long>(count) + value;
    if (resolved < 0 || resolved >= static_cast<long long>(count)) {
        fail(std::string(what) + " index " + core::printableText(word, 40) + " is out of range (" + std::to_string(count) +
             " so far)");
        return std::nullopt;
    }
    return static_cast<std::size_t>(resolved);
}

std::optional<Corner> Parser::corner(std::string_view word) {
    const std::size_t slash1 = word.find('/');
    // Without a first slash there is no search for a second, and both stay npos. In "3//7" the
    // slashes sit at 1 and 2, so the uv part is empty and the normal is 7.
    const std::size_t slash2 = slash1 == std::string_view::npos ? slash1 : word.find('/', slash1 + 1);
    Corner c;
    const auto position = index(word.substr(0, slash1), positions_.size(), "position");
    if (!position) return std::nullopt;
    c.position = *position;
    if (slash1 == std::string_view::npos) return c;
    // With no second slash the length is npos, which makes substr take the rest of the word.
    const std::string_view uv = word.substr(slash1 + 1, slash2 == std::string_view::npos ? slash2 : slash2 - slash1 - 1);
    if (!uv.empty()) {
        c.uv = index(uv, uvs_.size(), "texture coordinate");
        if (!c.uv) return std::nullopt;
    } else if (slash2 == std::string_view::npos) {
        // An empty uv is allowed only if a normal part follows, so "3/" ends up here.
        fail("expected v/vt, v//vn or v/vt/vn, got " + quoted(word));
        return std::nullopt;
    }
    if (slash2 == std::string_view::npos) return c;
    c.normal = index(word.substr(slash2 + 1), normals_.size(), "normal");
    if (!c.normal) return std::nullopt;
    return c;
}

bool Parser::face(const std::vector<std::string_view>& w) {
    if (w.size() < 4) return fail("expected at least 3 corners after \"f\"");
    if (w.size() - 1 > maxFaceCorners) return fail("expected at most " + std::to_string(maxFaceCorners) + " corners in a face");
    std::vector<Corner> corners;
    for (std::size_t i = 1; i < w.size(); ++i) {
        auto c = corner(w[i]);
        if (!c) return false;
        corners.push_back(*c);
    }
    Vec3 flat;
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const Vec3 a = positions_[corners[0].position];
        // Each cross product points along its triangle's normal with twice its area as length, so
        // large triangles weigh more and a sliver hardly matters. A unit square sums two vectors
        // of length 1 to one of length 2.
        flat = flat + (positions_[corners[i].position] - a).cross(positions_[corners[i + 1].position] - a);
    }
    const float area = flat.length();
    // Written as a negation so that NaN, which fails every comparison, is refused too. It also
    // guards the division below.
    if (!(area > 0.0f) || !std::isfinite(area)) return fail("expected a face with an area; its corners lie on one line");
    flat = flat / area;
    // Tested before anything is added, so no face is stored in part and the vertex numbers fit 32
    // bits.
    if (mesh_.vertices.size() + corners.size() > maxEntries) return fail("too many face corners for one mesh");
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    // Each face gets vertices of its own, even where positions repeat, since the same position may
    // carry another normal or uv in the next face.
    for (const Corner& c : corners) {
        MeshVertex v{positions_[c.position], c.normal ? normals_[*c.normal] : flat, 0.0f, 0.0f};
        if (c.uv) {
            v.u = uvs_[*c.uv][0];
            v.v = uvs_[*c.uv][1];
        }
        mesh_.vertices.push_back(v);
    }
    // Fans out from the first corner in the order given, which keeps the winding: a quad with base
    // 4 becomes 4, 5, 6 and 4, 6, 7.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) mesh_.indices.insert(mesh_.indices.end(), {base, base + i, base + i + 1});
    return true;
}

bool Parser::line(std::string_view text, int number) {
    lineNumber_ = number;
    if (text.size() > maxLineBytes) return fail("expected a line of at most " + std::to_string(maxLineBytes) + " bytes");
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
    // Left in place, the carriage return of a CRLF line would stick to the last word, and number()
    // would refuse it.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const auto w = words(text);
    if (w.empty()) return true;
    const std::string_view key = w[0];
    if (positions_.size() >= maxEntries || uvs_.size() >= maxEntries || normals_.size() >= maxEntries) {
        return fail("too many entries for one mesh");
    }
    float f[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (key == "v") {
        // A fourth number is accepted but not stored.
        if (!readFloats(w, 3, 4, f)) return false;
        positions_.push_back({f[0], f[1], f[2]});
    } else if (key == "vt") {
        if (!readFloats(w, 1, 3, f)) return false;
        uvs_.push_back({f[0], f[1]});
    } else if (key == "vn") {
        if (!readFloats(w, 3, 3, f)) return false;
        const Vec3 n{f[0], f[1], f[2]};
        const float length = n.length();
        // Checked before the division, which would otherwise put infinities or NaN into the
        // normals.
        if (!(length > 0.0f) || !std::isfinite(length)) return fail("expected a normal that is not zero");
        normals_.push_back(n / length);
    } else if (key == "f") {
        return face(w);
    } else if (key != "o" && key != "g" && key != "s" && key != "usemtl" && key != "mtllib" && key != "l") {
        return fail("expected v, vt, vn, f, o, g, s, usemtl, mtllib or l, got " + quoted(key));
    }
    return true;
}

// Reports an absence of faces against the last line read. The empty mesh it then returns is no
// signal by itself, so the caller looks at error().
MeshData Parser::finish() {
    if (mesh_.indices.empty()) {
        fail("expected at least one face (\"f\") by the end of the file");
        return {};
    }
    return std::move(mesh_);
}

} // namespace

ObjParse parseObj(std::string_view text, const std::string& source) {
    Parser parser(source);
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (!parser.line(text.substr(start, end - start), ++number)) return {{}, parser.error()};
        start = end + 1;
    }
    MeshData mesh = parser.finish();
    if (!parser.error().empty()) return {{}, parser.error()};
    return {std::move(mesh), {}};
}

} // namespace engine::render
